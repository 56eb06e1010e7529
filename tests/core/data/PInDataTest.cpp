/*
 * Tests for the pile record: its defaults, the live step, the loaded-sample step, reset and
 * cloning. The live step splits raw values by direction and work mode, totals water, counts chuck
 * edges and tracks the depth range. Each test appends a sample with AddUnit (or pushes one into
 * mUnits) before calling ApplyLiveUnit or ApplyLoadedUnit. Both steps work on the record's last
 * sample and update that sample and the record-wide counters together. The helpers build live
 * samples, fill every field for the clone test and compare balloons and labels member by member.
 */
#include "core/data/PInData.h"

#include "core/files/PilxWriter.h"
#include "core/platform/TextFile.h"
#include "core/settings/NVOXSetup.h"
#include "support/GoldenRecord.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

using namespace talvero;

namespace {

// Appends a live sample with the given flags set to 1 and runs the live step.
TPIn_Unit& addLive(TPIn_Data& d, int time, int depth, std::initializer_list<int> flags = {},
                   std::initializer_list<std::pair<int, int>> items = {}, bool split = true)
{
    // Flags and items are set on the just-appended sample before the live step runs, because that
    // step reads them from the last sample.
    d.AddUnit(time, depth);
    TPIn_Unit& u = *d.GetLastUnit();
    for (int f : flags) {
        EXPECT_TRUE(u.SetFlag(f, 1));
    }
    for (auto [id, v] : items) {
        EXPECT_TRUE(u.SetItemValue(id, v));
    }
    // With split false the direction and work-mode distribution is skipped, but chuck edges and
    // the depth range are still counted.
    d.ApplyLiveUnit(split);
    // Samples sit behind unique_ptr in mUnits, so this reference stays valid across later AddUnit
    // calls; the water-total test keeps one from its first sample.
    return u;
}

// The record as a .pilx text, with its own soil column as the borehole log.
std::string pilxText(TPIn_Data& record)
{
    TNVOXSetup settings;
    settings.SetDefault(0);
    TextWriter out;
    // The record's own mHistogram is passed as the soil column, so a histogram shared between a
    // clone and its original would show up in this text.
    writePilxText(out, settings, record, &record.mHistogram);
    return out.bytes().toStdString();
}

// A record in which every field differs from a new record's, also those
// that no file holds.
void fillEveryField(TPIn_Data& d)
{
    // goldenrecord::fill supplies the samples, kRows of them as the clone test checks, and the
    // lines after it give the remaining fields non-default values.
    goldenrecord::fill(d);
    d.mPileNum = 7;
    // mLastTime and mLastDepth take the last row's values, as AddUnit would have left them after
    // the final sample.
    d.mLastTime = goldenrecord::timeTenths(goldenrecord::kRows - 1);
    d.mLastDepth = goldenrecord::depthMm(goldenrecord::kRows - 1);
    d.mResumeTime = 600;
    d.mResumeDepth = 1200;
    d.mWaterTotal = 512.75;
    d.mChuckUpCount = 3;
    d.mChuckDownCount = 4;
    d.mChuckOpenCount = 5;
    d.mChuckCloseCount = 6;
    d.mStartDepth = 30;
    d.mMinDepth = -2;
    d.mMaxDepth = 253;
    d.mLatitude = 35.25;
    d.mLongitude = -139.5;
    d.mTimeColumn = 0;
    d.mPilerName = QStringLiteral("SP-150");
    d.mPilerNumber = QStringLiteral("0421");
    d.mFilePath = QStringLiteral("/piles/P-12.pild");
    d.mStartDateTime = 45356.25;
    d.mRunStartDateTime = 45356.375;
    d.mTimeLabels = {{100, 600, QStringLiteral("00:01:00"), 0}, {180, 720, QStringLiteral("00:01:12"), 1}};
    d.mWaterLabels = {{100, 40, QStringLiteral("40 L"), 0}};
    d.mTimeLabelState = {180, 720, QStringLiteral("00:01:12"), 1};
    d.mWaterLabelState = {150, 55, QStringLiteral("55 L"), 1};
    // Each balloon kind gets two entries, the set one and a default one, so the clone test checks
    // list length (2 for kind 3) as well as contents. Members are offset by kind, so kind 0 has
    // mLabelX 50.
    for (int kind = 0; kind < TPIn_Data::BalloonKinds; ++kind) {
        TBalloon b;
        b.mUnused = kind;
        b.mState = 1;
        b.mAnchorX = 10 + kind;
        b.mAnchorY = 20 + kind;
        b.mElbowX = 30 + kind;
        b.mElbowY = 40 + kind;
        b.mLabelX = 50 + kind;
        b.mLabelY = 60 + kind;
        b.mTextHeight = 14;
        b.mLineColor = 0x336699;
        b.mMoved = 1;
        d.mBalloons[static_cast<std::size_t>(kind)] = {b, TBalloon{}};
    }
    // Gives the soil column a figure, a layer with description and comment lines, an N value, a
    // water level and an entry in the second block; the clone test later edits the first layer's
    // description.
    TPIn_Histogram& soil = d.mHistogram;
    soil.figures.push_back({1000, TPIn_Figure::ColourClass, QStringLiteral("Brown"), QString(), 0x336699});
    TPIn_Histogram::AddHGUnit(soil.Layers(), 0.0, 3.5, 0, 0, 1000, QStringLiteral("Fill"), true);
    soil.Layers().back().descriptionLines = {QStringLiteral("Loose")};
    soil.Layers().back().commentLines = {QStringLiteral("Brick pieces")};
    TPIn_Histogram::AddHGUnit(soil.NValues(), 1.5, 12, 0, 0, 0, QString(), false);
    TPIn_Histogram::AddHGUnit(soil.WaterLevels(), 2.0, 0, 0, 0, 0, QString(), false);
    soil.blocks[0].columnKind = 12;
    TPIn_Histogram::AddHGUnit(soil.blocks[1].second, 1.0, 8, 0, 0, 0, QString(), false);
}

// Compares all eleven TBalloon members that fillEveryField sets.
bool sameBalloon(const TBalloon& a, const TBalloon& b)
{
    return a.mUnused == b.mUnused && a.mState == b.mState && a.mAnchorX == b.mAnchorX
           && a.mAnchorY == b.mAnchorY && a.mElbowX == b.mElbowX && a.mElbowY == b.mElbowY
           && a.mLabelX == b.mLabelX && a.mLabelY == b.mLabelY && a.mTextHeight == b.mTextHeight
           && a.mLineColor == b.mLineColor && a.mMoved == b.mMoved;
}

bool sameLabel(const TGraphString& a, const TGraphString& b)
{
    // Two labels are equal when depth, value, text and flag all match.
    return a.mDepth == b.mDepth && a.mValue == b.mValue && a.mText == b.mText && a.mFlag == b.mFlag;
}

template <typename List, typename Same>
bool sameList(const List& a, const List& b, Same same)
{
    // The four-iterator std::equal also compares lengths, so lists of different size compare
    // unequal instead of being read past the end.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), same);
}

} // namespace

