/*
 * Tests the texts drawn around the graph: the window caption, the unit captions over the main and
 * torque graphs, title and status-line catalogue ids, popup text colour and per-language font
 * scale. The unit tests build a TNVOXSetup from SetDefault(0), pin its unit labels first, then
 * change ChkC between blocks. Which compare-axis units a setup already names decides what the
 * captions add.
 */
#include "core/graph/GraphTexts.h"
#include "core/platform/Catalogue.h"
#include "core/settings/NVOXSetup.h"

#include <gtest/gtest.h>

using namespace talvero;

// An empty path and exactly "0" both show the *.pilx pattern; "00" or any other text is shown as
// given.
TEST(GraphTexts, CaptionNamesTheFileOrThePattern)
{
    const QString base = QStringLiteral("Talvero Version 1.0.0.0");
    EXPECT_EQ(pileWindowTitle(base, QString()), base + QStringLiteral(" - ( *.pilx )"));
    EXPECT_EQ(pileWindowTitle(base, QStringLiteral("0")), base + QStringLiteral(" - ( *.pilx )"));
    EXPECT_EQ(pileWindowTitle(base, QStringLiteral("/data/20240131143005.pilx")),
              base + QStringLiteral(" - ( /data/20240131143005.pilx )"));
    EXPECT_EQ(pileWindowTitle(base, QStringLiteral("00")), base + QStringLiteral(" - ( 00 )"));
}

TEST(GraphTexts, UnitCaptionsAddTheUnitsOfTheShownCurvesOnce)
{
    TNVOXSetup s;
    s.SetDefault(0);
    // Indexes 0, 1 and 8 are the force, torque and time labels the later expectations are built
    // from; the ASSERTs stop the test if the defaults differ.
    const QString force = s.Units[0].GetLabel();
    const QString torque = s.Units[1].GetLabel();
    const QString time = s.Units[8].GetLabel();
    ASSERT_EQ(force, QStringLiteral("[x10 kN]"));
    ASSERT_EQ(torque, QStringLiteral("[kN·m]"));
    ASSERT_EQ(time, QStringLiteral("[min]"));

    // The item-graph layout: the item axis's units, no torque graph.
    EXPECT_EQ(mainUnitCaption(s, kItemGraphMode, {}), s.ItemAxisUnitText());
    EXPECT_FALSE(s.ItemAxisUnitText().isEmpty());
    EXPECT_EQ(torqueUnitCaption(s, kItemGraphMode, {}), QString());

    // The comparison layout with only a torque line drawn.
    s.ChkC = {502};
    // With ChkC {502} only compare axis 1 names a unit, the torque one.
    ASSERT_EQ(s.CompareAxisUnitText(0), QString());
    ASSERT_EQ(s.CompareAxisUnitText(1), torque);
    struct Case {
        CurveToggles toggles;
        const char* main;
        const char* torque;
    };
    // The cases show the first toggle adds the force unit and the third the time unit to the main
    // caption. Because a torque line already names its unit, the torque caption stays "[kN·m]"
    // whatever the toggles are.
    const Case cases[] = {
        {{true, true, true}, "[x10 kN][min]", "[kN·m]"},
        {{false, true, true}, "[min]", "[kN·m]"},
        {{true, false, false}, "[x10 kN]", "[kN·m]"},
        {{false, false, false}, "", "[kN·m]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mainUnitCaption(s, kComparisonGraphMode, c.toggles), QString::fromUtf8(c.main)) << c.main;
        EXPECT_EQ(torqueUnitCaption(s, kComparisonGraphMode, c.toggles), QString::fromUtf8(c.torque))
            << c.main;
    }

    // A force line drawn already names the force unit: not twice. Without a
    // torque line the torque graph names its unit only while its curve shows.
    s.ChkC = {500};
    ASSERT_EQ(s.CompareAxisUnitText(0), force);
    EXPECT_EQ(mainUnitCaption(s, kComparisonGraphMode, {true, true, true}), force + time);
    EXPECT_EQ(torqueUnitCaption(s, kComparisonGraphMode, {true, true, true}), torque);
    EXPECT_EQ(torqueUnitCaption(s, kComparisonGraphMode, {true, false, true}), QString());
}

TEST(GraphTexts, TitlesStatusLineAndPopupColour)
{
    EXPECT_EQ(mainGraphTitleId(kItemGraphMode), 5810);
    EXPECT_EQ(mainGraphTitleId(kComparisonGraphMode), 2700);
    EXPECT_EQ(catalogueText(kLangEnglish, kTextPressInData), QStringLiteral("Press-in Data"));

    // Id 0 and an id with no catalogue text both give an empty line rather than failing.
    EXPECT_EQ(statusLineText(kLangEnglish, 0), QString());
    EXPECT_EQ(statusLineText(kLangEnglish, 2153), QStringLiteral("Requesting data!"));
    EXPECT_EQ(statusLineText(kLangChinese, 2153), catalogueText(kLangChinese, 2153));
    EXPECT_NE(statusLineText(kLangChinese, 2153), statusLineText(kLangEnglish, 2153));
    EXPECT_EQ(statusLineText(kLangEnglish, 99999), QString()) << "an id without a text";
    // The file a held pile went to, in every language.
    EXPECT_EQ(statusLineText(kLangEnglish, 92, QStringLiteral("a_2.pilx")),
              QStringLiteral("A pile that could not be saved before was saved as: a_2.pilx"));
    EXPECT_TRUE(
        statusLineText(kLangChinese, 92, QStringLiteral("a_2.pilx")).endsWith(QStringLiteral("a_2.pilx")));

    EXPECT_EQ(popupTextColour(2064), 255);
    EXPECT_EQ(popupTextColour(2062), 0);
    EXPECT_EQ(popupTextColour(0), 0);
}

TEST(GraphTexts, FontScalePerLanguage)
{
    // EXPECT_EQ on doubles requires these exact values. Ids outside the known languages, 40000 and
    // -1, fall back to 1.0.
    EXPECT_EQ(graphFontScale(kLangJapanese), 1.0);
    EXPECT_EQ(graphFontScale(kLangEnglish), 0.95);
    EXPECT_EQ(graphFontScale(kLangChinese), 0.7);
    EXPECT_EQ(graphFontScale(kLangPortuguese), 0.95);
    EXPECT_EQ(graphFontScale(40000), 1.0);
    EXPECT_EQ(graphFontScale(-1), 1.0);
}
