/*
 * Shows one report page at a time in mPageImage, draws it through the surface mpDraw, and prints
 * every pile through the same drawing code. Construction wires the form's boxes and buttons to
 * their handlers, then sets up the page and opens the pager over the snapshot list. Showing and
 * hiding bracket a session: showing saves the caption, posts the shown notice once, reopens the
 * pager, clears the balloons and redraws; hiding closes the pager, then restores the caption and
 * posts the closed notice, but only after an open notice. Each redraw rebuilds mCells from the
 * unfitted layout and fits them to the margins before painting. Printing draws each sheet with the
 * printer's resolution and offsets, then fits the cells for the screen again.
 */
#include "ui/print/KsWinPreview.h"

#include "core/app/MsgBoxLayout.h"
#include "core/graph/DrawGraph.h"
#include "core/platform/Catalogue.h"
#include "core/platform/MessageIds.h"
#include "core/platform/MsgEvent.h"
#include "core/platform/RepeatingTimer.h"
#include "core/print/Balloons.h"
#include "core/print/PressInPage.h"
#include "core/print/PressInPageFrame.h"
#include "core/print/PrintRun.h"
#include "core/print/Printer.h"
#include "ui/print/PrinterDialog.h"
#include "ui/print/SystemPrinter.h"
#include "ui/widgets/KsWinMsg.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

using namespace talvero;

namespace {

// Catalogue text id of the message shown when Print finds no usable printer.
constexpr int kTextNoPrinter = 2620;

} // namespace

// Only a hasData of exactly 1 counts as data. The form is built first because the scroll area,
// edits and buttons wired below come from mfBuildPreviewForm.
TKsWin_Preview::TKsWin_Preview(QWidget* owner, std::uint8_t hasData, StockList* snapshots, QObject* mainWnd,
                               DialogProvider& dialogs, PreviewCaption caption,
                               std::unique_ptr<Printer> printer)
    : QWidget(owner), mDialogs(dialogs), mCaption(std::move(caption)), mpPrinter(std::move(printer)),
      mpStock(snapshots), mPager(snapshots), mpDraw(std::make_unique<TDraw_Graph>()), mhMainWnd(mainWnd)
{
    // Starts hidden; the first show runs FormShow, which starts the session.
    setVisible(false);
    mPager.setHasData(hasData == 1);
    mfBuildPreviewForm(this, true);
    // Wheel events on the page area reach eventFilter, which scrolls through mfWheelScroll.
    msbPreview->viewport()->installEventFilter(this);
    mfBuildBalloonControls();
    mfBuildSpeedRepeat(this, [this](SpeedButton b) { mfParaChangeStep(b); });
    connect(mbtClose, &QPushButton::clicked, this, [this] { mbtCloseClick(); });
    connect(mbtPrint, &QPushButton::clicked, this, [this] { mbtPrintClick(); });
    // Enter in the zoom box and Enter in the pile box share one handler, which tells them apart by
    // the sender.
    for (QLineEdit* edit : {medMag, medPileNum})
        connect(edit, &QLineEdit::returnPressed, this, [this, edit] { medMagChange(edit); });
    for (QLineEdit* edit : {medMgn_T, medMgn_B, medMgn_L, medMgn_R})
        connect(edit, &QLineEdit::returnPressed, this, [this, edit] { medMgnChange(edit); });
    // Both centring boxes share one handler, which reads both boxes each time.
    for (QCheckBox* box : {mcbHoriCenter, mcbVertCenter})
        connect(box, &QCheckBox::clicked, this, [this] { mcbHoriCenterClick(); });
    connect(mcbLatLon, &QCheckBox::clicked, this, [this] { mcbLatLonMouseDown(); });

    mfSetUpPreviewPage(*mpDraw, mpPrinter.get());
    mPager.open();
    // The pile box starts with the pile count; FormShow then replaces it with the 1-based current
    // pile.
    medPileNum->setText(QString::number(mPager.count()));
    medMag->setText(QStringLiteral("100"));
    medPageNum->setText(QStringLiteral("1"));
    mfInitHeaderCells();
}

TKsWin_Preview::~TKsWin_Preview() = default;

