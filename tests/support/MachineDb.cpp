/*
 * Sets up the machine database for one test program. On the first MachineDb::get(), the
 * constructor connects as root to the shared server named by a place file. If there is none, it
 * starts a server of its own. It then builds a 64-character database with the machine tables and
 * rows, and grants the program's account SELECT on it. All server work goes through one admin
 * connection held in a function-local static Admin. Admin also records every database made, so
 * that the global environment's TearDown can drop them, close the connection and stop a server of
 * its own. Failures show up as gtest failures and in mError; nothing throws.
 */
#include "MachineDb.h"

#include "MariaDbServer.h"

#include <mysql.h>

#include <cstdlib>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

// The place file of the run's shared server (set by CTest), or unset.
constexpr const char* kSharedServerVariable = "TALVERO_TEST_MARIADB";

// createDatabase runs these in order after its USE statement. The INSERTs in kRows give no column
// lists, so they rely on the column order here.
const char* const kTables[] = {
    "CREATE TABLE mst_machine (machine_code VARCHAR(16) NOT NULL PRIMARY KEY, real_name VARCHAR(32))",
    "CREATE TABLE mst_company (cmp_id VARCHAR(8) NOT NULL, cmp_sub_id VARCHAR(8) NOT NULL, "
    "cmp_name VARCHAR(64), PRIMARY KEY (cmp_id, cmp_sub_id))",
    "CREATE TABLE mst_country (nation_id VARCHAR(8) NOT NULL PRIMARY KEY, nation_name_ja VARCHAR(64), "
    "nation_name_en VARCHAR(64))",
    "CREATE TABLE trn_ship_regist (machine_type INT, order_no VARCHAR(32), product_no VARCHAR(32), "
    "machine_code VARCHAR(16), machine_no INT, box_type INT, mac_ip VARCHAR(15), dezode_id VARCHAR(12), "
    "cmp_id VARCHAR(8), cmp_sub_id VARCHAR(8), nation_id VARCHAR(8))",
    "CREATE TABLE trn_gps_hours (rec_datetime DATETIME, piler_machine_id VARCHAR(32), piler_machine_no INT, "
    "unit_machine_id VARCHAR(32), unit_machine_no INT)",
};

// Two users, the first with blanks after its name; power units, one without
// communication box data; pilers, one with box data a piler never has; two
// models whose names hold a quote; the position history links power unit
// PU300E 7 to three pilers at different times and once to no piler, piler
// SP100R 2 lastly to no power unit, and power unit PU300E 12 to a piler that
// was never shipped. Rows are inserted out of order.
const char* const kRows[] = {
    "INSERT INTO mst_company VALUES ('C02', '01', 'Birch Works'), ('C01', '01', '北辰建設  ')",
    "INSERT INTO mst_country VALUES ('JP', '日本', 'Japan'), ('BR', 'ブラジル', 'Brazil  ')",
    "INSERT INTO mst_machine VALUES ('PU300', 'PU300E'), ('SP100', 'SP100R'), ('SP200', 'SP200X'), "
    "('PUQ', 'PU''Q'), ('SPQ', 'SP''Q')",
    "INSERT INTO trn_ship_regist VALUES "
    "(2, 'ORD-P3', 'SP-201', 'SP200', 1, 2, '10.20.30.99', 'DZ0099', 'C02', '01', 'BR'), "
    "(1, 'ORD-U3', 'PU-003', 'PUQ', 3, 2, '10.20.30.3', 'DZ0003', 'C02', '01', 'BR'), "
    "(2, 'ORD-P2', 'SP-102', 'SP100', 2, 0, NULL, NULL, 'C01', '01', 'JP'), "
    "(1, 'ORD-U2 ', 'PU-002 ', 'PU300', 12, NULL, NULL, NULL, 'C02', '01', 'BR'), "
    "(2, 'ORD-P4', 'SP-301', 'SPQ', 4, 0, NULL, NULL, 'C02', '01', 'BR'), "
    "(1, 'ORD-U1', 'PU-001', 'PU300', 7, 1, '10.20.30.7', 'DZ0007', 'C01', '01', 'JP'), "
    "(2, 'ORD-P1', 'SP-101', 'SP100', 1, 0, NULL, NULL, 'C01', '01', 'JP')",
    "INSERT INTO trn_gps_hours VALUES "
    "('2024-01-10 09:00:00', 'SP100R', 1, 'PU300E', 7), "
    "('2024-03-05 08:30:00', 'SP200X', 1, 'PU300E', 7), "
    "('2024-02-20 10:15:00', 'SP100R', 2, 'PU300E', 7), "
    "('2024-04-01 07:00:00', NULL, NULL, 'PU300E', 7), "
    "('2024-05-02 11:00:00', 'SP100R', 2, NULL, NULL), "
    "('2024-06-01 12:00:00', 'SP900Z', 5, 'PU300E', 12), "
    "('2024-02-02 14:00:00', 'SP''Q', 4, 'PU''Q', 3)",
};

