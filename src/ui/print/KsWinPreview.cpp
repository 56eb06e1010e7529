#include "ui/print/KsWinPreview.h"

#include "core/app/MsgBoxLayout.h"
#include "core/graph/DrawGraph.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Folders.h"
#include "core/platform/MessageIds.h"
#include "core/platform/MsgEvent.h"
#include "core/platform/RepeatingTimer.h"
#include "core/print/PressInPage.h"
#include "core/print/PressInPageFrame.h"
#include "core/print/PreviewLayout.h"
#include "core/print/PrintRun.h"
#include "core/print/Printer.h"
#include "ui/print/PrinterDialog.h"
#include "ui/print/SystemPrinter.h"
#include "ui/widgets/KsWinMsg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

using namespace talvero;

namespace {

constexpr int kTextPrint = 2613;
constexpr int kTextClose = 2614;
constexpr int kTextReposition = 2617;
constexpr int kTextViewEntire = 2618;
constexpr int kTextHideLatLon = 2619;
constexpr int kTextPrinting = 2611;
constexpr int kTextNoPrinter = 2620;
constexpr int kTextMargins = 6050;
constexpr int kTextZoom = 6051;
constexpr int kTextPage = 6052;
constexpr int kTextLeft = 6053;
constexpr int kTextRight = 6054;
constexpr int kTextTop = 6055;
constexpr int kTextBottom = 6056;
constexpr int kTextCentre = 6057;
constexpr int kTextHorizontal = 6058;
constexpr int kTextVertical = 6059;
constexpr int kTextPile = 6060;

constexpr std::int32_t kWhite = 0xFFFFFF;
constexpr int kWheelStep = 10;

QLineEdit* numberEdit(QWidget* parent, bool digitsOnly)
{
    auto* edit = new QLineEdit(parent);
    edit->setAlignment(Qt::AlignRight);
    if (digitsOnly)
        // Digits only; an empty box is confirmed too and falls back.
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

QToolButton* speedButton(QWidget* parent, Qt::ArrowType arrow)
{
    auto* b = new QToolButton(parent);
    b->setArrowType(arrow);
    b->setFixedSize(16, 16);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void place(QWidget* w, const QRect& r)
{
    w->setGeometry(r);
}

} // namespace

TKsWin_Preview::TKsWin_Preview(QWidget* owner, std::uint8_t hasData, StockList* snapshots, QObject* mainWnd,
                               DialogProvider& dialogs, PreviewCaption caption,
                               std::unique_ptr<Printer> printer)
    : QWidget(owner), mDialogs(dialogs), mCaption(std::move(caption)), mpPrinter(std::move(printer)),
      mpStock(snapshots), mPager(snapshots), mpDraw(std::make_unique<TDraw_Graph>()), mhMainWnd(mainWnd)
{
    setVisible(false);
    mPager.setHasData(hasData == 1);
    mfBuildForm();
    mpDraw->SetResolution(96);
    mpDraw->SetBackColor(kWhite);
    mpDraw->SetExternalCanvas(1);
    mLogo.load(pathBeside(resourceFolder(), QStringLiteral("bmp/RLOGO1.png")));

    mPager.open();
    medPileNum->setText(QString::number(mPager.count()));
    medMag->setText(QStringLiteral("100"));
    medPageNum->setText(QStringLiteral("1"));
    mfInitHeaderCells();
    // Without a printer there is nothing to measure: no offsets.
    if (mpPrinter && mpPrinter->isValid())
        mOffsets = printerOffsetsMm(mpPrinter->resolution(), mpPrinter->physicalOffset());
    medMgn_L->setText(QString::number(mMargins.left));
    medMgn_T->setText(QString::number(mMargins.top));
    medMgn_R->setText(QString::number(mMargins.right));
    medMgn_B->setText(QString::number(mMargins.bottom));
}

TKsWin_Preview::~TKsWin_Preview() = default;

void TKsWin_Preview::mfBuildForm()
{
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    mpnTopBar = new QWidget(this);
    mbtPrint = new QPushButton(mpnTopBar);
    mbtClose = new QPushButton(mpnTopBar);
    mlbMag = new QLabel(mpnTopBar);
    medMag = numberEdit(mpnTopBar, true);
    msbMagUP = speedButton(mpnTopBar, Qt::UpArrow);
    msbMagDOWN = speedButton(mpnTopBar, Qt::DownArrow);
    mlbPileNum = new QLabel(mpnTopBar);
    medPileNum = numberEdit(mpnTopBar, true);
    msbPileNumUP = speedButton(mpnTopBar, Qt::UpArrow);
    msbPileNumDOWN = speedButton(mpnTopBar, Qt::DownArrow);
    mlbPageNum = new QLabel(mpnTopBar);
    medPageNum = numberEdit(mpnTopBar, true);
    medPageNum->setReadOnly(true);
    msbPageNumUP = speedButton(mpnTopBar, Qt::UpArrow);
    msbPageNumDOWN = speedButton(mpnTopBar, Qt::DownArrow);
    mlbMgn = new QLabel(mpnTopBar);
    mlbMgn_T = new QLabel(mpnTopBar);
    medMgn_T = numberEdit(mpnTopBar, false);
    mlbMgn_B = new QLabel(mpnTopBar);
    medMgn_B = numberEdit(mpnTopBar, false);
    mlbMgn_L = new QLabel(mpnTopBar);
    medMgn_L = numberEdit(mpnTopBar, false);
    mlbMgn_R = new QLabel(mpnTopBar);
    medMgn_R = numberEdit(mpnTopBar, false);

    msbPreview = new QScrollArea(this);
    msbPreview->setBackgroundRole(QPalette::Mid);
    msbPreview->setWidgetResizable(false);
    mpnScrollHost = new QWidget;
    msbPreview->setWidget(mpnScrollHost);
    mpnPreview = new QWidget(mpnScrollHost);
    mpnPreview->setAutoFillBackground(true);
    mpnPreview->setPalette(white);
    mpnPreview->move(10, 10);
    mimPreview = new QLabel(mpnPreview);
    mimPreview->move(0, 0);
    msbPreview->viewport()->installEventFilter(this);

    mpnBotBar = new QWidget(this);
    mcbScaling = new QCheckBox(mpnBotBar);
    mlbCenter = new QLabel(mpnBotBar);
    mcbHoriCenter = new QCheckBox(mpnBotBar);
    mcbVertCenter = new QCheckBox(mpnBotBar);
    mcbLatLon = new QCheckBox(mpnBotBar);
    mbtBlnClr = new QPushButton(mpnBotBar);
    // The whole-pile view and the balloons come with the report page's
    // contents; until then their controls stay off.
    mcbScaling->setEnabled(false);
    mbtBlnClr->setEnabled(false);

    mpUpDown = new RepeatingTimer(SpeedRepeat::kFirstDelayMs, this);
    mpRepeat = std::make_unique<SpeedRepeat>(*mpUpDown, [this](SpeedButton b) { mfParaChangeStep(b); });

    connect(mbtClose, &QPushButton::clicked, this, [this] { mbtCloseClick(); });
    connect(mbtPrint, &QPushButton::clicked, this, [this] { mbtPrintClick(); });
    for (QLineEdit* edit : {medMag, medPileNum})
        connect(edit, &QLineEdit::returnPressed, this, [this, edit] { medMagChange(edit); });
    for (QLineEdit* edit : {medMgn_T, medMgn_B, medMgn_L, medMgn_R})
        connect(edit, &QLineEdit::returnPressed, this, [this, edit] { medMgnChange(edit); });
    for (QCheckBox* box : {mcbHoriCenter, mcbVertCenter})
        connect(box, &QCheckBox::clicked, this, [this] { mcbHoriCenterClick(); });
    connect(mcbLatLon, &QCheckBox::clicked, this, [this] { mcbLatLonMouseDown(); });
    for (QToolButton* b :
         {msbMagUP, msbMagDOWN, msbPileNumUP, msbPileNumDOWN, msbPageNumUP, msbPageNumDOWN}) {
        connect(b, &QToolButton::pressed, this, [this, b] { msbParaChangeStart(b); });
        connect(b, &QToolButton::released, this, [this, b] { msbParaChangeEnd(b); });
    }
}

void TKsWin_Preview::mfSetHasData(std::uint8_t flag)
{
    mPager.setHasData(flag == 1);
}

// ---- Page ------------------------------------------------------------------

void TKsWin_Preview::mfInitHeaderCells()
{
    mCells = pressInPageCells();
}

void TKsWin_Preview::mfFitCellsToMargins(const SidesMm& margins, const SidesMm& offsets, int centring)
{
    fitCellsToMargins(mCells, margins, offsets, centring);
}

void TKsWin_Preview::mfApplyMargins(const SidesMm& margins, const SidesMm& offsets, int centring)
{
    mfInitHeaderCells();
    mfFitCellsToMargins(margins, offsets, centring);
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
    mpnPreview->resize(page);
    mPageImage = QImage(page + QSize(1, 1), QImage::Format_RGB32);
    mPageImage.fill(Qt::white);
    mimPreview->resize(mPageImage.size());
    mpDraw->SetResolution(96.0 * mPager.zoom() / 100);
    mfInitHeaderCells();
    mfFitCellsToMargins(mMargins, mOffsets, miCentring);
    // The offsets serve one fitting after they were measured; the screen
    // page is fitted without them.
    mOffsets = {};
    mfApplyMargins(mMargins, mOffsets, miCentring);
    {
        QPainter canvas(&mPageImage);
        mfDrawPage(canvas, page.width(), page.height(), false);
    }
    mimPreview->setPixmap(QPixmap::fromImage(mPageImage));
    ++miRedrawCount;
    if (isVisible() && msbPreview->isVisible())
        msbPreview->setFocus();
}

void TKsWin_Preview::mfDrawPage(QPainter& canvas, int width, int height, bool print)
{
    mpDraw->mCanvas = &canvas;
    mpDraw->SetWidth(width);
    mpDraw->SetHeight(height);
    TStockData* shot = mPager.current();
    if (shot) {
        PressInPage page;
        page.snapshot = shot;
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
    FormShow();
}

void TKsWin_Preview::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    FormHide();
}

void TKsWin_Preview::FormShow()
{
    if (mCaption.get)
        msSavedCaption = mCaption.get();
    if (mhMainWnd && !mbNoticeOpen) {
        mbNoticeOpen = true;
        static_cast<void>(PostMessage(mhMainWnd, WM_KS_PREVIEW_SHOWN)); // a gone main window needs no notice
    }
    msbPreview->setFocus();
    mPager.open();
    medPileNum->setText(QString::number(mPager.pile() + 1));
    if (mPager.hasData()) {
        // Balloons are placed afresh on every opening; a snapshot without a
        // record has none.
        for (const auto& s : *mpStock) {
            if (s && s->mpPileData)
                s->mpPileData->ClearBalloons();
        }
    }
    mfUpdateButtons();
    medPageNum->setText(QStringLiteral("1"));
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
    if (!mpPrinter || !mpPrinter->isValid()) {
        mfMsgBox(nullptr, KS_MSG_ERROR | KS_MSG_CLOSE, QString(), catalogueText(miLang, kTextNoPrinter));
        return;
    }
    mbtPrint->setEnabled(false);
    // The system's printers are set up by the user first; a PDF or a test's
    // printer comes set up.
    if (auto* system = dynamic_cast<SystemPrinter*>(mpPrinter.get());
        system && !setUpPrinter(mDialogs, this, *system)) {
        mfUpdateButtons();
        mfRedraw();
        return;
    }
    const int pileBefore = mPager.pile();
    const int pageBefore = mPager.page();
    mpnTopBar->setEnabled(false);
    mpnBotBar->setEnabled(false);

    const std::vector<ReportSheet> sheets = mPager.sheets();
    auto busy = std::make_unique<TKsWin_Msg>(this, false, nullptr);
    busy->mfSetLanguage(miLang);
    bool cancelled = false;
    connect(busy->mBtnCancel, &QPushButton::clicked, busy.get(), [&cancelled] { cancelled = true; });
    const QString printing = catalogueText(miLang, kTextPrinting);
    mfMsgBox(busy.get(), KS_MSG_INFO | KS_MSG_CANCEL, printing, QString());

    PrintJob job;
    const TStockData* first = mpStock->empty() ? nullptr : mpStock->front().get();
    job.title = first && first->mpPileData ? QFileInfo(first->mpPileData->mFilePath).fileName() : QString();
    if (job.title.isEmpty())
        job.title = QStringLiteral("Talvero");
    job.sheetCount = static_cast<int>(sheets.size());
    job.drawSheet = [this, &sheets](int i, QPainter& canvas) {
        mfPrintSheet(sheets[static_cast<std::size_t>(i)], canvas);
    };
    job.progress = [&busy, &cancelled, &printing](int done, int count) {
        const QString detail =
            printing + QStringLiteral(" (%1/%2)").arg(std::min(done + 1, count)).arg(count);
        busy->mfSetTexts(QString(), detail);
        // The busy box repaints and its Cancel button can be pressed.
        QCoreApplication::processEvents();
        return !cancelled;
    };
    const PrintRunResult result = runPrintJob(*mpPrinter, job);

    mpnTopBar->setEnabled(true);
    mpnBotBar->setEnabled(true);
    busy->hide();
    busy.reset();
    if (isVisible() && parentWidget())
        parentWidget()->setFocus();
    // The view the boxes name; a box emptied by the user keeps the view of
    // before the run.
    mPager.restoreView(medPileNum->text(), medPageNum->text(), pileBefore, pageBefore);
    mfShowNumbers();
    mOffsets = {};
    mfApplyMargins(mMargins, mOffsets, miCentring);
    mfUpdateButtons();
    mfRedraw();
    if (result.outcome == PrintOutcome::Failed)
        mfMsgBox(nullptr, KS_MSG_ERROR | KS_MSG_CLOSE, QString(), result.error);
}

void TKsWin_Preview::mfPrintSheet(const ReportSheet& sheet, QPainter& canvas)
{
    // Every page of a pile is drawn on screen before the pile is printed.
    if (sheet.page == 0) {
        mPager.showPage(sheet.pile, 0);
        for (int page = 0; page < mfPageCount(); ++page) {
            mPager.showPage(sheet.pile, page);
            mfRedraw();
        }
    }
    mPager.showPage(sheet.pile, sheet.page);
    mpDraw->SetResolution(mpPrinter->resolution());
    mOffsets = printerOffsetsMm(mpPrinter->resolution(), mpPrinter->physicalOffset());
    mfApplyMargins(mMargins, mOffsets, miCentring);
    mfDrawPage(canvas, canvas.device()->width(), canvas.device()->height(), true);
    mOffsets = {};
}

int TKsWin_Preview::mfMsgBox(TKsWin_Msg* box, unsigned flags, const QString& detail, const QString& message)
{
    std::unique_ptr<TKsWin_Msg> own;
    if (!box) {
        own = std::make_unique<TKsWin_Msg>(this, true, this);
        own->mfSetLanguage(miLang);
        box = own.get();
    }
    box->mfSetFlags(flags);
    box->mfSetTexts(message, detail);
    if (own)
        return own->mfShowModal(mDialogs);
    box->show();
    box->repaint();
    return KS_RESULT_YES;
}

// ---- Navigation ------------------------------------------------------------

void TKsWin_Preview::mfUpdateButtons()
{
    // Without a pile record there is only the empty page: nothing to page
    // through and nothing to print.
    const bool record = mPager.currentHasRecord();
    msbPileNumUP->setEnabled(mPager.pileButtonsEnabled());
    msbPileNumDOWN->setEnabled(mPager.pileButtonsEnabled());
    msbPageNumUP->setEnabled(record && mPager.pageButtonsEnabled());
    msbPageNumDOWN->setEnabled(record && mPager.pageButtonsEnabled());
    // Without a printer Print tells that there is none.
    mbtPrint->setEnabled(mPager.anyRecord());
}

void TKsWin_Preview::mfShowNumbers()
{
    medPileNum->setText(QString::number(mPager.pile() + 1));
    medPageNum->setText(QString::number(mPager.page() + 1));
    medMag->setText(QString::number(mPager.zoom()));
}

void TKsWin_Preview::mfSetScrollRanges()
{
    mpnScrollHost->resize(previewScrollRange(mPager.zoom()));
}

SpeedButton TKsWin_Preview::mfButtonOf(QToolButton* b) const
{
    if (b == msbPileNumUP)
        return SpeedButton::PileUp;
    if (b == msbPileNumDOWN)
        return SpeedButton::PileDown;
    if (b == msbMagUP)
        return SpeedButton::ZoomUp;
    if (b == msbMagDOWN)
        return SpeedButton::ZoomDown;
    if (b == msbPageNumUP)
        return SpeedButton::PageUp;
    return SpeedButton::PageDown;
}

void TKsWin_Preview::msbParaChangeStart(QToolButton* sender)
{
    mpRepeat->press(mfButtonOf(sender));
}

void TKsWin_Preview::msbParaChangeEnd(QToolButton* sender)
{
    mpRepeat->release(mfButtonOf(sender));
}

void TKsWin_Preview::mfParaChangeStep(SpeedButton button)
{
    const bool pileButton = button == SpeedButton::PileUp || button == SpeedButton::PileDown;
    if (pileButton) {
        QToolButton* pressed = button == SpeedButton::PileUp ? msbPileNumUP : msbPileNumDOWN;
        if (!pressed->isEnabled())
            return;
        msbPileNumUP->setEnabled(false);
        msbPileNumDOWN->setEnabled(false);
    }
    if ((button == SpeedButton::PageUp || button == SpeedButton::PageDown) && !msbPageNumUP->isEnabled())
        return;
    if (mPager.step(button)) {
        mfShowNumbers();
        mfUpdateButtons();
        mfSetScrollRanges();
        mfRedraw();
    }
    if (pileButton) {
        mfUpdateButtons();
        if (mCaption.showFile && mPager.current() && mPager.current()->mpPileData)
            mCaption.showFile(mPager.current()->mpPileData->mFilePath);
    }
}

void TKsWin_Preview::medMagChange(QLineEdit* sender)
{
    if (sender == medMag) {
        mPager.setZoom(typedZoom(medMag->text()));
        medMag->setText(QString::number(mPager.zoom()));
        mfSetScrollRanges();
        mfRedraw();
        return;
    }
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
    mfSetScrollRanges();
    mfRedraw();
}

void TKsWin_Preview::medMgnChange(QLineEdit* sender)
{
    const SidesMm margins{
        typedMargin(medMgn_L->text(), mMargins.left), typedMargin(medMgn_T->text(), mMargins.top),
        typedMargin(medMgn_R->text(), mMargins.right), typedMargin(medMgn_B->text(), mMargins.bottom)};
    mfApplyMargins(margins, mOffsets, miCentring);
    mMargins = margins;
    medMgn_L->setText(QString::number(margins.left));
    medMgn_T->setText(QString::number(margins.top));
    medMgn_R->setText(QString::number(margins.right));
    medMgn_B->setText(QString::number(margins.bottom));
    FormResize();
    if (sender)
        sender->setFocus();
}

void TKsWin_Preview::mcbHoriCenterClick()
{
    miCentring = centringCode(mcbHoriCenter->isChecked(), mcbVertCenter->isChecked());
    mfApplyMargins(mMargins, mOffsets, miCentring);
    FormResize();
}

void TKsWin_Preview::mcbLatLonMouseDown()
{
    FormResize();
}

bool TKsWin_Preview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == msbPreview->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        QScrollBar* bar = msbPreview->verticalScrollBar();
        bar->setValue(bar->value() + (wheel->angleDelta().y() > 0 ? -kWheelStep : kWheelStep));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Language and layout ---------------------------------------------------

void TKsWin_Preview::mfSetLanguage(int languageBase)
{
    const auto text = [languageBase](int id) { return catalogueText(languageBase, id); };
    mbtPrint->setText(text(kTextPrint));
    mbtClose->setText(text(kTextClose));
    mbtBlnClr->setText(text(kTextReposition));
    mcbScaling->setText(text(kTextViewEntire));
    mcbLatLon->setText(text(kTextHideLatLon));
    mlbMag->setText(text(kTextZoom) + QStringLiteral("(%)"));
    mlbPageNum->setText(text(kTextPage));
    mlbMgn->setText(text(kTextMargins) + QStringLiteral("(mm):"));
    mlbMgn_L->setText(text(kTextLeft));
    mlbMgn_R->setText(text(kTextRight));
    mlbMgn_T->setText(text(kTextTop));
    mlbMgn_B->setText(text(kTextBottom));
    mlbCenter->setText(text(kTextCentre));
    mcbHoriCenter->setText(text(kTextHorizontal));
    mcbVertCenter->setText(text(kTextVertical));
    mlbPileNum->setText(text(kTextPile));
    miLang = languageBase;
    const QString family = languageFontFamily(languageBase);
    for (QWidget* w : std::initializer_list<QWidget*>{
             mpnTopBar,  mpnBotBar, medMag,        medPileNum,    medPageNum, msbPreview, mcbScaling,
             mbtPrint,   mbtClose,  mbtBlnClr,     mlbMgn,        mlbMgn_T,   mlbMgn_B,   mlbMgn_L,
             mlbMgn_R,   medMgn_T,  medMgn_B,      medMgn_L,      medMgn_R,   mlbMag,     mlbPageNum,
             mlbPileNum, mlbCenter, mcbHoriCenter, mcbVertCenter, mcbLatLon}) {
        QFont f = w->font();
        f.setFamily(family);
        w->setFont(f);
    }
    FormResize();
}

void TKsWin_Preview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TKsWin_Preview::FormResize()
{
    const int editFont = previewEditFontHeight(miLang);
    for (QLineEdit* e : {medPileNum, medMag, medPageNum, medMgn_T, medMgn_B, medMgn_L, medMgn_R}) {
        QFont f = e->font();
        f.setPixelSize(editFont);
        e->setFont(f);
    }
    const auto hint = [](QWidget* w) { return w->sizeHint(); };
    const QSize edit(QFontMetrics(medMag->font()).horizontalAdvance(QStringLiteral("0000")) + 12,
                     editFont + 8);
    const QSize marginEdit(QFontMetrics(medMgn_T->font()).horizontalAdvance(QStringLiteral("000")) + 12,
                           editFont + 8);
    // Labels are as high as the boxes beside them, their text centred.
    const auto label = [&edit](QLabel* l) {
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return QSize(l->sizeHint().width(), edit.height());
    };
    PreviewLayoutInput in;
    in.client = size();
    in.print = hint(mbtPrint);
    in.close = hint(mbtClose);
    in.speedButton = msbMagUP->size();
    in.magLabel = label(mlbMag);
    in.magEdit = edit;
    in.pileLabel = label(mlbPileNum);
    in.pileEdit = edit;
    in.pageLabel = label(mlbPageNum);
    in.pageEdit = edit;
    in.marginRow = {label(mlbMgn),   label(mlbMgn_T), marginEdit,      label(mlbMgn_B), marginEdit,
                    label(mlbMgn_L), marginEdit,      label(mlbMgn_R), marginEdit};
    in.scaling = hint(mcbScaling);
    in.centreLabel = hint(mlbCenter);
    in.horizontal = hint(mcbHoriCenter);
    in.vertical = hint(mcbVertCenter);
    in.latLon = hint(mcbLatLon);
    in.reposition = hint(mbtBlnClr);
    const PreviewPlaces p = layoutPreview(in);

    place(mpnTopBar, p.topBar);
    place(mbtPrint, p.print);
    place(mbtClose, p.close);
    const auto placeSpin = [](const SpinPlaces& s, QLabel* l, QLineEdit* e, QToolButton* up,
                              QToolButton* down) {
        place(l, s.label);
        place(e, s.edit);
        place(up, s.up);
        place(down, s.down);
    };
    placeSpin(p.mag, mlbMag, medMag, msbMagUP, msbMagDOWN);
    placeSpin(p.pile, mlbPileNum, medPileNum, msbPileNumUP, msbPileNumDOWN);
    placeSpin(p.page, mlbPageNum, medPageNum, msbPageNumUP, msbPageNumDOWN);
    const std::array<QWidget*, kMarginRowCount> row{mlbMgn,   mlbMgn_T, medMgn_T, mlbMgn_B, medMgn_B,
                                                    mlbMgn_L, medMgn_L, mlbMgn_R, medMgn_R};
    for (std::size_t i = 0; i < row.size(); ++i)
        place(row[i], p.marginRow[i]);
    place(mpnBotBar, p.bottomBar);
    place(mcbScaling, p.scaling);
    place(mlbCenter, p.centreLabel);
    place(mcbHoriCenter, p.horizontal);
    place(mcbVertCenter, p.vertical);
    place(mcbLatLon, p.latLon);
    place(mbtBlnClr, p.reposition);
    place(msbPreview, p.pageArea);
    mfSetScrollRanges();
    mfRedraw();
}
