/*
 * Tests the soil column model's static list operations and its per-block layout. AddHGUnit appends
 * an entry with rounded depths and makes it the only current one. DeleteCurrent, DeleteMarked and
 * DeleteOverlaps remove entries. SortByDepth reorders whole entries, and GetMaxDepth scans a
 * block's three lists. GetLayerText and FindFigure read the figure catalogue that the layer ids
 * point into. Clear empties chosen lists, and the memo helpers convert between stored lines and
 * editor text.
 */
#include "core/soil/PInHistogram.h"

#include <gtest/gtest.h>

using namespace talvero;

namespace {

// Collects the depths in list order, so order checks compare plain integers.
std::vector<int> depthsOf(const HGUnitList& list)
{
    std::vector<int> depths;
    for (const TPIn_HGUnit& u : list)
        depths.push_back(u.depth);
    return depths;
}

// Entries tagged through their admixture id so that order can be followed.
HGUnitList tagged(std::initializer_list<std::pair<int, int>> depthsAndTags)
{
    HGUnitList list;
    for (auto [depth, tag] : depthsAndTags) {
        TPIn_HGUnit u;
        u.depth = depth;
        u.admixtureId = tag;
        list.push_back(u);
    }
    return list;
}

// Builds layer entries whose top is stored in depth and whose bottom in value, the way the overlap
// and max-depth code reads them.
HGUnitList layers(std::initializer_list<std::pair<int, int>> ranges)
{
    HGUnitList list;
    for (auto [top, bottom] : ranges) {
        TPIn_HGUnit u;
        u.depth = top;
        u.value = bottom;
        list.push_back(u);
    }
    return list;
}

// A bare figure with only id, kind and name, enough for lookups and layer text.
TPIn_Figure figure(int id, int kind, const char* name)
{
    TPIn_Figure f;
    f.id = id;
    f.kind = kind;
    f.name = QString::fromUtf8(name);
    return f;
}

} // namespace

// A fresh column has no figures. Each block has three empty lists and column kind -1, meaning no
// kind has been chosen.
TEST(SoilColumn, NewColumnIsEmptyAndUnchosen)
{
    TPIn_Histogram h;
    EXPECT_TRUE(h.figures.empty());
    for (const TPIn_Soil& block : h.blocks) {
        EXPECT_TRUE(block.first.empty());
        EXPECT_TRUE(block.second.empty());
        EXPECT_TRUE(block.third.empty());
        EXPECT_EQ(block.columnKind, -1);
    }
}

TEST(SoilColumn, AddRoundsDepthsAndMarksOnlyTheNewEntryCurrent)
{
    struct Case {
        double depth, value;
        bool scale;
        int wantDepth, wantValue;
    };
    const Case cases[] = {
        {1.234, 2.0, true, 123, 200}, {-0.004, 0.0, true, 0, 0}, // truncation toward zero after adding 0.005
        {1.15, 2.29, true, 115, 229},                            // binary representation must not lose a unit
        {0.29, 0.295, true, 29, 30},  {2.0, 12.7, false, 200, 12}, // an N value keeps its integer part
        {3.0, -2.7, false, 300, -2},  {-1.5, -1.5, true, -149, -149},
    };
    for (const Case& c : cases) {
        HGUnitList list;
        TPIn_Histogram::AddHGUnit(list, c.depth, c.value, 4, 5, 6, QStringLiteral("x"), c.scale);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].depth, c.wantDepth) << c.depth;
        EXPECT_EQ(list[0].value, c.wantValue) << c.value;
    }

    // Adding an entry clears current and marked on all earlier entries, so only the new one is
    // selected.
    HGUnitList list;
    TPIn_Histogram::AddHGUnit(list, 1.0, 2.0, 1, 2, 3, QStringLiteral("sand"), true);
    list[0].marked = 1;
    TPIn_Histogram::AddHGUnit(list, 0.5, 1.0, -1, -1, 7, QString(), true);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].current, 0);
    EXPECT_EQ(list[0].marked, 0);
    EXPECT_EQ(list[1].current, 1);
    EXPECT_EQ(list[1].marked, 0);
    EXPECT_EQ(list[0].descriptionLines, QStringList{QStringLiteral("sand")});
    EXPECT_EQ(list[1].descriptionLines, QStringList{QString()}); // one empty line, not none
    EXPECT_TRUE(list[1].commentLines.isEmpty());
    EXPECT_EQ(list[1].admixtureId, -1);
    EXPECT_EQ(list[1].baseId, 7);
    EXPECT_EQ(depthsOf(list), (std::vector<int>{100, 50})); // appended, not sorted
}

