// The exported networking functions. A handle that names no server or connection (of the kind
// asked for) sets last error 2; nothing else sets a code.
#include <vsk/vsk_net.h>

#include "core/last_error.h"
#include "services/net_connection.h"
#include "services/net_server.h"
#include "services/net_thread.h"

using vsk::objectTableLock;
using vsk::net::NetConnection;
using vsk::net::NetServer;
using vsk::net::TConnection;
using vsk::net::TServer;

namespace {

// The shared part of a live object of kind T, or none (last error 2). Taken under the table
// lock: the object may be deleted by a network thread at any moment, but what is returned
// stays valid.
template <class T>
auto coreOf(vskHandle handle) -> std::remove_cvref_t<decltype(std::declval<T>().core())> {
  std::lock_guard table(objectTableLock());
  T* object = vsk::lookUpAs<T>(handle);
  if (!object) {
    vsk::setLastError(vsk::kErrorHandle);
    return nullptr;
  }
  return object->core();
}

// The connection of a handle, or none. Inside a callback about that very connection the caller
// already keeps it alive; a deleted one is looked up again, since its handle may be reused.
std::shared_ptr<NetConnection> connectionOf(vskHandle handle) {
  NetConnection* current = vsk::net::callbackConnection();
  if (current && current->handle() == handle && current->alive())
    return std::shared_ptr<NetConnection>(std::shared_ptr<NetConnection>(), current); // not owning
  return coreOf<TConnection>(handle);
}

bool validBytes(const void* data, int32_t size) { return size == 0 || (size > 0 && data); }

// No exception reaches the host: running out of memory or threads is a failure result.
template <class R, class F>
R noThrow(R failure, F&& body) {
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

} // namespace

extern "C" {

VSK_API vskHandle vskCreateServer(int32_t, int32_t, int32_t, uint32_t port, PServerSuncProc callback) {
  return noThrow<vskHandle>(0, [&]() -> vskHandle {
    auto core = std::make_shared<NetServer>();
    TServer* server;
    {
      std::lock_guard table(objectTableLock());
      server = new TServer(core);
    }
    vskHandle handle = server->handle();
    core->setState(VSK_SS_OPENING);
    if (!core->open(static_cast<uint16_t>(port))) {
      std::lock_guard table(objectTableLock());
      delete server; // no callback stored yet: nothing is reported
      return 0;
    }
    core->ready(callback);
    return coreOf<TServer>(handle) == core ? handle : 0; // its callback may have deleted it
  });
}

VSK_API vskBool32 vskNetRunServer(vskHandle server) {
  return noThrow<vskBool32>(VSK_FALSE, [&]() -> vskBool32 {
    auto core = coreOf<TServer>(server);
    return core && core->run() ? VSK_TRUE : VSK_FALSE;
  });
}

VSK_API vskBool32 vskNetStopServer(vskHandle server) {
  return noThrow<vskBool32>(VSK_FALSE, [&]() -> vskBool32 {
    auto core = coreOf<TServer>(server);
    if (!core)
      return VSK_FALSE;
    core->stop();
    return VSK_TRUE;
  });
}

VSK_API uint8_t vskNetGetServerState(vskHandle server) {
  return noThrow<uint8_t>(uint8_t(VSK_SS_ERROR), [&]() -> uint8_t {
    auto core = coreOf<TServer>(server);
    return core ? core->state() : uint8_t(VSK_SS_ERROR);
  });
}

VSK_API int32_t vskNetBroadcastSend(vskHandle server, const void* data, int32_t size) {
  return noThrow<int32_t>(0, [&]() -> int32_t {
    auto core = coreOf<TServer>(server);
    if (!core || !validBytes(data, size))
      return 0;
    return core->broadcast(data, static_cast<size_t>(size));
  });
}

VSK_API vskHandle vskCreateConnection(const char* host, uint32_t port, PConnectionSuncProc callback) {
  return noThrow<vskHandle>(0, [&]() -> vskHandle {
    auto core = std::make_shared<NetConnection>(-1, nullptr, callback);
    vskHandle handle;
    {
      std::lock_guard table(objectTableLock());
      handle = core->createShell()->handle();
    }
    auto address = vsk::net::resolveIPv4(host);
    int sock = address ? vsk::net::connectTo(*address, static_cast<uint16_t>(port)) : -1;
    if (sock < 0) {
      core->destroyShell(); // reports the close event for the handle about to be released
      return 0;
    }
    core->setSocket(sock);
    if (callback) {
      vsk::net::CallbackScope scope(core.get());
      callback(handle, VSK_CONNECTION_CONNECTED);
    }
    if (!core->alive()) // deleted by its own callback
      return 0;
    if (!core->startReceiving()) {
      core->destroyShell();
      return 0;
    }
    core->FisConnect.store(true);
    return handle;
  });
}

VSK_API vskBool32 vskNetSend(vskHandle connection, const void* data, int32_t size) {
  return noThrow<vskBool32>(VSK_FALSE, [&]() -> vskBool32 {
    auto core = connectionOf(connection);
    if (!core || !validBytes(data, size))
      return VSK_FALSE;
    return core->send(data, static_cast<size_t>(size)) ? VSK_TRUE : VSK_FALSE;
  });
}

VSK_API vskBool32 vskNetGetRecv(vskHandle connection, void** data, int32_t* size) {
  return noThrow<vskBool32>(VSK_FALSE, [&]() -> vskBool32 {
    auto core = connectionOf(connection);
    if (!core || !data || !size)
      return VSK_FALSE;
    return core->lastChunk(data, size) ? VSK_TRUE : VSK_FALSE;
  });
}

} // extern "C"
