#include "net_session.h"

#include <SDL_timer.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {
NetSession* theSession = nullptr; // the callbacks carry no context pointer

// A name as it may travel: no line breaks or other control bytes, kMaxName bytes at most.
std::string cleanName(std::string_view name) {
  std::string clean;
  for (char c : name.substr(0, kMaxName))
    clean += (unsigned char)c < 32 || c == 127 ? ' ' : c;
  return clean;
}

// "P <id> <x> <y> <colour>" with the id in range; coordinates are clamped to the limit either
// way and the colour taken modulo 4. end is set just past the colour.
bool parseUpdate(const std::string& line, uint32_t& id, ShipState& ship, size_t& end) {
  if (line.compare(0, 2, "P ") != 0)
    return false;
  const char* p = line.data() + 2;
  const char* last = line.data() + line.size();
  long long numbers[4];
  for (long long& n : numbers) {
    while (p < last && *p == ' ')
      ++p;
    auto [next, error] = std::from_chars(p, last, n);
    if (error != std::errc())
      return false;
    p = next;
  }
  if (numbers[0] < 0 || numbers[0] > UINT32_MAX)
    return false;
  auto clamp = [](long long v) {
    return int(std::clamp<long long>(v, -NetSession::kCoordinateLimit, NetSession::kCoordinateLimit));
  };
  id = uint32_t(numbers[0]);
  ship.x = clamp(numbers[1]);
  ship.y = clamp(numbers[2]);
  ship.colour = int(numbers[3] & 3);
  end = size_t(p - line.data());
  return true;
}

std::string format(uint32_t id, const ShipState& ship) {
  return "P " + std::to_string(id) + " " + std::to_string(ship.x) + " " + std::to_string(ship.y) + " " +
         std::to_string(ship.colour) + " " + cleanName(ship.name) + "\n";
}
} // namespace

bool NetSession::host(uint16_t port) {
  theSession = this;
  server_ = vskCreateServer(2, 1, 6, port, onServer);
  if (!server_ || !vskNetRunServer(server_))
    return false;
  description_ = "hosting on port " + std::to_string(port);
  return true;
}

bool NetSession::join(const std::string& host, uint16_t port) {
  theSession = this;
  {
    std::lock_guard lock(mutex_);
    self_ = 0; // until the host's number arrives
  }
  connection_ = vskCreateConnection(host.c_str(), port, onConnection);
  if (!connection_)
    return false;
  description_ = "joined " + host + ":" + std::to_string(port);
  return true;
}

NetSession::~NetSession() {
  // Deleting stops the threads' callbacks before the session goes.
  if (connection_)
    vskDeleteObject(connection_);
  if (server_)
    vskDeleteObject(server_);
  theSession = nullptr;
}

vskBool32 NetSession::onServer(vskHandle, uint32_t event, vskHandle connection) {
  NetSession* s = theSession;
  if (!s)
    return VSK_FALSE;
  if (event == VSK_SERVER_ACCEPTED) {
    s->welcome(connection);
  } else if (event == VSK_SERVER_CLOSED) {
    std::lock_guard lock(s->mutex_);
    s->pending_.erase(connection);
    s->numbers_.erase(connection);
  } else if (event == VSK_SERVER_RECEIVED) {
    void* data = nullptr;
    int32_t size = 0;
    if (!vskNetGetRecv(connection, &data, &size))
      return VSK_TRUE; // closed or failed: let the server drop it
    s->received(connection, static_cast<const char*>(data), size);
  }
  return VSK_FALSE;
}

vskBool32 NetSession::onConnection(vskHandle connection, uint32_t event) {
  NetSession* s = theSession;
  if (!s)
    return VSK_FALSE;
  if (event == VSK_CONNECTION_RECEIVED) {
    void* data = nullptr;
    int32_t size = 0;
    if (vskNetGetRecv(connection, &data, &size))
      s->received(connection, static_cast<const char*>(data), size);
  } else if (event == VSK_CONNECTION_CLOSED) {
    std::lock_guard lock(s->mutex_);
    s->lost_ = true;
  }
  return VSK_FALSE;
}

void NetSession::welcome(vskHandle connection) {
  uint32_t number;
  {
    std::lock_guard lock(mutex_);
    arrival_ = true;
    number = nextNumber_++;
    numbers_[connection] = number;
  }
  std::string line = "I " + std::to_string(number) + "\n";
  vskNetSend(connection, line.data(), int32_t(line.size()));
}

void NetSession::received(vskHandle from, const char* data, int32_t size) {
  std::vector<std::string> relay;
  {
    std::lock_guard lock(mutex_);
    std::string& buffer = pending_[from];
    buffer.append(data, size_t(size));
    size_t end;
    while ((end = buffer.find('\n')) != std::string::npos) {
      std::string line = buffer.substr(0, end);
      buffer.erase(0, end + 1);
      if (readLine(from, line) && server_)
        relay.push_back(line);
    }
    if (buffer.size() > 4096)
      buffer.clear(); // a peer that never ends a line is not worth the memory
  }
  for (const std::string& line : relay)
    vskNetBroadcastSend(server_, line.data(), int32_t(line.size()));
}

// One line from a peer, under the lock. True for a ship update the host passes on; the line
// is then rewritten with the number the host gave the sender.
bool NetSession::readLine(vskHandle from, std::string& line) {
  unsigned id = 0;
  if (!server_ && std::sscanf(line.c_str(), "I %u", &id) == 1) {
    self_ = id;
    return false;
  }
  ShipState ship;
  size_t end = 0;
  if (!parseUpdate(line, id, ship, end))
    return false; // not one of ours
  if (end < line.size() && line[end] == ' ')
    ship.name = cleanName(std::string_view(line).substr(end + 1));
  if (server_) {
    auto number = numbers_.find(from);
    if (number == numbers_.end())
      return false;
    id = number->second;
  }
  ship.heardAt = SDL_GetTicks();
  if (!ships_.count(id)) {
    // Room for a newcomer is made by those not heard from lately, never beyond the cap.
    std::erase_if(ships_, [&](const auto& entry) { return ship.heardAt - entry.second.heardAt > 3000; });
    if (ships_.size() >= kMaxRemotePlayers)
      return false;
  }
  ships_[id] = ship;
  line = format(id, ship);
  return true;
}

uint32_t NetSession::self() {
  std::lock_guard lock(mutex_);
  return self_;
}

void NetSession::send(const ShipState& ship) {
  uint32_t id = self();
  if (id == 0)
    return;
  std::string line = format(id, ship);
  if (server_)
    vskNetBroadcastSend(server_, line.data(), int32_t(line.size()));
  else if (connection_ && vskIsValidHandle(connection_))
    vskNetSend(connection_, line.data(), int32_t(line.size()));
}

std::map<uint32_t, ShipState> NetSession::peers() {
  std::lock_guard lock(mutex_);
  uint32_t now = SDL_GetTicks();
  std::erase_if(ships_, [&](const auto& entry) { return now - entry.second.heardAt > 3000; });
  std::map<uint32_t, ShipState> others = ships_;
  others.erase(self_);
  return others;
}

std::string NetSession::status() {
  std::lock_guard lock(mutex_);
  return lost_ ? "connection to the host lost" : description_;
}

bool NetSession::takeArrival() {
  std::lock_guard lock(mutex_);
  bool arrived = arrival_;
  arrival_ = false;
  return arrived;
}
