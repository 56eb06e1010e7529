/*
 * Checks that the batch helpers for estimate entries leave soil-column entries identical, field
 * for field, to what TPIn_Histogram::AddHGUnit writes. One test appends entries built with
 * estimateEntry through appendEntries and compares them with per-entry AddHGUnit calls on a copy
 * of the same list. The other rewrites a used entry with assignEstimate and compares it with a
 * fresh estimateEntry.
 */
#include "core/ppt/EstimateEntries.h"

#include <gtest/gtest.h>

using namespace talvero;

namespace {

void expectSame(const TPIn_HGUnit& a, const TPIn_HGUnit& b, const char* what)
{
    EXPECT_EQ(a.marked, b.marked) << what;
    EXPECT_EQ(a.current, b.current) << what;
    EXPECT_EQ(a.depth, b.depth) << what;
    EXPECT_EQ(a.value, b.value) << what;
    EXPECT_EQ(a.admixtureId, b.admixtureId) << what;
    EXPECT_EQ(a.qualityId, b.qualityId) << what;
    EXPECT_EQ(a.baseId, b.baseId) << what;
    EXPECT_EQ(a.descriptionLines, b.descriptionLines) << what;
    EXPECT_EQ(a.commentLines, b.commentLines) << what;
}

// Zero, fractional, negative and large pairs, so a difference between the two paths in rounding or
// sign would show up.
const std::pair<double, double> kEstimates[] = {{0.0, 0.0},     {50.0, 289.0},     {1.15, 394.0},
                                                {-5.0, -250.0}, {8000.0, 12345.0}, {0.29, 7.0}};

} // namespace

// The estimations append and rewrite entries without calling AddHGUnit once
// per entry; what they leave must be what AddHGUnit would have left.
TEST(EstimateEntries, BatchAppendLeavesWhatAddHGUnitLeaves)
{
    // Both lists start from one entry flagged marked and current, so the comparison also covers
    // what each path does to an entry already there.
    HGUnitList byAdd{TPIn_HGUnit{}};
    byAdd.front().marked = 1;
    byAdd.front().current = 1;
    HGUnitList byBatch = byAdd;
    std::vector<TPIn_HGUnit> entries;
    for (auto [depth, value] : kEstimates) {
        TPIn_Histogram::AddHGUnit(byAdd, depth, value, 0, 0, 0, QString(), false);
        entries.push_back(estimateEntry(depth, value));
    }
    appendEntries(byBatch, std::move(entries));
    // Stops before indexing if the sizes differ.
    ASSERT_EQ(byBatch.size(), byAdd.size());
    for (std::size_t i = 0; i < byAdd.size(); ++i)
        expectSame(byBatch[i], byAdd[i], "batch");
}

TEST(EstimateEntries, RewrittenEntryEqualsANewOne)
{
    for (auto [depth, value] : kEstimates) {
        // Stale flags, admixture id and text lines that assignEstimate must clear to match a fresh
        // entry.
        TPIn_HGUnit used;
        used.marked = 1;
        used.current = 1;
        used.admixtureId = 3;
        used.descriptionLines = QStringList{QStringLiteral("old"), QStringLiteral("text")};
        used.commentLines = QStringList{QStringLiteral("note")};
        assignEstimate(used, depth, value);
        expectSame(used, estimateEntry(depth, value), "rewritten");
    }
}
