/*
 * Tests the head-line parsers. ParseIntList fills graph selection lists, MapOldItemNumber turns
 * item numbers of older layouts into current ids, and one ParseIniLine function per layout writes
 * a keyed head value into the settings (TNVOXSetup) and the record (TPIn_Data). The checks pin
 * each key's scale, its rounding and its fallback for empty or non-numeric text, and which keys a
 * layout ignores. linesFor supplies the drawn lines that decide which ids a list may keep.
 */
#include "core/files/IniLines.h"

#include "core/data/PInData.h"
#include "core/settings/NVOXSetup.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

LineList linesFor(std::initializer_list<int> ids)
{
    // One LineDefinition per id with only mItemId set; ParseIntList keeps an id only when such a
    // line exists.
    LineList lines;
    for (int id : ids) {
        auto line = std::make_shared<LineDefinition>();
        line->mItemId = id;
        lines.append(line);
    }
    return lines;
}

} // namespace

TEST(IniLines, SelectionListsKeepDrawnIdsOnce)
{
    const auto lines = linesFor({300, 500, 501, 503, 504, 421, 422});
    // The list starts with 999 to show that parsing replaces its content rather than appending to
    // it.
    QList<int> list{999};

    // Mode 11 version 0 takes the numbers as item ids; the second 500 is dropped as a duplicate
    // and the trailing comma adds nothing.
    ParseIntList(list, u"[SELECT GRAPH]500,501,500,12,777,5 3,", 11, 0, lines);
    // 12 is no item, 777 has no line, "5 3" is 503 (a blank counts as 0).
    EXPECT_EQ(list, (QList<int>{500, 501, 503}));

    // A marker followed by no numbers empties the list.
    ParseIntList(list, u"[VISIBLE GRAPH]", 11, 0, lines);
    EXPECT_TRUE(list.isEmpty());

    // Older numbering: 21 and 29 differ between mode 2 version 6 and the rest.
    ParseIntList(list, u"[SELECT GRAPH]21,29,61,1", 2, 6, lines);
    EXPECT_EQ(list, (QList<int>{503, 421, 300, 500}));
    ParseIntList(list, u"[SELECT GRAPH]21,29,61,1", 1, 0, lines);
    EXPECT_EQ(list, (QList<int>{504, 422, 300, 500}));
    // Mode 10 with another version still uses the old numbers.
    ParseIntList(list, u"[SELECT GRAPH]1,500", 10, 1, lines);
    EXPECT_EQ(list, (QList<int>{500}));

    // A number too large for an int is skipped, and the rest of the line is still read.
    ParseIntList(list, u"[SELECT GRAPH]99999999999999999999,500", 11, 0, lines);
    EXPECT_EQ(list, (QList<int>{500}));
}

TEST(IniLines, OldItemNumbers)
{
    // These numbers map alike in mode 1 and in mode 2 version 6; 0, 39, 100 and 117 have no item
    // and give -1.
    const std::pair<int, int> same[] = {{1, 500},  {2, 501},   {5, 319},   {9, 320},   {20, 502},  {28, 420},
                                        {35, 510}, {36, 401},  {37, 403},  {38, 402},  {40, 509},  {41, 508},
                                        {61, 300}, {101, 600}, {109, 608}, {110, 627}, {116, 633}, {0, -1},
                                        {39, -1},  {100, -1},  {117, -1}};
    for (auto [number, id] : same) {
        EXPECT_EQ(MapOldItemNumber(number, 1, 0), id) << number;
        EXPECT_EQ(MapOldItemNumber(number, 2, 6), id) << number;
    }
    // Numbers 21 to 23 map to 503, 504 and 505 in mode 2 version 6 and rotate to 504, 505 and 503
    // in version 5.
    const int m26[] = {503, 504, 505};
    const int other[] = {504, 505, 503};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(MapOldItemNumber(21 + i, 2, 6), m26[i]);
        EXPECT_EQ(MapOldItemNumber(21 + i, 2, 5), other[i]);
    }
}

