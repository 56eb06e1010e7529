// The settings window: a header with Registration and Cancel over six pages
// (graph drawing, graphs shown, reference and comparison data, site
// information, status panel items, estimation). It edits a working copy of
// the shared settings record and writes it back only when the user registers
// and every check passes; the main window learns of it when the window hides.
#pragma once

#include "core/app/SetupLayout.h"
#include "core/settings/NVOXSetup.h"
#include "ui/widgets/DialogProvider.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPainter;
class QPushButton;
class QScrollArea;
class QTabBar;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class TKsBtn;
class TKsWin_Graph;

class TKsWin_Setup : public QWidget {
    Q_OBJECT

public:
    // owner: the main window, which the window sits in; graph: the graph
    // window; setup: the shared settings record. All three outlive the window.
    // dialogs runs the file and colour dialogs and the message boxes.
    TKsWin_Setup(QWidget* owner, TKsWin_Graph* graph, TNVOXSetup* setup, talvero::DialogProvider& dialogs);
    ~TKsWin_Setup() override;

    // Texts, fonts and layout of the whole window for a language base.
    void mfSetLanguage(int languageBase);
    int LanguageBase() const { return mLangBase; }
    // Paints one tab of the page control in its page's colour.
    void mfDrawTab(QPainter& canvas, QTabBar* control, int index, const QRect& rect, bool active);

    // Takes the working copy from the shared record and fills the pages.
    void FormShow();
    // Checks the pages, asks about the balloons when needed, writes the
    // working copy back and hides.
    void mfRegist(TKsBtn* sender);
    // Puts the shared lines' colours back as they were at showing and hides.
    void mfCancel(TKsBtn* sender);

    // The main window's switches.
    void mfSetDataEditEnabled(bool enabled);
    void mfSetBalloonState(int state);
    bool DataEditEnabled() const { return mDataEdit; }
    int BalloonState() const { return mBalloonState; }
    // True when the last hide came from a successful registration.
    bool Registered() const { return mRegistered; }

    // Runs on every hide, after the window has hidden (the main window binds
    // it to apply a registration).
    std::function<void()> OnHide;

    void mfMakeDataFolder();
    // Index of the first item with the text, which becomes the selection; 0,
    // with the selection unchanged, when no item has it.
    int mfSelectComboText(QComboBox* combo, const QString& text);
    void mfSetComboItems(const QStringList& texts, QComboBox* combo);
    // The combo's items, then its text when no item has it.
    void mfAddComboHistory(QComboBox* combo, QStringList& history);

    // The pages filled from the working copy at showing.
    void mfFillGraphPage();
    void mfFillGraphLists();
    void mfFillRefCompPage();
    void mfFillProjectPage();
    void mfFillStatusLists();
    void mfFillPPTPage();

    // The check report of one page: switches to the page, focuses the box
    // and returns the message; stillValid becomes false.
    QString mfBuildInvalidMessage(QWidget* control, int page, const QStringList& names, bool& stillValid);
    void mfShowInvalidMessage(const QString& text1, const QString& text2);
    [[nodiscard]] bool mfConfirm(const QString& text1, const QString& text2);

    // The image buttons and check boxes.
    void mfMakeRegistButtons();
    void mfMakeGrpDrawCheckBoxes();
    void mfMakeBaCDataButtons();
    void mfMakePPTAnalCheckBoxes();
    // A check box shows the picture set of its state.
    void mfSetCheckPictures(TKsBtn* box);
    // Sets a check box's state together with its pictures.
    void mfSetChecked(TKsBtn* box, bool down);
    // A check box was clicked (after its state flipped): pictures, pairs and
    // the boxes it enables.
    void CheckBoxClick(TKsBtn* sender);

    // Layout of the frame and of the six pages.
    void FormResize();
    double mfFontFactor() const;
    void mfLayoutGrpDraw();
    void mfLayoutGrpShow();
    void mfLayoutBaCData();
    void mfLayoutPjSetup();
    void mfLayoutStsShow();
    void mfLayoutPPTAnal();

