// The device arithmetic of the drawing surface: how values become pixels,
// how rectangles and pens are made and how keyed rows are copied.
#pragma once

#include "core/graph/DrawGraph.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QRgb>

#include <vector>

namespace talvero {

// Truncation toward zero, clamped far outside any device (NaN gives 0), so
// that later pixel arithmetic cannot overflow.
int pixelOf(long double value);

// x in [a, b] onto [origin, origin + length]; a zero range counts as 1.
long double mapValue(long double x, long double a, long double b, long double origin, long double length);

// mapValue and pixelOf for many values of one range: in double arithmetic
// wherever that gives the same whole number as extended precision, which is
// everywhere but within a hair of a pixel edge.
class ValueMap {
public:
    ValueMap(long double a, long double b, long double origin, long double length);
    int pixel(double x) const;

private:
    long double mA, mB, mOrigin, mLength;
    double mFastA = 0;
    double mFastScale = 0;
    double mFastOrigin = 0;
    bool mFast = false;
};

// The pixels from (left, top) to (right, bottom), both included, grown by a
// margin on every side: what a line or outline between those points may
// cover with a pen of that width.
QRect spanOf(int left, int top, int right, int bottom, int margin);

// The pixels of an edge rectangle, right and bottom excluded; swapped edges are put in order.
QRect boxOf(const EdgeRect& r);

// A solid pen of the device width; 0 is the one-pixel pen.
QPen makePen(const QColor& colour, int width);

// A rectangle drawn with pen and brush of one colour: the pixels inside the
// edges, grown by the part of a wider pen that lies outside them.
void fillWithPen(QPainter& painter, const EdgeRect& r, const QColor& colour, int penWidth);

// The outline from the top-left corner down, along the bottom, up the right
// side and back along the top, with the painter's pen.
void drawOutline(QPainter& painter, const EdgeRect& r);

// fn(i) for every multiple i of step with lo < i < hi, ascending; nothing for step 0.
template <typename Fn>
void forEachMultiple(long long lo, long long hi, long long step, Fn&& fn)
{
    if (step == 0)
        return;
    const long long m = step < 0 ? -step : step;
    // The smallest multiple above lo.
    long long i = lo >= 0 ? (lo / m + 1) * m : -((-lo) / m) * m;
    if (i <= lo)
        i += m;
    for (; i < hi; i += m)
        fn(i);
}

// The points of one polyline. A point on the pixel of the point before adds
// nothing, and points on one row are merged: a polyline paints the span
// between its leftmost and rightmost point on a row, so each row keeps at
// most its first, leftmost, rightmost and last point. A line of one point per
// centimetre has many points per row when the depth window is long.
class PolylineRun {
public:
    void add(QPoint p);
    // The points so far, the row in progress included.
    const std::vector<QPoint>& points();
    void clear();

private:
    void closeRow();
    void push(QPoint p);

    std::vector<QPoint> mPoints;
    bool mRowOpen = false;
    int mRowY = 0;
    int mFirstX = 0;
    int mMinX = 0;
    int mMaxX = 0;
    int mLastX = 0;
};

// Copies the pixels of src that are not the key onto dst.
void copyKeyed(QRgb* dst, const QRgb* src, int count, QRgb key);

} // namespace talvero
