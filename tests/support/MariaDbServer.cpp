/*
 * Starts a throwaway MariaDB server in a fresh temporary folder, describes it as a Place (folder,
 * port, pid), and stops it again. Stopping works either as the server's parent or, for a server
 * another process started, by its recorded pid. start runs mariadb-install-db, then launches
 * mariadbd on a free loopback port. It polls the socket until root can connect, creates the test
 * account, and retries on a new port when the chosen one was taken. writePlace and readPlace carry
 * a Place between processes as key=value lines. stop sends SIGTERM, then SIGKILL, and deletes the
 * folder only once the process is gone.
 */
#include "MariaDbServer.h"

#include <mysql.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Every error pointer here is optional; null means the caller ignores the details.
void setError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

// The server programs live in sbin, which is not on every user's PATH.
std::string findProgram(const std::string& name)
{
    std::string dirs = std::getenv("PATH") ? std::getenv("PATH") : "";
    // PATH is searched first, then fixed system directories. The first executable match wins, and
    // empty entries are skipped.
    dirs += ":/usr/sbin:/usr/local/sbin:/sbin:/usr/bin";
    std::stringstream list(dirs);
    std::string dir;
    while (std::getline(list, dir, ':')) {
        if (dir.empty())
            continue;
        const std::string path = dir + "/" + name;
        if (access(path.c_str(), X_OK) == 0)
            return path;
    }
    return {};
}

} // namespace

// The address's port is left 0, so bind lets the kernel choose one, and getsockname reads it back.
// The socket is closed again, so the port is only free at that moment. Any failure returns 0.
int MariaDbServer::freeLoopbackPort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
        && getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

namespace {

// The last 2000 bytes of a log, for error messages. A missing file gives an empty string.
std::string fileTail(const std::string& path, std::size_t bytes = 2000)
{
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.size() > bytes ? text.substr(text.size() - bytes) : text;
}

// Runs a program with its output appended to a log file. A detached child
// starts a session of its own; an attached one gets a signal when this
// process ends, so that no server outlives a crashed test.
pid_t spawn(const std::vector<std::string>& arguments, const std::string& logPath, bool detached)
{
    // These pointers refer to the strings in arguments. They stay valid in the child because fork
    // copies the memory.
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Taken before fork so the child can tell whether its parent has already gone.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    // The parent gets the child's pid, or -1 when fork failed.
    if (pid != 0)
        return pid;
    if (detached) {
        setsid();
    } else {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died between fork and prctl, the death signal would never arrive, so the
        // child exits instead.
        if (getppid() != parent)
            _exit(127);
    }
    // Nothing of the parent's may stay open: CTest waits for the pipes of a
    // test to close, and a server holding them would hold the test.
    const int in = open("/dev/null", O_RDONLY);
    // Created with mode 0600 and opened for append. For the server, this file is also its
    // --log-error, so both outputs end up together.
    const int out = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (in < 0 || out < 0)
        _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    // Closes every inherited descriptor from 3 up.
    close_range(3, ~0U, 0);
    execv(argv[0], argv.data());
    // Reached only when execv fails; exit code 127 makes the caller see a failed run.
    _exit(127);
}

// True when the child ended within the time; its wait status in status.
bool waitChild(pid_t pid, std::chrono::milliseconds timeout, int& status)
{
    // Polls every 10 ms without blocking. ECHILD, meaning no such child to wait for, counts as
    // ended and leaves status unchanged.
    const auto end = Clock::now() + timeout;
    for (;;) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno == ECHILD))
            return true;
        if (Clock::now() >= end)
            return false;
        std::this_thread::sleep_for(10ms);
    }
}

// A process that is not our child: gone when it no longer exists or only
// waits to be reaped.
bool processGone(pid_t pid)
{
    // A missing stat file counts as gone. The state field follows the last ')' because the command
    // name inside the parentheses may itself hold one; for "123 (mariadbd) Z ...", text[close + 2]
    // is 'Z'.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text))
        return true;
    const auto close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

// Whether pid is still the server of this folder (pids are reused).
bool isServerOf(pid_t pid, const std::string& folder)
{
    // The command line holds NUL-separated arguments. Matching folder + "/data" finds the
    // --datadir given at start, so a reused pid belonging to another program is not signalled.
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    const std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return cmdline.find(folder + "/data") != std::string::npos;
}

MYSQL* connectRoot(const std::string& socket, std::string* error)
{
    MYSQL* m = mysql_init(nullptr);
    if (!m)
        return nullptr;
    if (!mysql_real_connect(m, "localhost", "root", "", nullptr, 0, socket.c_str(), 0)) {
        setError(error, mysql_error(m));
        mysql_close(m);
        return nullptr;
    }
    return m;
}

} // namespace

