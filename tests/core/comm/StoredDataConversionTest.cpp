// Converting a downloaded stored-data file into a pile record and a .pilx
// file, with files the simulated machine stores and hand-made ones.
#include "core/comm/StoredDataConversion.h"
#include "MachineSim.h"
#include "core/data/PInData.h"
#include "core/data/PInUnit.h"
#include "core/files/FormatDetect.h"
#include "core/files/SectionReader.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

using namespace talvero;
using Bytes = std::vector<std::uint8_t>;

namespace {

class StoredConversion : public ::testing::Test {
protected:
    // Writes the bytes to a file in the temporary directory. QFile's WriteOnly mode truncates, so
    // writing under the default name again replaces the earlier file.
    QString write(const Bytes& bytes, const QString& name = QStringLiteral("PInData.pd.20210324141510"))
    {
        const QString path = mDir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return path;
    }

    // A file of the header's name, number and date, n records and a trailer.
    static Bytes file(const char* name10, const char* number4, Bytes date, int records, Bytes trailer = {})
    {
        // Starts as all blanks: header, then 128 bytes per record, then trailer. The record area
        // is zeroed afterwards, so only header and trailer keep blanks where nothing is copied in.
        Bytes b(kStoredHeaderSize + 128 * static_cast<std::size_t>(records) + kStoredTrailerSize, ' ');
        std::memcpy(b.data(), name10, 10);
        std::memcpy(b.data() + 10, number4, 4);
        // The date bytes follow the 10-byte name and the 4-byte number, at offset 14.
        std::copy(date.begin(), date.end(), b.begin() + 14);
        std::fill(b.begin() + kStoredHeaderSize, b.end() - kStoredTrailerSize, 0);
        // Pads the trailer with blanks, or cuts it, to exactly the trailer size.
        trailer.resize(kStoredTrailerSize, ' ');
        std::copy(trailer.begin(), trailer.end(), b.end() - kStoredTrailerSize);
        return b;
    }

    QTemporaryDir mDir;
};

// Read in the proposed names as 20210324140510: year from 2000, month, day, hour, minute, second.
const Bytes kDate = {21, 3, 24, 14, 5, 10};

Bytes trailerOf(const char* text)
{
    return Bytes(text, text + std::strlen(text));
}

} // namespace

// Up to 50 bytes means no data. Beyond that, the rest must be a whole number of 128-byte records:
// 178 holds one, 177 and 179 are size errors, and 50 + 3 × 128 holds three.
TEST_F(StoredConversion, SizesThatHoldNoRecordsOrNoWholeOnes)
{
    struct Case {
        std::size_t size;
        int result;
        int samples;
    };
    const Case cases[] = {{0, kStoredNoData, 0}, {50, kStoredNoData, 0},     {51, kStoredSizeError, 0},
                          {178, 0, 1},           {179, kStoredSizeError, 0}, {177, kStoredSizeError, 0},
                          {50 + 3 * 128, 0, 3}};
    for (const Case& c : cases) {
        Bytes b = file("NV-100    ", "0007", kDate, 0);
        b.resize(c.size, 0);
        const StoredDataRead read = readStoredData(write(b));
        EXPECT_EQ(read.result, c.result) << c.size;
        EXPECT_EQ(read.record ? read.record->GetCount() : 0, c.samples) << c.size;
    }
    // A path that does not exist gives kStoredFailed, distinct from the size results.
    EXPECT_EQ(readStoredData(mDir.filePath(QStringLiteral("missing"))).result, kStoredFailed);
}