    // Every image button and check box, in creation order.
    const std::vector<std::unique_ptr<TKsBtn>>& Buttons() const { return mOwnedButtons; }
    // The working copy and the shared record.
    TNVOXSetup& WorkingCopy() { return mSetup; }
    TNVOXSetup* SharedSetup() const { return mpSetup; }

    // Header and page control.
    QLabel* mpnBigLabel = nullptr;
    QTabWidget* mpgSetupPage = nullptr;
    QWidget* mtsGrpDraw = nullptr;
    QWidget* mtsGrpShow = nullptr;
    QWidget* mtsBaCData = nullptr;
    QWidget* mtsPjSetup = nullptr;
    QWidget* mtsStsShow = nullptr;
    QWidget* mtsPPTAnal = nullptr;
    QLabel* Label1 = nullptr; // hidden text-width probe of the path boxes
    talvero::OpenFileRequest modOpen;

    // Page 0: graph drawing.
    QGroupBox* mgbRange = nullptr;
    QWidget* mpnRange = nullptr;
    QLabel* mlbVertAxis = nullptr;
    QComboBox* mcbVertAxisST = nullptr;
    QLabel* mlbVertAxisTo = nullptr;
    QComboBox* mcbVertAxisED = nullptr;
    QLabel* mlbHoriAxis = nullptr;
    QLabel* mlbHoriAxisItem = nullptr;
    QComboBox* mcbHoriAxisItemST = nullptr;
    QLabel* mcbHoriAxisItemTo = nullptr;
    QComboBox* mcbHoriAxisItemED = nullptr;
    QLabel* mlbHoriAxisCmpP = nullptr;
    QComboBox* mcbHoriAxisCmpPST = nullptr;
    QLabel* mcbHoriAxisCmpPTo = nullptr;
    QComboBox* mcbHoriAxisCmpPED = nullptr;
    QLabel* mlbHoriAxisCmpT = nullptr;
    QComboBox* mcbHoriAxisCmpTST = nullptr;
    QLabel* mcbHoriAxisCmpTTo = nullptr;
    QComboBox* mcbHoriAxisCmpTED = nullptr;
    QLabel* mlbAutoScr = nullptr;
    QLabel* mlbAutoRng = nullptr;
    QGroupBox* mgbHUnit = nullptr;
    QWidget* mpnHUnit = nullptr;
    QListWidget* mlbScalFact = nullptr;
    QTreeWidget* mlvUnitName = nullptr;
    QGroupBox* mgbOther = nullptr;
    QWidget* mpnOther = nullptr;
    QLabel* mlbAveraging = nullptr;
    QLabel* mlbSampCnt = nullptr;
    QComboBox* mcbSampCnt = nullptr;
    QLabel* mlbPenWidth = nullptr;
    QLabel* mlbPenWidthThin = nullptr;
    QLabel* mlbPenWidthThick = nullptr;

    // Page 1: graphs shown.
    QGroupBox* mgbItmGrpShow = nullptr;
    QWidget* mpnItmGrpShow = nullptr;
    QLabel* mlbItmSelLine = nullptr;
    QTreeWidget* mlvItmSelLine = nullptr;
    QLabel* mlbItmSelList = nullptr;
    QTreeWidget* mlvItmSelList = nullptr;
    QToolButton* msbtItmUp = nullptr;
    QToolButton* msbtItmDw = nullptr;
    QToolButton* msbtItmLShift = nullptr;
    QToolButton* msbtItmRShift = nullptr;
    QToolButton* msbtItmAShift = nullptr;
    QLabel* mlbItmColSamp = nullptr;
    QLabel* mstItmColSamp = nullptr;
    QToolButton* msbtItmColCng = nullptr;
    QToolButton* msbtItmShowDef = nullptr;
    QGroupBox* mgbCmpGrpShow = nullptr;
    QWidget* mpnCmpGrpShow = nullptr;
    QLabel* mlbCmpSelLine = nullptr;
    QTreeWidget* mlvCmpSelLine = nullptr;
    QLabel* mlbCmpSelList = nullptr;
    QTreeWidget* mlvCmpSelList = nullptr;
    QToolButton* msbtCmpUp = nullptr;
    QToolButton* msbtCmpDw = nullptr;
    QToolButton* msbtCmpLShift = nullptr;
    QToolButton* msbtCmpRShift = nullptr;
    QToolButton* msbtCmpAShift = nullptr;
    QLabel* mlbCmpColSamp = nullptr;
    QLabel* mstCmpColSamp = nullptr;
    QToolButton* msbtCmpColCng = nullptr;
    QToolButton* msbtCmpShowDef = nullptr;

