// The live press-in frame and the location frame as the machine simulator
// builds them: field readers, the decoding into a sample, the status lists
// of the newest sample and the position of a location frame.
#include "core/data/LiveFrame.h"
#include "MachineSim.h"
#include "core/data/LiveStatus.h"
#include "core/data/PInData.h"
#include "core/platform/Catalogue.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace talvero;

namespace {

// The frame the simulator sends for a sample.
std::vector<std::uint8_t> frameOf(const LiveSample& s)
{
    // Every simulated frame must have the fixed live frame length before any decoder reads it.
    std::vector<std::uint8_t> f = MachineSim::liveFrame(s);
    EXPECT_EQ(f.size(), static_cast<std::size_t>(kLiveFrameLength));
    return f;
}

LiveSample recording()
{
    // Flag 14 is set, so liveFrameRecording reads the frame as recording. The idle sample in
    // EveryFlagIsItsOwnBit shows the opposite.
    LiveSample s;
    EXPECT_TRUE(s.setFlag(14, true));
    return s;
}

// A record whose newest sample is decoded from the frame, with the live
// statistics applied.
TPIn_Unit& decodeInto(TPIn_Data& record, const std::vector<std::uint8_t>& f)
{
    // The unit is created from the frame's time and depth first, because storeLiveFrame fills an
    // existing unit. ApplyLiveUnit(true) then adds what the raw frame lacks, such as the split
    // two-direction items.
    record.AddUnit(liveFrameTime(f.data()), liveFrameDepth(f.data()));
    TPIn_Unit& u = *record.GetLastUnit();
    storeLiveFrame(f.data(), u);
    record.ApplyLiveUnit(true);
    return u;
}

StatusList list(int n)
{
    // n blank entries with code -1. The write functions fill entries by position.
    return StatusList(static_cast<std::size_t>(n), TSts_Data(QString(), QString(), -1));
}

} // namespace

