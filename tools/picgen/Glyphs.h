// Glyphs drawn as vector paths (no fonts), so the pictures look the same on
// every machine that builds them.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

enum class Glyph {
    None,
    Plug,
    Unplug,
    PressIn,
    Gauge,
    Layers,
    Analyze,
    Book,
    Gear,
    Exit,
    Globe,
    Burger,
    Play,
    StopSquare,
    Swap,
    NColumn,
    Clock,
    Drop,
    ArrowLeft,
    ArrowRight,
    Plus,
    Trash,
    Check,
    Cross,
    Folder,
    BoxEmpty,
    BoxTicked,
    // message box: icons in their own colours, small button glyphs
    IconAlert,
    IconError,
    IconInfo,
    IconQuestion,
    SmallCheck,
    SmallNo,
    SmallCross,
    SmallClose,
    // status panel: the machine seen from the side (front/back tilt) and from
    // the front (left/right tilt), in their own colours for a black ground
    PostureSideFront,
    PostureSideUpright,
    PostureSideBack,
    PostureFrontLeft,
    PostureFrontUpright,
    PostureFrontRight,
};

// Draws the glyph stretched over the box. ink is the line colour and paper the
// colour behind it (for cut-outs); the message-box pictures bring their own.
void PaintGlyph(QPainter& p, Glyph glyph, const QRectF& box, const QColor& ink, const QColor& paper);
