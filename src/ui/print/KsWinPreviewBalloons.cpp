// The balloons of the press-in report preview: drawing and placing them on
// the page image, selecting one, its five drag handles, dragging the page,
// "Re-position" and "View the entire".
#include "ui/print/KsWinPreview.h"

#include "core/app/MsgBoxLayout.h"
#include "core/graph/CompareData.h"
#include "core/graph/DrawLine.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Colour.h"
#include "core/print/Balloons.h"
#include "core/print/ReportHeaderTexts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <optional>

using namespace talvero;

namespace {

// Catalogue text id of the question asked before balloons placed by hand are thrown away.
constexpr int kTextRearrange = 2065;
// The face of the balloons' numbers.
const QString kBalloonFace = QStringLiteral("ＭＳ ゴシック");
// The header cell whose height sets the size of the balloons' numbers.
constexpr int kNumberSizeCell = 1;

// A font of the face whose text cell is about `cell` pixels high, drawn
// without antialiasing so that its pixels keep the ink colour exactly.
QFont numberFont(int cell)
{
    // Pixel size starts at the cell height and shrinks when the face's line is taller: with cell
    // 20 and a line height of 25 the size becomes 20 × 20 / 25 = 16.
    QFont font(kBalloonFace);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setPixelSize(std::max(cell, 1));
    const int height = QFontMetrics(font).height();
    if (height > cell && height > 0)
        font.setPixelSize(std::max(cell * cell / height, 1));
    return font;
}

} // namespace

void TKsWin_Preview::mfBuildBalloonControls()
{
    // The overlay label lets mouse events through to the page image beneath it.
    mimBalloonEdit = new QLabel(mpnPreview);
    mimBalloonEdit->setAttribute(Qt::WA_TransparentForMouseEvents);
    mimBalloonEdit->hide();
    // Each handle is a hidden square of kBalloonHandleSize with a black border, and this form
    // filters its events so mfBalloonEvent sees presses and drags.
    const auto handle = [this](const QColor& colour) {
        auto* h = new QWidget(mpnPreview);
        h->resize(kBalloonHandleSize, kBalloonHandleSize);
        h->setAttribute(Qt::WA_StyledBackground);
        h->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black;").arg(colour.name()));
        h->setCursor(Qt::SizeAllCursor);
        h->hide();
        h->installEventFilter(this);
        return h;
    };
    // Anchor red, elbow and label blue, the two line handles dark green.
    mpnDot0 = handle(Qt::red);
    mpnDot1 = handle(Qt::blue);
    mpnDot2 = handle(Qt::blue);
    mpnLine0 = handle(Qt::darkGreen);
    mpnLine1 = handle(Qt::darkGreen);
    mimPreview->installEventFilter(this);
    // The check mark of "View the entire" is set by its handler alone, which
    // may ask first.
    mcbScaling->installEventFilter(this);
    // Without focus the box cannot be toggled from the keyboard either.
    mcbScaling->setFocusPolicy(Qt::NoFocus);
    connect(mbtBlnClr, &QPushButton::clicked, this, [this] { mbtBlnClrClick(); });
}

std::int32_t TKsWin_Preview::mfBalloonColour(int kind, int index)
{
    // Forwards to balloonColour; the page image's pixels are mapped back to a balloon index by
    // these colours.
    return balloonColour(kind, index);
}

// ---- Drawing ---------------------------------------------------------------

