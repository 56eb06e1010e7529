/*
 * Tests the text row of one sample: sampleRowHeader names the columns, TPIn_Data::GetCsvLine
 * writes a unit as a row, and ParseGraphLine and ParseBindGraphLine read a row back into a unit,
 * from a QString or from raw bytes. Round trips check which item ids and flags the row carries and
 * that a read row writes back as the same text. The other tests fix the reading rules: times to
 * the nearest tenth, depth by data mode, empty tokens shifting later columns left, non-zero flags
 * read as one, bad tokens failing the row, saturation of numbers out of range, and how mTimeColumn
 * follows the rows. The last two tests cover the RowText helpers IntToText, FlagToText and
 * SplitText.
 */
#include "core/files/SampleRows.h"
#include "core/platform/RowText.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace talvero;

namespace {

// Written columns by kind, as the row layout defines them.
const int WrittenItems[] = {500, 501, 502, 503, 504, 505, 506, 507, 508, 509, 307, 308, 318, 319, 320,
                            314, 315, 316, 317, 418, 419, 420, 421, 422, 321, 322, 323, 324, 411, 410,
                            401, 402, 403, 510, 511, 406, 407, 413, 412, 512, 513, 408, 409, 415, 414,
                            416, 417, 312, 313, 309, 427, 527, 528, 428, 326, 327, 328, 329, 520};
// The round trip sets these flags to 0 and 1 in turn, the other way round in its second pass, so
// each flag is read back both set and clear.
const int WrittenFlags[] = {0,  1,  2,  3, 4, 5, 19, 20, 23, 24, 27, 28, 21,
                            22, 25, 26, 6, 7, 8, 9,  10, 11, 12, 13, 16, 17};

// Appends a unit and returns the row of that last unit; time is in tenths of a second, so 1234 is
// written as "123.4".
QString rowOf(TPIn_Data& d, int time, int depth)
{
    d.AddUnit(time, depth);
    return d.GetCsvLine(d.GetCount() - 1);
}

} // namespace

TEST(SampleRows, HeaderNamesAndBothEndings)
{
    // The flag only chooses between two ends of the header; both versions have kSampleRowColumns
    // names.
    const QString withTime = sampleRowHeader(true);
    const QString withoutTime = sampleRowHeader(false);
    EXPECT_EQ(withTime.split(QLatin1Char(',')).size(), kSampleRowColumns);
    EXPECT_EQ(withoutTime.split(QLatin1Char(',')).size(), kSampleRowColumns);
    EXPECT_TRUE(withTime.startsWith(QStringLiteral("経過時間,深度,圧入力,引抜力,オーガ正転トルク,")));
    EXPECT_TRUE(withTime.endsWith(
        QStringLiteral("設定水量(LS-A),設定水量(LS-B),設定水量(LS-C),設定水量(LS-D),データ取得日時,予備1")));
    EXPECT_TRUE(withoutTime.endsWith(QStringLiteral("設定水量(LS-D),予備1,予備2")));
    const QStringList names = withTime.split(QLatin1Char(','));
    const struct {
        int col;
        const char* name;
    } spots[] = {{15, "水量"},
                 {17, "総水量"},
                 {31, "チャック下スピード設定"},
                 {32, "チャック上げスピード設定"},
                 {50, "(旧)杭前後傾斜制限設定"},
                 {51, "(旧)機械左右傾斜制限設定"},
                 {52, "クランプ安全"},
                 {71, "コンビVantor"},
                 {75, "Vantor"},
                 {77, "引抜自動"},
                 {84, "設定可能運転モード"}};
    for (const auto& s : spots)
        EXPECT_EQ(names[s.col], QString::fromUtf8(s.name)) << s.col;
    // Columns 0 to 88 are named alike in both headers; only the last two names differ.
    EXPECT_EQ(names.mid(0, 89), withoutTime.split(QLatin1Char(',')).mid(0, 89));
}

