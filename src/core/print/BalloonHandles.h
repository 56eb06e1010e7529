// The five drag handles of a selected balloon and their dragging: three
// point handles (anchor, elbow, label) and two line handles half-way along
// the leader's segments, each a 10 x 10 square given by its top-left corner
// in the coordinates of the zoomed page. A drag keeps every handle centre it
// moves inside the plot area; the anchor stays on its line.
#pragma once

#include "core/data/PInData.h"
#include "core/graph/DrawGraph.h"

#include <QImage>
#include <QPoint>
#include <array>
#include <cstdint>

namespace talvero {

enum class BalloonHandle {
    Anchor, // the point on the line
    Elbow,
    Label,
    FirstLine,  // between anchor and elbow: moves elbow and label
    SecondLine, // between elbow and label: moves elbow and label
};

constexpr int kBalloonHandleSize = 10;
constexpr int kBalloonHandleCount = 5;

class BalloonHandles {
public:
    // Top-left corner of a handle.
    QPoint pos(BalloonHandle handle) const { return mPos[index(handle)]; }
    // Centre of a handle.
    QPoint centre(BalloonHandle handle) const;

    // Puts the handles over the balloon's points at the zoom (per cent).
    void placeOver(const TBalloon& balloon, int zoom);

    // Starts a drag: pointer and grab in zoomed-page coordinates, the grab
    // being where inside the handle it was taken. plot is the plot area in
    // page pixels: handle centres stay inside it, the label and the line
    // handles a handle's width further in.
    void start(BalloonHandle handle, QPoint pointer, QPoint grab, const EdgeRect& plot, int zoom);
    bool dragging() const { return mStart.x() >= 0 && mStart.y() >= 0; }
    BalloonHandle dragged() const { return mHandle; }
    // Where the handle centres of the drag may go: left and top included,
    // right and bottom excluded.
    const EdgeRect& allowed() const { return mAllowed; }

    // One pointer move of the drag; horizontal and vertical moves are made
    // or refused separately. An anchor follows its line: when page (the
    // zoomed page image) is given and the pointer is off the line's colour,
    // the anchor goes to the rightmost pixel of that colour on the pointer's
    // row within the plot, and stays put when the row has none.
    void move(QPoint pointer, const QImage* page, std::int32_t lineColour);

    // Ends the drag. When a balloon is given, the dragged points are stored
    // in it as page pixels (the handle centres at the zoom).
    void end(TBalloon* balloon);
    // Ends a drag without storing anything.
    void cancel() { mStart = {-1, -1}; }

private:
    static std::size_t index(BalloonHandle h) { return static_cast<std::size_t>(h); }
    QPoint& at(BalloonHandle h) { return mPos[index(h)]; }
    // A line handle half-way between two point handles.
    void between(BalloonHandle line, BalloonHandle a, BalloonHandle b);
    bool insideX(int x) const { return x >= mAllowed.left && x < mAllowed.right; }
    bool insideY(int y) const { return y >= mAllowed.top && y < mAllowed.bottom; }
    void moveAnchor(QPoint pointer, const QImage* page, std::int32_t lineColour);

    std::array<QPoint, kBalloonHandleCount> mPos{};
    BalloonHandle mHandle = BalloonHandle::Anchor;
    QPoint mStart{-1, -1};
    QPoint mGrab;
    // Anchor, elbow and label handles at the start of the drag.
    std::array<QPoint, 3> mStartPos{};
    EdgeRect mAllowed;
    // Plot area and zoom of the drag.
    EdgeRect mPlot;
    int mZoom = 100;
};

} // namespace talvero