TEST_F(StoredConversion, HeaderTextsAndTheProposedName)
{
    struct Case {
        const char* name;
        const char* number;
        Bytes date;
        const char* pilerName;
        const char* pilerNumber;
        const char* proposed;
    };
    const Case cases[] = {
        {"ABC       ", "0012", kDate, "ABC", "0012", "20210324140510_ABC_0012.pilx"},
        {"AB CD     ", "12 3", {19, 5, 7, 13, 4, 9}, "AB", "12", "20190507130409_AB_12.pilx"},
        {"NV-100    ", "    ", kDate, "NV-100", "", "20210324140510_NV-100_[Unknown].pilx"},
        {"\0BC       ", "0001", kDate, "", "0001", "20210324140510_[Unknown]_0001.pilx"},
        // What the machine calls itself must not lead out of the folder.
        {"../etc/x  ", "a\\b:", kDate, "../etc/x", "a\\b:", "20210324140510___etc_x_a_b_.pilx"},
        {"N\x01V\x7F|*?<> ", "0\"07", kDate, "N\x01V\x7F|*?<>", "0\"07",
         "20210324140510_N_V_______0_07.pilx"},
    };
    // Name and number end at the first blank or zero byte ("AB CD" gives "AB"), and an empty one
    // appears as [Unknown] in the proposed name. The record keeps the text as read, while the file
    // name turns dots, slashes, control bytes and other characters not allowed in file names into
    // '_', e.g. "../etc/x" becomes "___etc_x".
    for (const Case& c : cases) {
        const StoredDataRead read = readStoredData(write(file(c.name, c.number, c.date, 1)));
        ASSERT_EQ(read.result, 0) << c.proposed;
        EXPECT_EQ(read.record->mPilerName, QString::fromLatin1(c.pilerName)) << c.proposed;
        EXPECT_EQ(read.record->mPilerNumber, QString::fromLatin1(c.pilerNumber)) << c.proposed;
        EXPECT_EQ(read.proposedName, QString::fromLatin1(c.proposed));
    }
}

TEST_F(StoredConversion, RecordFieldsAndTheLocationTrailer)
{
    Bytes b = file("NV-100    ", "0007", kDate, 2, trailerOf("xxxxxx1230.6000S04515.3000W"));
    std::uint8_t* r = b.data() + kStoredHeaderSize;
    r[3] = 0x01;                                                // flag 19
    r[97] = 0x00, r[98] = 0x01, r[99] = 0x02;                   // time 258
    r[100] = 0x80, r[101] = 0x00, r[102] = 0x64;                // depth -100, sign-magnitude
    r[26] = 0x01, r[27] = 0x02;                                 // item 302: 258 x 10
    r[50] = 0x80, r[51] = 0x05;                                 // item 314: -5
    r[112] = 0x01, r[113] = 0x00, r[114] = 0x00, r[115] = 0x00; // item 325
    std::uint8_t* r2 = r + 128;
    r2[4] = 0x01; // flag 27
    r2[99] = 0x03;
    const StoredDataRead read = readStoredData(write(b));
    ASSERT_EQ(read.result, 0);
    ASSERT_EQ(read.record->GetCount(), 2);
    const TPIn_Unit& first = *read.record->mUnits[0];
    EXPECT_EQ(first.mTime, 258);
    EXPECT_EQ(first.mDepth, -100);
    EXPECT_EQ(first.GetFlag(19), 1);
    EXPECT_EQ(first.GetFlag(27), 0);
    EXPECT_EQ(first.GetItemValue(302), 2580);
    EXPECT_EQ(first.GetItemValue(314), -5);
    // Item 325 is read as four big-endian bytes: 0x01000000 is 16777216.
    EXPECT_EQ(first.GetItemValue(325), 16777216);
    const TPIn_Unit& second = *read.record->mUnits[1];
    EXPECT_EQ(second.GetFlag(19), 0);
    EXPECT_EQ(second.GetFlag(27), 1);
    EXPECT_EQ(second.mTime, 3);
    // 1230.6000S is 12 degrees plus 30.6 / 60 minutes = 12.51, negated for south. 04515.3000W is
    // 45 + 15.3 / 60 = 45.255, negated for west.
    EXPECT_DOUBLE_EQ(read.record->mLatitude, -12.51);
    EXPECT_DOUBLE_EQ(read.record->mLongitude, -45.255);

    // North and east stay positive; a trailer without a position leaves 0.
    struct Case {
        const char* trailer;
        double latitude;
        double longitude;
    };
    const Case cases[] = {
        {"xxxxxx1230.6000N04515.3000E", 12.51, 45.255}, {"xxxxxx0000.0000N00000.0000E", 0, 0}, {"", 0, 0}};
    for (const Case& c : cases) {
        const StoredDataRead t =
            readStoredData(write(file("A         ", "1   ", kDate, 1, trailerOf(c.trailer))));
        ASSERT_EQ(t.result, 0);
        EXPECT_DOUBLE_EQ(t.record->mLatitude, c.latitude) << c.trailer;
        EXPECT_DOUBLE_EQ(t.record->mLongitude, c.longitude) << c.trailer;
    }
}

