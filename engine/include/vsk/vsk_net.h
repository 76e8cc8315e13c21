/* Part of <vsk/vsk.h>; include that header instead. */
#ifndef VSK_VSK_NET_H
#define VSK_VSK_NET_H
#include "vsk.h"
#ifdef __cplusplus
extern "C" {
#endif

/** @file vsk_net.h
 * @brief TCP networking over IPv4: servers that accept clients, and client connections.
 *
 * A server accepts clients on a thread of its own and reads each connection on a thread of its
 * own; a client connection is read on a thread of its own too. Received data is reported chunk
 * by chunk (up to 1024 bytes, exactly as one receive returned it) through the callbacks; read a
 * chunk with vskNetGetRecv() inside the callback.
 *
 * Servers and connections are deleted with vskDeleteObject(), from any thread or callback; no
 * new callback about a deleted object starts, but one already running on another thread
 * finishes. Deleting a server leaves its connections open (they report no more server events).
 *
 * Last errors: a handle that names no server (or connection, for vskNetSend() and
 * vskNetGetRecv()) sets 2; nothing else sets a code.
 *
 * Threads: every export may be called from any thread, inside the callbacks too. The callbacks
 * run on the network threads (the accepting thread, a connection's receiving thread), except
 * the events that arise inside an export, which run on the caller's thread: server events 0
 * and 1, 4 when the server is deleted, connection events 1 and 2 inside
 * vskCreateConnection() or vskDeleteObject(). The callbacks of events 2, 3 and 5 of one server
 * never run at the same time. A callback that touches the host's own state shares it with the
 * host's thread and must lock it. */

/** @brief Server states, as vskNetGetServerState() reports them. */
enum {
  VSK_SS_ERROR = 0,   /**< also the answer for an invalid handle */
  VSK_SS_STOP = 1,    /**< stopped */
  VSK_SS_OPENING = 2, /**< opening its socket */
  VSK_SS_READY = 3,   /**< listening, not accepting */
  VSK_SS_STARTED = 4, /**< accepting */
};

/** @brief Server events, the second argument of a PServerSuncProc. */
enum {
  VSK_SERVER_LISTENING = 0, /**< inside vskCreateServer() */
  VSK_SERVER_STARTED = 1,   /**< inside vskNetRunServer() */
  VSK_SERVER_ACCEPTED = 2,  /**< a client was accepted; connection is the new connection */
  VSK_SERVER_CLOSED = 3,    /**< a connection ended; it is destroyed right after the callback */
  VSK_SERVER_STOPPED = 4,   /**< the server is being destroyed */
  VSK_SERVER_RECEIVED = 5,  /**< a receive returned (size 0: peer closed, <0: error);
                                 return VSK_TRUE to close that connection */
};

/** @brief Client connection events, the second argument of a PConnectionSuncProc. */
enum {
  VSK_CONNECTION_CONNECTED = 1, /**< inside vskCreateConnection() */
  VSK_CONNECTION_CLOSED = 2,    /**< the connection object is being destroyed */
  VSK_CONNECTION_RECEIVED = 3,  /**< a chunk arrived */
};

/** @brief A host's server callback.
 * @param server The server.
 * @param event One of the VSK_SERVER_... events.
 * @param connection The connection the event is about (0 for events 0, 1 and 4).
 * @return For VSK_SERVER_RECEIVED: VSK_TRUE closes that connection; otherwise not used. */
typedef vskBool32 (*PServerSuncProc)(vskHandle server, uint32_t event, vskHandle connection);
/** @brief A host's client connection callback.
 * @param connection The connection.
 * @param event One of the VSK_CONNECTION_... events.
 * @return Not used. */
typedef vskBool32 (*PConnectionSuncProc)(vskHandle connection, uint32_t event);

/** @brief Listens on a port on every local IPv4 address.
 * @param family Ignored: TCP over IPv4 is always used.
 * @param type Ignored.
 * @param protocol Ignored.
 * @param port The port (low 16 bits).
 * @param callback The server's callback, or NULL; told VSK_SERVER_LISTENING before this returns.
 * @return The server, in state VSK_SS_READY, or 0 when the port cannot be listened on.
 * @errors None.
 * @threads Any thread. */
VSK_API vskHandle vskCreateServer(int32_t family, int32_t type, int32_t protocol, uint32_t port,
                                  PServerSuncProc callback);
/** @brief Starts accepting clients on the server's accepting thread.
 * @param server The server.
 * @return VSK_TRUE if the server was ready and now accepts clients, else VSK_FALSE.
 * @errors 2 when server names no server.
 * @threads Any thread. */
VSK_API vskBool32 vskNetRunServer(vskHandle server);
/** @brief Ends accepting (the server keeps listening; vskNetRunServer() starts it again).
 * @param server The server.
 * @return VSK_TRUE, or VSK_FALSE when server names no server.
 * @errors 2 when server names no server.
 * @threads Any thread. */
VSK_API vskBool32 vskNetStopServer(vskHandle server);
/** @brief A server's state.
 * @param server The server.
 * @return One of the VSK_SS_... states; VSK_SS_ERROR when server names no server.
 * @errors 2 when server names no server.
 * @threads Any thread. */
VSK_API uint8_t vskNetGetServerState(vskHandle server);
/** @brief Queues bytes for every open connection of the server; it never waits for a peer.
 *
 * Each connection keeps its bytes in the order they were sent. The 4 MB bound is on bytes
 * waiting for a slow reader: bytes of any size are taken by a connection with nothing waiting,
 * and delivered whole. A connection whose peer takes none of its waiting bytes for 10 seconds,
 * or that still has bytes waiting which these would take past 4 MB, is closed (its waiting bytes
 * dropped) and ends with the usual events (5 with a size of 0 or less, then 3); the others are
 * not held up.
 * @param server The server.
 * @param data The bytes; may be NULL when size is 0.
 * @param size How many bytes.
 * @return How many connections the bytes were queued for; 0 for a refused server or buffer.
 * @errors 2 when server names no server.
 * @threads Any thread, inside the callbacks too. */
VSK_API int32_t vskNetBroadcastSend(vskHandle server, const void* data, int32_t size);

/** @brief Connects to a host, waiting at most 5 seconds for it to answer.
 *
 * Every connection sends keepalive probes after 30 seconds of silence, so a peer that vanished
 * without a word is ended within a minute.
 * @param host A dotted IPv4 address or a host name.
 * @param port The port (low 16 bits).
 * @param callback The connection's callback, or NULL; told VSK_CONNECTION_CONNECTED before this
 *   returns.
 * @return The connection, or 0 (the callback then sees VSK_CONNECTION_CLOSED for a handle
 *   released after).
 * @errors None.
 * @threads Any thread; it blocks for up to 5 seconds (and the name look-up). */
VSK_API vskHandle vskCreateConnection(const char* host, uint32_t port, PConnectionSuncProc callback);
/** @brief Sends bytes on a connection, after the bytes sent before them.
 *
 * Outside the network callbacks: VSK_TRUE once all the bytes were handed to the socket; if the
 * peer takes none for 10 seconds, or the socket fails, the send returns VSK_FALSE and the
 * connection is closed.
 * Inside a callback the send never waits: VSK_TRUE means the bytes were queued behind those
 * sent before; they go out after the callback returns. The 4 MB bound is on bytes waiting for a
 * slow reader (those queued in this callback included): bytes of any size are taken when nothing
 * waits, and delivered whole; bytes that would take what still waits past 4 MB are refused and
 * the connection is closed, its waiting bytes dropped. A later failure (the socket fails, or the
 * peer takes none of the waiting bytes for 10 seconds) does not come back here: the connection
 * is closed and ends with its usual events.
 * @param connection The connection (client or accepted).
 * @param data The bytes; may be NULL when size is 0.
 * @param size How many bytes.
 * @return VSK_TRUE as above; VSK_FALSE if the connection has already failed, if these bytes
 *   would take the waiting bytes past the bound (which closes it), or for a refused connection
 *   or buffer.
 * @errors 2 when connection names no connection.
 * @threads Any thread, inside the callbacks too. */
VSK_API vskBool32 vskNetSend(vskHandle connection, const void* data, int32_t size);
/** @brief The connection's last received chunk.
 *
 * The bytes are valid inside the receive callback only: the next receive overwrites them.
 * @param connection The connection the callback is about.
 * @param data Receives the address of the bytes.
 * @param size Receives their number.
 * @return VSK_TRUE if the last receive's size is positive, else VSK_FALSE.
 * @errors 2 when connection names no connection.
 * @threads The connection's receiving thread, inside its receive callback. */
VSK_API vskBool32 vskNetGetRecv(vskHandle connection, void** data, int32_t* size);

#ifdef __cplusplus
}
#endif
#endif
