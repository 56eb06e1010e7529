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
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QScrollArea;
class QScrollBar;
class QTableWidget;
class QToolButton;
class TKsBtn;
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
    QWidget* mpnDropBar = nullptr;
    talvero::FileDialogSettings modOpenDlg;
    talvero::FileDialogSettings msdSaveDlg;

    TKsBtn* mkbMenu = nullptr;
    std::array<TKsBtn*, kButtonCount> mkbButtons{};

    // Per layer, the top and bottom pixel rows of its texts in the figure,
    // as the last redraw left them.
    std::vector<int> mTextTop;
    std::vector<int> mTextBottom;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TKsBtn* mfNewButton(QWidget* parent, const char* picture, int index);
    void mfMakeComponents();
    void mfMakeButtons();
    void mfInitFileDialogs();
    void FormShow();
    void FormResize();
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
};
