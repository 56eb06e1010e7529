// The machine database client against a real MariaDB server holding the
// machine tables and a small fixture (tests/support/MachineDb.cpp).
#include "core/comm/MySqlCtrl.h"

#include "support/MachineDb.h"

#include <functional>
#include <gtest/gtest.h>

using namespace talvero;
using mysql_ctrl::MachineList;
using mysql_ctrl::TMySql_Ctrl;
using Record = qev_struct::_mac_ship_record_information;

namespace {

// The statements as the machine database expects them, character for
// character (two blanks stand before WHERE).
const QString kHead = QStringLiteral(
    "SELECT t1.machine_type, t1.order_no, t1.product_no, t1.machine_code, t1.machine_no, t1.box_type, "
    "t1.mac_ip, t1.dezode_id, t2.real_name, t1.cmp_id, t1.cmp_sub_id, t3.cmp_name, t1.nation_id, "
    "t4.nation_name_ja, t4.nation_name_en FROM trn_ship_regist AS t1, mst_machine AS t2, mst_company AS t3, "
    "mst_country AS t4  WHERE ");
const QString kJoin = QStringLiteral("t1.machine_code = t2.machine_code AND t1.cmp_id = t3.cmp_id AND "
                                     "t1.cmp_sub_id = t3.cmp_sub_id AND t1.nation_id = t4.nation_id");
const QString kCombination = QStringLiteral("SELECT piler_machine_id, piler_machine_no, unit_machine_id, "
                                            "unit_machine_no, rec_datetime FROM trn_gps_hours WHERE ");

// Collects the serial numbers in list order, so an expected order can be compared as one
// QStringList.
QStringList serials(const MachineList& list)
{
    QStringList out;
    for (const Record& r : list)
        out << r.product_no;
    return out;
}

// Returns a pointer into the list, valid only while the list is unchanged, or nullptr when no
// record matches; the comparison is exact, so trailing blanks count.
const Record* withSerial(const MachineList& list, const QString& serial)
{
    for (const Record& r : list) {
        if (r.product_no == serial)
            return &r;
    }
    return nullptr;
}

} // namespace

// Every test first requires the shared database to be ready and stops with its error otherwise, so
// no client call runs against a missing server.
class MachineDbClient : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(MachineDb::get().ready()) << MachineDb::get().error(); }

    static MachineDb& db() { return MachineDb::get(); }

    // A connected client of the fixture database.
    static std::unique_ptr<TMySql_Ctrl> connected()
    {
        auto client = std::make_unique<TMySql_Ctrl>(db().address());
        // EXPECT rather than ASSERT because an ASSERT cannot stand in a function that returns a
        // value; a failed connect is reported and the unconnected client is still returned for the
        // caller's own checks to fail on.
        EXPECT_TRUE(client->Connect()) << client->LastError().toStdString();
        return client;
    }
};

