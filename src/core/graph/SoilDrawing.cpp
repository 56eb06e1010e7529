// The soil column and marker operations of TDraw_Graph.
#include "core/graph/SoilDrawing.h"

#include "core/graph/DrawGeometry.h"
#include "core/graph/DrawGraph.h"
#include "core/platform/Colour.h"
#include "core/platform/Folders.h"
#include "core/soil/PInHistogram.h"

#include <QFontMetrics>
#include <QLocale>
#include <QTextLayout>

#include <algorithm>
#include <cstdlib>

using namespace talvero;

namespace talvero {

// picture() falls back to this folder whenever SetPictureFolder has left the folder empty.
QString pictureFolder()
{
    return pathBeside(resourceFolder(), QStringLiteral("bmp"));
}

// The sign is taken apart from the magnitude so that small negative depths keep it: -5 gives
// magnitude 5 and " -0.05 ", where -5 / 100 would print "0". The value is widened before llabs, so
// the lowest int does not overflow.
QString waterLevelLabel(int depth, const QString& decimalSeparator)
{
    const long long magnitude = std::llabs(static_cast<long long>(depth));
    const QString sign = depth < 0 ? QStringLiteral("-") : QString();
    // The centimetres are zero-padded to two digits, so 307 reads " 3.07 " and not " 3.7 ".
    return QStringLiteral(" %1%2%3%4 ")
        .arg(sign)
        .arg(magnitude / 100)
        .arg(decimalSeparator)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// Each bound is inclusive: 204 gives class 1 and 205 gives class 2. Zero and negative values fall
// into class 0.
int estimatedClass(int value)
{
    if (value <= 130)
        return 0;
    if (value <= 204)
        return 1;
    if (value <= 259)
        return 2;
    if (value <= 294)
        return 3;
    if (value <= 359)
        return 4;
    return 5;
}

} // namespace talvero

namespace {

// The key has an opaque alpha byte to match pictures converted to Format_RGB32 in picture(), whose
// alpha is always 0xFF.
constexpr QRgb kOverlayKey = 0xFFFF0000; // pure red is transparent in overlays
// Class k of estimatedClass is looked up as figure id 1010 + k among the column's PptColourClass
// figures.
constexpr int kFirstPptClass = 1010;

// Lays the overlay over the picture from the top-left corner, leaving out its red pixels.
void overlay(QImage& picture, const QImage& over)
{
    // An overlay file that failed to load is cached as null, and the pattern is then left as it
    // is.
    if (over.isNull())
        return;
    // Only the overlap of the two images is copied, so an overlay of another size reads and writes
    // inside both. The rows are treated as 32-bit pixels, which holds for pictures returned by
    // picture().
    const int rows = std::min(picture.height(), over.height());
    const int columns = std::min(picture.width(), over.width());
    for (int y = 0; y < rows; ++y)
        copyKeyed(reinterpret_cast<QRgb*>(picture.scanLine(y)),
                  reinterpret_cast<const QRgb*>(over.constScanLine(y)), columns, kOverlayKey);
}

// The picture with its black pixels in another colour.
QImage recoloured(const QImage& picture, const QColor& colour)
{
    // After the conversion every pixel is opaque, so only exact black compares equal to qRgb(0, 0,
    // 0). The arrow is scaled with FastTransformation, which keeps its black pixels exactly black
    // for this test.
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb black = qRgb(0, 0, 0);
    const QRgb to = colour.rgb();
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if (row[x] == black)
                row[x] = to;
        }
    }
    return out;
}