// The pile number and the time column start at 1, the same values Reset restores.
TEST(PInData, NewRecordDefaults)
{
    TPIn_Data d;
    EXPECT_EQ(d.mPileNum, 1);
    EXPECT_EQ(d.mTimeColumn, 1);
    EXPECT_EQ(d.GetCount(), 0);
    EXPECT_EQ(d.GetLastUnit(), nullptr);
    EXPECT_EQ(d.GetMaxDepth(), 0);
    for (const TGraphString* s : {&d.mTimeLabelState, &d.mWaterLabelState}) {
        EXPECT_EQ(s->mDepth, -1);
        EXPECT_EQ(s->mValue, 0);
        EXPECT_TRUE(s->mText.isEmpty());
        EXPECT_EQ(s->mFlag, 1);
    }
    EXPECT_EQ(d.mStartDateTime, 0.0);
    EXPECT_EQ(d.mRunStartDateTime, 0.0);
    EXPECT_TRUE(d.mFilePath.isEmpty());

    const TBalloon b;
    EXPECT_EQ(b.mUnused, -1);
    EXPECT_EQ(b.mState, -1);
    EXPECT_EQ(b.mLabelY, -1);
    EXPECT_EQ(b.mTextHeight, 12);
    EXPECT_EQ(b.mLineColor, 0);
    EXPECT_EQ(b.mMoved, 0);
}

