// The table of the settings record's plain members.
#include "core/settings/SetupFields.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace talvero;

// Fields without a key are not stored. Every other key must have a section, and must be unique
// within that section when compared in lower case.
TEST(SetupFields, EveryStoredKeyIsNamedOncePerSection)
{
    QSet<QString> seen;
    for (const SetupField& f : setupFields()) {
        if (!f.key)
            continue;
        const QString where = fieldSection(f.run) + QLatin1Char('/') + QString::fromLatin1(f.key).toLower();
        EXPECT_FALSE(seen.contains(where)) << where.toStdString();
        seen.insert(where);
        EXPECT_FALSE(fieldSection(f.run).isEmpty()) << f.key;
    }
}

// SetDefault(n) resets only group n, while 0 resets every group. A field with no group, such as
// MachineIndex, keeps its value through both.
TEST(SetupFields, AGroupResetsItsMembersAndNoOthers)
{
    TNVOXSetup s;
    s.SetDefault(0);
    s.YEn = 1;          // graph display, group 1
    s.Remarks = "x";    // project, group 6
    s.XEn_PT = 2;       // PPT graph, group 15
    s.MachineIndex = 3; // no group
    s.SetDefault(6);
    EXPECT_EQ(s.Remarks, "");
    EXPECT_EQ(s.YEn, 1);
    EXPECT_EQ(s.XEn_PT, 2);
    s.SetDefault(0);
    EXPECT_EQ(s.YEn, 2000);
    EXPECT_EQ(s.XEn_PT, 60000);
    EXPECT_EQ(s.MachineIndex, 3) << "no default group resets the chosen machine";
}