TEST_F(StoredConversion, TheMachinesStoredPileBecomesAPilxFileOfItsRows)
{
    SimOptions options;
    options.latitude = -33.8688;
    options.longitude = 151.2093;
    MachineSim machine({generatedPile(800, 300)}, options);
    const Pile& pile = machine.piles()[0];
    const StoredDataRead read = readStoredData(write(machine.storedFile(0)));
    ASSERT_EQ(read.result, 0);
    EXPECT_EQ(read.proposedName, QStringLiteral("20210324140510_NV-100_0007.pilx"));
    // Sets the acquisition-time flag that the spare-column check below refers to.
    read.record->mTimeColumn = 1;

    TNVOXSetup settings;
    settings.SetDefault(0);
    TPIn_Histogram soil;
    const QString pilx = mDir.filePath(read.proposedName);
    QString error;
    ASSERT_TRUE(writeStoredPilx(pilx, *read.record, settings, &soil, &error)) << qPrintable(error);

    QFile text(pilx);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QString all = QString::fromUtf8(text.readAll());
    // Either line ending is accepted.
    EXPECT_TRUE(all.contains(QStringLiteral("予備1,予備2\r\n[ITEMLIST_END]"))
                || all.contains(QStringLiteral("予備1,予備2\n[ITEMLIST_END]")))
        << "the spare columns close the item list even with the acquisition-time flag set";

    const PressInFormat format = DetectPressInFormat(pilx);
    auto back = std::make_unique<TPIn_Data>();
    TNVOXSetup readSettings;
    readSettings.SetDefault(0);
    TPIn_Histogram readSoil;
    // Reads the file back with the same section reader used for any .pilx, so the written file is
    // checked, not the record in memory.
    ASSERT_TRUE(mfReadSectionFormat(format.fileToRead, format.dataMode, format.formatVersion, readSettings,
                                    readSoil, back, pilx, false));
    ASSERT_EQ(back->GetCount(), static_cast<int>(pile.size()));
    EXPECT_EQ(back->mPilerName, QStringLiteral("NV-100"));
    EXPECT_EQ(back->mPilerNumber, QStringLiteral("0007"));
    EXPECT_NEAR(back->mLatitude, -33.8688, 1e-4);
    EXPECT_NEAR(back->mLongitude, 151.2093, 1e-4);
    // Each row must match the simulated sample it came from, by time, depth, flags and items.
    for (std::size_t i = 0; i < pile.size(); ++i) {
        const LiveSample& s = pile[i];
        const TPIn_Unit& u = *back->mUnits[i];
        ASSERT_EQ(u.mTime, s.time()) << i;
        ASSERT_EQ(u.mDepth, s.depth()) << i;
        // The rows carry no recording flag.
        for (int flag : {0, 1, 3, 6, 19, 20})
            ASSERT_EQ(u.GetFlag(flag), s.flag(flag) ? 1 : 0) << i << " flag " << flag;
        // The force goes to its direction, as for a live sample.
        ASSERT_EQ(u.mCur.mValues[s.flag(20) ? 0 : 1], s.item(302) * 10) << i;
        for (int item : {309, 318, 402, 403, 418, 419})
            ASSERT_EQ(u.GetItemValue(item), s.item(item)) << i << " item " << item;
        // Item 401 is scaled by 10 like item 302, while the items just above are kept as they are.
        ASSERT_EQ(u.GetItemValue(401), s.item(401) * 10) << i;
    }
}
