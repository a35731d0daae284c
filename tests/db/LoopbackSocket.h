#pragma once
// Sockets on 127.0.0.1 for the stand-in servers and relays the tests put
// between the client and a Firebird server.

namespace dbtest {

// A socket listening on a free port of 127.0.0.1, that port in `port`;
// throws std::runtime_error when none can be had.
int listenOnLoopback(int& port);

// A socket connected to `port` of 127.0.0.1, or -1 when nothing answers.
int connectToLoopback(int port);

}  // namespace dbtest
