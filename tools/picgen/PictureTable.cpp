#include "PictureTable.h"

#include <array>

namespace {

using enum ButtonShape;
using enum Accent;

// To add a button picture set or a single picture, add a row; to add a glyph,
// extend Glyph and PaintGlyph.
constexpr std::array kButtons{
    // menu bar
    ButtonPicture{"MenuBar00_Comm", MenuTile, Glyph::Plug, Green},
    ButtonPicture{"MenuBar00_Disc", MenuTile, Glyph::Unplug, Red},
    ButtonPicture{"MenuBar01_PrsIN", MenuTile, Glyph::PressIn, Blue},
    ButtonPicture{"MenuBar02_Status", MenuTile, Glyph::Gauge, Blue},
    ButtonPicture{"MenuBar03_Gram", MenuTile, Glyph::Layers, Blue},
    ButtonPicture{"MenuBar06_Analyze", MenuTile, Glyph::Analyze, Blue},
    ButtonPicture{"MenuBar07_Parts", MenuTile, Glyph::Book, Blue},
    ButtonPicture{"MenuBar08_Setup", MenuTile, Glyph::Gear, Blue},
    ButtonPicture{"MenuBar09_Exit", MenuTile, Glyph::Exit, Red},
    ButtonPicture{"MenuBar10_Lang", MenuTile, Glyph::Globe, Blue},
    // ordinary buttons, drop menus and line buttons
    ButtonPicture{"Default", Bar, Glyph::None, Blue},
    ButtonPicture{"Selected", Bar, Glyph::None, Blue, true},
    ButtonPicture{"Menu", Bar, Glyph::Burger, Blue},
    // graph window tool bar
    ButtonPicture{"Start", Bar, Glyph::Play, Green},
    ButtonPicture{"Stop", Bar, Glyph::StopSquare, Red},
    ButtonPicture{"Change", Bar, Glyph::Swap, Blue},
    ButtonPicture{"Gram", Bar, Glyph::Layers, Blue},
    ButtonPicture{"NGrp", Bar, Glyph::NColumn, Blue},
    ButtonPicture{"Time", Bar, Glyph::Clock, Blue},
    ButtonPicture{"WatQ", Bar, Glyph::Drop, Blue},
    ButtonPicture{"LayerL", Square, Glyph::ArrowLeft, Blue},
    ButtonPicture{"LayerR", Square, Glyph::ArrowRight, Blue},
    // borehole-log editor
    ButtonPicture{"Add", Bar, Glyph::Plus, Green},
    ButtonPicture{"Del", Bar, Glyph::Trash, Red},
    ButtonPicture{"Check", Bar, Glyph::Check, Blue},
    // settings window
    ButtonPicture{"OK", Bar, Glyph::Check, Green},
    ButtonPicture{"Cancel", Bar, Glyph::Cross, Red},
    ButtonPicture{"Open", Bar, Glyph::Folder, Blue},
    ButtonPicture{"CheckBoxF", CheckBox, Glyph::BoxEmpty, Blue},
    ButtonPicture{"CheckBoxT", CheckBox, Glyph::BoxTicked, Blue},
    // settings window: moving items between the shown and the available list
    // (the shown list stands left) and within the shown list
    ButtonPicture{"ListAdd", Tool, Glyph::ArrowLeft, Blue},
    ButtonPicture{"ListRemove", Tool, Glyph::ArrowRight, Blue},
    ButtonPicture{"ListRemoveAll", Tool, Glyph::DoubleArrowRight, Blue},
    ButtonPicture{"ListUp", Tool, Glyph::ArrowUp, Blue},
    ButtonPicture{"ListDown", Tool, Glyph::ArrowDown, Blue},
    // report previews: print, close, re-position the balloons, and the up
    // and down buttons beside the zoom, pile and page numbers
    ButtonPicture{"Print", Bar, Glyph::Printer, Blue},
    ButtonPicture{"Close", Bar, Glyph::Close, Blue},
    ButtonPicture{"Reposition", Bar, Glyph::Reposition, Blue},
    ButtonPicture{"SpinUp", Tool, Glyph::ChevronUp, Blue},
    ButtonPicture{"SpinDown", Tool, Glyph::ChevronDown, Blue},
};

constexpr std::array kSingles{
    // message box icons
    SinglePicture{"MsgAlert.png", 48, 48, Glyph::IconAlert},
    SinglePicture{"MsgError.png", 48, 48, Glyph::IconError},
    SinglePicture{"MsgInfo.png", 48, 48, Glyph::IconInfo},
    SinglePicture{"MsgQuest.png", 48, 48, Glyph::IconQuestion},
    // message box button glyphs
    SinglePicture{"MsgGlyphOk.png", 16, 16, Glyph::SmallCheck},
    SinglePicture{"MsgGlyphYes.png", 16, 16, Glyph::SmallCheck},
    SinglePicture{"MsgGlyphNo.png", 16, 16, Glyph::SmallNo},
    SinglePicture{"MsgGlyphCancel.png", 16, 16, Glyph::SmallCross},
    SinglePicture{"MsgGlyphClose.png", 16, 16, Glyph::SmallClose},
    // status panel posture pictures: front/back and left/right tilt, upright
    SinglePicture{"PostureFB_F.png", 458, 458, Glyph::PostureSideFront},
    SinglePicture{"PostureFB_N.png", 458, 458, Glyph::PostureSideUpright},
    SinglePicture{"PostureFB_B.png", 458, 458, Glyph::PostureSideBack},
    SinglePicture{"PostureLR_L.png", 458, 458, Glyph::PostureFrontLeft},
    SinglePicture{"PostureLR_N.png", 458, 458, Glyph::PostureFrontUpright},
    SinglePicture{"PostureLR_R.png", 458, 458, Glyph::PostureFrontRight},
    // the logo in the bottom right corner of the report pages
    SinglePicture{"RLOGO1.png", 688, 96, Glyph::Logo, true},
};

} // namespace

std::span<const ButtonPicture> ButtonPictures()
{
    return kButtons;
}
std::span<const SinglePicture> SinglePictures()
{
    return kSingles;
}
