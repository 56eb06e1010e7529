/*
 * Shows a window that draws, against depth, the current pile's press-in columns next to the
 * estimated ground, with a title bar, a drop menu, a colour legend and a vertical scroll bar.
 * Resize, show, language, mode and value changes all end in FormResize. FormResize lays the
 * widgets out through layoutPptWindow, fits the caption and title fonts, and finishes with mfDraw.
 * mfDraw updates the axis steps and depth window in the shared settings, then paints through the
 * graph window's surface, which holds this window's painter only while drawPptGraphs runs. The
 * display mode and value choice are copied into the settings whenever they change.
 */
#include "ui/soil/KsWinPPTAnal.h"

#include "core/app/MsgBoxLayout.h"
#include "core/data/PInData.h"
#include "core/graph/DrawGraph.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Colour.h"
#include "core/platform/Folders.h"
#include "core/ppt/PptGraphAxes.h"
#include "core/ppt/PptResultFile.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"
#include "ui/graph/GraphImage.h"
#include "ui/graph/KsWinGraph.h"
#include "ui/widgets/DialogProvider.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"

#include <QCursor>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>

using namespace talvero;

namespace {

// Starting client size set by the constructor; every later placement comes from layoutPptWindow
// for the actual size.
constexpr int kClientWidth = 760;
constexpr int kClientHeight = 736;
constexpr std::int32_t kHeaderColour = 16744448; // red 0, green 128, blue 255

// Catalogue ids; each is looked up with catalogueText in the current LanguageBase, so the shown
// text follows mfSetLanguage.
constexpr int kTextMenu = 5209;
constexpr int kTextSave = 5211;
constexpr int kTextSaveAs = 5212;
constexpr int kTextPrint = 5214;
constexpr int kTextTitle = 6010;
// Indexed by the display mode itself through modeIndex, so the in-range modes must fall within
// these three entries.
constexpr int kTextModes[] = {6011, 6012, 6013};
constexpr int kTextSoilClasses = 6014;
constexpr int kTextNValue = 6015;
constexpr int kTextSwitchDisplay = 6016;
constexpr int kTextQcValue = 6023;
constexpr int kTextForce = 2700;
constexpr int kTextTime = 2344;
constexpr int kTextTorque = 2366;
constexpr int kTextSaveFailed = 60;
constexpr const char kCsvFilter[] = "(*.csv)|*.csv;";

// Button pictures live under the resource folder's bmp subfolder; "Menu" becomes bmp/Menu beside
// that folder.
QString picturePath(const char* name)
{
    return pathBeside(resourceFolder(), QStringLiteral("bmp/") + QLatin1String(name));
}

// Without autoFillBackground the palette's Window colour would not be painted behind the widget.
void setBackground(QWidget* w, const QColor& colour)
{
    w->setAutoFillBackground(true);
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, colour);
    w->setPalette(palette);
}

void setFamilyAndHeight(QWidget* w, const QString& family, int height)
{
    QFont font = w->font();
    font.setFamily(family);
    setFontHeight(font, height);
    w->setFont(font);
}

// An out-of-range mode, for example one the main window wrote directly into DisplayMode, reads as
// Standard, so the title lookup never indexes past kTextModes.
int modeIndex(int mode)
{
    return mode >= kPptStandard && mode <= kPptVantor ? mode : kPptStandard;
}

} // namespace

