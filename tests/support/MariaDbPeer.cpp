// Starts and stops the MariaDB server that the tests of one CTest run share:
//   talvero_test_mariadb start <place file>
//   talvero_test_mariadb stop <place file>
// start stops a server left behind by an interrupted run first.
#include "MariaDbServer.h"

#include <cstdio>
#include <cstring>

namespace {

bool stopRecorded(const char* placeFile)
{
    const auto place = MariaDbServer::readPlace(placeFile);
    if (!place)
        return true;
    std::string error;
    MariaDbServer server = MariaDbServer::adopt(*place);
    if (!server.stop(&error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    std::remove(placeFile);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "start") != 0 && std::strcmp(argv[1], "stop") != 0)) {
        std::fprintf(stderr, "usage: %s start|stop <place file>\n", argv[0]);
        return 2;
    }
    const char* placeFile = argv[2];
    if (!stopRecorded(placeFile))
        return 1;
    if (std::strcmp(argv[1], "stop") == 0)
        return 0;
    std::string error;
    auto server = MariaDbServer::start(true, &error);
    if (!server) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!MariaDbServer::writePlace(placeFile, server->place(), &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        server->stop(nullptr);
        return 1;
    }
    std::printf("MariaDB server on 127.0.0.1:%d in %s\n", server->place().port,
                server->place().folder.c_str());
    return 0;
}
