#include "ui/print/KsWinPPTAnalPrev.h"

#include "core/app/MsgBoxLayout.h"
#include "core/data/PInData.h"
#include "core/graph/DrawGraph.h"
#include "core/platform/Catalogue.h"
#include "core/platform/MessageIds.h"
#include "core/platform/MsgEvent.h"
#include "core/platform/RepeatingTimer.h"
#include "core/print/PptReportPage.h"
#include "core/print/PrintRun.h"
#include "core/print/Printer.h"
#include "core/settings/NVOXSetup.h"
#include "ui/print/PrinterDialog.h"
#include "ui/print/SystemPrinter.h"
#include "ui/widgets/KsWinMsg.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <algorithm>

using namespace talvero;

namespace {

constexpr int kTextNoPrinter = 2620;

} // namespace

TKsWin_PPTAnalyzePreview::TKsWin_PPTAnalyzePreview(QWidget* owner, PptReportFeed feed,
                                                   TPIn_Histogram* soilColumn, TNVOXSetup* setup,
                                                   QObject* mainWnd, DialogProvider& dialogs,
                                                   std::unique_ptr<Printer> printer)
    : QWidget(owner), mFeed(std::move(feed)), mpSoil(soilColumn), mpSetup(setup), mDialogs(dialogs),
      mpPrinter(std::move(printer)), mpDraw(std::make_unique<TDraw_Graph>()), mhMainWnd(mainWnd)
{
    setVisible(false);
    // The preview lies over its owner's whole client area.
    if (owner)
        owner->installEventFilter(this);
    mfBuildPreviewForm(this, false);
    msbPreview->viewport()->installEventFilter(this);
    medMag->setText(QStringLiteral("100"));
    medPageNum->setText(QStringLiteral("1"));

    mfBuildSpeedRepeat(this, [this](SpeedButton b) { mfParaChangeStep(b); });
    connect(mbtClose, &QPushButton::clicked, this, [this] { mbtCloseClick(); });
    connect(mbtPrint, &QPushButton::clicked, this, [this] { mbtPrintClick(); });
    connect(medMag, &QLineEdit::returnPressed, this, [this] { medMagChange(); });
    for (QLineEdit* edit : {medMgn_T, medMgn_B, medMgn_L, medMgn_R})
        connect(edit, &QLineEdit::returnPressed, this, [this, edit] { medMgnChange(edit); });
    for (QCheckBox* box : {mcbHoriCenter, mcbVertCenter})
        connect(box, &QCheckBox::clicked, this, [this] { mcbHoriCenterClick(); });
    connect(mcbLatLon, &QCheckBox::clicked, this, [this] { mcbLatLonMouseDown(); });
    connect(mcbScaling, &QCheckBox::clicked, this, [this] { mcbScalingMouseDown(); });

    mfSetUpPreviewPage(*mpDraw, mpPrinter.get());
    mfInitHeaderCells();
}

TKsWin_PPTAnalyzePreview::~TKsWin_PPTAnalyzePreview() = default;

// ---- Page ------------------------------------------------------------------

void TKsWin_PPTAnalyzePreview::mfInitHeaderCells()
{
    mCells = pptReportCells();
}

void TKsWin_PPTAnalyzePreview::mfShiftGraphCells()
{
    shiftPptGraphCells(mCells, pptDisplayMode(*mpSetup));
}

void TKsWin_PPTAnalyzePreview::mfFitCellsToMargins(const SidesMm& margins, const SidesMm& offsets,
                                                   int centring)
{
    fitCellsToMargins(mCells, margins, offsets, centring);
}

void TKsWin_PPTAnalyzePreview::mfPrepareCells(const SidesMm& offsets)
{
    mfInitHeaderCells();
    mfShiftGraphCells();
    mfFitCellsToMargins(mMargins, offsets, miCentring);
}

int TKsWin_PPTAnalyzePreview::mfRecordDepth() const
{
    return pptRecordDepth(mFeed.record ? mFeed.record() : nullptr);
}

int TKsWin_PPTAnalyzePreview::mfPageCount() const
{
    return mPager.pageCount(mfRecordDepth());
}

std::size_t TKsWin_PPTAnalyzePreview::HeldLineCount() const
{
    return mpDraw->mLines.size();
}