// A raw item is copied to its first target when only flagA is 1 and to its second when only flagB
// is 1. When the two flags agree, both targets become 0. For example, raw 302 with flag 20 set
// lands in 500, and 501 reads 0.
TEST(PInData, DirectionSplitOfRawValues)
{
    struct Case {
        int raw, first, second, flagA, flagB;
    };
    // raw item, first target, second target, flag giving first, flag giving second
    const Case pairs[] = {
        {302, 500, 501, 20, 19}, {303, 502, 503, 21, 22}, {305, 504, 505, 28, 27},
        {304, 506, 507, 23, 24}, {306, 508, 509, 26, 25},
    };
    for (const Case& c : pairs) {
        const struct {
            int a, b, first, second;
        } states[] = {{1, 0, 1234, 0}, {0, 1, 0, 1234}, {1, 1, 0, 0}, {0, 0, 0, 0}};
        for (const auto& s : states) {
            TPIn_Data d;
            d.AddUnit(0, 0);
            TPIn_Unit& u = *d.GetLastUnit();
            EXPECT_TRUE(u.SetItemValue(c.raw, 1234));
            EXPECT_TRUE(u.SetItemValue(c.first, 77)); // stale values are overwritten
            EXPECT_TRUE(u.SetItemValue(c.second, 77));
            EXPECT_TRUE(u.SetFlag(c.flagA, static_cast<std::uint8_t>(s.a)));
            EXPECT_TRUE(u.SetFlag(c.flagB, static_cast<std::uint8_t>(s.b)));
            d.ApplyLiveUnit(true);
            EXPECT_EQ(u.GetItemValue(c.first), s.first) << c.raw << " a=" << s.a << " b=" << s.b;
            EXPECT_EQ(u.GetItemValue(c.second), s.second) << c.raw << " a=" << s.a << " b=" << s.b;
        }
    }
}

// A flag byte of 2 is neither on nor off, so both targets keep their old values 5 and 6 instead of
// being zeroed.
TEST(PInData, FlagByteOtherThanZeroOrOneKeepsTargets)
{
    TPIn_Data d;
    d.AddUnit(0, 0);
    TPIn_Unit& u = *d.GetLastUnit();
    EXPECT_TRUE(u.SetItemValue(302, 1234));
    EXPECT_TRUE(u.SetItemValue(500, 5));
    EXPECT_TRUE(u.SetItemValue(501, 6));
    EXPECT_TRUE(u.SetFlag(20, 2));
    d.ApplyLiveUnit(true);
    EXPECT_EQ(u.GetItemValue(500), 5);
    EXPECT_EQ(u.GetItemValue(501), 6);
}

TEST(PInData, WithoutSplitRawValuesAreNotDistributed)
{
    TPIn_Data d;
    // Item 302 is not copied and water is not totalled here, yet flag 20 still counts one down
    // edge.
    TPIn_Unit& u = addLive(d, 50, 0, {20}, {{302, 1234}, {319, 60}}, false);
    EXPECT_EQ(u.GetItemValue(500), 0);
    EXPECT_EQ(d.mWaterTotal, 0.0);
    EXPECT_EQ(d.mChuckDownCount, 1); // edges and range still counted
}