TEST(SampleRows, RowLayoutOfASimpleSample)
{
    TPIn_Data d;
    const QString row = rowOf(d, 1234, -56);
    // Time 1234 gives "123.4", depth -56 is written as it is, and the next columns of a fresh unit
    // are 0.
    EXPECT_TRUE(row.startsWith(QStringLiteral("123.4,-56,0,0,")));
    // 90 commas make 91 columns, with no blank after a comma and no empty last column.
    EXPECT_EQ(row.count(QLatin1Char(',')), 90);
    EXPECT_FALSE(row.contains(QLatin1Char(' ')));
    EXPECT_FALSE(row.endsWith(QLatin1Char(',')));

    const struct {
        int time;
        const char* text;
    } times[] = {{0, "0.0"},
                 {5, "0.5"},
                 {600, "60.0"},
                 {-5, "-0.5"},
                 {-123, "-12.3"},
                 {INT32_MIN, "-214748364.8"},
                 {INT32_MAX, "214748364.7"}};
    // The extremes check sign and tenths digit at both ends of int32, INT32_MIN included, whose
    // value has no positive counterpart in int32.
    for (const auto& t : times) {
        TPIn_Data one;
        EXPECT_EQ(rowOf(one, t.time, 0).section(QLatin1Char(','), 0, 0), QString::fromUtf8(t.text));
    }
}

TEST(SampleRows, OutOfRangeIndexGivesIndexError)
{
    TPIn_Data d;
    // An index outside 0 to GetCount() - 1 gives the text "INDEX ERROR" instead of a row: here on
    // an empty record, then at -1 and one past the end.
    EXPECT_EQ(d.GetCsvLine(0), QStringLiteral("INDEX ERROR"));
    d.AddUnit(0, 0);
    EXPECT_EQ(d.GetCsvLine(-1), QStringLiteral("INDEX ERROR"));
    EXPECT_EQ(d.GetCsvLine(1), QStringLiteral("INDEX ERROR"));
    EXPECT_NE(d.GetCsvLine(0), QStringLiteral("INDEX ERROR"));
}

TEST(SampleRows, EveryWrittenColumnRoundTrips)
{
    // Two passes so each flag is seen as both 0 and 1.
    for (int pattern = 0; pattern < 2; ++pattern) {
        TPIn_Data source;
        source.AddUnit(98765, -4321);
        TPIn_Unit& u = *source.GetLastUnit();
        // Each id gets v += 37 from -300, so values run -263, -226, … up through positive numbers
        // and no two ids share a value.
        int v = -300;
        for (int id : WrittenItems) {
            EXPECT_TRUE(u.SetItemValue(id, v += 37));
        }
        int n = 0;
        for (int f : WrittenFlags) {
            EXPECT_TRUE(u.SetFlag(f, static_cast<std::uint8_t>((n++ + pattern) % 2)));
        }
        // Written as its whole part only: 1234.9 comes back as 1234.0.
        u.mCur.mWaterTotal = 1234.9;
        u.mCur.mAcqTime = 5000000000LL; // beyond 32 bits
        // Not part of the row: must not come back.
        EXPECT_TRUE(u.SetItemValue(302, 11));
        // These ids and flags 14 and 50 are set on the source but are not in the row, so the fresh
        // unit read back keeps 0 for them.
        EXPECT_TRUE(u.SetItemValue(404, 12));
        EXPECT_TRUE(u.SetItemValue(400, 13));
        EXPECT_TRUE(u.SetFlag(14, 1));
        EXPECT_TRUE(u.SetFlag(50, 1));

        TPIn_Data target;
        // 11 is the data mode; in mode 11 depth is taken as written, see TimesAndDepthsByDataMode.
        auto back = ParseGraphLine(target, source.GetCsvLine(0), 11);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->mTime, 98765);
        EXPECT_EQ(back->mDepth, -4321);
        // Reading also copies the depth into mCur and the time into mSts.
        EXPECT_EQ(back->mCur.mDepth, -4321);
        EXPECT_EQ(back->mSts.mTime, 98765);
        for (int id : WrittenItems)
            EXPECT_EQ(back->GetItemValue(id), u.GetItemValue(id)) << "id " << id;
        for (int f : WrittenFlags)
            EXPECT_EQ(back->GetFlag(f), u.GetFlag(f)) << "flag " << f;
        EXPECT_EQ(back->mCur.mWaterTotal, 1234.0);
        EXPECT_EQ(back->mCur.mAcqTime, 5000000000LL);
        EXPECT_EQ(back->GetItemValue(302), 0);
        EXPECT_EQ(back->GetItemValue(404), 0);
        EXPECT_EQ(back->GetItemValue(400), 0);
        EXPECT_EQ(back->GetFlag(14), 0);
        EXPECT_EQ(back->GetFlag(50), 0);
        // The row carries a non-zero acquisition time, so reading it sets the record's time-column
        // flag.
        EXPECT_EQ(target.mTimeColumn, 1);

        // Writing what was read gives the same row.
        target.mUnits.push_back(std::move(back));
        // Rewriting the parsed unit must reproduce the source row character for character.
        EXPECT_EQ(target.GetCsvLine(0), source.GetCsvLine(0));
    }
}