void TKsWin_Preview::mfSetHasData(std::uint8_t flag)
{
    // As in the constructor, any value other than 1 means no data.
    mPager.setHasData(flag == 1);
}

// ---- Page ------------------------------------------------------------------

void TKsWin_Preview::mfInitHeaderCells()
{
    // Resets mCells to the unfitted layout; every caller fits them to the margins afterwards.
    mCells = pressInPageCells();
}

void TKsWin_Preview::mfFitCellsToMargins(const SidesMm& margins, const SidesMm& offsets, int centring)
{
    fitCellsToMargins(mCells, margins, offsets, centring);
}

void TKsWin_Preview::mfApplyMargins(const SidesMm& margins, const SidesMm& offsets, int centring)
{
    // The plot cell is taken before the reset, so rescaleBalloons can move the balloons from the
    // old plot rectangle to the newly fitted one.
    const EdgeRect before = mCells[kPlotCell];
    mfInitHeaderCells();
    mfFitCellsToMargins(margins, offsets, centring);
    // The layout is the same for every pile: all piles' balloons follow it,
    // not only the current one's.
    if (mPager.hasData())
        rescaleBalloons(*mpStock, before, mCells[kPlotCell]);
}

int TKsWin_Preview::mfPileDepth(int pile) const
{
    return mPager.pileDepth(pile);
}

int TKsWin_Preview::mfPageCount() const
{
    return mPager.pageCount();
}

double TKsWin_Preview::mfFontFactor() const
{
    // Scale applied to the page's text for the language; any language not listed keeps 1.0.
    switch (miLang) {
    case kLangEnglish: return 0.95;
    case kLangChinese: return 0.7;
    case kLangPortuguese: return 0.9;
    default: return 1.0;
    }
}

void TKsWin_Preview::mfRedraw()
{
    const QSize page = zoomedPageSize(mPager.zoom());
    // The image is the zoomed page plus one pixel each way, filled white before drawing.
    mPageImage = QImage(page + QSize(1, 1), QImage::Format_RGB32);
    mPageImage.fill(Qt::white);
    // Resolution follows the zoom: at 150 % the surface draws at 96 × 150 / 100 = 144 pixels per
    // inch.
    mpDraw->SetResolution(96.0 * mPager.zoom() / 100);
    mfInitHeaderCells();
    mfFitCellsToMargins(mMargins, mOffsets, miCentring);
    // The offsets serve one fitting after they were measured; the screen
    // page is fitted without them.
    mOffsets = {};
    // The plot cell seen as "before" here is the one fitted with the old offsets, so balloons
    // placed under a printer's offsets are moved back to the screen plot.
    mfApplyMargins(mMargins, mOffsets, miCentring);
    {
        // The painter lives in its own scope so it has finished with the image before the image is
        // shown.
        QPainter canvas(&mPageImage);
        mfDrawPage(canvas, page.width(), page.height(), false);
    }
    mfShowPreviewPage(mPageImage, page);
    ++miRedrawCount;
    // Focus goes to the page area only while the form and the scroll area are both on screen.
    if (isVisible() && msbPreview->isVisible())
        msbPreview->setFocus();
}

void TKsWin_Preview::mfDrawPage(QPainter& canvas, int width, int height, bool print)
{
    // The surface points at the caller's painter only for this call and is set back to null at the
    // end, so it never keeps a painter that has gone.
    mpDraw->mCanvas = &canvas;
    mpDraw->SetWidth(width);
    mpDraw->SetHeight(height);
    // Null when the pager has no current snapshot; then only the empty page is drawn.
    TStockData* shot = mPager.current();
    if (shot) {
        PressInPage page;
        page.snapshot = shot;
        // The page reads mCells and mLogo through pointers, so the cells must already be fitted
        // before this call.
        page.cells = &mCells;
        page.page = mPager.page();
        page.pageCount = mfPageCount();
        page.hasData = mPager.hasData();
        page.languageBase = miLang;
        page.fontFactor = mfFontFactor();
        page.hideLatLon = mcbLatLon->isChecked();
        page.print = print;
        page.logo = &mLogo;
        drawPressInPage(*mpDraw, page);
        // Balloons go last, so that their placement sees the whole page; the
        // cell frames are drawn again over them.
        mfDrawBalloons(canvas);
        drawCellFrames(*mpDraw, mCells);
    } else {
        // Without a snapshot there is only the empty page.
        shadeLabelCells(*mpDraw, mCells);
        drawCellFrames(*mpDraw, mCells);
        drawLogo(*mpDraw, mCells, mLogo);
    }
    mpDraw->mCanvas = nullptr;
}