// The texts as lines of at most `width` pixels: each text ends its own line,
// and a line break inside a text starts a new one.
QStringList wrapTexts(const QStringList& texts, const QFont& font, int width, const QPaintDevice* device)
{
    QStringList lines;
    // The text is taken by value so that the line-end rewriting leaves the caller's list alone.
    // CRLF is replaced before a lone CR, so that one CRLF makes one break and not two.
    for (QString text : texts) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        for (const QString& piece : text.split(QLatin1Char('\n'))) {
            // Empty pieces stay as blank lines. With no positive width there is no wrapping, and
            // each piece becomes one line.
            if (piece.isEmpty() || width <= 0) {
                lines << piece;
                continue;
            }
            QTextLayout layout(piece, font, device);
            QTextOption option;
            // A word wider than the width is broken inside itself instead of running past the box.
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            // Each line gets the width before its text range is read. The lines are substrings of
            // the piece, split where QTextLayout broke it.
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                lines << piece.mid(line.textStart(), line.textLength());
            }
            layout.endLayout();
        }
    }
    return lines;
}

} // namespace

void TDraw_Graph::SetPictureFolder(const QString& folder)
{
    mPictureFolder = folder;
    // The cache is keyed by file name only, so it must be emptied for pictures to come from the
    // new folder.
    mPictures.clear();
}

// Loads are cached by file name, failures included, so a missing file is tried once until
// SetPictureFolder clears the cache.
QImage TDraw_Graph::picture(const QString& file)
{
    const auto cached = mPictures.constFind(file);
    if (cached != mPictures.constEnd())
        return *cached;
    // A picture that cannot be loaded stays null: what it belongs to is drawn without it.
    QImage image(pathBeside(mPictureFolder.isEmpty() ? pictureFolder() : mPictureFolder, file));
    // The conversion lets overlay() and recoloured() walk the rows as QRgb values.
    if (!image.isNull())
        image = image.convertToFormat(QImage::Format_RGB32);
    mPictures.insert(file, image);
    return image;
}

int TDraw_Graph::DrawSoilColumn(int x1, int y1, int x2, int y2, const TPIn_Histogram& column, int layerIndex,
                                int depthStart, int depthEnd, std::int32_t selectionColour)
{
    return drawSoilColumn(x1, y1, x2, y2, column, layerIndex, depthStart, depthEnd, selectionColour);
}

int TDraw_Graph::DrawSoilColumnPrint(int x1, int y1, int x2, int y2, const TPIn_Histogram& column,
                                     int layerIndex, int depthStart, int depthEnd,
                                     std::int32_t selectionColour)
{
    // Printing draws the same tiles; letting events run between them would
    // let a click change the column half way through.
    return drawSoilColumn(x1, y1, x2, y2, column, layerIndex, depthStart, depthEnd, selectionColour);
}

