/*
 * Draws the borehole-log pictures: tiling soil patterns, overlay symbols and two markers. Each row
 * of kPictures pairs a file name and kind with a paint function. drawSoilPicture makes an RGB32
 * image of the row's size, fills it white (or with the red key for overlays) and hands it to that
 * function. Pattern painters build on bands, bricks, cobbles and fill; bands, bricks and cobbles
 * repeat their drawing over the tile's neighbours through wrapped, so tiles join. Overlay painters
 * draw one unsmoothed symbol into the strip at the right edge, and soilPictures exposes the table
 * that the generator walks to save each file.
 */
#include "SoilPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <array>
#include <cmath>
#include <numbers>

namespace talvero::picgen {

namespace {

// The tile size as qreal, so translations and line ends are computed in floating point without
// casts.
constexpr qreal kTile = kTileSize;
// Default pen width; with round caps a line reaches 1.5 pixels past its end points.
constexpr qreal kInk = 3.0;
// Overlay images start in this colour; only pixels left exactly this red count as see-through.
const QColor kOverlayKey(255, 0, 0); // transparent in overlays

QPen ink(qreal width = kInk, Qt::PenStyle style = Qt::SolidLine)
{
    // Round caps and joins keep short dashes and polyline corners from showing square ends.
    QPen pen(Qt::black, width, style, Qt::RoundCap, Qt::RoundJoin);
    return pen;
}

// Runs draw once for every neighbouring copy of the tile, so that shapes
// crossing an edge continue on the opposite one and the tiles join.
template <typename Draw>
void wrapped(QPainter& p, Draw draw)
{
    // Nine passes, the middle one untranslated. Example: a shifted gravel ring in band 3 has x =
    // 16 + 96 + 16 = 128, centred on the right edge; the dx = -1 pass moves it to x = 0, which
    // draws the half that falls inside the tile.
    for (int dx : {-1, 0, 1}) {
        for (int dy : {-1, 0, 1}) {
            // save/restore undoes each translation and any pen or brush set inside draw, so passes
            // do not accumulate offsets.
            p.save();
            p.translate(dx * kTile, dy * kTile);
            draw();
            p.restore();
        }
    }
}

void dot(QPainter& p, qreal x, qreal y, qreal r)
{
    // Filled with no outline, so r is the visible radius.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(x, y), r, r);
}

void ring(QPainter& p, qreal x, qreal y, qreal r)
{
    // Stroked with the 3-pixel pen and no fill, so the outer edge lies at r + 1.5.
    p.setPen(ink());
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(x, y), r, r);
}

// (x, y) is the middle of the base line; the 22-pixel base and three blades rise up to 16 pixels
// above it. The brush is left as the caller set it.
void tuft(QPainter& p, qreal x, qreal y)
{
    p.setPen(ink());
    p.drawLine(QPointF(x - 11, y), QPointF(x + 11, y));
    p.drawLine(QPointF(x, y), QPointF(x, y - 16));
    p.drawLine(QPointF(x, y), QPointF(x - 9, y - 12));
    p.drawLine(QPointF(x, y), QPointF(x + 9, y - 12));
}

// A band is a quarter of the tile, 32 pixels high, filled with the marks of
// one soil; a pattern stacks four, so that a mixture shows its parts in the
// proportion of their bands. Every other band is shifted by half a step.
void band(QPainter& p, char soil, qreal top, bool shifted)
{
    // The shift is half of each mark's step: rings and v marks step 32 and shift 16; sand dots and
    // silt dashes use shift / 2 = 8, half of 16; tufts use 2 * shift = 32, half of 64.
    const qreal shift = shifted ? 16 : 0;
    switch (soil) {
    case 'G': // gravel: rings
        for (int i = 0; i < 4; ++i)
            ring(p, 16 + 32 * i + shift, top + 16, 9);
        break;
    case 'S': // sand: dots
        // Two rows 16 apart, the second moved 8 to the right, so the dots stagger within the band.
        for (int row = 0; row < 2; ++row) {
            for (int i = 0; i < 8; ++i)
                dot(p, 8 + 16 * i + (row == 1 ? 8 : 0) + shift / 2, top + 8 + 16 * row, 2.8);
        }
        break;
    case 'M': // silt: dashes
        p.setPen(ink());
        for (int row = 0; row < 2; ++row) {
            const qreal y = top + 8 + 16 * row;
            for (int i = 0; i < 4; ++i) {
                const qreal x = 6 + 32 * i + (row == 1 ? 16 : 0) + shift / 2;
                p.drawLine(QPointF(x, y), QPointF(x + 12, y));
            }
        }
        break;
    case 'C': // clay: lines
        p.setPen(ink());
        for (int row = 0; row < 2; ++row)
            p.drawLine(QPointF(-8, top + 8 + 16 * row), QPointF(kTile + 8, top + 8 + 16 * row));
        break;
    case 'O': // organic: marsh tufts
        for (int i = 0; i < 2; ++i)
            tuft(p, 32 + 64 * i + 2 * shift, top + 26);
        break;
    case 'V': // volcanic ash: small v marks
        p.setPen(ink());
        for (int i = 0; i < 4; ++i) {
            const qreal x = 16 + 32 * i + shift;
            p.drawPolyline(QPolygonF{{x - 7, top + 9}, {x, top + 23}, {x + 7, top + 9}});
        }
        break;
    // An unknown letter leaves its band empty.
    default: break;
    }
}

// soils needs at least four letters; band b reads soils[b]. Example "GSGS": bands 0 and 2 are
// unshifted gravel, bands 1 and 3 shifted sand.
void bands(QImage& image, const char* soils)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    wrapped(p, [&] {
        for (int b = 0; b < 4; ++b)
            band(p, soils[b], 32.0 * b, b % 2 == 1);
    });
}

