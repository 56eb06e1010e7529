/*
 * Checks the app-mode file that TNVOXSetup reads and writes. It holds a language code, GPS, TCP
 * and COM under a Mode section. Loading changes only the keys present. A missing file is not an
 * error. Saving rewrites the four values in place and keeps every other section, key and their
 * order. A file that cannot be decoded fails both load and save, and it is left byte for byte as
 * it was.
 */
#include "support/SetupFileTestSupport.h"

#include "core/settings/AppModeFile.h"
#include "core/settings/NVOXSetup.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talvero;

using namespace setupfiletest;

namespace {

// Each test gets a fresh temporary folder and a setup object with its defaults.
struct AppModeFileTest : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath(kAppModeFileName);
    TNVOXSetup setup;
};

} // namespace

TEST(AppModeLanguage, CodesMapBothWaysWithJapaneseForAnythingElse)
{
    // Bases map to codes in steps of 10000. Any other value, including 40000, -1 and 10001, is
    // written as JP.
    const std::pair<int, const char*> written[] = {
        {0, "JP"}, {10000, "EN"}, {20000, "CH"}, {30000, "PT"}, {40000, "JP"}, {-1, "JP"}, {10001, "JP"},
    };
    for (const auto& [base, code] : written)
        EXPECT_EQ(appModeLanguageCode(base), QLatin1String(code)) << base;

    // Reading is case-sensitive and needs an exact code, so en, Pt, ENG and the empty string all
    // give base 0.
    const std::pair<const char*, int> read[] = {
        {"JP", 0}, {"EN", 10000}, {"CH", 20000}, {"PT", 30000}, {"en", 0}, {"Pt", 0}, {"", 0}, {"ENG", 0},
    };
    for (const auto& [code, base] : read)
        EXPECT_EQ(appModeLanguageBase(QLatin1String(code)), base) << code;
}

TEST_F(AppModeFileTest, ReadsOnlyTheKeysPresent)
{
    // Non-default values show which fields the load overwrites.
    setup.LanguageBase = 20000;
    setup.GPS = false;
    setup.TCP = true;
    setup.COM = "COM7";
    // Blanks around a value are stripped; any non-zero number switches on.
    writeAll(path, "[mode]\r\nlng = EN   \r\ngps=2\r\nTCP=abc\r\n");
    ASSERT_TRUE(setup.LoadAppMode(path));
    EXPECT_EQ(setup.LanguageBase, 10000);
    EXPECT_TRUE(setup.GPS);
    EXPECT_FALSE(setup.TCP);
    EXPECT_EQ(setup.COM, "COM7");

    // An unknown code resets the language to base 0. GPS, being absent, keeps its value, and an
    // empty COM empties the field.
    writeAll(path, "[Mode]\r\nLNG=cn\r\nCOM=\r\n");
    ASSERT_TRUE(setup.LoadAppMode(path));
    EXPECT_EQ(setup.LanguageBase, 0);
    EXPECT_TRUE(setup.GPS);
    EXPECT_EQ(setup.COM, "");

    // No file: nothing changes and nothing fails.
    setup.COM = "COM3";
    ASSERT_TRUE(setup.LoadAppMode(dir.filePath("missing")));
    EXPECT_EQ(setup.COM, "COM3");
}

TEST_F(AppModeFileTest, SaveUpdatesInPlaceAndKeepsEverythingElse)
{
    writeAll(path, "\xEF\xBB\xBF[Extra]\r\nX=1\r\n\r\n[Mode]\r\nLNG=EN\r\nFoo=bar\r\nGPS=2\r\n");
    setup.LanguageBase = 40000;
    setup.GPS = true;
    setup.TCP = false;
    setup.COM = "COM3";
    ASSERT_TRUE(setup.SaveAppMode(path));
    // Existing keys are updated where they stand. Foo is kept, and GPS is rewritten as 1. The
    // missing TCP and COM are appended at the end of the section, which then ends with a blank
    // line.
    EXPECT_EQ(readAll(path), QByteArray("\xEF\xBB\xBF[Extra]\r\nX=1\r\n\r\n"
                                        "[Mode]\r\nLNG=JP\r\nFoo=bar\r\nGPS=1\r\nTCP=0\r\nCOM=COM3\r\n\r\n"));

    TNVOXSetup back;
    back.LanguageBase = 10000;
    ASSERT_TRUE(back.LoadAppMode(path));
    EXPECT_EQ(back.LanguageBase, 0);
    EXPECT_TRUE(back.GPS);
    EXPECT_FALSE(back.TCP);
    EXPECT_EQ(back.COM, "COM3");
}

TEST_F(AppModeFileTest, SaveCreatesAMissingFile)
{
    setup.LanguageBase = 30000;
    setup.TCP = true;
    ASSERT_TRUE(setup.SaveAppMode(path));
    // The new file starts with the same three leading bytes as the saved file in the previous
    // case.
    EXPECT_EQ(readAll(path), QByteArray("\xEF\xBB\xBF[Mode]\r\nLNG=PT\r\nGPS=0\r\nTCP=1\r\nCOM=\r\n\r\n"));
}

TEST_F(AppModeFileTest, UnreadableFileFailsAndIsNotReplaced)
{
    // Neither UTF-8 nor code page 932.
    const QByteArray broken("[Mode]\r\nLNG=EN\r\nNote=\x82", 23);
    writeAll(path, broken);
    setup.LanguageBase = 20000;
    QString error;
    EXPECT_FALSE(setup.LoadAppMode(path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(setup.LanguageBase, 20000);

    error.clear();
    EXPECT_FALSE(setup.SaveAppMode(path, &error));
    EXPECT_FALSE(error.isEmpty());
    // A failed save leaves the unreadable file exactly as it was.
    EXPECT_EQ(readAll(path), broken);
}