// Surface, settings and soil column must be valid on entry, because mfSetLanguage already runs
// FormResize and therefore mfDraw inside the constructor.
TKsWin_PPTAnalyze::TKsWin_PPTAnalyze(QWidget* owner, TDraw_Graph* surface, TPIn_Histogram* soilColumn,
                                     TNVOXSetup* settings, TKsWin_Graph* graph, DialogProvider& dialogs)
    : QWidget(owner), Settings(settings), SoilColumn(soilColumn), Surface(surface), mGraph(graph),
      mDialogs(dialogs)
{
    resize(kClientWidth, kClientHeight);
    setBackground(this, Qt::white);
    // The components come before the buttons, because the buttons are parented on the title label
    // and the drop bar made here.
    mfMakeComponents();
    // The estimation passes keep filling the surface's lines; what it draws
    // goes onto this window's image.
    Surface->SetExternalCanvas(1);
    mfMakeButtons();

    msdSave.save = true;
    msdSave.confirmOverwrite = true;
    msdSave.defaultSuffix = QStringLiteral("csv");
    msdSave.filter = QLatin1String(kCsvFilter);

    // Needs the buttons to exist, since it sets their captions; DisplayMode and ValueSel still
    // hold their in-class defaults at this point.
    mfSetLanguage(kLangJapanese);
    DisplayMode = kPptStandard;
    ValueSel = kPptShowN;
    // The settings mirror the mode and value choice from the start, as each later change also
    // writes them.
    Settings->PptMode = DisplayMode;
    Settings->PptDisplaySwitch = ValueSel;
    InDraw = false;
    DepthStart = 0;
    DepthEnd = 2000;
    hide();
}

TKsWin_PPTAnalyze::~TKsWin_PPTAnalyze()
{
    // The buttons first: their panels belong to the window's panels.
    mOwnedButtons.clear();
    // mfDraw already resets this after each drawing; clearing it again leaves the surface pointing
    // at no painter of this window.
    Surface->mCanvas = nullptr;
}

void TKsWin_PPTAnalyze::mfMakeComponents()
{
    auto* title = new QLabel(this);
    setBackground(title, colourOf(kHeaderColour));
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(titlePalette);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mpnBigLabel = title;

    mimAnal = new GraphImage(this);

    msbAnal = new QScrollBar(Qt::Vertical, this);
    msbAnal->setFocusPolicy(Qt::NoFocus);
    // Arrow steps and page steps move the bar by the same 100.
    msbAnal->setSingleStep(100);
    msbAnal->setPageStep(100);
    // Only the user moves the bar through this signal: the window sets it
    // with its signals blocked.
    connect(msbAnal, &QScrollBar::valueChanged, this, [this](int) { msbAnalScroll(); });

    mpnLegend = new QFrame(this);
    mpnLegend->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    mpnLegend->setLineWidth(1);
    setBackground(mpnLegend, Qt::white);
    // Each legend entry is a colour swatch, a name label and a hidden edit that FormResize puts on
    // the label's own rectangle, so a name is edited in place; all three are watched by this
    // window's event filter.
    for (int i = 0; i < kLegendEntries; ++i) {
        auto* colour = new QWidget(mpnLegend);
        setBackground(colour, Qt::white);
        colour->installEventFilter(this);
        mpnLgdCol[static_cast<std::size_t>(i)] = colour;
        auto* name = new QLabel(mpnLegend);
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        name->installEventFilter(this);
        mlbLgdName[static_cast<std::size_t>(i)] = name;
        auto* edit = new QLineEdit(mpnLegend);
        edit->hide();
        edit->installEventFilter(this);
        // editingFinished also fires when a focused edit loses focus on being hidden; the
        // visibility test keeps an edit that is already closed from being handled twice.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            if (edit->isVisible())
                medLgdNameExit(edit);
        });
        medLgdName[static_cast<std::size_t>(i)] = edit;
    }

    // The drop menu bar uses the header colour and is also watched by the event filter.
    mpnDropBar = new QWidget(this);
    setBackground(mpnDropBar, colourOf(kHeaderColour));
    mpnDropBar->installEventFilter(this);
}

