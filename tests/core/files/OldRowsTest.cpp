/*
 * Tests the row parsers of the older layouts and the passes that run on their sets. Each
 * ParseGraphLine function reads one comma-separated row into a TPIn_Unit with its own column map
 * and scale for its mode and version, and fails on a token that is no number. The Rdep functions
 * read setting lines, and CopyRdepSettings carries their items onto another sample.
 * DropZeroTimeUnits orders a set by time and depth and drops time-0 samples from set 1, and its
 * order is checked against a plain selection sort on many random inputs. DeriveFlags sets flags
 * from item values without clearing any.
 */
#include "core/files/OldRows.h"
#include "core/data/PInData.h"
#include "core/data/PInUnit.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

using namespace talvero;

namespace {

// A row whose column c holds value(c), for columns 0 to count - 1.
template <typename Fn>
QString rowOf(int count, Fn value)
{
    QStringList cols;
    for (int c = 0; c < count; ++c)
        cols.append(value(c));
    return cols.join(QLatin1Char(','));
}

} // namespace

TEST(OldRows, Mode2Version6ColumnsReachTheirItemsAndFlags)
{
    // Column c holds c, except 12.3 in column 0 and 2 from column 52 on, so each item's value
    // shows the column it came from.
    const QString row = rowOf(77, [](int c) {
        if (c == 0)
            return QStringLiteral("12.3");
        if (c >= 52)
            return QStringLiteral("2"); // any non-zero value sets a flag
        return QString::number(c);
    });
    TPIn_Unit s(0, 0);
    ASSERT_TRUE(ParseGraphLineM2V6(s, row));
    EXPECT_EQ(s.mTime, 123);
    EXPECT_EQ(s.mDepth, 10); // centimetres to millimetres
    // Item 500 reads column 2, 509 column 11, 307 column 12, the water total column 17, 314 column
    // 18, 401 column 33 and 417 column 49.
    EXPECT_EQ(s.GetItemValue(500), 2);
    EXPECT_EQ(s.GetItemValue(509), 11);
    EXPECT_EQ(s.GetItemValue(307), 12);
    EXPECT_DOUBLE_EQ(s.mCur.mWaterTotal, 17.0);
    EXPECT_EQ(s.GetItemValue(314), 18);
    EXPECT_EQ(s.GetItemValue(401), 33);
    EXPECT_EQ(s.GetItemValue(417), 49);
    // Columns from 52 on set each of these flags.
    for (int flag : {0, 5, 19, 20, 23, 24, 27, 28, 21, 22, 25, 26, 6, 7, 8, 10, 11, 12, 13, 16, 17})
        EXPECT_EQ(s.GetFlag(flag), 1) << flag;
    EXPECT_EQ(s.GetFlag(9), 0); // this layout has no column for flag 9

    TPIn_Unit tenths(0, 0);
    // A whole 123 in column 0 gives time 123 as well.
    ASSERT_TRUE(ParseGraphLineM2V6(tenths, QStringLiteral("123,5")));
    EXPECT_EQ(tenths.mTime, 123);
}

TEST(OldRows, Mode2Version5StoresPressInSettingsInTenths)
{
    // Columns 33 to 35 hold 50: version 5 multiplies them by 10, and version 6 takes them as is.
    const QString row = rowOf(36, [](int c) { return c >= 33 ? QStringLiteral("50") : QStringLiteral("0"); });
    TPIn_Unit v5(0, 0);
    TPIn_Unit v6(0, 0);
    ASSERT_TRUE(ParseGraphLineM2V5(v5, row));
    ASSERT_TRUE(ParseGraphLineM2V6(v6, row));
    for (int id : {401, 402, 403}) {
        EXPECT_EQ(v5.GetItemValue(id), 500) << id;
        EXPECT_EQ(v6.GetItemValue(id), 50) << id;
    }
}

