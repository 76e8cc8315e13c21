/* Part of <vsk/vsk.h>; include that header instead.
 *
 * TCP networking over IPv4: a server that accepts clients on a thread of its own and reads each
 * connection on a thread of its own, and client connections. Received data is reported chunk by
 * chunk (up to 1024 bytes, exactly as one receive returned it) through the callbacks; read a chunk
 * with vskNetGetRecv inside the callback. A handle that names no server (or connection, for
 * vskNetSend and vskNetGetRecv) sets last error 2; nothing else sets a code.
 * Servers and connections are deleted with vskDeleteObject, from any thread or callback; no new
 * callback about a deleted object starts, but one already running on another thread finishes.
 * Deleting a server leaves its connections open (they report no more server events). */
#ifndef VSK_VSK_NET_H
#define VSK_VSK_NET_H
#include "vsk.h"
#ifdef __cplusplus
extern "C" {
#endif

/* Server states (vskNetGetServerState). */
enum {
  VSK_SS_ERROR = 0,   /* also the answer for an invalid handle */
  VSK_SS_STOP = 1,
  VSK_SS_OPENING = 2,
  VSK_SS_READY = 3,   /* listening, not accepting */
  VSK_SS_STARTED = 4, /* accepting */
};

/* Server events. The callbacks of events 2, 3 and 5 of one server never run at the same time. */
enum {
  VSK_SERVER_LISTENING = 0,   /* inside vskCreateServer */
  VSK_SERVER_STARTED = 1,     /* inside vskNetRunServer */
  VSK_SERVER_ACCEPTED = 2,    /* a client was accepted; connection = the new connection */
  VSK_SERVER_CLOSED = 3,      /* a connection ended; it is destroyed right after the callback */
  VSK_SERVER_STOPPED = 4,     /* the server is being destroyed */
  VSK_SERVER_RECEIVED = 5,    /* a receive returned (size 0: peer closed, <0: error);
                                 return VSK_TRUE to close that connection */
};

/* Client connection events. */
enum {
  VSK_CONNECTION_CONNECTED = 1, /* inside vskCreateConnection */
  VSK_CONNECTION_CLOSED = 2,    /* the connection object is being destroyed */
  VSK_CONNECTION_RECEIVED = 3,  /* a chunk arrived */
};

typedef vskBool32 (*PServerSuncProc)(vskHandle server, uint32_t event, vskHandle connection);
typedef vskBool32 (*PConnectionSuncProc)(vskHandle connection, uint32_t event);

/* Listens on the port (low 16 bits) on every local IPv4 address. family, type and protocol are
 * ignored: TCP over IPv4 is always used. Returns the server in state VSK_SS_READY, or 0. */
VSK_API vskHandle vskCreateServer(int32_t family, int32_t type, int32_t protocol, uint32_t port,
                                  PServerSuncProc callback);
/* VSK_TRUE if the server was ready and now accepts clients. */
VSK_API vskBool32 vskNetRunServer(vskHandle server);
/* Ends accepting (the server keeps listening; vskNetRunServer starts it again). */
VSK_API vskBool32 vskNetStopServer(vskHandle server);
VSK_API uint8_t vskNetGetServerState(vskHandle server);
/* Queues the bytes for every open connection of the server and returns how many there are;
 * it never waits for a peer. Each connection keeps its bytes in the order they were sent. The
 * 4 MB bound is on bytes waiting for a slow reader: bytes of any size are taken by a connection
 * with nothing waiting, and delivered whole. A connection whose peer takes none of its waiting
 * bytes for 10 seconds, or that still has bytes waiting which these would take past 4 MB, is
 * closed (its waiting bytes dropped) and ends with the usual events (5 with a size of 0 or
 * less, then 3); the others are not held up. */
VSK_API int32_t vskNetBroadcastSend(vskHandle server, const void* data, int32_t size);

/* Connects to host (dotted IPv4 address or host name) at port (low 16 bits), waiting at most
 * 5 seconds for it to answer. Returns the connection, or 0 (the callback then sees
 * VSK_CONNECTION_CLOSED for a handle released after). Every connection sends keepalive probes
 * after 30 seconds of silence, so a peer that vanished without a word is ended within a minute. */
VSK_API vskHandle vskCreateConnection(const char* host, uint32_t port, PConnectionSuncProc callback);
/* Outside the network callbacks: VSK_TRUE once all the bytes were handed to the socket, after
 * the bytes sent before them; if the peer takes none for 10 seconds, or the socket fails, the
 * send returns VSK_FALSE and the connection is closed.
 * Inside a callback the send never waits: VSK_TRUE means the bytes were queued behind those sent
 * before; they go out after the callback returns. The 4 MB bound is on bytes waiting for a slow
 * reader (those queued in this callback included): bytes of any size are taken when nothing
 * waits, and delivered whole; bytes that would take what still waits past 4 MB are refused:
 * VSK_FALSE, and the connection is closed with its waiting bytes dropped. VSK_FALSE too if the
 * connection has already failed. A later failure (the socket fails, or the peer takes none of
 * the waiting bytes for 10 seconds) does not come back here: the connection is closed and ends
 * with its usual events. */
VSK_API vskBool32 vskNetSend(vskHandle connection, const void* data, int32_t size);
/* The connection's last received chunk, if its size is positive. The bytes are valid inside the
 * receive callback only: the next receive overwrites them. */
VSK_API vskBool32 vskNetGetRecv(vskHandle connection, void** data, int32_t* size);

#ifdef __cplusplus
}
#endif
#endif