void TKsWin_Preview::mfDrawBalloons(QPainter& canvas)
{
    TStockData* snapshot = mPager.current();
    const int page = mPager.page();
    // Balloons are kept per page index, so a page outside the balloon kinds has none.
    if (!mPager.hasData() || !snapshot || !snapshot->mpPileData || page < 0
        || page >= TPIn_Data::BalloonKinds)
        return;
    TPIn_Data& record = *snapshot->mpPileData;
    std::vector<TBalloon>& balloons = record.mBalloons[static_cast<std::size_t>(page)];
    const EdgeRect& cell = mCells[kPlotCell];
    // The plot cell is converted to device pixels on the current surface.
    const EdgeRect plot{mpDraw->Scale(cell.left), mpDraw->Scale(cell.top), mpDraw->Scale(cell.right),
                        mpDraw->Scale(cell.bottom)};

    // Balloons are placed on the page image, whose pixels tell what is free;
    // another canvas (the printer) only shows those placed already.
    const auto* image = dynamic_cast<const QImage*>(canvas.device());
    BalloonCanvas search;
    search.page = image != nullptr && image->depth() == 32 ? image : nullptr;
    search.plot = plot;
    search.zoom = mPager.zoom();
    const EdgeRect& sizeCell = mCells[kNumberSizeCell];
    QFont sizeFont(kBalloonFace);
    // The number size comes from the header cell: a cell 44 pixels tall gives a pixel size of (44
    // − 4) / 2 = 20.
    sizeFont.setPixelSize(std::max((sizeCell.bottom - sizeCell.top - 4) / 2, 1));
    search.textHeight = QFontMetrics(sizeFont).height();

    BalloonLineMap map;
    map.plot = plot;
    map.xStart = snapshot->mrSetup.XSt_It;
    // The end item is made exclusive by adding 1.
    map.xEnd = snapshot->mrSetup.XEn_It + 1;
    map.depth = {snapshot->miDepthStart, snapshot->miDepthEnd};
    map.depthOffset = record.mStartDepth;

    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.setRenderHint(QPainter::TextAntialiasing, false);
    // There is one balloon per item, in item order, so balloons[k] always belongs to items[k]; a
    // missing balloon is placed only when it is the next one in that order.
    const QList<int> items = balloonItems(snapshot->mrSetup);
    for (qsizetype k = 0; k < items.size(); ++k) {
        const auto index = static_cast<std::size_t>(k);
        if (balloons.size() == index) {
            if (search.page == nullptr)
                break;
            const TDraw_Line* line = findLine(*mpDraw, items[k]);
            std::vector<QPoint> points;
            if (line) {
                for (const TLineData& point : line->mPoints) {
                    if (point.mValid != 0)
                        points.push_back(balloonAnchor(*line, point, map));
                }
            }
            // A line the page does not have gets no spot.
            balloons.push_back(placeBalloon(search, points, line ? line->Def().mColour : 0));
        }
        // Still missing means it could not be placed on this canvas, so the balloons after it are
        // not drawn either.
        if (balloons.size() <= index)
            break;
        const TBalloon& b = balloons[index];
        // Only balloons in state 1 are drawn.
        if (b.mState != 1)
            continue;
        const int n = static_cast<int>(k);
        const QColor ink = colourOf(mfBalloonColour(kBalloonInk, n));
        const QColor back = colourOf(mfBalloonColour(kBalloonBack, n));
        QPen pen(ink);
        pen.setWidth(mpDraw->Scale(1));
        canvas.setPen(pen);
        // Leader runs from the anchor through the elbow to the label, each point scaled to device
        // pixels.
        const QPoint leader[] = {{mpDraw->Scale(b.mAnchorX), mpDraw->Scale(b.mAnchorY)},
                                 {mpDraw->Scale(b.mElbowX), mpDraw->Scale(b.mElbowY)},
                                 {mpDraw->Scale(b.mLabelX), mpDraw->Scale(b.mLabelY)}};
        canvas.drawPolyline(leader, 3);
        const QFont font = numberFont(mpDraw->Scale(b.mTextHeight));
        canvas.setFont(font);
        const QFontMetrics metrics(font, canvas.device());
        const QString number = circledNumber(n);
        const int width = metrics.horizontalAdvance(number);
        const int height = metrics.height();
        // The number's box is centred on the label point and filled with the balloon's background
        // before the number is drawn on its baseline.
        const QRect box(leader[2].x() - width / 2, leader[2].y() - height / 2, width, height);
        canvas.fillRect(box, back);
        canvas.drawText(box.left(), box.top() + metrics.ascent(), number);
    }
    canvas.restore();
}