TEST(OldRows, Mode2Version4Columns)
{
    // Column c holds 2c. Time column 0 reads 0, depth column 1 reads 2 and becomes 20, and then:
    // 500 from column 2, 509 from 11, 421 from 14, 320 from 17, water from 18, 317 from 22 and 419
    // from 24.
    const QString row = rowOf(25, [](int c) { return QString::number(c * 2); });
    TPIn_Unit s(0, 0);
    ASSERT_TRUE(ParseGraphLineM2V4(s, row));
    EXPECT_EQ(s.mTime, 0);
    EXPECT_EQ(s.mDepth, 20);
    EXPECT_EQ(s.GetItemValue(500), 4);
    EXPECT_EQ(s.GetItemValue(509), 22);
    EXPECT_EQ(s.GetItemValue(421), 28);
    EXPECT_EQ(s.GetItemValue(320), 34);
    EXPECT_DOUBLE_EQ(s.mCur.mWaterTotal, 36.0);
    EXPECT_EQ(s.GetItemValue(317), 44);
    EXPECT_EQ(s.GetItemValue(419), 48);
}

TEST(OldRows, Mode1RowHoldsBothSets)
{
    // Column c holds 100 + c, except time -1 in column 21, 33 in column 23 and 12.5 in column 47.
    QStringList cols;
    for (int c = 0; c < 50; ++c)
        cols.append(QString::number(100 + c));
    cols[21] = QStringLiteral("-1");
    cols[23] = QStringLiteral("33");
    cols[47] = QStringLiteral("12.5");
    const QString row = cols.join(QLatin1Char(','));

    TPIn_Unit in(0, 0);
    // Set 0 of version 3 takes depth from column 0 times 10, 500 from column 1, 504 from 17, 421
    // from 19 and time from 21.
    ASSERT_TRUE(ParseGraphLineM1(in, row, 0, 3));
    EXPECT_EQ(in.mDepth, 1000);
    EXPECT_EQ(in.GetItemValue(500), 101);
    EXPECT_EQ(in.GetItemValue(504), 117);
    EXPECT_EQ(in.GetItemValue(421), 119);
    // -1 is taken as 65535, then multiplied by 10.
    EXPECT_EQ(in.mTime, 655350); // 16-bit seconds wrap
    // 33 in column 23 sets flags 20 and 28 but not 3.
    EXPECT_EQ(in.GetFlag(20), 1);
    EXPECT_EQ(in.GetFlag(28), 1);
    EXPECT_EQ(in.GetFlag(3), 0);
    EXPECT_DOUBLE_EQ(in.mCur.mWaterTotal, 125.0); // version 3 stores tenths

    TPIn_Unit out(0, 0);
    // Set 1 of version 2 reads other columns: 501 from 24, 505 from 40, 421 from 42, time 144 from
    // 44 times 10, and the water total 149 unscaled from 49; item 500 stays 0.
    ASSERT_TRUE(ParseGraphLineM1(out, row, 1, 2));
    EXPECT_EQ(out.GetItemValue(501), 124);
    EXPECT_EQ(out.GetItemValue(500), 0);
    EXPECT_EQ(out.GetItemValue(505), 140);
    EXPECT_EQ(out.GetItemValue(421), 142);
    EXPECT_EQ(out.mTime, 1440);
    EXPECT_DOUBLE_EQ(out.mCur.mWaterTotal, 149.0);
    EXPECT_EQ(out.GetFlag(20), 0); // the status word belongs to the press-in set

    TPIn_Unit quiet(0, 0);
    // A short row of 24 zeros is accepted and sets none of these flags.
    ASSERT_TRUE(
        ParseGraphLineM1(quiet, QStringLiteral("0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"), 0, 0));
    for (int flag : {3, 20, 21, 22, 28})
        EXPECT_EQ(quiet.GetFlag(flag), 0);
}