TEST(IniLines, CurrentLayoutKeys)
{
    TNVOXSetup s;
    TPIn_Data r;
    // Calls the current-layout parser with mode 11 unless a mode is given, because some keys are
    // scaled by mode.
    auto put = [&](int key, const char16_t* value, int mode = 11) {
        ParseIniLineV11(key, QStringView(value), s, r, mode);
    };

    // The title keeps the whole value, equals sign and commas included.
    put(1, u"A=b,c");
    EXPECT_EQ(s.Title, QStringLiteral("A=b,c"));
    // Metres become centimetres, written into both the settings and the record.
    put(2, u"1.5");
    EXPECT_EQ(s.StartDepth, 150);
    EXPECT_EQ(r.mStartDepth, 150);
    // Written as centimetres / 100: read back rounded, not truncated.
    put(2, u"0.29");
    EXPECT_EQ(s.StartDepth, 29);
    // 1.15 becomes 115 for the same reason.
    put(5, u"1.15");
    EXPECT_EQ(s.PInLength, 115);
    // Text that is no number falls back to a default: 1000 for key 4, 2000 for key 15, and 990 for
    // an empty key 23.
    put(4, u"long");
    EXPECT_EQ(s.PileLength, 1000);

    put(15, u"x");
    EXPECT_EQ(s.YEn, 2000);
    put(16, u"250");
    EXPECT_EQ(s.XEn_It, 250);
    put(23, u"");
    EXPECT_EQ(r.mLastTime, 990);
    // Key 26 is multiplied by 10 in mode 10 and taken as is in mode 11: 123 gives 1230 and 123.
    put(26, u"123", 10);
    EXPECT_EQ(r.mLastDepth, 1230);
    put(26, u"123", 11);
    EXPECT_EQ(r.mLastDepth, 123);
    put(24, u"45000.25");
    EXPECT_DOUBLE_EQ(r.mStartDateTime, 45000.25);
    put(28, u"12.9");
    EXPECT_DOUBLE_EQ(r.mWaterTotal, 12.9);

    // Key 27 reads any non-zero number, and true in any letter case, as true, and other words such
    // as yes as false. Each case starts from the opposite value, so a key that wrote nothing would
    // fail.
    for (auto [value, expected] : {std::pair{u"1", true},
                                   {u"0", false},
                                   {u"TRUE", true},
                                   {u"False", false},
                                   {u"yes", false},
                                   {u"2", true}}) {
        s.Average = !expected;
        put(27, value);
        EXPECT_EQ(s.Average, expected) << QString::fromUtf16(value).toStdString();
    }

    struct Scroll {
        const char16_t* value;
        bool scroll;
        bool range;
    };
    for (const Scroll& c :
         {Scroll{u"2", true, false}, {u"1", false, true}, {u"3", false, false}, {u"0", false, false}}) {
        // Key 36 picks one of two flags: 2 sets scroll, 1 sets range, and other numbers set
        // neither; both start true to show that both get cleared.
        s.AutoScr = s.AutoRng = true;
        put(36, c.value);
        EXPECT_EQ(s.AutoScr, c.scroll);
        EXPECT_EQ(s.AutoRng, c.range);
    }
    // Key 64 does the same for the _PA pair, and 02 reads as 2.
    put(64, u"02");
    EXPECT_TRUE(s.AutoScr_PA);
    EXPECT_FALSE(s.AutoRng_PA);

    // An empty pile name gives SP-IA.
    put(52, u"");
    EXPECT_EQ(s.PileName, QStringLiteral("SP-IA"));
    put(52, u"SP-III");
    EXPECT_EQ(s.PileName, QStringLiteral("SP-III"));
    // Key 57 sets both soil lengths; keys 58 and 59 set the pipe's diameter and thickness.
    put(57, u"40");
    put(58, u"600");
    put(59, u"12");
    EXPECT_EQ(s.SoilLength, 40);
    EXPECT_EQ(s.PipePileSoilLength, 40);
    EXPECT_EQ(s.PipePileODiameter, 600);
    EXPECT_EQ(s.PipePileThickness, 12);
    // A non-numeric key 46 falls back to 60000.
    put(46, u"x");
    EXPECT_EQ(s.XEn_PT, 60000);

    // Keys the writer fills with constants are not read.
    s.XSc_It = 7;
    put(29, u"5");
    put(35, u"5");
    put(65, u"5");
    EXPECT_EQ(s.XSc_It, 7);
}

TEST(IniLines, ModeZeroHeadKeys)
{
    TNVOXSetup s;
    TPIn_Data r;
    // ParseIniLineM0 returns true when it accepts a value; only the bad dates below give false.
    // Key 3 turns metres into centimetres, key 9 is multiplied by 100 and key 31 by 10.
    EXPECT_TRUE(ParseIniLineM0(3, u"2.29", s, r));
    EXPECT_EQ(s.StartDepth, 229);
    EXPECT_EQ(r.mStartDepth, 229);
    EXPECT_TRUE(ParseIniLineM0(9, u"3", s, r));
    EXPECT_EQ(s.YSt, 300);
    EXPECT_TRUE(ParseIniLineM0(11, u"x", s, r));
    EXPECT_EQ(s.YEn, 2000);
    // -25 in key 10 gives -2, and an empty key 12 falls back to 100.
    EXPECT_TRUE(ParseIniLineM0(10, u"-25", s, r));
    EXPECT_EQ(s.XSt_It, -2);
    EXPECT_TRUE(ParseIniLineM0(12, u"", s, r));
    EXPECT_EQ(s.XEn_It, 100);
    // Mode 0 key 25 uses the same scale as mode 1 key 21: 126000000 gives 35.0.
    EXPECT_TRUE(ParseIniLineM0(25, u"126000000", s, r));
    EXPECT_DOUBLE_EQ(r.mLatitude, 35.0);
    EXPECT_TRUE(ParseIniLineM0(31, u"12", s, r));
    EXPECT_EQ(r.mLastTime, 120);
    EXPECT_TRUE(ParseIniLineM0(29, u"note", s, r));
    EXPECT_EQ(s.Remarks, QStringLiteral("note"));

    // Key 32 becomes days counted from 1899-12-30; an empty value gives 2.0, while an impossible
    // date or year 0 returns false.
    EXPECT_TRUE(ParseIniLineM0(32, u"2023/04/05", s, r));
    EXPECT_DOUBLE_EQ(r.mStartDateTime, double(QDate(1899, 12, 30).daysTo(QDate(2023, 4, 5))));
    EXPECT_TRUE(ParseIniLineM0(32, u"", s, r)); // 1900-01-01
    EXPECT_DOUBLE_EQ(r.mStartDateTime, 2.0);
    EXPECT_FALSE(ParseIniLineM0(32, u"2023/02/30", s, r));
    EXPECT_FALSE(ParseIniLineM0(32, u"0000/01/01", s, r));
}