// Returns the pixel y of the layer's bottom so callers can continue below it, or Y1 when the index
// is out of range. The layer's top is read from unit.depth and its bottom from unit.value. Neither
// is clipped to the box.
int TDraw_Graph::drawSoilColumn(int x1, int y1, int x2, int y2, const TPIn_Histogram& column, int layerIndex,
                                int depthStart, int depthEnd, std::int32_t selectionColour)
{
    const int X1 = Scale(x1), Y1 = Scale(y1), X2 = Scale(x2), Y2 = Scale(y2);
    const int W = X2 - X1;
    const int H = Y2 - Y1;
    const HGUnitList& layers = column.Layers();
    if (layerIndex < 0 || static_cast<std::size_t>(layerIndex) >= layers.size())
        return Y1;
    const TPIn_HGUnit& unit = layers[static_cast<std::size_t>(layerIndex)];
    const int yTop = ValueToPixel(unit.depth, depthStart, depthEnd, Y1, H);
    const int yBottom = ValueToPixel(unit.value, depthStart, depthEnd, Y1, H);

    // A BaseSoil figure is preferred, then a ColourClass one. With neither, nothing is drawn, but
    // the bottom is still returned.
    int figureIndex = column.FindFigure(unit.baseId, TPIn_Figure::BaseSoil);
    if (figureIndex < 0)
        figureIndex = column.FindFigure(unit.baseId, TPIn_Figure::ColourClass);
    if (figureIndex < 0)
        return yBottom;
    const TPIn_Figure& base = column.figures[static_cast<std::size_t>(figureIndex)];

    Canvas canvas(*this, Layer::Soil);
    if (!canvas)
        return yBottom;
    // Tiles stay inside the box; the outline runs on its right and bottom edges.
    canvas.touch(spanOf(X1, Y1, X2, Y2, Scale(1) + 1));

    QImage pattern;
    // Base ids below 1000 are picture patterns. Other ids are flat squares of the figure's colour.
    // Overlays are laid only when the base picture loaded and a quality or admixture figure
    // exists, with lineBase under both. The writes in overlay() detach the pattern from the cached
    // QImage through Qt's implicit sharing, so the cache keeps the plain base.
    if (unit.baseId < 1000) {
        pattern = picture(base.bitmapFile);
        const int quality = column.FindFigure(unit.qualityId, TPIn_Figure::Quality);
        const int admixture = column.FindFigure(unit.admixtureId, TPIn_Figure::Admixture);
        if (!pattern.isNull() && (quality >= 0 || admixture >= 0)) {
            overlay(pattern, picture(QString::fromLatin1(kOverlayBaseFile)));
            if (quality >= 0)
                overlay(pattern, picture(column.figures[static_cast<std::size_t>(quality)].bitmapFile));
            if (admixture >= 0)
                overlay(pattern, picture(column.figures[static_cast<std::size_t>(admixture)].bitmapFile));
        }
    } else if (W > 0) {
        pattern = QImage(W, W, QImage::Format_RGB32);
        pattern.fill(colourOf(base.colour));
    }

    // Pixel differences are taken in long long so that far off-screen depths cannot overflow the
    // tile arithmetic.
    const long long span = static_cast<long long>(yBottom) - yTop;
    if (!pattern.isNull() && W > 0 && span > 0) {
        // Tiles are W x W squares stacked from yTop. The count is the span divided by W, rounded
        // up: a span of 250 with W = 100 gives 3 tiles, the last cut to 50 rows.
        const QImage tile = pattern.scaled(W, W, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const long long count = (span + W - 1) / W;
        // Tiles wholly above the window are skipped without visiting each one.
        long long first = 0;
        // With yTop = -1000, Y1 = 0 and W = 100, this starts at tile 9 (ty = -100). The -1 keeps
        // the tile just above the window in the loop, and the row checks drop it.
        if (static_cast<long long>(Y1) - yTop > W)
            first = (static_cast<long long>(Y1) - yTop) / W - 1;
        for (long long k = first; k < count; ++k) {
            const long long ty = yTop + k * W;
            // The tiles go downward, so once a tile starts at or below the box's bottom none of
            // the rest can show.
            if (ty >= Y2)
                break;
            if (ty + W < Y1)
                continue;
            // The three cuts remove the rows above the window, the rows past the layer's bottom
            // and the rows left below the box. With W = 100, ty = 200, yBottom = 250 and Y2 =
            // 1000, only cutLayer is 50, and 50 rows are drawn.
            const long long cutTop = ty < Y1 ? Y1 - ty : 0;
            const long long cutLayer = ty + W > yBottom ? ty + W - yBottom : 0;
            const long long cutWindow = std::max(0LL, (ty + W - cutLayer) - Y2);
            const long long rows = W - cutTop - cutLayer - cutWindow;
            if (rows <= 0)
                continue;
            canvas->drawImage(QPoint(X1, static_cast<int>(ty + cutTop)), tile,
                              QRect(0, static_cast<int>(cutTop + cutLayer), W, static_cast<int>(rows)));
        }
    }

    // The outline is clamped to the box. A layer wholly outside the box, such as yTop = -50 and
    // yBottom = -10 with Y1 = 0, clamps to top == bottom and gets no outline.
    const int top = std::max(Y1, std::min(Y2, yTop));
    const int bottom = std::max(Y1, std::min(Y2, yBottom));
    if (top == bottom)
        return yBottom;
    const int s1 = Scale(1);
    canvas->setBrush(Qt::NoBrush);
    canvas->setPen(makePen(Qt::black, s1));
    drawOutline(*canvas, {X1, top, X2, bottom});
    // Passing the back colour as the selection colour turns the selection outline off. The outline
    // sits one scaled pixel inside the black one.
    if (unit.marked == 1 && selectionColour != GetBackColor()) {
        canvas->setPen(makePen(colourOf(selectionColour), s1));
        drawOutline(*canvas, {X1 + s1, top + s1, X2 - s1, bottom - s1});
    }
    return yBottom;
}

// Text starts at the layer's top plus extraOffset, or at Y1 plus extraOffset for an index out of
// range. It returns the y below the last wrapped line, including lines the clip hid, so callers
// can stack further text.
int TDraw_Graph::DrawSoilTexts(int x1, int y1, int x2, int y2, const TPIn_Histogram& column,
                               const QStringList& texts, int layerIndex, int depthStart, int depthEnd,
                               int fontHeight, std::int32_t textColour, int extraOffset)
{
    const int X1 = Scale(x1), Y1 = Scale(y1), X2 = Scale(x2), Y2 = Scale(y2);
    const HGUnitList& layers = column.Layers();
    int y0 = Y1 + extraOffset;
    if (layerIndex >= 0 && static_cast<std::size_t>(layerIndex) < layers.size())
        y0 = ValueToPixel(layers[static_cast<std::size_t>(layerIndex)].depth, depthStart, depthEnd, Y1,
                          Y2 - Y1)
             + extraOffset;
    Canvas canvas(*this, Layer::Soil);
    if (!canvas)
        return y0;
    const QFont font = canvas.font(Scale(fontHeight));
    canvas->setFont(font);
    canvas->setPen(colourOf(textColour));
    canvas->setBrush(Qt::NoBrush);
    const QFontMetrics fm(font, canvas->device());
    const int lineHeight = fm.height();
    // Lines are wrapped to the box width in the same font and device that draw them, so the
    // measured breaks match the drawn text.
    const QStringList lines = wrapTexts(texts, font, X2 - X1, canvas->device());
    canvas.clip(boxOf({X1, Y1, X2, Y2}));
    for (int i = 0; i < lines.size(); ++i)
        canvas->drawText(X1, y0 + i * lineHeight + fm.ascent(), lines[i]);
    return y0 + static_cast<int>(lines.size()) * lineHeight;
}

// The value axis runs from 0 to 50 across the box. Values above 50 get an arrow at the right edge
// instead of a circle, and their polyline points lie past the box, where the clip cuts them.
void TDraw_Graph::DrawNValues(int x1, int y1, int x2, int y2, const TPIn_Histogram& column, int depthStart,
                              int depthEnd, std::int32_t selectionColour, int circleRadius, int widthCode)
{
    const HGUnitList& values = column.NValues();
    if (values.empty())
        return;
    Canvas canvas(*this, Layer::Soil);
    if (!canvas)
        return;
    const int X1 = Scale(x1), Y1 = Scale(y1), X2 = Scale(x2), Y2 = Scale(y2);
    const int W = X2 - X1;
    const int H = Y2 - Y1;
    canvas.clip(boxOf({X1, Y1, X2, Y2}));
    const bool selecting = selectionColour != GetBackColor();

    std::vector<QPoint> points;
    points.reserve(values.size());
    for (const TPIn_HGUnit& entry : values)
        points.emplace_back(X1 + ValueToPixel(entry.value, 0, 50, 0, W),
                            Y1 + ValueToPixel(entry.depth, depthStart, depthEnd, 0, H));

    // Beyond the axis: an arrow that ends at the box's right edge.
    QImage arrow;
    QImage markedArrow;
    // The arrow is scaled to 16 x 5 scaled units, at least one pixel each way. It is drawn from 16
    // units left of the right edge, so it ends at that edge, and 2 units above the value's y.
    const QImage arrowPicture = picture(QString::fromLatin1(kArrowFile));
    if (!arrowPicture.isNull())
        arrow = arrowPicture.scaled(std::max(Scale(16), 1), std::max(Scale(5), 1), Qt::IgnoreAspectRatio,
                                    Qt::FastTransformation);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i].value <= 50 || arrow.isNull())
            continue;
        const QPoint at(X1 + W - Scale(16), points[i].y() - Scale(2));
        if (values[i].marked == 1 && selecting) {
            // The recoloured copy is made once, on the first marked arrow, and is reused for the
            // rest.
            if (markedArrow.isNull())
                markedArrow = recoloured(arrow, colourOf(selectionColour));
            canvas->drawImage(at, markedArrow);
        } else {
            canvas->drawImage(at, arrow);
        }
    }

    // The polyline is drawn before the circles, so the circles lie on top of it.
    if (points.size() >= 2) {
        canvas->setPen(makePen(Qt::black, PenWidth(widthCode)));
        canvas->drawPolyline(points.data(), static_cast<int>(points.size()));
    }

    const int radius = Scale(circleRadius);
    canvas->setPen(makePen(Qt::black, Scale(1)));
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i].value > 50)
            continue;
        const bool marked = values[i].marked == 1 && selecting;
        canvas->setBrush(marked ? colourOf(selectionColour) : QColor(Qt::black));
        canvas->drawEllipse(points[i], radius, radius);
    }
}