TEST(OldRows, Mode0RowHoldsBothSets)
{
    // Both sets share depth column 0 and time column 11. Set 0 takes 500, 314 and 319 from columns
    // 1, 5 and 7. Set 1 takes 501 and 319 from columns 2 and 8 and leaves 314 at 0. Here 5999
    // reads as 5 and 7000 as 7.
    const QString row = QStringLiteral("1.5,5999,7000,0,0,3,4,60,70,0,0,12");
    TPIn_Unit in(0, 0);
    TPIn_Unit out(0, 0);
    ASSERT_TRUE(ParseGraphLineM0(in, row, 0));
    ASSERT_TRUE(ParseGraphLineM0(out, row, 1));
    EXPECT_EQ(in.mDepth, 15);
    EXPECT_EQ(in.GetItemValue(500), 5);
    EXPECT_EQ(in.GetItemValue(501), 0);
    EXPECT_EQ(in.GetItemValue(314), 3);
    EXPECT_EQ(in.GetItemValue(319), 60);
    EXPECT_EQ(in.mTime, 120);
    EXPECT_EQ(out.GetItemValue(501), 7);
    EXPECT_EQ(out.GetItemValue(500), 0);
    EXPECT_EQ(out.GetItemValue(314), 0);
    EXPECT_EQ(out.GetItemValue(319), 70);
    EXPECT_EQ(out.mTime, 120);
}

TEST(OldRows, TokensShiftAndBadNumbersFail)
{
    // The empty column takes no number: 7 lands in column 1 (depth).
    TPIn_Unit s(0, 0);
    ASSERT_TRUE(ParseGraphLineM2V6(s, QStringLiteral("5,,7")));
    EXPECT_EQ(s.mDepth, 70);

    TPIn_Unit bad(0, 0);
    // One non-numeric token fails the whole row, in mode 2 version 6 and in mode 0 alike.
    EXPECT_FALSE(ParseGraphLineM2V6(bad, QStringLiteral("5,x")));
    EXPECT_FALSE(ParseGraphLineM0(bad, QStringLiteral("1,2e"), 0));

    // A negative mode-1 time that is not a whole number cannot be wrapped.
    QStringList cols(22, QStringLiteral("0"));
    cols[21] = QStringLiteral("-1.5");
    EXPECT_FALSE(ParseGraphLineM1(bad, cols.join(QLatin1Char(',')), 0, 0));
}

TEST(OldRows, SettingLinesAndTheirCopy)
{
    TPIn_Unit m1(0, 0);
    // Field 0 is depth, fields 1 and 2 go to 411 and 410 as read, and field 3 goes to 401 times
    // 10.
    ParseRdepLine(m1, QStringLiteral("1000,1,2,3"));
    EXPECT_EQ(m1.mDepth, 1000);
    EXPECT_EQ(m1.GetItemValue(411), 1);
    EXPECT_EQ(m1.GetItemValue(410), 2);
    EXPECT_EQ(m1.GetItemValue(401), 30);

    TPIn_Unit m2(0, 0);
    // The x10 form multiplies the depth by 10 as well.
    ParseRdepLineX10(m2, QStringLiteral("1000,1,2,3"));
    EXPECT_EQ(m2.mDepth, 10000);
    EXPECT_EQ(m2.GetItemValue(401), 30);

    // Every field counts, empty ones included; text reads as 0.
    QStringList f1;
    for (int i = 0; i <= 25; ++i)
        f1.append(QString::number(i));
    f1[4] = QString();
    f1[9] = QStringLiteral("x");
    // Empty field 4 still counts, so 402, 403 and 510 read fields 5, 6 and 7 times 10, 513 reads
    // field 14 times 10, 417 reads field 20, and time reads field 25.
    ParseRdepLine(m1, f1.join(QLatin1Char(',')));
    EXPECT_EQ(m1.GetItemValue(402), 50);
    EXPECT_EQ(m1.GetItemValue(403), 60);
    EXPECT_EQ(m1.GetItemValue(510), 70);
    EXPECT_EQ(m1.GetItemValue(513), 140);
    EXPECT_EQ(m1.GetItemValue(413), 0);
    EXPECT_EQ(m1.GetItemValue(417), 20);
    EXPECT_EQ(m1.mTime, 25);

    QStringList f2;
    for (int i = 0; i <= 24; ++i)
        f2.append(QString::number(i));
    // The x10 line has one field fewer before these items: 402 reads field 4 times 10, 510 and 513
    // read fields 6 and 13 unscaled, 417 reads field 19 and time field 24.
    ParseRdepLineX10(m2, f2.join(QLatin1Char(',')));
    EXPECT_EQ(m2.GetItemValue(402), 40);
    EXPECT_EQ(m2.GetItemValue(510), 6);
    EXPECT_EQ(m2.GetItemValue(513), 13);
    EXPECT_EQ(m2.GetItemValue(417), 19);
    EXPECT_EQ(m2.mTime, 24);

    TPIn_Unit target(5, 70);
    EXPECT_TRUE(target.SetItemValue(500, 9));
    // Only the setting items listed below are copied; the target keeps its item 500, time and
    // depth.
    CopyRdepSettings(target, m2);
    for (int id :
         {411, 410, 401, 402, 403, 510, 511, 413, 412, 406, 407, 512, 513, 408, 409, 415, 414, 416, 417})
        EXPECT_EQ(target.GetItemValue(id), m2.GetItemValue(id)) << id;
    EXPECT_EQ(target.GetItemValue(500), 9);
    EXPECT_EQ(target.mTime, 5);
    EXPECT_EQ(target.mDepth, 70);
}

