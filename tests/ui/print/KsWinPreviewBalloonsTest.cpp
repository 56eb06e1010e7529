/*
 * Tests the print preview's number balloons, which tie each plotted line to its legend number, on
 * a preview built over pile snapshots and two straight lines. Each test creates the preview with a
 * recording printer and scripted dialogs, then draws a page with drawPage, which places the
 * balloons on those lines. It then works the preview through its widgets, with mouse events, Enter
 * in edit boxes and button clicks, and reads back the balloons stored in the shown pile's data.
 * select must come before drag, because the handles only appear for a selected balloon.
 */
#include "core/app/MsgBoxLayout.h"
#include "core/graph/DrawLine.h"
#include "core/platform/Catalogue.h"
#include "core/print/Balloons.h"
#include "core/print/PdfPrinter.h"
#include "core/settings/LineDefinition.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedDialogs.h"
#include "ui/print/KsWinPreview.h"
#include "ui/widgets/KsWinMsg.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>

using namespace talvero;

namespace {

// The colours are compared with pageColourAt's result and the balloons' line colours, so they use
// that function's channel order.
constexpr std::int32_t kRed = 0x0000FF;
constexpr std::int32_t kBlue = 0xFF0000;

// Two lines across the plot, item 500 in red from 20 to 60 and item 502 in
// blue from 80 to 40 over the first 15 m; they cross at 11.25 m.
std::vector<std::shared_ptr<TDraw_Line>> twoLines()
{
    // Each line takes one value per 10 of depth from 0 to 1500, so 151 points in all. The value is
    // from + (to - from) * depth / 1500 in integer arithmetic. At depth 750 red gives 20 + 40 *
    // 750 / 1500 = 40 and blue gives 80 - 40 * 750 / 1500 = 60. At depth 10 blue's -400 / 1500
    // truncates to 0, which leaves 80.
    std::vector<std::shared_ptr<TDraw_Line>> lines;
    const struct {
        int id;
        std::int32_t colour;
        int from, to;
    } defs[] = {{500, kRed, 20, 60}, {502, kBlue, 80, 40}};
    for (const auto& d : defs) {
        auto def = std::make_shared<LineDefinition>();
        def->mItemId = d.id;
        def->mColour = d.colour;
        // The line keeps its definition, which gives the balloon its colour. Test 182 checks that
        // balloon 0 carries kRed and balloon 1 carries kBlue, in this order.
        auto line = std::make_shared<TDraw_Line>(def);
        for (int depth = 0; depth <= 1500; depth += 10)
            line->mPoints.push_back({1, depth, d.from + (d.to - d.from) * depth / 1500});
        lines.push_back(line);
    }
    return lines;
}

class PreviewBalloons : public ::testing::Test {
protected:
    // Snapshots of piles of the given depths in centimetres, each showing
    // items 500 and 502 on an item axis of 0 to 100.
    void addPiles(std::initializer_list<int> depths)
    {
        for (int depth : depths) {
            auto s = std::make_unique<TStockData>();
            s->mpPileData = std::make_unique<TPIn_Data>();
            // The unit's end is passed as ten times the given depth.
            s->mpPileData->AddUnit(0, depth * 10);
            s->mrSetup.SelI = {500, 502};
            s->mrSetup.ChkI = {502, 500};
            // The item axis ends at XEn_It, and drawPage passes XEn_It + 1. That makes the axis 0
            // to 100, as the lines' values assume.
            s->mrSetup.XSt_It = 0;
            s->mrSetup.XEn_It = 99;
            mStock.push_back(std::move(s));
        }
    }

    TKsWin_Preview& make()
    {
        // The owner is shown before the preview is built so that the preview gets a real, visible
        // parent. The sizes match, so pixel positions in the tests can be read as page positions.
        mOwner.resize(1300, 900);
        mOwner.show();
        // A RecordingPrinter stands in for a printer, so no test here sends anything to a device.
        // mDialogs answers every message box the preview opens.
        mPreview = std::make_unique<TKsWin_Preview>(&mOwner, 1, &mStock, nullptr, mDialogs, PreviewCaption{},
                                                    std::make_unique<RecordingPrinter>());
        mPreview->setGeometry(0, 0, 1300, 900);
        mPreview->show();
        // The texts are set to English because answer compares the question word for word.
        mPreview->mfSetLanguage(kLangEnglish);
        return *mPreview;
    }