// Flag 9 or 13 at 1 sends items 404 and 405 and mTorqueLowestRaw to 512, 513 and 528. Otherwise
// they go to 510, 511 and 527, and the other side reads 0. Flag 6 alone does not select the chuck
// side.
TEST(PInData, SetTorqueSplitByRotaryWorkMode)
{
    const struct {
        std::initializer_list<int> flags;
        bool chuck;
    } modes[] = {{{13}, true}, {{9}, true}, {{9, 13}, true}, {{}, false}, {{6}, false}};
    for (const auto& m : modes) {
        TPIn_Data d;
        d.AddUnit(0, 0);
        TPIn_Unit& u = *d.GetLastUnit();
        for (int f : m.flags) {
            EXPECT_TRUE(u.SetFlag(f, 1));
        }
        EXPECT_TRUE(u.SetItemValue(404, 80));
        EXPECT_TRUE(u.SetItemValue(405, 70));
        u.mSet.mTorqueLowestRaw = 60;
        d.ApplyLiveUnit(true);
        // chuck is 1 or 0, so each expectation is the value on its own side and 0 on the other.
        const int chuck = m.chuck ? 1 : 0;
        const int auger = 1 - chuck;
        EXPECT_EQ(u.GetItemValue(512), 80 * chuck);
        EXPECT_EQ(u.GetItemValue(510), 80 * auger);
        EXPECT_EQ(u.GetItemValue(513), 70 * chuck);
        EXPECT_EQ(u.GetItemValue(511), 70 * auger);
        EXPECT_EQ(u.GetItemValue(528), 60 * chuck);
        EXPECT_EQ(u.GetItemValue(527), 60 * auger);
    }

    // Flag 9 holding 2: neither rotary nor plainly non-rotary, so no side gets it.
    TPIn_Data d;
    d.AddUnit(0, 0);
    TPIn_Unit& u = *d.GetLastUnit();
    EXPECT_TRUE(u.SetFlag(9, 2));
    EXPECT_TRUE(u.SetItemValue(404, 80));
    d.ApplyLiveUnit(true);
    EXPECT_EQ(u.GetItemValue(510), 0);
    EXPECT_EQ(u.GetItemValue(512), 0);
}

TEST(PInData, WaterTotalAcrossSamples)
{
    TPIn_Data d;
    // Water is added as rate times interval in tenths over 600. The first interval runs from the
    // record's last time of 0, so 60 × 50 / 600 = 5.0. Item 520, set to 9, reads 0 after the step.
    TPIn_Unit& first = addLive(d, 50, 0, {}, {{319, 60}, {520, 9}});
    EXPECT_DOUBLE_EQ(d.mWaterTotal, 5.0);
    EXPECT_DOUBLE_EQ(first.mCur.mWaterTotal, 5.0);
    EXPECT_EQ(first.GetItemValue(520), 0);

    // Time going back still counts the interval's length.
    TPIn_Unit& second = addLive(d, 40, 0, {}, {{319, 60}});
    // The interval is the absolute difference |40 − 50| = 10, which adds 60 × 10 / 600 = 1.0.
    EXPECT_DOUBLE_EQ(d.mWaterTotal, 6.0);
    EXPECT_DOUBLE_EQ(second.mCur.mWaterTotal, 6.0);

    // A rate of 0 adds nothing, so the third sample's own total repeats 6.0.
    TPIn_Unit& third = addLive(d, 100, 0, {}, {{319, 0}});
    EXPECT_DOUBLE_EQ(third.mCur.mWaterTotal, 6.0);
    EXPECT_DOUBLE_EQ(first.mCur.mWaterTotal, 5.0); // earlier samples keep their own totals
}

TEST(PInData, WaterTotalNeverWrapsOrDecreases)
{
    TPIn_Data d;
    // 2e9 tenths at 2e9 L/min overflows 32 bits; the total must still grow.
    addLive(d, 2000000000, 0, {}, {{319, 2000000000}});
    // The expected total is the same product taken in double; a later negative rate leaves the
    // total where it was rather than lowering it.
    EXPECT_DOUBLE_EQ(d.mWaterTotal, 2000000000.0 * 2000000000.0 / 600.0);
    const double before = d.mWaterTotal;
    addLive(d, 2000000100, 0, {}, {{319, -500}});
    EXPECT_EQ(d.mWaterTotal, before);
    EXPECT_EQ(d.GetLastUnit()->mCur.mWaterTotal, before);
}

