/*
 * Paints vector glyphs and the report logo into any box, with no image files. PaintGlyph saves the
 * painter, moves it to the box and scales it. For most glyphs it maps the 100 x 100 design square
 * onto the box; for the logo it scales evenly by height. PaintMain then picks the drawing for the
 * glyph. Stroke and Fill set the pen and brush just before each shape, because the painter keeps
 * them from one call to the next. Some cases add a rotation to the painter's transform.
 * PaintGlyph's restore undoes that, along with everything else the drawing changed.
 */
#include "Glyphs.h"

#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QTransform>
#include <cmath>
#include <numbers>
#include <span>

namespace {

// Every glyph is drawn in a 100 x 100 design square.
constexpr qreal kStroke = 8.0;

// Round caps and joins give strokes rounded ends. The width is in design units, so it shrinks and
// grows with the painter's scale.
QPen Line(const QColor& c, qreal width = kStroke)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Outline only: clears the brush so a later shape is not filled with an earlier colour.
void Stroke(QPainter& p, const QColor& ink, qreal width = kStroke)
{
    p.setPen(Line(ink, width));
    p.setBrush(Qt::NoBrush);
}

// Solid shape with no outline, so its edge sits exactly on the path.
void Fill(QPainter& p, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
}

// Built around the origin and moved to the square's centre at the end. Each tooth runs from radius
// 24 to 46, so its inner end lies inside the body (radius 32) and the union joins them into one
// outline.
QPainterPath GearPath()
{
    QPainterPath teeth;
    const int count = 8;
    for (int i = 0; i < count; ++i) {
        QPainterPath tooth;
        tooth.addRoundedRect(QRectF(-8, -46, 16, 22), 3, 3);
        // Rotates tooth i by i * 45 degrees about the origin.
        teeth.addPath(QTransform().rotate(360.0 * i / count).map(tooth));
    }
    QPainterPath body;
    body.addEllipse(QPointF(0, 0), 32, 32);
    QPainterPath hole;
    hole.addEllipse(QPointF(0, 0), 13, 13);
    // Unites first, then subtracts the 13-radius hole, so the hole cuts through the joined shape.
    return body.united(teeth).subtracted(hole).translated(50, 50);
}

// Draws an arrow pointing right, with the stem overlapping the head's base so the union has no
// gap. The left-pointing version is its mirror image.
void Arrow(QPainter& p, const QColor& ink, bool left)
{
    QPainterPath stem;
    stem.addRect(QRectF(10, 40, 56, 20));
    QPainterPath head;
    // The first point is repeated so the polygon closes before the union.
    head.addPolygon(QPolygonF{{62, 22}, {92, 50}, {62, 78}, {62, 22}});
    QPainterPath shape = stem.united(head);
    if (left)
        shape = QTransform(-1, 0, 0, 1, 100, 0).map(shape);
    Fill(p, ink);
    p.drawPath(shape);
}

void CheckMark(QPainter& p, const QColor& ink, qreal width)
{
    Stroke(p, ink, width);
    // Three points make one bent stroke, joined by the pen's round join.
    p.drawPolyline(QPolygonF{{18, 52}, {40, 74}, {84, 28}});
}

// Both strokes are pulled inset units in from every side: an inset of 18 runs from (18, 18) to
// (82, 82).
void CrossMark(QPainter& p, const QColor& ink, qreal width, qreal inset)
{
    Stroke(p, ink, width);
    p.drawLine(QPointF(inset, inset), QPointF(100 - inset, 100 - inset));
    p.drawLine(QPointF(100 - inset, inset), QPointF(inset, 100 - inset));
}

// Draws a hook curling over the top and a separate dot below it.
void QuestionMark(QPainter& p, const QColor& ink)
{
    QPainterPath hook;
    hook.moveTo(34, 38);
    // A negative sweep runs clockwise on screen. Starting at the left of the ellipse, it passes
    // over the top and the right side and ends at the bottom, (50, 50). From there the quad drops
    // the stem to (50, 62).
    hook.arcTo(QRectF(34, 20, 32, 30), 180, -270);
    hook.quadTo(50, 52, 50, 62);
    Stroke(p, ink, 10);
    p.drawPath(hook);
    Fill(p, ink);
    p.drawEllipse(QPointF(50, 78), 6.5, 6.5);
}

// The machine standing on its reaction piles: the outline shows it upright,
// the red silhouette tilted by the angle (clockwise positive), and a curved
// arrow over it points the way it leans.
void Posture(QPainter& p, bool fromSide, qreal angle)
{
    // The pivot sits on the saddle's underside, where the piles meet it, so the machine tilts
    // about where it stands.
    const QPointF pivot(50, 72);
    QPainterPath machine;
    if (fromSide) {
        machine.addRect(QRectF(16, 60, 56, 12)); // saddle
        machine.addRect(QRectF(22, 42, 36, 18)); // power pack
        machine.addRect(QRectF(66, 10, 12, 62)); // mast
        machine.addRect(QRectF(60, 30, 24, 10)); // chuck
        machine.addRect(QRectF(70, 2, 4, 28));   // pile in the chuck
    } else {
        machine.addRect(QRectF(18, 60, 64, 12));
        machine.addRect(QRectF(24, 72, 10, 7)); // clamps
        machine.addRect(QRectF(66, 72, 10, 7));
        machine.addRect(QRectF(44, 10, 12, 50));
        machine.addRect(QRectF(34, 30, 32, 10));
        machine.addRect(QRectF(48, 2, 4, 28));
    }
    // Winding fill and then simplified() merge the overlapping rectangles into one outline, so the
    // outline drawn later shows no inner edges.
    machine.setFillRule(Qt::WindingFill);
    machine = machine.simplified();

    // Ground and the piles the machine grips stay where they are.
    Fill(p, QColor(96, 96, 96));
    static constexpr qreal kSidePiles[] = {22, 38, 54};
    static constexpr qreal kFrontPile[] = {44};
    // Side view: three piles, 8 wide. Front view: one pile, 12 wide. All are drawn before the
    // machine, so the machine covers their tops.
    for (qreal x : fromSide ? std::span<const qreal>(kSidePiles) : std::span<const qreal>(kFrontPile))
        p.drawRect(QRectF(x, 72, fromSide ? 8 : 12, 26));
    Stroke(p, QColor(150, 150, 150), 2);
    p.drawLine(QPointF(2, 86), QPointF(98, 86));

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(226, 38, 38, 220));
    // Translate, rotate, translate back turns the machine about the pivot. With y pointing down, a
    // positive angle turns it clockwise on screen.
    const QTransform tilt =
        QTransform().translate(pivot.x(), pivot.y()).rotate(angle).translate(-pivot.x(), -pivot.y());
    // The tilted silhouette goes down first, and the upright outline is drawn over it.
    p.drawPath(tilt.map(machine));