    // Page 2: reference and comparison data.
    QScrollArea* msbBCData = nullptr;
    QGroupBox* mgbBaseData = nullptr;
    QWidget* mpnBaseData = nullptr;
    QLabel* mlbBaseData1 = nullptr;
    QLineEdit* medBasePath1 = nullptr;
    QLabel* mlbAlert1 = nullptr;
    QLabel* mlbAlert1P = nullptr;
    QLineEdit* medAlert1P = nullptr;
    QLabel* mlbAlert1Pu = nullptr;
    QLabel* mlbAlert1T = nullptr;
    QLineEdit* medAlert1T = nullptr;
    QLabel* mlbAlert1Tu = nullptr;
    QLabel* mlbBaseData2 = nullptr;
    QLineEdit* medBasePath2 = nullptr;
    QLabel* mlbAlert2 = nullptr;
    QLabel* mlbAlert2P = nullptr;
    QLineEdit* medAlert2P = nullptr;
    QLabel* mlbAlert2Pu = nullptr;
    QLabel* mlbAlert2T = nullptr;
    QLineEdit* medAlert2T = nullptr;
    QLabel* mlbAlert2Tu = nullptr;
    QGroupBox* mgbCompData = nullptr;
    QWidget* mpnCompData = nullptr;
    QLabel* mlbCompData1 = nullptr;
    QLabel* mlbCompData2 = nullptr;
    QLabel* mlbCompData3 = nullptr;
    QLabel* mlbCompData4 = nullptr;
    QLabel* mlbCompData5 = nullptr;
    QLineEdit* medCompPath1 = nullptr;
    QLineEdit* medCompPath2 = nullptr;
    QLineEdit* medCompPath3 = nullptr;
    QLineEdit* medCompPath4 = nullptr;
    QLineEdit* medCompPath5 = nullptr;

    // Page 3: site information.
    QScrollArea* msbPjSetup = nullptr;
    QLabel* mpnPjName = nullptr;
    QComboBox* mcbPjName = nullptr;
    QLabel* mpnCOName = nullptr;
    QComboBox* mcbCOName = nullptr;
    QLabel* mpnMcnNum = nullptr;
    QComboBox* mcbMcnNum = nullptr;
    QLabel* mpnWeather = nullptr;
    QComboBox* mcbWeather = nullptr;
    QLabel* mpnGndCut = nullptr;
    QComboBox* mcbGndCut = nullptr;
    QLabel* mpnTitle = nullptr;
    QLineEdit* medTitle = nullptr;
    QLabel* mpnProcess = nullptr;
    QComboBox* mcbProcess = nullptr;
    QLabel* mpnPileType = nullptr;
    QComboBox* mcbPileType = nullptr;
    QLabel* mpnPileLen = nullptr;
    QComboBox* medPileLenBox = nullptr;
    QLineEdit* medPileLen = nullptr;
    QLabel* mlbPileLen = nullptr;
    QLabel* mpnPrInLen = nullptr;
    QComboBox* medPrInLenBox = nullptr;
    QLineEdit* medPrInLen = nullptr;
    QLabel* mlbPrInLen = nullptr;
    QLabel* mpnInitDep = nullptr;
    QComboBox* medInitDepBox = nullptr;
    QLineEdit* medInitDep = nullptr;
    QLabel* mlbInitDep = nullptr;
    QLabel* mpnNotes = nullptr;
    QLineEdit* medNotes = nullptr;
    QLabel* mpnPileWei = nullptr;
    QLineEdit* medPileWei = nullptr;
    QLabel* mlbPileWei = nullptr;
    QLabel* mpnChuckWei = nullptr;
    QLineEdit* medChuckWei = nullptr;
    QLabel* mlbChuckWei = nullptr;