// The unique_ptr in mOwnedButtons keeps each button at one address, so the returned pointer stays
// valid as the vector grows. The 10 by 10 size at the origin holds only until FormResize places
// the button.
TKsBtn* TKsWin_PPTAnalyze::mfNewButton(QWidget* parent, const char* picture,
                                       const std::function<void(TKsBtn*)>& onClick)
{
    auto& button = mOwnedButtons.emplace_back(std::make_unique<TKsBtn>(parent));
    button->ToggleMode = false;
    button->SetHeight(10);
    button->SetWidth(10);
    button->SetTop(0);
    button->SetLeft(0);
    button->LoadPictures(picturePath(picture));
    QFont font = button->CaptionFont();
    font.setBold(true);
    button->SetCaptionFont(font);
    button->GetCaptionLabel()->setAlignment(Qt::AlignCenter);
    button->SetOnClick(onClick);
    return button.get();
}

// Save and Save as share mfSaveClick, which tells them apart by the sender; the two Menu buttons
// both toggle the drop bar.
void TKsWin_PPTAnalyze::mfMakeButtons()
{
    mbtSwitchDisplay = mfNewButton(mpnBigLabel, "Default", [this](TKsBtn* b) { mfSwitchDisplay(b); });
    mbtValueGraph = mfNewButton(mpnBigLabel, "Default", [this](TKsBtn* b) { mfToggleValueGraph(b); });
    mbtMenu = mfNewButton(mpnBigLabel, "Menu", [this](TKsBtn* b) { mfMenuClick(b); });
    // On the title bar, whose white text the captions would take over.
    for (TKsBtn* header : {mbtSwitchDisplay, mbtValueGraph, mbtMenu}) {
        QPalette palette = header->GetCaptionLabel()->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        header->GetCaptionLabel()->setPalette(palette);
    }
    mbtDropMenu = mfNewButton(mpnDropBar, "Menu", [this](TKsBtn* b) { mfMenuClick(b); });
    mbtDropSave = mfNewButton(mpnDropBar, "Default", [this](TKsBtn* b) { mfSaveClick(b); });
    mbtDropSaveAs = mfNewButton(mpnDropBar, "Default", [this](TKsBtn* b) { mfSaveClick(b); });
    mbtDropPrint = mfNewButton(mpnDropBar, "Default", [this](TKsBtn* b) { mfPrintClick(b); });
    // Leaving any drop button asks DropMenuMouseLeave whether the cursor has also left the bar, so
    // moving from one button to the next keeps the menu open.
    for (TKsBtn* drop : {mbtDropMenu, mbtDropSave, mbtDropSaveAs, mbtDropPrint})
        drop->OnMouseLeave = [this](TKsBtn*) { DropMenuMouseLeave(); };
    // Raised so the bar, once shown, covers the graph image below it.
    mpnDropBar->raise();
    mpnDropBar->hide();
}

double TKsWin_PPTAnalyze::mfFontFactor() const
{
    return pptFontFactor(LanguageBase);
}

double TKsWin_PPTAnalyze::mfLabelOffsetFactor() const
{
    return pptLabelOffsetFactor(LanguageBase);
}

// Bold, in the language's family, at the height FormResize takes from the menu button's place; the
// canvas text is both measured and drawn in this font.
QFont TKsWin_PPTAnalyze::mfCanvasFont() const
{
    QFont font(languageFontFamily(LanguageBase));
    font.setBold(true);
    setFontHeight(font, mCaptionFontHeight);
    return font;
}

