// The borehole-log editor's input boxes: what a change of text leaves in a
// box, and which boxes the check before an Add names.
#include "core/soil/LogInput.h"

#include "core/platform/Catalogue.h"

#include <gtest/gtest.h>

using namespace talvero;

namespace {

// The whole-word text accepted in an N-value box. It is passed to the filter and the check, so the
// tests do not depend on a translated catalogue.
const QString kNP = QStringLiteral("N/P");

// Turns a braced list into the same vector type as LogInputCheck::names, so the table rows and
// EXPECT_EQ compare like with like.
std::vector<int> ids(std::initializer_list<int> list)
{
    return list;
}

} // namespace

// filterLogInput returns one of three texts: the whole new text, the text without its last
// character, or an empty box. Depths allow at most two decimals and at most 80: "81" drops to "8",
// and "80.01" drops to "80.0". N values are whole numbers, so a trailing separator is dropped. The
// decimal separator follows the locale, so "1.5" is rejected in German. The N/P text is accepted
// only whole and only in the N-value box; a partial "N/" empties it.
TEST(LogInputFilter, KeepsDropsTheLastCharacterOrEmptiesTheBox)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case {
        const char* text;
        LogBox box;
        const QLocale* locale;
        const char* kept;
    };
    const Case cases[] = {
        {"8", LogBox::Depth, &english, "8"},
        {"80", LogBox::Depth, &english, "80"},
        {"81", LogBox::Depth, &english, "8"},
        {"80.01", LogBox::Depth, &english, "80.0"},
        {"1.", LogBox::Depth, &english, "1."}, // half-way through "1.5"
        {"1.23", LogBox::Depth, &english, "1.23"},
        {"1.234", LogBox::Depth, &english, "1.23"},
        {"abc", LogBox::Depth, &english, ""},
        {"1a", LogBox::Depth, &english, ""},
        {"-", LogBox::Depth, &english, ""},
        {".", LogBox::Depth, &english, ""},
        {"-3", LogBox::Depth, &english, "-3"},  // caught by the check
        {"1,000", LogBox::Depth, &english, ""}, // no group separators
        {"1,5", LogBox::Depth, &german, "1,5"},
        {"1.5", LogBox::Depth, &german, ""},
        {"2,345", LogBox::Depth, &german, "2,34"},
        {"120", LogBox::NValue, &english, "120"}, // no upper bound for N
        {"12.", LogBox::NValue, &english, "12"},
        {"12,", LogBox::NValue, &german, "12"},
        {"N/P", LogBox::NValue, &english, "N/P"},
        {"N/P", LogBox::Depth, &english, ""},
        {"N/", LogBox::NValue, &english, ""},
        {"", LogBox::Depth, &english, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(filterLogInput(QString::fromUtf8(c.text), c.box, *c.locale, kNP), QString::fromUtf8(c.kept))
            << c.text;
}

// Each check lists the labels of all bad boxes in box order, and sets focus to the index of the
// first bad box. For a soil layer the start must be at least 0 and above the end, and the end at
// most 80. "80.5" to "85" names both boxes, yet focus stays 1 when only the end is bad. An empty
// end is bad.
TEST(LogInputCheck, NamesEveryBadBoxAndFocusesTheFirst)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    struct SoilCase {
        const char* start;
        const char* end;
        std::vector<int> names;
        int focus;
    };
    const SoilCase soil[] = {
        {"0", "2", {}, 1},
        {"2", "2", ids({kTextLogEnd}), 1},
        {"5", "3", ids({kTextLogEnd}), 1},
        {"-1", "3", ids({kTextLogStart}), 0},
        {"x", "3", ids({kTextLogStart, kTextLogEnd}), 0}, // 114514 m lies below 3 m
        {"79", "80.5", ids({kTextLogEnd}), 1},
        {"80.5", "85", ids({kTextLogStart, kTextLogEnd}), 1},
        {"1", "", ids({kTextLogEnd}), 1},
    };
    for (const SoilCase& c : soil) {
        const LogInputCheck check =
            checkSoilInput(QString::fromUtf8(c.start), QString::fromUtf8(c.end), english);
        EXPECT_EQ(check.names, c.names) << c.start << " " << c.end;
        // ok() is exactly "no names", which every case here confirms.
        EXPECT_EQ(check.ok(), c.names.empty());
        if (!c.names.empty()) {
            EXPECT_EQ(check.focus, c.focus) << c.start << " " << c.end;
        }
    }

    struct NCase {
        const char* depth;
        const char* value;
        std::vector<int> names;
        int focus;
    };
    // The N value must not be negative, but has no upper bound. The depth must lie from 0 to 80
    // and not be empty.
    const NCase nValues[] = {
        {"3", "12", {}, 1},
        {"3", "N/P", {}, 1},
        {"3", "-4", ids({kTextLogNValue}), 1},
        {"3", "500", {}, 1},
        {"81", "4", ids({kTextLogDepth}), 0},
        {"-0.5", "-1", ids({kTextLogDepth, kTextLogNValue}), 0},
        {"", "4", ids({kTextLogDepth}), 0},
    };
    for (const NCase& c : nValues) {
        const LogInputCheck check =
            checkNValueInput(QString::fromUtf8(c.depth), QString::fromUtf8(c.value), english, kNP);
        EXPECT_EQ(check.names, c.names) << c.depth << " " << c.value;
        if (!c.names.empty()) {
            EXPECT_EQ(check.focus, c.focus) << c.depth << " " << c.value;
        }
    }

    // The water level follows the same 0 to 80 range as depths.
    EXPECT_TRUE(checkWaterInput(QStringLiteral("80"), english).ok());
    EXPECT_EQ(checkWaterInput(QStringLiteral("80.5"), english).names, ids({kTextLogWaterLevel}));
    EXPECT_EQ(checkWaterInput(QStringLiteral("-1"), english).names, ids({kTextLogWaterLevel}));
}

TEST(LogInputCheck, TheMessageJoinsTheNamesWithNothingBetweenThem)
{
    // The message puts the joined labels inside one pair of brackets, ahead of the fixed English
    // text.
    EXPECT_EQ(logInputMessage(kLangEnglish, ids({kTextLogStart, kTextLogEnd})),
              QStringLiteral("[Start[m]End[m]]Invalid Setting Value."));
    EXPECT_EQ(logInputMessage(kLangEnglish, ids({kTextLogNValue})),
              QStringLiteral("[SPT-N Value]Invalid Setting Value."));
}

// The check and the stored value read the same text differently. checkedHundredths truncates, so
// 114.999... gives 114. storedHundredths rounds, giving 115. Unreadable text gives a fixed
// sentinel from the check but no value from the store.
TEST(LogInputDepths, CheckedDepthsTruncateAndStoredOnesRoundUpTheLastCent)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // 1.15 x 100 is 114.999... in binary.
    EXPECT_EQ(checkedHundredths(QStringLiteral("1.15"), english), 114);
    EXPECT_EQ(storedHundredths(QStringLiteral("1.15"), english), 115);
    EXPECT_EQ(storedHundredths(QStringLiteral("0"), english), 0);
    EXPECT_EQ(storedHundredths(QStringLiteral("80"), english), 8000);
    EXPECT_EQ(checkedHundredths(QStringLiteral("?"), english), kLogUnreadableHundredths);
    EXPECT_FALSE(storedHundredths(QStringLiteral("?"), english).has_value());
}