TEST(SampleRows, TimesAndDepthsByDataMode)
{
    const QString row = QStringLiteral("2.3,150,1");
    const struct {
        int mode, depth;
    } modes[] = {{11, 150}, {12, 150}, {10, 1500}, {9, 777}, {2, 777}, {0, 777}};
    for (const auto& m : modes) {
        TPIn_Data d;
        TPIn_Unit u(0, 777);
        ASSERT_TRUE(ParseGraphLine(d, u, row, m.mode));
        EXPECT_EQ(u.mTime, 23);
        EXPECT_EQ(u.mDepth, m.depth) << "mode " << m.mode;
        EXPECT_EQ(u.mMeas.mDepth, m.depth);
        EXPECT_EQ(u.GetItemValue(500), 1);
    }

    // A time with more decimals goes to the nearest tenth.
    const struct {
        const char* row;
        int tenths;
    } times[] = {{"0.26,0", 3}, {"0.24,0", 2}, {"-0.26,0", -3}, {"12.349,0", 123}, {"7,0", 70}};
    for (const auto& t : times) {
        TPIn_Data d;
        TPIn_Unit u(0, 0);
        ASSERT_TRUE(ParseGraphLine(d, u, QString::fromLatin1(t.row), 11));
        EXPECT_EQ(u.mTime, t.tenths) << t.row;
    }

    // Every one-decimal time reads back as its tenths, negative ones included.
    for (int t = -2000; t <= 20000; t += 7) {
        TPIn_Data d;
        d.AddUnit(t, 0);
        TPIn_Unit u(0, 0);
        ASSERT_TRUE(ParseGraphLine(d, u, d.GetCsvLine(0), 11));
        ASSERT_EQ(u.mTime, t);
    }
}

TEST(SampleRows, EmptyTokensShiftLaterColumnsLeft)
{
    TPIn_Data d;
    TPIn_Unit u(0, 0);
    // Column 2 is empty: 5 lands in column 2 (500), 6 in column 3 (501).
    ASSERT_TRUE(ParseGraphLine(d, u, QStringLiteral("1.0,100,,5,6"), 11));
    EXPECT_EQ(u.GetItemValue(500), 5);
    EXPECT_EQ(u.GetItemValue(501), 6);

    TPIn_Unit lead(0, 0);
    // The leading empty token is dropped too, so time, depth and item 500 come from the next three
    // tokens; the trailing comma adds nothing.
    ASSERT_TRUE(ParseGraphLine(d, lead, QStringLiteral(",1.0,100,5,"), 11));
    EXPECT_EQ(lead.mTime, 10);
    EXPECT_EQ(lead.mDepth, 100);
    EXPECT_EQ(lead.GetItemValue(500), 5);

    // A written row with one column dropped to empty moves flag columns too.
    TPIn_Data w;
    w.AddUnit(10, 10);
    EXPECT_TRUE(w.GetLastUnit()->SetItemValue(417, 9)); // column 49
    EXPECT_TRUE(w.GetLastUnit()->SetFlag(0, 1));        // column 52
    QStringList cols = w.GetCsvLine(0).split(QLatin1Char(','));
    // Emptying column 50 moves every later value one column to the left.
    cols[50].clear();
    TPIn_Unit s(0, 0);
    ASSERT_TRUE(ParseGraphLine(w, s, cols.join(QLatin1Char(',')), 11));
    // Column 49 lies before the emptied one and keeps its value.
    EXPECT_EQ(s.GetItemValue(417), 9);
    EXPECT_EQ(s.GetFlag(0), 0); // column 52's "1" now sits in column 51, which is ignored
    // Flag 1 now reads what was written for flag 2, which was 0.
    EXPECT_EQ(s.GetFlag(1), 0);
}

