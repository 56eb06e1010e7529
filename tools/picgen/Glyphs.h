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
    // report previews and the settings window's item lists
    Printer,
    Close,
    Reposition,
    ChevronUp,
    ChevronDown,
    DoubleArrowRight,
    ArrowUp,
    ArrowDown,
    // the report logo: the mark and the program's name
    Logo,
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

// The two colours of the logo, which brings its own.
inline constexpr QRgb kLogoNavy = 0xff1f3a5f;
inline constexpr QRgb kLogoAmber = 0xffe08a1e;

// Draws the glyph stretched over the box (the logo keeps its proportions and
// fills the box's height). ink is the line colour and paper the
// colour behind it (for cut-outs); the message-box pictures bring their own.
void PaintGlyph(QPainter& p, Glyph glyph, const QRectF& box, const QColor& ink, const QColor& paper);