// ---- Handles ---------------------------------------------------------------

QWidget* TKsWin_Preview::mfHandleWidget(BalloonHandle handle) const
{
    switch (handle) {
    case BalloonHandle::Anchor: return mpnDot0;
    case BalloonHandle::Elbow: return mpnDot1;
    case BalloonHandle::Label: return mpnDot2;
    case BalloonHandle::FirstLine: return mpnLine0;
    case BalloonHandle::SecondLine: return mpnLine1;
    }
    // Reached only for a value outside the enumeration.
    return mpnDot0;
}

void TKsWin_Preview::mfPlaceHandles()
{
    for (BalloonHandle h : {BalloonHandle::Anchor, BalloonHandle::Elbow, BalloonHandle::Label,
                            BalloonHandle::FirstLine, BalloonHandle::SecondLine}) {
        QWidget* w = mfHandleWidget(h);
        // Each handle sits where mHandles puts it and is raised above the page image and the
        // overlay.
        w->move(mHandles.pos(h));
        w->raise();
    }
}

void TKsWin_Preview::mfShowBalloonHandles(bool show)
{
    for (QWidget* w : {mpnDot0, mpnDot1, mpnDot2, mpnLine0, mpnLine1})
        w->setVisible(show);
    // Showing only makes them visible; hiding also ends a page drag and a handle drag, and empties
    // the overlay.
    if (show)
        return;
    mPanStart = {-1, -1};
    // Handles that go away take their drag with them.
    mHandles.cancel();
    mimBalloonEdit->hide();
    mBalloonOverlay.fill(Qt::transparent);
    mimBalloonEdit->setPixmap(QPixmap::fromImage(mBalloonOverlay));
}

TBalloon* TKsWin_Preview::mfSelectedBalloon()
{
    TStockData* snapshot = mPager.current();
    const int page = mPager.page();
    if (!mPager.hasData() || !snapshot || !snapshot->mpPileData || page < 0
        || page >= TPIn_Data::BalloonKinds)
        return nullptr;
    std::vector<TBalloon>& list = snapshot->mpPileData->mBalloons[static_cast<std::size_t>(page)];
    // miBalloon indexes the current page's balloons; an index out of range gives null.
    if (miBalloon < 0 || static_cast<std::size_t>(miBalloon) >= list.size())
        return nullptr;
    return &list[static_cast<std::size_t>(miBalloon)];
}

void TKsWin_Preview::mfClearBalloons()
{
    // Clears the balloons of every pile, not only the current one.
    clearBalloons(*mpStock);
    mfShowBalloonHandles(false);
}

// ---- Page image mouse ------------------------------------------------------

void TKsWin_Preview::mimPreviewMouseDown(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // The colour under the pointer names the balloon, because each index has its own background
    // colour and the numbers are drawn without antialiasing.
    const int k = balloonOfColour(pageColourAt(mPageImage, at.x(), at.y()));
    // A press on no balloon starts dragging the page, remembering the pointer on screen and both
    // scroll values.
    if (k < 0) {
        mfShowBalloonHandles(false);
        mPanStart = event->globalPosition().toPoint();
        mPanScroll = {msbPreview->horizontalScrollBar()->value(), msbPreview->verticalScrollBar()->value()};
        return;
    }
    mPanStart = {-1, -1};
    const int before = miBalloon;
    miBalloon = k;
    const TBalloon* balloon = mfSelectedBalloon();
    // A colour that names no balloon on this page, or one not shown, leaves the earlier selection
    // in place.
    if (balloon == nullptr || balloon->mState != 1) {
        miBalloon = before;
        return;
    }
    mHandles.placeOver(*balloon, mPager.zoom());
    mfPlaceHandles();
    mfShowBalloonHandles(true);
}