TEST(SampleRows, FlagColumnsReadNonZeroAsOne)
{
    TPIn_Data d;
    QStringList cols(kSampleRowColumns, QStringLiteral("0"));
    // "2" and "-1" read as 1 and "0.0" as 0, so flag columns are parsed as numbers and any
    // non-zero value counts as set; column 75 holds flag 13.
    cols[52] = QStringLiteral("2");
    cols[53] = QStringLiteral("-1");
    cols[54] = QStringLiteral("0.0");
    cols[75] = QStringLiteral("1");
    TPIn_Unit u(0, 0);
    ASSERT_TRUE(ParseGraphLine(d, u, cols.join(QLatin1Char(',')), 11));
    EXPECT_EQ(u.GetFlag(0), 1);
    EXPECT_EQ(u.GetFlag(1), 1);
    EXPECT_EQ(u.GetFlag(2), 0);
    EXPECT_EQ(u.GetFlag(13), 1);
}

TEST(SampleRows, MissingAndExtraColumns)
{
    TPIn_Data d;
    TPIn_Unit u(0, 0);
    EXPECT_TRUE(u.SetItemValue(520, 44));
    u.mCur.mAcqTime = 99;
    ASSERT_TRUE(ParseGraphLine(d, u, QStringLiteral("1.5,20,3"), 11));
    EXPECT_EQ(u.GetItemValue(520), 44); // missing columns keep their values
    EXPECT_EQ(u.mCur.mAcqTime, 99);

    // Three columns past the layout are ignored without failing the row, while the last real
    // columns, 520 and the acquisition time, still read 7.
    QStringList cols(kSampleRowColumns + 3, QStringLiteral("7"));
    TPIn_Unit extra(0, 0);
    ASSERT_TRUE(ParseGraphLine(d, extra, cols.join(QLatin1Char(',')), 11));
    EXPECT_EQ(extra.GetItemValue(520), 7);
    EXPECT_EQ(extra.mCur.mAcqTime, 7);
}

TEST(SampleRows, LastRowDecidesTheTimeColumnFlag)
{
    TPIn_Data src;
    src.AddUnit(10, 0);
    src.GetLastUnit()->mCur.mAcqTime = 1700000000;
    src.AddUnit(20, 0);

    TPIn_Data d;
    for (int i = 0; i < 2; ++i) {
        auto u = ParseGraphLine(d, src.GetCsvLine(i), 11);
        ASSERT_TRUE(u);
        // The first source row has an acquisition time and sets the flag to 1; the second has none
        // and clears it, so the flag follows the last row parsed.
        EXPECT_EQ(d.mTimeColumn, i == 0 ? 1 : 0);
        d.mUnits.push_back(std::move(u));
    }
    // With the flag cleared, the header ends with two spare names instead of the acquisition time.
    EXPECT_TRUE(sampleRowHeader(d.mTimeColumn).endsWith(QStringLiteral("予備1,予備2")));
    EXPECT_EQ(d.mUnits[0]->mCur.mAcqTime, 1700000000);
    // The rows still carry the acquisition time whatever the header says.
    EXPECT_TRUE(d.GetCsvLine(0).endsWith(QStringLiteral(",1700000000,0")));

    // A later row with a time sets the flag again.
    auto again = ParseGraphLine(d, src.GetCsvLine(0), 11);
    ASSERT_TRUE(again);
    EXPECT_EQ(d.mTimeColumn, 1);
}