// The first sample counts as an open edge when flag 1 is clear and as a close edge when it is set.
// Flags 19 and 20 count up and down edges when they turn on.
TEST(PInData, ChuckEdgeCounts)
{
    {
        TPIn_Data d;
        addLive(d, 0, 0);
        EXPECT_EQ(d.mChuckOpenCount, 1);
        EXPECT_EQ(d.mChuckCloseCount, 0);
    }
    {
        TPIn_Data d;
        addLive(d, 0, 0, {1, 19});
        EXPECT_EQ(d.mChuckOpenCount, 0);
        EXPECT_EQ(d.mChuckCloseCount, 1);
        EXPECT_EQ(d.mChuckUpCount, 1);
    }
    TPIn_Data d;
    addLive(d, 0, 0, {1});         // close
    addLive(d, 1, 0, {1, 20});     // down
    addLive(d, 2, 0, {1, 20});     // still down: no edge
    addLive(d, 3, 0, {});          // open
    addLive(d, 4, 0, {19});        // up
    addLive(d, 5, 0, {1, 19, 20}); // close, down again
    // Closes come at the first and last samples and the one open at the fourth. Downs come at the
    // second and last samples, and the one up at the fifth, where flag 19 turns on.
    EXPECT_EQ(d.mChuckCloseCount, 2);
    EXPECT_EQ(d.mChuckOpenCount, 1);
    EXPECT_EQ(d.mChuckDownCount, 2);
    EXPECT_EQ(d.mChuckUpCount, 1);
    // The counts are the record's; the sample ids read 0.
    for (int id = 515; id <= 518; ++id)
        EXPECT_EQ(d.GetLastUnit()->GetItemValue(id), 0);
}

// Depths are millimetres divided by 10 toward zero, so 1500 gives 150 and −300 gives −30.
// GetMaxDepth adds mStartDepth to mMaxDepth: 150 + 20 = 170.
TEST(PInData, DepthRangeInGraphUnits)
{
    TPIn_Data d;
    addLive(d, 0, 1500);
    addLive(d, 1, -300);
    EXPECT_EQ(d.mMaxDepth, 150);
    EXPECT_EQ(d.mMinDepth, -30);
    d.mStartDepth = 20;
    EXPECT_EQ(d.GetMaxDepth(), 170);

    TPIn_Data above;
    above.mStartDepth = 35;
    // −5 mm truncates to 0, so with every sample at or above zero mMaxDepth stays 0 and only the
    // start depth is returned.
    addLive(above, 0, -5);
    addLive(above, 1, -2000);
    EXPECT_EQ(above.mMaxDepth, 0);
    EXPECT_EQ(above.mMinDepth, -200);
    EXPECT_EQ(above.GetMaxDepth(), 35);

    TPIn_Data extreme;
    extreme.mStartDepth = INT32_MAX;
    extreme.AddUnit(0, 100);
    EXPECT_EQ(extreme.GetMaxDepth(), INT32_MAX);
}

TEST(PInData, AddUnitAndResumeMarks)
{
    TPIn_Data d;
    // MarkResume copies mLastTime and mLastDepth, which AddUnit keeps current; before any sample
    // both are 0.
    d.MarkResume();
    EXPECT_EQ(d.mResumeTime, 0);
    EXPECT_EQ(d.mResumeDepth, 0);
    d.AddUnit(120, 3400);
    EXPECT_EQ(d.mLastTime, 120);
    EXPECT_EQ(d.mLastDepth, 3400);
    EXPECT_EQ(d.GetLastUnit()->mTime, 120);
    d.AddUnit(130, 3500);
    d.MarkResume();
    EXPECT_EQ(d.mResumeTime, 130);
    EXPECT_EQ(d.mResumeDepth, 3500);
}

