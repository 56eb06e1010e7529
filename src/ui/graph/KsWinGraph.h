// The press-in graph window: shows the current pile record as depth graphs,
// owns that record and the two drawing surfaces, keeps the depth window with
// its scroll bar, the status line and the window's texts, and offers message
// boxes, titles and state setters to the main window and the file code.
#pragma once

#include "core/app/UnsavedPiles.h"
#include "core/comm/CommConfig.h"
#include "core/data/StsData.h"
#include "core/files/BindReader.h"
#include "core/files/SectionReader.h"
#include "core/graph/DataLines.h"
#include "core/graph/DepthLabelDrawing.h"
#include "core/graph/DepthWindow.h"
#include "core/graph/DrawGraph.h"
#include "core/graph/GraphLayout.h"
#include "core/graph/GraphWindowLayout.h"
#include "core/platform/FileDialogSettings.h"
#include "core/print/StockData.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class FitLabel;
class QAction;
class QDialog;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QMouseEvent;
class QScrollBar;
class TKsBtn;
class TKsWin_Msg;
class TKsWin_MsgSta;
class TKsWin_Preview;
class TPIn_Data;

namespace talvero {
class DialogProvider;
class TemporaryLog;
class GraphImage;
class ManualClock;
class Printer;
class SaveWarnings;
class RepeatingTimer;
struct CurveToggles;
struct GraphColours;
} // namespace talvero

// Deletes the record in the slot, if any, and leaves the slot empty.
void DeletePileData(std::unique_ptr<TPIn_Data>& slot);