// Rock: courses of bricks 32 pixels high with staggered joints; what fills
// each brick tells the rocks apart.
enum class Brick {
    Plain,
    Diagonal,
    Broken,
    Dashed,
    Dotted
};

void bricks(QImage& image, Brick fill)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen outline = ink();
    // Weathered rock gets dashed outlines; the pattern is in pen widths, so at width 3 dashes are
    // 12 pixels long with 7.5-pixel gaps.
    if (fill == Brick::Broken) {
        outline.setStyle(Qt::CustomDashLine);
        outline.setDashPattern({4, 2.5});
    }
    wrapped(p, [&] {
        // Four 32-pixel courses cover the tile's height.
        for (int course = 0; course < 4; ++course) {
            const qreal top = 32.0 * course;
            // Odd courses move by 32, half a 64-pixel brick, which staggers the joints.
            const qreal offset = course % 2 == 1 ? 32 : 0;
            p.setPen(outline);
            // Only each course's top edge is drawn; its bottom edge is the next course's top or
            // that of the wrapped copy below.
            p.drawLine(QPointF(0, top), QPointF(kTile, top));
            for (int j = 0; j < 2; ++j) {
                const qreal left = offset + 64 * j;
                p.setPen(outline);
                p.drawLine(QPointF(left, top), QPointF(left, top + 32));
                switch (fill) {
                case Brick::Diagonal:
                    // Fills go back to the plain pen because the outline may be dashed.
                    p.setPen(ink());
                    p.drawLine(QPointF(left + 8, top + 26), QPointF(left + 56, top + 6));
                    break;
                case Brick::Dashed:
                    p.setPen(ink());
                    p.drawLine(QPointF(left + 10, top + 16), QPointF(left + 26, top + 16));
                    p.drawLine(QPointF(left + 38, top + 16), QPointF(left + 54, top + 16));
                    break;
                case Brick::Dotted:
                    for (int k = 0; k < 3; ++k)
                        dot(p, left + 16 + 16 * k, top + 16, 2.8);
                    break;
                case Brick::Broken: dot(p, left + 32, top + 16, 2.8); break;
                case Brick::Plain: break;
                }
            }
        }
    });
}

