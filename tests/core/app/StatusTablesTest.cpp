/*
 * Tests that buildSetSts and buildNowSts fill a StatusList with a fixed number of rows in a fixed
 * order. Each row gets an item id, a caption looked up in the catalogue for the chosen language,
 * and a unit text. The fixture's default settings supply the master lists SetItems and NowItems
 * that the builders read. The tests also show that building again clears earlier values and extra
 * rows, and that a short master list still yields the full length.
 */
#include "core/app/StatusTables.h"

#include "core/platform/Catalogue.h"
#include "core/settings/NVOXSetup.h"

#include <gtest/gtest.h>

using namespace talvero;

namespace {

class StatusTablesTest : public ::testing::Test {
protected:
    // Every test starts from SetDefault(0), so SetItems and NowItems hold their default entries,
    // for example 401 at the fifth set-value position.
    void SetUp() override { setup.SetDefault(0); }
    TNVOXSetup setup;
};

// One spot-checked row: its position in the list, the expected ItemId, the catalogue id of the
// caption, and the unit as a UTF-16 literal.
struct Expected {
    int pos;
    int itemId;
    int captionId;
    const char16_t* unit;
};

// Only the listed positions are checked, not every row. Captions are compared with catalogueText
// in the same language, so the test does not depend on the wording of any translation.
void expectItems(const StatusList& list, std::initializer_list<Expected> rows, int base)
{
    for (const Expected& e : rows) {
        const TSts_Data& item = list.at(static_cast<std::size_t>(e.pos));
        EXPECT_EQ(item.ItemId, e.itemId) << "position " << e.pos;
        EXPECT_EQ(item.Caption, catalogueText(base, e.captionId)) << "position " << e.pos;
        EXPECT_EQ(item.UnitText, QString::fromUtf16(e.unit)) << "position " << e.pos;
    }
}

// A freshly built row has an empty value, and Code and Active are zero.
void expectFresh(const StatusList& list)
{
    for (const TSts_Data& item : list) {
        EXPECT_TRUE(item.ValueText.isEmpty()) << item.Caption.toStdString();
        EXPECT_EQ(item.Code, 0);
        EXPECT_EQ(item.Active, 0);
    }
}

TEST_F(StatusTablesTest, SetValueListInItsFixedOrder)
{
    StatusList set;
    buildSetSts(set, kLangEnglish, setup.SetItems);
    // The length is asserted first, so the positions checked below are inside the list.
    ASSERT_EQ(set.size(), std::size_t(kSetStsCount));
    expectItems(set,
                {{0, -1, 5740, u""},
                 {1, -1, 5741, u""},
                 {2, -1, 5742, u""},
                 {3, -1, 5743, u""},
                 {4, 401, 3030, u"kN"},
                 {5, 402, 3031, u"cm"},
                 {7, 510, 3033, u"kN·m"},
                 {9, 406, 3035, u"min⁻¹"},
                 {15, 410, 3041, u""},
                 {21, 416, 3047, u"°"},
                 {23, 418, 3021, u""},
                 {25, 427, 3140, u"kN"},
                 {27, 528, 3142, u"kN·m"}},
                kLangEnglish);
    // One caption is pinned to its literal English text, which also checks the catalogue lookup
    // itself.
    EXPECT_EQ(set[0].Caption, QStringLiteral("Press-in Mode"));
    // The units are these characters exactly: middle dot, superscript minus and one.
    EXPECT_EQ(set[7].UnitText, QString::fromUtf16(u"kN\u00B7m"));
    EXPECT_EQ(set[9].UnitText, QString::fromUtf16(u"min\u207B\u00B9"));
    EXPECT_EQ(set[21].UnitText, QString::fromUtf16(u"\u00B0"));
    expectFresh(set);
}

TEST_F(StatusTablesTest, CurrentValueListInItsFixedOrder)
{
    StatusList now;
    // Units that wrap hold a CR LF inside the text, as at position 15 where "L/" and "min" sit on
    // two lines.
    buildNowSts(now, kLangJapanese, setup.NowItems);
    ASSERT_EQ(now.size(), std::size_t(kNowStsCount));
    expectItems(now,
                {{0, -1, 3139, u""},
                 {1, -1, 3001, u"m"},
                 {2, -1, 3137, u"°"},
                 {3, -1, 3138, u"°"},
                 {4, 500, 3002, u"kN"},
                 {8, 505, 3006, u"kN"},
                 {9, 504, 3007, u"kN"},
                 {14, 318, 3018, u"kW"},
                 {15, 319, 3010, u"L/\r\nmin"},
                 {16, 320, 3011, u"MPa"},
                 {19, 515, 2358, u""},
                 {23, 309, 3126, u"m/\r\nmin"},
                 {26, 312, 3129, u"min⁻¹"},
                 {31, 329, 3146, u"L/\r\nmin"}},
                kLangJapanese);
    expectFresh(now);
}

TEST_F(StatusTablesTest, RebuildingStartsOverInTheNewLanguage)
{
    StatusList now;
    buildNowSts(now, kLangEnglish, setup.NowItems);
    // The value, code and length are disturbed here; the rebuild must undo all of it.
    now[5].ValueText = QStringLiteral("120");
    now[2].Code = -1;
    now.emplace_back(QStringLiteral("extra"), QString(), 999);
    buildNowSts(now, kLangPortuguese, setup.NowItems);
    ASSERT_EQ(now.size(), std::size_t(kNowStsCount));
    // The caption follows the language of the latest build, not the first one.
    EXPECT_EQ(now[1].Caption, catalogueText(kLangPortuguese, 3001));
    expectFresh(now);
}

// A record that has not been reset yet has no master lists: the lists keep
// their full length, and the items without a master entry show nothing.
TEST_F(StatusTablesTest, ShortMasterListsKeepTheFullLength)
{
    StatusList set;
    StatusList now;
    buildSetSts(set, kLangEnglish, {});
    // This master list has only two entries, so only positions 4 and 5 get item ids.
    buildNowSts(now, kLangEnglish, {500, 501});
    ASSERT_EQ(set.size(), std::size_t(kSetStsCount));
    ASSERT_EQ(now.size(), std::size_t(kNowStsCount));
    // Positions 0 to 3 are fixed rows with id -1 in every case, so only rows from 4 on depend on
    // the master list.
    for (std::size_t i = 4; i < set.size(); ++i)
        EXPECT_EQ(set[i].ItemId, -1) << i;
    EXPECT_EQ(now[4].ItemId, 500);
    EXPECT_EQ(now[5].ItemId, 501);
    EXPECT_EQ(now[6].ItemId, -1);
    // A row with no master entry still has its caption.
    EXPECT_EQ(now[6].Caption, QStringLiteral("AG. RTN. TQ."));
}

} // namespace