// Only the first water level of the column is drawn.
void TDraw_Graph::DrawWaterLevel(int x1, int y1, int x2, int y2, const TPIn_Histogram& column, int depthStart,
                                 int depthEnd, int fontHeight)
{
    const HGUnitList& levels = column.WaterLevels();
    if (levels.empty())
        return;
    Canvas canvas(*this, Layer::Soil);
    if (!canvas)
        return;
    const int X1 = Scale(x1), Y1 = Scale(y1), X2 = Scale(x2), Y2 = Scale(y2);
    const int W = X2 - X1;
    const int H = Y2 - Y1;
    canvas.clip(boxOf({X1, Y1, X2, Y2}));
    const int depth = levels.front().depth;

    // The marker is 16 x 20 units, centred across the box. Its top is 12 units above the level's
    // pixel, so the level falls inside the marker.
    const int markerLeft = X1 + W / 2 - Scale(8);
    const int markerTop = ValueToPixel(depth, depthStart, depthEnd, Y1, H) - Scale(12);
    const QImage marker = picture(QString::fromLatin1(kWaterLevelFile));
    if (!marker.isNull())
        canvas->drawImage(QPoint(markerLeft, markerTop),
                          marker.scaled(std::max(Scale(16), 1), std::max(Scale(20), 1), Qt::IgnoreAspectRatio,
                                        Qt::SmoothTransformation));

    // The separator comes from the default QLocale, so the label follows the user's locale.
    const QString label = waterLevelLabel(depth, QLocale().decimalPoint());
    // The label is 1.25 times the scaled font height, with the style flags cleared so it always
    // reads plain.
    QFont font = canvas.font(static_cast<int>(Scale(fontHeight) * 1.25));
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    canvas->setFont(font);
    const QFontMetrics fm(font, canvas->device());
    const int tw = fm.horizontalAdvance(label);
    const int th = fm.height();
    const int s1 = Scale(1);
    const int x = X1 + (W - tw) / 2;
    // The label goes just under the marker (its top plus 20 units). If it would cross the box's
    // bottom, it moves above the marker with a 2-unit gap.
    int y = markerTop + Scale(20);
    if (y + th > Y2)
        y = markerTop - Scale(2) - th;
    // The white box hides whatever lies under the label, and the outline is drawn around it
    // afterwards.
    canvas->fillRect(QRect(x + s1, y, tw, th), Qt::white);
    canvas->setPen(Qt::black);
    canvas->drawText(x + s1, y + fm.ascent(), label);
    canvas->setPen(makePen(Qt::black, s1));
    drawOutline(*canvas, {x + s1, y, x + tw - s1, y + th});
}