void TKsWin_Preview::mimPreviewMouseMove(QMouseEvent* event)
{
    if (mPanStart.x() < 0)
        return;
    const QPoint now = event->globalPosition().toPoint();
    // Scroll moves against the pointer: starting at scroll 100 with the pointer at 300, a pointer
    // at 250 gives scroll 150.
    msbPreview->horizontalScrollBar()->setValue(mPanScroll.x() + mPanStart.x() - now.x());
    msbPreview->verticalScrollBar()->setValue(mPanScroll.y() + mPanStart.y() - now.y());
}

void TKsWin_Preview::mimPreviewMouseUp()
{
    mPanStart = {-1, -1};
}

// ---- Dragging a handle -----------------------------------------------------

namespace {

std::optional<BalloonHandle> handleOf(const TKsWin_Preview& p, const QObject* w)
{
    // Maps a widget to its handle; any other widget gives no handle, which tells the event filter
    // it is not a handle.
    if (w == p.mpnDot0)
        return BalloonHandle::Anchor;
    if (w == p.mpnDot1)
        return BalloonHandle::Elbow;
    if (w == p.mpnDot2)
        return BalloonHandle::Label;
    if (w == p.mpnLine0)
        return BalloonHandle::FirstLine;
    if (w == p.mpnLine1)
        return BalloonHandle::SecondLine;
    return std::nullopt;
}

} // namespace

void TKsWin_Preview::mfDotMoveStart(QWidget* handle, QPoint pos)
{
    const std::optional<BalloonHandle> which = handleOf(*this, handle);
    if (!which)
        return;
    const int zoom = mPager.zoom();
    const EdgeRect& plot = mCells[kPlotCell];
    // The press point is turned into the page panel's coordinates by adding the handle's position.
    mHandles.start(*which, handle->pos() + pos, pos, plot, zoom);
    // The overlay lies over the plot area and shows the leader while it moves.
    mimBalloonEdit->setGeometry(plot.left * zoom / 100, plot.top * zoom / 100,
                                (plot.right - plot.left) * zoom / 100, (plot.bottom - plot.top) * zoom / 100);
    mBalloonOverlay = QImage(mimBalloonEdit->size(), QImage::Format_ARGB32_Premultiplied);
    mfDrawBalloonOverlay();
    mimBalloonEdit->show();
    mimBalloonEdit->raise();
    mfPlaceHandles();
    // The selected balloon is marked as moved by hand as soon as a drag starts.
    if (TBalloon* balloon = mfSelectedBalloon())
        balloon->mMoved = 1;
}

void TKsWin_Preview::mfDotMove(QWidget* handle, QPoint pos)
{
    if (!mHandles.dragging())
        return;
    const TBalloon* balloon = mfSelectedBalloon();
    // The page image and the balloon's line colour are passed only while a balloon is selected.
    mHandles.move(handle->pos() + pos, balloon ? &mPageImage : nullptr, balloon ? balloon->mLineColor : 0);
    mfPlaceHandles();
    mfDrawBalloonOverlay();
}

void TKsWin_Preview::mfDotMoveEnd()
{
    if (!mHandles.dragging())
        return;
    // The drag's result is written into the selected balloon, which may be null; the redraw then
    // shows the balloon at its new spot.
    mHandles.end(mfSelectedBalloon());
    mimBalloonEdit->hide();
    mfPlaceHandles();
    mfRedraw();
}

void TKsWin_Preview::mfDrawBalloonOverlay()
{
    mBalloonOverlay.fill(Qt::transparent);
    QPainter painter(&mBalloonOverlay);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    // The handles' centres are in panel coordinates; subtracting the overlay's position puts the
    // dotted leader in the overlay's own coordinates.
    const QPoint origin = mimBalloonEdit->pos();
    const QPoint leader[] = {mHandles.centre(BalloonHandle::Anchor) - origin,
                             mHandles.centre(BalloonHandle::Elbow) - origin,
                             mHandles.centre(BalloonHandle::Label) - origin};
    painter.drawPolyline(leader, 3);
    painter.end();
    mimBalloonEdit->setPixmap(QPixmap::fromImage(mBalloonOverlay));
}