void TKsWin_PPTAnalyzePreview::mfRedraw()
{
    // A hidden preview draws nothing: what it would read may be gone.
    if (!isVisible())
        return;
    const QSize page = zoomedPageSize(mPager.zoom());
    mPageImage = QImage(page + QSize(1, 1), QImage::Format_RGB32);
    mPageImage.fill(Qt::white);
    mpDraw->SetResolution(96.0 * mPager.zoom() / 100);
    mfPrepareCells(mOffsets);
    // The offsets serve one fitting after they were measured; the screen
    // page is fitted without them.
    mOffsets = {};
    {
        QPainter canvas(&mPageImage);
        mpDraw->mCanvas = &canvas;
        mfDrawPage(page.width(), page.height());
        mpDraw->mCanvas = nullptr;
    }
    mfShowPreviewPage(mPageImage, page);
    ++miRedrawCount;
    if (msbPreview->isVisible())
        msbPreview->setFocus();
}

void TKsWin_PPTAnalyzePreview::mfDrawPage(int width, int height)
{
    TPIn_Data* record = mFeed.record ? mFeed.record() : nullptr;
    const int depth = pptRecordDepth(record);
    // A record read afresh may have fewer pages than the one shown before.
    if (mPager.page() >= mPager.pageCount(depth)) {
        mPager.showPage(mPager.page(), depth);
        medPageNum->setText(QString::number(mPager.page() + 1));
    }
    PptReportSource source;
    source.setup = mpSetup;
    source.record = record;
    source.soil = mpSoil;
    source.window = mPager.window();
    source.languageBase = miLang;
    source.hideLatLon = mcbLatLon->isChecked();
    source.page = mPager.page();
    source.pageCount = mPager.pageCount(depth);
    source.logo = mLogo;
    // The graph window's lines as they are now; the surface lets go of them
    // after the page, so that none outlives a change there.
    const TDraw_Graph* graph = mFeed.pptGraph ? mFeed.pptGraph() : nullptr;
    if (graph)
        mpDraw->mLines = graph->mLines;
    drawPptReportPage(*mpDraw, mCells, source, {width, height});
    mpDraw->mLines.clear();
}

// ---- Opening and closing ---------------------------------------------------

void TKsWin_PPTAnalyzePreview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TKsWin_PPTAnalyzePreview::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    FormHide();
}

void TKsWin_PPTAnalyzePreview::FormShow()
{
    if (mhMainWnd && !mbNoticeOpen) {
        mbNoticeOpen = true;
        static_cast<void>(PostMessage(mhMainWnd, WM_KS_PREVIEW_SHOWN)); // a gone main window needs no notice
    }
    msbPreview->setFocus();
    mPager.open(mfRecordDepth());
    mfUpdatePageButtons();
    medPageNum->setText(QStringLiteral("1"));
    mfRedraw();
}

void TKsWin_PPTAnalyzePreview::FormHide()
{
    // A button held while the preview goes steps no more.
    mpUpDown->setEnabled(false);
    mPager.close();
    medPageNum->setText(QStringLiteral("1"));
    // However the preview goes (Close, or hidden by a screen command of the
    // main window), the main window gets its controls back.
    if (mbNoticeOpen) {
        mbNoticeOpen = false;
        if (mhMainWnd)
            static_cast<void>(
                PostMessage(mhMainWnd, WM_KS_PREVIEW_CLOSED)); // a gone main window needs no notice
    }
}

void TKsWin_PPTAnalyzePreview::mbtCloseClick()
{
    close();
}

int TKsWin_PPTAnalyzePreview::mfMsgBox(TKsWin_Msg* box, unsigned flags, const QString& detail,
                                       const QString& message)
{
    return previewMsgBox(this, mDialogs, miLang, box, flags, detail, message);
}

// ---- Printing --------------------------------------------------------------

