/*
 * Builds and runs the press-in graph window. The constructor makes the panels, the graph image,
 * the vertical scroll bar, the alert timers and the buttons, then the two drawing surfaces. It
 * then sets the defaults of the depth window, the N-value axis and the colours, and resets the
 * shared settings. A language switch resets captions, dialog titles, fonts and the window's own
 * soil figure list, then lays the window out again. The depth window comes from the shared
 * settings and the first drawn line's extent, and is pushed into the scroll bar with its signals
 * blocked, so only the user's scrolling redraws from there. Texts are looked up by id in the
 * catalogue for the current language, and download messages are passed on to the download dialog.
 */
#include "ui/graph/KsWinGraph.h"

#include "core/data/PInData.h"
#include "core/files/PildWriter.h"
#include "core/files/TemporaryLog.h"
#include "core/graph/GraphTexts.h"
#include "core/graph/TickSteps.h"
#include "core/platform/CaptionFit.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Colour.h"
#include "core/platform/Folders.h"
#include "core/platform/MessageIds.h"
#include "core/platform/MsgEvent.h"
#include "core/platform/RepeatingTimer.h"
#include "core/soil/FigureList.h"
#include "ui/graph/GraphImage.h"
#include "ui/print/KsWinPreview.h"
#include "ui/widgets/FitLabel.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"
#include "ui/widgets/KsWinMsgStatus.h"
#include "ui/widgets/SteadyScrollBar.h"

#include <QAction>
#include <QDialog>
#include <QFrame>
#include <QGestureEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSwipeGesture>
#include <cstdio>

using namespace talvero;

namespace {

// The initial client size; once the constructor ends, FormResize lays out the controls for
// whatever size the window really has.
constexpr int kClientWidth = 861;
constexpr int kClientHeight = 665;
constexpr std::int32_t kToolBarColour = 16744448; // 0xFF8000
constexpr int kColourSampleSide = 41;
constexpr int kAlertBlinkMs = 500;
// Used as both the single and the page step, so one arrow click and one page click move the depth
// window by the same amount.
constexpr int kScrollStep = 100;

// Default N-value axis, 0 to 50 in steps of 25, which gives the gridlines 0, 25 and 50.
constexpr int kNMin = 0;
constexpr int kNMax = 50;
constexpr int kNStep = 25;
// Default depth window; the constructor derives its span as 2000 - 0 = 2000.
constexpr int kDepthStart = 0;
constexpr int kDepthEnd = 2000;

constexpr std::int32_t kWhite = 0xFFFFFF;
constexpr std::int32_t kGridMinor = 0x808080;
constexpr std::int32_t kGridMajor = 0x000000;
constexpr std::int32_t kFrameInner = 0x888888;
constexpr std::int32_t kFrameOuter = 0x444444;
constexpr std::int32_t kTextColour = 0x000000;

// Tool bar captions, left to right.
constexpr int kToolBarCaptions[] = {5200, 5201, 5203, 5206, 5207, 5205, 5204, 5208};
// Drop menu captions, top to bottom: "Menu", "Open", "Save", "Save as",
// "Initialize", "Print", "Download", "Binding".
constexpr int kFirstDropCaption = 5209;
constexpr int kTextExplanatoryNotes = 2371;
constexpr int kTextElapsedTime = 3139;

constexpr int kTextOpen = 5210;
constexpr int kTextSaveAs = 5212;
constexpr int kFilterOpen = 2204;
constexpr int kFilterSave = 2205;
constexpr int kFilterBinding = 2209;

// Messages the window passes on to the stored-data download dialog.
constexpr unsigned kDownloadMessages[] = {WM_MC_DISCONNECTED, WM_MC_CANCELLED, WM_MC_INDEX_PROGRESS,
                                          WM_MC_DATA_PROGRESS};

// A child panel painted in one colour. Without autoFillBackground the palette's Window colour
// would not be drawn and the parent would show through.
QWidget* newPanel(QWidget* parent, std::int32_t colour)
{
    auto* panel = new QWidget(parent);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colourOf(colour));
    panel->setPalette(palette);
    return panel;
}

