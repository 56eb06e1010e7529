// A MariaDB server of the tests' own: a fresh data folder under the temporary
// folder, the real server (no grant bypass) on 127.0.0.1 and a free port,
// its root account reachable through the socket in that folder, and the
// machine database's read-only account. Stopped and removed by stop().
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

class MariaDbServer {
public:
    // Where a running server is: enough to reach it and to stop it, also from
    // another process.
    struct Place {
        std::string folder; // data, socket, pid file and logs
        int port = 0;
        pid_t pid = 0;
        std::string socket() const { return folder + "/mysqld.sock"; }
    };

    // Starts a server in a new folder. A detached server belongs to no
    // process (a test run shares it and stops it at its end); an attached
    // one ends with the process that started it, even when that crashes.
    static std::optional<MariaDbServer> start(bool detached, std::string* error);
    // A server started elsewhere, taken over to be used or stopped.
    static MariaDbServer adopt(Place place) { return MariaDbServer(std::move(place), false); }

    MariaDbServer(MariaDbServer&& other) noexcept;
    MariaDbServer& operator=(MariaDbServer&&) = delete;
    MariaDbServer(const MariaDbServer&) = delete;
    ~MariaDbServer();

    // Shuts the server down, waits for it and removes its folder. True when
    // it is gone (also when it was gone already).
    bool stop(std::string* error);

    const Place& place() const { return mPlace; }

    // A loopback port that was free a moment ago.
    static int freeLoopbackPort();

    // Writes and reads a place as "key=value" lines.
    static bool writePlace(const std::string& path, const Place& place, std::string* error);
    static std::optional<Place> readPlace(const std::string& path);

private:
    MariaDbServer(Place place, bool child) : mPlace(std::move(place)), mChild(child) {}

    Place mPlace;
    bool mChild = false; // our child process: waited for, not just watched
};

// The account the program logs in with, as the program has it built in.
inline constexpr const char* kMachineDbUser = "plovnik";
inline constexpr const char* kMachineDbPassword = "bramox";