// ---- Opening and closing ---------------------------------------------------

void TKsWin_Preview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // FormShow runs after the base class has handled the show.
    FormShow();
}

void TKsWin_Preview::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    FormHide();
}

void TKsWin_Preview::FormShow()
{
    // The caption is read only when a reader was given; msSavedCaption is what FormHide puts back.
    if (mCaption.get)
        msSavedCaption = mCaption.get();
    // mhMainWnd is a guarded pointer, so a main window that is gone reads as null and gets no
    // notice.
    if (mhMainWnd && !mbNoticeOpen) {
        mbNoticeOpen = true;
        static_cast<void>(PostMessage(mhMainWnd, WM_KS_PREVIEW_SHOWN)); // a gone main window needs no notice
    }
    msbPreview->setFocus();
    // Opening again lets the pager pick up a snapshot list the graph window refilled.
    mPager.open();
    medPileNum->setText(QString::number(mPager.pile() + 1));
    // Balloons are placed afresh on every opening.
    if (mPager.hasData())
        mfClearBalloons();
    mfUpdateButtons();
    // Each opening starts on the first page.
    medPageNum->setText(QStringLiteral("1"));
    // The caption names the current pile's file only when there is a snapshot with a pile record.
    if (mCaption.showFile && mPager.current() && mPager.current()->mpPileData)
        mCaption.showFile(mPager.current()->mpPileData->mFilePath);
    mfRedraw();
}

void TKsWin_Preview::FormHide()
{
    // A button held while the preview goes steps no more.
    mpUpDown->setEnabled(false);
    mPager.close();
    // However the preview goes (Close, or hidden by the main window's screens
    // or a file opened in the graph window), the main window gets its
    // controls and its caption back.
    if (mbNoticeOpen) {
        mbNoticeOpen = false;
        if (mCaption.set)
            mCaption.set(msSavedCaption);
        if (mhMainWnd)
            static_cast<void>(
                PostMessage(mhMainWnd, WM_KS_PREVIEW_CLOSED)); // a gone main window needs no notice
    }
}

void TKsWin_Preview::mbtCloseClick()
{
    close();
}

void TKsWin_Preview::mbtPrintClick()
{
    // A printer that is missing or not valid ends the click with a message; nothing is disabled or
    // drawn.
    if (!mpPrinter || !mpPrinter->isValid()) {
        mfMsgBox(nullptr, KS_MSG_ERROR | KS_MSG_CLOSE, QString(), catalogueText(miLang, kTextNoPrinter));
        return;
    }
    // Print stays disabled during the run; mfUpdateButtons turns it back on on every path out.
    mbtPrint->setEnabled(false);
    // Handles are hidden so they and any drag are gone before pages are redrawn for the run.
    mfShowBalloonHandles(false);
    // The system's printers are set up by the user first; a PDF or a test's
    // printer comes set up.
    if (auto* system = dynamic_cast<SystemPrinter*>(mpPrinter.get());
        system && !setUpPrinter(mDialogs, this, *system)) {
        // When the user cancels the printer set-up, the buttons and page come back as they were.
        mfUpdateButtons();
        mfRedraw();
        return;
    }
    // Kept so restoreView can fall back to them when a box is left empty.
    const int pileBefore = mPager.pile();
    const int pageBefore = mPager.page();

    const std::vector<ReportSheet> sheets = mPager.sheets();
    PrintJob job;
    const TStockData* first = mpStock->empty() ? nullptr : mpStock->front().get();
    // The job's title is the file name of the first snapshot's pile file, or empty when there is
    // none.
    job.title = first && first->mpPileData ? QFileInfo(first->mpPileData->mFilePath).fileName() : QString();
    job.sheetCount = static_cast<int>(sheets.size());
    // The lambda holds sheets by reference, so it may only be called while mfRunPrintJob runs,
    // before this method returns.
    job.drawSheet = [this, &sheets](int i, QPainter& canvas) {
        mfPrintSheet(sheets[static_cast<std::size_t>(i)], canvas);
    };
    const PrintRunResult result = mfRunPrintJob(this, mDialogs, miLang, *mpPrinter, std::move(job));

    // The view the boxes name; a box emptied by the user keeps the view of
    // before the run.
    mPager.restoreView(medPileNum->text(), medPageNum->text(), pileBefore, pageBefore);
    mfShowNumbers();
    // The cells are still fitted with the last sheet's printer offsets; fitting again with zero
    // offsets moves the cells and balloons back to the screen plot.
    mOffsets = {};
    mfApplyMargins(mMargins, mOffsets, miCentring);
    mfUpdateButtons();
    mfRedraw();
    // A failure is reported after the view has been restored and redrawn.
    if (result.outcome == PrintOutcome::Failed)
        mfMsgBox(nullptr, KS_MSG_ERROR | KS_MSG_CLOSE, QString(), result.error);
}