// For each point of the line with a positive value, a horizontal strip one scaled pixel high is
// filled at its depth, in the colour of its estimated class. The pen width thickens each strip.
void TDraw_Graph::DrawNValueGraph(int x1, int y1, int x2, int y2, const TPIn_Histogram& column, int lineIndex,
                                  int depthStart, int depthEnd, int penWidth, int depthOffset)
{
    if (lineIndex < 0 || static_cast<std::size_t>(lineIndex) >= mLines.size() || !mLines[lineIndex])
        return;
    const TDraw_Line& line = *mLines[static_cast<std::size_t>(lineIndex)];
    Canvas canvas(*this, Layer::Soil);
    if (!canvas)
        return;
    const int X1 = Scale(x1), Y1 = Scale(y1), X2 = Scale(x2), Y2 = Scale(y2);
    canvas.clip(boxOf({X1, Y1, X2, Y2}));
    const int s1 = Scale(1);
    const int width = Scale(penWidth);
    for (const TLineData& point : line.mPoints) {
        if (point.mValue <= 0)
            continue;
        // A class missing from the column's catalogue leaves its strips empty.
        const int figure =
            column.FindFigure(kFirstPptClass + estimatedClass(point.mValue), TPIn_Figure::PptColourClass);
        if (figure < 0)
            continue;
        // The offset is added as long double before mapping, so the depth is rounded to a pixel
        // only once, in pixelOf.
        const int y = pixelOf(mapValue(static_cast<long double>(point.mDepth) + depthOffset, depthStart,
                                       depthEnd, Y1, Y2 - Y1));
        fillWithPen(*canvas, {X1, y, X2, y + s1},
                    colourOf(column.figures[static_cast<std::size_t>(figure)].colour), width);
    }
}