TEST(SampleRows, BadTokensFailTheRow)
{
    // Each row fails both parsers with nullptr: letters, trailing junk such as "2x", a token of
    // blanks only (unlike an empty one), a full-width digit, "nan", and "1e999", which is beyond
    // double's range, while finite out-of-range values saturate further down.
    for (const char* row : {"1.0,abc,3", "1.0,1,2x", "x", "1.0, ,3", "1,０", "1.0,nan", "1.0,1e999"}) {
        TPIn_Data d;
        EXPECT_EQ(ParseGraphLine(d, QString::fromUtf8(row), 11), nullptr) << row;
        EXPECT_EQ(ParseBindGraphLine(d, QString::fromUtf8(row)), nullptr) << row;
    }
    TPIn_Data d;
    TPIn_Unit u(0, 0);
    EXPECT_TRUE(ParseGraphLine(d, u, QStringLiteral(" 1.5 , 20"), 11)); // blanks around a number are fine
    EXPECT_EQ(u.mTime, 15);
    EXPECT_EQ(u.mDepth, 20);
    // An empty row succeeds and leaves the unit as it was.
    EXPECT_TRUE(ParseGraphLine(d, u, QString(), 11)); // an empty row changes nothing
    EXPECT_EQ(u.mTime, 15);
}

// The readers parse a row from the file's bytes: every row must give what
// its decoded text gives, blanks beyond ASCII and broken bytes included.
TEST(SampleRows, BytesOfARowGiveWhatItsTextGives)
{
    TPIn_Data written;
    written.AddUnit(1234, 5678);
    ASSERT_TRUE(written.GetLastUnit()->SetItemValue(500, -31));
    written.GetLastUnit()->mCur.mWaterTotal = 12.5;
    written.GetLastUnit()->mCur.mAcqTime = 1700000000;
    const QByteArray full = written.GetCsvLine(0).toUtf8();
    const QByteArray rows[] = {
        full,
        "1.5,20,3",
        ",1.0,100,,5,",
        " 1.5 ,\t20\v,3\f",
        "1.5,\xE3\x80\x80"
        "20\xE3\x80\x80,3", // ideographic spaces around a number
        "1.5,\xC2\xA0"
        "20,3",             // a no-break space
        "1.5,\xEF\xBC\x90", // a full-width digit
        "1.5,2\xE3\x80,3",  // a cut sequence
        "1.5,\xFF,3",
        "1.5,\xEF\xBB\xBF"
        "20,3", // a byte-order mark is no blank
        QByteArray("1.5,2\0,3", 8),
        "1.5,+20,-3e2,0x10",
        "-0,007,-,--1,+-5",
        "1.5,999999999999999,-999999999999999,1234567890123456,2147483648",
        "1.0,1e999",
        "",
        " ",
        // whole numbers read as the row is walked, next to every other kind
        "7,-8,90,0",
        "1,2,",
        "1,,2,,,3",
        ",5",
        "5,12a,3",
        "3,-,4",
        "1,1234567890123456,2",
        "1, 2,3 ",
        "2.5,3,-4.0,5",
        "1,2,\xE3\x80\x80,3",
    };
    for (const QByteArray& row : rows) {
        for (const bool bind : {false, true}) {
            TPIn_Data fromText;
            TPIn_Data fromBytes;
            // Both records get the same resume offsets, so the binding parser adds the same
            // amounts on both sides.
            fromText.mResumeTime = fromBytes.mResumeTime = 100;
            fromText.mResumeDepth = fromBytes.mResumeDepth = 200;
            // Each record already holds a unit, so the parse overwrites row 0 and a row that fails
            // part way must leave both units changed alike.
            fromText.AddUnit(0, 0);
            fromBytes.AddUnit(0, 0);
            const QString text = QString::fromUtf8(row);
            // The bytes go to the parser undecoded; giving the size keeps the embedded NUL of the
            // 8-byte case.
            const std::string_view bytes(row.constData(), std::size_t(row.size()));
            const bool textOk = bind ? ParseBindGraphLine(fromText, *fromText.GetLastUnit(), text, 11)
                                     : ParseGraphLine(fromText, *fromText.GetLastUnit(), text, 11);
            const bool bytesOk = bind ? ParseBindGraphLine(fromBytes, *fromBytes.GetLastUnit(), bytes, 11)
                                      : ParseGraphLine(fromBytes, *fromBytes.GetLastUnit(), bytes, 11);
            // Success, the rewritten row, the water total and the time-column flag must all agree,
            // whether or not the row parsed.
            EXPECT_EQ(bytesOk, textOk) << row.toHex().constData() << " bind " << bind;
            EXPECT_EQ(fromBytes.GetCsvLine(0), fromText.GetCsvLine(0)) << row.toHex().constData();
            EXPECT_EQ(fromBytes.GetLastUnit()->mCur.mWaterTotal, fromText.GetLastUnit()->mCur.mWaterTotal);
            EXPECT_EQ(fromBytes.mTimeColumn, fromText.mTimeColumn) << row.toHex().constData();
        }
    }
    // Blanks beyond ASCII are blanks, other characters are not numbers.
    TPIn_Data d;
    TPIn_Unit u(0, 0);
    EXPECT_TRUE(ParseGraphLine(d, u,
                               std::string_view("1.5,\xE3\x80\x80"
                                                "20"),
                               11));
    // The ideographic space around 20 counts as a blank, so the depth reads 20.
    EXPECT_EQ(u.mDepth, 20);
    // The full-width digit is not taken as a number and fails the row.
    EXPECT_FALSE(ParseGraphLine(d, u, std::string_view("1.5,\xEF\xBC\x90"), 11));
}

