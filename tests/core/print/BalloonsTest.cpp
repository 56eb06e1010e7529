#include "core/print/Balloons.h"
#include "core/data/LinePoint.h"
#include "core/graph/DrawLine.h"
#include "core/print/BalloonHandles.h"
#include "core/settings/LineDefinition.h"
#include "core/settings/NVOXSetup.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

constexpr std::int32_t kLine = 0x0000FF; // red, 0x00BBGGRR
constexpr std::int32_t kOther = 0xFF0000;

QRgb rgbOf(std::int32_t c)
{
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// A white 300 x 300 page with a plot from (20, 20) to (280, 280), its grid
// in the two greys, and a vertical line at x 150 from row 40 to row 260.
struct Page {
    QImage image{300, 300, QImage::Format_RGB32};
    BalloonCanvas canvas;

    Page()
    {
        image.fill(Qt::white);
        canvas.page = &image;
        canvas.plot = {20, 20, 280, 280};
        canvas.zoom = 100;
        canvas.textHeight = 11;
        for (int y = 20; y < 280; y += 20)
            fill(20, y, 280, y + 1, 0xDDDDDD);
        fill(100, 20, 101, 280, 0xAAAAAA);
        fill(150, 40, 151, 261, kLine);
    }
    // Pixels from (left, top) to (right, bottom), those excluded.
    void fill(int left, int top, int right, int bottom, std::int32_t colour)
    {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                image.setPixel(x, y, rgbOf(colour));
    }
    // Line points from row `from` to row `to` every 20 rows.
    static std::vector<QPoint> points(int from, int to)
    {
        std::vector<QPoint> p;
        for (int y = from; y <= to; y += 20)
            p.emplace_back(150, y);
        return p;
    }
};

struct Points {
    QPoint anchor, elbow, label;
};

Points pointsOf(const TBalloon& b)
{
    return {{b.mAnchorX, b.mAnchorY}, {b.mElbowX, b.mElbowY}, {b.mLabelX, b.mLabelY}};
}

TEST(Balloons, IdentityColoursAreUniqueAndTellTheirBalloon)
{
    const std::array<std::array<std::int32_t, 2>, 12> table{{{0x000001, 0xFFFFFE},
                                                             {0x000100, 0xFFFEFF},
                                                             {0x000101, 0xFFFEFE},
                                                             {0x010000, 0xFEFFFF},
                                                             {0x010001, 0xFEFFFE},
                                                             {0x010100, 0xFEFEFF},
                                                             {0x010101, 0xFEFEFE},
                                                             {0x000002, 0xFFFFFD},
                                                             {0x000202, 0xFFFDFD},
                                                             {0x020000, 0xFDFFFF},
                                                             {0x020002, 0xFDFFFD},
                                                             {0x020200, 0xFDFDFF}}};
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(balloonColour(kBalloonInk, k), table[k][0]);
        EXPECT_EQ(balloonColour(kBalloonBack, k), table[k][1]);
        EXPECT_EQ(balloonOfColour(table[k][0]), k);
        EXPECT_EQ(balloonOfColour(table[k][1]), k);
    }
    for (int k : {-1, 12, 40}) {
        EXPECT_EQ(balloonColour(kBalloonInk, k), 0x000000);
        EXPECT_EQ(balloonColour(kBalloonBack, k), 0xFFFFFF);
    }
    // Plain black and white belong to no balloon.
    EXPECT_EQ(balloonOfColour(0x000000), -1);
    EXPECT_EQ(balloonOfColour(0xFFFFFF), -1);
    EXPECT_EQ(balloonOfColour(0xFFFEFE), 2);
}

TEST(Balloons, ItemsAreTheShownSelectionInItsOrderAtMostTwelve)
{
    TNVOXSetup setup;
    setup.SelI = {5, 3, 9, 7};
    setup.ChkI = {7, 3, 9};
    EXPECT_EQ(balloonItems(setup), (QList<int>{3, 9, 7}));
    setup.SelI.clear();
    for (int id = 100; id < 115; ++id)
        setup.SelI.append(id);
    setup.ChkI = setup.SelI;
    const QList<int> items = balloonItems(setup);
    ASSERT_EQ(items.size(), 12);
    EXPECT_EQ(items.back(), 111);
}