    // The page as the report draws it: the page, the lines, and the
    // balloons last, placed on these lines. Whatever the redraw placed on a
    // page without them goes first.
    void drawPage()
    {
        TKsWin_Preview& p = *mPreview;
        // The redraw comes first and the stored balloons are cleared after it. Whatever the redraw
        // placed is dropped, and mfDrawBalloons then places the balloons afresh on the lines drawn
        // below.
        p.mfRedraw();
        balloons().clear();
        TDraw_Graph& surface = p.Surface();
        surface.mLines = mLines;
        const TStockData& s = *p.Pager().current();
        const EdgeRect& c = p.Cells()[kPlotCell];
        QPainter canvas(&p.PageImage());
        // The surface draws only while mCanvas points at the painter, and the painter is a local.
        // mCanvas is reset before the painter goes out of scope.
        surface.mCanvas = &canvas;
        for (int i = 0; i < static_cast<int>(mLines.size()); ++i)
            surface.DrawLine(c.left, c.top, c.right, c.bottom, i, s.mrSetup.XSt_It, s.mrSetup.XEn_It + 1,
                             s.miDepthStart, s.miDepthEnd, 10, s.mpPileData->mStartDepth);
        surface.mCanvas = nullptr;
        p.mfDrawBalloons(canvas);
        // The painter is ended before the image becomes the label's pixmap, so the copy holds the
        // finished balloons.
        canvas.end();
        p.mimPreview->setPixmap(QPixmap::fromImage(p.PageImage()));
    }

    std::vector<TBalloon>& balloons(int pile = -1, int page = 0)
    {
        // A negative pile means the pile the pager shows. The result is a reference, so tests can
        // edit or replace the stored balloons in place.
        const int i = pile < 0 ? mPreview->Pager().pile() : pile;
        return mStock[static_cast<std::size_t>(i)]->mpPileData->mBalloons[static_cast<std::size_t>(page)];
    }

    QPoint onScreen(int x, int y) const
    {
        const int z = mPreview->Pager().zoom();
        // Page coordinates are scaled by the zoom in percent and truncated. At zoom 150, x = 101
        // gives 151.
        return {x * z / 100, y * z / 100};
    }

    static void mouse(QWidget* w, QEvent::Type type, QPoint at, QPoint global = {})
    {
        // A release carries no buttons still held, while a press and a move carry the left button.
        // This matches what Qt sends for a real click.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), QPointF(global.isNull() ? w->mapToGlobal(at) : global),
                      Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    void select(int k)
    {
        const TBalloon& b = balloons()[static_cast<std::size_t>(k)];
        // The press and release land on the label point at the current zoom, which is where the
        // preview looks for a balloon under the pointer.
        mouse(mPreview->mimPreview, QEvent::MouseButtonPress, onScreen(b.mLabelX, b.mLabelY));
        mouse(mPreview->mimPreview, QEvent::MouseButtonRelease, onScreen(b.mLabelX, b.mLabelY));
    }

    // Drags a handle from its grab point toward `to` (zoomed-page
    // coordinates of the pointer), one pixel at a time, and drops it.
    // A first move may jump straight to `via`.
    void drag(QWidget* handle, QPoint to, std::optional<QPoint> via = std::nullopt)
    {
        // Handles sit 5 pixels up and left of their point, so a grab at (5, 5) holds the handle at
        // its point. `at` then starts on that point.
        const QPoint grab(5, 5);
        QPoint at = handle->pos() + grab;
        mouse(handle, QEvent::MouseButtonPress, grab);
        // The edit overlay shows only while a handle is held. The press must raise it and the
        // release below must hide it.
        EXPECT_TRUE(mPreview->mimBalloonEdit->isVisibleTo(mPreview.get()));
        if (via) {
            at = *via;
            // Positions are given relative to the handle's current pos(), which moves as the
            // handle follows the pointer. The subtraction has to be redone for every event.
            mouse(handle, QEvent::MouseMove, at - handle->pos());
        }
        while (at != to) {
            // Each step adds the sign of the remaining difference on both axes. The path runs
            // diagonally until one axis is reached, then straight on. From (10, 10) to (13, 11) it
            // visits (11, 11), (12, 11) and (13, 11).
            at += QPoint((to.x() > at.x()) - (to.x() < at.x()), (to.y() > at.y()) - (to.y() < at.y()));
            mouse(handle, QEvent::MouseMove, at - handle->pos());
        }
        mouse(handle, QEvent::MouseButtonRelease, at - handle->pos());
        EXPECT_FALSE(mPreview->mimBalloonEdit->isVisibleTo(mPreview.get()));
    }

    void answer(int button)
    {
        // The handler is queued before the click that opens the question. It checks that the box
        // is a TKsWin_Msg holding the reposition question, then closes it with the given result.
        mDialogs.then([button](QDialog& d) {
            auto* box = qobject_cast<TKsWin_Msg*>(&d);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->mLbl1->text().trimmed().toStdString(),
                      "Rearrange display positions of all variable numbers. O.K.?");
            d.done(button);
        });
    }