TEST(SampleRows, BindingRowsContinueFromResumeOffsets)
{
    TPIn_Data src;
    src.AddUnit(123, 456);
    src.GetLastUnit()->mCur.mWaterTotal = 88.0;
    EXPECT_TRUE(src.GetLastUnit()->SetItemValue(500, 31));
    src.GetLastUnit()->mCur.mAcqTime = 1700000000;
    const QString row = src.GetCsvLine(0);

    TPIn_Data d;
    d.mResumeTime = 1000;
    d.mResumeDepth = 2000;
    d.mTimeColumn = 0;
    auto u = ParseBindGraphLine(d, row);
    ASSERT_TRUE(u);
    // The resume offsets are added: 123 + 1000 = 1123 and 456 + 2000 = 2456.
    EXPECT_EQ(u->mTime, 1123);
    EXPECT_EQ(u->mDepth, 2456);
    EXPECT_EQ(u->mCur.mWaterTotal, 0.0); // recomputed by ApplyLoadedUnit
    EXPECT_EQ(u->GetItemValue(500), 31);
    EXPECT_EQ(u->mCur.mAcqTime, 1700000000);
    EXPECT_EQ(d.mTimeColumn, 0); // binding never sets the flag

    TPIn_Data untimed;
    untimed.AddUnit(5, 5);
    auto w = ParseBindGraphLine(d, untimed.GetCsvLine(0));
    ASSERT_TRUE(w);
    // Binding a row without an acquisition time clears a set flag: 1 becomes 0, though binding
    // never turns it on.
    d.mTimeColumn = 1;
    ASSERT_TRUE(ParseBindGraphLine(d, *w, untimed.GetCsvLine(0)));
    EXPECT_EQ(d.mTimeColumn, 0);
}