std::optional<MariaDbServer> MariaDbServer::start(bool detached, std::string* error)
{
    const std::string installDb = findProgram("mariadb-install-db");
    const std::string server = findProgram("mariadbd");
    if (installDb.empty() || server.empty()) {
        setError(error, "mariadb-install-db or mariadbd not found (Debian package mariadb-server)");
        return std::nullopt;
    }
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp replaces the XXXXXX in place, in the string's own buffer.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/talvero-mariadb-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        setError(error, "cannot make a folder for the server: " + std::string(std::strerror(errno)));
        return std::nullopt;
    }
    Place place;
    place.folder = pattern;
    const std::string data = place.folder + "/data";
    // The server refuses to run as root unless told so.
    const bool root = geteuid() == 0;
    // Small memory and log sizes, given to both the installer and the server.
    const std::vector<std::string> small = {"--innodb-buffer-pool-size=16M", "--innodb-log-file-size=8M"};

    // --no-defaults ignores the system's option files. The normal root authentication lets root
    // log in through the socket with an empty password, as connectRoot does.
    std::vector<std::string> install = {installDb,
                                        "--no-defaults",
                                        "--datadir=" + data,
                                        "--tmpdir=" + place.folder,
                                        "--auth-root-authentication-method=normal",
                                        "--skip-test-db"};
    if (root)
        install.push_back("--user=root");
    install.insert(install.end(), small.begin(), small.end());
    const std::string installLog = place.folder + "/install.log";
    // The installer always runs attached and gets up to 120 s. Any failure removes the whole
    // folder.
    const pid_t installer = spawn(install, installLog, false);
    int status = 0;
    if (installer < 0 || !waitChild(installer, 120s, status) || !WIFEXITED(status)
        || WEXITSTATUS(status) != 0) {
        setError(error, "mariadb-install-db failed:\n" + fileTail(installLog));
        std::filesystem::remove_all(place.folder);
        return std::nullopt;
    }

    const std::string errorLog = place.folder + "/error.log";
    // Another process may take the free port before the server binds it.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // A new port on each of the up to five attempts.
        place.port = freeLoopbackPort();
        std::vector<std::string> args = {server,
                                         "--no-defaults",
                                         "--datadir=" + data,
                                         "--socket=" + place.socket(),
                                         "--pid-file=" + place.folder + "/mysqld.pid",
                                         "--log-error=" + errorLog,
                                         "--tmpdir=" + place.folder,
                                         "--port=" + std::to_string(place.port),
                                         "--bind-address=127.0.0.1",
                                         "--skip-name-resolve",
                                         "--general-log=1",
                                         "--log-output=TABLE"};
        if (root)
            args.push_back("--user=root");
        args.insert(args.end(), small.begin(), small.end());
        place.pid = spawn(args, errorLog, detached);
        if (place.pid < 0)
            break;
        // Up to 60 s per attempt. Every 20 ms the loop checks whether the server has exited, then
        // tries to connect.
        const auto end = Clock::now() + 60s;
        bool ended = false;
        while (Clock::now() < end) {
            if (waitpid(place.pid, &status, WNOHANG) == place.pid) {
                ended = true;
                break;
            }
            std::string ignored;
            // The first root connection that succeeds means the server is ready. The account is
            // created with IF NOT EXISTS.
            if (MYSQL* m = connectRoot(place.socket(), &ignored)) {
                const std::string account = std::string("CREATE USER IF NOT EXISTS '") + kMachineDbUser
                                            + "'@'%' IDENTIFIED BY '" + kMachineDbPassword + "'";
                const bool made = mysql_query(m, account.c_str()) == 0;
                if (!made)
                    setError(error, std::string("cannot create the account: ") + mysql_error(m));
                mysql_close(m);
                // The object owns the process as a child only when attached. A detached server
                // outlives it and is stopped later through the place file.
                MariaDbServer started(place, !detached);
                if (made)
                    return started;
                // A failed account creation stops the server again; the error was already set
                // above.
                started.stop(nullptr);
                return std::nullopt;
            }
            std::this_thread::sleep_for(20ms);
        }
        // A server that neither exited nor answered within 60 s is killed, and no further attempt
        // follows.
        if (!ended) {
            kill(place.pid, SIGKILL);
            waitChild(place.pid, 10s, status);
            break;
        }
        // Only an exit whose log reports the port as taken leads to another attempt; after five
        // such clashes start gives up.
        if (fileTail(errorLog).find("Address already in use") == std::string::npos)
            break;
    }
    // Reached after a failed fork, a timeout, an exit for another reason, or five port clashes;
    // the folder is removed.
    setError(error, "mariadbd did not start:\n" + fileTail(errorLog));
    std::filesystem::remove_all(place.folder);
    return std::nullopt;
}