TEST(IniLines, OlderLayoutsDifferInScaleAndKeys)
{
    TNVOXSetup s;
    TPIn_Data r;

    // The mode 1 latitude uses the large integer scale, and mode 2 version 4 gives plain degrees.
    ParseIniLineM1(21, u"126000000", s, r);
    EXPECT_DOUBLE_EQ(r.mLatitude, 35.0);
    ParseIniLineM2V4(21, u"35.5", s, r);
    EXPECT_DOUBLE_EQ(r.mLatitude, 35.5);

    // Axis starts: mode 1 key 13 is multiplied by 100, while mode 2 version 6 key 14 is in tenths,
    // so 55 gives 5.
    ParseIniLineM1(13, u"5", s, r);
    EXPECT_EQ(s.YSt, 500);
    ParseIniLineM2V6(14, u"55", s, r);
    EXPECT_EQ(s.XSt_It, 5);

    // Key 23 is multiplied by 10 in mode 1 but not in mode 2 version 5, where key 26 is the one
    // multiplied by 10.
    ParseIniLineM1(23, u"7", s, r);
    EXPECT_EQ(r.mLastTime, 70);
    ParseIniLineM2V5(23, u"7", s, r);
    EXPECT_EQ(r.mLastTime, 7);
    ParseIniLineM2V5(26, u"7", s, r);
    EXPECT_EQ(r.mLastDepth, 70);

    // Modes 1 and 2/4 keep display-unit exponents in keys 28 to 32.
    ParseIniLineM2V4(28, u"x", s, r);
    ParseIniLineM2V4(29, u"2", s, r);
    ParseIniLineM1(32, u"-2", s, r);
    // Key k sets Units[k - 27]: 28 sets Units[1], 29 sets Units[2] and 32 sets Units[5];
    // non-numeric text gives -1.
    EXPECT_EQ(s.Units[1].mExponent, -1);
    EXPECT_EQ(s.Units[2].mExponent, 2);
    EXPECT_EQ(s.Units[5].mExponent, -2);
    // Mode 1 keeps the water total in key 33.
    ParseIniLineM1(33, u"4.5", s, r);
    EXPECT_DOUBLE_EQ(r.mWaterTotal, 4.5);

    // Versions 5 and 6 have the water total in 28 and comparison axes in tenths.
    ParseIniLineM2V6(28, u"8.25", s, r);
    EXPECT_DOUBLE_EQ(r.mWaterTotal, 8.25);
    // A non-numeric key 32 falls back to 10; key 33 reads 150 / 10 = 15.
    ParseIniLineM2V5(32, u"x", s, r);
    EXPECT_EQ(s.XEn_CA, 10);
    ParseIniLineM2V5(33, u"150", s, r);
    EXPECT_EQ(s.XSt_CB, 15);

    // Key 36 value 2 turns auto scroll on only in version 6; version 5 leaves it off.
    s.AutoScr = s.AutoRng = false;
    ParseIniLineM2V5(36, u"2", s, r);
    EXPECT_FALSE(s.AutoScr);
    ParseIniLineM2V6(36, u"2", s, r);
    EXPECT_TRUE(s.AutoScr);

    ParseIniLineM2V6(2, u"0.57", s, r);
    EXPECT_EQ(s.StartDepth, 57);
    ParseIniLineM1(12, u"remark", s, r);
    EXPECT_EQ(s.Remarks, QStringLiteral("remark"));
    // Key 37 is not read in version 6, so the weight set beforehand stays.
    s.PileWeight = 3;
    ParseIniLineM2V6(37, u"9", s, r);
    EXPECT_EQ(s.PileWeight, 3);
}
