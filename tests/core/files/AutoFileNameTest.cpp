#include "core/files/AutoFileName.h"
#include "core/platform/Folders.h"
#include "support/UserFolder.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <limits>

using namespace talvero;

namespace {
double daysOf(const QDate& date, int h, int m, double s)
{
    return QDate(1899, 12, 30).daysTo(date) + (h * 3600 + m * 60 + s) / 86400.0;
}
} // namespace

TEST(AutoFileName, StartTimeAsDigits)
{
    struct Case {
        double days;
        const char* digits;
    };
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