// Only the family changes; the widget's size and weight stay as they are.
void setFontFamily(QWidget* w, const QString& family)
{
    QFont f = w->font();
    f.setFamily(family);
    w->setFont(f);
}

} // namespace

// A slot that is already empty stays empty, so calling this twice does nothing more.
void DeletePileData(std::unique_ptr<TPIn_Data>& slot)
{
    slot.reset();
}

TKsWin_Graph::TKsWin_Graph(QWidget* owner, QObject* mainWnd, TNVOXSetup* setup, TPIn_Histogram* soilColumn,
                           StatusList* nowItems, StatusList* setItems, int* linkMode, DialogProvider& dialogs)
    : QWidget(owner), mhMainWnd(mainWnd), mpSoilColumn(soilColumn), mpNowItems(nowItems),
      mpSetItems(setItems), mDialogs(dialogs)
{
    mpLinkMode = linkMode;
    mpSetup = setup;
    // FormResize stays off until every control exists. A resize event during construction would
    // otherwise lay out buttons that have not been made yet.
    mbResizeOn = false;

    resize(kClientWidth, kClientHeight);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    QFont formFont(QStringLiteral("Tahoma"));
    setFontHeight(formFont, -11);
    setFont(formFont);

    // Components: panels, the graph image with its scroll bar, the status
    // line, the alert timers and the window-change action.
    mpnToolBar = newPanel(this, kToolBarColour);
    mpnGrpShow = newPanel(this, kWhite);
    mlbTime = new QLabel(QStringLiteral("00:00:00"), mpnGrpShow);
    QFont timeFont = mlbTime->font();
    timeFont.setBold(true);
    mlbTime->setFont(timeFont);
    // At the top of the line panel, right of the line buttons' first row.
    mlbTime->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // One square colour sample per line button, black until the legend update colours them.
    for (QWidget*& sample : mpColorSamples) {
        sample = newPanel(mpnGrpShow, 0x000000);
        sample->resize(kColourSampleSide, kColourSampleSide);
    }
    mpnDropBar = newPanel(this, kToolBarColour);
    // The legend stands out from the graph below it with a lowered edge.
    auto* legend = new QFrame(this);
    legend->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    legend->setAutoFillBackground(true);
    legend->setPalette(mpnGrpShow->palette());
    mpnLegend = legend;
    mpnLegend->setFocusPolicy(Qt::StrongFocus);
    // Each line button gets a colour patch and a name label in the legend, twelve of each.
    for (int i = 0; i < kLineButtonCount; ++i) {
        mpnLgdCol[i] = newPanel(mpnLegend, 0x000000);
        mlbLgdName[i] = new FitLabel(mpnLegend);
        mlbLgdName[i]->setFitFloor(kCaptionFloorPixels);
    }
    // Hidden until the notes button shows it.
    mpnLegend->hide();
    mpnMsg = new QWidget(this);
    mlbMsg = new QLabel(mpnMsg);
    mlbMsg->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mpnGraph = new QWidget(this);
    mimGraph = new GraphImage(mpnGraph);
    // The bar never takes focus, so keyboard input stays with the window.
    msbGraph = new SteadyScrollBar(Qt::Vertical, this);
    msbGraph->setFocusPolicy(Qt::NoFocus);
    msbGraph->setSingleStep(kScrollStep);
    msbGraph->setPageStep(kScrollStep);
    // Sets the bar from the default scroll state before any record exists.
    mfApplyDepthScroll();
    // Only the user moves the bar through this signal: the depth window sets
    // it with its signals blocked.
    connect(msbGraph, &QScrollBar::valueChanged, this, [this] { OnGraphScroll(); });

    // The save dialog adds .pilx to a bare name and asks before overwriting. The print dialog
    // takes many files because printing accepts up to 50.
    msdSave.save = true;
    msdSave.defaultSuffix = QStringLiteral("pilx");
    msdSave.confirmOverwrite = true;
    modPrint.multiSelect = true;

    // Both blink timers share one handler, which receives the sender and tells them apart by its
    // tag: 0 for the force plot, 1 for the torque plot.
    mtmAlertP = new RepeatingTimer(kAlertBlinkMs, this);
    mtmAlertP->setTag(0);
    mtmAlertT = new RepeatingTimer(kAlertBlinkMs, this);
    mtmAlertT->setTag(1);
    for (RepeatingTimer* timer : {mtmAlertP, mtmAlertT})
        timer->setOnTimer([this](RepeatingTimer* sender) { mfChangeBackColor(sender); });
    acChangeWindow = new QAction(this);
    grabGesture(Qt::SwipeGesture);

    // The buttons must exist before mfSetGraphMode below, which enables and shows them through
    // their member pointers.
    mfMakeToolBar();
    mfMakeLinePanel();
    mfBindFileCommands();
    mfBindPrintCommand();

    // The window's surface and the second surface; only the first gets the bold layer font.
    mpGraph = std::make_unique<TDraw_Graph>();
    mpPPTGraph = std::make_unique<TDraw_Graph>();
    QFont layerFont(QStringLiteral("メイリオ"));
    layerFont.setBold(true);
    mpGraph->mFont = layerFont;

    mbResizeOn = true;

    // Starts in item mode, so the curve toggles are hidden and the time and water buttons are
    // enabled.
    mfSetGraphMode(kItemGraphMode);
    mbRecordOpen = false;
    mbRecording = false;

    // Defaults only; the owner loads the settings file into this record afterwards.
    mpSetup->SetDefault(0);

    mbTrackSelection = true;
    miNMin = kNMin;
    miNMax = kNMax;
    miNStep = kNStep;
    miDepthStart = kDepthStart;
    miDepthEnd = kDepthEnd;
    miDepthSpan = kDepthEnd - kDepthStart;
    mbInRedraw = false;

    miStatusTextId = 0;
    miPopupTextId = 0;
    mbCompareEnabled = true;
    mbPopupShown = false;
    mbNoEndPopup = false;

    // Every plot background starts white.
    mcArea = mcPlot = mcPlotP = mcPlotT = kWhite;
    mcGridMinor = kGridMinor;
    mcGridMajor = kGridMajor;
    mcFrameInner = kFrameInner;
    mcFrameOuter = kFrameOuter;
    mcText = kTextColour;

    msDepthUnit = QStringLiteral("[m]");
    // An empty window counts as saved, so the save-changes question has nothing to ask.
    mbSaved = true;

    setAcceptDrops(true);
    mfInitDataFolder();
}