TEST(OldRows, ExtractionSetLosesTimelessSamplesAndRunsUpByDepth)
{
    TPIn_Data set;
    const int times[] = {0, 20, 10, 10};
    const int depths[] = {50, 60, 70, 80};
    for (int i = 0; i < 4; ++i)
        set.mUnits.push_back(std::make_unique<TPIn_Unit>(times[i], depths[i]));
    // Set 1 drops the time-0 sample and orders by time, the deeper of equal times first: times 10,
    // 10, 20 with GetDepth 8, 7, 6.
    DropZeroTimeUnits(set, 1);
    ASSERT_EQ(set.GetCount(), 3);
    EXPECT_EQ(set.mUnits[0]->mTime, 10);
    EXPECT_EQ(set.mUnits[0]->GetDepth(), 8);
    EXPECT_EQ(set.mUnits[1]->GetDepth(), 7);
    EXPECT_EQ(set.mUnits[2]->mTime, 20);

    TPIn_Data pressIn;
    for (int i = 0; i < 4; ++i)
        pressIn.mUnits.push_back(std::make_unique<TPIn_Unit>(times[i], depths[i]));
    // Set 0 keeps time 0 and puts the shallower of equal times first, so 7 comes before 8.
    DropZeroTimeUnits(pressIn, 0);
    ASSERT_EQ(pressIn.GetCount(), 4); // the press-in set keeps time 0
    EXPECT_EQ(pressIn.mUnits[0]->mTime, 0);
    EXPECT_EQ(pressIn.mUnits[1]->GetDepth(), 7);
    EXPECT_EQ(pressIn.mUnits[2]->GetDepth(), 8);
    EXPECT_EQ(pressIn.mUnits[3]->mTime, 20);

    TPIn_Data empty;
    DropZeroTimeUnits(empty, 1);
    EXPECT_EQ(empty.GetCount(), 0);
}

namespace {

// The ordering as a plain selection sort: for each position, the first best
// sample from there on is swapped in. Not stable, which is the point.
void selectionSortReference(std::vector<std::unique_ptr<TPIn_Unit>>& units, bool deeperFirst)
{
    for (std::size_t p = 0; p + 1 < units.size(); ++p) {
        std::size_t best = p;
        for (std::size_t j = p + 1; j < units.size(); ++j) {
            const TPIn_Unit& a = *units[j];
            const TPIn_Unit& b = *units[best];
            // A candidate replaces best only when its key is strictly better, so among full ties
            // the first one found wins.
            if (a.mTime < b.mTime
                || (a.mTime == b.mTime
                    && (deeperFirst ? a.GetDepth() > b.GetDepth() : a.GetDepth() < b.GetDepth())))
                best = j;
        }
        std::swap(units[p], units[best]);
    }
}

// Each sample carries its place in the input as item 500, so that two
// samples with equal keys can be told apart.
std::vector<int> tagsOf(const std::vector<std::unique_ptr<TPIn_Unit>>& units)
{
    std::vector<int> tags;
    for (const auto& u : units)
        tags.push_back(u->GetItemValue(500));
    return tags;
}

} // namespace