void cobbles(QImage& image)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    wrapped(p, [&] {
        // Two rings of radius 24 on one diagonal and two of radius 12 in the other corners.
        ring(p, 34, 34, 24);
        ring(p, 98, 98, 24);
        ring(p, 98, 28, 12);
        ring(p, 30, 98, 12);
    });
}

void fill(QImage& image)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(ink());
    // Each pass draws both diagonals across the whole tile; starting one tile left and stepping 32
    // through a quarter-tile covers the tile with crossing lines, so no wrapping is needed.
    for (int c = -kTileSize; c <= 2 * kTileSize; c += 32) {
        p.drawLine(QPointF(c, 0), QPointF(c + kTile, kTile));
        p.drawLine(QPointF(c, kTile), QPointF(c + kTile, 0));
    }
}

// Overlay symbols sit in a strip at the tile's right edge that the overlay
// base clears: qualities in its upper half, admixtures in its lower half.
constexpr qreal kStripLeft = 86;
// x = 107 is the middle of the strip from 86 to the right edge; y = 32 and y = 96 are the middles
// of its upper and lower halves.
const QPointF kQualityCentre(107, 32);
const QPointF kAdmixtureCentre(107, 96);

// Symbols are drawn without smoothing: a grey edge pixel would not be
// pure red and would show as a fringe.
QPainter& symbolPainter(QPainter& p)
{
    // Besides turning smoothing off, sets the 3-pixel pen and clears the brush, which the symbols
    // rely on for outlines.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(ink());
    p.setBrush(Qt::NoBrush);
    return p;
}

// Each symbol gets its own painter with the origin at centre, so the draw functions work around
// (0, 0); the painter ends when the function returns.
template <typename Draw>
void symbol(QImage& image, QPointF centre, Draw draw)
{
    QPainter p(&image);
    symbolPainter(p);
    p.translate(centre);
    draw(p);
}

void dotsSymbol(QPainter& p, std::initializer_list<QPointF> at, qreal r)
{
    for (const QPointF& c : at)
        dot(p, c.x(), c.y(), r);
}

