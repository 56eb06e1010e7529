// The machine database the README offers for the simulator: its tables and
// rows, loaded into a database of the test's own, give the machine selection
// a power unit to choose and the piler last seen with it.
#include "MachineDb.h"
#include "core/comm/MachineSelection.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace talvero;

TEST(SimulatorMachineDb, OffersAPowerUnitAndItsPiler)
{
    MachineDb& db = MachineDb::get();
    ASSERT_TRUE(db.ready()) << db.error();
    QFile file(QStringLiteral(TALVERO_SOURCE_DIR "/tools/machine-sim/machine-db.sql"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string name = db.makeDatabase("simdb", false, false, true);
    ASSERT_FALSE(name.empty());
    // The tables and rows; the database, its selection and the account are the test's own.
    int loaded = 0;
    for (QByteArray statement : file.readAll().split(';')) {
        statement = statement.trimmed();
        while (statement.startsWith("--")) {
            const qsizetype lineEnd = statement.indexOf('\n');
            statement = lineEnd < 0 ? QByteArray() : statement.mid(lineEnd + 1).trimmed();
        }
        if (!statement.startsWith("CREATE TABLE") && !statement.startsWith("INSERT"))
            continue;
        const QByteArray qualified = "`" + QByteArray::fromStdString(name) + "`.";
        statement.replace("CREATE TABLE ", "CREATE TABLE " + qualified);
        statement.replace("INSERT INTO ", "INSERT INTO " + qualified);
        std::string error;
        ASSERT_TRUE(db.exec(statement.toStdString(), &error)) << error;
        ++loaded;
    }
    EXPECT_EQ(loaded, 10);

    MachineSelection selection(db.addressOf(name), 10000);
    selection.load();
    ASSERT_EQ(selection.unitsBySerial().size(), 1u) << qPrintable(selection.status());
    selection.chooseUnit(0, true);
    EXPECT_EQ(selection.choice(MachineSelection::kWayUnit).partnerFound, 0);
    const MachineSelectionResult chosen = selection.connect(kMachinePageUnit);
    EXPECT_TRUE(chosen.unitValid);
    EXPECT_TRUE(chosen.pilerValid);
    EXPECT_EQ(chosen.unitInfo.real_name, QByteArray("SIM-PU1"));
    EXPECT_EQ(chosen.unitInfo.mac_ip, QByteArray("127.0.0.1"));
    EXPECT_EQ(chosen.pilerInfo.real_name, QByteArray("SIM-PL1"));
}
