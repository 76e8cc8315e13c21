// What the demo's peers send, from anywhere, cut into chunks anywhere: the lines are taken or
// ignored, and what is kept stays within the session's bounds (players, coordinates, names).
#include <cstdint>

#include "net_session.h"
#include "scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NetSession session; // offline: it reads lines as a client of a host would
  size_t at = 0;
  while (at < size) {
    const size_t chunk = std::min<size_t>(size - at, 1 + data[at] % 97);
    session.received(7, reinterpret_cast<const char*>(data) + at, static_cast<int32_t>(chunk));
    at += chunk;
  }
  const std::map<uint32_t, ShipState> peers = session.peers();
  VSK_FUZZ_CHECK(peers.size() <= NetSession::kMaxRemotePlayers);
  for (const auto& [id, ship] : peers) {
    VSK_FUZZ_CHECK(std::abs(ship.x) <= NetSession::kCoordinateLimit && std::abs(ship.y) <= NetSession::kCoordinateLimit);
    VSK_FUZZ_CHECK(ship.colour >= 0 && ship.colour < 4 && ship.name.size() <= kMaxName);
    for (unsigned char c : ship.name) VSK_FUZZ_CHECK(c >= 32 && c != 127);
  }
  (void)session.status();
  (void)session.self();
  return 0;
}