TEST(SampleRows, OutOfRangeNumbersSaturate)
{
    // Numbers beyond 32 bits come from damaged files; they must saturate, also
    // when a binding adds the resume offsets to them.
    const struct {
        const char* row;
        double time, depth; // exact tenths and millimetres before the offsets
        std::int32_t force;
    } cases[] = {
        {"1e300,1e300,1e300", 1e301, 1e300, INT32_MAX},
        {"-1e300,-1e300,-1e300", -1e301, -1e300, INT32_MIN},
        {"214748364.7,2147483647,2147483647", INT32_MAX, INT32_MAX, INT32_MAX},
    };
    // The expected value clamps the exact sum in double, so value plus offset saturates instead of
    // wrapping: INT32_MAX tenths plus 1 stays INT32_MAX, and plus INT32_MIN gives -1.
    const auto saturated = [](double v) {
        return static_cast<std::int32_t>(std::clamp<double>(v, INT32_MIN, INT32_MAX));
    };
    for (const auto& c : cases) {
        for (std::int32_t offset : {0, 1, -1, INT32_MAX, INT32_MIN}) {
            TPIn_Data d;
            d.mResumeTime = offset;
            d.mResumeDepth = offset;
            auto bound = ParseBindGraphLine(d, QString::fromUtf8(c.row));
            ASSERT_TRUE(bound) << c.row;
            EXPECT_EQ(bound->mTime, saturated(c.time + offset)) << c.row << " offset " << offset;
            EXPECT_EQ(bound->mDepth, saturated(c.depth + offset)) << c.row << " offset " << offset;
            EXPECT_EQ(bound->GetItemValue(500), c.force);
        }
        TPIn_Data d;
        auto read = ParseGraphLine(d, QString::fromUtf8(c.row), 11);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->mTime, saturated(c.time)) << c.row;
        EXPECT_EQ(read->mDepth, saturated(c.depth)) << c.row;
    }

    QStringList cols(kSampleRowColumns, QStringLiteral("0"));
    // Column 89 holds the 64-bit acquisition time, which saturates at the int64 limits instead.
    cols[89] = QStringLiteral("1e300");
    TPIn_Data d;
    auto far = ParseGraphLine(d, cols.join(QLatin1Char(',')), 11);
    ASSERT_TRUE(far);
    EXPECT_EQ(far->mCur.mAcqTime, INT64_MAX);
    cols[89] = QStringLiteral("-1e300");
    far = ParseGraphLine(d, cols.join(QLatin1Char(',')), 11);
    ASSERT_TRUE(far);
    EXPECT_EQ(far->mCur.mAcqTime, INT64_MIN);
}

TEST(RowText, IntegerAndFlagTexts)
{
    EXPECT_EQ(IntToText(-56), QStringLiteral("-56"));
    EXPECT_EQ(IntToText(1234567), QStringLiteral("1234567"));
    EXPECT_EQ(Int64ToText(5000000000LL), QStringLiteral("5000000000"));
    EXPECT_EQ(Int64ToText(INT64_MIN), QStringLiteral("-9223372036854775808"));
    EXPECT_EQ(FlagToText(1), QStringLiteral("1"));
    EXPECT_EQ(FlagToText(0), QStringLiteral("0"));
    // Only 1 is written as "1"; 0, 2 and 255 all give "0".
    EXPECT_EQ(FlagToText(2), QStringLiteral("0"));
    EXPECT_EQ(FlagToText(255), QStringLiteral("0"));
}

TEST(RowText, SplitTextKeepsDoubledDelimitersOnTheNextPiece)
{
    const struct {
        const char* text;
        const char* delimiters;
        QStringList pieces;
    } cases[] = {
        {"1,,2", ",", {"1", ",2"}},
        {"a,b,c", ",", {"a", "b", "c"}},
        {"a,b,", ",", {"a", "b"}},
        {"a,,", ",", {"a"}},
        {",a", ",", {",a"}},
        {",", ",", {}},
        {"", ",", {}},
        {"abc", ",", {"abc"}},
        {"a;b c", "; ", {"a", "b", "c"}},
        {"a; b", "; ", {"a", " b"}},
        {"x", ",", {"x"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitText(QString::fromUtf8(c.text), QString::fromUtf8(c.delimiters)), c.pieces) << c.text;
}