// DeleteCurrent removes only the first current entry, and does nothing when none is current.
// DeleteMarked removes all marked entries, so a second call finds nothing.
TEST(SoilColumn, DeleteCurrentAndMarked)
{
    HGUnitList list = tagged({{100, 1}, {200, 2}, {300, 3}, {400, 4}});
    TPIn_Histogram::DeleteCurrent(list);
    EXPECT_EQ(list.size(), 4u); // nothing current: nothing removed

    list[1].current = 1;
    list[3].current = 1;
    TPIn_Histogram::DeleteCurrent(list);
    EXPECT_EQ(depthsOf(list), (std::vector<int>{100, 300, 400})); // only the first current one

    list[0].marked = 1;
    list[2].marked = 1;
    TPIn_Histogram::DeleteMarked(list);
    EXPECT_EQ(depthsOf(list), (std::vector<int>{300}));
    TPIn_Histogram::DeleteMarked(list);
    EXPECT_EQ(depthsOf(list), (std::vector<int>{300}));
}

// Each pass swaps the first smallest entry into place, so equal depths may change order. For {200
// tag 1, 200 tag 2, 100 tag 3}, the first pass swaps 100 with the first 200, giving tags 3, 2, 1.
TEST(SoilColumn, SortIsTheSelectionSortOrder)
{
    HGUnitList a = tagged({{300, 1}, {100, 2}, {100, 3}, {200, 4}});
    TPIn_Histogram::SortByDepth(a);
    EXPECT_EQ(depthsOf(a), (std::vector<int>{100, 100, 200, 300}));
    EXPECT_EQ(a[0].admixtureId, 2);
    EXPECT_EQ(a[1].admixtureId, 3);

    HGUnitList b = tagged({{200, 1}, {200, 2}, {100, 3}});
    TPIn_Histogram::SortByDepth(b);
    EXPECT_EQ(depthsOf(b), (std::vector<int>{100, 200, 200}));
    EXPECT_EQ(b[1].admixtureId, 2); // the equal depths swap places
    EXPECT_EQ(b[2].admixtureId, 1);

    // Whole entries move, texts included.
    HGUnitList c = tagged({{5, 1}, {-5, 2}});
    c[0].descriptionLines = QStringList{QStringLiteral("deep")};
    c[1].commentLines = QStringList{QStringLiteral("shallow")};
    c[1].current = 1;
    TPIn_Histogram::SortByDepth(c);
    EXPECT_EQ(c[0].commentLines, QStringList{QStringLiteral("shallow")});
    EXPECT_EQ(c[0].current, 1);
    EXPECT_EQ(c[1].descriptionLines, QStringList{QStringLiteral("deep")});

    HGUnitList empty;
    TPIn_Histogram::SortByDepth(empty);
    EXPECT_TRUE(empty.empty());
}

// CountOverlaps counts layers sharing more than a boundary with the range a..b, so touching ends
// count nowhere. DeleteOverlaps removes the layers it counts, except where a point falls inside a
// layer. It also removes the entry whose top equals a point range, as the 300..300 row shows.
TEST(SoilColumn, OverlapRules)
{
    const HGUnitList log = layers({{100, 300}, {300, 500}});
    struct Case {
        int a, b, count;
        std::vector<int> leftAfterDelete;
    };
    const Case cases[] = {
        {300, 400, 1, {100}}, // the first ends where the range begins
        {400, 600, 1, {100}}, // bottom inside the range
        {500, 600, 0, {100, 300}},
        {0, 100, 0, {100, 300}}, // ends where the first begins
        {150, 250, 1, {300}},    // range strictly inside the first
        {0, 1000, 2, {}},
        {200, 200, 1, {100, 300}}, // a point inside a layer counts but is not deleted
        {300, 300, 0, {100}}, // a point on a boundary counts nowhere, yet deletes the entry starting there
        {600, 600, 0, {100, 300}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TPIn_Histogram::CountOverlaps(log, c.a, c.b), c.count) << c.a << ".." << c.b;
        HGUnitList copy = log;
        TPIn_Histogram::DeleteOverlaps(copy, c.a, c.b);
        EXPECT_EQ(depthsOf(copy), c.leftAfterDelete) << c.a << ".." << c.b;
    }

    // SPT-N entries are points (value is the N value): the editor replaces the
    // entry at the same depth only.
    HGUnitList n = layers({{200, 15}, {300, 8}});
    TPIn_Histogram::DeleteOverlaps(n, 200, 200);
    EXPECT_EQ(depthsOf(n), (std::vector<int>{300}));
}

