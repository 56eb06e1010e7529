/*
 * Draws graph elements onto six off-screen images (a composite, a background and four drawing
 * layers), or onto a caller's painter in external canvas mode, and merges them by colour key. Each
 * drawing operation opens a Canvas on one layer, scales its 1/96 inch coordinates with Scale,
 * touches every rectangle it may change, and then draws. The touched rectangles are kept per layer
 * in mDirty. They are all that clearLayer refills and all that Compose copies over the background.
 * SetWidth and SetHeight size the layers before drawing; each layer is then cleared, drawn and
 * composed in turn.
 */
#include "core/graph/DrawGraph.h"

#include "core/graph/DrawGeometry.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Colour.h"
#include "core/platform/RowBands.h"

#include <QFontMetrics>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

using namespace talvero;

// Borrows the caller's painter in external canvas mode and otherwise opens its own painter on the
// layer. With no active painter, or with a null layer, mPainter stays null and the operation draws
// nothing. mGraph is set only in layer mode, so touch records rectangles only there.
TDraw_Graph::Canvas::Canvas(TDraw_Graph& graph, Layer which)
{
    if (graph.mExternalCanvas != 0) {
        if (graph.mCanvas == nullptr || !graph.mCanvas->isActive())
            return;
        mPainter = graph.mCanvas;
        // Saved here and restored by the destructor, so the operation's pen, font and clip do not
        // stay on the caller's painter.
        mPainter->save();
        mBaseFont = mPainter->font();
        // Intersected, so the caller's own clip still holds as well.
        if (which == Layer::Text && graph.mTextClip)
            mPainter->setClipRect(*graph.mTextClip, Qt::IntersectClip);
        return;
    }
    QImage& image = graph.layer(which);
    if (image.isNull())
        return;
    mGraph = &graph;
    mLayer = which;
    // The painter lives as long as this Canvas; destroying it ends painting on the image.
    mOwn.emplace(&image);
    mPainter = &*mOwn;
    mPainter->setFont(graph.mFont);
    mBaseFont = graph.mFont;
    if (which == Layer::Text && graph.mTextClip)
        mPainter->setClipRect(*graph.mTextClip);
}

TDraw_Graph::Canvas::~Canvas()
{
    // An owned painter is not restored: its state goes away with it.
    if (mPainter != nullptr && !mOwn)
        mPainter->restore();
}

void TDraw_Graph::Canvas::touch(const QRect& r)
{
    if (mGraph != nullptr)
        mGraph->markDirty(mLayer, r);
}