void triangle(QPainter& p, bool filled)
{
    p.setBrush(filled ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
    // Spans 26 pixels wide and 23 high about the origin; filled for dense, outlined for loose.
    p.drawPolygon(QPolygonF{{-13, 11}, {0, -12}, {13, 11}});
}

void wave(QPainter& p)
{
    QPainterPath path;
    path.moveTo(-15, 0);
    // Thirty one-pixel steps from -15 to 15; the sine repeats every 15 pixels, so the line shows
    // two full waves of amplitude 6.
    for (int i = 1; i <= 30; ++i)
        path.lineTo(-15 + i, -6 * std::sin(i * std::numbers::pi / 7.5));
    p.drawPath(path);
}

void root(QPainter& p)
{
    p.drawLine(QPointF(0, -14), QPointF(0, 14));
    p.drawLine(QPointF(0, 0), QPointF(-10, 12));
    p.drawLine(QPointF(0, 0), QPointF(10, 12));
    p.drawLine(QPointF(0, 6), QPointF(6, 14));
}

void shell(QPainter& p)
{
    // Arc angles are in sixteenths of a degree: 0 to 180 * 16 is the upper half of the 28-by-24
    // ellipse, closed by the line below.
    p.drawArc(QRectF(-14, -12, 28, 24), 0, 180 * 16);
    p.drawLine(QPointF(-14, 0), QPointF(14, 0));
    p.drawLine(QPointF(0, 0), QPointF(0, -12));
    p.drawLine(QPointF(0, 0), QPointF(-9, -9));
    p.drawLine(QPointF(0, 0), QPointF(9, -9));
}

void paintOverlayBase(QImage& image)
{
    QPainter p(&image);
    // Clears the strip from x = 86 to the right edge to white, leaving the rest of the overlay
    // red.
    p.fillRect(QRectF(kStripLeft, 0, kTile - kStripLeft, kTile), Qt::white);
    // A 3-pixel black divider just left of the strip, from x = 83 to 86.
    p.fillRect(QRectF(kStripLeft - 3, 0, 3, kTile), Qt::black);
}

// Base soils, from coarse to fine, then organic soils, fill and rock.
void cobblesPattern(QImage& i)
{
    cobbles(i);
}
void gravel(QImage& i)
{
    bands(i, "GGGG");
}
void sandyGravel(QImage& i)
{
    bands(i, "GSGS");
}
void siltyGravel(QImage& i)
{
    bands(i, "GMGM");
}
void clayeyGravel(QImage& i)
{
    bands(i, "GCGC");
}
void gravellySand(QImage& i)
{
    bands(i, "SSGS");
}
void sand(QImage& i)
{
    bands(i, "SSSS");
}
void siltySand(QImage& i)
{
    bands(i, "SSMS");
}
void clayeySand(QImage& i)
{
    bands(i, "SSCS");
}
void sandySilt(QImage& i)
{
    bands(i, "MMSM");
}
void silt(QImage& i)
{
    bands(i, "MMMM");
}
void clayeySilt(QImage& i)
{
    bands(i, "MMCM");
}
void sandyClay(QImage& i)
{
    bands(i, "CCSC");
}
void siltyClay(QImage& i)
{
    bands(i, "CCMC");
}
void clay(QImage& i)
{
    bands(i, "CCCC");
}
void organicClay(QImage& i)
{
    bands(i, "COCO");
}
void peat(QImage& i)
{
    bands(i, "OOOO");
}
void volcanicAsh(QImage& i)
{
    bands(i, "VVVV");
}
void topsoil(QImage& i)
{
    bands(i, "OSOS");
}
void fillPattern(QImage& i)
{
    fill(i);
}
void weatheredRock(QImage& i)
{
    bricks(i, Brick::Broken);
}
void softRock(QImage& i)
{
    bricks(i, Brick::Plain);
}
void hardRock(QImage& i)
{
    bricks(i, Brick::Diagonal);
}
void mudstone(QImage& i)
{
    bricks(i, Brick::Dashed);
}
void sandstone(QImage& i)
{
    bricks(i, Brick::Dotted);
}

// Qualities.
void fine(QImage& i)
{
    symbol(i, kQualityCentre, [](QPainter& p) {
        // Five small dots in a square with one at its centre.
        dotsSymbol(p, {{-9, -9}, {9, -9}, {0, 0}, {-9, 9}, {9, 9}}, 2.5);
    });
}
void medium(QImage& i)
{
    symbol(i, kQualityCentre, [](QPainter& p) { dotsSymbol(p, {{-9, 7}, {9, 7}, {0, -8}}, 4); });
}
void coarse(QImage& i)
{
    symbol(i, kQualityCentre, [](QPainter& p) { dotsSymbol(p, {{-8, 0}, {8, 0}}, 6.5); });
}
void loose(QImage& i)
{
    symbol(i, kQualityCentre, [](QPainter& p) { triangle(p, false); });
}
void dense(QImage& i)
{
    symbol(i, kQualityCentre, [](QPainter& p) { triangle(p, true); });
}
void soft(QImage& i)
{
    symbol(i, kQualityCentre, wave);
}
void stiff(QImage& i)
{
    // fillRect ignores the pen and brush, giving a solid 22-pixel square.
    symbol(i, kQualityCentre, [](QPainter& p) { p.fillRect(QRectF(-11, -11, 22, 22), Qt::black); });
}
void organic(QImage& i)
{
    // Base 10 below the centre, so the blades end 6 above it.
    symbol(i, kQualityCentre, [](QPainter& p) { tuft(p, 0, 10); });
}
void weathered(QImage& i)
{
    symbol(i, kQualityCentre, [](QPainter& p) {
        p.drawLine(QPointF(-12, -12), QPointF(12, 12));
        p.drawLine(QPointF(-12, 12), QPointF(12, -12));
    });
}

// Admixtures.
void withGravel(QImage& i)
{
    // The brush is cleared by symbolPainter, so this is an open ring, smaller than the cobbles
    // ring of radius 17.
    symbol(i, kAdmixtureCentre, [](QPainter& p) { p.drawEllipse(QPointF(0, 0), 10, 10); });
}
void withSand(QImage& i)
{
    symbol(i, kAdmixtureCentre, [](QPainter& p) { dotsSymbol(p, {{-9, 7}, {9, 7}, {0, -7}}, 3); });
}
void withSilt(QImage& i)
{
    symbol(i, kAdmixtureCentre, [](QPainter& p) {
        p.drawLine(QPointF(-13, -6), QPointF(-2, -6));
        p.drawLine(QPointF(3, 6), QPointF(14, 6));
    });
}
void withClay(QImage& i)
{
    symbol(i, kAdmixtureCentre, [](QPainter& p) {
        p.drawLine(QPointF(-15, -5), QPointF(15, -5));
        p.drawLine(QPointF(-15, 5), QPointF(15, 5));
    });
}
void withShells(QImage& i)
{
    symbol(i, kAdmixtureCentre, shell);
}
void withHumus(QImage& i)
{
    symbol(i, kAdmixtureCentre, [](QPainter& p) {
        // Outlined diamond reaching 13 pixels in each direction.
        p.drawPolygon(QPolygonF{{0, -13}, {13, 0}, {0, 13}, {-13, 0}});
    });
}
void withRoots(QImage& i)
{
    symbol(i, kAdmixtureCentre, root);
}
void withCobbles(QImage& i)
{
    symbol(i, kAdmixtureCentre, [](QPainter& p) { p.drawEllipse(QPointF(0, 0), 17, 17); });
}

// Markers.
void arrow(QImage& image)
{
    // Drawn without smoothing: the drawing recolours the black pixels of a selected arrow.
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // Shaft from x = 2 to 44 and y = 8 to 12; the head overlaps it from x = 40 and points at y =
    // 10, the shaft's centre line.
    p.drawRect(QRectF(2, 8, 42, 4));
    p.drawPolygon(QPolygonF{{40, 1}, {62, 10}, {40, 19}});
}

void waterLevel(QImage& image)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // A 4-pixel pen, heavier than the other pictures' 3.
    p.setPen(ink(4));
    p.setBrush(Qt::NoBrush);
    // The level itself lies 12/20 of the way down, where the drawing puts the depth.
    p.drawPolygon(QPolygonF{{13, 8}, {51, 8}, {32, 45}});
    // With the 80-pixel height, 12/20 of it is 48, so this first and widest bar marks the level;
    // the two below shrink toward the middle.
    p.drawLine(QPointF(5, 48), QPointF(59, 48));
    p.drawLine(QPointF(15, 58), QPointF(49, 58));
    p.drawLine(QPointF(24, 68), QPointF(40, 68));
}