// Each case runs one call on a fresh connection, closes it, and compares the exact statements the
// server logged for that connection, so an extra, missing or reordered statement fails the case.
TEST_F(MachineDbClient, SendsTheStatementsAsWritten)
{
    Record found;
    QString date;
    // found and date are captured by reference in the Find lambdas and reused from case to case;
    // their contents are not checked in this test.
    const struct {
        const char* name;
        std::function<void(TMySql_Ctrl&)> call;
        QStringList statements;
    } cases[] = {
        {"ListPilers",
         [](TMySql_Ctrl& c) {
             MachineList l;
             // An ASSERT inside the lambda only returns from the lambda, so the statement
             // comparison in the loop still runs after it.
             ASSERT_TRUE(c.ListPilers(l));
         },
         {kHead + "t1.machine_type = 2 AND " + kJoin
          + " ORDER BY t1.cmp_id ASC, t1.cmp_sub_id ASC, t1.product_no ASC"}},
        {"ListUnits",
         [](TMySql_Ctrl& c) {
             MachineList l;
             ASSERT_TRUE(c.ListUnits(l));
         },
         {kHead + "t1.machine_type = 1 AND " + kJoin + " ORDER BY t1.product_no ASC"}},
        {"ListUnitsByCompany",
         [](TMySql_Ctrl& c) {
             MachineList l;
             ASSERT_TRUE(c.ListUnitsByCompany(l));
         },
         {kHead + "t1.machine_type = 1 AND " + kJoin
          + " ORDER BY t1.cmp_id ASC, t1.cmp_sub_id ASC, t1.product_no ASC"}},
        {"FindPilerOfUnit",
         [&](TMySql_Ctrl& c) { ASSERT_TRUE(c.FindPilerOfUnit("PU300E", 7, found, date)); },
         {kCombination
              + "piler_machine_id IS NOT NULL AND unit_machine_id = 'PU300E' AND unit_machine_no = 7 ORDER "
                "BY "
                "rec_datetime DESC",
          kHead + "t1.machine_type = 2 AND t2.real_name ='SP200X' AND t1.machine_no =1 AND " + kJoin}},
        {"FindUnitOfPiler",
         [&](TMySql_Ctrl& c) { ASSERT_TRUE(c.FindUnitOfPiler("SP200X", 1, found, date)); },
         {kCombination + "piler_machine_id = 'SP200X' AND piler_machine_no = 1 ORDER BY rec_datetime DESC",
          kHead + "t1.machine_type = 1 AND t2.real_name ='PU300E' AND t1.machine_no =7 AND " + kJoin}},
        // The latest row of this piler has no power unit: the machine
        // statement then asks for an empty model name and number 0.
        {"FindUnitOfPiler with an empty partner",
         [&](TMySql_Ctrl& c) { EXPECT_FALSE(c.FindUnitOfPiler("SP100R", 2, found, date)); },
         {kCombination + "piler_machine_id = 'SP100R' AND piler_machine_no = 2 ORDER BY rec_datetime DESC",
          kHead + "t1.machine_type = 1 AND t2.real_name ='' AND t1.machine_no =0 AND " + kJoin}},
        {"FindUnitOfPiler with a negative number",
         [&](TMySql_Ctrl& c) { EXPECT_FALSE(c.FindUnitOfPiler("SP200X", -12, found, date)); },
         {kCombination
          + "piler_machine_id = 'SP200X' AND piler_machine_no = -12 ORDER BY rec_datetime DESC"}},
    };
    // The Find cases fix the order: the combination lookup comes first, then a machine lookup
    // built from the partner in the newest row, e.g. unit PU300E number 7 leads to 'SP200X' and 1.
    // With a negative number only the combination statement is sent, while an empty partner still
    // sends a machine statement asking for '' and 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new connection per case keeps each logged statement list down to that one call.
        auto client = connected();
        c.call(*client);
        // Closed before the statements are fetched, since they are looked up as those of the last
        // connection to the database.
        client->Close();
        EXPECT_EQ(db().statementsOfLastConnection(db().database()), c.statements);
    }
}

