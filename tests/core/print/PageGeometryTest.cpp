/*
 * Checks the page-layout helpers of the printed report against fixed numbers. The helpers cover
 * fitting the report's cells into margins, centring and printer offsets, and turning printer pixel
 * offsets into millimetres. They also cover centring codes, zoomed page sizes and scroll ranges,
 * page counts and depth windows, the deepest snapshot depth, typed input with fallback and
 * clamping, and the logo's place. Each test builds its own inputs and shares no state with the
 * others.
 */
#include "core/print/PageGeometry.h"
#include "core/print/StockData.h"
#include "support/RecordingPrinter.h"

#include <gtest/gtest.h>

using namespace talvero;

namespace {

// One layout case; a default-constructed plot leaves the plot cell unchecked, for the cases that
// only test how centring moves the frame.
struct FitCase {
    SidesMm margins;
    SidesMm offsets;
    int centring;
    EdgeRect frame; // cell 53, the page frame
    EdgeRect plot;  // cell 39
};

TEST(PageGeometry, CellsFitIntoMarginsCentringAndOffsets)
{
    // With printer offsets 4, 5, 4, 5 the frame moves 15 left and 19 up from the case without
    // offsets (27 to 12, 27 to 8), because the canvas already starts at the offsets.
    const FitCase cases[] = {
        // Defaults: the two scales stay apart (0.9333 and 0.9428).
        {{7, 7, 7, 10}, {}, kCentreNone, {27, 27, 765, 1063}, {53, 243, 386, 1035}},
        {{7, 7, 7, 10}, {}, kCentreBoth, {27, 33, 765, 1069}, {53, 248, 386, 1040}},
        // Scales 0.619 and 0.731 differ by more than 0.02: both take the smaller.
        {{40, 40, 40, 40}, {}, kCentreNone, {151, 151, 641, 832}, {169, 293, 390, 813}},
        // Uneven margins: each centring code moves its own direction only;
        // code 2 is no centring.
        {{5, 7, 20, 10}, {}, kCentreNone, {19, 27, 716, 995}, {}},
        {{5, 7, 20, 10}, {}, kCentreHorizontal, {48, 27, 744, 995}, {}},
        {{5, 7, 20, 10}, {}, kCentreVertical, {19, 67, 716, 1035}, {}},
        {{5, 7, 20, 10}, {}, kCentreBoth, {48, 67, 744, 1035}, {}},
        {{5, 7, 20, 10}, {}, 2, {19, 27, 716, 995}, {}},
        // The canvas starts at the printer's offsets: the shift shrinks by them.
        {{7, 7, 7, 10}, {4, 5, 4, 5}, kCentreNone, {12, 8, 750, 1044}, {38, 224, 371, 1016}},
        {{7, 7, 7, 10}, {4, 5, 4, 5}, kCentreBoth, {12, 14, 750, 1050}, {38, 230, 371, 1021}},
        // Margins inside the unprintable edge widen to it.
        {{5, 5, 5, 5}, {8, 6, 8, 6}, kCentreNone, {0, 0, 731, 1016}, {26, 212, 356, 988}},
    };
    for (const FitCase& c : cases) {
        // Every case starts from a fresh set of cells, because fitCellsToMargins changes the cells
        // it is given in place.
        ReportCells cells = pressInPageCells();
        fitCellsToMargins(cells, c.margins, c.offsets, c.centring);
        SCOPED_TRACE(testing::Message()
                     << "margins " << c.margins.left << "," << c.margins.top << "," << c.margins.right << ","
                     << c.margins.bottom << " offsets " << c.offsets.left << "," << c.offsets.top
                     << " centring " << c.centring);
        EXPECT_EQ(cells[53], c.frame);
        if (c.plot != EdgeRect{}) {
            EXPECT_EQ(cells[kPlotCell], c.plot);
        }
        // The unused cells stay at the origin.
        EXPECT_EQ(cells[60].right - cells[60].left, 0);
    }
}

// Worked example: at 300 dpi a top offset of 60 pixels is 60 / 300 * 25.4 = 5.08 mm, kept as 5.
// The right and bottom sides repeat the left and top values.
TEST(PageGeometry, PrinterOffsetsInWholeMillimetresOfTheHorizontalResolution)
{
    struct Case {
        int dpi;
        QPoint offset;
        SidesMm mm;
    } cases[] = {
        {300, {50, 60}, {4, 5, 4, 5}},
        {600, {100, 142}, {4, 6, 4, 6}},
        {96, {0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const RecordingPrinter printer(c.dpi, c.offset);
        EXPECT_EQ(printerOffsetsMm(printer.resolution(), printer.physicalOffset()), c.mm) << c.dpi;
    }
    // No resolution (no printer): no offsets rather than a division by zero.
    EXPECT_EQ(printerOffsetsMm(0, {50, 50}), SidesMm{});
}

// The four tick-box combinations give 0, 1, 3 and 4; code 2 comes from no combination, and the
// fitting test treats it as no centring.
TEST(PageGeometry, CentringCodesOfTheTwoBoxes)
{
    EXPECT_EQ(centringCode(false, false), 0);
    EXPECT_EQ(centringCode(true, false), 1);
    EXPECT_EQ(centringCode(false, true), 3);
    EXPECT_EQ(centringCode(true, true), 4);
}

TEST(PageGeometry, ZoomedPageAndScrollRange)
{
    struct Case {
        int zoom;
        QSize page;
        QSize range;
    } cases[] = {
        {50, {397, 562}, {437, 602}},
        {100, {794, 1123}, {834, 1163}},
        {150, {1191, 1685}, {1231, 1725}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zoomedPageSize(c.zoom), c.page) << c.zoom;
        EXPECT_EQ(previewScrollRange(c.zoom), c.range) << c.zoom;
    }
}

// Up to 2000 depth units give one page and each further 2000 a page more, capped at 4 pages. The
// whole-pile flag always gives a single page.
TEST(PageGeometry, PageCountAndDepthWindows)
{
    const std::pair<int, int> counts[] = {{0, 1},    {1999, 1}, {2000, 1}, {2001, 2},
                                          {7999, 4}, {8000, 4}, {12000, 4}};
    for (const auto& [depth, pages] : counts)
        EXPECT_EQ(reportPageCount(depth, false), pages) << depth;
    EXPECT_EQ(reportPageCount(12000, true), 1);

    EXPECT_EQ(pageDepthWindow(0), (DepthSpan{0, 2000}));
    EXPECT_EQ(pageDepthWindow(3), (DepthSpan{6000, 8000}));
    EXPECT_EQ(wholePileWindow(250), (DepthSpan{0, 1000}));
    EXPECT_EQ(wholePileWindow(1500), (DepthSpan{0, 1600}));
    EXPECT_EQ(wholePileWindow(1550), (DepthSpan{0, 1600}));
}

// The snapshot depth is the deepest of the pile's press-in data, its soil column and its setup; a
// null pile gives 0.
TEST(PageGeometry, SnapshotDepthTakesTheDeepestSource)
{
    TStockData s;
    s.mpPileData = std::make_unique<TPIn_Data>();
    s.mpPileData->AddUnit(0, 45000); // 4500 cm
    TPIn_Histogram::AddHGUnit(s.mrSoilColumn.Layers(), 0.0, 30.0, 0, 0, 1, QString(), true);
    s.mrSetup.StartDepth = 100;
    s.mrSetup.PInLength = 2500;
    EXPECT_EQ(snapshotDepth(&s, true), 4500);
    // Without data the press-in depth does not count.
    EXPECT_EQ(snapshotDepth(&s, false), 3000);
    s.mpPileData.reset();
    EXPECT_EQ(snapshotDepth(&s, true), 3000);
    EXPECT_EQ(snapshotDepth(nullptr, true), 0);
}

// Zoom falls back to 100 and is clamped to 50..150. A margin falls back to the value passed in and
// is clamped to 5..40. A pile number is clamped to 1..count, keeps the current one when empty, and
// is 1 when there are no snapshots.
TEST(PageGeometry, TypedValuesFallBackAndClamp)
{
    EXPECT_EQ(typedZoom(QString()), 100);
    EXPECT_EQ(typedZoom(QStringLiteral("abc")), 100);
    EXPECT_EQ(typedZoom(QStringLiteral("10")), 50);
    EXPECT_EQ(typedZoom(QStringLiteral("999")), 150);
    EXPECT_EQ(typedZoom(QStringLiteral("120")), 120);

    EXPECT_EQ(typedMargin(QStringLiteral("3"), 7), 5);
    EXPECT_EQ(typedMargin(QStringLiteral("55"), 7), 40);
    EXPECT_EQ(typedMargin(QStringLiteral("x"), 12), 12);

    EXPECT_EQ(typedPileNumber(QStringLiteral("0"), 2, 3), 1);
    EXPECT_EQ(typedPileNumber(QStringLiteral("9"), 2, 3), 3);
    EXPECT_EQ(typedPileNumber(QStringLiteral(""), 2, 3), 2);
    // No snapshots: pile 1 all the same.
    EXPECT_EQ(typedPileNumber(QStringLiteral("4"), 1, 0), 1);
}

// An empty logo size gives an empty rectangle rather than a spot in the footer.
TEST(PageGeometry, LogoSitsInTheFootersBottomRightCorner)
{
    const ReportCells cells = pressInPageCells();
    EXPECT_EQ(logoRect(cells, {688, 96}), (EdgeRect{698, 1110, 792, 1123}));
    EXPECT_EQ(logoRect(cells, {}), EdgeRect{});
}

} // namespace