// Only the font families change here; heights are set by FormResize at the end, because the layout
// itself depends on the language.
void TKsWin_PPTAnalyze::mfSetLanguage(int languageBase)
{
    LanguageBase = languageBase;
    mbtMenu->SetCaption(catalogueText(languageBase, kTextMenu));
    mbtDropMenu->SetCaption(catalogueText(languageBase, kTextMenu));
    mbtDropSave->SetCaption(catalogueText(languageBase, kTextSave));
    mbtDropSaveAs->SetCaption(catalogueText(languageBase, kTextSaveAs));
    mbtDropPrint->SetCaption(catalogueText(languageBase, kTextPrint));
    mbtSwitchDisplay->SetCaption(catalogueText(languageBase, kTextSwitchDisplay));
    // The value button names what it switches to.
    mbtValueGraph->SetCaption(
        catalogueText(languageBase, ValueSel == kPptShowN ? kTextQcValue : kTextNValue));
    msdSave.title = catalogueText(languageBase, kTextSaveAs);
    mfUpdateTitle();
    mfUpdateColumnTitles();

    const QString family = languageFontFamily(languageBase);
    for (const auto& button : mOwnedButtons) {
        QFont font = button->CaptionFont();
        font.setFamily(family);
        button->SetCaptionFont(font);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{mpnBigLabel}) {
        QFont font = w->font();
        font.setFamily(family);
        w->setFont(font);
    }
    for (int i = 0; i < kLegendEntries; ++i) {
        for (QWidget* w : {static_cast<QWidget*>(mlbLgdName[static_cast<std::size_t>(i)]),
                           static_cast<QWidget*>(medLgdName[static_cast<std::size_t>(i)])}) {
            QFont font = w->font();
            font.setFamily(family);
            w->setFont(font);
        }
    }
    FormResize();
}

void TKsWin_PPTAnalyze::mfUpdateTitle()
{
    // For example " <title> (<mode name>)", with the mode name chosen through modeIndex.
    mpnBigLabel->setText(QLatin1Char(' ') + catalogueText(LanguageBase, kTextTitle) + QStringLiteral(" (")
                         + catalogueText(LanguageBase, kTextModes[modeIndex(DisplayMode)])
                         + QLatin1Char(')'));
}

void TKsWin_PPTAnalyze::mfUpdateColumnTitles()
{
    // The first column is always force. Standard adds time, soil classes and N or qc; the other
    // modes add torque, time and N.
    ColumnTitles[0] = catalogueText(LanguageBase, kTextForce);
    if (DisplayMode == kPptStandard) {
        ColumnTitles[1] = catalogueText(LanguageBase, kTextTime);
        ColumnTitles[2] = catalogueText(LanguageBase, kTextSoilClasses);
        ColumnTitles[3] = catalogueText(LanguageBase, ValueSel == kPptShowN ? kTextNValue : kTextQcValue);
    } else {
        ColumnTitles[1] = catalogueText(LanguageBase, kTextTorque);
        ColumnTitles[2] = catalogueText(LanguageBase, kTextTime);
        ColumnTitles[3] = catalogueText(LanguageBase, kTextNValue);
    }
}

void TKsWin_PPTAnalyze::mfNextDisplayMode()
{
    // Cycles the modes in order, so after kPptVantor it returns to kPptStandard.
    DisplayMode = static_cast<std::int16_t>(DisplayMode < kPptVantor ? DisplayMode + 1 : kPptStandard);
    const bool standard = DisplayMode == kPptStandard;
    // The value button and the legend belong to Standard only.
    mbtValueGraph->SetVisible(standard);
    mfUpdateTitle();
    mfUpdateColumnTitles();
    mpnLegend->setVisible(standard);
    Settings->PptMode = DisplayMode;
    FormResize();
}

void TKsWin_PPTAnalyze::mfSwitchDisplay(TKsBtn*)
{
    mfNextDisplayMode();
}

void TKsWin_PPTAnalyze::mfToggleValueGraph(TKsBtn*)
{
    ValueSel = static_cast<std::int16_t>(ValueSel == kPptShowN ? kPptShowQc : kPptShowN);
    mbtValueGraph->SetCaption(
        catalogueText(LanguageBase, ValueSel == kPptShowN ? kTextQcValue : kTextNValue));
    Settings->PptDisplaySwitch = ValueSel;
    // Outside Standard the fourth column is fixed at N, so only Standard's title follows the
    // choice.
    if (DisplayMode == kPptStandard)
        ColumnTitles[3] = catalogueText(LanguageBase, ValueSel == kPptShowN ? kTextNValue : kTextQcValue);
    FormResize();
}

