// The estimated-ground-condition window: a borderless screen inside the main
// window that draws, against depth, the current pile's press-in data beside
// the ground the graph window's estimation passes derived from them, in three
// display modes, with a legend of the six estimated soil classes and a drop
// menu that saves the estimation result file. It has no drawing surface of
// its own: it points the graph window's estimation surface at its image.
#pragma once

#include "core/graph/DepthWindow.h"
#include "core/platform/FileDialogSettings.h"
#include "core/ppt/PptGraphDrawing.h"
#include "core/ppt/PptWindowLayout.h"

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QScrollBar;
class TDraw_Graph;
class TKsBtn;
class TKsWin_Graph;
class TPIn_Data;
class TPIn_Histogram;
struct TNVOXSetup;

namespace talvero {
class DialogProvider;
class GraphImage;
} // namespace talvero

class TKsWin_PPTAnalyze : public QWidget {
    Q_OBJECT

public:
    static constexpr int kLegendEntries = talvero::kPptLegendEntries;

    // owner: the main window, inside which the window is shown. surface: the
    // graph window's estimation surface, switched here to draw on this
    // window's image. graph: the window that owns the surface and the current
    // pile (may be null: the window then draws empty columns). None of them
    // is owned; all must outlive the window.
    TKsWin_PPTAnalyze(QWidget* owner, TDraw_Graph* surface, TPIn_Histogram* soilColumn, TNVOXSetup* settings,
                      TKsWin_Graph* graph, talvero::DialogProvider& dialogs);
    ~TKsWin_PPTAnalyze() override;

    // Texts, fonts, layout and a redraw in the language.
    void mfSetLanguage(int languageBase);
    double mfFontFactor() const;
    double mfLabelOffsetFactor() const;

    // Standard -> Brisant -> Vantor -> Standard, with the title, the column
    // titles, the value button and the legend that go with the mode.
    void mfNextDisplayMode();
    void mfSwitchDisplay(TKsBtn* sender);
    // The fourth Standard column between estimated N and estimated qc.
    void mfToggleValueGraph(TKsBtn* sender);

    // The whole graph image, drawn now.
    void mfDraw();
    // Asks for one drawing at the next turn of the event loop; any number of
    // requests before it make that one drawing.
    void mfScheduleDraw();
    // The steps of the four value axes, into the settings.
    void mfTimeAxisStep();
    // The shown depth window and the scroll bar.
    void mfSetScrollRange();
    talvero::PptGraphRects mfGraphRects() const;

    void FormResize();
    void FormShow();
    void msbAnalScroll();

    // The drop menu.
    void mfMenuClick(TKsBtn* sender);
    void DropMenuMouseLeave();
    // Save writes the result file under the name of the last Save as; Save
    // as asks for a name first. A file that cannot be written is reported
    // with the reason and any old file of that name stays as it was.
    void mfSaveClick(TKsBtn* sender);
    // Hands the current pile (or none) to the estimation report preview
    // through OnPrint.
    void mfPrintClick(TKsBtn* sender);

    // The legend of the colour classes.
    void mfLoadLegend();
    void mpnLgdColDblClick(QWidget* sender);
    void mlbLgdNameClick(QLabel* sender);
    void medLgdNameExit(QLineEdit* sender);
    // True when the key was Enter, which ends the edit and is consumed.
    bool medLgdNameKeyPress(QLineEdit* sender, int key);
    void mfShowColourInUse(const QString& text, const QString& secondText);

    int LanguageBase = 0;
    std::int16_t ValueSel = talvero::kPptShowN;
    bool InDraw = false;
    int DepthStart = 0;
    int DepthEnd = 2000;
    std::int32_t GridColour = 0x808080;
    std::int32_t MajorGridColour = 0x000000;
    std::int32_t FrameInnerColour = 0x888888;
    std::int32_t FrameOuterColour = 0x444444;
    std::int32_t TextColour = 0x000000;
    // The piles the report preview shows: none or the current pile, not owned.
    std::vector<TPIn_Data*> PrintList;
    std::array<QString, 4> ColumnTitles;
    QString CsvPath;
    // Written directly by the main window while acquiring; the title and the
    // column titles follow at the next mode switch or language change.
    std::int16_t DisplayMode = talvero::kPptStandard;

    // Opens the estimation report preview with PrintList; unset, Print only
    // prepares the list.
    std::function<void()> OnPrint;

    QLabel* mpnBigLabel = nullptr;
    talvero::GraphImage* mimAnal = nullptr;
    QScrollBar* msbAnal = nullptr;
    QFrame* mpnLegend = nullptr;
    std::array<QLabel*, kLegendEntries> mlbLgdName{};
    std::array<QWidget*, kLegendEntries> mpnLgdCol{};
    std::array<QLineEdit*, kLegendEntries> medLgdName{};
    QWidget* mpnDropBar = nullptr;
    talvero::FileDialogSettings msdSave;

    TKsBtn* mbtDropMenu = nullptr;
    TKsBtn* mbtDropSave = nullptr;
    TKsBtn* mbtDropSaveAs = nullptr;
    TKsBtn* mbtDropPrint = nullptr;
    TKsBtn* mbtMenu = nullptr;
    TKsBtn* mbtValueGraph = nullptr;
    TKsBtn* mbtSwitchDisplay = nullptr;

    const talvero::PptWindowPlaces& Places() const { return mPlaces; }
    const talvero::DepthScroll& ScrollState() const { return mScroll; }
    int DrawCount() const { return mDrawCount; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TKsBtn* mfNewButton(QWidget* parent, const char* picture, const std::function<void(TKsBtn*)>& onClick);
    void mfMakeComponents();
    void mfMakeButtons();
    void mfUpdateTitle();
    void mfUpdateColumnTitles();
    void mfSetLegendColour(int index, std::int32_t colour);
    std::int32_t mfLegendColour(int index) const;
    // Closes an open name edit: its text becomes the class's name.
    void mfCloseNameEdit(int index);
    // The six names in one font, shrunk until the longest fits its label.
    void mfFitLegendNames();
    bool mfHasPile() const;
    int mfIndexOf(const QWidget* w, const std::array<QWidget*, kLegendEntries>& list) const;
    QFont mfCanvasFont() const;

    TNVOXSetup* Settings = nullptr;
    TPIn_Histogram* SoilColumn = nullptr;
    TDraw_Graph* Surface = nullptr;
    TKsWin_Graph* mGraph = nullptr;
    talvero::DialogProvider& mDialogs;
    std::vector<std::unique_ptr<TKsBtn>> mOwnedButtons;
    talvero::PptWindowPlaces mPlaces;
    talvero::PptTextMetrics mText;
    int mCaptionFontHeight = 0;
    int mLegendFontHeight = 0;
    talvero::DepthScroll mScroll;
    bool mDrawPending = false;
    int mDrawCount = 0;
    // The column titles' fitted height and what it was fitted for.
    int mTitleHeight = 0;
    int mTitleFitWidth = -1;
    int mTitleFitRow = -1;
    std::array<QString, 4> mTitleFitTexts;
};
