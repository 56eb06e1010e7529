/*
 * Tests for a single sample's item-id and flag-index access, the block copies of its time and
 * depth, copying, Clear, and the scale unit's label and factor. GetItemValue maps each id to a
 * stored field, a read-only alias or 0. SetItemValue and SetFlag return false for ids without
 * storage. storedIds and flagIndexes list the writable ranges, and filledSample fills them with
 * distinct values so that a misrouted id shows up as a wrong number.
 */
#include "core/data/PInUnit.h"
#include "core/data/ScaleUnit.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

using namespace talvero;

namespace {

// Every id that a sample stores, and so can be set and read back.
std::vector<int> storedIds()
{
    std::vector<int> ids;
    for (int id = 302; id <= 329; ++id)
        ids.push_back(id);
    for (int id = 400; id <= 422; ++id)
        ids.push_back(id);
    for (int id = 500; id <= 513; ++id)
        ids.push_back(id);
    for (int id : {427, 428, 520, 527, 528})
        ids.push_back(id);
    return ids;
}

// The four flag ranges SetFlag accepts; indexes outside them are refused and read 1.
std::vector<int> flagIndexes()
{
    std::vector<int> idx;
    for (int i = 0; i <= 28; ++i)
        idx.push_back(i);
    for (int i = 50; i <= 81; ++i)
        idx.push_back(i);
    for (int i = 100; i <= 163; ++i)
        idx.push_back(i);
    for (int i = 200; i <= 263; ++i)
        idx.push_back(i);
    return idx;
}

// A sample whose every stored value is distinct and non-zero.
TPIn_Unit filledSample()
{
    TPIn_Unit u(777, 4321);
    // Values count up from 1000 in storedIds order, and ItemIdAccessTable repeats this order to
    // know what each id holds.
    int v = 1000;
    for (int id : storedIds()) {
        EXPECT_TRUE(u.SetItemValue(id, v++));
    }
    for (int i : flagIndexes()) {
        EXPECT_TRUE(u.SetFlag(i, 1));
    }
    u.mSet.mTorqueLowestRaw = 55;
    u.mCur.mWaterTotal = 12.5;
    u.mCur.mAcqTime = 1700000000;
    return u;
}

} // namespace

// Every id reads 0 on a new sample except 300 and 627–633, which return the sample's time. Flags
// inside the known ranges read 0 and all others read 1.
TEST(PInUnit, NewSampleReadsZeroAndUnknownFlagsReadOne)
{
    TPIn_Unit u(12, 34);
    EXPECT_EQ(u.mTime, 12);
    EXPECT_EQ(u.mDepth, 34);
    for (int id = -5; id <= 800; ++id) {
        if (id == 300 || (id >= 627 && id <= 633))
            continue;
        EXPECT_EQ(u.GetItemValue(id), 0) << "id " << id;
    }
    const auto flags = flagIndexes();
    const std::set<int> flagSet(flags.begin(), flags.end());
    for (int i = -3; i <= 300; ++i)
        EXPECT_EQ(u.GetFlag(i), flagSet.count(i) ? 0 : 1) << "flag " << i;
    EXPECT_EQ(u.mCur.mWaterTotal, 0.0);
    EXPECT_EQ(u.mCur.mAcqTime, 0);
}

TEST(PInUnit, ItemIdAccessTable)
{
    const TPIn_Unit u = filledSample();
    // Stored ids read back what was stored.
    int v = 1000;
    for (int id : storedIds())
        EXPECT_EQ(u.GetItemValue(id), v++) << "id " << id;

    // Aliases read other fields: 526, 600–608 and 700 give item 500, 609–617 and 701 give 502, and
    // 618–626 and 702 give 506.
    const int force = u.GetItemValue(500);
    const int agTorque = u.GetItemValue(502);
    const int chuckTorque = u.GetItemValue(506);
    struct Alias {
        int first, last, expected;
    };
    // 301 reads 0 although the depth is 4321, and every gap between stored ranges reads 0.
    const Alias aliases[] = {
        {300, 300, 777},      {301, 301, 0},           {526, 526, force}, {600, 608, force},
        {609, 617, agTorque}, {618, 626, chuckTorque}, {627, 633, 777},   {700, 700, force},
        {701, 701, agTorque}, {702, 702, chuckTorque}, {703, 714, 0},     {423, 426, 0},
        {514, 518, 0},        {521, 525, 0},           {429, 499, 0},     {529, 599, 0},
        {634, 699, 0},        {715, 1000, 0},          {0, 299, 0},       {-100, -1, 0},
    };
    for (const Alias& a : aliases) {
        for (int id = a.first; id <= a.last; ++id)
            EXPECT_EQ(u.GetItemValue(id), a.expected) << "id " << id;
    }
    EXPECT_EQ(u.GetItemValue(519), 1700000000);
}

TEST(PInUnit, IdsWithoutStorageCannotBeSet)
{
    TPIn_Unit u(0, 0);
    // Read-only aliases such as 300, 519 and 526 refuse writes just as unknown ids do, and flag
    // indexes just outside each range are refused too.
    for (int id : {-1, 0, 300, 301, 423, 426, 514, 515, 518, 519, 521, 526, 600, 700, 1000})
        EXPECT_FALSE(u.SetItemValue(id, 5)) << "id " << id;
    for (int i : {-1, 29, 49, 82, 99, 164, 199, 264})
        EXPECT_FALSE(u.SetFlag(i, 0)) << "flag " << i;
}

TEST(PInUnit, AcquisitionTimeItemIsLow32Bits)
{
    TPIn_Unit u(0, 0);
    u.mCur.mAcqTime = (std::int64_t(3) << 32) + 42;
    // Only the low 32 bits are returned, as a signed value, so 0xFFFFFFFF reads −1.
    EXPECT_EQ(u.GetItemValue(519), 42);
    u.mCur.mAcqTime = (std::int64_t(1) << 32) + 0xFFFFFFFFLL;
    EXPECT_EQ(u.GetItemValue(519), -1);
}