// State shared by the singleton and the free helpers below. Keeping it in a function-local static
// lets run() and column() reach the connection without a MachineDb.
struct Admin {
    std::optional<MariaDbServer> ownServer; // when the program runs without the shared one
    MariaDbServer::Place place;
    MYSQL* connection = nullptr;
    std::vector<std::string> databases; // to drop at the end
};

Admin& admin()
{
    static Admin a;
    return a;
}

MYSQL* connectAdmin(const MariaDbServer::Place& place, std::string& error)
{
    MYSQL* m = mysql_init(nullptr);
    if (!m) {
        error = "mysql_init failed";
        return nullptr;
    }
    // With host "localhost" the client library connects over the place's Unix socket rather than
    // TCP. It logs in as root with an empty password and no default database.
    if (!mysql_real_connect(m, "localhost", "root", "", nullptr, 0, place.socket().c_str(), 0)) {
        error = std::string("cannot reach the test server as its administrator: ") + mysql_error(m);
        mysql_close(m);
        return nullptr;
    }
    return m;
}

// For statements whose rows are not needed. A null error means failures are ignored, as tearDown
// does.
bool run(const std::string& sql, std::string* error)
{
    MYSQL* m = admin().connection;
    if (!m || mysql_query(m, sql.c_str()) != 0) {
        if (error)
            *error = sql + ": " + (m ? mysql_error(m) : "no connection");
        return false;
    }
    // Any result set must be taken and freed before the connection accepts the next query. A
    // statement with no result set returns null here.
    if (MYSQL_RES* r = mysql_store_result(m))
        mysql_free_result(r);
    return true;
}

// Returns the first column of every row, with NULL read as an empty string. A failed query is a
// non-fatal test failure and gives an empty vector.
std::vector<std::string> column(const std::string& sql)
{
    std::vector<std::string> values;
    MYSQL* m = admin().connection;
    if (!m || mysql_query(m, sql.c_str()) != 0) {
        ADD_FAILURE() << sql << ": " << (m ? mysql_error(m) : "no connection");
        return values;
    }
    MYSQL_RES* r = mysql_store_result(m);
    if (!r)
        return values;
    while (MYSQL_ROW row = mysql_fetch_row(r))
        values.emplace_back(row[0] ? row[0] : "");
    mysql_free_result(r);
    return values;
}

} // namespace

// Registered with the test program when it links this fixture; the server
// itself is only reached when a test asks for it.
class MachineDbEnvironment : public ::testing::Environment {
public:
    // Runs once after all tests. When no test called get(), there is no instance, so nothing is
    // dropped or stopped.
    void TearDown() override
    {
        if (MachineDb::instance())
            MachineDb::instance()->tearDown();
    }
};

namespace {

// Registered at static initialisation, so linking this file is enough; gtest takes ownership of
// the environment object.
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new MachineDbEnvironment);

} // namespace

std::unique_ptr<MachineDb>& MachineDb::instance()
{
    // Kept as a unique_ptr that tearDown does not reset. After the run ends, get() still returns
    // the same object, now with ready() false.
    static std::unique_ptr<MachineDb> db;
    return db;
}

MachineDb& MachineDb::get()
{
    // Constructed lazily and only once. A failed construction leaves an instance with ready()
    // false and mError set, and later calls do not retry.
    if (!instance())
        instance().reset(new MachineDb);
    return *instance();
}