TEST_F(MachineDbClient, ListsPowerUnitsBySerialNumber)
{
    auto client = connected();
    // The list starts with one default record, yet exactly three serials are expected, so
    // ListUnits must replace the contents rather than append to them.
    MachineList units{Record{}};
    ASSERT_TRUE(client->ListUnits(units)) << client->LastError().toStdString();
    // Units (machine_type 1) come back in product_no order; PU-002 keeps its trailing blank.
    EXPECT_EQ(serials(units), (QStringList{"PU-001", "PU-002 ", "PU-003"}));
    // A successful call leaves LastError empty.
    EXPECT_TRUE(client->LastError().isEmpty());

    Record u1;
    u1.machine_type = 1;
    u1.order_no = QStringLiteral("ORD-U1");
    u1.product_no = QStringLiteral("PU-001");
    u1.machine_code = "PU300";
    u1.real_name = "PU300E";
    u1.machine_no = 7;
    u1.cmp_id = "C01";
    u1.cmp_sub_id = "01";
    u1.cmp_name = QStringLiteral("北辰建設"); // stored with blanks after it
    u1.nation_id = "JP";
    u1.nation_name_ja = QStringLiteral("日本");
    u1.nation_name_en = QStringLiteral("Japan");
    u1.box_type = 1;
    u1.mac_ip = "10.20.30.7";
    u1.dezode_id = "DZ0007";
    // Compares the whole record, so every column of the first row, including box type, address and
    // network id, must come through the row conversion.
    EXPECT_EQ(units[0], u1);

    // Box type, address and network id are NULL in the database; order and
    // serial number keep their blanks, the English country name loses them.
    const Record& u2 = units[1];
    EXPECT_EQ(u2.order_no, QStringLiteral("ORD-U2 "));
    EXPECT_EQ(u2.box_type, 0);
    EXPECT_TRUE(u2.mac_ip.isEmpty());
    EXPECT_TRUE(u2.dezode_id.isEmpty());
    EXPECT_EQ(u2.machine_no, 12);
    EXPECT_EQ(u2.cmp_name, QStringLiteral("Birch Works"));
    EXPECT_EQ(u2.nation_name_ja, QStringLiteral("ブラジル"));
    EXPECT_EQ(u2.nation_name_en, QStringLiteral("Brazil"));
    // A model name holding a quote comes back as stored, quote included.
    EXPECT_EQ(units[2].real_name, QByteArrayLiteral("PU'Q"));
}

TEST_F(MachineDbClient, ListsByUserCompany)
{
    auto client = connected();
    MachineList pilers;
    // Pilers are ordered by company id, company sub id and then serial, matching the ORDER BY
    // checked in SendsTheStatementsAsWritten.
    ASSERT_TRUE(client->ListPilers(pilers)) << client->LastError().toStdString();
    EXPECT_EQ(serials(pilers), (QStringList{"SP-101", "SP-102", "SP-201", "SP-301"}));
    // Every piler carries the piler type constant.
    for (const Record& p : pilers)
        EXPECT_EQ(p.machine_type, kMachinePiler);
    // The database gives this piler a box; a piler record never has one.
    const Record* other = withSerial(pilers, QStringLiteral("SP-201"));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->box_type, 0);
    EXPECT_TRUE(other->mac_ip.isEmpty());
    EXPECT_TRUE(other->dezode_id.isEmpty());
    EXPECT_EQ(other->real_name, QByteArrayLiteral("SP200X"));

    MachineList units;
    ASSERT_TRUE(client->ListUnitsByCompany(units));
    EXPECT_EQ(serials(units), (QStringList{"PU-001", "PU-002 ", "PU-003"}));
    EXPECT_EQ(units[0].cmp_id, QByteArrayLiteral("C01"));
    EXPECT_EQ(units[2].mac_ip, QByteArrayLiteral("10.20.30.3"));
    EXPECT_EQ(units[2].box_type, 2);
    client->Close();
}

