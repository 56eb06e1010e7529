// The borehole-log editor: a borderless screen inside the main window that
// shows the main window's soil column as a figure beside a layer list and an
// SPT-N list, with input groups for layers, SPT-N values and the hole water
// level, a drop menu and the .dps files. It edits the column in place and
// keeps no copy of it.
#pragma once

#include "core/graph/BoreholeFigure.h"
#include "core/graph/MakeGramLayout.h"
#include "core/platform/FileDialogSettings.h"

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QScrollBar;
class QTableWidget;
class QToolButton;
class TKsBtn;
class TKsWin_GetSoilB;
class TKsWin_GetSoilC;
class TPIn_Histogram;

namespace talvero {
class DialogProvider;
class GraphImage;
} // namespace talvero

class TKsWin_MakeGram : public QWidget {
    Q_OBJECT

public:
    static constexpr int kButtonCount = 19;
    // Positions in mkbButtons: the drop menu, then four rows of three (Add,
    // Back, special, Delete), each row soil, SPT-N, water.
    enum ButtonIndex : int {
        kDropMenu = 0,
        kOpen,
        kSave,
        kClearAll,
        kClearSoil,
        kClearNVal,
        kClearWatL,
        kAddSoil,
        kAddNVal,
        kAddWatL,
        kBackSoil,
        kBackNVal,
        kBackWatL,
        kSpecialSoil,
        kNotPenetrated,
        kSpecialWatL,
        kDelSoil,
        kDelNVal,
        kDelWatL,
    };

    // column: the main window's soil column, edited in place, not owned.
    TKsWin_MakeGram(QWidget* owner, TPIn_Histogram* column, talvero::DialogProvider& dialogs);
    ~TKsWin_MakeGram() override;

    void mfSetLanguage(int languageBase);
    double mfFontFactor() const;
    // Hides (true) or shows the zoom label, box and arrows together.
    void mfShowZoomControls(bool hide);

    void MenuClick(TKsBtn* sender);
    void DropMenuMouseLeave();

    void mfShowAlert(const QString& text, const QString& detail);
    [[nodiscard]] bool mfAskAlert(const QString& text, const QString& detail);
    [[nodiscard]] bool mfAskQuestion(const QString& text, const QString& detail);

    // The figure and the lists, redrawn from the column.
    void mfDraw();
    talvero::LogFigureColumns mfCalcColumns();
    void mfRefreshLists();

    void msbFigureScroll(int position);
    void FormMouseWheelDown();
    void FormMouseWheelUp();
    // The zoom arrows: up adds one percent, down takes one away.
    void mudMagClick(bool up);
    // Enter in the zoom box applies the typed zoom.
    void medMagKeyPress();

    void mfDPSFileOpen(TKsBtn* sender);
    void mfDPSFileSave(TKsBtn* sender);

    // Editing the column. Typing in an input box filters its text and
    // enables its group's Add button; Enter moves on or adds.
    void mfAddPermInput(QLineEdit* sender);
    void mfAddInfoInput(QLineEdit* sender, int key);
    // Checks the input group of an Add button and names every bad box in
    // one message; false when one is bad.
    [[nodiscard]] bool mfCheckInput(TKsBtn* button);
    // An SPT-N value or the water level is added at once; a layer opens the
    // picker of the column's kind and is added when the picker hides with a
    // choice (mfSetAddSoilB, mfSetAddSoilC).
    void mfAddClick(TKsBtn* sender);
    void mfSetAddSoilB();
    void mfSetAddSoilC();
    // Back takes the newest entry of its list away, the special button puts
    // "N/P" into the SPT-N box, Delete removes the selected entries and the
    // clear commands of the drop menu empty whole lists after a question.
    void mfBackClick(TKsBtn* sender);
    void mfSpecialClick(TKsBtn* sender);
    void mfDeleteClick(TKsBtn* sender);
    void mfClearClick(TKsBtn* sender);

    // A click in the figure toggles the selection of the layers and SPT-N
    // values under it, and a click on a layer's soil-group text or
    // description opens the in-place text editor on it.
    void mfImageSelect(Qt::MouseButton button, int x, int y);
    // Writes the in-place editor's text back into its layer and closes it.
    void mfStrUpDate();
    // Commits and closes the in-place editor when it is open: before the
    // layer list changes, and before anything decides whether the column's
    // pile is saved or saves it (the main window and the graph window ask
    // for it), so that its text reaches the layer it was opened on.
    void mfCommitTextEditor();

    // Told of each change the user makes to the column: a layer, SPT-N value
    // or water level added or taken away, a layer's text changed, lists
    // cleared, a log read from a file (also one read up to its damage), a
    // colour class renamed or recoloured. The pile the column belongs to
    // then holds more than its file.
    std::function<void()> OnColumnEdited;