void TKsWin_Preview::mfPrintSheet(const ReportSheet& sheet, QPainter& canvas)
{
    // Every page of a pile is drawn on screen before the pile is printed.
    if (sheet.page == 0) {
        mPager.showPage(sheet.pile, 0);
        // The page count is taken after showPage, so it is the count of the pile being printed.
        for (int page = 0; page < mfPageCount(); ++page) {
            mPager.showPage(sheet.pile, page);
            mfRedraw();
        }
    }
    mPager.showPage(sheet.pile, sheet.page);
    mpDraw->SetResolution(mpPrinter->resolution());
    // Offsets come from the printer's resolution and physical offset; the fitting that follows
    // also moves the balloons to the printer-fitted plot.
    mOffsets = printerOffsetsMm(mpPrinter->resolution(), mpPrinter->physicalOffset());
    mfApplyMargins(mMargins, mOffsets, miCentring);
    // The printer's device size in device pixels; print selects the printer's soil patterns.
    mfDrawPage(canvas, canvas.device()->width(), canvas.device()->height(), true);
    // The offsets serve this sheet's fitting only.
    mOffsets = {};
}

int TKsWin_Preview::mfMsgBox(TKsWin_Msg* box, unsigned flags, const QString& detail, const QString& message)
{
    // Every message box is parented to the preview and uses the current language.
    return previewMsgBox(this, mDialogs, miLang, box, flags, detail, message);
}

// ---- Navigation ------------------------------------------------------------

void TKsWin_Preview::mfUpdateButtons()
{
    // Without a pile record there is only the empty page: nothing to page
    // through and nothing to print.
    const bool record = mPager.currentHasRecord();
    // The pile buttons depend only on the pager; the page buttons also need a pile record.
    msbPileNumUP->setEnabled(mPager.pileButtonsEnabled());
    msbPileNumDOWN->setEnabled(mPager.pileButtonsEnabled());
    msbPageNumUP->setEnabled(record && mPager.pageButtonsEnabled());
    msbPageNumDOWN->setEnabled(record && mPager.pageButtonsEnabled());
    // Without a printer Print tells that there is none.
    mbtPrint->setEnabled(mPager.anyRecord());
}

void TKsWin_Preview::mfShowNumbers()
{
    // The boxes are 1-based: pile index 0 shows "1". The zoom box shows the percentage.
    medPileNum->setText(QString::number(mPager.pile() + 1));
    medPageNum->setText(QString::number(mPager.page() + 1));
    medMag->setText(QString::number(mPager.zoom()));
}