    QWidget mOwner;
    StockList mStock;
    ScriptedDialogs mDialogs;
    std::vector<std::shared_ptr<TDraw_Line>> mLines = twoLines();
    // Members are destroyed in reverse order, so the preview goes before mDialogs, mStock and
    // mOwner, which it was given.
    std::unique_ptr<TKsWin_Preview> mPreview;
};

int balloonAtPixel(const QImage& page, QPoint at)
{
    // The pixel's colour is mapped back to a balloon index, which is how the tests tell which
    // balloon drew a pixel.
    return balloonOfColour(pageColourAt(page, at.x(), at.y()));
}

TEST_F(PreviewBalloons, EachShownLineGetsABalloonNumberedLikeItsLegendEntry)
{
    addPiles({1500});
    TKsWin_Preview& p = make();
    for (int zoom : {100, 150}) {
        SCOPED_TRACE(zoom);
        // Enter in the zoom box applies the typed zoom. The balloons are then cleared so that they
        // are placed again at that zoom.
        p.medMag->setText(QString::number(zoom));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(p.medMag, &enter);
        p.mfClearBalloons();
        drawPage();
        const std::vector<TBalloon> placed = balloons();
        ASSERT_EQ(placed.size(), 2u);
        const EdgeRect& plot = p.Cells()[kPlotCell];
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(k);
            const TBalloon& b = placed[static_cast<std::size_t>(k)];
            EXPECT_EQ(b.mState, 1);
            EXPECT_EQ(b.mLineColor, k == 0 ? kRed : kBlue);
            EXPECT_GE(b.mAnchorX, plot.left);
            EXPECT_LT(b.mAnchorX, plot.right);
            // Label and elbow show the balloon's identity colours.
            const TDraw_Graph& s = p.Surface();
            // Balloon positions are in page units, and Scale converts them to pixels of the page
            // image before the lookup.
            EXPECT_EQ(balloonAtPixel(p.PageImage(), {s.Scale(b.mLabelX), s.Scale(b.mLabelY)}), k);
            EXPECT_EQ(balloonAtPixel(p.PageImage(), {s.Scale(b.mElbowX), s.Scale(b.mElbowY)}), k);
        }
        // Both lines start on the plot's top edge, where no box fits above
        // them: each label sits down-left of the line's first point.
        for (const TBalloon& b : placed) {
            EXPECT_EQ(b.mAnchorY, plot.top);
            // Both labels lie 12 units left of their anchor and 12 units below it.
            EXPECT_EQ(b.mLabelX, b.mAnchorX - 12);
            EXPECT_EQ(b.mLabelY, b.mAnchorY + 12);
        }
        // A redraw places nothing anew.
        {
            QPainter canvas(&p.PageImage());
            // The painter is local to this block, so it has ended before the balloons are counted
            // again.
            p.mfDrawBalloons(canvas);
        }
        ASSERT_EQ(balloons().size(), 2u);
        EXPECT_EQ(balloons()[1].mLabelX, placed[1].mLabelX);
        EXPECT_EQ(balloons()[1].mLabelY, placed[1].mLabelY);
    }
    // Setting TALVERO_BALLOON_PNG saves a screenshot of the preview, so the result can be looked
    // at by eye.
    if (const QByteArray path = qgetenv("TALVERO_BALLOON_PNG"); !path.isEmpty())
        p.grab().save(QString::fromLocal8Bit(path));
}