// Joins the block's entries with a positive value in one polyline. Entries with a value of zero or
// below are skipped, and the line runs on across them.
void TDraw_Graph::DrawArrowMarks(int x1, int y1, int x2, int y2, const TPIn_Soil& block, int valueStart,
                                 int valueEnd, int depthStart, int depthEnd, std::int32_t colour,
                                 int widthCode, int depthOffset)
{
    if (block.second.empty())
        return;
    Canvas canvas(*this, Layer::Soil);
    if (!canvas)
        return;
    const int X1 = Scale(x1), Y1 = Scale(y1), X2 = Scale(x2), Y2 = Scale(y2);
    canvas.clip(boxOf({X1, Y1, X2, Y2}));
    canvas->setPen(makePen(colourOf(colour), PenWidth(widthCode)));
    std::vector<QPoint> points;
    for (const TPIn_HGUnit& entry : block.second) {
        if (entry.value <= 0)
            continue;
        points.emplace_back(X1 + ValueToPixel(entry.value, valueStart, valueEnd, 0, X2 - X1),
                            Y1
                                + pixelOf(mapValue(static_cast<long double>(entry.depth) + depthOffset,
                                                   depthStart, depthEnd, 0, Y2 - Y1)));
    }
    if (points.size() >= 2)
        canvas->drawPolyline(points.data(), static_cast<int>(points.size()));
}