// The source's Place is cleared, so its stop() and destructor find an empty folder and return
// without acting.
MariaDbServer::MariaDbServer(MariaDbServer&& other) noexcept
    : mPlace(std::exchange(other.mPlace, {})), mChild(other.mChild)
{}

// Only an attached child is stopped on destruction; adopted and detached servers keep running.
MariaDbServer::~MariaDbServer()
{
    if (mChild)
        stop(nullptr);
}

bool MariaDbServer::stop(std::string* error)
{
    // An empty folder means already stopped or moved from; stopping again succeeds at once.
    if (mPlace.folder.empty())
        return true;
    bool gone = true;
    // Signals only a child, or an adopted pid whose command line still names this folder.
    // Otherwise the server counts as gone, and only the folder is removed.
    if (mPlace.pid > 0 && (mChild || isServerOf(mPlace.pid, mPlace.folder))) {
        kill(mPlace.pid, SIGTERM);
        // A child is reaped with waitpid. Another process's pid cannot be waited for, so /proc is
        // polled instead.
        const auto waitGone = [this](std::chrono::milliseconds timeout) {
            if (mChild) {
                int status = 0;
                return waitChild(mPlace.pid, timeout, status);
            }
            const auto end = Clock::now() + timeout;
            while (!processGone(mPlace.pid)) {
                if (Clock::now() >= end)
                    return false;
                std::this_thread::sleep_for(10ms);
            }
            return true;
        };
        // 60 s for a clean shutdown, then SIGKILL and 10 s more.
        if (!waitGone(60s)) {
            kill(mPlace.pid, SIGKILL);
            gone = waitGone(10s);
        }
    }
    // The folder is kept while the process may still use it.
    if (!gone) {
        setError(error, "mariadbd " + std::to_string(mPlace.pid) + " did not end");
        return false;
    }
    std::error_code ignored;
    std::filesystem::remove_all(mPlace.folder, ignored);
    // Clearing the Place makes any later stop() return true at once.
    mPlace = {};
    return true;
}

// Writes three key=value lines, overwriting the file. The stream is checked after close so that a
// failed flush counts as an error.
bool MariaDbServer::writePlace(const std::string& path, const Place& place, std::string* error)
{
    std::ofstream out(path, std::ios::trunc);
    out << "folder=" << place.folder << "\nport=" << place.port << "\npid=" << place.pid << "\n";
    out.close();
    if (!out) {
        setError(error, "cannot write " + path);
        return false;
    }
    return true;
}

// Lines without '=' and unknown keys are ignored, and a later duplicate key wins. atoi gives 0 for
// text that is not a number, which fails the check below.
std::optional<MariaDbServer::Place> MariaDbServer::readPlace(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    Place place;
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        if (key == "folder")
            place.folder = value;
        else if (key == "port")
            place.port = std::atoi(value.c_str());
        else if (key == "pid")
            place.pid = static_cast<pid_t>(std::atoi(value.c_str()));
    }
    // All three values are needed; a missing file also gives nullopt above.
    if (place.folder.empty() || place.port <= 0 || place.pid <= 0)
        return std::nullopt;
    return place;
}