void TDraw_Graph::Canvas::clip(const QRect& r, bool touchAll)
{
    // Within a clip the layer already has (the text layer's clip box).
    mPainter->setClipRect(r, mPainter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    // DrawLine passes false and later touches only the bounds of what it drew, which are far
    // smaller than the clip.
    if (touchAll)
        touch(r);
}

QFont TDraw_Graph::Canvas::font(int height) const
{
    // Starts from the base font (the caller's in external mode, mFont on the layers) and changes
    // only its height.
    QFont f = mBaseFont;
    setFontHeight(f, height);
    return f;
}

TDraw_Graph::TDraw_Graph() = default;

void TDraw_Graph::resizeLayers(int width, int height)
{
    // Layers of the size asked for keep what they hold, as a bitmap does.
    const QSize size = width > 0 && height > 0 ? QSize(width, height) : QSize();
    // A non-positive width or height gives null layers. When every layer already has the asked
    // size, including all null for an empty size, nothing is replaced.
    if (std::all_of(mLayers.begin(), mLayers.end(), [&](const QImage& l) { return l.size() == size; }))
        return;
    // Otherwise every layer, the composite included, becomes a new image filled with the
    // background colour, so its list of touched rectangles is emptied too.
    for (std::size_t i = 0; i < kLayerCount; ++i) {
        if (width > 0 && height > 0) {
            mLayers[i] = QImage(width, height, QImage::Format_RGB32);
            // An allocation that fails leaves a null image, which draws nothing.
            if (!mLayers[i].isNull())
                mLayers[i].fill(backRgb());
        } else {
            mLayers[i] = QImage();
        }
        mDirty[i].clear();
    }
}

void TDraw_Graph::SetWidth(int width)
{
    mWidth = width;
    // In external canvas mode the size is only recorded; the layers stay 1 x 1.
    if (mExternalCanvas == 0)
        resizeLayers(mWidth, mHeight);
}

void TDraw_Graph::SetHeight(int height)
{
    mHeight = height;
    if (mExternalCanvas == 0)
        resizeLayers(mWidth, mHeight);
}

void TDraw_Graph::SetResolution(double pixelsPerInch)
{
    // Fonts are sized in device pixels, so the layers need no resolution of their own.
    mResolution = pixelsPerInch;
}

void TDraw_Graph::SetBackColor(std::int32_t colour)
{
    const QColor c = colourOf(colour);
    // An unchanged colour leaves the touched rectangles as they are.
    if (c.red() == mBackRed && c.green() == mBackGreen && c.blue() == mBackBlue)
        return;
    mBackRed = c.red();
    mBackGreen = c.green();
    mBackBlue = c.blue();
    // What was cleared in the old colour is no longer transparent.
    for (std::size_t i = 0; i < kLayerCount; ++i) {
        // Each non-null layer becomes one touched rectangle covering all of it. The next clear
        // then refills it in the new colour, and until then Compose copies all of it.
        mDirty[i].clear();
        if (!mLayers[i].isNull())
            mDirty[i].push_back(mLayers[i].rect());
    }
}

std::int32_t TDraw_Graph::GetBackColor() const
{
    // Packs the channels as 0x00BBGGRR: the default 0xDD, 0xEE, 0xFF gives 221 + 238 x 256 + 255 x
    // 65536 = 0xFFEEDD.
    return mBackRed + mBackGreen * 256 + mBackBlue * 65536;
}

void TDraw_Graph::SetExternalCanvas(std::uint8_t flag)
{
    mExternalCanvas = flag;
    // Setting the flag back to 0 leaves the layers at 1 x 1 until SetWidth or SetHeight resizes
    // them.
    if (flag != 0)
        resizeLayers(1, 1);
}

QRgb TDraw_Graph::backRgb() const
{
    return qRgb(mBackRed, mBackGreen, mBackBlue);
}

int TDraw_Graph::Scale(int v) const
{
    // Adding or taking away 0.5 before pixelOf rounds half away from zero. At 144 pixels per inch,
    // 3 scales to 4.5 + 0.5 = 5, and -3 scales to -5.
    const double scaled = v * (mResolution / 96.0);
    return pixelOf(v >= 0 ? scaled + 0.5 : scaled - 0.5);
}

EdgeRect TDraw_Graph::ScaleRect(const EdgeRect& a, const EdgeRect& b) const
{
    // Left and right come from a; top and bottom come from b.
    return {Scale(a.left), Scale(b.top), Scale(a.right), Scale(b.bottom)};
}

int TDraw_Graph::PenWidth(int code) const
{
    // Code 5 gives a pen of width 0 and code 10 gives one scaled pixel. Every other code is a
    // length in 1/96 inch, so code 2 at 192 pixels per inch gives 4.
    if (code == 5)
        return 0;
    if (code == 10)
        return Scale(1);
    return Scale(code);
}

int TDraw_Graph::ValueToPixel(double x, int a, int b, int origin, int length)
{
    return pixelOf(mapValue(x, a, b, origin, length));
}

void TDraw_Graph::clearLayer(Layer which)
{
    // Outside its touched rectangles a layer holds the background colour already.
    QImage& image = layer(which);
    std::vector<QRect>& dirty = mDirty[static_cast<std::size_t>(which)];
    const QRgb back = backRgb();
    // A null layer has nothing to refill; only its list is emptied.
    if (image.isNull()) {
        dirty.clear();
        return;
    }
    // Rows are written through their addresses, taken here once: the image
    // is not touched from the bands' threads.
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    // Overlapping rectangles are simply filled twice, which changes nothing since the colour is
    // the same.
    for (const QRect& r : dirty) {
        forRowBands(r.top(), r.bottom(), r.width(), [&](int top, int bottom) {
            for (int y = top; y <= bottom; ++y)
                std::fill_n(reinterpret_cast<QRgb*>(bits + y * stride) + r.left(), r.width(), back);
        });
    }
    // The layer now equals the background everywhere, which an empty list records.
    dirty.clear();
}

void TDraw_Graph::markDirty(Layer which, const QRect& r)
{
    // Only the part inside the layer is kept, so a rectangle wholly outside it, or any rectangle
    // on a null layer, is ignored.
    const QRect inside = r.intersected(layer(which).rect());
    if (inside.isEmpty())
        return;
    std::vector<QRect>& dirty = mDirty[static_cast<std::size_t>(which)];
    for (const QRect& known : dirty) {
        // A rectangle already covered adds nothing.
        if (known.contains(inside))
            return;
    }
    // Rectangles the new one holds would only be cleared and composed twice.
    std::erase_if(dirty, [&inside](const QRect& known) { return inside.contains(known); });
    // Grid lines, frames and axis numbers touch many thin rectangles; past a
    // few hundred they become their bounding rectangle.
    constexpr std::size_t kMostRects = 512;
    // With 512 rectangles listed, for example, the next new one merges all 513 into their bounding
    // rectangle. The pixels between them hold the background colour, so clearing and composing
    // them as well changes no result.
    if (dirty.size() >= kMostRects) {
        QRect all = inside;
        for (const QRect& known : dirty)
            all = all.united(known);
        dirty.assign(1, all);
        return;
    }
    dirty.push_back(inside);
}

void TDraw_Graph::ClearBackLayer()
{
    clearLayer(Layer::Background);
}

void TDraw_Graph::ClearGridLayer()
{
    clearLayer(Layer::Grid);
}

void TDraw_Graph::ClearLineLayer()
{
    clearLayer(Layer::Lines);
}

// Clears the soil layer, index 4 of Layer.
void TDraw_Graph::ClearLayer4()
{
    clearLayer(Layer::Soil);
}

void TDraw_Graph::ClearTextLayer()
{
    clearLayer(Layer::Text);
}

void TDraw_Graph::FillRect(int x1, int y1, int x2, int y2, std::int32_t colour)
{
    Canvas canvas(*this, Layer::Background);
    if (!canvas)
        return;
    const int penWidth = Scale(1);
    const EdgeRect r{Scale(x1), Scale(y1), Scale(x2), Scale(y2)};
    // Widened on every side by the pen width that fillWithPen is given, so strokes of that width
    // along the edges stay inside what is touched.
    canvas.touch(boxOf(r).adjusted(-penWidth, -penWidth, penWidth, penWidth));
    fillWithPen(*canvas, r, colourOf(colour), penWidth);
}

void TDraw_Graph::DrawVertGrid(int x1, int y1, int x2, int y2, int start, int end, int step,
                               std::int32_t colour)
{
    if (step == 0 || end <= start)
        return;
    Canvas canvas(*this, Layer::Grid);
    if (!canvas)
        return;
    const int X1 = Scale(x1), Y1 = Scale(y1), X2 = Scale(x2), Y2 = Scale(y2);
    const int penWidth = Scale(1);
    canvas->setPen(makePen(colourOf(colour), penWidth));
    // k is pixels per unit. A plot 200 pixels wide for 0 to 50 gives k = 4, so the line at 20 lies
    // 80 pixels right of X1.
    const double k = static_cast<double>(X2 - X1) / (static_cast<double>(end) - start);
    forEachMultiple(start, end, step, [&](long long i) {
        const int x = X1 + pixelOf(static_cast<double>(i - start) * k);
        // Each line is touched with one pixel beyond the pen width on each side, never the whole
        // plot.
        canvas.touch(spanOf(x, Y1, x, Y2, penWidth + 1));
        canvas->drawLine(x, Y1, x, Y2);
    });
}

void TDraw_Graph::DrawHorzGrid(int x1, int y1, int x2, int y2, int start, int end, int step,
                               std::int32_t colour)
{
    if (step == 0 || end <= start)
        return;
    Canvas canvas(*this, Layer::Grid);
    if (!canvas)
        return;
    const int X1 = Scale(x1), Y1 = Scale(y1), X2 = Scale(x2), Y2 = Scale(y2);
    const int penWidth = Scale(1);
    canvas->setPen(makePen(colourOf(colour), penWidth));
    // The same mapping down the plot; Y1 is the row of start.
    const double k = static_cast<double>(Y2 - Y1) / (static_cast<double>(end) - start);
    forEachMultiple(start, end, step, [&](long long i) {
        const int y = Y1 + pixelOf(static_cast<double>(i - start) * k);
        canvas.touch(spanOf(X1, y, X2, y, penWidth + 1));
        canvas->drawLine(X1, y, X2, y);
    });
}

void TDraw_Graph::DrawLine(int x1, int y1, int x2, int y2, int lineIndex, int xStart, int xEnd,
                           int depthStart, int depthEnd, int widthCode, int depthOffset)
{
    // An index out of range or an empty slot draws nothing.
    if (lineIndex < 0 || static_cast<std::size_t>(lineIndex) >= mLines.size() || !mLines[lineIndex])
        return;
    const TDraw_Line& line = *mLines[static_cast<std::size_t>(lineIndex)];
    Canvas canvas(*this, Layer::Lines);
    if (!canvas)
        return;
    const int X1 = Scale(x1), Y1 = Scale(y1), X2 = Scale(x2), Y2 = Scale(y2);
    const int W = X2 - X1;
    const int H = Y2 - Y1;
    const long double multiplier = line.Def().mRangeMultiplier;
    // The x range is multiplied by the line's range multiplier, and each value by its unit's
    // factor (1 without a unit), so values and range meet in the same terms.
    const ValueMap across(xStart * multiplier, xEnd * multiplier, X1, W);
    const ValueMap down(depthStart, depthEnd, Y1, H);
    const double factor = line.Def().mUnit != nullptr ? line.Def().mUnit->GetFactor() : 1.0;
    const int penWidth = PenWidth(widthCode);
    // A pen of width 0 still marks a pixel, so the margins count at least 1.
    const int drawnWidth = std::max(penWidth, 1);

    canvas->setPen(makePen(colourOf(line.Def().mColour), penWidth));
    QRect plot = boxOf({X1, Y1, X2, Y2});
    // Limited to rows, the plot is cut down to them; rows (40, 59) keep 20 rows of it.
    if (mLineRows)
        plot &= QRect(plot.left(), mLineRows->first, plot.width(), mLineRows->second - mLineRows->first + 1);
    if (plot.isEmpty())
        return;
    canvas.clip(plot, false);

    // Runs of valid points become polylines; an invalid point ends a run.
    // A piece of the line that lies wholly above or wholly below the plot
    // (beyond the reach of the pen) is left out, so that a drawing costs
    // what shows of the line rather than all the line holds.
    const int reach = drawnWidth + 1;
    // -1 for above the plot beyond the pen's reach, 1 for below it, and 0 for near or inside it.
    auto side = [&](int y) { return y < Y1 - reach ? -1 : (y > Y2 + reach ? 1 : 0); };
    PolylineRun run;
    bool runEmpty = true;
    // Only what the polylines cover is touched: lines are narrow beside
    // their plot, and clearing and composing then pass over the rest.
    int left = X2, right = X1, top = Y2, bottom = Y1;
    // Limited to rows, a polyline is drawn from the point before the first
    // one near the rows to the point after the last one: every stroke that
    // can reach the rows, and no end of the piece comes near them.
    const int nearTop = plot.top() - reach - 1;
    const int nearBottom = plot.bottom() + reach + 1;
    const auto byRow = [](const QPoint& a, const QPoint& b) { return a.y() < b.y(); };
    auto flush = [&] {
        const std::vector<QPoint>& all = run.points();
        std::size_t first = 0;
        std::size_t last = all.size();
        // Only a run sorted by row can be searched. lo is the first point not above nearTop and hi
        // the first point below nearBottom, and one more point is kept on each side. Rows 0, 10,
        // 20, 30, 40 with nearTop 15 and nearBottom 25 keep 10, 20 and 30. An unsorted run is
        // drawn whole.
        if (mLineRows && std::is_sorted(all.begin(), all.end(), byRow)) {
            const auto lo = std::lower_bound(all.begin(), all.end(), QPoint(0, nearTop), byRow);
            const auto hi = std::upper_bound(all.begin(), all.end(), QPoint(0, nearBottom), byRow);
            first = static_cast<std::size_t>(std::max<std::ptrdiff_t>(lo - all.begin() - 1, 0));
            last = std::min(static_cast<std::size_t>(hi - all.begin()) + 1, all.size());
        }
        // A single point draws nothing and leaves the bounds alone.
        if (last >= first + 2) {
            const std::span<const QPoint> points(all.data() + first, last - first);
            canvas->drawPolyline(points.data(), static_cast<int>(points.size()));
            for (const QPoint& p : points) {
                left = std::min(left, p.x());
                right = std::max(right, p.x());
                top = std::min(top, p.y());
                bottom = std::max(bottom, p.y());
            }
        }
        run.clear();
        runEmpty = true;
    };
    std::optional<QPoint> before; // the valid point before this one
    int beforeSide = 0;
    for (const TLineData& point : line.mPoints) {
        // An invalid point ends the run and forgets the point before it, so no stroke crosses the
        // gap.
        if (point.mValid == 0) {
            flush();
            before.reset();
            continue;
        }
        int x = across.pixel(point.mValue * factor);
        const int y = down.pixel(static_cast<double>(point.mDepth) + depthOffset);
        // Keep the line off the plot's frame.
        if (x == X1)
            x = X1 + 1;
        else if (x == X2)
            x = X2 - drawnWidth;
        const int s = side(y);
        // Two points on the same side beyond the plot join by a stroke that cannot show, so the
        // run ends without this point. The point is kept as before and starts the next run if the
        // line comes back. With the plot at rows 0..100, rows 50, -100, -200, 60 go as follows:
        // -200 flushes 50, -100, and then 60 starts the run -200, 60.
        if (before && s != 0 && s == beforeSide) {
            flush();
        } else {
            if (runEmpty && before)
                run.add(*before);
            run.add({x, y});
            runEmpty = false;
        }
        before = QPoint(x, y);
        beforeSide = s;
    }
    flush();
    // Nothing is touched when no polyline was drawn, since the bounds start inverted.
    if (left <= right && top <= bottom)
        canvas.touch(spanOf(left, top, right, bottom, drawnWidth + 1).intersected(plot));
}

void TDraw_Graph::DrawFrame(int x1, int y1, int x2, int y2, std::int32_t outerColour,
                            std::int32_t innerColour)
{
    Canvas canvas(*this, Layer::Text);
    if (!canvas)
        return;
    const EdgeRect r{Scale(x1), Scale(y1), Scale(x2), Scale(y2)};
    const int s1 = Scale(1);
    const EdgeRect r2{r.left + s1, r.top + s1, r.right - s1, r.bottom - s1};
    // Equal colours draw one outline twice as wide instead of two outlines; the inner one is then
    // left out.
    const int width = outerColour == innerColour ? Scale(2) : s1;
    const std::int32_t back = GetBackColor();
    auto outline = [&](const EdgeRect& e, std::int32_t colour) {
        const int margin = width + 1;
        // The four sides are touched one by one, so the inside of the frame stays untouched.
        canvas.touch(spanOf(e.left, e.top, e.left, e.bottom, margin));
        canvas.touch(spanOf(e.left, e.bottom, e.right, e.bottom, margin));
        canvas.touch(spanOf(e.right, e.top, e.right, e.bottom, margin));
        canvas.touch(spanOf(e.left, e.top, e.right, e.top, margin));
        canvas->setPen(makePen(colourOf(colour), width));
        drawOutline(*canvas, e);
    };
    if (outerColour != back)
        outline(r, outerColour);
    if (innerColour != back && innerColour != outerColour)
        outline(r2, innerColour);
}

void TDraw_Graph::FillFrame(int x1, int y1, int x2, int y2, std::int32_t colour)
{
    Canvas canvas(*this, Layer::Text);
    if (!canvas)
        return;
    const int s1 = Scale(1);
    const QRect box = boxOf({Scale(x1) + s1, Scale(y1) + s1, Scale(x2) - s1, Scale(y2) - s1});
    canvas.touch(box);
    canvas->fillRect(box, colourOf(colour));
}

void TDraw_Graph::DrawScaleX(int x1, int y1, int x2, int y2, int start, int end, int step,
                             std::int32_t colour, int fontHeight)
{
    if (step == 0 || end < start)
        return;
    Canvas canvas(*this, Layer::Text);
    if (!canvas)
        return;
    const int X1 = Scale(x1), Y1 = Scale(y1), X2 = Scale(x2), Y2 = Scale(y2);
    const QFont font = canvas.font(Scale(fontHeight));
    canvas->setFont(font);
    canvas->setPen(colourOf(colour));
    canvas->setBrush(Qt::NoBrush);
    const QFontMetrics fm(font, canvas->device());
    const int s2 = Scale(2);
    // A zero range puts every number at the start.
    const double k = end == start ? 0.0 : static_cast<double>(X2 - X1) / (static_cast<double>(end) - start);
    int lastRight = -1;
    auto drawNumber = [&](long long i) {
        const QString text = QString::number(i);
        const int tw = fm.horizontalAdvance(text);
        const int th = fm.height();
        // The number is centred on its value. It is moved inside the axis, with an s2 margin, when
        // it would start left of X1 or end right of X2.
        int x = X1 + pixelOf(static_cast<double>(i - start) * k - tw / 2);
        const int y = Y1 + (Y2 - Y1 - th) / 2;
        if (x < X1)
            x = X1 + s2;
        else if (x + tw > X2)
            x = X2 - tw - s2;
        const int boxLeft = std::max(x, X1 + s2);
        const int boxRight = std::min(x + tw, X2 - s2);
        // A number is drawn only if its left edge lies past the right edge of the last number
        // drawn; lastRight starts at -1, left of any box on the layer.
        if (boxLeft > lastRight) {
            // Glyphs may reach a little beyond their advance and cell.
            canvas.touch(QRect(x, y, tw, th).adjusted(-th, -th, th, th));
            canvas->drawText(x, y + fm.ascent(), text);
            lastRight = boxRight;
        }
    };
    // Widening the range by one on each side takes in start and end themselves, which the grids
    // leave out.
    forEachMultiple(static_cast<long long>(start) - 1, static_cast<long long>(end) + 1, step, drawNumber);
}

// The numbers are right-aligned, so the left edge bounds nothing.
void TDraw_Graph::DrawScaleY([[maybe_unused]] int x1, int y1, int x2, int y2, double start, double end,
                             int step, std::int32_t colour, int fontHeight)
{
    if (step == 0 || !std::isfinite(start) || !std::isfinite(end))
        return;
    Canvas canvas(*this, Layer::Text);
    if (!canvas)
        return;
    const int Y1 = Scale(y1), X2 = Scale(x2), Y2 = Scale(y2);
    const QFont font = canvas.font(Scale(fontHeight));
    canvas->setFont(font);
    canvas->setPen(colourOf(colour));
    canvas->setBrush(Qt::NoBrush);
    const QFontMetrics fm(font, canvas->device());
    const int s2 = Scale(2);
    const int H = Y2 - Y1;
    const double k = end == start ? 0.0 : H / (end - start);
    // The range is widened to whole numbers, and multiples below start are skipped afterwards. For
    // example, start 2.5 with step 1 reaches 2, which is skipped.
    const long long first = pixelOf(start);
    const long long last = pixelOf(end);
    double lastBottom = -1;
    forEachMultiple(first - 1, last + 1, step, [&](long long i) {
        if (static_cast<double>(i) < start)
            return;
        const QString text = QString::number(i);
        const int tw = fm.horizontalAdvance(text);
        const int th = fm.height();
        const int x = X2 - tw - Scale(4);
        int y = Y1 + pixelOf((static_cast<double>(i) - start) * k - th / 2);
        // Clamped so that the number stays within Y1..Y2.
        if (y < Y1)
            y = Y1;
        else if (y + th > Y2)
            y = Y2 - th;
        const int boxTop = std::max(y + s2, Y1 + s2);
        const int boxBottom = std::min(y + th - s2, Y2 - s2);
        // A number may overlap the one above by a tenth of its height. With th 20 and lastBottom
        // 100, a box top past 98 is drawn.
        if (boxTop > lastBottom - 0.1 * th) {
            canvas.touch(QRect(x, y, tw, th).adjusted(-th, -th, th, th));
            canvas->drawText(x, y + fm.ascent(), text);
            lastBottom = boxBottom;
        }
    });
}

void TDraw_Graph::DrawTextBox(int x1, int y1, int x2, int y2, const QString& text, int alignment,
                              std::int32_t colour, int fontHeight)
{
    Canvas canvas(*this, Layer::Text);
    if (!canvas)
        return;
    const int X1 = Scale(x1), Y1 = Scale(y1);
    const int W = Scale(x2) - X1;
    const int H = Scale(y2) - Y1;
    if (W <= 0)
        return;
    const QFont font = canvas.font(Scale(fontHeight));
    canvas->setFont(font);
    canvas->setPen(colourOf(colour));
    canvas->setBrush(Qt::NoBrush);
    int flags = Qt::TextWordWrap | Qt::AlignTop;
    flags |= alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    const QFontMetrics fm(font, canvas->device());
    // Measured in a box 2^20 pixels tall, so the wrapping and not the box sets the height.
    const int needed = fm.boundingRect(QRect(0, 0, W, 1 << 20), flags, text).height();
    // Centred vertically. Text taller than the box starts above it (H 40 and needed 60 put y at Y1
    // - 10), but never above row 0.
    const int y = std::max(Y1 + (H - needed) / 2, 0);
    const QRect box(X1, y, W, needed);
    // The clip is the measured box, touched as a whole, so wrapped lines stay inside it.
    canvas.clip(box);
    canvas->drawText(box, flags, text);
}

EdgeRect TDraw_Graph::TextClipBox() const
{
    if (mTextClip)
        return {mTextClip->left(), mTextClip->top(), mTextClip->right() + 1, mTextClip->bottom() + 1};
    const QImage& text = mLayers[static_cast<std::size_t>(Layer::Text)];
    return {0, 0, text.width(), text.height()};
}

void TDraw_Graph::ClipTextLayer(const EdgeRect& box)
{
    const QRect r = boxOf(box);
    const QImage& text = layer(Layer::Text);
    // In external canvas mode the layers are 1 x 1 and nearly any box would contain them, so there
    // the box is always kept as the clip.
    if (mExternalCanvas == 0 && r.contains(text.rect()))
        mTextClip.reset();
    else
        mTextClip = r;
}

int TDraw_Graph::TextWidth(const QString& text, int fontHeight)
{
    Canvas canvas(*this, Layer::Text);
    // An open Canvas gives the metrics of the device it would draw on. Without one, mFont at the
    // scaled height is measured on the default device.
    QFont font = canvas ? canvas.font(Scale(fontHeight)) : mFont;
    if (!canvas)
        setFontHeight(font, Scale(fontHeight));
    const QFontMetrics fm = canvas ? QFontMetrics(font, canvas->device()) : QFontMetrics(font);
    return fm.horizontalAdvance(text);
}

void TDraw_Graph::SetLineRows(std::optional<std::pair<int, int>> rows)
{
    mLineRows = rows;
}

void TDraw_Graph::ClearLineBox(const QRect& box)
{
    QImage& image = layer(Layer::Lines);
    const QRect r = box.intersected(image.rect());
    const QRgb back = backRgb();
    // The lines layer's touched rectangles are left as they are; filled with the background
    // colour, the cleared pixels are keyed out when composed.
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(y)) + r.left(), r.width(), back);
}