// ApplyLoadedUnit returns whether the depth range changed. It is true for 1000 mm (max 100), false
// for 800 mm inside the range and true for −10 mm (min −1); on an empty record it is false. Loaded
// samples get water totals and chuck counts but no direction split.
TEST(PInData, ApplyLoadedUnitReportsRangeChanges)
{
    TPIn_Data d;
    EXPECT_FALSE(d.ApplyLoadedUnit());

    // The sample is pushed straight into mUnits without AddUnit, and ApplyLoadedUnit still sets
    // mLastTime and mLastDepth from it.
    d.mUnits.push_back(std::make_unique<TPIn_Unit>(50, 1000));
    EXPECT_TRUE(d.mUnits.back()->SetItemValue(319, 60));
    EXPECT_TRUE(d.mUnits.back()->SetItemValue(302, 99));
    EXPECT_TRUE(d.mUnits.back()->SetFlag(20, 1));
    EXPECT_TRUE(d.ApplyLoadedUnit());
    EXPECT_EQ(d.mMaxDepth, 100);
    EXPECT_EQ(d.mLastTime, 50);
    EXPECT_EQ(d.mLastDepth, 1000);
    EXPECT_DOUBLE_EQ(d.mWaterTotal, 5.0);
    EXPECT_DOUBLE_EQ(d.GetLastUnit()->mCur.mWaterTotal, 5.0);
    EXPECT_EQ(d.GetLastUnit()->GetItemValue(500), 0); // no direction split
    EXPECT_EQ(d.mChuckDownCount, 1);
    EXPECT_EQ(d.mChuckOpenCount, 1);

    d.mUnits.push_back(std::make_unique<TPIn_Unit>(60, 800));
    EXPECT_FALSE(d.ApplyLoadedUnit());
    EXPECT_EQ(d.mLastTime, 60);
    d.mUnits.push_back(std::make_unique<TPIn_Unit>(70, -10));
    EXPECT_TRUE(d.ApplyLoadedUnit()); // -10 mm is graph depth -1
    EXPECT_EQ(d.mMinDepth, -1);
}

TEST(PInData, ResetEmptiesThePileButKeepsIdentityAndLabels)
{
    TPIn_Data d;
    addLive(d, 50, 1500, {}, {{319, 60}});
    d.MarkResume();
    d.mPileNum = 7;
    d.mStartDepth = 30;
    d.mLatitude = 35.5;
    d.mLongitude = 139.1;
    d.mTimeColumn = 0;
    d.mFilePath = QStringLiteral("/tmp/a.pilx");
    d.mPilerName = QStringLiteral("piler");
    d.mPilerNumber = QStringLiteral("42");
    d.mStartDateTime = 45000.5;
    d.mRunStartDateTime = 45000.6;
    d.mTimeLabels.push_back(TGraphString{100, 600, QStringLiteral("00:01:00.0"), 0});
    d.mTimeLabelState.mDepth = 200;
    for (auto& list : d.mBalloons)
        list.emplace_back();

    // Reset drops the samples, counters, depth range, position, path and balloons, and restores
    // pile number 1 and time column 1. Piler name and number, both start times, the time labels
    // and the label state survive.
    d.Reset();
    EXPECT_EQ(d.GetCount(), 0);
    EXPECT_EQ(d.mPileNum, 1);
    EXPECT_EQ(d.mLastTime, 0);
    EXPECT_EQ(d.mLastDepth, 0);
    EXPECT_EQ(d.mResumeTime, 0);
    EXPECT_EQ(d.mResumeDepth, 0);
    EXPECT_EQ(d.mWaterTotal, 0.0);
    EXPECT_EQ(d.mChuckOpenCount, 0);
    EXPECT_EQ(d.mStartDepth, 0);
    EXPECT_EQ(d.mMaxDepth, 0);
    EXPECT_EQ(d.mLatitude, 0.0);
    EXPECT_EQ(d.mLongitude, 0.0);
    EXPECT_EQ(d.mTimeColumn, 1);
    EXPECT_TRUE(d.mFilePath.isEmpty());
    for (const auto& list : d.mBalloons)
        EXPECT_TRUE(list.empty());
    EXPECT_EQ(d.mPilerName, QStringLiteral("piler"));
    EXPECT_EQ(d.mPilerNumber, QStringLiteral("42"));
    EXPECT_EQ(d.mStartDateTime, 45000.5);
    EXPECT_EQ(d.mRunStartDateTime, 45000.6);
    EXPECT_EQ(d.mTimeLabels.size(), 1u);
    EXPECT_EQ(d.mTimeLabelState.mDepth, 200);
}