// ---- Re-position and View the entire ----------------------------------------

void TKsWin_Preview::mbtBlnClrClick()
{
    TStockData* snapshot = mPager.current();
    if (!mPager.hasData() || !snapshot || !snapshot->mpPileData)
        return;
    // Only hand-made positions are thrown away; automatic ones would come
    // out the same.
    if (!anyBalloonMoved(*snapshot->mpPileData))
        return;
    if (mfMsgBox(nullptr, KS_MSG_YES | KS_MSG_NO | KS_MSG_QUEST, QString(),
                 catalogueText(miLang, kTextRearrange))
        != KS_RESULT_YES)
        return;
    // Only the current pile's balloons are cleared; the redraw places them afresh.
    snapshot->mpPileData->ClearBalloons();
    mfShowBalloonHandles(false);
    mfRedraw();
}

void TKsWin_Preview::mcbScalingMouseDown()
{
    TStockData* snapshot = mPager.current();
    // The question is asked only when the current pile has moved balloons; a refusal leaves the
    // box and the view unchanged.
    if (mPager.hasData() && snapshot && snapshot->mpPileData && anyBalloonMoved(*snapshot->mpPileData)
        && mfMsgBox(nullptr, KS_MSG_YES | KS_MSG_NO | KS_MSG_QUEST, QString(),
                    catalogueText(miLang, kTextRearrange))
               != KS_RESULT_YES)
        return;
    // Every pile's depth window changes, and with it every balloon.
    if (mPager.hasData() && snapshot)
        mfClearBalloons();
    // The check mark is set here, to the opposite of what it showed, because mfBalloonEvent keeps
    // the box from toggling itself.
    const bool whole = !mcbScaling->isChecked();
    mPager.viewWholePile(whole);
    mcbScaling->setChecked(whole);
    mfUpdateButtons();
    // The new view starts on the first page.
    medPageNum->setText(QStringLiteral("1"));
    FormResize();
}

// ---- Events ------------------------------------------------------------------

bool TKsWin_Preview::mfBalloonEvent(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    const bool mouse = press || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
    // Events other than mouse events go on to the rest of the filter.
    if (!mouse)
        return false;
    auto* m = static_cast<QMouseEvent*>(event);
    // On the "View the entire" box every press, double click and release is used up; only moves
    // pass.
    if (watched == mcbScaling) {
        if (press && m->button() == Qt::LeftButton)
            mcbScalingMouseDown();
        // The box never toggles by itself.
        return type != QEvent::MouseMove;
    }
    // Every mouse event on the page image is used up; only a left press, a move and a release do
    // anything.
    if (watched == mimPreview) {
        if (type == QEvent::MouseButtonPress && m->button() == Qt::LeftButton)
            mimPreviewMouseDown(m);
        else if (type == QEvent::MouseMove)
            mimPreviewMouseMove(m);
        else if (type == QEvent::MouseButtonRelease)
            mimPreviewMouseUp();
        return true;
    }
    // The same holds for the five handles; positions are given in the handle's own coordinates.
    if (auto* handle = qobject_cast<QWidget*>(watched); handle && handleOf(*this, handle)) {
        const QPoint pos = m->position().toPoint();
        if (type == QEvent::MouseButtonPress && m->button() == Qt::LeftButton)
            mfDotMoveStart(handle, pos);
        else if (type == QEvent::MouseMove)
            mfDotMove(handle, pos);
        else if (type == QEvent::MouseButtonRelease)
            mfDotMoveEnd();
        return true;
    }
    return false;
}