TEST_F(PreviewBalloons, WithoutDataNoBalloonIsPlacedOrDrawn)
{
    addPiles({1500});
    TKsWin_Preview& p = make();
    // With no data, drawPage still runs the whole drawing, and mfDrawBalloons must then add
    // nothing.
    p.mfSetHasData(0);
    drawPage();
    EXPECT_TRUE(balloons().empty());
}

TEST_F(PreviewBalloons, APressSelectsTheBalloonUnderItOrDragsThePage)
{
    addPiles({1500});
    TKsWin_Preview& p = make();
    drawPage();
    const TBalloon b = balloons()[1];

    select(1);
    EXPECT_EQ(p.SelectedBalloon(), 1);
    EXPECT_TRUE(p.mpnDot2->isVisibleTo(&p));
    // Every handle sits 5 up and left of its point. The line handle sits on the midpoint of anchor
    // and elbow, using integer halves.
    EXPECT_EQ(p.mpnDot0->pos(), QPoint(b.mAnchorX - 5, b.mAnchorY - 5));
    EXPECT_EQ(p.mpnDot1->pos(), QPoint(b.mElbowX - 5, b.mElbowY - 5));
    EXPECT_EQ(p.mpnDot2->pos(), QPoint(b.mLabelX - 5, b.mLabelY - 5));
    EXPECT_EQ(p.mpnLine0->pos(), QPoint((b.mAnchorX + b.mElbowX) / 2 - 5, (b.mAnchorY + b.mElbowY) / 2 - 5));

    // A press on the page outside any balloon hides the handles and the
    // page follows the pointer until the release.
    QScrollBar* bar = p.msbPreview->verticalScrollBar();
    bar->setValue(100);
    // The global position drives the scroll. Moving the pointer up by 40 global pixels, from 500
    // to 460, raises the bar by 40, from 100 to 140.
    mouse(p.mimPreview, QEvent::MouseButtonPress, {700, 700}, {500, 500});
    EXPECT_FALSE(p.mpnDot2->isVisibleTo(&p));
    mouse(p.mimPreview, QEvent::MouseMove, {700, 660}, {500, 460});
    EXPECT_EQ(bar->value(), 140);
    mouse(p.mimPreview, QEvent::MouseButtonRelease, {700, 660}, {500, 460});
    // After the release, a further move must leave the bar where it was.
    mouse(p.mimPreview, QEvent::MouseMove, {700, 600}, {500, 400});
    EXPECT_EQ(bar->value(), 140);

    // A new zoom hides the handles of the balloon selected before.
    select(1);
    EXPECT_TRUE(p.mpnDot2->isVisibleTo(&p));
    p.medMag->setText(QStringLiteral("120"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(p.medMag, &enter);
    EXPECT_FALSE(p.mpnDot2->isVisibleTo(&p));
}

TEST_F(PreviewBalloons, DraggedHandlesStopAtTheirLimitsAndStoreTheBalloon)
{
    addPiles({1500});
    TKsWin_Preview& p = make();
    const EdgeRect& plot = p.Cells()[kPlotCell];
    struct Case {
        const char* name;
        // The handle and the checked field are given as member pointers, so one loop can drive
        // every case.
        QWidget* TKsWin_Preview::*handle;
        QPoint direction;
        int TBalloon::*field;
        int expected;
    };
    const Case cases[] = {
        {"label to the left", &TKsWin_Preview::mpnDot2, {-1, 0}, &TBalloon::mLabelX, plot.left + 11},
        {"label to the top", &TKsWin_Preview::mpnDot2, {0, -1}, &TBalloon::mLabelY, plot.top + 11},
        {"label to the right", &TKsWin_Preview::mpnDot2, {1, 0}, &TBalloon::mLabelX, plot.right - 11},
        {"elbow to the left", &TKsWin_Preview::mpnDot1, {-1, 0}, &TBalloon::mElbowX, plot.left},
        {"elbow to the bottom", &TKsWin_Preview::mpnDot1, {0, 1}, &TBalloon::mElbowY, plot.bottom - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.mfClearBalloons();
        drawPage();
        select(0);
        QWidget* handle = p.*(c.handle);
        // A quick move to 15 pixels before the limit, then on pixel by
        // pixel to 15 beyond it.
        QPoint near = handle->pos() + QPoint(5, 5);
        (c.direction.x() != 0 ? near.rx() : near.ry()) = c.expected - 15;
        if (c.direction.x() + c.direction.y() < 0)
            (c.direction.x() != 0 ? near.rx() : near.ry()) = c.expected + 15;
        drag(handle, near + c.direction * 30, near);
        const TBalloon& b = balloons()[0];
        // Only the dragged balloon is flagged as moved by hand.
        EXPECT_EQ(b.*(c.field), c.expected);
        EXPECT_EQ(b.mMoved, 1);
        EXPECT_EQ(balloons()[1].mMoved, 0);
        // The handles stay where they were dropped.
        EXPECT_TRUE(handle->isVisibleTo(&p));
    }

    // The first line handle moves elbow and label together; the anchor stays.
    p.mfClearBalloons();
    drawPage();
    const TBalloon before = balloons()[0];
    select(0);
    const QPoint start = p.mpnLine0->pos() + QPoint(5, 5);
    // The line handle carries the elbow and the label by the same offset, here (30, 40).
    drag(p.mpnLine0, start + QPoint(30, 40));
    const TBalloon& after = balloons()[0];
    EXPECT_EQ(QPoint(after.mAnchorX, after.mAnchorY), QPoint(before.mAnchorX, before.mAnchorY));
    EXPECT_EQ(QPoint(after.mElbowX, after.mElbowY), QPoint(before.mElbowX + 30, before.mElbowY + 40));
    EXPECT_EQ(QPoint(after.mLabelX, after.mLabelY), QPoint(before.mLabelX + 30, before.mLabelY + 40));
}

TEST_F(PreviewBalloons, TheAnchorIsDraggedAlongItsLine)
{
    addPiles({1500});
    TKsWin_Preview& p = make();
    drawPage();
    select(0);
    const TBalloon before = balloons()[0];
    // Straight down from the anchor, off the slanting line: the anchor goes
    // to the line's pixel on the pointer's row.
    const QPoint to(before.mAnchorX, before.mAnchorY + 200);
    // The handle is sent one press, one move and one release. There are no pixel steps, so the
    // anchor has to land on the line from a single jump.
    mouse(p.mpnDot0, QEvent::MouseButtonPress, {5, 5});
    mouse(p.mpnDot0, QEvent::MouseMove, to - p.mpnDot0->pos());
    mouse(p.mpnDot0, QEvent::MouseButtonRelease, to - p.mpnDot0->pos());
    const TBalloon& after = balloons()[0];
    EXPECT_EQ(after.mAnchorY, to.y());
    EXPECT_GT(after.mAnchorX, before.mAnchorX); // the red line runs to the right as it goes down
    p.mfRedraw();
    {
        // The stored anchor lies on the red line (drawn here without balloons).
        TDraw_Graph& surface = p.Surface();
        surface.mLines = mLines;
        const TStockData& s = *p.Pager().current();
        const EdgeRect& c = p.Cells()[kPlotCell];
        QPainter canvas(&p.PageImage());
        surface.mCanvas = &canvas;
        surface.DrawLine(c.left, c.top, c.right, c.bottom, 0, 0, 100, s.miDepthStart, s.miDepthEnd, 10, 0);
        surface.mCanvas = nullptr;
    }
    EXPECT_EQ(pageColourAt(p.PageImage(), after.mAnchorX, after.mAnchorY), kRed);
}

TEST_F(PreviewBalloons, AMarginChangeMovesTheBalloonsOfEveryPile)
{
    addPiles({1500, 1500});
    TKsWin_Preview& p = make();
    // Pile 2 is shown; pile 1's balloons were placed when it was shown.
    drawPage();
    // The copy gives the hidden pile balloons of its own. The margin change must then move them as
    // well as the shown pile's balloons.
    balloons(0) = balloons(1);
    const TBalloon original = balloons(0)[0];
    const EdgeRect before = p.Cells()[kPlotCell];

    const auto typeLeftMargin = [&](const QString& mm) {
        p.medMgn_L->setText(mm);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(p.medMgn_L, &enter);
    };
    typeLeftMargin(QStringLiteral("30"));
    const EdgeRect after = p.Cells()[kPlotCell];
    ASSERT_NE(after.left, before.left);
    const double ex = static_cast<double>(after.right - after.left) / (before.right - before.left);
    // Positions keep their share of the plot's width and are rounded. Take a plot left of 100 and
    // width 600, changed to left 200 and width 500. An anchor at 400 then maps to 0.833 * 300 +
    // 0.5, which truncates to 250, plus 200 = 450.
    const int expectedX = static_cast<int>(ex * (original.mAnchorX - before.left) + 0.5) + after.left;
    for (int pile : {0, 1}) {
        SCOPED_TRACE(pile);
        EXPECT_EQ(balloons(pile)[0].mAnchorX, expectedX);
    }
    // And back again, give or take the truncation of the two mappings.
    typeLeftMargin(QStringLiteral("7"));
    for (int pile : {0, 1}) {
        SCOPED_TRACE(pile);
        EXPECT_NEAR(balloons(pile)[0].mAnchorX, original.mAnchorX, 1);
        EXPECT_NEAR(balloons(pile)[0].mLabelY, original.mLabelY, 1);
    }
}

TEST_F(PreviewBalloons, RepositionAsksOnlyWhenABalloonWasMovedByHand)
{
    addPiles({1500});
    TKsWin_Preview& p = make();
    drawPage();
    // Nothing moved by hand: no question, nothing changes.
    p.mbtBlnClr->click();
    EXPECT_EQ(mDialogs.shown(), 0);
    EXPECT_EQ(balloons().size(), 2u);

    balloons()[1].mMoved = 1;
    answer(KS_RESULT_NO);
    p.mbtBlnClr->click();
    EXPECT_EQ(mDialogs.shown(), 1);
    EXPECT_EQ(balloons().size(), 2u);

    select(0);
    answer(KS_RESULT_YES);
    p.mbtBlnClr->click();
    EXPECT_FALSE(anyBalloonMoved(*mStock[0]->mpPileData));
    // A "Yes" answer drops every flag set by hand and hides the handles of the balloon selected
    // just before.
    EXPECT_FALSE(p.mpnDot0->isVisibleTo(&p));
    // The next drawing places them anew.
    drawPage();
    EXPECT_EQ(balloons().size(), 2u);
    EXPECT_EQ(balloons()[1].mMoved, 0);
}

TEST_F(PreviewBalloons, ViewTheEntireShowsWholePilesAndEmptiesEveryBalloon)
{
    addPiles({2345, 850, 0});
    TKsWin_Preview& p = make();
    const auto press = [&] { mouse(p.mcbScaling, QEvent::MouseButtonPress, {5, 5}); };
    const auto windows = [&] {
        std::vector<DepthSpan> w;
        for (const auto& s : mStock)
            w.push_back({s->miDepthStart, s->miDepthEnd});
        return w;
    };
    // One balloon in each of the first two piles makes the emptying visible.
    for (int pile : {0, 1})
        balloons(pile).resize(1);

    press();
    EXPECT_TRUE(p.mcbScaling->isChecked());
    // Each window starts at 0. The 2345 pile ends at 2400, and the 850 and 0 piles both end at
    // 1000. With whole piles shown there is no next page, so page up is disabled and page 1 shows.
    EXPECT_EQ(windows(), (std::vector<DepthSpan>{{0, 2400}, {0, 1000}, {0, 1000}}));
    EXPECT_FALSE(p.msbPageNumUP->isEnabled());
    EXPECT_EQ(p.medPageNum->text(), QStringLiteral("1"));
    for (int pile : {0, 1})
        EXPECT_TRUE(balloons(pile).empty());

    // A hand-made position on the current pile: the question first.
    drawPage();
    ASSERT_EQ(balloons().size(), 2u);
    balloons()[0].mMoved = 1;
    answer(KS_RESULT_NO);
    // A balloon moved by hand brings the question first. "No" keeps the whole-pile view and the
    // balloons.
    press();
    EXPECT_TRUE(p.mcbScaling->isChecked());
    EXPECT_EQ(balloons().size(), 2u);
    EXPECT_EQ(windows()[0], (DepthSpan{0, 2400}));

    answer(KS_RESULT_YES);
    press();
    EXPECT_FALSE(p.mcbScaling->isChecked());
    // "Yes" switches the view off, which puts every pile back to a window of 0 to 2000 on its
    // first page.
    EXPECT_EQ(windows(), (std::vector<DepthSpan>{{0, 2000}, {0, 2000}, {0, 2000}}));
    EXPECT_FALSE(anyBalloonMoved(*mStock[2]->mpPileData));
    EXPECT_EQ(p.Pager().page(), 0);
}

TEST_F(PreviewBalloons, BalloonsArePrintedWhereTheyStandOnScreen)
{
    addPiles({1500});
    TKsWin_Preview& p = make();
    drawPage();
    const std::vector<TBalloon> placed = balloons();
    ASSERT_EQ(placed.size(), 2u);

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("report.pdf"));
    constexpr int kDpi = 300;
    PdfPrinter pdf(file, kDpi);
    ASSERT_TRUE(pdf.begin(QStringLiteral("report")));
    // The surface is set to the printer's 300 dpi before mfDrawBalloons draws on the PDF canvas.
    p.Surface().SetResolution(kDpi);
    p.mfDrawBalloons(*pdf.canvas());
    ASSERT_TRUE(pdf.end());
    // Drawing on paper places nothing new.
    EXPECT_EQ(balloons().size(), 2u);

    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-png"),
                    QStringLiteral("-singlefile"), file, folder.filePath(QStringLiteral("sheet"))});
    ASSERT_TRUE(pdftoppm.waitForFinished(60000));
    // With -singlefile, pdftoppm writes the page as sheet.png next to the PDF.
    const QImage sheet(folder.filePath(QStringLiteral("sheet.png")));
    ASSERT_FALSE(sheet.isNull());
    // Dark pixels within two device pixels of a page point.
    const auto inkNear = [&](int x, int y) {
        // Page units are 96 per inch, so a point maps to x * 300 / 96 on the sheet, and 96 maps to
        // 300. Any pixel with a grey below 64 in the 5 by 5 box around it counts as ink.
        const QPoint at(x * kDpi / 96, y * kDpi / 96);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (qGray(sheet.pixel(at + QPoint(dx, dy))) < 64)
                    return true;
        return false;
    };
    for (const TBalloon& b : placed) {
        // The leader runs through the elbow, and the number covers its point.
        EXPECT_TRUE(inkNear(b.mElbowX, b.mElbowY));
        // The midpoint of anchor and elbow lies on the leader, so it must be inked too.
        EXPECT_TRUE(inkNear((b.mAnchorX + b.mElbowX) / 2, (b.mAnchorY + b.mElbowY) / 2));
        EXPECT_TRUE(inkNear(b.mLabelX, b.mLabelY));
        // Beside the leader the sheet is blank.
        EXPECT_FALSE(inkNear(b.mElbowX + 6, b.mElbowY + 6));
    }
}

} // namespace