void TKsWin_PPTAnalyze::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TKsWin_PPTAnalyze::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

// Layout and drawing come first, then the legend is loaded.
void TKsWin_PPTAnalyze::FormShow()
{
    FormResize();
    mfLoadLegend();
}

void TKsWin_PPTAnalyze::FormResize()
{
    const int CW = width();
    const int CH = height();
    // The style's scroll bar width is passed in so the layout can leave room for the bar.
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, msbAnal);
    mPlaces = layoutPptWindow(CW, CH, LanguageBase, barWidth);
    const PptWindowPlaces& p = mPlaces;

    mpnBigLabel->setGeometry(p.titleBar);
    // The family and full height are set first, because the title fit below measures with the
    // label's current font.
    setFamilyAndHeight(mpnBigLabel, languageFontFamily(LanguageBase), p.titleFontHeight);
    placeButton(mbtMenu, p.menu);
    placeButton(mbtSwitchDisplay, p.switchDisplay);
    placeButton(mbtValueGraph, p.valueGraph);
    mpnDropBar->setGeometry(p.dropBar);
    const std::array<TKsBtn*, kPptDropButtons> drops = {mbtDropMenu, mbtDropSave, mbtDropSaveAs,
                                                        mbtDropPrint};
    for (std::size_t i = 0; i < drops.size(); ++i)
        placeButton(drops[i], p.dropButtons[i]);
    // A caption wider than its label shrinks until it shows whole.
    for (const auto& button : mOwnedButtons) {
        QFont font = button->CaptionFont();
        const int fitted = fitFontHeight(font, QFontMetrics(font).height(), button->Caption(),
                                         button->GetCaptionLabel()->width());
        setFontHeight(font, fitted);
        button->SetCaptionFont(font);
    }

    mpnLegend->setGeometry(p.legend);
    const QRect legendInside = mpnLegend->contentsRect();
    const PptLegendPlaces cells = layoutPptLegend(legendInside.width(), legendInside.height(), LanguageBase);
    for (int i = 0; i < kLegendEntries; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const QPoint origin = legendInside.topLeft();
        mpnLgdCol[k]->setGeometry(cells.colours[k].translated(origin));
        mlbLgdName[k]->setGeometry(cells.labels[k].translated(origin));
        medLgdName[k]->setGeometry(cells.labels[k].translated(origin));
        setFamilyAndHeight(medLgdName[k], languageFontFamily(LanguageBase), cells.editFontHeight);
    }
    mLegendFontHeight = cells.labelFontHeight;
    mfFitLegendNames();

    mimAnal->setGeometry(p.image);
    mimAnal->fitBitmap(p.image.size());
    // Must be set before mfCanvasFont is used, since that font takes its height from here; the
    // scroll bar's rectangle then depends on the measured text.
    mCaptionFontHeight = p.menu.fontHeight;
    mText = measurePptText(mfCanvasFont(), mCaptionFontHeight);
    msbAnal->setGeometry(pptScrollBarRect(p, mText, CH, barWidth));

    // The title ends before the leftmost header button that shows.
    const int buttonLeft =
        DisplayMode == kPptStandard ? p.valueGraph.button.left() : p.switchDisplay.button.left();
    const int titleHeight = fitFontHeight(mpnBigLabel->font(), p.titleFontHeight, mpnBigLabel->text(),
                                          scaledPixels(0.95, buttonLeft));
    setFamilyAndHeight(mpnBigLabel, languageFontFamily(LanguageBase), titleHeight);

    mfDraw();
}

bool TKsWin_PPTAnalyze::mfHasPile() const
{
    // With no graph window there is no pile either, and the columns are drawn empty.
    return mGraph != nullptr && mGraph->mpPileData != nullptr;
}