    // Page 4: status panel items.
    QGroupBox* mgbNowStsShow = nullptr;
    QWidget* mpnNowStsShow = nullptr;
    QLabel* mlbNowSelData = nullptr;
    QTreeWidget* mlvNowSelData = nullptr;
    QLabel* mlbNowSelList = nullptr;
    QTreeWidget* mlvNowSelList = nullptr;
    QToolButton* msbtNowUp = nullptr;
    QToolButton* msbtNowDw = nullptr;
    QToolButton* msbtNowLShift = nullptr;
    QToolButton* msbtNowRShift = nullptr;
    QToolButton* msbtNowAShift = nullptr;
    QToolButton* msbtNowShowDef = nullptr;
    QGroupBox* mgbSetStsShow = nullptr;
    QWidget* mpnSetStsShow = nullptr;
    QLabel* mlbSetSelData = nullptr;
    QTreeWidget* mlvSetSelData = nullptr;
    QLabel* mlbSetSelList = nullptr;
    QTreeWidget* mlvSetSelList = nullptr;
    QToolButton* msbtSetUp = nullptr;
    QToolButton* msbtSetDw = nullptr;
    QToolButton* msbtSetLShift = nullptr;
    QToolButton* msbtSetRShift = nullptr;
    QToolButton* msbtSetAShift = nullptr;
    QToolButton* msbtSetShowDef = nullptr;
    QGroupBox* mgbSelMode = nullptr;
    QWidget* pnSelMode = nullptr;
    QToolButton* msbtStandard = nullptr;
    QToolButton* msbtJet = nullptr;
    QToolButton* msbtAug = nullptr;
    QToolButton* msbtVantor = nullptr;
    QButtonGroup* mModeGroup = nullptr; // exactly one mode button is down