class TKsWin_Graph : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDropButtonCount = 8;
    static constexpr int kLineButtonCount = 12;

    // owner: the main window, also the window the Start and Stop requests go
    // to (mainWnd). The settings record, the soil column, the two status
    // lists and the link mode belong to the main window and outlive this
    // window, which never resizes the lists. The shared settings record is
    // reset to its defaults here; the main window loads the settings file
    // into it afterwards. dialogs runs the modal boxes.
    TKsWin_Graph(QWidget* owner, QObject* mainWnd, TNVOXSetup* setup, TPIn_Histogram* soilColumn,
                 talvero::StatusList* nowItems, talvero::StatusList* setItems, int* linkMode,
                 talvero::DialogProvider& dialogs);
    ~TKsWin_Graph() override;

    // Message box by flag word. Without a box: a modal box of its own in the
    // window's language, whose result is returned. With a box: that box is
    // shown modeless and stays open; the result is 6 at once. Once the
    // session ends no box is shown: the texts go to the error output and the
    // result is 2 (Cancel).
    int mfMsgBox(TKsWin_Msg* box, unsigned flags, const QString& detail, const QString& message);
    // Shows the popup (a new one owned by the window when none is given) with
    // the text; always 6.
    int mfShowStatusPopup(TKsWin_MsgSta* popup, const QString& text);
    // Where the popup of an acquisition that starts stands (its top right
    // corner taken), on the screen: below the tool bar, so that it covers no
    // button.
    QRect mfPopupArea() const;
    // A text with a place for it takes the argument there.
    void mfSetStatusText(int textId, const QString& argument = QString());
    QString mfStatusLineText() const;
    void mfSetPopupText(int textId);

    // Texts the redraw draws into the graph image.
    QString mfMainUnitCaption() const;
    QString mfTorqueUnitCaption() const;
    QString mfMainGraphTitle() const;
    QString mfTorqueGraphTitle() const;
    QString mfSoilTitle() const;
    QString mfNValueTitle() const;

    void mfSetLanguage(int languageBase);
    double mfFontScale() const;

    // The main window's caption (the window this one sits in).
    void mfUpdateTitle(const QString& fileName);
    QString mfGetTitle() const;
    void mfSetTitle(const QString& title);
    void mfSetBaseTitle(const QString& title);

    void mfSetSaved(bool saved);
    // The borehole log on the screen was edited: a pile shown and not being
    // recorded then holds more than its file, and is offered to be saved
    // before anything replaces it or the program closes. The machine's data
    // button asks nothing and leaves an ended pile's files as they are: the
    // log goes on to the next pile. A pile being recorded takes the log into
    // its files at its end.
    void mfSoilColumnEdited();
    // Finishes an edit of the borehole log still under way (text being
    // typed into a layer), which then tells mfSoilColumnEdited. Run before
    // the save-changes question and before the machine's data button starts
    // the next pile. The main window sets it.
    std::function<void()> OnCommitSoilEdits;
    void mfSetCompareEnabled(bool enabled);
    void mfSetPopupShown(bool shown);
    void mfSetNoEndPopup(bool suppress);

    void mfInitDataFolder();

    // The depth window and the scroll bar; the steps of the horizontal axes.
    void mfUpdateDepthRange();
    void mfUpdateTickSteps();
    void OnGraphScroll();

    // Item-graph layout (0) or comparison layout (1).
    void mfSetGraphMode(int mode);

    // The tool bar, the drop menu, the line panel and the legend, and the
    // layout of the whole window (KsWinGraphToolbar.cpp).
    //
    // Lays out every control for the window's size and language, then
    // redraws; nothing happens while the window is hidden.
    void FormResize();
    void FormShow();
    // Start and Stop ask the main window to start and stop live data.
    void mfStartClick(TKsBtn* sender);
    void mfStopClick(TKsBtn* sender);
    void mfChangeClick(TKsBtn* sender);
    void mfGramClick(TKsBtn* sender);
    void mfNGrpClick(TKsBtn* sender);
    void mfTimeClick(TKsBtn* sender);
    void mfWatQClick(TKsBtn* sender);
    // Opens the drop menu with the commands the link and the record allow,
    // or closes it.
    void mfMenuClick(TKsBtn* sender);
    // The pointer left the drop panel or one of its buttons.
    void DropMenuMouseLeave();
    void mfInitializeClick(TKsBtn* sender);
    void mfDownloadClick(TKsBtn* sender);
    void mfBindingClick(TKsBtn* sender);
    // A line button shows or hides its line and becomes the selected line.
    void mfLineButtonClick(TKsBtn* sender);
    // The selected line's button gets the selected pictures.
    void mfUpdateLegendButtons();
    void mfColorSampleMouseDown(QWidget* sample, Qt::MouseButton button);
    void mfCurveToggleClick(TKsBtn* sender);
    // The legend follows the notes button.
    void mfNotesClick(TKsBtn* sender);
    void mpnLegendExit();
    // Closes an open legend.
    void mfLegendHide();

    // Reference and comparison piles (KsWinGraphCompare.cpp).
    //
    // Reads the files of the reference and comparison piles the shared
    // settings name into their records, with settings and borehole logs of
    // their own that never reach the user's, and fills their lines.
    void mfLoadCompareData();
    void mfAddReferenceLine(TDraw_Line& line, int itemId, const TPIn_Data& record);
    // A long press on the button of a comparison pile offers to make that
    // pile a reference pile.
    void mfCompareButtonUp(TKsBtn* sender);

    // The graph image, drawn whole from the record, the settings and the
    // window's state (KsWinGraphRedraw.cpp).
    void mfRedraw();
    // Asks for one redraw at the next turn of the event loop; any number of
    // requests before it make that one redraw. Data arrival uses this and
    // never redraws directly.
    void mfScheduleRedraw();
    // The same for a live frame's samples: unless something else asked for a
    // redraw, only the rows of the item graph's lines that the new samples
    // changed are drawn again, when everything else the image shows is as
    // the last whole redraw drew it.
    void mfScheduleLiveRedraw();
    talvero::GraphColumns mfLayoutColumns();
    talvero::GraphBands mfLayoutBands() const;
    // Rectangles in surface units; kinds of talvero::AxisKind.
    void mfDrawAxes(const talvero::EdgeRect& r, int kind);
    void mfDrawAxisNumbers(const talvero::EdgeRect& r, int kind, int textSize);
    void mfDrawFrame(const talvero::EdgeRect& r);
    // Alignment 1 right, 2 centred; the text is centred vertically.
    void mfDrawCaption(const talvero::EdgeRect& r, const QString& text, int alignment, int textSize);
    // Line buttons, colour samples and legend entries of the selected lines.
    void mfUpdateLegend();
    // Where the label columns stand in the plot, on the plot's colour.
    talvero::DepthLabelPlacement mfLabelPlacement(const talvero::EdgeRect& plot) const;
    void mfDrawTimeLabels(const talvero::EdgeRect& plot);
    void mfDrawWaterLabels(const talvero::EdgeRect& plot);
    void mfDrawSoilColumn(const talvero::EdgeRect& strip);
    void mfDrawNValues(const talvero::EdgeRect& strip);
    // Move the selected line one place earlier or later in the drawing order.
    void mfLayerLClick(TKsBtn* sender);
    void mfLayerRClick(TKsBtn* sender);
    // The current pile's lines in the item graph.
    void mfDrawLines(const talvero::EdgeRect& plot);
    // Reference, comparison and current lines in the force and torque
    // graphs; while recording, the alerts against the reference piles.
    void mfDrawLinesAlert(const talvero::EdgeRect& forcePlot, const talvero::EdgeRect& torquePlot);
    // Tick of an alert timer: the alerted plot's background blinks.
    void mfChangeBackColor(talvero::RepeatingTimer* sender);
    // Redraws so far; lets callers see that requests were merged.
    int RedrawCount() const { return miRedrawCount; }
    // Of those, the redraws of a live frame's rows alone.
    int LiveRowsRedrawCount() const { return miLiveRowsCount; }

    // Live acquisition: the frames the main window hands over, the record
    // around them and the temporary log (KsWinGraphLive.cpp).
    //
    // Decodes one live press-in frame into a new sample of the current
    // record: 1 when a sample was added, -1 when the frame's recording bit
    // is clear (the pile has then been ended and saved).
    int mfRecvPressInData(const unsigned char* frame, int length);
    // Sets the current record's latitude and longitude from a location frame.
    void mfRecvLocation(const unsigned char* frame, int length);
    // Field readers of the live and location frames.
    static int mfFrameBit(unsigned char byte, int bit);
    static int mfFrameValue(const unsigned char* bytes, int width, bool isSigned);
    // Begins a record for acquisition (Start button). flag in: 1 when the
    // current record may be continued; out: 0 when the begin was refused.
    void mfBeginLog(int& flag);
    // The machine's data button: 1 when acquisition is to restart, else -1.
    int mfStartRecord(int buttonState);
    void mfOpenRecord();
    void mfWriteLogLine(int sampleIndex);
    // Ends the pile: popup, files, temporary log, estimation. Nothing
    // happens without an open temporary log, so a pile is ended once.
    void mfEndPile();
    // The link was lost: the record is closed for live data, and a pile
    // recorded live that no file holds yet is written under its automatic
    // names (as it ended, when the disk refused it then). A record that a
    // file holds is not written: what changed on it since stays on the
    // screen. A live record without a sample leaves no file.
    //
    // Both: the temporary log is deleted only when the files were written;
    // otherwise it stays, the user is told where, and the record stays
    // unsaved.
    void mfSaveInterruptedPile();
    // The program closes: the temporary logs go unless they hold the only
    // copy of samples (an unsaved pile), which they then keep for the user.
    void mfCloseLogAtExit();
    // The session ends (a shutdown, a logout, a signal to end): what Exit
    // would save is saved without asking. A recording stops and its pile is
    // written under its automatic names, the piles the disk refused are
    // tried again; what still cannot be written keeps its logs. From here
    // on no box is shown.
    void mfSaveAtSessionEnd();
    // The session is saved (the session manager's save, which a logout that
    // is then cancelled also makes): what can be saved without asking is,
    // and nothing stops. A recording goes on, its temporary log flushed to
    // the disk; the piles the disk refused, and the current one once it has
    // ended, are tried again. No box is shown meanwhile: what one would say
    // goes to the error output.
    void mfSaveForSession();
    // While Exit asks its questions the boxes about piles (a pile that
    // ended meanwhile and could not be saved, a log that failed) wait; when
    // the program stays open they are shown, one after the other.
    void mfHoldPileBoxes(bool hold);
    // The files that held piles went to without a question, named in a box
    // now: when the program closes, before its window goes.
    void mfTellHeldPilesWrittenNow();

    // Saves the current record for the Exit command when no file holds it
    // yet (a pile recorded live, as it ended when the disk refused it then),
    // under its own name or, for a live record without one, under the
    // automatic name of its start time, and marks it saved. A pile being
    // recorded is ended here as its stop ends it, so that no row comes after
    // the one its files hold. A record that a file holds is not written,
    // whatever changed on it since: the close query asks about that. False,
    // with the reason and the record left unsaved, when the file cannot be
    // written.
    [[nodiscard]] bool SaveRecordAsEndOfPile(QString* error);
    // Whether the program may close, asked when it is about to: the
    // save-changes question for a changed record, then every pile the disk
    // refused is tried again; piles still unsaved are named and the user
    // may save them elsewhere, quit without them, or stay. A pile being
    // recorded is none of these: its own end writes it.
    [[nodiscard]] bool mfCloseQuery();
    // Piles recorded live that are not on the disk: the current one, when
    // its files could not be written, and those it replaced.
    int mfUnsavedPileCount() const;

    // Files: loading, binding, saving and the automatic names
    // (KsWinGraphFiles.cpp). A slot is where a caller keeps a record; the
    // window's own is mpPileData.
    //
    // The drop menu's Open command; a file dropped on the window (the first
    // of them); the file named at start. Each replaces the current record
    // by the file's, and leaves none when the file cannot be loaded.
    void mfOpenClick();
    void mfDropFiles(const QStringList& files);
    void mfOpenStartupFile(const QString& fileName);
    // Lets the user choose one of the temporary logs in the user folder and
    // opens it as a pile, to be saved as a press-in data file.
    void mfOpenTemporaryLog();
    // Loads a file into the slot, which holds a new empty record. With show
    // the progress box and the failure messages are shown. Into the window's
    // own slot the file's settings and borehole log fill settings and soil
    // and the window shows the record; into any other slot (a comparison
    // pile) only the slot's record is filled. False when the file was not
    // loaded.
    [[nodiscard]] bool mfLoadFile(const QString& fileName, TNVOXSetup& settings, TPIn_Histogram& soil,
                                  std::unique_ptr<TPIn_Data>& slot, bool show);
    // Appends the rows of another file of the same pile to the record in the
    // slot (which the caller has marked with MarkResume). Current files and
    // data mode 10 files bind; the record is changed only when the whole file
    // was read (a file cut short up to its last whole row, with the
    // damaged-file message) and the machines match or the user agreed. False
    // otherwise.
    [[nodiscard]] bool mfBindFile(const QString& fileName, TNVOXSetup& settings, TPIn_Histogram& soil,
                                  std::unique_ptr<TPIn_Data>& slot, bool show);
    // cutShort, when given, is set when the file was cut short.
    [[nodiscard]] bool mfReadBindSections(const QString& fileToRead, talvero::BindLayout layout,
                                          std::unique_ptr<TPIn_Data>& slot, bool* cutShort = nullptr);
    static QString mfPilerNameText(const QString& text, int languageBase);
    // Loads a file into a record of a print page; useWindowStartDepth gives
    // the record the start depth of the shared settings.
    [[nodiscard]] bool mfLoadForPrint(const QString& fileName, TNVOXSetup& settings, TPIn_Histogram& soil,
                                      std::unique_ptr<TPIn_Data>& slot, bool show, bool useWindowStartDepth);
    // The progress box's Cancel button and its closing.
    void mfLoadCancelClick();
    void mfLoadCancel_Close();

    // Printing (KsWinGraphPrint.cpp).
    //
    // The drop menu's Print: snapshots of the current pile or of up to 50
    // chosen files, shown in the report preview.
    void mfPrintPreview();
    // Hides the report preview when it is showing.
    void mfHidePreview();
    static constexpr int kMaxPrintFiles = 50;

    // Kind 1 replaces a name that names no file (empty, "0" or the
    // temporary log's) by the automatic name of the current record's start
    // time.
    void mfMakePilxFileName(int kind, QString& name) const;
    void mfMakePildFileName(int kind, QString& name) const;
    // True when the user wants the new recording added to the graph shown.
    bool mfAskAddToGraph();
    // Save (the third drop button) and Save as (the fourth).
    void mfSaveClick(TKsBtn* sender);
    // The save-changes question: 0 when nothing needs saving, else 6 Yes
    // (saved), 7 No or 2 Cancel; a save that fails is shown and gives 2, so
    // that the caller keeps the record.
    int mfAskSave();
    // The press-in data file and the description file of a record (a fresh
    // empty one when null). An empty name takes the automatic name, which the
    // current record then keeps as its path. With updateTitle the caption
    // shows the file, the record keeps its name and counts as saved (for
    // the description file only when the name ends in .pild). False, with
    // the reason, when the file cannot be written.
    [[nodiscard]] bool mfWritePilx(const QString& fileName, TPIn_Data* record, bool updateTitle,
                                   QString* error);
    [[nodiscard]] bool mfWritePild(const QString& fileName, TPIn_Data* record, bool updateTitle,
                                   QString* error);
    QString mfPildCell(int index, bool hasLine, int itemId) const;

    // The scroll bar's state as the depth window last set it.
    const talvero::DepthScroll& DepthScrollState() const { return mrDepthScroll; }

    // Form components.
    QWidget* mpnToolBar = nullptr;
    QWidget* mpnGrpShow = nullptr;
    QLabel* mlbTime = nullptr;
    QWidget* mpnDropBar = nullptr;
    QWidget* mpnLegend = nullptr;
    std::array<QWidget*, kLineButtonCount> mpnLgdCol{};
    std::array<FitLabel*, kLineButtonCount> mlbLgdName{};
    QWidget* mpnMsg = nullptr;
    QLabel* mlbMsg = nullptr;
    QWidget* mpnGraph = nullptr;
    talvero::GraphImage* mimGraph = nullptr;
    QScrollBar* msbGraph = nullptr;
    talvero::FileDialogSettings modOpen;
    talvero::FileDialogSettings OpenDialog1; // binding
    talvero::FileDialogSettings msdSave;
    talvero::FileDialogSettings modPrint;
    // Alert blink timers, 500 ms, tags 0 and 1; a test may run them on a
    // hand-stepped clock.
    talvero::RepeatingTimer* mtmAlertP = nullptr;
    talvero::RepeatingTimer* mtmAlertT = nullptr;
    // Window change, run by a swipe left or right; the main window binds it.
    QAction* acChangeWindow = nullptr;

    QPointer<QObject> mhMainWnd;
    TCommConfig mrCommConfig{};
    // The stored-data download dialog while it is shown.
    QPointer<QDialog> mpDownload;
    int miLang = 0;
    int miGraphMode = 0;
    int miStatusTextId = 0;
    QString msStatusArgument;
    int miPopupTextId = 0;
    int miCaptionHeight = 0;
    bool mbTrackSelection = false;
    std::array<TKsBtn*, kDropButtonCount> mpDropBtns{};
    std::array<TKsBtn*, kLineButtonCount> mpLineBtns{};
    std::array<QWidget*, kLineButtonCount> mpColorSamples{};
    TKsBtn* mpBtnCurveForce = nullptr;
    TKsBtn* mpBtnCurveTorque = nullptr;
    TKsBtn* mpBtnCurveTime = nullptr;
    TKsBtn* mpBtnLayerL = nullptr;
    TKsBtn* mpBtnLayerR = nullptr;
    bool mbRecording = false;
    bool mbAlertP = false;
    bool mbAlertT = false;
    int miBlinkP = 0;
    int miBlinkT = 0;
    bool mbLoadCancel = false;
    TPIn_Histogram* mpSoilColumn = nullptr;
    talvero::StatusList* mpNowItems = nullptr;
    talvero::StatusList* mpSetItems = nullptr;
    TNVOXSetup mrSetup;
    TPIn_Histogram mrSoilColumn;
    std::unique_ptr<TKsWin_Msg> mpProgressBox;
    // The window disabled while the progress box is up, and whether it was
    // enabled before.
    QPointer<QWidget> mpProgressOwner;
    bool mbProgressOwnerEnabled = true;
    int miNMin = 0;
    int miNMax = 0;
    int miNStep = 0;
    int miDepthStart = 0;
    int miDepthEnd = 0;
    int miDepthSpan = 0;
    bool mbInRedraw = false;
    std::int32_t mcArea = 0;
    std::int32_t mcPlot = 0;
    std::int32_t mcPlotP = 0;
    std::int32_t mcPlotT = 0;
    std::int32_t mcGridMinor = 0;
    std::int32_t mcGridMajor = 0;
    std::int32_t mcFrameInner = 0;
    std::int32_t mcFrameOuter = 0;
    std::int32_t mcText = 0;
    QString msDepthUnit;
    bool mbCompareEnabled = false;
    bool mbSaved = false;
    QString msBaseTitle;
    bool mbPopupShown = false;
    bool mbNoEndPopup = false;
    TKsBtn* mpBtnStart = nullptr;
    TKsBtn* mpBtnStop = nullptr;
    TKsBtn* mpBtnChange = nullptr;
    TKsBtn* mpBtnGram = nullptr;
    TKsBtn* mpBtnNGrp = nullptr;
    TKsBtn* mpBtnTime = nullptr;
    TKsBtn* mpBtnWatQ = nullptr;
    TKsBtn* mpBtnMenu = nullptr;
    TKsBtn* mpBtnNotes = nullptr;
    std::unique_ptr<TPIn_Data> mpPileData;
    TNVOXSetup* mpSetup = nullptr;
    std::unique_ptr<TDraw_Graph> mpGraph;
    std::unique_ptr<TDraw_Graph> mpPPTGraph;
    std::unique_ptr<TKsWin_MsgSta> mpPopup;
    QString msLogName;
    std::unique_ptr<talvero::TemporaryLog> mpLogWriter;
    // The temporary logs that hold the current record's rows until its files
    // are written.
    QStringList mvRecordLogs;
    // The current record holds live samples that no file of it holds yet.
    bool mbLiveUnwritten = false;
    // Why the current record's files could not be written, when they could not.
    QString msUnwrittenReason;
    // A pile recorded live whose files the disk refused at its end: the
    // record, settings and borehole log as they were then. Retries that ask
    // nothing write these, never what a registration or an edit made since
    // for the next pile; Save writes the pile as shown.
    std::unique_ptr<talvero::UnsavedPile> mpEndedPile;
    // The .pilx name the current record's files took when they could not be
    // written: tried again under it while no other file has it.
    QString msUnwrittenName;
    // What the files under that name held then: the record's own files are
    // written over only while they still hold it.
    QByteArray msUnwrittenDigest;
    // Rows of another file were bound to the current record: it is saved
    // under a name of its own, never over the file it was read from.
    bool mbBound = false;
    // The temporary log the current record was read from while it is in no
    // file of its own yet: it is saved under the log's name, never over a
    // file that exists without asking. Empty for any other record.
    QString msRecoveredLog;
    // The current record's logs hold every one of its rows.
    bool mbLogsWhole = false;
    // The failure of the current log was told.
    bool mbLogFailTold = false;
    // The session ends: no box any more.
    bool mbSessionEnding = false;
    // The session is being saved: no box meanwhile.
    bool mbSessionSaving = false;
    // Piles recorded live whose files could not be written, replaced on the
    // screen by another record.
    std::vector<talvero::UnsavedPile> mvUnsavedPiles;
    // Boxes about piles held while Exit asks: flags, detail, message.
    struct HeldBox {
        unsigned flags;
        QString detail;
        QString message;
        std::uint64_t pile;
    };
    bool mbHoldPileBoxes = false;
    std::vector<HeldBox> mvHeldBoxes;
    // The number of the current record's pile, given when it first takes
    // live samples, and the last number given.
    std::uint64_t miPileId = 0;
    std::uint64_t miLastPileId = 0;
    // The boxes open that say a pile is not saved, with the pile's number.
    struct PileBox {
        QPointer<TKsWin_Msg> box;
        std::uint64_t pile;
    };
    std::vector<PileBox> mvPileBoxes;
    // The files that piles held earlier went to when a retry wrote them, to
    // be told once no pile is being recorded; the telling is under way.
    QStringList mvHeldPilesWritten;
    bool mbHeldWrittenQueued = false;
    // The time of the temporary log's flushes (null: the system's clock).
    talvero::ManualClock* mpLogClock = nullptr;
    // The press-in method of the newest frame, and whether it differed from
    // the frame before.
    int miWorkMode = -1;
    bool mbModeChanged = false;
    QString msWrittenElsewhere; // where an older file's piles went when its folder was read-only
    bool mbRecordOpen = false;
    int* mpLinkMode = nullptr;
    std::vector<double> mvPPTValues;
    // Print snapshots of the last print command, owned; the preview points
    // to the list.
    talvero::StockList mvStock;
    // The report preview, made by the first print command.
    std::unique_ptr<TKsWin_Preview> mpPreview;
    // Makes the printer of the preview (the system's when unset); tests
    // give one of their own.
    std::function<std::unique_ptr<talvero::Printer>()> mPrinterFactory;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void customEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TKsBtn* mfNewButton(QWidget* parent, const QString& pictureBase, bool toggle, int index);
    void mfMakeToolBar();
    void mfMakeDropMenu();
    void mfMakeLinePanel();
    void mfLayoutToolBar(const talvero::GraphWindowPlaces& places);
    void mfLayoutDropMenu(const talvero::GraphWindowPlaces& places);
    void mfLayoutLinePanel(const talvero::GraphWindowPlaces& places);
    void mfKeepPopupInside();
    void mfSetLineButtonPictures(int selected);
    void mfApplyDepthScroll();
    talvero::CurveToggles mfCurveToggles() const;
    void mfLayerMove(int direction);
    talvero::GraphColours mfColours() const;
    talvero::GraphLayoutInput mfLayoutInput() const;

    // Live acquisition (KsWinGraphLive.cpp).
    //
    // The receiving-data popup of an acquisition, made at its first frame.
    void mfShowReceivingPopup();
    // How a pile that still cannot be saved when it is replaced is told:
    // not at all, in a box now, or in a box once the current call is done.
    enum class HeldNotice {
        None,
        Now,
        Later
    };
    // The current record goes to the comparison piles and a new empty one
    // takes its place.
    void mfNewLiveRecord(bool restartRotary, HeldNotice notice = HeldNotice::None);
    // Takes the current record out of the window before something else
    // replaces it. A pile recorded live whose files could not be written is
    // tried again; when it still cannot be written it is kept among the
    // unsaved piles, never dropped, and told as the notice says. Returns the
    // record, as it ended when it is kept so.
    std::shared_ptr<TPIn_Data> mfReleaseRecord(HeldNotice notice = HeldNotice::None);
    // Keeps the current record as the pile ended, with the settings and
    // borehole log of now; samplesInFiles: its files hold every sample.
    void mfKeepEndedPile(bool samplesInFiles);
    // The current record's files were written: its logs go once the pile is
    // over, and the piles the disk refused before are tried again.
    void mfPileWritten();
    // The current record holds live samples that no file holds.
    bool mfHoldsUnwrittenPile() const;
    // The same of a record that is not being recorded: a pile the disk
    // refused. Only such a one is retried, named and saved by a question; a
    // pile being recorded is written by its own end alone.
    bool mfHoldsRefusedPile() const;
    // The pile of that number is not on the disk: the current record, or one
    // of the unsaved piles.
    bool mfPileUnsaved(std::uint64_t pile) const;
    // The .pilx name such a record is written under without asking: the one
    // its last attempt took, else its own or automatic one.
    QString mfUnwrittenFileName() const;
    // Such a record for a message: its name, where its samples are, the reason.
    QString mfUnwrittenPileText(const QString& error) const;
    // Tries the piles the disk refused again: the files they went to are
    // told (mfTellHeldPilesWritten), and so are logs that stay.
    void mfRetryUnsavedPiles();
    // Names the files that held piles went to in a box, once no pile is
    // being recorded and Exit asks nothing: their boxes named logs that are
    // gone now. At the session's end the names go to the error output.
    void mfTellHeldPilesWritten();
    // Closes the open boxes that say a pile is not saved, of piles that are now.
    void mfClosePileBoxes();
    // Deletes the logs of the current record's rows.
    void mfRemoveRecordLogs();
    // The name a bound record is saved under unless the user chooses: beside
    // the first file, never over it.
    QString mfBoundFileName() const;
    // Save as for a bound record, the dialog proposing its new name. False
    // when the user cancelled or the files could not be written (shown).
    bool mfSaveBoundRecord();
    // Save as through the dialog, proposing a name; false when the user
    // cancelled or the files could not be written (shown).
    bool mfSaveAsProposing(const QString& proposal);
    // Lets the user save the unsaved piles elsewhere, each through the save
    // dialog; false when one of them is still not saved.
    bool mfSaveUnsavedPilesElsewhere();
    // Save, also the save-changes question's Yes: a bound record through the
    // dialog proposing its new name; a record in no file of its own yet (read
    // from a temporary log, or recorded live without a name) under the name
    // it takes when no file has it, else through the dialog proposing a free
    // one; any other record over its file. False when the user cancelled or
    // the files could not be written (shown).
    bool mfSaveRecord();
    // The name Save gives a record that is in no file of its own yet (bound,
    // read from a temporary log, or recorded live without a name), never
    // that of a file that exists; empty for any other record.
    QString mfOwnFileName() const;
    // The same before a file that has it is stepped past: a log's pile its
    // log's name, a pile recorded live the name its files took when the disk
    // refused them, else its automatic one; empty for any other record.
    QString mfFirstOwnFileName() const;
    // The automatic name of the current record's start time, with the
    // extension (".pilx" or ".pild").
    QString mfAutomaticFileName(const QString& extension) const;
    // The current record's logs hold every one of its rows.
    bool mfRecordLogsWhole() const;
    // Closes the temporary log of the current record, which keeps whether
    // its logs hold every row; the writer stays for its path and reason.
    void mfCloseLogWriter();
    // Logs that stayed although their piles were saved: the user is told.
    void mfTellStayingLogs(const QStringList& logs);
    // A box about a pile: shown now, or held while Exit asks. pile: the
    // number of the pile that the box says is not saved (0: none); such a
    // box is not shown once the pile is saved, and closes when it is.
    void mfTellPile(unsigned flags, const QString& detail, const QString& message, std::uint64_t pile = 0);
    // The same once the current call is done, so that the box holds up
    // neither the request for live data nor the frame being taken.
    void mfTellPileLater(unsigned flags, const QString& detail, const QString& message,
                         std::uint64_t pile = 0);
    // The modal box of mfTellPile, open while its pile is not saved.
    void mfShowPileBox(unsigned flags, const QString& detail, const QString& message, std::uint64_t pile);
    // The record is ready to take frames: resume offsets, a new temporary
    // log with its rows, title, saved flag.
    void mfPrepareLiveRecord(bool continued);
    // The temporary log could not be made or written: the user learns, once
    // the current call is done, that the samples are only in memory.
    void mfTellLogFailed();
    // Writes the record's files; the temporary log is deleted only when
    // they were written, else kept and the user told where it is. False
    // when the files were not written.
    bool mfFinishLiveFiles();
    // The .pild and, unless the record is a description file, the .pilx of
    // the record under its name or the automatic one.
    [[nodiscard]] bool mfWriteRecordFiles(QString* error);
    // The same under the name given: a pile the disk refused at its end as
    // it ended, any other as shown. On success the record takes the name
    // and counts as saved.
    [[nodiscard]] bool mfWriteRecordFilesAs(const QString& name, QString* error);

    // Files (KsWinGraphFiles.cpp).
    void mfBindFileCommands();
    void mfCommitSoilEdits();
    void mfBindPrintCommand();
    std::unique_ptr<talvero::Printer> mfMakePrinter();
    // Replaces the current record by the file's, which counts as saved; a
    // file that does not exist is reported and changes nothing.
    void mfOpenPileFile(const QString& fileName);
    void mfShowProgressBox();
    void mfCloseProgressBox();
    void mfShowWrittenElsewhere();
    void mfLoadYield();
    QWidget* mfProgressOwner();
    talvero::SectionReadHooks mfReadHooks();
    // A temporary log into the window's own record: its rows, its lines and
    // estimates; the record is saved under the automatic names of its start.
    bool mfLoadTemporaryLog(const QString& fileName, TNVOXSetup& settings, TPIn_Histogram& soil, bool show);
    void mfShowLoadedRecord(TPIn_Data& record);
    void mfShowNoRecord();
    // The damaged-file box: text 2002 over the file and, when the reader
    // reached one, the line where reading stopped.
    void mfShowDamaged(const QString& fileName, long long line = 0);
    // True, with the not-found box when show is set, when the file does not exist.
    bool mfFileMissing(const QString& fileName, bool show);
    // The .pild and, unless descriptionOnly, the .pilx of the record under
    // one name; a failure is shown and leaves the record as it was.
    [[nodiscard]] bool mfSavePileFiles(const QString& fileName, TPIn_Data* record, bool descriptionOnly);
    // A save that reached its files but whose folder the disk did not
    // confirm: the user is told that it may be lost if the power is cut.
    void mfShowSaveWarnings(const talvero::SaveWarnings& warnings);
    const std::vector<TLineData>* mfLinePoints(int itemId) const;
    // Every image button, in the order the language switch sets their fonts.
    std::vector<TKsBtn*> mfAllButtons() const;

    talvero::DialogProvider& mDialogs;
    // The buttons; the named members above point into it.
    std::vector<std::unique_ptr<TKsBtn>> mOwnedButtons;
    talvero::DepthScroll mrDepthScroll;
    bool mbResizeOn = false;
    bool mbRedrawPending = false;
    // A request for a whole redraw waits with the pending one.
    bool mbWholeRedrawAsked = false;
    int miRedrawCount = 0;
    // What the last whole redraw drew of the item graph's lines, and all it
    // drew them by, so that a live frame can draw only the rows that changed.
    bool mbLiveRowsValid = false;
    int miLiveRowsCount = 0;
    std::vector<long long> mvLiveRowsKey;
    talvero::EdgeRect mrLiveRowsPlot;
    std::vector<talvero::DrawnLine> mvLiveRowsLines;
    // Draws the rows of the lines the samples since the last redraw changed;
    // false when it cannot, and a whole redraw is due.
    bool mfRedrawLiveRows();
    std::vector<long long> mfLiveRowsKey();
    // Receives the progress box's notices and dies with the box, so that a
    // notice still queued when a load ends never reaches the next load.
    std::unique_ptr<QObject> mpProgressNotices;
};