void TKsWin_PPTAnalyze::mfTimeAxisStep()
{
    updatePptTickSteps(*Settings);
}

// The data extent comes only from the surface's first line, and only when a pile exists; otherwise
// updatePptDepthWindow gets no extent.
void TKsWin_PPTAnalyze::mfSetScrollRange()
{
    std::optional<DataExtent> extent;
    if (mfHasPile() && !Surface->mLines.empty() && Surface->mLines.front()) {
        const TDraw_Line& force = *Surface->mLines.front();
        extent = DataExtent{force.mLowerExtent, force.mUpperExtent};
    }
    // Feeds the user's bar position into the depth window calculation, which writes the updated
    // scroll state back into mScroll.
    mScroll.position = msbAnal->value();
    const DepthWindow window = updatePptDepthWindow(*Settings, extent, InDraw, mScroll);
    DepthStart = window.start;
    DepthEnd = window.end;
    // Blocked because setRange and setValue would otherwise emit valueChanged, call msbAnalScroll
    // and recurse into mfDraw.
    const QSignalBlocker blocker(msbAnal);
    if (mScroll.enabled) {
        // The last position is maximum - page size + 1, as the depth window counts.
        const int last = mScroll.maximum - std::max(mScroll.pageSize - 1, 0);
        // For example, maximum 5000 with page size 1000 gives last 4001; with page size 0 the last
        // is the maximum. A last below the minimum collapses the range to the minimum.
        msbAnal->setRange(mScroll.minimum, std::max(last, mScroll.minimum));
        msbAnal->setValue(mScroll.position);
    }
    msbAnal->setEnabled(mScroll.enabled);
}

PptGraphRects TKsWin_PPTAnalyze::mfGraphRects() const
{
    // Depends on the bitmap size that FormResize fitted, and on mText measured in the canvas font.
    return pptGraphRects(mimAnal->bitmap().width(), mimAnal->bitmap().height(), mText);
}

void TKsWin_PPTAnalyze::mfScheduleDraw()
{
    // For example, three requests before the event loop turns queue one call and produce one
    // drawing. Because the window is the context object, the queued call is dropped if the window
    // is destroyed first.
    if (mDrawPending)
        return;
    mDrawPending = true;
    // A drawing that runs before this turn comes clears the request, so the
    // queued call then finds nothing left to do.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (mDrawPending)
                mfDraw();
        },
        Qt::QueuedConnection);
}

void TKsWin_PPTAnalyze::mfDraw()
{
    // Cleared first, so any call that is already queued finds nothing to do after this drawing.
    mDrawPending = false;
    ++mDrawCount;
    const PptGraphRects r = mfGraphRects();
    // InDraw tells updatePptDepthWindow that the call comes from a drawing.
    InDraw = true;
    mfTimeAxisStep();
    mfSetScrollRange();
    InDraw = false;

    QImage& image = mimAnal->bitmap();
    // A null image still gets its axis steps and scroll range updated above; only the painting is
    // skipped.
    if (image.isNull())
        return;
    // Fitting the titles measures text many times: only when what they fit
    // into or the titles changed.
    const int room = r[kColumn1].right - r[kColumn1].left;
    const int row = r[kTitleRow].bottom - r[kTitleRow].top;
    if (room != mTitleFitWidth || row != mTitleFitRow || ColumnTitles != mTitleFitTexts) {
        // Measured in the bold canvas font the titles are drawn in.
        mTitleHeight = fitPptTitleHeight(mfCanvasFont(), r, ColumnTitles);
        mTitleFitWidth = room;
        mTitleFitRow = row;
        mTitleFitTexts = ColumnTitles;
    }

    PptDrawState state;
    state.displayMode = DisplayMode;
    state.valueSel = ValueSel;
    state.depthStart = DepthStart;
    state.depthEnd = DepthEnd;
    state.titles = ColumnTitles;
    state.titleHeight = mTitleHeight;
    state.hasPile = mfHasPile();
    state.colours = {GridColour, MajorGridColour, FrameInnerColour, FrameOuterColour, TextColour, 0x0000FF};

    QPainter painter(&image);
    painter.setFont(mfCanvasFont());
    // The surface holds the painter only while the graphs are drawn, and is reset before
    // painter.end, so it never keeps a painter that has ended.
    Surface->mCanvas = &painter;
    drawPptGraphs(*Surface, image.width(), image.height(), r, *Settings, *SoilColumn, state);
    Surface->mCanvas = nullptr;
    painter.end();
    mimAnal->refresh();
}

