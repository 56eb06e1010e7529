/*
 * Tests for automatic pile file names: the start time as fourteen digits, the data folder the name
 * goes in, and when an automatic name replaces the current one. They also cover how numbered free
 * names are found beside an existing file. Times are day counts from 1899-12-30 built by daysOf.
 * ScopedUserFolder gives each test its own user folder, so folder creation can be checked.
 */
#include "core/files/AutoFileName.h"
#include "core/platform/Folders.h"
#include "support/UserFolder.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <limits>

using namespace talvero;

namespace {
double daysOf(const QDate& date, int h, int m, double s)
{
    // Whole days since 1899-12-30 plus the time of day as a fraction of 86400 seconds.
    return QDate(1899, 12, 30).daysTo(date) + (h * 3600 + m * 60 + s) / 86400.0;
}
} // namespace

TEST(AutoFileName, StartTimeAsDigits)
{
    struct Case {
        double days;
        const char* digits;
    };
    // Seconds are rounded to the millisecond and the milliseconds then dropped. So 59.9996 s
    // carries into the next day while 59.999 s stays 59. For −1.25 the whole part goes back one
    // day and the fraction counts forward six hours. NaN and out-of-range values give the
    // 1899-12-30 base.
    const Case cases[] = {
        {daysOf(QDate(2024, 1, 31), 14, 30, 5), "20240131143005"},
        {daysOf(QDate(2024, 12, 31), 23, 59, 59.9996), "20250101000000"}, // rounds to the next day
        {daysOf(QDate(2024, 2, 29), 0, 0, 59.999), "20240229000059"},     // milliseconds dropped
        {0.0, "18991230000000"},                                          // a record without samples
        {-1.25, "18991229060000"},                                        // before 1899: time counts forward
        {std::numeric_limits<double>::quiet_NaN(), "18991230000000"},
        {1e300, "18991230000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dateTimeDigits(c.days), QString::fromLatin1(c.digits)) << c.digits;
}

TEST(AutoFileName, NameLiesInTheDataFolderWhichIsMadeWhenMissing)
{
    ScopedUserFolder user;
    const QString folder = dataFolder();
    ASSERT_FALSE(QFileInfo::exists(folder));
    const QString name =
        automaticPileFileName(daysOf(QDate(2024, 1, 31), 14, 30, 5), QStringLiteral(".pild"));
    EXPECT_EQ(name, folder + QStringLiteral("/20240131143005.pild"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(AutoFileName, OnlyKindOneReplacesANameThatNamesNoFile)
{
    const QString log = QStringLiteral("/u/TMPDATA20240131143000");
    struct Case {
        int kind;
        QString name;
        bool replaced;
    };
    // Only kind 1 replaces a name, and only when it is empty, "0", or exactly the log path.
    const Case cases[] = {
        {1, QString(), true},
        {1, QStringLiteral("0"), true},
        {1, log, true},
        {1, QStringLiteral("/elsewhere/pile7.pilx"), false},
        {1, log + QStringLiteral("x"), false},
        {0, QString(), false},
        {0, log, false},
        {2, QString(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(takesAutomaticName(c.kind, c.name, log), c.replaced) << c.kind << " " << qPrintable(c.name);
}

TEST(AutoFileName, MissingLevelsBelowAnExistingOneAreMade)
{
    ScopedUserFolder user;
    const QString nvox = documentsFolder() + QStringLiteral("/TORVA/N-VOX");
    // When part of the documents path already exists, the missing Data level below it is made.
    ASSERT_TRUE(QDir().mkpath(nvox));
    const QString name =
        automaticPileFileName(daysOf(QDate(2024, 1, 31), 14, 30, 5), QStringLiteral(".pilx"));
    EXPECT_EQ(name, nvox + QStringLiteral("/Data/20240131143005.pilx"));
    EXPECT_TRUE(QFileInfo(nvox + QStringLiteral("/Data")).isDir());
}

TEST(AutoFileName, ABoundPileGoesBesideItsFirstFileUnderAFreeName)
{
    ScopedUserFolder user;
    const QString folder = user.filePath(QStringLiteral("piles"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString first = folder + QStringLiteral("/pile.7.pilx");
    // Only the final extension is split off, so the inner dot of pile.7 stays in the stem.
    EXPECT_EQ(boundPileFileName(first), folder + QStringLiteral("/pile.7_bound.pilx"));
    // A name whose .pilx or .pild exists is taken.
    for (const char* taken : {"/pile.7_bound.pilx", "/pile.7_bound2.pild"}) {
        QFile f(folder + QString::fromLatin1(taken));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A candidate is taken when either its .pilx or its .pild exists, so _bound and _bound2 are
    // skipped.
    EXPECT_EQ(boundPileFileName(first), folder + QStringLiteral("/pile.7_bound3.pilx"));
}

TEST(AutoFileName, AFreeNameIsTheNameItselfOrTheFirstNumberedOneBesideIt)
{
    ScopedUserFolder user;
    const QString folder = user.filePath(QStringLiteral("piles"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString name = folder + QStringLiteral("/20240305060708.pilx");
    EXPECT_EQ(freePileFileName(name), name);
    // A pile's .pilx or its .pild alone takes the name.
    for (const char* taken : {"/20240305060708.pilx", "/20240305060708_2.pild"}) {
        QFile f(folder + QString::fromLatin1(taken));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The plain name is taken by its .pilx and _2 by its .pild, so _3 is returned.
    EXPECT_EQ(freePileFileName(name), folder + QStringLiteral("/20240305060708_3.pilx"));
}
