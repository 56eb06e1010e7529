// The list rules of the machine selection: users listed once per run of
// equal names, serial numbers of a user, the first of equal serial numbers.
#include "core/comm/MachineSelection.h"

#include <gtest/gtest.h>

using namespace talvero;

namespace {

// Only the user name, serial number and machine number are set. Every other field keeps its
// default, so equal fields mean equal records.
qev_struct::_mac_ship_record_information machine(const char* user, const char* serial, int number = 0)
{
    qev_struct::_mac_ship_record_information r;
    r.cmp_name = QString::fromUtf8(user);
    r.product_no = QString::fromUtf8(serial);
    r.machine_no = number;
    return r;
}

} // namespace

TEST(MachineSelectionLists, UsersAreListedOncePerRun)
{
    // machineUsers joins only neighbouring equal names. A name that comes back after another one
    // is listed again, and an empty name counts as a name.
    const struct {
        const char* name;
        mysql_ctrl::MachineList list;
        QStringList users;
    } cases[] = {
        {"empty", {}, {}},
        {"two machines of one user", {machine("Alder", "1"), machine("Alder", "2")}, {"Alder"}},
        {"a user again after another",
         {machine("Alder", "1"), machine("Birch", "2"), machine("Alder", "3")},
         {"Alder", "Birch", "Alder"}},
        {"an empty name is a name",
         {machine("", "1"), machine("", "2"), machine("Birch", "3")},
         {"", "Birch"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(machineUsers(c.list), c.users) << c.name;
}

TEST(MachineSelectionLists, SerialsOfAUserAndTheFirstOfEqualSerials)
{
    // Birch's serial SP-2 appears twice, at index 1 and at index 3.
    const mysql_ctrl::MachineList list = {machine("Alder", "SP-1", 1), machine("Birch", "SP-2", 2),
                                          machine("Alder", "SP-3", 3), machine("Birch", "SP-2", 4)};
    // Serials come in list order, and repeated serials are kept.
    EXPECT_EQ(machineSerialsOfUser(list, "Alder"), (QStringList{"SP-1", "SP-3"}));
    EXPECT_EQ(machineSerialsOfUser(list, "Birch"), (QStringList{"SP-2", "SP-2"}));
    // Names are matched case-sensitively, so "alder" finds nothing.
    EXPECT_TRUE(machineSerialsOfUser(list, "alder").isEmpty());
    // The result is the index of the first match, so SP-2 gives 1 and not 3. Matching is exact, so
    // "SP-2 " with a trailing blank gives -1, and so does an empty list.
    EXPECT_EQ(firstMachineWithSerial(list, "SP-2"), 1);
    EXPECT_EQ(firstMachineWithSerial(list, "SP-3"), 2);
    EXPECT_EQ(firstMachineWithSerial(list, "SP-2 "), -1);
    EXPECT_EQ(firstMachineWithSerial({}, "SP-1"), -1);
}

TEST(MachineSelectionLists, GridItemsAndBoxNames)
{
    // Only grid items 1 to 12 have a text id, from 1505 for item 1 up to 1516 for item 12. Items 0
    // and 13 give -1.
    EXPECT_EQ(machineGridItemTextId(1), 1505);
    EXPECT_EQ(machineGridItemTextId(12), 1516);
    EXPECT_EQ(machineGridItemTextId(0), -1);
    EXPECT_EQ(machineGridItemTextId(13), -1);
    // Only box types 1 and 2 have a name. Zero and negative types give the empty string.
    EXPECT_EQ(boxTypeName(1), "TOMEN");
    EXPECT_EQ(boxTypeName(2), "DIGI");
    EXPECT_EQ(boxTypeName(0), "");
    EXPECT_EQ(boxTypeName(-1), "");
}
