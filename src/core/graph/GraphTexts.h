// Texts of the graph window that follow rules of their own: the main
// window's caption with the file shown, the unit captions of the graphs, the
// graph titles, the status line and the receiving-data popup, and the
// caption font scale of each language.
#pragma once

#include <QString>
#include <cstdint>

struct TNVOXSetup;

namespace talvero {

// Layouts of the graph window.
constexpr int kItemGraphMode = 0;       // the item lines in one graph
constexpr int kComparisonGraphMode = 1; // a press-in force graph and a torque graph

// Catalogue ids of the graph window's titles and popup.
constexpr int kTextPressInData = 5810;
constexpr int kTextPressInForce = 2700;
constexpr int kTextTorque = 2366;
constexpr int kTextSoil = 5206;
constexpr int kTextNValue = 5207;
constexpr int kTextReceivingData = 2064;

// The main window's caption: the base title, then " - ( ", the file name and
// " )"; with no file (an empty name or "0") " - ( *.pilx )".
QString pileWindowTitle(const QString& baseTitle, const QString& fileName);

// The down states of the comparison layout's three curve toggles.
struct CurveToggles {
    bool force = true;
    bool torque = true;
    bool time = true;
};

// Unit caption of the first graph: the item graph's unit labels, or in the
// comparison layout those of the force axis, with the force unit and the
// elapsed-time unit added for the curves that are shown.
QString mainUnitCaption(const TNVOXSetup& setup, int graphMode, const CurveToggles& toggles);
// Unit caption of the torque graph: empty in the item-graph layout; with the
// torque curve shown, the torque unit alone unless it is there already.
QString torqueUnitCaption(const TNVOXSetup& setup, int graphMode, const CurveToggles& toggles);
// Catalogue id of the first graph's title.
int mainGraphTitleId(int graphMode);

// The status line: the catalogue text of the id, nothing for id 0; a text
// with a place for it takes the argument there.
QString statusLineText(int languageBase, int textId, const QString& argument = QString());
// Colour of the popup's text, 0x00BBGGRR: red for "Receiving data.", else black.
std::int32_t popupTextColour(int textId);

// Caption font sizes are multiplied by this: 0.95 English and Portuguese,
// 0.7 Chinese, 1.0 Japanese and any other base.
double graphFontScale(int languageBase);

} // namespace talvero