void TKsWin_PPTAnalyze::msbAnalScroll()
{
    // Only user moves reach here, because mfSetScrollRange sets the bar with its signals blocked.
    mfDraw();
}

void TKsWin_PPTAnalyze::mfMenuClick(TKsBtn*)
{
    if (mpnDropBar->isVisible()) {
        mpnDropBar->hide();
        return;
    }
    mpnDropBar->show();
    mpnDropBar->raise();
    // Save is enabled only for a pile with a remembered path whose file still exists; without a
    // graph window the button's state is left unchanged.
    if (mGraph != nullptr)
        mbtDropSave->SetEnabled(mfHasPile() && !CsvPath.isEmpty() && QFileInfo::exists(CsvPath));
}

void TKsWin_PPTAnalyze::DropMenuMouseLeave()
{
    const QPoint at = mapFromGlobal(QCursor::pos());
    const QRect bar = mpnDropBar->geometry();
    const int right = bar.left() + bar.width();
    const int bottom = bar.top() + bar.height();
    // Only points strictly inside count as inside. For a bar at left 10 and width 100, x must be
    // 11 to 109, so the edge pixels hide the bar.
    if (at.x() <= bar.left() || at.x() >= right || at.y() <= bar.top() || at.y() >= bottom)
        mpnDropBar->hide();
}

void TKsWin_PPTAnalyze::mfSaveClick(TKsBtn* sender)
{
    mpnDropBar->hide();
    QString path;
    if (sender == mbtDropSave) {
        // Save without a pile or without an earlier Save as does nothing.
        if (!mfHasPile() || CsvPath.isEmpty())
            return;
        path = CsvPath;
    } else if (sender == mbtDropSaveAs) {
        const QString chosen = mDialogs.saveFileName(this, msdSave);
        // An empty name means the dialog was cancelled.
        if (chosen.isEmpty())
            return;
        // The name and its folder are remembered even when there is no graph window, in which case
        // nothing is written.
        CsvPath = chosen;
        msdSave.folder = QFileInfo(chosen).absolutePath();
        if (mGraph == nullptr)
            return;
        path = chosen;
    } else {
        return;
    }
    // The writer saves atomically: when it fails the old file stays.
    QString error;
    // On failure, a modal error box shows the catalogue message and the reason the writer
    // returned.
    if (!mfSavePPTFile(path, *Settings, *Surface, *SoilColumn, LanguageBase, &error)) {
        TKsWin_Msg box(this, true, this);
        box.mfSetLanguage(LanguageBase);
        box.mfSetFlags(KS_MSG_ERROR | KS_MSG_CLOSE);
        box.mfSetTexts(catalogueText(LanguageBase, kTextSaveFailed), error);
        box.mfShowModal(mDialogs);
    }
    mpnDropBar->hide();
}

void TKsWin_PPTAnalyze::mfPrintClick(TKsBtn*)
{
    mpnDropBar->hide();
    if (mfHasPile()) {
        // The first entry becomes the current pile; with no pile the list is emptied, so the
        // preview gets nothing to show.
        if (PrintList.empty())
            PrintList.push_back(mGraph->mpPileData.get());
        else
            PrintList.front() = mGraph->mpPileData.get();
    } else {
        PrintList.clear();
    }
    if (OnPrint)
        OnPrint();
}