TKsWin_Graph::~TKsWin_Graph()
{
    // The buttons first: their panels belong to the window's panels.
    mOwnedButtons.clear();
    // The surfaces, boxes, preview and print snapshots go before the record they may refer to,
    // which is deleted last.
    mpGraph.reset();
    mpPPTGraph.reset();
    mpProgressBox.reset();
    mpPreview.reset();
    mpPopup.reset();
    mvStock.clear();
    setAcceptDrops(false);
    DeletePileData(mpPileData);
}

void TKsWin_Graph::mfSetGraphMode(int mode)
{
    // Any value other than comparison mode is stored as item mode. Comparison disables the time
    // and water buttons and shows the three curve toggles.
    const bool comparison = mode == kComparisonGraphMode;
    mpBtnTime->SetEnabled(!comparison);
    mpBtnWatQ->SetEnabled(!comparison);
    for (TKsBtn* curve : {mpBtnCurveForce, mpBtnCurveTorque, mpBtnCurveTime})
        curve->SetVisible(comparison);
    miGraphMode = comparison ? kComparisonGraphMode : kItemGraphMode;
}

std::vector<TKsBtn*> TKsWin_Graph::mfAllButtons() const
{
    // Creation order, which the language switch uses to reset the caption fonts.
    std::vector<TKsBtn*> buttons;
    buttons.reserve(mOwnedButtons.size());
    for (const auto& b : mOwnedButtons)
        buttons.push_back(b.get());
    return buttons;
}