    // The in-place editor's layer: soil-group text (K lines) or description
    // (C lines); -1 when none.
    int EditKLayer() const { return mEditKLayer; }
    int EditCLayer() const { return mEditCLayer; }
    int AddPending() const { return mAddPending; }

    int LanguageBase() const { return mLangBase; }
    int Zoom() const { return mZoom; }
    const talvero::LogDepthWindow& DepthWindow() const { return mView; }
    const talvero::MakeGramPlaces& Places() const { return mPlaces; }

    QLabel* mpnBigLabel = nullptr;
    QLabel* mlbMag = nullptr;
    QLineEdit* medMag = nullptr;
    QWidget* mudMag = nullptr;
    QToolButton* mudMagUp = nullptr;
    QToolButton* mudMagDown = nullptr;
    QWidget* mpnGramEdit = nullptr;
    QWidget* mpnSoil = nullptr;
    QWidget* mpnNVal = nullptr;
    QWidget* mpnWatL = nullptr;
    QLabel* mlbSoilST_Edit = nullptr;
    QLabel* mlbSoilED_Edit = nullptr;
    QLabel* mlbSoilTo = nullptr;
    QLineEdit* medSoilST = nullptr;
    QLineEdit* medSoilED = nullptr;
    QLabel* mlbNValDep_Edit = nullptr;
    QLabel* mlbNVal_Edit = nullptr;
    QLineEdit* medNValDep = nullptr;
    QLineEdit* medNVal = nullptr;
    QLabel* mlbWatL = nullptr;
    QLineEdit* medWatL = nullptr;
    QLabel* mlbWatLNow = nullptr;
    QWidget* mpnListItem = nullptr;
    QLabel* mlbSoilST_List = nullptr;
    QLabel* mlbSoilED_List = nullptr;
    QLabel* mlbSoil = nullptr;
    QLabel* mlbNValDep_List = nullptr;
    QLabel* mlbNVal_List = nullptr;
    QTableWidget* msgSoilList = nullptr;
    QTableWidget* msgNValList = nullptr;
    QScrollArea* mScrlBoxFigure = nullptr;
    QWidget* mpnFigure = nullptr;
    talvero::GraphImage* mimFigure = nullptr;
    QScrollBar* msbFigure = nullptr;
    QPlainTextEdit* mmmStrEdit = nullptr;
    QWidget* mpnDropBar = nullptr;
    talvero::FileDialogSettings modOpenDlg;
    talvero::FileDialogSettings msdSaveDlg;

    TKsBtn* mkbMenu = nullptr;
    std::array<TKsBtn*, kButtonCount> mkbButtons{};
    // The soil-type picker (soil-pattern logs) and the colour-class picker
    // (colour-coded logs): children of the editor, hidden until a layer is
    // added.
    std::unique_ptr<TKsWin_GetSoilB> mGetSoilB;
    std::unique_ptr<TKsWin_GetSoilC> mGetSoilC;

    // Per layer, the top and bottom pixel rows of its texts in the figure,
    // as the last redraw left them.
    std::vector<int> mTextTop;
    std::vector<int> mTextBottom;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mfColumnEdited();
    TKsBtn* mfNewButton(QWidget* parent, const char* picture, int index);
    void mfMakeComponents();
    void mfMakeButtons();
    void mfInitFileDialogs();
    void FormShow();
    void FormHide();
    void FormResize();
    void mfMakePickers();
    // The Add button of an edit's group, enabled while the group is filled.
    void mfUpdateAddButtons();
    // Keeps the open in-place editor over its layer's text after a redraw;
    // closes it without writing when that layer no longer exists.
    void mfPlaceTextEditor();
    void mfCloseTextEditor();
    void mfPickerHidden(int baseId, int qualityId, int admixtureId, const QString& text);
    TKsBtn* button(ButtonIndex index) const { return mkbButtons[static_cast<std::size_t>(index)]; }
    talvero::MakeGramMeasures mfMeasure(const talvero::MakeGramFonts& fonts) const;
    void mfApplyDepthWindow();
    int mfMessageBox(unsigned flags, const QString& text, const QString& detail);

    talvero::DialogProvider& mDialogs;
    int mLangBase = 0;
    int mZoom = talvero::kLogZoomMax;
    QString mDecSep;
    std::vector<std::unique_ptr<TKsBtn>> mOwnedButtons;
    std::unique_ptr<TDraw_Graph> mGraph;
    TPIn_Histogram* mHist = nullptr;
    talvero::LogDepthWindow mView;
    talvero::MakeGramPlaces mPlaces;
    int mEditKLayer = -1;
    int mEditCLayer = -1;
    int mAddPending = 0;
};