// GetDepth divides millimetres by 10 toward zero: −15 gives −1, −5 gives 0 and 1234 gives 123.
TEST(PInUnit, GraphDepthTruncatesTowardZero)
{
    const struct {
        int mm, cm;
    } cases[] = {{-5, 0}, {-15, -1}, {1234, 123}, {0, 0}, {9, 0}, {-1000, -100}};
    for (const auto& c : cases) {
        TPIn_Unit u(0, c.mm);
        EXPECT_EQ(u.GetDepth(), c.cm) << c.mm;
        EXPECT_EQ(u.GetItemValue(301), 0);
    }
}

// SetTime and SetDepth write all four block copies. A copy rebuilds those copies from the sample's
// time and depth, so the block fields changed just before are not carried over. Item values, flags
// and the extra fields are carried over.
TEST(PInUnit, SettersAndCopiesKeepBlockCopiesInStep)
{
    TPIn_Unit u = filledSample();
    u.SetTime(90);
    u.SetDepth(-40);
    for (auto [t, d] : {std::pair{u.mSts.mTime, u.mSts.mDepth},
                        {u.mMeas.mTime, u.mMeas.mDepth},
                        {u.mSet.mTime, u.mSet.mDepth},
                        {u.mCur.mTime, u.mCur.mDepth}}) {
        EXPECT_EQ(t, 90);
        EXPECT_EQ(d, -40);
    }

    u.mSts.mTime = 1;
    u.mMeas.mDepth = 2;
    u.mSet.mTime = 3;
    u.mCur.mDepth = 4;
    const TPIn_Unit copy(u);
    for (auto [t, d] : {std::pair{copy.mSts.mTime, copy.mSts.mDepth},
                        {copy.mMeas.mTime, copy.mMeas.mDepth},
                        {copy.mSet.mTime, copy.mSet.mDepth},
                        {copy.mCur.mTime, copy.mCur.mDepth}}) {
        EXPECT_EQ(t, 90);
        EXPECT_EQ(d, -40);
    }
    for (int id = 0; id <= 800; ++id)
        EXPECT_EQ(copy.GetItemValue(id), u.GetItemValue(id)) << "id " << id;
    for (int i : flagIndexes())
        EXPECT_EQ(copy.GetFlag(i), 1);
    EXPECT_EQ(copy.mCur.mWaterTotal, 12.5);
    EXPECT_EQ(copy.mSet.mTorqueLowestRaw, 55);

    TPIn_Unit assigned(0, 0);
    assigned = u;
    EXPECT_EQ(assigned.mCur.mDepth, -40);
    EXPECT_EQ(assigned.GetItemValue(528), u.GetItemValue(528));
}

TEST(PInUnit, ClearZeroesValuesButKeepsTimeDepthAndAcquisitionTime)
{
    TPIn_Unit u = filledSample();
    u.Clear();
    EXPECT_EQ(u.mTime, 777);
    EXPECT_EQ(u.mDepth, 4321);
    EXPECT_EQ(u.mCur.mAcqTime, 1700000000);
    for (int id : storedIds())
        EXPECT_EQ(u.GetItemValue(id), 0) << "id " << id;
    for (int i : flagIndexes())
        EXPECT_EQ(u.GetFlag(i), 0) << "flag " << i;
    EXPECT_EQ(u.mSet.mTorqueLowestRaw, 0);
    EXPECT_EQ(u.mCur.mWaterTotal, 0.0);
}

// The label shows at most two decimal steps each way, so exponent 3 still reads [1/100 …] and −3
// reads [x100 …]. The factor stays 10 to the exponent, for example 1000 and 0.001.
TEST(ScaleUnit, LabelsAndFactors)
{
    const struct {
        int exponent;
        const char* label;
        double factor;
    } cases[] = {
        {0, "[L/min]", 1.0},          {2, "[1/100 L/min]", 100.0}, {1, "[1/10 L/min]", 10.0},
        {3, "[1/100 L/min]", 1000.0}, {-1, "[x10 L/min]", 0.1},    {-2, "[x100 L/min]", 0.01},
        {-3, "[x100 L/min]", 0.001},
    };
    for (const auto& c : cases) {
        TScaleUnit s;
        // Assign returns the label it sets.
        EXPECT_EQ(s.Assign(QStringLiteral("L/min"), c.exponent), QString::fromUtf8(c.label));
        EXPECT_EQ(s.GetLabel(), QString::fromUtf8(c.label));
        EXPECT_DOUBLE_EQ(s.GetFactor(), c.factor) << c.exponent;
    }
    EXPECT_EQ(TScaleUnit(QStringLiteral("L/min"), 2).GetFactor(), 100.0);
    EXPECT_EQ(TScaleUnit(QStringLiteral("L/min"), -1).GetFactor(), 1.0 / 10.0);
}

TEST(ScaleUnit, ExtremeExponentsStayFinite)
{
    // Labels clamp as for small exponents; the factor at INT32_MIN is exactly 0 and at INT32_MAX
    // exceeds 1e300.
    TScaleUnit big(QStringLiteral("kN"), INT32_MAX);
    TScaleUnit small(QStringLiteral("kN"), INT32_MIN);
    EXPECT_EQ(big.GetLabel(), QStringLiteral("[1/100 kN]"));
    EXPECT_EQ(small.GetLabel(), QStringLiteral("[x100 kN]"));
    EXPECT_EQ(small.GetFactor(), 0.0);
    EXPECT_GT(big.GetFactor(), 1e300);
}