int TKsWin_Graph::mfMsgBox(TKsWin_Msg* box, unsigned flags, const QString& detail, const QString& message)
{
    // Nobody answers a box while the session ends or is saved, and it would
    // hold up the session manager: what it says goes to the error output.
    if (mbSessionEnding || mbSessionSaving) {
        std::fprintf(stderr, "%s\n%s\n", qUtf8Printable(message), qUtf8Printable(detail));
        return KS_RESULT_CANCEL;
    }
    // A box made here is owned by this call and shown modally, and its answer is the result. A box
    // handed in is only shown modeless, and the caller gets Yes at once.
    std::unique_ptr<TKsWin_Msg> own;
    if (!box) {
        own = std::make_unique<TKsWin_Msg>(this, true, this);
        own->mfSetLanguage(miLang);
        box = own.get();
    }
    box->mfSetFlags(flags, true, true);
    box->mfSetTexts(message, detail);
    if (own)
        return own->mfShowModal(mDialogs);
    box->show();
    // repaint draws the box immediately, so it is visible even if the caller then blocks the event
    // loop.
    box->repaint();
    return KS_RESULT_YES;
}

int TKsWin_Graph::mfShowStatusPopup(TKsWin_MsgSta* popup, const QString& text)
{
    // A popup made here has the window as its Qt parent and is deleted with it.
    if (!popup) {
        // Owned by the window through its children; callers pass the
        // window's own popup, so this one is not kept.
        popup = new TKsWin_MsgSta(this);
        popup->mfSetLanguage(miLang);
    }
    popup->mfShowText(text);
    popup->show();
    popup->repaint();
    return KS_RESULT_YES;
}

void TKsWin_Graph::mfSetStatusText(int textId, const QString& argument)
{
    // The id and the argument are kept so that mfStatusLineText can rebuild the line.
    miStatusTextId = textId;
    msStatusArgument = argument;
    mlbMsg->setText(statusLineText(miLang, textId, argument));
}

QString TKsWin_Graph::mfStatusLineText() const
{
    return statusLineText(miLang, miStatusTextId, msStatusArgument);
}

void TKsWin_Graph::mfSetPopupText(int textId)
{
    // The colour follows the text id. The text is shown again only when it differs from what the
    // label already holds.
    if (mpPopup) {
        QPalette palette = mpPopup->mLbl1->palette();
        palette.setColor(QPalette::WindowText, colourOf(popupTextColour(textId)));
        mpPopup->mLbl1->setPalette(palette);
        const QString text = catalogueText(miLang, textId);
        if (mpPopup->mLbl1->text() != text)
            mpPopup->mfShowText(text);
    }
    // The id is stored even when no popup exists yet.
    miPopupTextId = textId;
}

CurveToggles TKsWin_Graph::mfCurveToggles() const
{
    // Force, torque, then elapsed time, the same order the captions and unit texts expect.
    return {mpBtnCurveForce->IsDown(), mpBtnCurveTorque->IsDown(), mpBtnCurveTime->IsDown()};
}

QString TKsWin_Graph::mfMainUnitCaption() const
{
    return mainUnitCaption(*mpSetup, miGraphMode, mfCurveToggles());
}

QString TKsWin_Graph::mfTorqueUnitCaption() const
{
    return torqueUnitCaption(*mpSetup, miGraphMode, mfCurveToggles());
}

QString TKsWin_Graph::mfMainGraphTitle() const
{
    return catalogueText(miLang, mainGraphTitleId(miGraphMode));
}

QString TKsWin_Graph::mfTorqueGraphTitle() const
{
    return catalogueText(miLang, kTextTorque);
}

QString TKsWin_Graph::mfSoilTitle() const
{
    return catalogueText(miLang, kTextSoil);
}

QString TKsWin_Graph::mfNValueTitle() const
{
    return catalogueText(miLang, kTextNValue);
}

