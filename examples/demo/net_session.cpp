#include "net_session.h"

#include <SDL_timer.h>

#include <cstdio>

namespace {
NetSession* theSession = nullptr; // the callbacks carry no context pointer
}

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
    std::lock_guard lock(s->mutex_);
    s->arrival_ = true;
  } else if (event == VSK_SERVER_CLOSED) {
    std::lock_guard lock(s->mutex_);
    s->pending_.erase(connection);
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

void NetSession::received(vskHandle from, const char* data, int32_t size) {
  std::lock_guard lock(mutex_);
  std::string& buffer = pending_[from];
  buffer.append(data, size_t(size));
  if (buffer.size() > 4096)
    buffer.clear(); // a peer that never ends a line is not worth the memory
  size_t end;
  while ((end = buffer.find('\n')) != std::string::npos) {
    std::string line = buffer.substr(0, end);
    buffer.erase(0, end + 1);
    unsigned id = 0;
    ShipState ship;
    if (std::sscanf(line.c_str(), "P %u %d %d %d", &id, &ship.x, &ship.y, &ship.colour) != 4)
      continue; // not one of ours
    ship.colour &= 3;
    ship.heardAt = SDL_GetTicks();
    ships_[id] = ship;
    if (server_) {
      line += '\n';
      vskNetBroadcastSend(server_, line.data(), int32_t(line.size()));
    }
  }
}

void NetSession::send(uint32_t id, const ShipState& ship) {
  char line[64];
  int n = std::snprintf(line, sizeof line, "P %u %d %d %d\n", id, ship.x, ship.y, ship.colour);
  if (server_)
    vskNetBroadcastSend(server_, line, n);
  else if (connection_ && vskIsValidHandle(connection_))
    vskNetSend(connection_, line, n);
}

std::map<uint32_t, ShipState> NetSession::peers(uint32_t self) {
  std::lock_guard lock(mutex_);
  uint32_t now = SDL_GetTicks();
  std::erase_if(ships_, [&](const auto& entry) { return now - entry.second.heardAt > 3000; });
  std::map<uint32_t, ShipState> others = ships_;
  others.erase(self);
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