TEST(PInData, OperationsOnAnEmptyRecordDoNothing)
{
    TPIn_Data d;
    // With no sample the live step changes no counter, and GetMaxDepth returns the start depth
    // even when it is negative.
    d.ApplyLiveUnit(true);
    EXPECT_EQ(d.mChuckOpenCount, 0);
    EXPECT_EQ(d.mWaterTotal, 0.0);
    d.mStartDepth = -40;
    EXPECT_EQ(d.GetMaxDepth(), -40);
}

// A print snapshot of a pile that no file holds takes a clone: it must show
// what the record shows, and the preview's changes to it, or the record's
// later samples, must stay on their own side.
TEST(PInData, ACloneHoldsEveryFieldAndIsARecordOfItsOwn)
{
    TPIn_Data original;
    fillEveryField(original);
    // The text is taken before cloning and again after the clone is changed, so any state shared
    // with the clone would show up as a difference.
    const std::string written = pilxText(original);
    const std::unique_ptr<TPIn_Data> clone = clonePileRecord(original);
    ASSERT_NE(clone, nullptr);

    EXPECT_EQ(pilxText(*clone), written);
    // What the file does not hold: the print reads the labels, balloons,
    // start depth and path; the water total to its fraction; the resume
    // offsets and the depth range go on with live samples.
    EXPECT_EQ(clone->mFilePath, original.mFilePath);
    EXPECT_EQ(clone->mStartDepth, original.mStartDepth);
    EXPECT_EQ(clone->mWaterTotal, original.mWaterTotal);
    EXPECT_EQ(clone->mResumeTime, original.mResumeTime);
    EXPECT_EQ(clone->mResumeDepth, original.mResumeDepth);
    EXPECT_EQ(clone->mMinDepth, original.mMinDepth);
    EXPECT_EQ(clone->mMaxDepth, original.mMaxDepth);
    EXPECT_TRUE(sameList(clone->mTimeLabels, original.mTimeLabels, sameLabel));
    EXPECT_TRUE(sameList(clone->mWaterLabels, original.mWaterLabels, sameLabel));
    EXPECT_TRUE(sameLabel(clone->mTimeLabelState, original.mTimeLabelState));
    EXPECT_TRUE(sameLabel(clone->mWaterLabelState, original.mWaterLabelState));
    for (int kind = 0; kind < TPIn_Data::BalloonKinds; ++kind) {
        const auto k = static_cast<std::size_t>(kind);
        EXPECT_TRUE(sameList(clone->mBalloons[k], original.mBalloons[k], sameBalloon)) << kind;
    }

    // Changed through and through, the clone leaves the original as it was.
    clone->AddUnit(9000, 9000);
    clone->mUnits.front()->mCur.mAcqTime = 1;
    EXPECT_TRUE(clone->mUnits[1]->SetItemValue(500, 4242));
    clone->mBalloons[0].front().mLabelX = 999;
    clone->mBalloons[3].clear();
    clone->mTimeLabels.front().mText = QStringLiteral("changed");
    clone->mHistogram.Layers().front().descriptionLines = {QStringLiteral("changed")};
    EXPECT_EQ(pilxText(original), written);
    // The original keeps its kRows samples although the clone gained one.
    EXPECT_EQ(original.GetCount(), goldenrecord::kRows);
    EXPECT_EQ(original.mBalloons[0].front().mLabelX, 50);
    EXPECT_EQ(original.mBalloons[3].size(), 2u);
    EXPECT_EQ(original.mTimeLabels.front().mText, QStringLiteral("00:01:00"));
}