void TKsWin_Graph::mfSetLanguage(int languageBase)
{
    // This order must match the tool bar caption ids in order: button i takes the i-th caption id.
    const std::array<TKsBtn*, 8> bar = {mpBtnStart, mpBtnStop, mpBtnChange, mpBtnGram,
                                        mpBtnNGrp,  mpBtnTime, mpBtnWatQ,   mpBtnMenu};
    for (std::size_t i = 0; i < bar.size(); ++i)
        bar[i]->SetCaption(catalogueText(languageBase, kToolBarCaptions[i]));
    // Drop captions have consecutive ids, so drop button 2 takes 5209 + 2 = 5211.
    for (int i = 0; i < kDropButtonCount; ++i)
        mpDropBtns[i]->SetCaption(catalogueText(languageBase, kFirstDropCaption + i));
    mpBtnNotes->SetCaption(catalogueText(languageBase, kTextExplanatoryNotes));
    mpBtnCurveForce->SetCaption(catalogueText(languageBase, kTextPressInForce));
    mpBtnCurveTorque->SetCaption(catalogueText(languageBase, kTextTorque));
    mpBtnCurveTime->SetCaption(catalogueText(languageBase, kTextElapsedTime));

    const QString open = catalogueText(languageBase, kTextOpen);
    modOpen.title = open;
    modOpen.filter = catalogueText(languageBase, kFilterOpen);
    OpenDialog1.title = open;
    OpenDialog1.filter = catalogueText(languageBase, kFilterBinding);
    msdSave.title = catalogueText(languageBase, kTextSaveAs);
    msdSave.filter = catalogueText(languageBase, kFilterSave);
    // The print dialog reuses the Open title and filter because it picks existing files to print.
    modPrint.title = open;
    modPrint.filter = catalogueText(languageBase, kFilterOpen);

    if (mpPopup)
        mpPopup->mfSetLanguage(languageBase);
    // A hidden preview is left alone.
    if (mpPreview && mpPreview->isVisible())
        mpPreview->mfSetLanguage(languageBase);

    // Stored after the captions, which used the argument directly; the boxes, status texts and
    // titles read miLang from here on.
    miLang = languageBase;

    // Only the family is swapped in each widget, button caption and layer font, so sizes set by
    // the layout stay.
    const QString family = languageFontFamily(languageBase);
    for (QWidget* w : std::initializer_list<QWidget*>{mpnToolBar, mpnGrpShow, mpnDropBar, mpnLegend, mpnMsg,
                                                      mpnGraph, mimGraph})
        setFontFamily(w, family);
    for (QWidget* w : mpColorSamples)
        setFontFamily(w, family);
    for (int i = 0; i < kLineButtonCount; ++i) {
        setFontFamily(mpnLgdCol[i], family);
        setFontFamily(mlbLgdName[i], family);
    }
    setFontFamily(mlbTime, family);
    setFontFamily(mlbMsg, family);
    for (TKsBtn* b : mfAllButtons()) {
        QFont f = b->CaptionFont();
        f.setFamily(family);
        b->SetCaptionFont(f);
    }
    mpGraph->mFont.setFamily(family);

    QString listError;
    // A figure list that fails to load only writes a warning; the language switch still completes.
    if (!LoadFigureList(mrSoilColumn, figureListFileName(languageBase), &listError))
        qWarning("%s", qUtf8Printable(listError));

    // The new captions may need different widths, so the window is laid out again.
    FormResize();
}

double TKsWin_Graph::mfFontScale() const
{
    return graphFontScale(miLang);
}

void TKsWin_Graph::mfUpdateTitle(const QString& fileName)
{
    mfSetTitle(pileWindowTitle(msBaseTitle, fileName));
}

QString TKsWin_Graph::mfGetTitle() const
{
    return window()->windowTitle();
}

void TKsWin_Graph::mfSetTitle(const QString& title)
{
    window()->setWindowTitle(title);
}

void TKsWin_Graph::mfSetBaseTitle(const QString& title)
{
    msBaseTitle = title;
}

void TKsWin_Graph::mfSetSaved(bool saved)
{
    mbSaved = saved;
}

void TKsWin_Graph::mfSetCompareEnabled(bool enabled)
{
    mbCompareEnabled = enabled;
}

void TKsWin_Graph::mfSetPopupShown(bool shown)
{
    mbPopupShown = shown;
}

void TKsWin_Graph::mfSetNoEndPopup(bool suppress)
{
    mbNoEndPopup = suppress;
}

void TKsWin_Graph::mfInitDataFolder()
{
    const QString folder = dataFolder();
    // A folder that cannot be made leaves the dialogs starting where it
    // would be; the dialog then shows the user where they are.
    static_cast<void>(ensureFolder(folder));
    // All four file dialogs start in the same data folder.
    for (FileDialogSettings* dialog : {&modOpen, &OpenDialog1, &msdSave, &modPrint})
        dialog->folder = folder;
}