using enum SoilPictureKind;

// File names as the soil pattern lists and the soil column drawing name them.
constexpr std::array kPictures{
    SoilPicture{"Soil01_Cobbles.bmp", Pattern, cobblesPattern},
    SoilPicture{"Soil02_Gravel.bmp", Pattern, gravel},
    SoilPicture{"Soil03_SandyGravel.bmp", Pattern, sandyGravel},
    SoilPicture{"Soil04_SiltyGravel.bmp", Pattern, siltyGravel},
    SoilPicture{"Soil05_ClayeyGravel.bmp", Pattern, clayeyGravel},
    SoilPicture{"Soil06_GravellySand.bmp", Pattern, gravellySand},
    SoilPicture{"Soil07_Sand.bmp", Pattern, sand},
    SoilPicture{"Soil08_SiltySand.bmp", Pattern, siltySand},
    SoilPicture{"Soil09_ClayeySand.bmp", Pattern, clayeySand},
    SoilPicture{"Soil10_SandySilt.bmp", Pattern, sandySilt},
    SoilPicture{"Soil11_Silt.bmp", Pattern, silt},
    SoilPicture{"Soil12_ClayeySilt.bmp", Pattern, clayeySilt},
    SoilPicture{"Soil13_SandyClay.bmp", Pattern, sandyClay},
    SoilPicture{"Soil14_SiltyClay.bmp", Pattern, siltyClay},
    SoilPicture{"Soil15_Clay.bmp", Pattern, clay},
    SoilPicture{"Soil16_OrganicClay.bmp", Pattern, organicClay},
    SoilPicture{"Soil17_Peat.bmp", Pattern, peat},
    SoilPicture{"Soil18_VolcanicAsh.bmp", Pattern, volcanicAsh},
    SoilPicture{"Soil19_Topsoil.bmp", Pattern, topsoil},
    SoilPicture{"Soil20_Fill.bmp", Pattern, fillPattern},
    SoilPicture{"Soil21_WeatheredRock.bmp", Pattern, weatheredRock},
    SoilPicture{"Soil22_SoftRock.bmp", Pattern, softRock},
    SoilPicture{"Soil23_HardRock.bmp", Pattern, hardRock},
    SoilPicture{"Soil24_Mudstone.bmp", Pattern, mudstone},
    SoilPicture{"Soil25_Sandstone.bmp", Pattern, sandstone},
    SoilPicture{"Quality01_Fine.bmp", Overlay, fine},
    SoilPicture{"Quality02_Medium.bmp", Overlay, medium},
    SoilPicture{"Quality03_Coarse.bmp", Overlay, coarse},
    SoilPicture{"Quality04_Loose.bmp", Overlay, loose},
    SoilPicture{"Quality05_Dense.bmp", Overlay, dense},
    SoilPicture{"Quality06_Soft.bmp", Overlay, soft},
    SoilPicture{"Quality07_Stiff.bmp", Overlay, stiff},
    SoilPicture{"Quality08_Organic.bmp", Overlay, organic},
    SoilPicture{"Quality09_Weathered.bmp", Overlay, weathered},
    SoilPicture{"Mix01_Gravel.bmp", Overlay, withGravel},
    SoilPicture{"Mix02_Sand.bmp", Overlay, withSand},
    SoilPicture{"Mix03_Silt.bmp", Overlay, withSilt},
    SoilPicture{"Mix04_Clay.bmp", Overlay, withClay},
    SoilPicture{"Mix05_Shells.bmp", Overlay, withShells},
    SoilPicture{"Mix06_Humus.bmp", Overlay, withHumus},
    SoilPicture{"Mix07_Roots.bmp", Overlay, withRoots},
    SoilPicture{"Mix08_Cobbles.bmp", Overlay, withCobbles},
    SoilPicture{"lineBase.bmp", Overlay, paintOverlayBase},
    SoilPicture{"Arrow.BMP", Marker, arrow, 64, 20},
    SoilPicture{"WaterLevel.BMP", Marker, waterLevel, 64, 80},
};

} // namespace

std::span<const SoilPicture> soilPictures()
{
    // A view of the static table, valid for the whole run.
    return kPictures;
}

QImage drawSoilPicture(const SoilPicture& picture)
{
    // RGB32 has no alpha channel; overlays show through by the key colour instead.
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    // Overlays start in the key red; patterns and markers start white.
    image.fill(picture.kind == Overlay ? kOverlayKey : QColor(Qt::white));
    picture.paint(image);
    return image;
}

} // namespace talvero::picgen
