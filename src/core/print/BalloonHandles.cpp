/*
 * Keeps a balloon's five handles as top-left corners in zoomed-page pixels and drags them.
 * placeOver scales the balloon's page points by the zoom. start fixes the dragged handle, the
 * grab, the plot limits and a snapshot of the point handles. Each move places handles by their
 * total offset from that snapshot. end converts the dragged handles back to page pixels and writes
 * them into the balloon. Calls go placeOver, start, any number of moves, then end or cancel.
 */
#include "core/print/BalloonHandles.h"

#include "core/print/Balloons.h"

namespace talvero {

namespace {

constexpr int kHalf = kBalloonHandleSize / 2;
// Where the anchor search found no pixel of the line.
constexpr int kNoColumn = -10000;

// A page point at 200 and zoom 150 becomes corner 300 - 5 = 295.
QPoint handleAt(int x, int y, int zoom)
{
    return {x * zoom / 100 - kHalf, y * zoom / 100 - kHalf};
}

// A handle's centre as page pixels at the zoom.
int toPage(int corner, int zoom)
{
    // Inverse of handleAt: (295 x 100 + 500) / 150 = 200; integer division can lose a page pixel
    // at other zooms.
    return (corner * 100 + kHalf * 100) / zoom;
}

} // namespace

QPoint BalloonHandles::centre(BalloonHandle handle) const
{
    return pos(handle) + QPoint(kHalf, kHalf);
}

void BalloonHandles::between(BalloonHandle line, BalloonHandle a, BalloonHandle b)
{
    // Since all handles have the same size, the midpoint of the corners is also the midpoint of
    // the centres.
    at(line) = {(pos(a).x() + pos(b).x()) / 2, (pos(a).y() + pos(b).y()) / 2};
}

void BalloonHandles::placeOver(const TBalloon& balloon, int zoom)
{
    at(BalloonHandle::Anchor) = handleAt(balloon.mAnchorX, balloon.mAnchorY, zoom);
    at(BalloonHandle::Elbow) = handleAt(balloon.mElbowX, balloon.mElbowY, zoom);
    at(BalloonHandle::Label) = handleAt(balloon.mLabelX, balloon.mLabelY, zoom);
    between(BalloonHandle::FirstLine, BalloonHandle::Anchor, BalloonHandle::Elbow);
    between(BalloonHandle::SecondLine, BalloonHandle::Elbow, BalloonHandle::Label);
}

void BalloonHandles::start(BalloonHandle handle, QPoint pointer, QPoint grab, const EdgeRect& plot, int zoom)
{
    // A zero or negative zoom starts nothing, since the page limits are divided by it.
    if (zoom <= 0)
        return;
    mHandle = handle;
    // A non-negative start marks the drag as running.
    mStart = pointer;
    mGrab = grab;
    mPlot = plot;
    mZoom = zoom;
    // Moves work from this snapshot, so rounding does not add up over many pointer events.
    mStartPos = {pos(BalloonHandle::Anchor), pos(BalloonHandle::Elbow), pos(BalloonHandle::Label)};
    mAllowed = {plot.left * zoom / 100, plot.top * zoom / 100, plot.right * zoom / 100,
                plot.bottom * zoom / 100};
    // The number's circle and the handles between the points keep a
    // handle's width from the plot edges.
    if (handle == BalloonHandle::Label || handle == BalloonHandle::FirstLine
        || handle == BalloonHandle::SecondLine) {
        // At zoom 200, n is 10: the left and top limits move in by 16 and the right and bottom by
        // 15.
        const int n = kHalf * zoom / 100;
        mAllowed.left += 6 + n;
        mAllowed.top += 6 + n;
        mAllowed.right -= 5 + n;
        mAllowed.bottom -= 5 + n;
    }
}

void BalloonHandles::move(QPoint pointer, const QImage* page, std::int32_t lineColour)
{
    if (!dragging())
        return;
    const int a = pointer.x();
    const int b = pointer.y();
    const int dx = a - mStart.x();
    const int dy = b - mStart.y();
    const QPoint& elbow0 = mStartPos[1];
    const QPoint& label0 = mStartPos[2];
    switch (mHandle) {
    case BalloonHandle::FirstLine:
    case BalloonHandle::SecondLine: {
        // Elbow and label move together; the anchor stays.
        if (insideX(a - mGrab.x() + kHalf) && insideX(elbow0.x() + dx + kHalf)
            && insideX(label0.x() + dx + kHalf)) {
            at(mHandle).rx() = a - mGrab.x();
            at(BalloonHandle::Elbow).rx() = elbow0.x() + dx;
            at(BalloonHandle::Label).rx() = label0.x() + dx;
        }
        if (insideY(b - mGrab.y() + kHalf) && insideY(elbow0.y() + dy + kHalf)
            && insideY(label0.y() + dy + kHalf)) {
            at(mHandle).ry() = b - mGrab.y();
            at(BalloonHandle::Elbow).ry() = elbow0.y() + dy;
            at(BalloonHandle::Label).ry() = label0.y() + dy;
        }
        // The dragged line handle follows the pointer, and the other line handle is recentred
        // between its moved points.
        if (mHandle == BalloonHandle::FirstLine)
            between(BalloonHandle::SecondLine, BalloonHandle::Elbow, BalloonHandle::Label);
        else
            between(BalloonHandle::FirstLine, BalloonHandle::Anchor, BalloonHandle::Elbow);
        break;
    }
    case BalloonHandle::Anchor: moveAnchor(pointer, page, lineColour); break;
    case BalloonHandle::Elbow:
    case BalloonHandle::Label:
        if (insideX(a - mGrab.x() + kHalf))
            at(mHandle).rx() = a - mGrab.x();
        if (insideY(b - mGrab.y() + kHalf))
            at(mHandle).ry() = b - mGrab.y();
        // The label belongs only to the second segment, so the first line handle moves only with
        // the elbow.
        between(BalloonHandle::SecondLine, BalloonHandle::Elbow, BalloonHandle::Label);
        if (mHandle == BalloonHandle::Elbow)
            between(BalloonHandle::FirstLine, BalloonHandle::Anchor, BalloonHandle::Elbow);
        break;
    }
}

void BalloonHandles::moveAnchor(QPoint pointer, const QImage* page, std::int32_t lineColour)
{
    // The page image lies at the origin of the zoomed page.
    int x = pointer.x();
    const int y = pointer.y();
    // The pixel under the pointer decides first; a row search happens only when it is off the
    // line's colour.
    if (page != nullptr && pageColourAt(*page, x, y) != lineColour) {
        x = kNoColumn;
        // The search runs right to left, so the rightmost matching pixel within the plot wins.
        for (int c = mPlot.right * mZoom / 100 - 1; c >= mPlot.left * mZoom / 100; --c) {
            if (pageColourAt(*page, c, y) == lineColour) {
                x = c;
                break;
            }
        }
    }
    // Vertically the grab offset applies; horizontally the found column becomes the handle's
    // centre.
    const int top = y - mGrab.y();
    // If the row has no such pixel, kNoColumn stays and the anchor does not move, unless the plot
    // reaches that far left.
    if (!insideX(x) || !insideY(top + kHalf))
        return;
    at(BalloonHandle::Anchor) = {x - kHalf, top};
    between(BalloonHandle::FirstLine, BalloonHandle::Anchor, BalloonHandle::Elbow);
}

void BalloonHandles::end(TBalloon* balloon)
{
    if (!dragging())
        return;
    // Clearing the start first leaves mHandle, so the switch below still knows what was dragged.
    cancel();
    // During the drag this handle followed the pointer; here it goes back to the middle of its
    // segment.
    if (mHandle == BalloonHandle::FirstLine)
        between(BalloonHandle::FirstLine, BalloonHandle::Anchor, BalloonHandle::Elbow);
    // Without a balloon the handles stay where they were dragged, and nothing is stored.
    if (balloon == nullptr)
        return;
    const auto store = [this](BalloonHandle h, std::int32_t& x, std::int32_t& y) {
        x = toPage(pos(h).x(), mZoom);
        y = toPage(pos(h).y(), mZoom);
    };
    switch (mHandle) {
    case BalloonHandle::Anchor: store(BalloonHandle::Anchor, balloon->mAnchorX, balloon->mAnchorY); break;
    case BalloonHandle::Elbow: store(BalloonHandle::Elbow, balloon->mElbowX, balloon->mElbowY); break;
    case BalloonHandle::Label: store(BalloonHandle::Label, balloon->mLabelX, balloon->mLabelY); break;
    // A line drag moves the elbow and the label, so only those two are stored; the anchor stays as
    // it was.
    case BalloonHandle::FirstLine:
    case BalloonHandle::SecondLine:
        store(BalloonHandle::Elbow, balloon->mElbowX, balloon->mElbowY);
        store(BalloonHandle::Label, balloon->mLabelX, balloon->mLabelY);
        break;
    }
}

} // namespace talvero