TEST(LiveFrame, FieldReaders)
{
    struct Case {
        std::vector<unsigned char> bytes;
        int width;
        bool isSigned;
        int value;
    };
    // Fields are big-endian. A signed field keeps its sign in the top bit and its magnitude in the
    // rest: 0xFF gives -127, 0x80 0x05 gives -5, and 0x80 0x00 gives 0. Widths 0 and 5 give 0.
    const Case cases[] = {
        {{0x7F}, 1, false, 127},
        {{0xFF}, 1, false, 255},
        {{0xFF}, 1, true, -127},
        {{0x12, 0x34}, 2, false, 0x1234},
        {{0x80, 0x05}, 2, true, -5},
        {{0x00, 0x05}, 2, true, 5},
        {{0x80, 0x00}, 2, true, 0},
        {{0x80, 0x00, 0x0A}, 3, true, -10},
        {{0x00, 0x00, 0x0A}, 3, true, 10},
        {{0x01, 0x00, 0x00}, 3, false, 65536},
        {{0x00, 0x01, 0x02, 0x03}, 4, false, 0x010203},
        {{0x80, 0x00, 0x00, 0x07}, 4, true, -7},
        {{0x12, 0x34}, 0, false, 0},
        {{0x12, 0x34, 0, 0, 0}, 5, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frameValue(c.bytes.data(), c.width, c.isSigned), c.value) << c.width << " " << c.value;

    // Bit n of a byte, counted from the least significant bit. Positions outside 0–7 read as 0.
    EXPECT_EQ(frameBit(0x01, 0), 1);
    EXPECT_EQ(frameBit(0x80, 7), 1);
    EXPECT_EQ(frameBit(0x80, 6), 0);
    EXPECT_EQ(frameBit(0xFF, -1), 0);
    EXPECT_EQ(frameBit(0xFF, 8), 0);
}

TEST(LiveFrame, TheSimulatorPlacesFieldsWhereTheMachineDoes)
{
    LiveSample s = recording();
    ASSERT_TRUE(s.setItem(314, -5));
    ASSERT_TRUE(s.setItem(302, 0x0102));
    ASSERT_TRUE(s.setItem(428, 2));
    ASSERT_TRUE(s.setItem(329, 7));
    ASSERT_TRUE(s.setFlag(28, true));
    ASSERT_TRUE(s.setFlag(263, true));
    s.setTime(0x010203);
    s.setDepth(-10);
    const std::vector<std::uint8_t> f = frameOf(s);
    // Fixed byte positions: signed values are sign-magnitude, so depth -10 is 0x80 0x00 0x0A, time
    // 0x010203 fills bytes 104–106, and the frame ends with CR LF at bytes 136–137.
    EXPECT_EQ(f[0], 0xFD);
    EXPECT_EQ(f[1], 0);
    EXPECT_EQ(f[2], 138);
    EXPECT_EQ(f[3], 0x0A);
    EXPECT_EQ(f[9], 0x01);
    EXPECT_EQ(f[11], 0x02);
    EXPECT_EQ(f[13], 2);
    EXPECT_EQ(f[32], 0x80);
    EXPECT_EQ(f[33], 0x01);
    EXPECT_EQ(f[34], 0x02);
    EXPECT_EQ(f[57], 0x80);
    EXPECT_EQ(f[58], 0x05);
    EXPECT_EQ(f[104], 0x01);
    EXPECT_EQ(f[105], 0x02);
    EXPECT_EQ(f[106], 0x03);
    EXPECT_EQ(f[107], 0x80);
    EXPECT_EQ(f[108], 0x00);
    EXPECT_EQ(f[109], 0x0A);
    EXPECT_EQ(f[130], 7);
    EXPECT_EQ(f[136], 0x0D);
    EXPECT_EQ(f[137], 0x0A);

    // -12.5101° is 12° and 0.5101 × 60 = 30.606', giving "1230.6060S". -45.255° is 45° 15.3',
    // giving "04515.3000W". Both fill bytes 13–33.
    const std::vector<std::uint8_t> l = MachineSim::locationFrame(-12.5101, -45.255, 17, 64);
    const std::string text(l.begin() + 13, l.begin() + 34);
    EXPECT_EQ(text, "1230.6060S04515.3000W");
}

TEST(LiveFrame, EveryItemLandsInItsSampleFieldScaledWhereTheFrameCarriesTenths)
{
    // Item, value as the frame carries it, value the sample holds.
    struct Case {
        int id;
        int sent;
        int stored;
    };
    // Items 302, 305, 306, 401 and 427 are stored ten times larger. Values such as 70000 and
    // 100000 need fields wider than 16 bits.
    const Case cases[] = {
        {302, 1234, 12340}, {303, 55, 55},       {304, 66, 66},    {305, 77, 770},   {306, 88, 880},
        {307, 307, 307},    {308, 308, 308},     {309, 309, 309},  {313, 313, 313},  {314, -5, -5},
        {315, 15, 15},      {316, -16, -16},     {317, 17, 17},    {318, 318, 318},  {319, 319, 319},
        {320, 320, 320},    {321, 70000, 70000}, {322, 322, 322},  {324, 324, 324},  {325, 100000, 100000},
        {326, 26, 26},      {329, 29, 29},       {400, 2, 2},      {401, 800, 8000}, {402, 1234, 1234},
        {404, 404, 404},    {405, 405, 405},     {409, 409, 409},  {410, 3, 3},      {415, 5, 5},
        {416, 416, 416},    {417, 417, 417},     {418, 60, 60},    {419, 70, 70},    {420, 4, 4},
        {421, 5, 5},        {422, 6, 6},         {427, 300, 3000}, {428, 2, 2},
    };
    LiveSample s = recording();
    for (const Case& c : cases)
        ASSERT_TRUE(s.setItem(c.id, c.sent)) << c.id;
    s.setTime(37000);
    s.setDepth(-10);
    s.setLowestTorque(44);
    const std::vector<std::uint8_t> f = frameOf(s);
    EXPECT_TRUE(liveFrameRecording(f.data()));
    EXPECT_EQ(liveFrameTime(f.data()), 37000);
    EXPECT_EQ(liveFrameDepth(f.data()), -10);

    // Decoded without ApplyLiveUnit, so the unit holds the raw items and the direction split does
    // not take part.
    TPIn_Unit u(0, 0);
    storeLiveFrame(f.data(), u);
    for (const Case& c : cases)
        EXPECT_EQ(u.GetItemValue(c.id), c.stored) << c.id;
    EXPECT_EQ(u.mSet.mTorqueLowestRaw, 44);
    // Byte 13 is item 428 and also the first eight bits of flags 50 to 81.
    EXPECT_EQ(u.GetFlag(50), 0);
    // Item 428 = 2 is binary 10: flag 50 reads bit 0, which is 0, and flag 51 reads bit 1, which
    // is 1.
    EXPECT_EQ(u.GetFlag(51), 1);
}

TEST(LiveFrame, EveryFlagIsItsOwnBit)
{
    std::vector<int> ids;
    for (int id = 0; id <= 28; ++id)
        ids.push_back(id);
    for (int id : {50, 57, 58, 81, 100, 131, 163, 200, 239, 263})
        ids.push_back(id);
    // A frame with a single flag set must decode to that flag alone, so no two ids share a bit.
    for (int id : ids) {
        LiveSample s;
        ASSERT_TRUE(s.setFlag(id, true));
        TPIn_Unit u(0, 0);
        storeLiveFrame(frameOf(s).data(), u);
        for (int other : ids)
            EXPECT_EQ(u.GetFlag(other), other == id ? 1 : 0) << "set " << id << ", read " << other;
    }
    LiveSample idle;
    EXPECT_FALSE(liveFrameRecording(frameOf(idle).data()));
}

TEST(LiveFrame, TwoDirectionValuesSplitByTheirFlags)
{
    struct Case {
        int flag;    // the direction flag set
        int rawItem; // the value the frame carries
        int sent;
        int target;   // the item that takes it
        int opposite; // the item that stays 0
        int scale;
    };
    const Case cases[] = {
        {20, 302, 50, 500, 501, 10}, // chuck down: press-in force
        {19, 302, 50, 501, 500, 10}, // chuck up: extraction force
        {21, 303, 7, 502, 503, 1},   // auger rotation
        {22, 303, 7, 503, 502, 1},   // auger reverse
        {23, 304, 8, 506, 507, 1},   // chuck rotation
        {24, 304, 8, 507, 506, 1},   // chuck reverse
        {28, 305, 9, 504, 505, 10},  // auger down
        {27, 305, 9, 505, 504, 10},  // auger up
        {26, 306, 4, 508, 509, 10},  // CS down
        {25, 306, 4, 509, 508, 10},  // CS up
    };
    // The raw item goes to the target item, multiplied by the scale, depending on which direction
    // flag is set. The other item of the pair reads 0.
    for (const Case& c : cases) {
        LiveSample s = recording();
        ASSERT_TRUE(s.setFlag(c.flag, true));
        ASSERT_TRUE(s.setItem(c.rawItem, c.sent));
        TPIn_Data record;
        const TPIn_Unit& u = decodeInto(record, frameOf(s));
        EXPECT_EQ(u.GetItemValue(c.target), c.sent * c.scale) << "flag " << c.flag;
        EXPECT_EQ(u.GetItemValue(c.opposite), 0) << "flag " << c.flag;
    }
}

TEST(LiveStatus, SetValueListByPosition)
{
    LiveSample s = recording();
    ASSERT_TRUE(s.setItem(401, 800));
    ASSERT_TRUE(s.setItem(402, 1234));
    ASSERT_TRUE(s.setItem(406, 1234));
    ASSERT_TRUE(s.setItem(410, 3));
    ASSERT_TRUE(s.setItem(416, 7));
    ASSERT_TRUE(s.setItem(420, 4));
    ASSERT_TRUE(s.setItem(421, 11));
    ASSERT_TRUE(s.setItem(422, 0));
    ASSERT_TRUE(s.setItem(428, 2));
    ASSERT_TRUE(s.setItem(404, 33)); // set torque forward: the auger's outside the rotary modes
    TPIn_Data record;
    const TPIn_Unit& u = decodeInto(record, frameOf(s));

    StatusList set = list(kSetStsCount);
    // With no work method flag set, entry 0 reads "ERROR" with code 9, and the function returns
    // kNoWorkMode.
    EXPECT_EQ(writeSetStatus(set, u, kLangEnglish), kNoWorkMode);
    EXPECT_EQ(set[0].ValueText, QStringLiteral("ERROR"));
    EXPECT_EQ(set[0].Code, 9);
    EXPECT_EQ(set[4].ValueText, QStringLiteral("8000"));
    EXPECT_EQ(set[5].ValueText, QStringLiteral("123"));
    EXPECT_EQ(set[7].ValueText, QStringLiteral("33"));
    EXPECT_EQ(set[9].ValueText, QStringLiteral("123.4"));
    EXPECT_EQ(set[15].ValueText, QStringLiteral("3"));
    EXPECT_EQ(set[21].ValueText, QStringLiteral("0.7"));
    // Operation modes: the numbers in the codes and unit texts, one marked.
    EXPECT_EQ(set[1].Code, 4);
    EXPECT_EQ(set[1].UnitText, QStringLiteral("4"));
    EXPECT_EQ(set[2].UnitText, QStringLiteral("11"));
    EXPECT_EQ(set[3].UnitText, QStringLiteral("0"));
    // Entries 1–3 are weighted 1, 2 and 4, so a sum of 4 means only entry 3 is marked.
    EXPECT_EQ(set[1].Active + set[2].Active * 2 + set[3].Active * 4, 4); // item 428 = 2: entry 3 only

    // The settable mode chooses the marked entry.
    for (auto [settable, marked] : {std::pair{0, 1}, {1, 2}, {2, 3}, {3, 1}}) {
        TPIn_Unit v = u;
        ASSERT_TRUE(v.SetItemValue(428, settable));
        StatusList l = list(kSetStsCount);
        writeSetStatus(l, v, kLangEnglish);
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(l[static_cast<std::size_t>(k)].Active, k == marked ? 1 : 0) << settable;
    }

    // Work mode: the first method flag set.
    TPIn_Unit v = u;
    ASSERT_TRUE(v.SetFlag(7, 1));
    ASSERT_TRUE(v.SetFlag(10, 1));
    // Flags 7 and 10 are both set. The result, 1, and the catalogue text 5745 follow the first
    // one.
    EXPECT_EQ(writeSetStatus(set, v, kLangEnglish), 1);
    EXPECT_EQ(set[0].Code, 1);
    EXPECT_EQ(set[0].ValueText, catalogueText(kLangEnglish, 5745));

    // A shorter list takes what fits and nothing more.
    StatusList shortList = list(2);
    EXPECT_EQ(writeSetStatus(shortList, v, kLangEnglish), 1);
    EXPECT_EQ(shortList.size(), 2u);
}

TEST(LiveStatus, CurrentValueListByPosition)
{
    LiveSample s = recording();
    ASSERT_TRUE(s.setFlag(20, true)); // chuck down
    ASSERT_TRUE(s.setFlag(1, true));
    ASSERT_TRUE(s.setItem(302, 123));
    ASSERT_TRUE(s.setItem(314, -5));
    ASSERT_TRUE(s.setItem(315, -12));
    ASSERT_TRUE(s.setItem(316, 8));
    ASSERT_TRUE(s.setItem(317, 3));
    ASSERT_TRUE(s.setItem(309, 250));
    ASSERT_TRUE(s.setItem(312, 45));
    ASSERT_TRUE(s.setItem(320, 17));
    ASSERT_TRUE(s.setItem(326, 9));
    s.setTime(37000);
    s.setDepth(12345);
    TPIn_Data record;
    const TPIn_Unit& u = decodeInto(record, frameOf(s));

    StatusList now = list(kNowStsCount);
    writeNowStatus(now, u, record, 150);
    // A time of 37000 tenths is 3700 s, which reads as "01:01:40".
    EXPECT_EQ(now[0].ValueText, QStringLiteral("01:01:40"));
    EXPECT_EQ(now[1].ValueText, QStringLiteral("13.8")); // (1234 cm + 150 cm) / 100
    // Item 314 = -5 reads as "0.5" with code -1. Item 315 = -12 reads as "1.2".
    EXPECT_EQ(now[2].ValueText, QStringLiteral("0.5"));
    EXPECT_EQ(now[2].Code, -1);
    EXPECT_EQ(now[3].ValueText, QStringLiteral("1.2"));
    EXPECT_EQ(now[3].Code, 1); // negative left / right shows as 1
    EXPECT_EQ(now[17].Code, 1);
    EXPECT_EQ(now[18].Code, -1);
    // Item 302 = 123 is split into press-in force, ×10 = 1230, because flag 20 is set.
    EXPECT_EQ(now[4].ValueText, QStringLiteral("1230")); // press-in force after the split
    EXPECT_EQ(now[5].ValueText, QStringLiteral("0"));
    EXPECT_EQ(now[16].ValueText, QStringLiteral("1.7"));
    EXPECT_EQ(now[19].ValueText, QStringLiteral("0")); // no chuck up yet
    EXPECT_EQ(now[20].ValueText, QStringLiteral("1")); // chuck down once
    EXPECT_EQ(now[22].ValueText, QStringLiteral("1")); // chuck closed once
    // Item 309 = 250 becomes "25.0", item 312 = 45 becomes "4.5", and item 320 = 17 becomes "1.7".
    EXPECT_EQ(now[23].ValueText, QStringLiteral("25.0"));
    EXPECT_EQ(now[26].ValueText, QStringLiteral("4.5"));
    EXPECT_EQ(now[28].ValueText, QStringLiteral("9"));

    // A signed speed keeps its sign; an inclination of 0 is upright.
    TPIn_Unit v = u;
    ASSERT_TRUE(v.SetItemValue(312, -45));
    ASSERT_TRUE(v.SetItemValue(314, 0));
    writeNowStatus(now, v, record, 0);
    EXPECT_EQ(now[26].ValueText, QStringLiteral("-4.5"));
    EXPECT_EQ(now[2].Code, 0);
    // With no depth offset, 1234 cm shows as 12.3 m.
    EXPECT_EQ(now[1].ValueText, QStringLiteral("12.3"));
}

TEST(LocationFrame, BothHemispheresAsTheSimulatorSendsThem)
{
    const struct {
        double latitude;
        double longitude;
    } places[] = {{35.6544, 139.7447}, {-33.8688, 151.2093}, {51.5072, -0.1276}, {-22.9068, -43.1729}};
    // Four places, one for each combination of north/south and east/west.
    for (const auto& p : places) {
        const std::vector<std::uint8_t> f = MachineSim::locationFrame(p.latitude, p.longitude, 17, 64);
        ASSERT_EQ(f.size(), static_cast<std::size_t>(kLocationFrameLength));
        const std::optional<GeoPosition> got = decodeLocationFrame(f.data());
        ASSERT_TRUE(got);
        // Ten-thousandths of a minute: within 2e-6 degrees.
        EXPECT_NEAR(got->latitude, p.latitude, 2e-6);
        EXPECT_NEAR(got->longitude, p.longitude, 2e-6);
    }
}

TEST(LocationFrame, DigitGroups)
{
    // The digit groups sit at fixed offsets: latitude degrees at 13, minutes at 15, and four
    // fraction digits at 18; longitude's three degree digits at 23, minutes at 26, and fraction at
    // 29.
    std::vector<std::uint8_t> f = MachineSim::locationFrame(0.0, 0.0, 17, 64);
    auto put = [&f](int at, const char* digits) {
        for (int i = 0; digits[i]; ++i)
            f[static_cast<std::size_t>(at + i)] = static_cast<std::uint8_t>(digits[i]);
    };
    EXPECT_FALSE(decodeLocationFrame(f.data())); // all zero: no position

    put(13, "12");
    put(15, "30");
    put(18, "6000");
    put(23, "045");
    put(26, "15");
    put(29, "3000");
    std::optional<GeoPosition> got = decodeLocationFrame(f.data());
    ASSERT_TRUE(got);
    // 12 + 30.6/60 = 12.51 and 45 + 15.3/60 = 45.255. The hemisphere bytes are still zero here, so
    // both come out positive.
    EXPECT_DOUBLE_EQ(got->latitude, 12.51);
    EXPECT_DOUBLE_EQ(got->longitude, 45.255);

    // A group that is no number counts as 0.
    put(26, "1x");
    put(18, " 600");
    got = decodeLocationFrame(f.data());
    ASSERT_TRUE(got);
    // The minutes group " 600" counts as 0, so latitude is 12 + 30/60. The group "1x" drops the
    // longitude minutes, leaving only the 0.3000 fraction.
    EXPECT_DOUBLE_EQ(got->latitude, 12.5);
    EXPECT_DOUBLE_EQ(got->longitude, 45.0 + 3000 / 600000.0);
}