// The deepest value is taken over the first list's tops and bottoms, but only the tops of the
// second and third lists. Their value fields hold other data, such as 12 here. The result never
// goes below 0.
TEST(SoilColumn, MaxDepth)
{
    TPIn_Soil block;
    EXPECT_EQ(TPIn_Histogram::GetMaxDepth(block), 0);
    block.first = layers({{-300, -100}});
    block.second = layers({{-50, 10}});
    EXPECT_EQ(TPIn_Histogram::GetMaxDepth(block), 0);
    block.first = layers({{0, 350}, {350, 700}});
    block.second = layers({{800, 12}});
    block.third = layers({{150, 0}});
    EXPECT_EQ(TPIn_Histogram::GetMaxDepth(block), 800);
    block.third = layers({{900, 0}});
    EXPECT_EQ(TPIn_Histogram::GetMaxDepth(block), 900);
    block.first.push_back(layers({{700, 1200}})[0]);
    EXPECT_EQ(TPIn_Histogram::GetMaxDepth(block), 1200);
}

// GetLayerText joins names by the language base. Base 0 gives admixture, quality, base; 10000,
// 20000 and 30000 give quality, base, admixture; any other base, or an index out of range, gives
// empty text. A missing quality or admixture figure is simply left out, but a missing base id or
// base figure empties the whole text. Lookups match kind as well as id, so the "wrong" figure is
// never used.
TEST(SoilColumn, LayerTextWordOrderByLanguage)
{
    TPIn_Histogram h;
    h.figures = {figure(3, TPIn_Figure::BaseSoil, "B"), figure(3, TPIn_Figure::BaseSoilByClass, "wrong"),
                 figure(5, TPIn_Figure::Quality, "Q"), figure(7, TPIn_Figure::Admixture, "A"),
                 figure(1002, TPIn_Figure::ColourClass, "Clay colour")};
    h.blocks[0].columnKind = 0;
    TPIn_Histogram::AddHGUnit(h.Layers(), 0, 1, 7, 5, 3, {}, true);   // A Q B
    TPIn_Histogram::AddHGUnit(h.Layers(), 1, 2, -1, -1, 3, {}, true); // B only
    TPIn_Histogram::AddHGUnit(h.Layers(), 2, 3, 7, 0, 3, {}, true);   // A and B
    TPIn_Histogram::AddHGUnit(h.Layers(), 3, 4, 7, 5, -1, {}, true);  // no base id
    TPIn_Histogram::AddHGUnit(h.Layers(), 4, 5, 7, 5, 99, {}, true);  // base figure missing

    struct Case {
        int index, base;
        const char* want;
    };
    const Case cases[] = {
        {0, 0, "A Q B"}, {0, 10000, "Q B A"}, {0, 20000, "Q B A"}, {0, 30000, "Q B A"}, {1, 0, "B"},
        {1, 10000, "B"}, {2, 0, "A B"},       {2, 30000, "B A"},   {3, 0, ""},          {4, 10000, ""},
        {0, 40000, ""},  {0, 1, ""},          {5, 0, ""},          {-1, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(h.GetLayerText(c.index, c.base), QString::fromUtf8(c.want)) << c.index << " " << c.base;

    // In a colour-coded log the base id names a colour class.
    h.blocks[0].columnKind = 12;
    h.Layers()[1].baseId = 1002;
    EXPECT_EQ(h.GetLayerText(1, 10000), QStringLiteral("Clay colour"));
    EXPECT_EQ(h.GetLayerText(0, 0), QString());

    // FindFigure returns the index in figures, or -1 when no figure matches both id and kind.
    EXPECT_EQ(h.FindFigure(3, TPIn_Figure::BaseSoilByClass), 1);
    EXPECT_EQ(h.FindFigure(3, TPIn_Figure::Quality), -1);
}

// Clear's kinds touch fixed lists. Kind 1 clears block 0's first list and resets its kind; 2 and 3
// clear block 0's second and third; 4 clears block 4's first. Kind 5 clears the second list of
// blocks 1 to 4, and 0 does all of these. Any other kind does nothing. Figures and the kinds of
// other blocks are never touched.
TEST(SoilColumn, ClearByKind)
{
    auto filled = [] {
        TPIn_Histogram h;
        h.figures = {figure(1, 0, "f")};
        for (TPIn_Soil& block : h.blocks) {
            block.first = layers({{1, 2}});
            block.second = layers({{3, 4}});
            block.third = layers({{5, 0}});
            block.columnKind = 12;
        }
        return h;
    };
    // For each kind: which lists are empty afterwards, as [block][list].
    struct Case {
        int kind;
        std::vector<std::pair<int, int>> emptied;
        bool kindReset;
    };
    const Case cases[] = {
        {1, {{0, 0}}, true},
        {2, {{0, 1}}, false},
        {3, {{0, 2}}, false},
        {4, {{4, 0}}, false},
        {5, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}, false},
        {0, {{0, 0}, {0, 1}, {0, 2}, {4, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}, true},
        {6, {}, false},
        {-1, {}, false},
    };
    for (const Case& c : cases) {
        TPIn_Histogram h = filled();
        h.Clear(c.kind);
        for (int b = 0; b < TPIn_Histogram::kBlockCount; ++b) {
            const HGUnitList* lists[] = {&h.blocks[b].first, &h.blocks[b].second, &h.blocks[b].third};
            for (int l = 0; l < 3; ++l) {
                const bool wantEmpty =
                    std::find(c.emptied.begin(), c.emptied.end(), std::make_pair(b, l)) != c.emptied.end();
                EXPECT_EQ(lists[l]->empty(), wantEmpty)
                    << "kind " << c.kind << " block " << b << " list " << l;
            }
        }
        EXPECT_EQ(h.blocks[0].columnKind, c.kindReset ? -1 : 12) << c.kind;
        for (int b = 1; b < TPIn_Histogram::kBlockCount; ++b)
            EXPECT_EQ(h.blocks[b].columnKind, 12);
        EXPECT_EQ(h.figures.size(), 1u);
    }

    // A lone block's Clear uses the same numbering on its own lists. Kind 0 empties all three and
    // resets the kind to -1; an unknown kind does nothing.
    TPIn_Soil block;
    block.first = layers({{1, 2}});
    block.second = layers({{1, 2}});
    block.third = layers({{1, 2}});
    block.columnKind = 0;
    block.Clear(2);
    EXPECT_TRUE(block.second.empty());
    EXPECT_EQ(block.columnKind, 0);
    block.Clear(7);
    EXPECT_EQ(block.first.size(), 1u);
    block.Clear(0);
    EXPECT_TRUE(block.first.empty() && block.third.empty());
    EXPECT_EQ(block.columnKind, -1);
}

// Copy construction and assignment both give independent entries and text lists, so edits or
// clears on one column never show in the other.
TEST(SoilColumn, CopyIsIndependent)
{
    TPIn_Histogram a;
    a.figures = {figure(1000, TPIn_Figure::ColourClass, "red")};
    TPIn_Histogram::AddHGUnit(a.Layers(), 0, 1, 0, 0, 1000, QStringLiteral("top"), true);
    a.blocks[0].columnKind = 12;

    TPIn_Histogram b = a;
    a.Clear(0);
    a.figures.clear();
    EXPECT_EQ(b.Layers().size(), 1u);
    EXPECT_EQ(b.Layers()[0].descriptionLines, QStringList{QStringLiteral("top")});
    EXPECT_EQ(b.blocks[0].columnKind, 12);
    ASSERT_EQ(b.figures.size(), 1u);

    b.Layers()[0].descriptionLines[0] = QStringLiteral("changed");
    TPIn_Histogram c;
    c = b;
    b.Layers()[0].descriptionLines[0] = QStringLiteral("again");
    EXPECT_EQ(c.Layers()[0].descriptionLines[0], QStringLiteral("changed"));
}

// StoreMemoLines replaces the whole list with one element, turning each lone LF into CRLF. Empty
// text still gives one empty line. ShowLinesInMemo goes the other way: it joins lines with LF and
// turns CRLF back into LF.
TEST(SoilColumn, MemoTextKeepsLineBreaksAsCrLf)
{
    QStringList lines{QStringLiteral("old"), QStringLiteral("older")};
    TPIn_Histogram::StoreMemoLines(lines, QStringLiteral("silty sand\nwith gravel\r\nwet"));
    EXPECT_EQ(lines, QStringList{QStringLiteral("silty sand\r\nwith gravel\r\nwet")});
    EXPECT_EQ(TPIn_Histogram::ShowLinesInMemo(lines), QStringLiteral("silty sand\nwith gravel\nwet"));

    TPIn_Histogram::StoreMemoLines(lines, QString());
    EXPECT_EQ(lines, QStringList{QString()});
    EXPECT_EQ(TPIn_Histogram::ShowLinesInMemo({QStringLiteral("a"), QStringLiteral("b")}),
              QStringLiteral("a\nb"));
    EXPECT_EQ(TPIn_Histogram::ShowLinesInMemo({}), QString());
}