TEST(OldRows, SetOrderEqualsTheSelectionSortOnInputsFullOfEqualKeys)
{
    // A fixed seed makes every run draw the same inputs.
    std::mt19937 random(20240131);
    for (int round = 0; round < 3000; ++round) {
        // 2000 rounds of up to 12 samples, then 1000 rounds of up to 300.
        const int count = std::uniform_int_distribution<int>(0, round < 2000 ? 12 : 300)(random);
        // Few distinct times and depths: most keys repeat, many in full.
        const int times = std::uniform_int_distribution<int>(1, 4)(random);
        const int depths = std::uniform_int_distribution<int>(1, 3)(random);
        TPIn_Data input;
        for (int i = 0; i < count; ++i) {
            const int time = std::uniform_int_distribution<int>(0, times)(random);
            // Millimetres within one centimetre are equal graph depths too.
            const int depth = std::uniform_int_distribution<int>(0, depths)(random) * 10
                              + std::uniform_int_distribution<int>(0, 9)(random);
            input.mUnits.push_back(std::make_unique<TPIn_Unit>(time, depth));
            // The input index, stored as item 500, is the tag that tagsOf reads back.
            ASSERT_TRUE(input.mUnits.back()->SetItemValue(500, i));
        }
        for (int setKind : {0, 1}) {
            TPIn_Data ordered;
            std::vector<std::unique_ptr<TPIn_Unit>> expected;
            for (const auto& u : input.mUnits) {
                ordered.mUnits.push_back(std::make_unique<TPIn_Unit>(*u));
                // The reference gets the same samples, minus those at time 0 for set 1, since
                // DropZeroTimeUnits removes them there.
                if (setKind == 0 || u->mTime != 0)
                    expected.push_back(std::make_unique<TPIn_Unit>(*u));
            }
            selectionSortReference(expected, setKind == 1);
            DropZeroTimeUnits(ordered, setKind);
            // Equal tag lists mean both orders agree on every tied sample as well, not only on the
            // keys.
            ASSERT_EQ(tagsOf(ordered.mUnits), tagsOf(expected)) << "round " << round << ", set " << setKind;
        }
    }
}

TEST(OldRows, DerivedFlagsAreOnlySet)
{
    TPIn_Data record;
    record.mUnits.push_back(std::make_unique<TPIn_Unit>(0, 0));
    record.mUnits.push_back(std::make_unique<TPIn_Unit>(1, 0));
    TPIn_Unit& moving = *record.mUnits[0];
    // The first sample gets 3 in items 500 to 505 and 421.
    for (int id : {500, 501, 502, 503, 504, 505, 421}) {
        EXPECT_TRUE(moving.SetItemValue(id, 3));
    }
    TPIn_Unit& still = *record.mUnits[1];
    EXPECT_TRUE(still.SetFlag(20, 1));
    EXPECT_TRUE(still.SetItemValue(500, -4));
    // The moving sample gains flags 20, 19, 21, 22, 28, 27 and 16. The second keeps the flag 20
    // set by hand and gets no flag 19 from item 500 at -4.
    DeriveFlags(record);
    for (int flag : {20, 19, 21, 22, 28, 27, 16})
        EXPECT_EQ(moving.GetFlag(flag), 1) << flag;
    EXPECT_EQ(still.GetFlag(20), 1);
    EXPECT_EQ(still.GetFlag(19), 0);
}