void TDraw_Graph::Compose(QImage& target)
{
    Compose(target, 0, layer(Layer::Composite).height() - 1);
}

void TDraw_Graph::Compose(QImage& target, int fromRow, int toRow)
{
    QImage& composite = layer(Layer::Composite);
    const QImage& back = layer(Layer::Background);
    if (composite.isNull() || back.isNull() || target.isNull())
        return;
    const QImage::Format format = target.format();
    // Other formats are converted first, so that every row can be written as 32-bit pixels.
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
        && format != QImage::Format_ARGB32_Premultiplied)
        target = target.convertToFormat(QImage::Format_RGB32);
    // Keyed pixels are compared whole: the layers are opaque RGB32.
    const QRgb key = backRgb();
    const int width = composite.width();
    const int height = composite.height();
    // The target is written only where it overlaps the composite; rows below the target are
    // composed but not copied out.
    const int targetWidth = std::min(width, target.width());
    const int targetHeight = std::min(height, target.height());
    const int first = std::max(fromRow, 0);
    const int last = std::min(toRow, height - 1);
    if (first > last)
        return;

    // The rows are written through their addresses, taken here once: the
    // images are not touched from the threads below.
    struct Source {
        const uchar* bits;
        qsizetype stride;
        const std::vector<QRect>* dirty;
    };
    std::vector<Source> sources;
    // Laid over the background in this order, so a later layer covers an earlier one wherever it
    // does not show the key.
    for (Layer l : {Layer::Grid, Layer::Lines, Layer::Soil, Layer::Text})
        sources.push_back(
            {layer(l).constBits(), layer(l).bytesPerLine(), &mDirty[static_cast<std::size_t>(l)]});
    uchar* const compositeBits = composite.bits();
    const qsizetype compositeStride = composite.bytesPerLine();
    const uchar* const backBits = back.constBits();
    const qsizetype backStride = back.bytesPerLine();
    uchar* const targetBits = target.bits();
    const qsizetype targetStride = target.bytesPerLine();

    // Row by row, so that a row of the composite is still in the cache when
    // the next layer and then the target take it. Each layer differs from
    // the background only inside what it touched.
    const auto composeRows = [&](int top, int bottom) {
        std::vector<std::pair<int, int>> spans; // [left, right) of one layer on one row
        for (int y = top; y <= bottom; ++y) {
            auto* row = reinterpret_cast<QRgb*>(compositeBits + y * compositeStride);
            // Each row starts as a whole copy of the background layer's row.
            std::memcpy(row, backBits + y * backStride, static_cast<std::size_t>(width) * sizeof(QRgb));
            for (const Source& source : sources) {
                const auto* pixels = reinterpret_cast<const QRgb*>(source.bits + y * source.stride);
                // Touched rectangles overlap (each line touches nearly its
                // whole plot): the spans they cover on this row are copied
                // once each.
                spans.clear();
                for (const QRect& r : *source.dirty) {
                    if (y >= r.top() && y <= r.bottom())
                        spans.emplace_back(r.left(), r.right() + 1);
                }
                // Sorted by left edge and merged where they meet or overlap: [10, 50), [40, 80)
                // and [90, 95) become [10, 80) and [90, 95).
                std::sort(spans.begin(), spans.end());
                for (std::size_t i = 0; i < spans.size();) {
                    const int left = spans[i].first;
                    int right = spans[i].second;
                    for (++i; i < spans.size() && spans[i].first <= right; ++i)
                        right = std::max(right, spans[i].second);
                    copyKeyed(row + left, pixels + left, right - left, key);
                }
            }
            if (y < targetHeight)
                copyKeyed(reinterpret_cast<QRgb*>(targetBits + y * targetStride), row, targetWidth, key);
        }
    };

    // Each band writes only its own rows of the composite and the target.
    forRowBands(first, last, width, composeRows);
}

void TDraw_Graph::ClearDataLines()
{
    for (const std::shared_ptr<TDraw_Line>& line : mLines) {
        // Empty slots are skipped; for every other line, its ItemId decides whether it is emptied.
        if (line == nullptr)
            continue;
        const int id = line->ItemId();
        if (id < 600 || (id >= 700 && id <= 713))
            line->ClearPoints();
    }
}
