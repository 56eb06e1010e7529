#include "core/graph/DrawGeometry.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace talvero {

namespace {

// Far beyond any device, small enough that sums of a few pixel values stay in an int.
constexpr long double kPixelLimit = 1 << 30;

} // namespace

int pixelOf(long double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(value), -kPixelLimit, kPixelLimit));
}

long double mapValue(long double x, long double a, long double b, long double origin, long double length)
{
    long double span = b - a;
    if (span == 0)
        span = 1;
    return (x - a) / span * length + origin;
}

ValueMap::ValueMap(long double a, long double b, long double origin, long double length)
    : mA(a), mB(b), mOrigin(origin), mLength(length)
{
    // Doubles hold the range exactly below 2^52; beyond it, or for ranges
    // that do not fit a double at all, every value takes the exact path.
    constexpr long double kExact = 4503599627370496.0L;
    long double span = b - a;
    if (span == 0)
        span = 1;
    if (std::fabs(a) < kExact && std::fabs(b) < kExact && std::fabs(origin) < kExact
        && std::fabs(length) < kExact) {
        mFastA = static_cast<double>(a);
        mFastScale = static_cast<double>(length / span);
        mFastOrigin = static_cast<double>(origin);
        mFast = std::isfinite(mFastScale);
    }
}

int ValueMap::pixel(double x) const
{
    if (mFast) {
        const double v = (x - mFastA) * mFastScale + mFastOrigin;
        // The double result lies within far less than 1e-6 of the exact one here.
        if (std::fabs(v) < 1e6) {
            const double whole = std::trunc(v);
            const double fraction = std::fabs(v - whole);
            if (fraction > 1e-6 && fraction < 1 - 1e-6)
                return static_cast<int>(whole);
        }
    }
    return pixelOf(mapValue(x, mA, mB, mOrigin, mLength));
}

QRect spanOf(int left, int top, int right, int bottom, int margin)
{
    const int l = std::min(left, right) - margin;
    const int r = std::max(left, right) + margin;
    const int t = std::min(top, bottom) - margin;
    const int b = std::max(top, bottom) + margin;
    return QRect(QPoint(l, t), QPoint(r, b));
}

QRect boxOf(const EdgeRect& r)
{
    const int left = std::min(r.left, r.right);
    const int right = std::max(r.left, r.right);
    const int top = std::min(r.top, r.bottom);
    const int bottom = std::max(r.top, r.bottom);
    return QRect(left, top, right - left, bottom - top);
}

QPen makePen(const QColor& colour, int width)
{
    QPen pen(colour);
    pen.setStyle(Qt::SolidLine);
    pen.setWidth(std::max(width, 0));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void fillWithPen(QPainter& painter, const EdgeRect& r, const QColor& colour, int penWidth)
{
    QRect box = boxOf(r);
    if (box.isEmpty())
        return;
    if (penWidth > 1)
        box.adjust(-(penWidth - 1) / 2, -(penWidth - 1) / 2, penWidth / 2, penWidth / 2);
    painter.fillRect(box, colour);
}

void drawOutline(QPainter& painter, const EdgeRect& r)
{
    const QPoint points[] = {
        {r.left, r.top}, {r.left, r.bottom}, {r.right, r.bottom}, {r.right, r.top}, {r.left, r.top}};
    painter.drawPolyline(points, 5);
}

void PolylineRun::add(QPoint p)
{
    if (mRowOpen && p.y() == mRowY) {
        mMinX = std::min(mMinX, p.x());
        mMaxX = std::max(mMaxX, p.x());
        mLastX = p.x();
        return;
    }
    closeRow();
    mRowOpen = true;
    mRowY = p.y();
    mFirstX = mMinX = mMaxX = mLastX = p.x();
}

const std::vector<QPoint>& PolylineRun::points()
{
    closeRow();
    return mPoints;
}

void PolylineRun::clear()
{
    mPoints.clear();
    mRowOpen = false;
}

void PolylineRun::push(QPoint p)
{
    if (mPoints.empty() || mPoints.back() != p)
        mPoints.push_back(p);
}

void PolylineRun::closeRow()
{
    if (!mRowOpen)
        return;
    mRowOpen = false;
    push({mFirstX, mRowY});
    // Towards the far end first, so that the row ends near its last point.
    if (mLastX - mMinX < mMaxX - mLastX) {
        push({mMaxX, mRowY});
        push({mMinX, mRowY});
    } else {
        push({mMinX, mRowY});
        push({mMaxX, mRowY});
    }
    push({mLastX, mRowY});
}

void copyKeyed(QRgb* dst, const QRgb* src, int count, QRgb key)
{
    // Composition copies several full layers per redraw; four pixels at a
    // time keep it within the frame budget.
    int i = 0;
#if defined(__SSE2__)
    const __m128i keys = _mm_set1_epi32(static_cast<int>(key));
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i keep = _mm_cmpeq_epi32(s, keys);
        const __m128i out = _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, s));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
#endif
    for (; i < count; ++i) {
        if (src[i] != key)
            dst[i] = src[i];
    }
}

} // namespace talvero