    // Page 5: estimation.
    QScrollArea* msbPPTAnal = nullptr;
    QGroupBox* mgbRangePPT = nullptr;
    QWidget* mpnRangePPT = nullptr;
    QLabel* mlbVertAxisPPT = nullptr;
    QComboBox* mcbVertAxisSTPPT = nullptr;
    QLabel* mlbVertAxisToPPT = nullptr;
    QComboBox* mcbVertAxisEDPPT = nullptr;
    QLabel* mlbHoriAxisPPT = nullptr;
    QLabel* mlbHoriAxisPrs = nullptr;
    QComboBox* mcbHoriAxisPrsST = nullptr;
    QLabel* mlbHoriAxisPrsTo = nullptr;
    QComboBox* mcbHoriAxisPrsED = nullptr;
    QLabel* mlbHoriAxisTrq = nullptr;
    QComboBox* mcbHoriAxisTrqST = nullptr;
    QLabel* mlbHoriAxisTrqTo = nullptr;
    QComboBox* mcbHoriAxisTrqED = nullptr;
    QLabel* mlbHoriAxisTime = nullptr;
    QComboBox* mcbHoriAxisTimeST = nullptr;
    QLabel* mlbHoriAxisTimeTo = nullptr;
    QComboBox* mcbHoriAxisTimeED = nullptr;
    QLabel* mlbHoriAxisSPT = nullptr;
    QComboBox* mcbHoriAxisSPTST = nullptr;
    QLabel* mlbHoriAxisSPTTo = nullptr;
    QComboBox* mcbHoriAxisSPTED = nullptr;
    QLabel* mlbAutoScrPPT = nullptr;
    QLabel* mlbAutoRngPPT = nullptr;
    QGroupBox* mgbHUnitPPT = nullptr;
    QWidget* mpnHUnitPPT = nullptr;
    QListWidget* mlbScalFactPPT = nullptr;
    QTreeWidget* mlvUnitNamePPT = nullptr;
    QLabel* mpnHoleOpeAlt = nullptr;
    QLineEdit* medHoleOpeAlt = nullptr;
    QLabel* mlbHoleOpeAlt = nullptr;
    QLabel* mpnWatLv = nullptr;
    QLineEdit* medWatLv = nullptr;
    QLabel* mlbWatLv = nullptr;
    QLabel* mpnTestNo = nullptr;
    QComboBox* mcbTestNo = nullptr;
    QLabel* mpnPileName = nullptr;
    QComboBox* mcbPileName = nullptr;
    QWidget* mpnPPData = nullptr;
    QLabel* mpnPPODiam = nullptr;
    QLineEdit* medPPODiam = nullptr;
    QLabel* mlbPPODiam = nullptr;
    QLabel* mpnPPThic = nullptr;
    QLineEdit* medPPThic = nullptr;
    QLabel* mlbPPThic = nullptr;
    QLabel* mpnPPDep = nullptr;
    QLineEdit* medPPDep = nullptr;
    QLabel* mlbPPDep = nullptr;
    QLabel* mpnPNumBit = nullptr;
    QLineEdit* medPNumBit = nullptr;
    QGroupBox* mgbGSoilPPT = nullptr;
    QWidget* mpnGSoilPPTData = nullptr;
    QLabel* mlbStartDepth = nullptr;
    QLineEdit* edSoilStart = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* mlbEndDepth = nullptr;
    QLineEdit* edSoilEnd = nullptr;
    QComboBox* cbSoilName = nullptr;
    QPushButton* mbtAdd = nullptr;
    QPushButton* mbtDelete = nullptr;
    QTableWidget* msgGSoilPPT = nullptr;

    // Image buttons and check boxes (owned in mOwnedButtons).
    TKsBtn* mkbRegist = nullptr;
    TKsBtn* mkbCancel = nullptr;
    TKsBtn* mkcAutoScr = nullptr;
    TKsBtn* mkcAutoRng = nullptr;
    TKsBtn* mkcAverage = nullptr;
    TKsBtn* mkcThinWidth = nullptr;
    TKsBtn* mkcThickWidth = nullptr;
    TKsBtn* mkbOpenBase1 = nullptr;
    TKsBtn* mkbClearBase1 = nullptr;
    TKsBtn* mkcAlert1 = nullptr;
    TKsBtn* mkbOpenBase2 = nullptr;
    TKsBtn* mkbClearBase2 = nullptr;
    TKsBtn* mkcAlert2 = nullptr;
    std::array<TKsBtn*, 5> mkbOpenComp{};
    std::array<TKsBtn*, 5> mkbClearComp{};
    TKsBtn* mkcAutoScrPPT = nullptr;
    TKsBtn* mkcAutoRngPPT = nullptr;

    // Window state.
    int mLangBase = 0;
    QList<Soil_Data> mSoilList;
    bool mRegistered = false;
    bool mDataEdit = true;
    int mBalloonState = 0;
    TNVOXSetup* mpSetup = nullptr;
    TNVOXSetup mSetup;
    QStringList mBaseFiles;
    QStringList mCompFiles;
    QList<int> mItmColors;
    QList<int> mCmpColors;
    QChar mDecimalSep;
    TKsWin_Graph* mpGraph = nullptr;
    int mDragSource = 0;

