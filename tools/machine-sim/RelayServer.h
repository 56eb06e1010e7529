// The simulated relay server: listens on a loopback TCP port and hands one
// client at a time to the machine, which wants the relay login first.
#pragma once

#include "MachineSim.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <thread>

namespace talvero {

class RelayServer {
public:
    explicit RelayServer(MachineSim& machine) : mMachine(machine) {}
    ~RelayServer();
    RelayServer(const RelayServer&) = delete;
    RelayServer& operator=(const RelayServer&) = delete;

    // Listens on 127.0.0.1 at the port (0: any free port) and serves in a
    // thread of its own; false, with the reason, when it cannot listen.
    [[nodiscard]] bool start(std::uint16_t port, QString* error);
    void stop();
    std::uint16_t port() const { return mPort; }
    // Connections accepted so far, and whether one is being served now.
    int connections() const { return mConnections.load(); }
    bool clientConnected() const { return mClient.load(); }

private:
    void serve();

    MachineSim& mMachine;
    int mListen = -1;
    std::uint16_t mPort = 0;
    std::atomic<bool> mStop{false};
    std::atomic<int> mConnections{0};
    std::atomic<bool> mClient{false};
    std::thread mThread;
};

} // namespace talvero