void TKsWin_Graph::mfUpdateDepthRange()
{
    std::optional<DataExtent> extent;
    // The extent is passed only when a record exists and at least one line is drawn, and it is
    // taken from the first line. Otherwise the depth window is worked out from the settings alone.
    if (mpPileData && !mpGraph->mLines.empty()) {
        const TDraw_Line& first = *mpGraph->mLines.front();
        extent = DataExtent{first.mLowerExtent, first.mUpperExtent};
    }
    // The bar's current position goes in, so the new window keeps the user's scroll where it can.
    mrDepthScroll.position = msbGraph->value();
    const DepthWindow window = updateDepthWindow(*mpSetup, extent, mbInRedraw, mrDepthScroll);
    miDepthSpan = window.span;
    miDepthStart = window.start;
    miDepthEnd = window.end;
    mfApplyDepthScroll();
}

void TKsWin_Graph::mfApplyDepthScroll()
{
    // Without the blocker, setRange and setValue would emit valueChanged and run a redraw from
    // inside this update.
    const QSignalBlocker blocker(msbGraph);
    // The last position is maximum - page size + 1, as the depth window counts.
    const int last = mrDepthScroll.maximum - std::max(mrDepthScroll.pageSize - 1, 0);
    msbGraph->setRange(mrDepthScroll.minimum, std::max(last, mrDepthScroll.minimum));
    msbGraph->setValue(mrDepthScroll.position);
    msbGraph->setEnabled(mrDepthScroll.enabled);
}

void TKsWin_Graph::mfUpdateTickSteps()
{
    updateTickSteps(*mpSetup);
}

void TKsWin_Graph::OnGraphScroll()
{
    // Scrolling redraws at once rather than through the scheduled redraw.
    mfRedraw();
}

bool TKsWin_Graph::SaveRecordAsEndOfPile(QString* error)
{
    // A pile being recorded ends here, as at its stop, with every row it
    // holds: its files then hold them, or its log, which stays.
    if (mbRecordOpen && mpLogWriter && mpPileData && mpPileData->GetCount() > 0) {
        // Ending the pile writes its files. A failure shows only in the unwritten state that
        // remains, and the reason is read back from the member.
        mfEndPile();
        if (!mfHoldsUnwrittenPile())
            return true;
        if (error)
            *error = msUnwrittenReason;
        return false;
    }
    // A record being begun holds nothing yet. Nothing is asked here: a pile
    // that a file holds keeps its files, and a change made on it since is
    // left to the save-changes question.
    if (!mfHoldsRefusedPile())
        return true;
    // Only a pile the disk refused reaches this point, and it is written under its name or the
    // automatic one.
    return mfWriteRecordFiles(error);
}

void TKsWin_Graph::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Resize events that arrive while the constructor runs are ignored.
    if (mbResizeOn)
        FormResize();
}

void TKsWin_Graph::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TKsWin_Graph::customEvent(QEvent* event)
{
    const TMsgEvent* msg = asMsgEvent(event);
    if (!msg) {
        QWidget::customEvent(event);
        return;
    }
    // Only the listed download ids are handled. A message with any other id is consumed here
    // without effect, and the base class does not see it.
    for (unsigned id : kDownloadMessages) {
        if (msg->Id() != id)
            continue;
        // Without a download dialog nobody waits for these.
        if (mpDownload)
            static_cast<void>(
                PostMessage(mpDownload, msg->Id(), msg->WParam(), msg->LParam(), msg->Payload()));
        return;
    }
}

bool TKsWin_Graph::event(QEvent* event)
{
    if (event->type() == QEvent::Gesture) {
        auto* swipe =
            static_cast<QSwipeGesture*>(static_cast<QGestureEvent*>(event)->gesture(Qt::SwipeGesture));
        // Only a finished swipe with a horizontal direction changes the window. A purely vertical
        // or unfinished swipe goes on to the base class.
        if (swipe && swipe->state() == Qt::GestureFinished
            && swipe->horizontalDirection() != QSwipeGesture::NoDirection) {
            acChangeWindow->trigger();
            return true;
        }
    }
    return QWidget::event(event);
}
