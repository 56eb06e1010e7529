/*
 * isPlainFileName accepts only a bare name of at most 255 characters, with no folder part, drive,
 * control character or colon. updateListLines keeps the lines up to the first empty one, needs a
 * version and at least one file, and refuses the whole list when any entry is a path or another
 * .lst file, naming the entry in its error.
 */
#include "core/app/UpdateList.h"

#include <gtest/gtest.h>

using namespace talvero;

TEST(UpdateList, PlainFileNamesOnly)
{
    // Spaces, several dots, a leading dot and non-ASCII letters are allowed.
    for (const char* name : {"setup.run", "Talvero Setup 2.0.exe", "a", "x..y", ".hidden", "日本語.pdf"})
        EXPECT_TRUE(isPlainFileName(QString::fromUtf8(name))) << name;
    // Refused: empty and dot-only names, either kind of separator, drive prefixes, a share path,
    // control characters, and a colon.
    for (const char* name :
         {"", ".", "..", "../setup.run", "sub/setup.run", "/etc/passwd", "sub\\setup.exe", "..\\setup.exe",
          "C:\\setup.exe", "C:setup.exe", "\\\\server\\share", "setup.run\n", "a\tb", "setup.exe:stream"})
        EXPECT_FALSE(isPlainFileName(QString::fromUtf8(name))) << name;
    // The length limit: 255 characters pass, 256 do not.
    EXPECT_FALSE(isPlainFileName(QString(256, QLatin1Char('x'))));
    EXPECT_TRUE(isPlainFileName(QString(255, QLatin1Char('x'))));
}

TEST(UpdateList, EndsAtTheFirstEmptyLine)
{
    // Lines after the empty one are never checked, so "../not read" does not refuse the list.
    const std::optional<QStringList> lines =
        updateListLines({"1.2.0.3", "setup.run", "data.bin", "", "after.bin", "../not read"});
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (QStringList{"1.2.0.3", "setup.run", "data.bin"}));
}

TEST(UpdateList, AListWithAPathOrAnotherListIsRejectedWhole)
{
    // Another list is refused whatever its case, as "NEXT.LST" shows.
    const char* const bad[] = {"../evil.run",   "sub/setup.run", "/usr/bin/talvero",
                               "..\\setup.exe", "C:\\setup.exe", "..",
                               "other.lst",     "NEXT.LST"};
    for (const char* name : bad) {
        QString error;
        EXPECT_FALSE(updateListLines({"1.2.0.3", "setup.run", QString::fromLatin1(name)}, &error)) << name;
        EXPECT_TRUE(error.contains(QString::fromLatin1(name))) << qPrintable(error);
    }
}

TEST(UpdateList, NeedsAVersionAndAFile)
{
    // No lines at all, a version alone, a version followed by an empty line, and an empty version
    // line.
    for (const QStringList& lines :
         {QStringList{}, QStringList{"1.2.0.3"}, QStringList{"1.2.0.3", ""}, QStringList{"", "setup.run"}}) {
        QString error;
        EXPECT_FALSE(updateListLines(lines, &error)) << qPrintable(lines.join('|'));
        EXPECT_FALSE(error.isEmpty());
    }
}
