/*
 * Builds and drives the controls of a report preview: a top bar of buttons, number boxes and arrow
 * buttons, a scroll box that holds the page image, and a bottom bar of switches.
 * mfBuildPreviewForm must run first, because every other method reads the widget pointers it sets.
 * The pile group and the re-position button exist only when that call asks for them, and the
 * helpers here skip their null pointers. mfSetPreviewTexts and mfPlacePreviewControls then caption
 * and place the controls, and mfBuildSpeedRepeat wires the arrow buttons to a repeat timer.
 * mfRunPrintJob locks both bars while a job runs behind a busy box.
 */
#include "ui/print/PreviewForm.h"

#include "core/app/MsgBoxLayout.h"
#include "core/graph/DrawGraph.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Folders.h"
#include "core/platform/RepeatingTimer.h"
#include "core/print/PreviewLayout.h"
#include "ui/widgets/KsWinMsg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>
#include <memory>

namespace talvero {

namespace {

constexpr int kTextPrint = 2613;
constexpr int kTextClose = 2614;
constexpr int kTextReposition = 2617;
constexpr int kTextViewEntire = 2618;
constexpr int kTextHideLatLon = 2619;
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
constexpr int kTextPrinting = 2611;

// Pixels the page scrolls for each wheel notch, in either direction.
constexpr int kWheelStep = 10;
// Background colour handed to the drawing surface.
constexpr std::int32_t kWhite = 0xFFFFFF;

// A right-aligned number box. The margin boxes pass false and accept any text, which
// mfTypedMargins later reads with a fallback.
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

// A small arrow button that never takes the focus, so pressing it leaves the keyboard focus where
// it was.
QToolButton* speedButton(QWidget* parent, Qt::ArrowType arrow)
{
    auto* b = new QToolButton(parent);
    b->setArrowType(arrow);
    b->setFixedSize(16, 16);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Tolerates null because the pile widgets and the re-position button stay null in a preview
// without a pile group.
void place(QWidget* w, const QRect& r)
{
    if (w)
        w->setGeometry(r);
}

// Labels and any button or check box take the caption. A null widget fails both casts and is left
// alone.
void setText(QWidget* w, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(text);
}

// Maps a pressed arrow button to the step it stands for. Any pointer that matches none of the
// first five buttons is taken as PageDown.
SpeedButton buttonOf(const PreviewForm& form, const QToolButton* b)
{
    if (b == form.msbPileNumUP)
        return SpeedButton::PileUp;
    if (b == form.msbPileNumDOWN)
        return SpeedButton::PileDown;
    if (b == form.msbMagUP)
        return SpeedButton::ZoomUp;
    if (b == form.msbMagDOWN)
        return SpeedButton::ZoomDown;
    if (b == form.msbPageNumUP)
        return SpeedButton::PageUp;
    return SpeedButton::PageDown;
}

} // namespace

// Every control is parented to a bar or to the scroll host, so Qt deletes them together with the
// form.
void PreviewForm::mfBuildPreviewForm(QWidget* form, bool pileGroup)
{
    form->setAutoFillBackground(true);
    QPalette white = form->palette();
    white.setColor(QPalette::Window, Qt::white);
    form->setPalette(white);

    mpnTopBar = new QWidget(form);
    mbtPrint = new QPushButton(mpnTopBar);
    mbtClose = new QPushButton(mpnTopBar);
    mlbMag = new QLabel(mpnTopBar);
    medMag = numberEdit(mpnTopBar, true);
    msbMagUP = speedButton(mpnTopBar, Qt::UpArrow);
    msbMagDOWN = speedButton(mpnTopBar, Qt::DownArrow);
    // Only the pile report has the pile box and its arrows; otherwise these pointers stay null.
    if (pileGroup) {
        mlbPileNum = new QLabel(mpnTopBar);
        medPileNum = numberEdit(mpnTopBar, true);
        msbPileNumUP = speedButton(mpnTopBar, Qt::UpArrow);
        msbPileNumDOWN = speedButton(mpnTopBar, Qt::DownArrow);
    }
    mlbPageNum = new QLabel(mpnTopBar);
    medPageNum = numberEdit(mpnTopBar, true);
    // The page number changes only through its arrow buttons and can never be typed.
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

    msbPreview = new QScrollArea(form);
    msbPreview->setBackgroundRole(QPalette::Mid);
    // Not resizable, so the host keeps the size mfSetPreviewScrollRange gives it and the scroll
    // bars follow that size.
    msbPreview->setWidgetResizable(false);
    // Created without a parent; setWidget hands it to the scroll area, which then owns it.
    mpnScrollHost = new QWidget;
    msbPreview->setWidget(mpnScrollHost);
    mpnPreview = new QWidget(mpnScrollHost);
    mpnPreview->setAutoFillBackground(true);
    mpnPreview->setPalette(white);
    // Leaves a 10-pixel gap between the scroll host's corner and the page.
    mpnPreview->move(10, 10);
    mimPreview = new QLabel(mpnPreview);
    mimPreview->move(0, 0);

    mpnBotBar = new QWidget(form);
    mcbScaling = new QCheckBox(mpnBotBar);
    mlbCenter = new QLabel(mpnBotBar);
    mcbHoriCenter = new QCheckBox(mpnBotBar);
    mcbVertCenter = new QCheckBox(mpnBotBar);
    mcbLatLon = new QCheckBox(mpnBotBar);
    if (pileGroup)
        mbtBlnClr = new QPushButton(mpnBotBar);
}

void PreviewForm::mfSetUpPreviewPage(TDraw_Graph& surface, const Printer* printer)
{
    surface.SetResolution(96);
    surface.SetBackColor(kWhite);
    surface.SetExternalCanvas(1);
    // If the file cannot be read, mLogo is left a null image.
    mLogo.load(pathBeside(resourceFolder(), QStringLiteral("bmp/RLOGO1.png")));
    // Without a printer there is nothing to measure: no offsets.
    if (printer && printer->isValid())
        mOffsets = printerOffsetsMm(printer->resolution(), printer->physicalOffset());
    // Puts the current margins into the four boxes, so they show values from the start.
    mfShowMargins(mMargins);
}

void PreviewForm::mfSetPreviewTexts(int languageBase)
{
    const auto text = [languageBase](int id) { return catalogueText(languageBase, id); };
    // Some pairs may hold null widgets, such as the re-position button or the pile label; setText
    // skips them.
    const std::pair<QWidget*, QString> captions[] = {
        {mbtPrint, text(kTextPrint)},         {mbtClose, text(kTextClose)},
        {mbtBlnClr, text(kTextReposition)},   {mcbScaling, text(kTextViewEntire)},
        {mcbLatLon, text(kTextHideLatLon)},   {mlbMag, text(kTextZoom) + QStringLiteral("(%)")},
        {mlbPageNum, text(kTextPage)},        {mlbMgn, text(kTextMargins) + QStringLiteral("(mm):")},
        {mlbMgn_L, text(kTextLeft)},          {mlbMgn_R, text(kTextRight)},
        {mlbMgn_T, text(kTextTop)},           {mlbMgn_B, text(kTextBottom)},
        {mlbCenter, text(kTextCentre)},       {mcbHoriCenter, text(kTextHorizontal)},
        {mcbVertCenter, text(kTextVertical)}, {mlbPileNum, text(kTextPile)},
    };
    for (const auto& [widget, caption] : captions)
        setText(widget, caption);
    const QString family = languageFontFamily(languageBase);
    // Only the family changes, so each widget keeps its own size and style. Null widgets are
    // skipped.
    for (QWidget* w : std::initializer_list<QWidget*>{
             mpnTopBar,  mpnBotBar, medMag,        medPileNum,    medPageNum, msbPreview, mcbScaling,
             mbtPrint,   mbtClose,  mbtBlnClr,     mlbMgn,        mlbMgn_T,   mlbMgn_B,   mlbMgn_L,
             mlbMgn_R,   medMgn_T,  medMgn_B,      medMgn_L,      medMgn_R,   mlbMag,     mlbPageNum,
             mlbPileNum, mlbCenter, mcbHoriCenter, mcbVertCenter, mcbLatLon}) {
        if (!w)
            continue;
        QFont f = w->font();
        f.setFamily(family);
        w->setFont(f);
    }
}

void PreviewForm::mfPlacePreviewControls(QSize client, int languageBase)
{
    // The language's pixel height is set on the number boxes first, because the box sizes below
    // are measured in these fonts.
    const int editFont = previewEditFontHeight(languageBase);
    for (QLineEdit* e : {medPileNum, medMag, medPageNum, medMgn_T, medMgn_B, medMgn_L, medMgn_R}) {
        if (!e)
            continue;
        QFont f = e->font();
        f.setPixelSize(editFont);
        e->setFont(f);
    }
    const auto hint = [](QWidget* w) { return w ? w->sizeHint() : QSize(); };
    // A box fits four digits plus 12 pixels of padding and is 8 pixels taller than the font. For
    // example, a 12-pixel font gives a box 20 pixels high.
    const QSize edit(QFontMetrics(medMag->font()).horizontalAdvance(QStringLiteral("0000")) + 12,
                     editFont + 8);
    // The margin boxes need room for only three digits.
    const QSize marginEdit(QFontMetrics(medMgn_T->font()).horizontalAdvance(QStringLiteral("000")) + 12,
                           editFont + 8);
    // Labels are as high as the boxes beside them, their text centred.
    const auto label = [&edit](QLabel* l) {
        if (!l)
            return QSize();
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return QSize(l->sizeHint().width(), edit.height());
    };
    PreviewLayoutInput in;
    in.client = client;
    in.print = hint(mbtPrint);
    in.close = hint(mbtClose);
    // All arrow buttons share the fixed 16 by 16 size set when they were created.
    in.speedButton = msbMagUP->size();
    in.magLabel = label(mlbMag);
    in.magEdit = edit;
    // The layout leaves room for the pile group only when its box was built.
    in.pileGroup = medPileNum != nullptr;
    in.pileLabel = label(mlbPileNum);
    in.pileEdit = in.pileGroup ? edit : QSize();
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
    // layoutPreview turns the measured sizes into one rectangle per control; the code below only
    // applies those rectangles.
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
    // This order must match marginRow in the layout input: the caption, then the label and box for
    // top, bottom, left and right.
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
}

void PreviewForm::mfSetPreviewScrollRange(int zoom)
{
    // The host's size sets how far the scroll box can scroll at this zoom.
    mpnScrollHost->resize(previewScrollRange(zoom));
}

void PreviewForm::mfShowPreviewPage(const QImage& page, QSize panel)
{
    // Panel and image are sized separately, so the panel can differ in size from the page image.
    mpnPreview->resize(panel);
    mimPreview->resize(page.size());
    mimPreview->setPixmap(QPixmap::fromImage(page));
}

void PreviewForm::mfShowMargins(const SidesMm& margins)
{
    medMgn_L->setText(QString::number(margins.left));
    medMgn_T->setText(QString::number(margins.top));
    medMgn_R->setText(QString::number(margins.right));
    medMgn_B->setText(QString::number(margins.bottom));
}

SidesMm PreviewForm::mfTypedMargins(const SidesMm& current) const
{
    // Each box is read on its own, so a box that is not a number keeps only its own current value.
    return {typedMargin(medMgn_L->text(), current.left), typedMargin(medMgn_T->text(), current.top),
            typedMargin(medMgn_R->text(), current.right), typedMargin(medMgn_B->text(), current.bottom)};
}

bool PreviewForm::mfWheelScroll(QEvent* event)
{
    // Any other event is left untouched for the caller.
    if (event->type() != QEvent::Wheel)
        return false;
    const auto* wheel = static_cast<QWheelEvent*>(event);
    QScrollBar* bar = msbPreview->verticalScrollBar();
    // Only the sign of the vertical turn counts. A positive turn moves up 10 pixels, and any
    // other, including a sideways turn with 0 vertical, moves down 10. The scroll bar clamps the
    // value to its range.
    bar->setValue(bar->value() + (wheel->angleDelta().y() > 0 ? -kWheelStep : kWheelStep));
    return true;
}

void PreviewForm::mfBuildSpeedRepeat(QObject* owner, std::function<void(SpeedButton)> step)
{
    // The timer is a child of owner, so owner deletes it. mpRepeat keeps a reference to the timer
    // and steps values through step.
    mpUpDown = new RepeatingTimer(SpeedRepeat::kFirstDelayMs, owner);
    mpRepeat = std::make_unique<SpeedRepeat>(*mpUpDown, std::move(step));
    // Must run after mfBuildPreviewForm has created the buttons; null pile buttons are skipped.
    for (QToolButton* b :
         {msbMagUP, msbMagDOWN, msbPileNumUP, msbPileNumDOWN, msbPageNumUP, msbPageNumDOWN}) {
        if (!b)
            continue;
        // owner is the context object, so these connections end when owner is destroyed.
        QObject::connect(b, &QToolButton::pressed, owner, [this, b] { msbParaChangeStart(b); });
        QObject::connect(b, &QToolButton::released, owner, [this, b] { msbParaChangeEnd(b); });
    }
}

void PreviewForm::msbParaChangeStart(QToolButton* sender)
{
    // Needs mfBuildSpeedRepeat to have run, since mpRepeat is dereferenced here.
    mpRepeat->press(buttonOf(*this, sender));
}

void PreviewForm::msbParaChangeEnd(QToolButton* sender)
{
    mpRepeat->release(buttonOf(*this, sender));
}

PrintRunResult PreviewForm::mfRunPrintJob(QWidget* preview, DialogProvider& dialogs, int languageBase,
                                          Printer& printer, PrintJob job)
{
    // Both bars are disabled so that nothing on the preview can change during the run.
    mpnTopBar->setEnabled(false);
    mpnBotBar->setEnabled(false);
    auto busy = std::make_unique<TKsWin_Msg>(preview, false, nullptr);
    busy->mfSetLanguage(languageBase);
    bool cancelled = false;
    // The busy box is the context object, so this connection ends when the box is deleted below.
    QObject::connect(busy->mBtnCancel, &QPushButton::clicked, busy.get(), [&cancelled] { cancelled = true; });
    const QString printing = catalogueText(languageBase, kTextPrinting);
    // Because a box is passed in, previewMsgBox shows it modeless and returns at once.
    previewMsgBox(preview, dialogs, languageBase, busy.get(), KS_MSG_INFO | KS_MSG_CANCEL, printing,
                  QString());

    if (job.title.isEmpty())
        job.title = QStringLiteral("Talvero");
    // Captures locals by reference, so it is only valid until this method returns. It returns
    // false once Cancel was clicked. For example, done 0 of 3 shows (1/3), and done 3 of 3 still
    // shows (3/3) because of the min.
    job.progress = [&busy, &cancelled, &printing](int done, int count) {
        const QString detail =
            printing + QStringLiteral(" (%1/%2)").arg(std::min(done + 1, count)).arg(count);
        busy->mfSetTexts(QString(), detail);
        // The busy box repaints and its Cancel button can be pressed.
        QCoreApplication::processEvents();
        return !cancelled;
    };
    const PrintRunResult result = runPrintJob(printer, job);

    mpnTopBar->setEnabled(true);
    mpnBotBar->setEnabled(true);
    // The busy box is hidden and deleted before the focus moves.
    busy->hide();
    busy.reset();
    // The focus goes to the preview's parent only while the preview is still shown.
    if (preview->isVisible() && preview->parentWidget())
        preview->parentWidget()->setFocus();
    return result;
}

int previewMsgBox(QWidget* preview, DialogProvider& dialogs, int languageBase, TKsWin_Msg* box,
                  unsigned flags, const QString& detail, const QString& message)
{
    std::unique_ptr<TKsWin_Msg> own;
    // Without a box, a modal one is made and owned here; it is deleted when the function returns.
    if (!box) {
        own = std::make_unique<TKsWin_Msg>(preview, true, preview);
        own->mfSetLanguage(languageBase);
        box = own.get();
    }
    box->mfSetFlags(flags);
    box->mfSetTexts(message, detail);
    // Only a box made here runs modal and returns the user's answer.
    if (own)
        return own->mfShowModal(dialogs);
    box->show();
    // repaint draws the box at once, so it is visible before the caller goes on working without
    // returning to the event loop.
    box->repaint();
    return KS_RESULT_YES;
}

} // namespace talvero
