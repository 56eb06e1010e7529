/*
 * isNewerVersion reads four dot-separated numbers from each text and compares them as numbers,
 * field by field, giving no answer when either text is not a version. parseVersionNumbers needs
 * exactly four numbers of plain digits; after the fourth, only a line break or a dot may follow,
 * and anything after that is ignored.
 */
#include "core/app/UpdateVersion.h"

#include <QString>
#include <gtest/gtest.h>

using namespace talvero;

TEST(UpdateVersion, FirstDifferingNumberDecides)
{
    struct Case {
        const char* own;
        const char* list;
        bool newer;
    };
    const Case cases[] = {
        {"1.0.2.10", "1.0.10.0", true}, // 10 > 2, not compared as text
        {"1.0.2.10", "1.0.2.10", false},   {"2.0.0.0", "1.9.9.9", false},
        {"1.0.0.0", "1.0.0.1", true},      {"1.9.9.9", "2.0.0.0", true},
        {"1.2.3.4", "1.2.3.4\r\n", false}, {"1.2.3.4", "1.2.3.5.anything after the fourth", true},
        {"1.2.3.4", "1.2.3.4.", false},    {"0.0.0.9", "0.0.1.0", true},
    };
    for (const Case& c : cases) {
        const std::optional<bool> newer =
            isNewerVersion(QString::fromLatin1(c.own), QString::fromLatin1(c.list));
        ASSERT_TRUE(newer.has_value()) << c.own << " / " << c.list;
        EXPECT_EQ(*newer, c.newer) << c.own << " / " << c.list;
    }
}

TEST(UpdateVersion, TextsThatAreNoVersionGiveNoAnswer)
{
    // Refused: too few numbers, an empty field, letters, spaces at either end, signs, and an
    // eleven-digit field.
    for (const char* list : {"", "1.2.3.", "1.2.3", "1..2.3.4", "1.2.3.x", "1.2.3.4x", " 1.2.3.4", "1.2.-3.4",
                             "1.2.+3.4", "1.2.3.99999999999", "v1.2.3.4", "1.2.3.4 "}) {
        EXPECT_FALSE(parseVersionNumbers(QString::fromLatin1(list))) << '"' << list << '"';
        EXPECT_FALSE(isNewerVersion(u"1.0.0.0", QString::fromLatin1(list))) << '"' << list << '"';
    }
    // A malformed own version also gives no answer.
    EXPECT_FALSE(isNewerVersion(u"1.0", u"1.0.0.0"));
}

TEST(UpdateVersion, ParsesFourNumbers)
{
    EXPECT_EQ(parseVersionNumbers(u"12.0.305.7"), (VersionNumbers{12, 0, 305, 7}));
    // Text after the line break is ignored.
    EXPECT_EQ(parseVersionNumbers(u"1.2.3.4\nrest"), (VersionNumbers{1, 2, 3, 4}));
}
