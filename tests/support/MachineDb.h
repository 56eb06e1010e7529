// The machine database of one test program: the MariaDB server the test run
// shares (or one of the program's own when it runs alone), a database of the
// program's own with the machine tables and the fixture rows, readable by the
// program's read-only account. Made on first use, dropped at the end.
#pragma once

#include "core/comm/MySqlCtrl.h"

#include <QStringList>
#include <memory>
#include <string>

class MachineDb {
public:
    // Made on first use; a test checks ready() first.
    static MachineDb& get();

    bool ready() const { return mReady; }
    const std::string& error() const { return mError; }

    // The fixture database; its name is 64 characters long, the longest the
    // server allows.
    const std::string& database() const { return mDatabase; }
    talvero::MachineDbAddress address() const { return addressOf(mDatabase); }
    talvero::MachineDbAddress addressOf(const std::string& database) const;
    int port() const { return mPort; }

    // Another database of this program: with the machine tables when tables,
    // the fixture rows too when fill, readable by the account when grant.
    std::string makeDatabase(const std::string& stem, bool tables, bool fill, bool grant);
    // Runs a statement as the server's administrator.
    [[nodiscard]] bool exec(const std::string& sql, std::string* error = nullptr);

    // The statements the account sent on its latest connection to the
    // database, as the server logged them.
    QStringList statementsOfLastConnection(const std::string& database);

    // A loopback port where nothing listens.
    static int closedPort();

private:
    friend class MachineDbEnvironment;
    MachineDb();
    static std::unique_ptr<MachineDb>& instance();
    [[nodiscard]] bool createDatabase(const std::string& name, bool tables, bool fill, bool grant);
    // Drops the databases and stops a server of the program's own.
    void tearDown();

    bool mReady = false;
    std::string mError;
    std::string mDatabase;
    int mPort = 0;
};