void TDraw_Graph::DrawArrowMarks2(int x1, int y1, int x2, int y2, const TPIn_Soil& block, int valueStart,
                                  int valueEnd, int depthStart, int depthEnd, std::int32_t colour,
                                  int widthCode, int depthOffset, const std::vector<int>& rangeStarts,
                                  const std::vector<int>& rangeEnds)
{
    if (block.second.empty())
        return;
    Canvas canvas(*this, Layer::Soil);
    if (!canvas)
        return;
    const int X1 = Scale(x1), Y1 = Scale(y1), X2 = Scale(x2), Y2 = Scale(y2);
    canvas.clip(boxOf({X1, Y1, X2, Y2}));
    canvas->setPen(makePen(colourOf(colour), PenWidth(widthCode)));
    // Pairs past the shorter of the two vectors are ignored.
    const std::size_t ranges = std::min(rangeStarts.size(), rangeEnds.size());
    // A piece starts with a short downward stroke and runs on from its end.
    std::vector<QPoint> piece;
    // A piece with fewer than two points draws nothing.
    auto flush = [&] {
        if (piece.size() >= 2)
            canvas->drawPolyline(piece.data(), static_cast<int>(piece.size()));
        piece.clear();
    };
    for (const TPIn_HGUnit& entry : block.second) {
        // An entry with a value of zero or below ends the current piece. An entry outside every
        // range is only left out, and the piece runs on past it.
        if (entry.value <= 0) {
            flush();
            continue;
        }
        const QPoint p(X1 + ValueToPixel(entry.value, valueStart, valueEnd, 0, X2 - X1),
                       Y1
                           + pixelOf(mapValue(static_cast<long double>(entry.depth) + depthOffset, depthStart,
                                              depthEnd, 0, Y2 - Y1)));
        for (std::size_t j = 0; j < ranges; ++j) {
            // The range bounds are multiplied by 100 to compare with depth, in long long so the
            // product cannot overflow: range 2 to 5 covers depths 200 to 500, both included.
            const long long from = static_cast<long long>(rangeStarts[j]) * 100;
            const long long to = static_cast<long long>(rangeEnds[j]) * 100;
            if (entry.depth < from || entry.depth > to)
                continue;
            // A new piece begins with the point itself and a point widthCode pixels below it.
            if (piece.empty()) {
                piece.push_back(p);
                piece.emplace_back(p.x(), p.y() + widthCode);
            } else {
                piece.push_back(p);
            }
        }
    }
    flush();
}

void TDraw_Graph::DrawArrowMarks3(int x1, int y1, int x2, int y2, int lineIndex, int valueStart, int valueEnd,
                                  int depthStart, int depthEnd, std::int32_t colour, int widthCode,
                                  int depthOffset)
{
    if (lineIndex < 0 || static_cast<std::size_t>(lineIndex) >= mLines.size() || !mLines[lineIndex])
        return;
    const TDraw_Line& line = *mLines[static_cast<std::size_t>(lineIndex)];
    if (line.mPoints.empty())
        return;
    Canvas canvas(*this, Layer::Soil);
    if (!canvas)
        return;
    const int X1 = Scale(x1), Y1 = Scale(y1), X2 = Scale(x2), Y2 = Scale(y2);
    canvas.clip(boxOf({X1, Y1, X2, Y2}));
    canvas->setPen(makePen(colourOf(colour), PenWidth(widthCode)));
    // The line's values are multiplied by its unit's factor, or by 1 when it has no unit, before
    // they are mapped across the value range.
    const long double factor = line.Def().mUnit != nullptr ? line.Def().mUnit->GetFactor() : 1.0;
    std::vector<QPoint> points;
    for (const TLineData& point : line.mPoints) {
        if (point.mValue <= 0)
            continue;
        points.emplace_back(X1 + pixelOf(mapValue(point.mValue * factor, valueStart, valueEnd, 0, X2 - X1)),
                            Y1
                                + pixelOf(mapValue(static_cast<long double>(point.mDepth) + depthOffset,
                                                   depthStart, depthEnd, 0, Y2 - Y1)));
    }
    if (points.size() >= 2)
        canvas->drawPolyline(points.data(), static_cast<int>(points.size()));
}
