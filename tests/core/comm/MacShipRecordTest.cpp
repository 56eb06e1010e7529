// How a row of the machine database becomes a machine record.
#include "core/comm/MacShipRecord.h"

#include <array>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

using Row = std::array<const char*, kMachineRowColumns>;

// Every column is filled, and each text column ends in blanks or control characters. One row can
// therefore show which columns are cut and which are kept as they stand.
Row powerUnitRow()
{
    return {"1",      "ORD 1 ", "PU-001 ", "PU300",           "7",  "1",      "10.0.0.7",  "DZ07",
            "PU300E", "C01",    "01",      "北辰建設 \t\r\n", "JP", "日本  ", "Japan \x1f"};
}

} // namespace

TEST(MachineRow, PowerUnitTakesEveryColumn)
{
    const Row row = powerUnitRow();
    // The row is passed as a pointer to its column strings, together with a machine kind. With the
    // power-unit kind every column is read into the record.
    const auto r = machineRecordFromRow(row.data(), kMachinePowerUnit);
    EXPECT_EQ(r.machine_type, 1);
    // Order and serial numbers keep their blanks; names lose blanks and
    // control characters at their end.
    EXPECT_EQ(r.order_no, QStringLiteral("ORD 1 "));
    EXPECT_EQ(r.product_no, QStringLiteral("PU-001 "));
    EXPECT_EQ(r.machine_code, QByteArrayLiteral("PU300"));
    EXPECT_EQ(r.machine_no, 7);
    EXPECT_EQ(r.box_type, 1);
    EXPECT_EQ(r.mac_ip, QByteArrayLiteral("10.0.0.7"));
    EXPECT_EQ(r.dezode_id, QByteArrayLiteral("DZ07"));
    EXPECT_EQ(r.real_name, QByteArrayLiteral("PU300E"));
    EXPECT_EQ(r.cmp_id, QByteArrayLiteral("C01"));
    EXPECT_EQ(r.cmp_sub_id, QByteArrayLiteral("01"));
    // A trailing blank, tab, CR and LF all go: "… \t\r\n" ends at the last letter.
    EXPECT_EQ(r.cmp_name, QStringLiteral("北辰建設"));
    EXPECT_EQ(r.nation_id, QByteArrayLiteral("JP"));
    EXPECT_EQ(r.nation_name_ja, QStringLiteral("日本"));
    // The 0x1F control character and the blank before it are both cut.
    EXPECT_EQ(r.nation_name_en, QStringLiteral("Japan"));
}

TEST(MachineRow, PilerHasNoCommunicationBox)
{
    const Row row = powerUnitRow();
    // The row is the same as in the test above and only the kind differs. For the piler kind, the
    // box type, IP and dezode_id columns come out empty or zero even though the row has text in
    // them.
    const auto r = machineRecordFromRow(row.data(), kMachinePiler);
    EXPECT_EQ(r.box_type, 0);
    EXPECT_TRUE(r.mac_ip.isEmpty());
    EXPECT_TRUE(r.dezode_id.isEmpty());
    EXPECT_EQ(r.machine_type, 1); // the row's own type is kept
    EXPECT_EQ(r.machine_no, 7);
}

TEST(MachineRow, NullColumnsAreEmptyOrZero)
{
    // The value-initialised array holds null in every column. The result must equal a default
    // record, so a null column reads as empty or zero.
    Row row{};
    const auto r = machineRecordFromRow(row.data(), kMachinePowerUnit);
    EXPECT_EQ(r, qev_struct::_mac_ship_record_information{});
}

TEST(MachineRow, IntegersMustBeWholeNumbers)
{
    // Only a whole optional minus sign and digits that fit in int32 convert. Leading zeros are
    // allowed, so "0012" gives 12. Blanks on either side, trailing letters, a decimal point, a
    // lone "-" and 2147483648 (one past the int32 maximum) all give 0. A failed conversion
    // therefore cannot be told apart from a real "0".
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"7", 7},          {"-3", -3},   {"0012", 12}, {"2147483647", 2147483647},
        {"", 0},           {"12abc", 0}, {" 5", 0},    {"5 ", 0},
        {"2147483648", 0}, {"1.5", 0},   {"seven", 0}, {"-", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(machineRowInteger(c.text), c.value) << '"' << c.text << '"';
    // A null column converts to 0, like the empty text.
    EXPECT_EQ(machineRowInteger(nullptr), 0);
}

TEST(MachineRow, NamesKeepLeadingAndInnerBlanks)
{
    Row row{};
    // Only the three name columns are set here. All the other columns stay null.
    row[11] = "  Alder  Piling \t ";
    // A name made only of blanks is cut to nothing and gives a null QString.
    row[13] = " ";
    row[14] = "\tNew  Zealand";
    const auto r = machineRecordFromRow(row.data(), kMachinePowerUnit);
    EXPECT_EQ(r.cmp_name, QStringLiteral("  Alder  Piling"));
    EXPECT_EQ(r.nation_name_ja, QString());
    // The leading tab and the inner double blank survive, because cutting happens only at the end
    // of a name.
    EXPECT_EQ(r.nation_name_en, QStringLiteral("\tNew  Zealand"));
}