MachineDb::MachineDb()
{
    Admin& a = admin();
    // The run's shared server when there is one; a program started by hand
    // (or one whose run has no server) starts its own.
    const char* shared = std::getenv(kSharedServerVariable);
    // A missing or incomplete place file, or a recorded server that cannot be reached, leaves
    // a.connection null. That leads to starting a server of the program's own.
    if (const auto place = MariaDbServer::readPlace(shared ? shared : "")) {
        a.place = *place;
        a.connection = connectAdmin(a.place, mError);
    }
    if (!a.connection) {
        // Started attached: the server gets SIGTERM if this process dies, and Admin's
        // MariaDbServer stops it when destroyed.
        auto started = MariaDbServer::start(false, &mError);
        if (!started)
            return;
        a.ownServer.emplace(std::move(*started));
        a.place = a.ownServer->place();
        a.connection = connectAdmin(a.place, mError);
        if (!a.connection)
            return;
    }
    mPort = a.place.port;
    // The longest name the server allows, and one of this process alone.
    mDatabase = "machines_" + std::to_string(getpid()) + "_";
    // Pads with 'x' to exactly 64 characters. For example, pid 12345 gives "machines_12345_" (15
    // characters) followed by 49 'x'.
    mDatabase.resize(64, 'x');
    if (!createDatabase(mDatabase, true, true, true))
        return;
    mReady = true;
}

talvero::MachineDbAddress MachineDb::addressOf(const std::string& database) const
{
    return {QByteArrayLiteral("127.0.0.1"), QByteArray::number(mPort), QByteArray::fromStdString(database)};
}

std::string MachineDb::makeDatabase(const std::string& stem, bool tables, bool fill, bool grant)
{
    // The pid suffix keeps databases of programs that share one server apart. Using the same stem
    // twice in one process drops and remakes the earlier database.
    const std::string name = stem + "_" + std::to_string(getpid());
    return createDatabase(name, tables, fill, grant) ? name : std::string();
}

bool MachineDb::createDatabase(const std::string& name, bool tables, bool fill, bool grant)
{
    // The DROP replaces a database left behind under the same name. USE makes the following CREATE
    // TABLE and INSERT statements land in the new database, and it stays the admin connection's
    // default afterwards.
    std::vector<std::string> statements = {"DROP DATABASE IF EXISTS `" + name + "`",
                                           "CREATE DATABASE `" + name + "` CHARACTER SET utf8mb4",
                                           "USE `" + name + "`"};
    if (tables)
        statements.insert(statements.end(), std::begin(kTables), std::end(kTables));
    if (tables && fill)
        statements.insert(statements.end(), std::begin(kRows), std::end(kRows));
    // The account is the one MariaDbServer::start creates, at any host.
    if (grant)
        statements.push_back("GRANT SELECT ON `" + name + "`.* TO '" + std::string(kMachineDbUser) + "'@'%'");
    // Recorded before any statement runs, so a half-built database is still dropped at teardown.
    admin().databases.push_back(name);
    // Stops at the first failing statement; the ones before it stay applied.
    for (const std::string& s : statements) {
        if (!run(s, &mError)) {
            ADD_FAILURE() << mError;
            return false;
        }
    }
    return true;
}

bool MachineDb::exec(const std::string& sql, std::string* error)
{
    // Shares the admin connection, so its default database is the last one created or chosen with
    // USE.
    return run(sql, error);
}

QStringList MachineDb::statementsOfLastConnection(const std::string& database)
{
    // Reads the general log, which the server writes to a table because MariaDbServer::start
    // passes --general-log=1 and --log-output=TABLE. Connect entries of the account on this
    // database are matched by their argument text, and the highest thread id is taken as the
    // latest connection.
    const std::vector<std::string> thread = column(
        "SELECT MAX(thread_id) FROM mysql.general_log WHERE command_type = 'Connect' AND argument LIKE '"
        + std::string(kMachineDbUser) + "@% on " + database + " using%'");
    QStringList statements;
    if (thread.empty() || thread[0].empty())
        return statements;
    // Every Query entry of that thread, in the order the table returns them.
    for (const std::string& s :
         column("SELECT argument FROM mysql.general_log WHERE command_type = 'Query' AND "
                "thread_id = "
                + thread[0]))
        statements << QString::fromStdString(s);
    return statements;
}

int MachineDb::closedPort()
{
    // The port is free at the moment of the call because freeLoopbackPort closes its probing
    // socket.
    return MariaDbServer::freeLoopbackPort();
}

void MachineDb::tearDown()
{
    Admin& a = admin();
    // Failures are ignored; without a connection, each run() simply returns false.
    for (const std::string& name : a.databases)
        run("DROP DATABASE IF EXISTS `" + name + "`", nullptr);
    a.databases.clear();
    if (a.connection) {
        mysql_close(a.connection);
        a.connection = nullptr;
    }
    // Only a server of the program's own is stopped; a shared one is left for the peer program's
    // stop. Failing to stop it is a test failure.
    if (a.ownServer) {
        std::string error;
        if (!a.ownServer->stop(&error))
            ADD_FAILURE() << error;
        a.ownServer.reset();
    }
    mReady = false;
}