void TKsWin_Preview::mfParaChangeStep(SpeedButton button)
{
    // While a pile step runs, both pile buttons are disabled so a held, repeating button cannot
    // start another step; the enabled check below drops repeats that arrive while they are off.
    const bool pileButton = button == SpeedButton::PileUp || button == SpeedButton::PileDown;
    if (pileButton) {
        QToolButton* pressed = button == SpeedButton::PileUp ? msbPileNumUP : msbPileNumDOWN;
        if (!pressed->isEnabled())
            return;
        msbPileNumUP->setEnabled(false);
        msbPileNumDOWN->setEnabled(false);
    }
    // Both page buttons share one enabled state in mfUpdateButtons, so checking the up button
    // covers both.
    if ((button == SpeedButton::PageUp || button == SpeedButton::PageDown) && !msbPageNumUP->isEnabled())
        return;
    // When the pager does not move, nothing is redrawn.
    if (mPager.step(button)) {
        mfShowNumbers();
        mfUpdateButtons();
        mfSetPreviewScrollRange(mPager.zoom());
        mfShowBalloonHandles(false);
        mfRedraw();
    }
    // The pile buttons are enabled again even when the step did not move.
    if (pileButton) {
        mfUpdateButtons();
        if (mCaption.showFile && mPager.current() && mPager.current()->mpPileData)
            mCaption.showFile(mPager.current()->mpPileData->mFilePath);
    }
}

void TKsWin_Preview::medMagChange(QLineEdit* sender)
{
    if (sender == medMag) {
        // The box is rewritten with the zoom the pager now holds, not with the typed text.
        mPager.setZoom(typedZoom(medMag->text()));
        medMag->setText(QString::number(mPager.zoom()));
        mfSetPreviewScrollRange(mPager.zoom());
        mfShowBalloonHandles(false);
        mfRedraw();
        return;
    }
    // The typed pile is read with the current 1-based pile and the pile count; a pile the pager
    // refuses puts the current pile back in the box.
    const int number = typedPileNumber(medPileNum->text(), mPager.pile() + 1, mPager.count());
    if (!mPager.goToPile(number)) {
        medPileNum->setText(QString::number(mPager.pile() + 1));
        return;
    }
    mfShowNumbers();
    // The page buttons follow the pile typed as they follow a step.
    mfUpdateButtons();
    if (mCaption.showFile && mPager.current() && mPager.current()->mpPileData)
        mCaption.showFile(mPager.current()->mpPileData->mFilePath);
    mfSetPreviewScrollRange(mPager.zoom());
    mfShowBalloonHandles(false);
    mfRedraw();
}

void TKsWin_Preview::medMgnChange(QLineEdit* sender)
{
    // Margins are read from the boxes, with the current margins as fallback.
    const SidesMm margins = mfTypedMargins(mMargins);
    mfApplyMargins(margins, mOffsets, miCentring);
    // Stored before FormResize, because its redraw fits the cells with mMargins.
    mMargins = margins;
    mfShowMargins(margins);
    FormResize();
    // Focus goes back to the box that had Enter; a null sender is allowed.
    if (sender)
        sender->setFocus();
}

void TKsWin_Preview::mcbHoriCenterClick()
{
    // centringCode combines the horizontal and vertical boxes into the code the fitting uses.
    miCentring = centringCode(mcbHoriCenter->isChecked(), mcbVertCenter->isChecked());
    mfApplyMargins(mMargins, mOffsets, miCentring);
    FormResize();
}

void TKsWin_Preview::mcbLatLonMouseDown()
{
    // mfDrawPage reads this box at each drawing, so a redraw is all that is needed.
    FormResize();
}

bool TKsWin_Preview::eventFilter(QObject* watched, QEvent* event)
{
    // Balloon mouse events on the page image, the handles and the "View the entire" box are
    // handled first; wheel events on the page area come next.
    if (mfBalloonEvent(watched, event))
        return true;
    if (watched == msbPreview->viewport() && mfWheelScroll(event))
        return true;
    return QWidget::eventFilter(watched, event);
}

// ---- Language and layout ---------------------------------------------------

void TKsWin_Preview::mfSetLanguage(int languageBase)
{
    // The texts are set in the new language before miLang changes; FormResize then lays out for
    // the new language.
    mfSetPreviewTexts(languageBase);
    miLang = languageBase;
    FormResize();
}

void TKsWin_Preview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TKsWin_Preview::FormResize()
{
    mfPlacePreviewControls(size(), miLang);
    mfSetPreviewScrollRange(mPager.zoom());
    // Handles are hidden because layout and zoom move the page beneath them.
    mfShowBalloonHandles(false);
    mfRedraw();
}