TEST(Balloons, AnchorMapsALinePointLikeTheLineIsDrawn)
{
    auto def = std::make_shared<LineDefinition>();
    def->mRangeMultiplier = 2;
    const TDraw_Line line(def);
    BalloonLineMap map;
    map.plot = {100, 50, 300, 450};
    map.xStart = 0;
    map.xEnd = 10; // 0 to 20 after the multiplier
    map.depth = {0, 2000};
    map.depthOffset = 500;
    EXPECT_EQ(balloonAnchor(line, TLineData{1, 500, 10}, map), QPoint(200, 250));
    // A point on the axis start keeps off the plot's frame.
    EXPECT_EQ(balloonAnchor(line, TLineData{1, -500, 0}, map), QPoint(101, 50));
}

TEST(Balloons, FreeSpotTestScansTheInsideOfTheBox)
{
    Page page;
    const EdgeRect box{160, 160, 185, 185};
    // Grid and the line's own colour are allowed in pass 0.
    page.fill(170, 161, 171, 184, kLine);
    EXPECT_FALSE(balloonBoxBusy(page.image, box, 0, kLine));
    // The box's own edges are not scanned.
    page.fill(160, 160, 186, 161, kOther);
    page.fill(185, 160, 186, 186, kOther);
    EXPECT_FALSE(balloonBoxBusy(page.image, box, 0, kLine));
    // Another line blocks pass 0 only; a balloon blocks both.
    page.fill(184, 184, 185, 185, kOther);
    EXPECT_TRUE(balloonBoxBusy(page.image, box, 0, kLine));
    EXPECT_FALSE(balloonBoxBusy(page.image, box, 1, kLine));
    page.fill(161, 161, 162, 162, balloonColour(kBalloonBack, 11));
    EXPECT_TRUE(balloonBoxBusy(page.image, box, 1, kLine));
    // Off the canvas counts as taken; so does any other pass.
    EXPECT_TRUE(balloonBoxBusy(page.image, {-10, 10, 15, 35}, 1, kLine));
    EXPECT_TRUE(balloonBoxBusy(page.image, {40, 40, 65, 65}, 2, kLine));
}

