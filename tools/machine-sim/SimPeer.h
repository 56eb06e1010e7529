// Serving one byte stream (a relay client socket or a pseudo-terminal) for
// the simulated machine.
#pragma once

#include "MachineSim.h"

#include <atomic>

namespace talvero {

enum class PeerEnd {
    Stopped, // told to stop
    Closed,  // the other side went away
    Dropped, // the machine dropped the connection on demand
};

// Reads requests from the descriptor into the machine and writes the
// machine's frames to it as they fall due, until one of the ends above.
// socket: the descriptor is a socket (written without raising SIGPIPE).
// lineRate: bytes per second the line carries in each direction, as a
// serial line does (38400 baud: 3840); 0 for as fast as the descriptor
// takes them.
PeerEnd servePeer(int fd, bool socket, MachineSim& machine, const std::atomic<bool>& stop, int lineRate = 0);

} // namespace talvero
