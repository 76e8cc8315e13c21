// The demo's network mode: every instance tells the others where its ship is. The library
// hands over raw TCP chunks, so the demo frames its own messages: one text line per update,
// "P <id> <x> <y> <colour> <pilot name>\n". The host is player 1 and gives each client that joins the next
// number ("I <id>\n", its first line to it), so two players never share an id; it relays every
// line it gets to all its clients, stamped with the sender's number.
// What arrives is not trusted: at most kMaxRemotePlayers others are kept (those not heard from
// for three seconds make room), coordinates are clamped to kCoordinateLimit either way, and
// unfinished lines longer than a few kilobytes are dropped.
#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include <vsk/vsk.h>

constexpr size_t kMaxName = 24;

struct ShipState {
  int x = 0, y = 0, colour = 0;
  std::string name; // the pilot's, in the library's code page; at most kMaxName bytes
  uint32_t heardAt = 0; // SDL ticks of the last update
};

class NetSession {
public:
  static constexpr size_t kMaxRemotePlayers = 16;
  static constexpr int kCoordinateLimit = 4096;

  // Listens on port and accepts players; false if the port cannot be opened.
  bool host(uint16_t port);
  // Connects to host:port; false if no connection could be made.
  bool join(const std::string& host, uint16_t port);
  ~NetSession();

  // This instance's player number: 1 when hosting or offline, the host's choice once joined
  // (0 until it has arrived).
  uint32_t self();
  // Tells the others where this instance's ship is (nothing before it has a number).
  void send(const ShipState& ship);
  // The other players heard from in the last three seconds.
  std::map<uint32_t, ShipState> peers();
  std::string status();
  // True once after a new player arrived (to play a sound).
  bool takeArrival();

  // Bytes a peer sent, as the network threads hand them over (any chunking, any content).
  void received(vskHandle from, const char* data, int32_t size);

private:
  static vskBool32 onServer(vskHandle server, uint32_t event, vskHandle connection);
  static vskBool32 onConnection(vskHandle connection, uint32_t event);
  void welcome(vskHandle connection);
  bool readLine(vskHandle from, std::string& line);

  vskHandle server_ = 0, connection_ = 0;
  std::string description_ = "offline: start with --host PORT or --join HOST:PORT";
  std::mutex mutex_; // the network threads' callbacks and the frame loop share what follows
  std::map<vskHandle, std::string> pending_; // bytes after the last line break, per peer
  std::map<uint32_t, ShipState> ships_;
  std::map<vskHandle, uint32_t> numbers_; // the host's clients and the numbers it gave them
  uint32_t self_ = 1, nextNumber_ = 2;
  bool arrival_ = false, lost_ = false;
};