TEST_F(MachineDbClient, FindsThePartnerOfTheLatestCombination)
{
    const struct {
        const char* name;
        bool pilerOfUnit;
        QByteArray realName;
        int machineNo;
        bool found;
        const char* serial;
        const char* date;
    } cases[] = {
        // Three pilers at different times; a later row without piler never counts.
        {"unit with three pilers", true, "PU300E", 7, true, "SP-201", "2024-03-05 08:30:00"},
        {"piler with one unit", false, "SP100R", 1, true, "PU-001", "2024-01-10 09:00:00"},
        {"piler of another box type", false, "SP200X", 1, true, "PU-001", "2024-03-05 08:30:00"},
        // The latest row of this piler has no power unit: no unit has an empty model name.
        {"piler whose latest unit is empty", false, "SP100R", 2, false, "", "2024-05-02 11:00:00"},
        // The partner was never shipped.
        {"partner without shipment", true, "PU300E", 12, false, "", "2024-06-01 12:00:00"},
        {"no combination at all", true, "PU300E", 99, false, "", ""},
        {"model names with quotes", true, "PU'Q", 3, true, "SP-301", "2024-02-02 14:00:00"},
        {"model names with quotes, other way", false, "SP'Q", 4, true, "PU-003", "2024-02-02 14:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto client = connected();
        Record partner;
        QString date;
        // pilerOfUnit picks the direction; both calls fill partner and date and return whether a
        // partner record was found.
        const bool found = c.pilerOfUnit ? client->FindPilerOfUnit(c.realName, c.machineNo, partner, date)
                                         : client->FindUnitOfPiler(c.realName, c.machineNo, partner, date);
        EXPECT_EQ(found, c.found);
        // Finding no partner is not an error: LastError stays empty even when found is false.
        EXPECT_TRUE(client->LastError().isEmpty()) << client->LastError().toStdString();
        // date holds the rec_datetime of the newest combination row even when no partner record
        // exists; it stays empty only when there is no row at all, as for PU300E number 99.
        EXPECT_EQ(date, QString::fromUtf8(c.date));
        if (c.found) {
            EXPECT_EQ(partner.product_no, QString::fromUtf8(c.serial));
            // The partner is of the opposite kind: a unit's partner is a piler and a piler's
            // partner is a unit.
            EXPECT_EQ(partner.machine_type, c.pilerOfUnit ? kMachinePiler : kMachinePowerUnit);
        }
        client->Close();
    }

    // The partner comes back whole, by the same row conversion as the lists.
    auto client = connected();
    Record unit;
    QString date;
    ASSERT_TRUE(client->FindUnitOfPiler("SP100R", 1, unit, date));
    MachineList units;
    ASSERT_TRUE(client->ListUnits(units));
    // SP100R number 1 pairs with PU-001, the first unit listed, so both paths must yield the same
    // record field for field.
    EXPECT_EQ(unit, units[0]);
}

// A value put between quotes is escaped: a quote neither breaks the
// statement nor changes what it asks.
TEST_F(MachineDbClient, EscapesValuesInStatements)
{
    auto client = connected();
    Record piler;
    QString date;
    ASSERT_TRUE(client->FindPilerOfUnit("PU'Q", 3, piler, date)) << client->LastError().toStdString();
    EXPECT_EQ(piler.real_name, QByteArrayLiteral("SP'Q"));
    client->Close();
    const QStringList sent = db().statementsOfLastConnection(db().database());
    ASSERT_EQ(sent.size(), 2);
    // Quotes inside values are sent backslash-escaped: PU'Q in the combination statement and the
    // partner SP'Q, read from that row, in the machine statement.
    EXPECT_TRUE(sent[0].contains(QStringLiteral("unit_machine_id = 'PU\\'Q' AND"))) << sent[0].toStdString();
    EXPECT_TRUE(sent[1].contains(QStringLiteral("t2.real_name ='SP\\'Q' AND"))) << sent[1].toStdString();

    // Unescaped, this would match every piler numbered 1.
    client = connected();
    // The injected text is taken as a literal model name, so no row matches and the call fails
    // without setting an error.
    EXPECT_FALSE(client->FindUnitOfPiler("x' OR '1'='1", 1, piler, date));
    EXPECT_TRUE(client->LastError().isEmpty()) << client->LastError().toStdString();
    client->Close();
    // Only the combination statement is sent, because no row names a partner to look up.
    EXPECT_EQ(db().statementsOfLastConnection(db().database()),
              QStringList{kCombination
                          + "piler_machine_id = 'x\\' OR \\'1\\'=\\'1' AND piler_machine_no = 1 ORDER BY "
                            "rec_datetime DESC"});
}

TEST_F(MachineDbClient, ServerUnreachable)
{
    // The three-argument constructor takes host, port and database name separately; the port is a
    // closed one, so the connect fails.
    TMySql_Ctrl client("127.0.0.1", QByteArray::number(MachineDb::closedPort()), db().address().name);
    EXPECT_FALSE(client.Connect());
    EXPECT_FALSE(client.Connected());
    // The connect error names the host it tried.
    EXPECT_TRUE(client.LastError().contains(QStringLiteral("127.0.0.1"))) << client.LastError().toStdString();

    MachineList list(2);
    // A failing list call empties the list it was given, whatever its size before: two records
    // here, one below.
    EXPECT_FALSE(client.ListUnits(list));
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(client.LastError().isEmpty());
    list.resize(1);
    EXPECT_FALSE(client.ListPilers(list));
    EXPECT_TRUE(list.empty());
    Record partner;
    QString date;
    EXPECT_FALSE(client.FindPilerOfUnit("PU300E", 7, partner, date));
    EXPECT_FALSE(client.LastError().isEmpty());
    // Close on a client that never connected still returns true.
    EXPECT_TRUE(client.Close());
}

TEST_F(MachineDbClient, AccountRefused)
{
    const std::string closed = db().makeDatabase("refused", true, true, false);
    ASSERT_FALSE(closed.empty());
    TMySql_Ctrl client(db().addressOf(closed));
    EXPECT_FALSE(client.Connect());
    // The refused account shows up as the server's access-denied text.
    EXPECT_TRUE(client.LastError().contains(QStringLiteral("Access denied")))
        << client.LastError().toStdString();
    MachineList list(1);
    EXPECT_FALSE(client.ListUnitsByCompany(list));
    EXPECT_TRUE(list.empty());
}

TEST_F(MachineDbClient, StatementFailing)
{
    // A database without the machine tables: the connect succeeds but every statement fails.
    const std::string empty = db().makeDatabase("tableless", false, false, true);
    ASSERT_FALSE(empty.empty());
    TMySql_Ctrl client(db().addressOf(empty));
    ASSERT_TRUE(client.Connect()) << client.LastError().toStdString();
    MachineList list(3);
    EXPECT_FALSE(client.ListUnits(list));
    EXPECT_TRUE(list.empty());
    // The failing statement empties the list, and LastError carries the server's message about the
    // missing table.
    EXPECT_TRUE(client.LastError().contains(QStringLiteral("doesn't exist")))
        << client.LastError().toStdString();
    Record partner;
    QString date;
    EXPECT_FALSE(client.FindUnitOfPiler("SP100R", 1, partner, date));
    // For a Find, the combination lookup on trn_gps_hours is the statement that fails, and its
    // table name appears in the error.
    EXPECT_TRUE(client.LastError().contains(QStringLiteral("trn_gps_hours")))
        << client.LastError().toStdString();
    client.Close();
}

// The address, port and database name are kept whole: the fixture database
// has the longest name the server allows, and a long host name reaches the
// resolver as it was given.
TEST_F(MachineDbClient, LongNamesAreKeptWhole)
{
    // 64 characters is the longest database name the server allows; the client must report it back
    // whole.
    ASSERT_EQ(db().database().size(), 64u);
    auto client = connected();
    EXPECT_EQ(client->Database().size(), 64);
    MachineList units;
    EXPECT_TRUE(client->ListUnits(units));
    EXPECT_EQ(units.size(), 3u);
    client->Close();

    // 56 'h' characters plus the 8 of ".invalid" make 64. The .invalid domain never resolves, so
    // the connect fails, and the error must name the full host.
    const QByteArray host = QByteArray(56, 'h') + ".invalid";
    ASSERT_EQ(host.size(), 64);
    TMySql_Ctrl far(host, "03306", db().address().name);
    EXPECT_EQ(far.Host(), host);
    EXPECT_FALSE(far.Connect());
    EXPECT_TRUE(far.LastError().contains(QString::fromLatin1(host))) << far.LastError().toStdString();
}

TEST_F(MachineDbClient, ClosedClientAsksNothing)
{
    auto client = connected();
    EXPECT_TRUE(client->Close());
    // A second Close returns true like the first.
    EXPECT_TRUE(client->Close());
    MachineList list(1);
    // After Close a list call fails, empties the list and sets an error instead of querying.
    EXPECT_FALSE(client->ListPilers(list));
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(client->LastError().isEmpty());
    // A client connects again after Close.
    ASSERT_TRUE(client->Connect());
    // After reconnecting, the same list object is refilled with all four pilers.
    EXPECT_TRUE(client->ListPilers(list));
    EXPECT_EQ(list.size(), 4u);
}