    p.setPen(QPen(QColor(220, 220, 220), 1.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(machine);

    // The upright pose gets no arrow.
    if (angle == 0)
        return;
    const qreal radius = 64;
    const qreal sweep = angle > 0 ? -22.0 : 22.0; // Qt arcs run counter-clockwise
    const QRectF circle(pivot.x() - radius, pivot.y() - radius, 2 * radius, 2 * radius);
    QPainterPath arc;
    // The arc starts a quarter of the sweep behind straight up. For angle 10 the sweep is -22, so
    // it runs from 95.5 to 73.5 degrees, mostly on the side the machine leans to.
    arc.arcMoveTo(circle, 90 - sweep / 4);
    arc.arcTo(circle, 90 - sweep / 4, sweep);
    Stroke(p, QColor(255, 208, 0), 3.5);
    p.drawPath(arc);
    const qreal end = (90 - sweep / 4 + sweep) * std::numbers::pi / 180;
    // The end angle is turned into a point. The sine is subtracted because screen y grows
    // downward.
    const QPointF tip(pivot.x() + radius * std::cos(end), pivot.y() - radius * std::sin(end));
    const qreal direction = angle > 0 ? 1 : -1;
    // The tangent at the arc's end, pointing the way the arc runs. Across is that tangent turned
    // 90 degrees and gives the head's width.
    const QPointF along(direction * std::sin(end), direction * std::cos(end));
    const QPointF across(-along.y(), along.x());
    Fill(p, QColor(255, 208, 0));
    // The head reaches 7 units ahead of the tip. Its base lies 3 units behind, 10 units wide.
    p.drawPolygon(QPolygonF{tip + 7 * along, tip - 3 * along + 5 * across, tip - 3 * along - 5 * across});
}

// Turns a glyph drawn pointing right by a multiple of 90 degrees about the
// centre of the design square.
QTransform Turned(qreal degrees)
{
    // A rotation about (50, 50) in design units. Multiplying it before the painter's transform
    // turns the glyph first and then applies the box scaling.
    return QTransform().translate(50, 50).rotate(degrees).translate(-50, -50);
}

// Draws back to front: the body hides the waiting sheet's lower part, and the printed sheet covers
// the slot.
void Printer(QPainter& p, const QColor& ink, const QColor& paper)
{
    // The sheet waiting at the back, the body, and the printed sheet coming out.
    p.setPen(Line(ink, 5));
    p.setBrush(paper);
    p.drawRect(QRectF(28, 8, 44, 34));
    Fill(p, ink);
    p.drawRoundedRect(QRectF(6, 34, 88, 40), 8, 8);
    Fill(p, paper);
    // The indicator dot and the slot are cut out in paper colour over the solid body.
    p.drawEllipse(QPointF(80, 46), 4, 4);
    p.drawRect(QRectF(22, 60, 56, 6));
    p.setPen(Line(ink, 5));
    p.setBrush(paper);
    p.drawRect(QRectF(26, 62, 48, 32));
    Stroke(p, ink, 4);
    for (qreal y : {74.0, 84.0})
        p.drawLine(QPointF(34, y), QPointF(66, y));
}

void Reposition(QPainter& p, const QColor& ink)
{
    // A callout balloon and the turning arrow that puts it back in its place.
    QPainterPath balloon;
    // Balloon and tail are united so the stroke runs round them as one outline, with no seam where
    // the tail joins.
    balloon.addRoundedRect(QRectF(6, 8, 58, 38), 9, 9);
    QPainterPath tail;
    tail.addPolygon(QPolygonF{{16, 40}, {30, 40}, {12, 62}, {16, 40}});
    Stroke(p, ink, 6);
    p.drawPath(balloon.united(tail));
    const QRectF circle(40, 42, 48, 48);
    QPainterPath arc;
    arc.arcMoveTo(circle, 120);
    // A 250-degree counter-clockwise arc, starting at 120 degrees on a circle centred at (64, 66).
    arc.arcTo(circle, 120, 250);
    p.drawPath(arc);
    Fill(p, ink);
    // The filled head sits near where the arc begins.
    p.drawPolygon(QPolygonF{{36, 42}, {56, 50}, {38, 64}});
}

void DoubleArrow(QPainter& p, const QColor& ink)
{
    QPainterPath stem;
    stem.addRect(QRectF(6, 40, 46, 20));
    QPainterPath heads;
    // The two heads overlap between x 66 and 68. Winding fill keeps that overlap filled instead of
    // leaving it empty.
    heads.addPolygon(QPolygonF{{40, 20}, {68, 50}, {40, 80}, {40, 20}});
    heads.addPolygon(QPolygonF{{66, 20}, {94, 50}, {66, 80}, {66, 20}});
    heads.setFillRule(Qt::WindingFill);
    Fill(p, ink);
    p.drawPath(stem.united(heads));
}

// The report logo, 100 high and width wide: a badge of a pile pressed down
// through the ground's layers, and the program's name in stroked letters (no
// font, so it looks the same wherever it is built).
void Logo(QPainter& p, qreal width)
{
    // kLogoNavy and kLogoAmber give the logo fixed colours; ink and paper play no part in it.
    const QColor navy = QColor::fromRgb(kLogoNavy);
    const QColor amber = QColor::fromRgb(kLogoAmber);

    const QRectF badge(4, 4, 142, 92);
    Fill(p, navy);
    p.drawRoundedRect(badge, 16, 16);
    Stroke(p, amber, 7);
    // Each layer line breaks between x 60 and 90, where the pile passes through.
    for (qreal y : {58.0, 72.0, 86.0}) {
        p.drawLine(QPointF(badge.left() + 14, y), QPointF(60, y));
        p.drawLine(QPointF(90, y), QPointF(badge.right() - 14, y));
    }
    Fill(p, Qt::white);
    // The pile, with a point at its foot, and a downward triangle above it.
    p.drawPolygon(QPolygonF{{65, 26}, {85, 26}, {85, 78}, {75, 90}, {65, 78}});
    p.drawPolygon(QPolygonF{{55, 8}, {95, 8}, {75, 22}});

    // Centre lines of the letters in a box 312 wide, x-height from 38, base
    // line at 84; stretched to the room beside the badge and stroked evenly.
    QPainterPath word;
    word.moveTo(0, 18); // T
    word.lineTo(52, 18);
    word.moveTo(26, 18);
    word.lineTo(26, 84);
    word.addEllipse(QRectF(66, 38, 40, 46)); // a
    word.moveTo(106, 38);
    word.lineTo(106, 84);
    word.moveTo(128, 12); // l
    word.lineTo(128, 84);
    word.moveTo(146, 38); // v
    word.lineTo(166, 84);
    word.lineTo(186, 38);
    word.moveTo(202, 61); // e
    word.lineTo(242, 61);
    word.arcTo(QRectF(202, 38, 40, 46), 0, 300);
    word.moveTo(258, 84); // r
    word.lineTo(258, 38);
    word.moveTo(258, 58);
    word.cubicTo(262, 42, 274, 36, 286, 40);
    word.addEllipse(QRectF(294, 38, 40, 46)); // o
    // Width is in design units at height 100. The badge ends at 146, so the word starts at 176
    // with 8 units of margin on the right. For width 400, room is 216 and the x scale is 216 /
    // 334, about 0.65.
    const qreal left = badge.right() + 30;
    const qreal room = width - left - 8;
    // Only the path's x is stretched. Because the path is mapped rather than the painter scaled,
    // the 11-unit pen keeps the same width in every direction.
    const QTransform fit = QTransform().translate(left, 0).scale(room / 334, 1);
    Stroke(p, navy, 11);
    p.drawPath(fit.map(word));
}

// Most glyphs use the caller's ink and paper. The icons, the small marks and the postures use
// fixed colours instead.
void PaintMain(QPainter& p, Glyph glyph, const QColor& ink, const QColor& paper)
{
    switch (glyph) {
    case Glyph::None: break;
    case Glyph::Plug:
    case Glyph::Unplug: {
        const bool apart = glyph == Glyph::Unplug;
        // Unplug pulls each half 12 units away from the middle and adds spark marks in the gap.
        const qreal gap = apart ? 12 : 0;
        Stroke(p, ink);
        p.drawLine(QPointF(4, 50), QPointF(18 - gap, 50));
        Fill(p, ink);
        p.drawRoundedRect(QRectF(18 - gap, 32, 24, 36), 5, 5);
        Stroke(p, ink, 6);
        p.drawLine(QPointF(42 - gap, 42), QPointF(54 - gap, 42));
        p.drawLine(QPointF(42 - gap, 58), QPointF(54 - gap, 58));
        Fill(p, ink);
        p.drawRoundedRect(QRectF(56 + gap, 30, 24, 40), 5, 5);
        Stroke(p, ink);
        p.drawLine(QPointF(80 + gap, 50), QPointF(96, 50));
        if (apart) {
            Stroke(p, ink, 5);
            p.drawLine(QPointF(44, 18), QPointF(50, 28));
            p.drawLine(QPointF(56, 18), QPointF(50, 28));
            p.drawLine(QPointF(44, 82), QPointF(50, 72));
            p.drawLine(QPointF(56, 82), QPointF(50, 72));
        }
        break;
    }
    case Glyph::PressIn: {
        Fill(p, ink);
        p.drawPolygon(QPolygonF{{36, 6}, {64, 6}, {50, 26}});
        p.drawRect(QRectF(42, 30, 16, 62));
        Stroke(p, ink, 6);
        p.drawLine(QPointF(6, 58), QPointF(36, 58));
        p.drawLine(QPointF(64, 58), QPointF(94, 58));
        Stroke(p, ink, 4);
        for (qreal x : {12.0, 24.0, 74.0, 86.0})
            p.drawLine(QPointF(x, 66), QPointF(x - 8, 78));
        break;
    }
    case Glyph::Gauge: {
        Stroke(p, ink);
        // Angles here are in sixteenths of a degree: a half circle over the top, centred at (50,
        // 62).
        p.drawArc(QRectF(8, 20, 84, 84), 0, 180 * 16);
        Stroke(p, ink, 5);
        // Five ticks, at every 45 degrees from left to right. Each runs from radius 24 to 32 about
        // the dial's centre.
        for (int i = 0; i <= 4; ++i) {
            const qreal a = std::numbers::pi * i / 4;
            const QPointF c(50, 62);
            p.drawLine(c + QPointF(-std::cos(a) * 32, -std::sin(a) * 32),
                       c + QPointF(-std::cos(a) * 24, -std::sin(a) * 24));
        }
        Stroke(p, ink, 7);
        p.drawLine(QPointF(50, 62), QPointF(72, 36));
        Fill(p, ink);
        p.drawEllipse(QPointF(50, 62), 8, 8);
        p.drawRect(QRectF(22, 76, 56, 8));
        break;
    }
    case Glyph::Layers: {
        Stroke(p, ink, 5);
        p.drawRect(QRectF(22, 8, 56, 84));
        Fill(p, ink);
        p.drawRect(QRectF(22, 8, 56, 22));
        Stroke(p, ink, 4);
        for (qreal x = 26; x < 78; x += 10)
            p.drawLine(QPointF(x, 58), QPointF(x + 8, 36));
        p.drawLine(QPointF(22, 62), QPointF(78, 62));
        Fill(p, ink);
        for (qreal y = 70; y < 90; y += 10)
            for (qreal x = 30 + (static_cast<int>(y) % 20 == 0 ? 6 : 0); x < 76; x += 12)
                p.drawEllipse(QPointF(x, y), 2.8, 2.8);
        break;
    }
    case Glyph::Analyze: {
        Stroke(p, ink, 6);
        p.drawPolyline(QPolygonF{{10, 8}, {10, 90}, {92, 90}});
        Stroke(p, ink, 7);
        p.drawPolyline(QPolygonF{{18, 76}, {36, 52}, {50, 62}, {72, 28}});
        Stroke(p, ink, 6);
        p.drawEllipse(QPointF(66, 56), 16, 16);
        Stroke(p, ink, 9);
        p.drawLine(QPointF(78, 68), QPointF(92, 82));
        break;
    }
    case Glyph::Book: {
        Stroke(p, ink, 6);
        QPainterPath left;
        left.moveTo(50, 24);
        left.quadTo(30, 12, 8, 18);
        left.lineTo(8, 80);
        left.quadTo(30, 74, 50, 86);
        // The right page is the left one mirrored about x 50.
        QPainterPath right = QTransform(-1, 0, 0, 1, 100, 0).map(left);
        p.drawPath(left);
        p.drawPath(right);
        p.drawLine(QPointF(50, 24), QPointF(50, 86));
        Stroke(p, ink, 4);
        for (qreal y : {36.0, 50.0, 64.0}) {
            p.drawLine(QPointF(18, y - 4), QPointF(40, y));
            p.drawLine(QPointF(82, y - 4), QPointF(60, y));
        }
        break;
    }
    case Glyph::Gear:
        Fill(p, ink);
        p.drawPath(GearPath());
        break;
    case Glyph::Exit: {
        Stroke(p, ink, 6);
        p.drawPolyline(QPolygonF{{52, 30}, {52, 10}, {12, 10}, {12, 90}, {52, 90}, {52, 70}});
        Fill(p, ink);
        p.drawPolygon(QPolygonF{{12, 10}, {38, 20}, {38, 96}, {12, 90}});
        Stroke(p, ink, 8);
        p.drawLine(QPointF(46, 50), QPointF(84, 50));
        Fill(p, ink);
        p.drawPolygon(QPolygonF{{76, 34}, {96, 50}, {76, 66}});
        break;
    }
    case Glyph::Globe: {
        Stroke(p, ink, 6);
        p.drawEllipse(QPointF(50, 50), 40, 40);
        p.drawEllipse(QPointF(50, 50), 17, 40);
        p.drawLine(QPointF(50, 10), QPointF(50, 90));
        p.drawLine(QPointF(10, 50), QPointF(90, 50));
        Stroke(p, ink, 4);
        p.drawLine(QPointF(17, 30), QPointF(83, 30));
        p.drawLine(QPointF(17, 70), QPointF(83, 70));
        break;
    }
    case Glyph::Burger:
        Stroke(p, ink, 11);
        for (qreal y : {24.0, 50.0, 76.0})
            p.drawLine(QPointF(16, y), QPointF(84, y));
        break;
    case Glyph::Play:
        Fill(p, ink);
        p.drawPolygon(QPolygonF{{24, 12}, {86, 50}, {24, 88}});
        break;
    case Glyph::StopSquare:
        Fill(p, ink);
        p.drawRoundedRect(QRectF(16, 16, 68, 68), 8, 8);
        break;
    case Glyph::Swap:
        Stroke(p, ink, 8);
        p.drawLine(QPointF(14, 32), QPointF(74, 32));
        p.drawLine(QPointF(26, 68), QPointF(86, 68));
        Fill(p, ink);
        p.drawPolygon(QPolygonF{{70, 16}, {92, 32}, {70, 48}});
        p.drawPolygon(QPolygonF{{30, 52}, {8, 68}, {30, 84}});
        break;
    case Glyph::NColumn:
        Stroke(p, ink, 4);
        for (qreal y = 14; y <= 86; y += 12)
            p.drawLine(QPointF(8, y), QPointF(18, y));
        Stroke(p, ink, 10);
        p.drawPolyline(QPolygonF{{34, 86}, {34, 14}, {78, 86}, {78, 14}});
        break;
    case Glyph::Clock:
        Stroke(p, ink, 7);
        p.drawEllipse(QPointF(50, 50), 40, 40);
        p.drawPolyline(QPolygonF{{50, 22}, {50, 50}, {70, 62}});
        break;
    case Glyph::Drop: {
        QPainterPath drop;
        drop.moveTo(50, 6);
        drop.cubicTo(62, 30, 82, 46, 82, 64);
        // The negative sweep runs clockwise from the right side through the bottom of the circle,
        // giving the drop its round base.
        drop.arcTo(QRectF(18, 32, 64, 64), 0, -180);
        drop.cubicTo(18, 46, 38, 30, 50, 6);
        Fill(p, ink);
        p.drawPath(drop);
        Stroke(p, paper, 5);
        // A highlight in paper colour, drawn inside the ink shape.
        p.drawArc(QRectF(30, 50, 36, 34), 190 * 16, 70 * 16);
        break;
    }
    case Glyph::ArrowLeft:
    case Glyph::ArrowRight: Arrow(p, ink, glyph == Glyph::ArrowLeft); break;
    case Glyph::Plus:
        Stroke(p, ink, 14);
        p.drawLine(QPointF(50, 14), QPointF(50, 86));
        p.drawLine(QPointF(14, 50), QPointF(86, 50));
        break;
    case Glyph::Trash:
        Stroke(p, ink, 6);
        p.drawLine(QPointF(14, 22), QPointF(86, 22));
        p.drawPolyline(QPolygonF{{38, 22}, {38, 10}, {62, 10}, {62, 22}});
        p.drawPolygon(QPolygonF{{22, 30}, {78, 30}, {72, 92}, {28, 92}});
        Stroke(p, ink, 5);
        for (qreal x : {40.0, 50.0, 60.0})
            p.drawLine(QPointF(x, 42), QPointF(x, 80));
        break;
    case Glyph::Check: CheckMark(p, ink, 14); break;
    case Glyph::Cross: CrossMark(p, ink, 14, 18); break;
    case Glyph::Folder: {
        Fill(p, ink);
        // The back of the folder is ink, then a paper band, then the front in ink, shifted so a
        // strip of paper shows along its top edge.
        p.drawPolygon(QPolygonF{{8, 20}, {38, 20}, {46, 30}, {92, 30}, {92, 84}, {8, 84}});
        Fill(p, paper);
        p.drawPolygon(QPolygonF{{14, 42}, {96, 42}, {88, 80}, {8, 80}});
        Fill(p, ink);
        p.drawPolygon(QPolygonF{{20, 48}, {90, 48}, {84, 80}, {12, 80}});
        break;
    }
    case Glyph::BoxEmpty:
    case Glyph::BoxTicked:
        p.setPen(Line(ink, 7));
        p.setBrush(paper);
        // The box is filled with paper, so the tick stands on a plain ground.
        p.drawRoundedRect(QRectF(10, 10, 80, 80), 10, 10);
        if (glyph == Glyph::BoxTicked)
            CheckMark(p, ink, 14);
        break;
    case Glyph::Printer: Printer(p, ink, paper); break;
    case Glyph::Close:
        Stroke(p, ink, 8);
        p.drawRoundedRect(QRectF(10, 10, 80, 80), 12, 12);
        CrossMark(p, ink, 10, 32);
        break;
    case Glyph::Reposition: Reposition(p, ink); break;
    case Glyph::ChevronUp:
    case Glyph::ChevronDown:
        if (glyph == Glyph::ChevronDown)
            p.setTransform(Turned(180) * p.transform());
        Fill(p, ink);
        p.drawPolygon(QPolygonF{{12, 72}, {50, 28}, {88, 72}});
        break;
    case Glyph::DoubleArrowRight: DoubleArrow(p, ink); break;
    case Glyph::ArrowUp:
    case Glyph::ArrowDown:
        // Rotating the right-pointing arrow by -90 degrees turns it counter-clockwise on screen,
        // so it points up; +90 makes it point down.
        p.setTransform(Turned(glyph == Glyph::ArrowUp ? -90 : 90) * p.transform());
        Arrow(p, ink, false);
        break;
    case Glyph::Logo: break; // drawn by PaintGlyph at its own proportions
    case Glyph::IconAlert: {
        QPainterPath triangle;
        // The first point is repeated to close the triangle before it is stroked and filled.
        triangle.addPolygon(QPolygonF{{50, 6}, {96, 90}, {4, 90}, {50, 6}});
        p.setPen(Line(QColor(0x9a, 0x6a, 0x00), 5));
        p.setBrush(QColor(0xf2, 0xb0, 0x1e));
        p.drawPath(triangle);
        Fill(p, QColor(0x30, 0x24, 0x00));
        p.drawRoundedRect(QRectF(44, 32, 12, 34), 5, 5);
        p.drawEllipse(QPointF(50, 77), 6.5, 6.5);
        break;
    }
    case Glyph::IconError:
        p.setPen(Line(QColor(0x8e, 0x1c, 0x1c), 4));
        p.setBrush(QColor(0xd2, 0x3a, 0x3a));
        p.drawEllipse(QPointF(50, 50), 45, 45);
        CrossMark(p, Qt::white, 12, 30);
        break;
    case Glyph::IconInfo:
        p.setPen(Line(QColor(0x1d, 0x3f, 0x66), 4));
        p.setBrush(QColor(0x2f, 0x6d, 0xb5));
        p.drawEllipse(QPointF(50, 50), 45, 45);
        Fill(p, Qt::white);
        p.drawEllipse(QPointF(50, 27), 7, 7);
        p.drawRoundedRect(QRectF(43, 41, 14, 38), 4, 4);
        break;
    case Glyph::IconQuestion:
        p.setPen(Line(QColor(0x1d, 0x3f, 0x66), 4));
        p.setBrush(QColor(0x2f, 0x6d, 0xb5));
        p.drawEllipse(QPointF(50, 50), 45, 45);
        QuestionMark(p, Qt::white);
        break;
    case Glyph::SmallCheck: CheckMark(p, QColor(0x2e, 0x8b, 0x3e), 18); break;
    case Glyph::SmallNo:
        Stroke(p, QColor(0xc0, 0x39, 0x2b), 14);
        p.drawEllipse(QPointF(50, 50), 36, 36);
        // The slash runs from lower left to upper right, inside the ring.
        p.drawLine(QPointF(25, 75), QPointF(75, 25));
        break;
    case Glyph::SmallCross: CrossMark(p, QColor(0xc0, 0x39, 0x2b), 18, 20); break;
    case Glyph::SmallClose:
        Stroke(p, QColor(0x44, 0x4c, 0x56), 12);
        p.drawRoundedRect(QRectF(10, 10, 80, 80), 12, 12);
        CrossMark(p, QColor(0x44, 0x4c, 0x56), 12, 32);
        break;
    // Positive angles lean clockwise: toward the front in side view, to the right in front view.
    case Glyph::PostureSideFront: Posture(p, true, 10); break;
    case Glyph::PostureSideUpright: Posture(p, true, 0); break;
    case Glyph::PostureSideBack: Posture(p, true, -10); break;
    case Glyph::PostureFrontLeft: Posture(p, false, -10); break;
    case Glyph::PostureFrontUpright: Posture(p, false, 0); break;
    case Glyph::PostureFrontRight: Posture(p, false, 10); break;
    }
}

} // namespace

void PaintGlyph(QPainter& p, Glyph glyph, const QRectF& box, const QColor& ink, const QColor& paper)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(box.topLeft());
    // The logo scales evenly by the box height and fills the width at its own proportions. A 300 x
    // 60 box gives scale 0.6 and a design width of 500.
    if (glyph == Glyph::Logo) {
        p.scale(box.height() / 100.0, box.height() / 100.0);
        Logo(p, 100.0 * box.width() / box.height());
    } else {
        // Each axis is scaled separately, so a box that is not square stretches the glyph: 48 x 24
        // gives scales 0.48 and 0.24.
        p.scale(box.width() / 100.0, box.height() / 100.0);
        PaintMain(p, glyph, ink, paper);
    }
    p.restore();
}