void TKsWin_PPTAnalyzePreview::mbtPrintClick()
{
    if (!mpPrinter || !mpPrinter->isValid()) {
        mfMsgBox(nullptr, KS_MSG_ERROR | KS_MSG_CLOSE, QString(), catalogueText(miLang, kTextNoPrinter));
        return;
    }
    mbtPrint->setEnabled(false);
    // The system's printers are set up by the user first; a PDF or a test's
    // printer comes set up.
    if (auto* system = dynamic_cast<SystemPrinter*>(mpPrinter.get());
        system && !setUpPrinter(mDialogs, this, *system)) {
        mbtPrint->setEnabled(true);
        mfRedraw();
        return;
    }
    const int pageBefore = mPager.page();
    const int depth = mfRecordDepth();

    PrintJob job;
    const TPIn_Data* record = mFeed.record ? mFeed.record() : nullptr;
    job.title = record ? QFileInfo(record->mFilePath).fileName() : QString();
    job.sheetCount = mPager.pageCount(depth);
    job.drawSheet = [this, depth](int sheet, QPainter& canvas) {
        // Set for every sheet: a redraw of the screen page between sheets
        // puts the surface and the cells back to the screen's.
        mPager.showPage(sheet, depth);
        canvas.setFont(QFont(languageFontFamily(miLang)));
        mpDraw->SetResolution(mpPrinter->resolution());
        mOffsets = printerOffsetsMm(mpPrinter->resolution(), mpPrinter->physicalOffset());
        mfPrepareCells(mOffsets);
        mpDraw->mCanvas = &canvas;
        mfDrawPage(canvas.device()->width(), canvas.device()->height());
        mpDraw->mCanvas = nullptr;
        mOffsets = {};
    };
    const PrintRunResult result = mfRunPrintJob(this, mDialogs, miLang, *mpPrinter, std::move(job));

    mOffsets = {};
    // The page the page box names; the box holds the program's own numbers.
    mPager.restorePage(medPageNum->text(), pageBefore, mfRecordDepth());
    medPageNum->setText(QString::number(mPager.page() + 1));
    mbtPrint->setEnabled(true);
    mfRedraw();
    if (result.outcome == PrintOutcome::Failed)
        mfMsgBox(nullptr, KS_MSG_ERROR | KS_MSG_CLOSE, QString(), result.error);
}

// ---- Navigation ------------------------------------------------------------

void TKsWin_PPTAnalyzePreview::mfUpdatePageButtons()
{
    const bool enabled = mPager.pageButtonsEnabled(mfRecordDepth());
    msbPageNumUP->setEnabled(enabled);
    msbPageNumDOWN->setEnabled(enabled);
}

void TKsWin_PPTAnalyzePreview::mfParaChangeStep(SpeedButton button)
{
    const bool pageButton = button == SpeedButton::PageUp || button == SpeedButton::PageDown;
    if (pageButton && !msbPageNumUP->isEnabled())
        return;
    if (!mPager.step(button, mfRecordDepth()))
        return;
    medMag->setText(QString::number(mPager.zoom()));
    medPageNum->setText(QString::number(mPager.page() + 1));
    mfSetPreviewScrollRange(mPager.zoom());
    mfRedraw();
}

void TKsWin_PPTAnalyzePreview::medMagChange()
{
    mPager.setZoom(typedZoom(medMag->text()));
    medMag->setText(QString::number(mPager.zoom()));
    mfSetPreviewScrollRange(mPager.zoom());
    mfRedraw();
}

void TKsWin_PPTAnalyzePreview::medMgnChange(QLineEdit* sender)
{
    mMargins = mfTypedMargins(mMargins);
    mfShowMargins(mMargins);
    FormResize();
    if (sender)
        sender->setFocus();
}

void TKsWin_PPTAnalyzePreview::mcbHoriCenterClick()
{
    miCentring = centringCode(mcbHoriCenter->isChecked(), mcbVertCenter->isChecked());
    FormResize();
}

void TKsWin_PPTAnalyzePreview::mcbLatLonMouseDown()
{
    FormResize();
}

void TKsWin_PPTAnalyzePreview::mcbScalingMouseDown()
{
    // The box has turned already. Balloons of the record that nobody moved
    // by hand are placed afresh in the press-in report; ones moved by hand
    // are kept, and the view turns all the same.
    TPIn_Data* record = mFeed.record ? mFeed.record() : nullptr;
    if (record) {
        const bool moved =
            std::any_of(record->mBalloons.begin(), record->mBalloons.end(), [](const auto& list) {
                return std::any_of(list.begin(), list.end(), [](const TBalloon& b) { return b.mMoved != 0; });
            });
        if (!moved)
            record->ClearBalloons();
    }
    mPager.setWholePile(mcbScaling->isChecked(), mfRecordDepth());
    mfUpdatePageButtons();
    medPageNum->setText(QStringLiteral("1"));
    FormResize();
}

bool TKsWin_PPTAnalyzePreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == msbPreview->viewport() && mfWheelScroll(event))
        return true;
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

// ---- Language and layout ---------------------------------------------------

void TKsWin_PPTAnalyzePreview::mfSetLanguage(int languageBase)
{
    mfSetPreviewTexts(languageBase);
    miLang = languageBase;
    FormResize();
}

void TKsWin_PPTAnalyzePreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TKsWin_PPTAnalyzePreview::FormResize()
{
    mfPlacePreviewControls(size(), miLang);
    mfSetPreviewScrollRange(mPager.zoom());
    mfRedraw();
}