TEST(Balloons, PlacementFindsTheFirstFreeBoxAlongTheLine)
{
    struct Case {
        const char* name;
        std::function<void(Page&)> obstacles;
        int firstRow;
        Points expected;
    };
    const Case cases[] = {
        {"up-left is free", [](Page&) {}, 100, {{150, 100}, {144, 94}, {138, 88}}},
        // Text to the upper left: the box goes up-right.
        {"up-left taken",
         [](Page& p) { p.fill(130, 80, 140, 90, 0x000000); },
         100,
         {{150, 100}, {156, 94}, {162, 88}}},
        // Less than 37 pixels below the plot's top no box goes up.
        {"near the top", [](Page&) {}, 40, {{150, 40}, {144, 46}, {138, 52}}},
        // Left and right both taken near the top: down-right is all that is left.
        {"only down-right",
         [](Page& p) { p.fill(120, 30, 149, 80, 0x000000); },
         40,
         {{150, 40}, {156, 46}, {162, 52}}},
        // A balloon around the line's first points: the search goes on down
        // the line to the first row with a free box.
        {"past a balloon",
         [](Page& p) { p.fill(100, 60, 200, 150, balloonColour(kBalloonInk, 0)); },
         100,
         {{150, 160}, {144, 166}, {138, 172}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page page;
        c.obstacles(page);
        const TBalloon b = placeBalloon(page.canvas, Page::points(c.firstRow, 240), kLine);
        EXPECT_EQ(b.mState, 1);
        EXPECT_EQ(b.mLineColor, kLine);
        EXPECT_EQ(b.mTextHeight, 11);
        EXPECT_EQ(b.mMoved, 0);
        const Points p = pointsOf(b);
        EXPECT_EQ(p.anchor, c.expected.anchor);
        EXPECT_EQ(p.elbow, c.expected.elbow);
        EXPECT_EQ(p.label, c.expected.label);
    }
}

TEST(Balloons, SecondPassMayCoverOtherLinesButNoBalloon)
{
    Page crowded;
    // Another line's colour everywhere beside the line: no box is free in
    // pass 0, the first box is in pass 1.
    crowded.fill(20, 20, 150, 280, kOther);
    crowded.fill(151, 20, 280, 280, kOther);
    TBalloon b = placeBalloon(crowded.canvas, Page::points(100, 240), kLine);
    EXPECT_EQ(b.mState, 1);
    EXPECT_EQ(pointsOf(b).label, QPoint(138, 88));

    // Balloons everywhere beside it: no spot at all.
    Page full;
    full.fill(20, 20, 150, 280, balloonColour(kBalloonBack, 4));
    full.fill(151, 20, 280, 280, balloonColour(kBalloonInk, 7));
    b = placeBalloon(full.canvas, Page::points(100, 240), kLine);
    EXPECT_EQ(b.mState, 0);
    EXPECT_EQ(b.mLineColor, kLine);
    EXPECT_EQ(pointsOf(b).anchor, QPoint(-1, -1));
    EXPECT_EQ(pointsOf(b).label, QPoint(-1, -1));

    // A line that does not show on the page, and one without points.
    Page blank;
    blank.fill(150, 40, 151, 261, 0xFFFFFF);
    EXPECT_EQ(placeBalloon(blank.canvas, Page::points(100, 240), kLine).mState, 0);
    EXPECT_EQ(placeBalloon(blank.canvas, {}, kLine).mState, 0);
}

TEST(Balloons, PlacementAtAZoomStoresPagePixels)
{
    Page page;
    page.canvas.zoom = 150;
    const TBalloon b = placeBalloon(page.canvas, Page::points(100, 240), kLine);
    ASSERT_EQ(b.mState, 1);
    // Canvas pixel (150, 100) is page pixel (100, 66); the offsets are page pixels.
    EXPECT_EQ(pointsOf(b).anchor, QPoint(100, 66));
    EXPECT_EQ(pointsOf(b).label, QPoint(88, 54));
}

TEST(Balloons, EveryPilesBalloonsFollowALayoutChange)
{
    StockList piles;
    for (int i = 0; i < 3; ++i) {
        auto s = std::make_unique<TStockData>();
        if (i != 1) {
            s->mpPileData = std::make_unique<TPIn_Data>();
            TBalloon b;
            b.mState = 1;
            b.mAnchorX = 100 + i;
            b.mAnchorY = 500;
            b.mElbowX = 94;
            b.mElbowY = 494;
            b.mLabelX = 88;
            b.mLabelY = 488;
            b.mMoved = 1;
            s->mpPileData->mBalloons[i == 0 ? 0 : 3].push_back(b);
            s->mpPileData->mBalloons[0].push_back(TBalloon{}); // never placed
            s->mpPileData->mBalloons[0].back().mState = 0;
        }
        piles.push_back(std::move(s));
    }
    const EdgeRect before{57, 243, 387, 1033};
    const EdgeRect after{50, 220, 380, 1000};
    rescaleBalloons(piles, before, before);
    EXPECT_EQ(piles[0]->mpPileData->mBalloons[0][0].mAnchorX, 100);
    EXPECT_EQ(piles[2]->mpPileData->mBalloons[3][0].mLabelY, 488);

    rescaleBalloons(piles, before, after);
    // ey = 780 / 790: y 500 -> trunc(0.98734 * 257 + 0.5) + 220 = 474.
    for (int i : {0, 2}) {
        SCOPED_TRACE(i);
        const TBalloon& b = piles[static_cast<std::size_t>(i)]->mpPileData->mBalloons[i == 0 ? 0 : 3][0];
        EXPECT_EQ(b.mAnchorX, 100 + i - 7);
        EXPECT_EQ(b.mAnchorY, 474);
        EXPECT_EQ(b.mLabelX, 81);
        EXPECT_EQ(b.mMoved, 1);
        EXPECT_EQ(b.mState, 1);
    }
    const TBalloon& unplaced = piles[0]->mpPileData->mBalloons[0][1];
    EXPECT_EQ(unplaced.mAnchorX, -1);

    // And back: within the truncation of the two mappings.
    rescaleBalloons(piles, after, before);
    const TBalloon& back = piles[0]->mpPileData->mBalloons[0][0];
    EXPECT_NEAR(back.mAnchorY, 500, 1);
    EXPECT_NEAR(back.mElbowY, 494, 1);
    EXPECT_EQ(back.mAnchorX, 100);

    // A plot without width moves nothing.
    rescaleBalloons(piles, {10, 10, 10, 400}, after);
    EXPECT_EQ(piles[0]->mpPileData->mBalloons[0][0].mAnchorX, 100);
}

TEST(Balloons, MovedByHandAndEmptyingCoverEveryPage)
{
    StockList piles;
    piles.push_back(std::make_unique<TStockData>());
    piles.push_back(std::make_unique<TStockData>());
    piles[1]->mpPileData = std::make_unique<TPIn_Data>();
    TPIn_Data& record = *piles[1]->mpPileData;
    record.mBalloons[2].resize(2);
    EXPECT_FALSE(anyBalloonMoved(record));
    record.mBalloons[2][1].mMoved = 1;
    EXPECT_TRUE(anyBalloonMoved(record));
    clearBalloons(piles);
    for (const auto& list : record.mBalloons)
        EXPECT_TRUE(list.empty());
}

// ---- Handles -----------------------------------------------------------

constexpr EdgeRect kPlot{29, 230, 386, 1070};

TBalloon balloonAt(QPoint anchor, QPoint elbow, QPoint label)
{
    TBalloon b;
    b.mState = 1;
    b.mAnchorX = anchor.x();
    b.mAnchorY = anchor.y();
    b.mElbowX = elbow.x();
    b.mElbowY = elbow.y();
    b.mLabelX = label.x();
    b.mLabelY = label.y();
    return b;
}

TEST(BalloonHandles, HandlesSitOverThePointsAndDropBackOnThem)
{
    BalloonHandles h;
    h.placeOver(balloonAt({100, 300}, {94, 294}, {88, 288}), 150);
    EXPECT_EQ(h.pos(BalloonHandle::Anchor), QPoint(145, 445));
    EXPECT_EQ(h.pos(BalloonHandle::Elbow), QPoint(136, 436));
    EXPECT_EQ(h.pos(BalloonHandle::Label), QPoint(127, 427));
    EXPECT_EQ(h.pos(BalloonHandle::FirstLine), QPoint(140, 440));
    EXPECT_EQ(h.pos(BalloonHandle::SecondLine), QPoint(131, 431));

    // Taken and dropped where it is, the anchor stores its point again.
    TBalloon b = balloonAt({100, 300}, {94, 294}, {88, 288});
    h.start(BalloonHandle::Anchor, {150, 450}, {5, 5}, kPlot, 150);
    EXPECT_TRUE(h.dragging());
    h.end(&b);
    EXPECT_FALSE(h.dragging());
    EXPECT_EQ(b.mAnchorX, 100);
    EXPECT_EQ(b.mAnchorY, 300);
}

TEST(BalloonHandles, DragsStopAtTheLimitsOfThePlot)
{
    // At 100 %: point handles' centres within 29..385 x 230..1069, the label
    // and the line handles within 40..375 x 241..1059.
    struct Case {
        const char* name;
        BalloonHandle handle;
        QPoint centre; // where the pointer asks the handle's centre to go
        bool moves;
    };
    const Case cases[] = {
        {"elbow to the left edge", BalloonHandle::Elbow, {29, 500}, true},
        {"elbow past the left edge", BalloonHandle::Elbow, {28, 500}, false},
        {"elbow to the last column", BalloonHandle::Elbow, {385, 500}, true},
        {"elbow onto the right edge", BalloonHandle::Elbow, {386, 500}, false},
        {"elbow to the top edge", BalloonHandle::Elbow, {200, 230}, true},
        {"elbow to the bottom edge", BalloonHandle::Elbow, {200, 1070}, false},
        {"label 11 in from the left", BalloonHandle::Label, {40, 500}, true},
        {"label 10 in from the left", BalloonHandle::Label, {39, 500}, false},
        {"label 11 in from the top", BalloonHandle::Label, {200, 241}, true},
        {"label 10 in from the top", BalloonHandle::Label, {200, 240}, false},
        {"label 10 in from the right", BalloonHandle::Label, {375, 500}, true},
        {"label 9 in from the right", BalloonHandle::Label, {376, 500}, false},
        {"label 10 in from the bottom", BalloonHandle::Label, {200, 1059}, true},
        {"label 9 in from the bottom", BalloonHandle::Label, {200, 1060}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BalloonHandles h;
        h.placeOver(balloonAt({200, 600}, {194, 594}, {188, 588}), 100);
        const QPoint from = h.centre(c.handle);
        h.start(c.handle, from, {5, 5}, kPlot, 100);
        h.move(c.centre, nullptr, 0);
        const QPoint to = h.centre(c.handle);
        // The two directions are decided apart: the other one always follows.
        const bool horizontal = c.centre.y() == 500;
        if (horizontal) {
            EXPECT_EQ(to.x(), c.moves ? c.centre.x() : from.x());
            EXPECT_EQ(to.y(), 500);
        } else {
            EXPECT_EQ(to.y(), c.moves ? c.centre.y() : from.y());
            EXPECT_EQ(to.x(), 200);
        }
    }
}

TEST(BalloonHandles, LineHandlesMoveElbowAndLabelTogether)
{
    BalloonHandles h;
    h.placeOver(balloonAt({200, 600}, {194, 594}, {188, 588}), 100);
    const QPoint grab(3, 7);
    const QPoint start = h.pos(BalloonHandle::FirstLine) + grab;
    h.start(BalloonHandle::FirstLine, start, grab, kPlot, 100);
    h.move(start + QPoint(40, -30), nullptr, 0);
    EXPECT_EQ(h.pos(BalloonHandle::Anchor), QPoint(195, 595));
    EXPECT_EQ(h.pos(BalloonHandle::Elbow), QPoint(229, 559));
    EXPECT_EQ(h.pos(BalloonHandle::Label), QPoint(223, 553));
    EXPECT_EQ(h.pos(BalloonHandle::SecondLine), QPoint(226, 556));
    // The label would leave the narrowed area on the left (188 - 150 < 40):
    // no horizontal move, the vertical one still goes.
    h.move(start + QPoint(-150, 10), nullptr, 0);
    EXPECT_EQ(h.pos(BalloonHandle::Elbow), QPoint(229, 599));
    TBalloon b = balloonAt({200, 600}, {194, 594}, {188, 588});
    h.end(&b);
    EXPECT_EQ(pointsOf(b).anchor, QPoint(200, 600));
    EXPECT_EQ(pointsOf(b).elbow, QPoint(234, 604));
    EXPECT_EQ(pointsOf(b).label, QPoint(228, 598));
    // The first line handle goes back half-way between anchor and elbow.
    EXPECT_EQ(h.pos(BalloonHandle::FirstLine), QPoint(212, 597));
}

TEST(BalloonHandles, TheAnchorStaysOnItsLine)
{
    // A line pixel at columns 120 and 250 of row 700, nothing on row 800.
    QImage page(400, 1100, QImage::Format_RGB32);
    page.fill(Qt::white);
    page.setPixel(120, 700, rgbOf(kLine));
    page.setPixel(250, 700, rgbOf(kLine));
    BalloonHandles h;
    h.placeOver(balloonAt({200, 600}, {194, 594}, {188, 588}), 100);
    h.start(BalloonHandle::Anchor, {200, 600}, {5, 5}, kPlot, 100);
    // Off the line: the rightmost pixel of the line's colour on the row.
    h.move({180, 700}, &page, kLine);
    EXPECT_EQ(h.centre(BalloonHandle::Anchor), QPoint(250, 700));
    // On the line: where the pointer is.
    h.move({120, 700}, &page, kLine);
    EXPECT_EQ(h.centre(BalloonHandle::Anchor), QPoint(120, 700));
    EXPECT_EQ(h.pos(BalloonHandle::FirstLine), QPoint((115 + 189) / 2, (695 + 589) / 2));
    // A row without the line: nothing moves.
    h.move({150, 800}, &page, kLine);
    EXPECT_EQ(h.centre(BalloonHandle::Anchor), QPoint(120, 700));
    // Without a page image to read, the anchor follows the pointer.
    h.move({150, 800}, nullptr, kLine);
    EXPECT_EQ(h.centre(BalloonHandle::Anchor), QPoint(150, 800));
}

} // namespace