    // Page behaviour while the user edits: paired lists, drags and line
    // colours (pages 1 and 4), unit scales, file rows (page 2), ground
    // layers (page 5) and the typing checks of the numeric boxes.
    void mfConnectPages();
    void mfMarkBalloons();
    void mfBlnClearTrue();
    void mfRefreshList(int kind);
    void mfFillGraphListRows();
    int mfStatusMode() const;
    void mfDataSetClick(int mode);
    int mfListKindOfButton(const QToolButton* button) const;
    void mfShiftItems(QToolButton* sender);
    void mfShowDefClick(QToolButton* sender);
    int mfListCode(const QObject* viewport) const;
    int mfListCodeAt(const QPoint& globalPos) const;
    QWidget* mfListViewport(int code) const;
    void mfMoveStart(int list);
    void mfMoving(const QPoint& globalPos);
    void mfMoveEnd(const QPoint& globalPos);
    void mfMoveIn(bool leftButtonDown);
    void mfSelectLine(QTreeWidget* list);
    void mfChangeColor(QToolButton* sender);
    int mfPickLineColour(talvero::LineList& lines, int& colour, int lineIndex);
    void mfFillUnitNames();
    void mfSelectUnit();
    void mfChangeMag(int entry);
    void mfOpenClick(TKsBtn* sender);
    void mfClearClick(TKsBtn* sender);
    void mfAlertSwitchClick(TKsBtn* sender);
    void mfPageCheckBoxClick(TKsBtn* sender);
    void mfShowPathEnd(QLineEdit* box);
    void mfShowPathEnds();
    void mfFillPPTUnitNames();
    void mlvUnitNamePPTSelectItem();
    void mlbScalFactPPTClick(int entry);
    void mcbPileNameSelect(int index);
    void mfShowSoilLayers();
    void mbtAddClick();
    void mbtDeleteClick();
    void msgGSoilPPTSelectCell(int row);
    void edSoilDataChange(QLineEdit* box);
    void cbSoilKeyDown();
    void mfEnterIn(QWidget* box);
    // The box's value, or -9999999.0 when its text breaks its format.
    double mfCheckNumber(QWidget* box, int decimals, double upper, double lower);
    // Change checks: a text that breaks its box's format loses characters
    // from its end until it fits.
    void mfCutBack(QWidget* box, int decimals, double upper, double lower);
    void mfGramCheck(QLineEdit* box);
    void mfMeterCheck(QLineEdit* box);
    void mfMMeterCheck(QLineEdit* box);
    void mfMeterCheckBox(QComboBox* box);
    // The pages' event watcher; it goes before the window's controls do.
    std::unique_ptr<QObject> mPageEvents;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void mfBuildFrame();
    void mfBuildGrpDraw();
    void mfBuildGrpShow();
    void mfBuildBaCData();
    void mfBuildPjSetup();
    void mfBuildStsShow();
    void mfBuildPPTAnal();
    TKsBtn* mfNewButton(QWidget* parent, const QString& pictureName, bool toggle,
                        void (TKsWin_Setup::*handler)(TKsBtn*));
    // A label whose mouse-down clicks the check box.
    void mfBindLabelClick(QLabel* label, TKsBtn* box);
    // The controls into the working copy, the working copy into the shared record.
    void mfWriteBack();
    void mfRestoreColours();
    void mfSetTabHeight(int height);
    // One list group of the graph-lists and status pages: group k of the sheet;
    // the colour controls only on the graph-lists page.
    void mfLayoutListGroup(QWidget* sheet, int k, QGroupBox* group, QWidget* panel, QLabel* shownHeading,
                           QTreeWidget* shown, QLabel* availableHeading, QTreeWidget* available,
                           const std::array<QToolButton*, 5>& moves, QToolButton* backToDefault,
                           QLabel* colourHeading, QLabel* sample, QToolButton* modify);
    // A font of the window's language family with the given cell height.
    QFont mfFont(int height) const;

    talvero::DialogProvider& mDialogs;
    std::vector<std::unique_ptr<TKsBtn>> mOwnedButtons;
    bool mResizeOn = false;
    // The frame of the last layout pass and the size of a page below the tabs.
    talvero::SetupFrame mFrame;
    int mPageWidth = 0;
    int mPageHeight = 0;
};
