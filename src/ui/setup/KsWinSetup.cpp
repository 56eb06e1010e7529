/*
 * Builds the settings window: a coloured header, six tab pages of group boxes, lists, combo boxes
 * and edit boxes, and the register and cancel buttons. The constructor creates the pages in tab
 * order, then the image buttons with layout switched off, then fills the length lists and connects
 * the pages. mfSetLanguage must run after that, because it captions every control including those
 * buttons and rebuilds the pile and soil lists and the soil grid from the shared setup record.
 * Only then does it lay out the window and fill the lists. The tab bar asks the window to paint
 * each tab in its page's colour, and mResizeOn gates every layout pass.
 */
#include "ui/setup/KsWinSetup.h"

#include "core/app/SetupLayout.h"
#include "core/platform/CaptionFit.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Folders.h"
#include "core/platform/Numbers.h"
#include "core/settings/SetupEntries.h"
#include "ui/widgets/KsBtn.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

using namespace talvero;

namespace {

// Background of the header label, behind white text.
const QColor kHeaderColour(0, 128, 255);
// Tab colours by page: the graph pages, the site page, the status page, the estimation page.
const QColor kTabColours[] = {QColor(191, 224, 255), QColor(191, 224, 255), QColor(191, 224, 255),
                              QColor(179, 255, 179), QColor(255, 198, 209), QColor(255, 255, 144)};
// The window's initial size in pixels.
constexpr int kDesignWidth = 938;
constexpr int kDesignHeight = 637;
// Catalogue text that mfSetLanguage uses to name the last pile type.
constexpr int kTextTubularPile = 2522;
constexpr int kTextOpenDialog = 2470;
constexpr int kTextFileFilter = 2205;
// Tabs squeezed into a narrow window still show their captions, smaller.
constexpr int kTabCaptionFloorPixels = 6;

// Tabs in the colour of their page; the page control asks the window to
// paint each one.
class SetupTabBar : public QTabBar {
public:
    // Tabs keep their hinted widths instead of stretching across the bar, and no base line is
    // drawn under them.
    SetupTabBar(TKsWin_Setup* window, QWidget* parent) : QTabBar(parent), mWindow(window)
    {
        setExpanding(false);
        setDrawBase(false);
    }
    // A height of 0 or less returns the tabs to Qt's natural height.
    void setTabHeight(int height)
    {
        mTabHeight = height;
        // updateGeometry and adjustSize make the bar ask for the tab sizes again, so the new
        // height takes effect at once.
        updateGeometry();
        adjustSize();
    }

protected:
    // Tabs as wide as their captions; where the six do not fit beside each
    // other, each gives up width in proportion, so that every page stays reachable.
    QSize tabSizeHint(int index) const override
    {
        // Qt's own hint is used only for its height.
        const QSize natural = QTabBar::tabSizeHint(index);
        int total = 0;
        // Every hint sums the natural widths of all tabs, so each tab shrinks by the same ratio.
        for (int i = 0; i < count(); ++i)
            total += naturalWidth(i);
        // Without a parent the available width is 0, and no tab is narrowed.
        const int available = parentWidget() ? parentWidget()->width() : 0;
        int width = naturalWidth(index);
        // For example, natural widths of 100, 200 and 300 (total 600) in 300 pixels become 50, 100
        // and 150. The product is taken in 64 bits, so a wide tab times a wide window cannot
        // overflow.
        if (available > 0 && total > available)
            width = static_cast<int>(static_cast<long long>(width) * available / total);
        return {width, mTabHeight > 0 ? mTabHeight : natural.height()};
    }
    // The minimum equals the hint, so Qt does not shrink a tab below the computed width.
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
    // Caption width, plus one font height of padding, plus the gap setupTabGap gives for the tab
    // height in use.
    int naturalWidth(int index) const
    {
        return fontMetrics().horizontalAdvance(tabText(index)) + fontMetrics().height()
               + setupTabGap(mTabHeight > 0 ? mTabHeight : fontMetrics().height());
    }
    // No style painting is done: every tab's fill and caption come from the window's mfDrawTab.
    void paintEvent(QPaintEvent*) override
    {
        QPainter canvas(this);
        for (int i = 0; i < count(); ++i)
            mWindow->mfDrawTab(canvas, this, i, tabRect(i), i == currentIndex());
    }

private:
    TKsWin_Setup* mWindow;
    int mTabHeight = 0;
};

class SetupPages : public QTabWidget {
public:
    SetupPages(TKsWin_Setup* window, QWidget* parent) : QTabWidget(parent)
    {
        // The custom bar must be set before any tab is added; mfBuildFrame adds the tabs
        // afterwards.
        mBar = new SetupTabBar(window, this);
        setTabBar(mBar);
        setDocumentMode(true);
    }
    SetupTabBar* bar() const { return mBar; }

private:
    SetupTabBar* mBar;
};

// Clicking a label clicks its check box (which does nothing while disabled).
class LabelClick : public QObject {
public:
    // The filter is a child of the label, so it is deleted with the label.
    LabelClick(QLabel* label, TKsBtn* box) : QObject(label), mBox(box) { label->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only the press is used, and returning false lets the label still receive the event.
        if (event->type() == QEvent::MouseButtonPress)
            mBox->Click();
        return false;
    }

private:
    TKsBtn* mBox;
};

// Sets the Window role to white with auto fill, so the widget paints its own white background over
// its parent.
void paintWhite(QWidget* w)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, Qt::white);
    w->setPalette(palette);
    w->setAutoFillBackground(true);
}

// A white panel inside the group box, which holds the group's controls.
QWidget* innerPanel(QGroupBox* group)
{
    auto* panel = new QWidget(group);
    paintWhite(panel);
    return panel;
}

QLabel* label(QWidget* parent, const QString& text = {},
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(alignment);
    return l;
}

// A caption panel of the site and estimation pages: white, lowered bevel.
QLabel* captionPanel(QWidget* parent)
{
    auto* panel = label(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    paintWhite(panel);
    return panel;
}

// At most five items show when the list drops down.
QComboBox* dropDownList(QWidget* parent, const QStringList& items = {})
{
    auto* combo = new QComboBox(parent);
    combo->addItems(items);
    combo->setMaxVisibleItems(5);
    return combo;
}

// NoInsert keeps typed text out of the item list, and with no completer nothing is filled in while
// typing. Input methods are off, so only direct key input reaches the box. A maxLength of 0 means
// no limit.
QComboBox* typingCombo(QWidget* parent, const QStringList& items = {}, int maxLength = 0)
{
    auto* combo = dropDownList(parent, items);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    if (maxLength > 0)
        combo->lineEdit()->setMaxLength(maxLength);
    combo->setAttribute(Qt::WA_InputMethodEnabled, false);
    return combo;
}

// The chosen horizontal alignment is always combined with vertical centring.
QLineEdit* edit(QWidget* parent, int maxLength = 0, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto* e = new QLineEdit(parent);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->setAlignment(alignment | Qt::AlignVCenter);
    return e;
}

// Read-only, so a path cannot be typed into it.
QLineEdit* pathBox(QWidget* parent)
{
    auto* e = edit(parent);
    e->setReadOnly(true);
    return e;
}

// A one-column list without a header or tree indentation, selecting whole rows. multiSelect allows
// extended selection with Ctrl and Shift.
QTreeWidget* listView(QWidget* parent, bool multiSelect)
{
    auto* view = new QTreeWidget(parent);
    view->setColumnCount(1);
    view->setHeaderHidden(true);
    view->setRootIsDecorated(false);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection
                                       : QAbstractItemView::SingleSelection);
    view->header()->setSectionResizeMode(QHeaderView::Stretch);
    return view;
}

// The five scale factors, from the largest multiplier to the smallest fraction, with nothing
// selected at first.
QListWidget* scaleList(QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const char* item : {"ｘ１００", "ｘ１０", "ｘ１", "１/１０", "１/１００"})
        list->addItem(QString::fromUtf8(item));
    return list;
}

QToolButton* speedButton(QWidget* parent, Qt::ArrowType arrow = Qt::NoArrow, const QString& text = {})
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setText(text);
    button->setAutoRaise(false);
    return button;
}

// There is never a horizontal scroll bar, and the content keeps whatever size it is given rather
// than following the box.
QScrollArea* scrollBox(QWidget* sheet, bool white)
{
    auto* box = new QScrollArea(sheet);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setFrameShape(QFrame::NoFrame);
    box->setWidgetResizable(false);
    auto* content = new QWidget;
    if (white)
        paintWhite(content);
    box->setWidget(content);
    return box;
}

// Each end option is the start option one step on, so entry i of the ends lies 10 above entry i of
// the starts.
const QStringList kVertStarts{"-20", "-10", "0", "10", "20", "30", "40"};
const QStringList kVertEnds{"-10", "0", "10", "20", "30", "40", "50"};
// The horizontal starts begin at 0 and have one more entry than the ends, which begin at 50.
const QStringList kHoriStarts{"0", "50", "75", "100", "150", "200", "250", "300", "400"};
const QStringList kHoriEnds{"50", "75", "100", "150", "200", "250", "300", "400"};
const QString kTilde = QStringLiteral("～");

} // namespace

TKsWin_Setup::TKsWin_Setup(QWidget* owner, TKsWin_Graph* graph, TNVOXSetup* setup, DialogProvider& dialogs)
    : QWidget(owner), mpSetup(setup), mpGraph(graph), mDialogs(dialogs)
{
    resize(kDesignWidth, kDesignHeight);
    paintWhite(this);
    QFont formFont(QStringLiteral("Tahoma"));
    setFont(formFont);

    // The frame is built first, because the builders that follow put their controls on the pages
    // it creates.
    mfBuildFrame();
    mfBuildGrpDraw();
    mfBuildGrpShow();
    mfBuildBaCData();
    mfBuildPjSetup();
    mfBuildStsShow();
    mfBuildPPTAnal();

    // No layout runs while the image buttons are still missing.
    mResizeOn = false;
    mfMakeRegistButtons();
    mfMakeGrpDrawCheckBoxes();
    mfMakeBaCDataButtons();
    mfMakePPTAnalCheckBoxes();
    // From here on, every resize lays out the window.
    mResizeOn = true;

    mpgSetupPage->setCurrentIndex(0);
    mDataEdit = true;
    mDragSource = 0;
    mSoilList.clear();
    // The open dialog starts in the data folder, which is created here if it is missing.
    mfMakeDataFolder();
    // Uses the first character of the locale's decimal point, or '.' when the locale gives none;
    // the length texts below use it.
    mDecimalSep = QLocale().decimalPoint().isEmpty() ? QLatin1Char('.') : QLocale().decimalPoint().front();

    // Lengths of 0 to 30 m in half metres; the initial depth up to 5 m.
    for (int half = 0; half <= 60; ++half) {
        // setupDecimalText gets the length in hundredths with divisor 100. For example, half 3
        // gives 150, which stands for 1.5 m written with the locale's separator.
        const QString text = setupDecimalText(half * 50, 100, mDecimalSep);
        medPileLenBox->addItem(text);
        medPrInLenBox->addItem(text);
        // Initial depths stop at half 10, giving eleven items up to 5 m; the other two lists get
        // all 61 items.
        if (half <= 10)
            medInitDepBox->addItem(text);
    }
    // Connections are made last, after every control exists.
    mfConnectPages();
}

TKsWin_Setup::~TKsWin_Setup()
{
    // Layout is switched off first, so no resize during teardown runs FormResize.
    mResizeOn = false;
    // The owned image buttons are released here, before the QWidget base deletes the remaining
    // children.
    mOwnedButtons.clear();
}

void TKsWin_Setup::mfBuildFrame()
{
    mpnBigLabel = label(this);
    mpnBigLabel->setAutoFillBackground(true);
    QPalette header = mpnBigLabel->palette();
    header.setColor(QPalette::Window, kHeaderColour);
    header.setColor(QPalette::WindowText, Qt::white);
    mpnBigLabel->setPalette(header);
    // A default caption until mfSetLanguage replaces it with the catalogue text.
    mpnBigLabel->setText(QStringLiteral(" 設定"));

    auto* pages = new SetupPages(this, this);
    mpgSetupPage = pages;
    // Each page is a white widget added as the next tab. The order below fixes the tab indices 0
    // to 5 that the tab colours and captions use.
    const auto sheet = [pages](const char* caption) {
        auto* page = new QWidget;
        paintWhite(page);
        pages->addTab(page, QString::fromUtf8(caption));
        return page;
    };
    mtsGrpDraw = sheet("グラフ描画");
    mtsGrpShow = sheet("グラフ表示");
    mtsBaCData = sheet("基準・比較データ");
    mtsPjSetup = sheet("現場情報");
    mtsStsShow = sheet("現在値・設定値表示");
    mtsPPTAnal = sheet("推定地盤状況");

    Label1 = label(this);
    Label1->setVisible(false);
}

void TKsWin_Setup::mfBuildGrpDraw()
{
    mgbRange = new QGroupBox(mtsGrpDraw);
    mpnRange = innerPanel(mgbRange);
    mlbVertAxis = label(mpnRange);
    // The vertical range comes from fixed lists; only the horizontal rows can be typed in, with at
    // most six characters.
    mcbVertAxisST = dropDownList(mpnRange, kVertStarts);
    mlbVertAxisTo = label(mpnRange, kTilde, Qt::AlignCenter);
    mcbVertAxisED = dropDownList(mpnRange, kVertEnds);
    mlbHoriAxis = label(mpnRange);
    // One horizontal row: a name, a start box, a tilde and an end box, all on the range panel.
    const auto row = [this](QLabel*& name, QComboBox*& start, QLabel*& to, QComboBox*& end) {
        name = label(mpnRange);
        start = typingCombo(mpnRange, kHoriStarts, 6);
        to = label(mpnRange, kTilde, Qt::AlignCenter);
        end = typingCombo(mpnRange, kHoriEnds, 6);
    };
    row(mlbHoriAxisItem, mcbHoriAxisItemST, mcbHoriAxisItemTo, mcbHoriAxisItemED);
    row(mlbHoriAxisCmpP, mcbHoriAxisCmpPST, mcbHoriAxisCmpPTo, mcbHoriAxisCmpPED);
    row(mlbHoriAxisCmpT, mcbHoriAxisCmpTST, mcbHoriAxisCmpTTo, mcbHoriAxisCmpTED);
    mlbAutoScr = label(mpnRange);
    mlbAutoRng = label(mpnRange);

    mgbHUnit = new QGroupBox(mtsGrpDraw);
    mpnHUnit = innerPanel(mgbHUnit);
    mlbScalFact = scaleList(mpnHUnit);
    mlvUnitName = listView(mpnHUnit, false);

    mgbOther = new QGroupBox(mtsGrpDraw);
    mpnOther = innerPanel(mgbOther);
    mlbAveraging = label(mpnOther);
    mlbSampCnt = label(mpnOther);
    // Offers sample counts of 10 to 100 in tens, and any other value of up to six characters can
    // be typed.
    mcbSampCnt = typingCombo(mpnOther, {"10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}, 6);
    mlbPenWidth = label(mpnOther);
    mlbPenWidthThin = label(mpnOther);
    mlbPenWidthThick = label(mpnOther);
}

void TKsWin_Setup::mfBuildGrpShow()
{
    // Both groups share one build: a shown list and an available list (both multi-select), five
    // move buttons, a colour sample and two buttons.
    const auto group = [this](QGroupBox*& box, QWidget*& panel, QLabel*& shownHeading, QTreeWidget*& shown,
                              QLabel*& availableHeading, QTreeWidget*& available,
                              std::array<QToolButton**, 5> moves, QLabel*& colourHeading, QLabel*& sample,
                              QToolButton*& modify, QToolButton*& backToDefault) {
        box = new QGroupBox(mtsGrpShow);
        panel = innerPanel(box);
        shownHeading = label(panel);
        shown = listView(panel, true);
        availableHeading = label(panel);
        available = listView(panel, true);
        const Qt::ArrowType arrows[] = {Qt::UpArrow, Qt::DownArrow, Qt::LeftArrow, Qt::RightArrow,
                                        Qt::NoArrow};
        // moves holds up, down, left and right, in that order, then a fifth button with no arrow
        // and the » text.
        for (int i = 0; i < 5; ++i)
            *moves[i] = speedButton(panel, arrows[i], i == 4 ? QStringLiteral("»") : QString());
        colourHeading = label(panel);
        sample = label(panel);
        // The sample is a plain boxed label that fills its background, so a colour given to its
        // palette shows as a swatch.
        sample->setFrameStyle(QFrame::Box | QFrame::Plain);
        sample->setAutoFillBackground(true);
        modify = speedButton(panel);
        backToDefault = speedButton(panel);
    };
    group(mgbItmGrpShow, mpnItmGrpShow, mlbItmSelLine, mlvItmSelLine, mlbItmSelList, mlvItmSelList,
          {&msbtItmUp, &msbtItmDw, &msbtItmLShift, &msbtItmRShift, &msbtItmAShift}, mlbItmColSamp,
          mstItmColSamp, msbtItmColCng, msbtItmShowDef);
    group(mgbCmpGrpShow, mpnCmpGrpShow, mlbCmpSelLine, mlvCmpSelLine, mlbCmpSelList, mlvCmpSelList,
          {&msbtCmpUp, &msbtCmpDw, &msbtCmpLShift, &msbtCmpRShift, &msbtCmpAShift}, mlbCmpColSamp,
          mstCmpColSamp, msbtCmpColCng, msbtCmpShowDef);
}

void TKsWin_Setup::mfBuildBaCData()
{
    msbBCData = scrollBox(mtsBaCData, false);
    // Unlike the other scroll boxes, this one shows its vertical bar as needed, and its content is
    // not painted white.
    msbBCData->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QWidget* content = msbBCData->widget();

    mgbBaseData = new QGroupBox(content);
    mpnBaseData = innerPanel(mgbBaseData);
    // Each reference dataset gets a read-only path, an alert caption, and force and torque limits
    // that start at 0.
    const auto reference = [this](QLabel*& name, QLineEdit*& path, QLabel*& alert, QLabel*& force,
                                  QLineEdit*& forceValue, QLabel*& forceUnit, QLabel*& torque,
                                  QLineEdit*& torqueValue, QLabel*& torqueUnit) {
        name = label(mpnBaseData);
        path = pathBox(mpnBaseData);
        alert = label(mpnBaseData);
        force = label(mpnBaseData, {}, Qt::AlignRight | Qt::AlignVCenter);
        forceValue = edit(mpnBaseData, 0, Qt::AlignRight);
        forceValue->setText(QStringLiteral("0"));
        forceUnit = label(mpnBaseData, QStringLiteral("kN"));
        torque = label(mpnBaseData, {}, Qt::AlignRight | Qt::AlignVCenter);
        torqueValue = edit(mpnBaseData, 0, Qt::AlignRight);
        torqueValue->setText(QStringLiteral("0"));
        torqueUnit = label(mpnBaseData, QStringLiteral("kN・m"));
    };
    reference(mlbBaseData1, medBasePath1, mlbAlert1, mlbAlert1P, medAlert1P, mlbAlert1Pu, mlbAlert1T,
              medAlert1T, mlbAlert1Tu);
    reference(mlbBaseData2, medBasePath2, mlbAlert2, mlbAlert2P, medAlert2P, mlbAlert2Pu, mlbAlert2T,
              medAlert2T, mlbAlert2Tu);

    mgbCompData = new QGroupBox(content);
    mpnCompData = innerPanel(mgbCompData);
    // Five comparison datasets, each with a name label and a read-only path box.
    QLabel** names[] = {&mlbCompData1, &mlbCompData2, &mlbCompData3, &mlbCompData4, &mlbCompData5};
    QLineEdit** paths[] = {&medCompPath1, &medCompPath2, &medCompPath3, &medCompPath4, &medCompPath5};
    for (int i = 0; i < 5; ++i) {
        *names[i] = label(mpnCompData);
        *paths[i] = pathBox(mpnCompData);
    }
}

void TKsWin_Setup::mfBuildPjSetup()
{
    // This page's content is white, unlike the reference and estimation pages.
    msbPjSetup = scrollBox(mtsPjSetup, true);
    QWidget* content = msbPjSetup->widget();
    const auto combo = [content](QLabel*& caption, QComboBox*& input) {
        caption = captionPanel(content);
        input = typingCombo(content);
    };
    combo(mpnPjName, mcbPjName);
    combo(mpnCOName, mcbCOName);
    combo(mpnMcnNum, mcbMcnNum);
    combo(mpnWeather, mcbWeather);
    combo(mpnGndCut, mcbGndCut);
    mpnTitle = captionPanel(content);
    medTitle = edit(content);
    combo(mpnProcess, mcbProcess);
    combo(mpnPileType, mcbPileType);
    // A length gets a typing combo and a hidden line-edit twin beside its metre label;
    // mfSetLanguage hides the twins again each time it runs.
    const auto length = [content](QLabel*& caption, QComboBox*& box, QLineEdit*& twin, QLabel*& unit) {
        caption = captionPanel(content);
        box = typingCombo(content);
        twin = edit(content);
        twin->setVisible(false);
        unit = label(content, QStringLiteral("m"));
    };
    length(mpnPileLen, medPileLenBox, medPileLen, mlbPileLen);
    length(mpnPrInLen, medPrInLenBox, medPrInLen, mlbPrInLen);
    length(mpnInitDep, medInitDepBox, medInitDep, mlbInitDep);
    mpnNotes = captionPanel(content);
    medNotes = edit(content);
    mpnPileWei = captionPanel(content);
    // Weights take at most eight characters, right-aligned.
    medPileWei = edit(content, 8, Qt::AlignRight);
    mlbPileWei = label(content, QStringLiteral("kg"));
    mpnChuckWei = captionPanel(content);
    medChuckWei = edit(content, 8, Qt::AlignRight);
    mlbChuckWei = label(content, QStringLiteral("kg"));
}

void TKsWin_Setup::mfBuildStsShow()
{
    const auto group = [this](QGroupBox*& box, QWidget*& panel, QLabel*& shownHeading, QTreeWidget*& shown,
                              QLabel*& availableHeading, QTreeWidget*& available,
                              std::array<QToolButton**, 5> moves, QToolButton*& backToDefault) {
        box = new QGroupBox(mtsStsShow);
        panel = innerPanel(box);
        shownHeading = label(panel);
        shown = listView(panel, true);
        availableHeading = label(panel);
        available = listView(panel, true);
        const Qt::ArrowType arrows[] = {Qt::UpArrow, Qt::DownArrow, Qt::LeftArrow, Qt::RightArrow,
                                        Qt::NoArrow};
        for (int i = 0; i < 5; ++i)
            *moves[i] = speedButton(panel, arrows[i], i == 4 ? QStringLiteral("»") : QString());
        backToDefault = speedButton(panel);
    };
    group(mgbNowStsShow, mpnNowStsShow, mlbNowSelData, mlvNowSelData, mlbNowSelList, mlvNowSelList,
          {&msbtNowUp, &msbtNowDw, &msbtNowLShift, &msbtNowRShift, &msbtNowAShift}, msbtNowShowDef);
    group(mgbSetStsShow, mpnSetStsShow, mlbSetSelData, mlvSetSelData, mlbSetSelList, mlvSetSelList,
          {&msbtSetUp, &msbtSetDw, &msbtSetLShift, &msbtSetRShift, &msbtSetAShift}, msbtSetShowDef);

    mgbSelMode = new QGroupBox(mtsStsShow);
    pnSelMode = innerPanel(mgbSelMode);
    // In an exclusive group, checking one mode button unchecks the others. The group is a child of
    // the window, not of the panel.
    mModeGroup = new QButtonGroup(this);
    mModeGroup->setExclusive(true);
    for (QToolButton** mode : {&msbtStandard, &msbtJet, &msbtAug, &msbtVantor}) {
        *mode = speedButton(pnSelMode);
        (*mode)->setCheckable(true);
        mModeGroup->addButton(*mode);
    }
    // Standard mode stays checked until another mode is chosen.
    msbtStandard->setChecked(true);
}

void TKsWin_Setup::mfBuildPPTAnal()
{
    msbPPTAnal = scrollBox(mtsPPTAnal, false);
    QWidget* content = msbPPTAnal->widget();

    mgbRangePPT = new QGroupBox(content);
    mpnRangePPT = innerPanel(mgbRangePPT);
    mlbVertAxisPPT = label(mpnRangePPT);
    mcbVertAxisSTPPT = dropDownList(mpnRangePPT, kVertStarts);
    mlbVertAxisToPPT = label(mpnRangePPT, kTilde, Qt::AlignCenter);
    mcbVertAxisEDPPT = dropDownList(mpnRangePPT, kVertEnds);
    mlbHoriAxisPPT = label(mpnRangePPT);
    // Unlike the graph page, these horizontal ranges offer no items and must be typed.
    const auto row = [this](QLabel*& name, QComboBox*& start, QLabel*& to, QComboBox*& end) {
        name = label(mpnRangePPT);
        start = typingCombo(mpnRangePPT, {}, 6);
        to = label(mpnRangePPT, kTilde, Qt::AlignCenter);
        end = typingCombo(mpnRangePPT, {}, 6);
    };
    row(mlbHoriAxisPrs, mcbHoriAxisPrsST, mlbHoriAxisPrsTo, mcbHoriAxisPrsED);
    row(mlbHoriAxisTrq, mcbHoriAxisTrqST, mlbHoriAxisTrqTo, mcbHoriAxisTrqED);
    row(mlbHoriAxisTime, mcbHoriAxisTimeST, mlbHoriAxisTimeTo, mcbHoriAxisTimeED);
    row(mlbHoriAxisSPT, mcbHoriAxisSPTST, mlbHoriAxisSPTTo, mcbHoriAxisSPTED);
    mlbAutoScrPPT = label(mpnRangePPT);
    mlbAutoRngPPT = label(mpnRangePPT);

    mgbHUnitPPT = new QGroupBox(content);
    mpnHUnitPPT = innerPanel(mgbHUnitPPT);
    mlbScalFactPPT = scaleList(mpnHUnitPPT);
    mlvUnitNamePPT = listView(mpnHUnitPPT, false);

    mpnHoleOpeAlt = captionPanel(content);
    medHoleOpeAlt = edit(content, 0, Qt::AlignRight);
    mlbHoleOpeAlt = label(content, QStringLiteral("m"));
    mpnWatLv = captionPanel(content);
    medWatLv = edit(content, 0, Qt::AlignRight);
    mlbWatLv = label(content, QStringLiteral("m"));
    mpnTestNo = captionPanel(content);
    mcbTestNo = typingCombo(content);
    mpnPileName = captionPanel(content);
    mcbPileName = dropDownList(content);

    // Tubular pile dimensions, kept hidden until the last pile type is chosen; mfSetLanguage sets
    // that visibility.
    mpnPPData = new QWidget(content);
    paintWhite(mpnPPData);
    mpnPPODiam = captionPanel(mpnPPData);
    medPPODiam = edit(mpnPPData, 8);
    mlbPPODiam = label(mpnPPData, QStringLiteral("m"));
    mpnPPThic = captionPanel(mpnPPData);
    medPPThic = edit(mpnPPData, 8);
    mlbPPThic = label(mpnPPData, QStringLiteral("m"));
    mpnPPDep = captionPanel(mpnPPData);
    // Depth takes seven characters; diameter and thickness take eight.
    medPPDep = edit(mpnPPData, 7);
    mlbPPDep = label(mpnPPData, QStringLiteral("m"));
    mpnPNumBit = captionPanel(mpnPPData);
    medPNumBit = edit(mpnPPData);
    mpnPPData->setVisible(false);

    mgbGSoilPPT = new QGroupBox(content);
    mpnGSoilPPTData = new QWidget(mgbGSoilPPT);
    paintWhite(mpnGSoilPPTData);
    mlbStartDepth = label(mpnGSoilPPTData);
    edSoilStart = edit(mpnGSoilPPTData, 7);
    Label3 = label(mpnGSoilPPTData, kTilde, Qt::AlignCenter);
    mlbEndDepth = label(mpnGSoilPPTData);
    edSoilEnd = edit(mpnGSoilPPTData, 7);
    cbSoilName = dropDownList(mpnGSoilPPTData);
    mbtAdd = new QPushButton(mpnGSoilPPTData);
    mbtDelete = new QPushButton(mpnGSoilPPTData);
    // A grid of 30 rows by 4 columns; with row 0 as the heading, at most 29 layers are shown. Rows
    // are chosen as one contiguous block, and no cell can be edited.
    msgGSoilPPT = new QTableWidget(30, 4, mgbGSoilPPT);
    msgGSoilPPT->horizontalHeader()->setVisible(false);
    msgGSoilPPT->verticalHeader()->setVisible(false);
    msgGSoilPPT->setSelectionBehavior(QAbstractItemView::SelectRows);
    msgGSoilPPT->setSelectionMode(QAbstractItemView::ContiguousSelection);
    msgGSoilPPT->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msgGSoilPPT->setShowGrid(true);
    // Row 0 is the heading row.
    for (int column = 0; column < 4; ++column) {
        auto* cell = new QTableWidgetItem;
        // Heading cells are enabled but cannot be selected, and they take the button colour.
        cell->setFlags(Qt::ItemIsEnabled);
        cell->setBackground(palette().button());
        msgGSoilPPT->setItem(0, column, cell);
    }
}

void TKsWin_Setup::mfSetLanguage(int languageBase)
{
    const int b = languageBase;
    const auto text = [b](int id) { return catalogueText(b, id); };
    // Captions on bevel panels and the header get a leading space.
    const auto blank = [&text](int id) { return QLatin1Char(' ') + text(id); };

    // Header and page tabs.
    mpnBigLabel->setText(blank(2400));
    // The image buttons must already exist, so this needs the constructor's mfMake calls to have
    // run.
    mkbRegist->SetCaption(text(2406));
    mkbCancel->SetCaption(text(2407));
    // One catalogue text per tab, in the tab order set by mfBuildFrame.
    const int tabIds[] = {2401, 2402, 2403, 2404, 2405, 6010};
    for (int i = 0; i < 6; ++i)
        mpgSetupPage->setTabText(i, text(tabIds[i]));

    // Page 0.
    mgbRange->setTitle(text(2420));
    mlbVertAxis->setText(text(2421));
    mlbHoriAxis->setText(text(2422));
    mlbHoriAxisItem->setText(text(2423));
    mlbHoriAxisCmpP->setText(text(2425));
    mlbHoriAxisCmpT->setText(text(2426));
    mlbAutoScr->setText(text(2431));
    mlbAutoRng->setText(text(2432));
    mgbHUnit->setTitle(text(2428));
    mgbOther->setTitle(text(2441));
    mlbAveraging->setText(text(2429));
    mlbSampCnt->setText(text(2430));
    mlbPenWidth->setText(text(6500));
    mlbPenWidthThin->setText(text(6502));
    mlbPenWidthThick->setText(text(6501));

    // Page 1.
    mgbItmGrpShow->setTitle(text(2423));
    mlbItmSelLine->setText(text(2433) + QStringLiteral("12)"));
    mlbItmSelList->setText(text(2434));
    mlbItmColSamp->setText(text(2436));
    msbtItmColCng->setText(text(2437));
    msbtItmShowDef->setText(text(2438));
    mgbCmpGrpShow->setTitle(text(2424));
    mlbCmpSelLine->setText(text(2433) + QStringLiteral("8)"));
    mlbCmpSelList->setText(text(2434));
    mlbCmpColSamp->setText(text(2436));
    msbtCmpColCng->setText(text(2437));
    msbtCmpShowDef->setText(text(2438));

    // Page 2.
    mgbBaseData->setTitle(text(2460));
    mlbBaseData1->setText(text(2461));
    mlbBaseData2->setText(text(2462));
    for (QLabel* l : {mlbAlert1, mlbAlert2})
        l->setText(text(2469));
    for (QLabel* l : {mlbAlert1P, mlbAlert2P})
        l->setText(text(2700));
    for (QLabel* l : {mlbAlert1T, mlbAlert2T})
        l->setText(text(2366));
    mgbCompData->setTitle(text(2463));
    const std::array<QLabel*, 5> compNames{mlbCompData1, mlbCompData2, mlbCompData3, mlbCompData4,
                                           mlbCompData5};
    for (int i = 0; i < 5; ++i)
        compNames[i]->setText(text(2464 + i));
    // All seven open buttons share one caption, and all seven clear buttons share another.
    for (TKsBtn* open : {mkbOpenBase1, mkbOpenBase2, mkbOpenComp[0], mkbOpenComp[1], mkbOpenComp[2],
                         mkbOpenComp[3], mkbOpenComp[4]})
        open->SetCaption(text(2470));
    for (TKsBtn* clear : {mkbClearBase1, mkbClearBase2, mkbClearComp[0], mkbClearComp[1], mkbClearComp[2],
                          mkbClearComp[3], mkbClearComp[4]})
        clear->SetCaption(text(2471));
    // The file filter follows the language too.
    modOpen.filter = text(kTextFileFilter);

    // Page 3.
    const std::pair<QLabel*, int> captions[] = {
        {mpnPjName, 2480},  {mpnCOName, 2481},  {mpnMcnNum, 2482},   {mpnWeather, 2483},  {mpnGndCut, 2484},
        {mpnTitle, 2485},   {mpnProcess, 2486}, {mpnPileType, 2487}, {mpnPileLen, 2489},  {mpnPrInLen, 2490},
        {mpnInitDep, 2491}, {mpnNotes, 2492},   {mpnPileWei, 2493},  {mpnChuckWei, 2494},
    };
    for (const auto& [caption, id] : captions)
        caption->setText(blank(id));

    // Page 4.
    mgbNowStsShow->setTitle(text(2439));
    mlbNowSelData->setText(text(2442) + QStringLiteral("13)"));
    mlbNowSelList->setText(text(2435));
    msbtNowShowDef->setText(text(2438));
    mgbSetStsShow->setTitle(text(2440));
    mlbSetSelData->setText(text(2443) + QStringLiteral("9)"));
    mlbSetSelList->setText(text(2435));
    msbtSetShowDef->setText(text(2438));
    mgbSelMode->setTitle(text(5740));
    msbtStandard->setText(text(2444));
    msbtJet->setText(text(2445));
    msbtAug->setText(text(2446));
    msbtVantor->setText(text(2447));

    // Page 5.
    mgbRangePPT->setTitle(text(2420));
    mlbVertAxisPPT->setText(text(2421));
    mlbHoriAxisPPT->setText(text(2422));
    mlbHoriAxisPrs->setText(text(2700));
    mlbHoriAxisTrq->setText(text(2366));
    mlbHoriAxisTime->setText(text(2344));
    mlbHoriAxisSPT->setText(text(2564));
    mlbAutoScrPPT->setText(text(2431));
    mlbAutoRngPPT->setText(text(2432));
    mgbHUnitPPT->setTitle(blank(2428));
    const std::pair<QLabel*, int> pptCaptions[] = {
        {mpnHoleOpeAlt, 2516}, {mpnWatLv, 2517},  {mpnTestNo, 2511}, {mpnPileName, 2513},
        {mpnPPODiam, 2519},    {mpnPPThic, 2520}, {mpnPPDep, 2518},  {mpnPNumBit, 2521},
    };
    for (const auto& [caption, id] : pptCaptions)
        caption->setText(blank(id));
    mgbGSoilPPT->setTitle(text(2523));
    mlbStartDepth->setText(text(2560));
    mlbEndDepth->setText(text(2561));
    mbtAdd->setText(text(2524));
    mbtDelete->setText(text(2568));
    const int gridHeadings[] = {2525, 2526, 2571};
    for (int column = 0; column < 3; ++column)
        msgGSoilPPT->item(0, column)->setText(text(gridHeadings[column]));

    // The pile names of the shared record, the tubular pile named in the new
    // language; the selection survives by index.
    const int pileIndex = mcbPileName->currentIndex();
    mcbPileName->clear();
    // The last pile type is renamed in the shared setup record itself, not only in this list.
    if (!mpSetup->PileTypes.isEmpty())
        mpSetup->PileTypes.last().Name = text(kTextTubularPile);
    for (const Pile_Data& pile : mpSetup->PileTypes)
        mcbPileName->addItem(pile.Name);
    // The old index is kept while it is still in range. An index of -1, meaning nothing chosen,
    // stays -1 because it is below the count.
    mcbPileName->setCurrentIndex(pileIndex < mcbPileName->count() ? pileIndex : -1);
    // For example, with four pile types the dimension panel shows only while index 3 is chosen; an
    // empty list hides it.
    mpnPPData->setVisible(mcbPileName->count() > 0
                          && mcbPileName->currentIndex() == mcbPileName->count() - 1);

    const int soilIndex = cbSoilName->currentIndex();
    cbSoilName->clear();
    for (int id : {6018, 6019, 6020})
        cbSoilName->addItem(text(id));
    // The three soil kinds are always present, so an index of 0 to 2, or -1, survives unchanged.
    cbSoilName->setCurrentIndex(soilIndex);

    // The grid shows the layers being edited in the new language.
    const QLocale locale;
    // Layers start at grid row 1, and the loop stops at the end of the layer list or the grid's
    // last row, whichever comes first.
    for (int i = 0; i < mSoilList.size() && i + 1 < msgGSoilPPT->rowCount(); ++i) {
        const Soil_Data& layer = mSoilList[i];
        // Depths are stored in hundredths and shown with two decimals in the locale's format, so a
        // Top of 150 reads 1.50. A kind outside the soil list leaves its cell empty.
        const QString cells[] = {
            locale.toString(layer.Top / 100.0, 'f', 2), locale.toString(layer.Bottom / 100.0, 'f', 2),
            layer.Kind >= 0 && layer.Kind < cbSoilName->count() ? cbSoilName->itemText(layer.Kind)
                                                                : QString()};
        for (int column = 0; column < 3; ++column)
            msgGSoilPPT->setItem(i + 1, column, new QTableWidgetItem(cells[column]));
    }

    mLangBase = languageBase;
    // The window font and each image button's caption font take the language's font.
    QFont windowFont = font();
    applyLanguageFont(windowFont, languageBase);
    setFont(windowFont);
    for (const auto& button : mOwnedButtons) {
        QFont captionFont = button->CaptionFont();
        applyLanguageFont(captionFont, languageBase);
        button->SetCaptionFont(captionFont);
    }
    // The length twins stay hidden in every language.
    medPileLen->setVisible(false);
    medPrInLen->setVisible(false);
    medInitDep->setVisible(false);
    modOpen.title = text(kTextOpenDialog);
    // Layout and list filling run last, after the captions and fonts that change the sizes have
    // been set.
    FormResize();
    mfFillGraphLists();
    mfFillStatusLists();
    mfShowPathEnds();
}

void TKsWin_Setup::mfDrawTab(QPainter& canvas, QTabBar* control, int index, const QRect& rect, bool)
{
    // Only the six tabs of the window's own page control are painted; any other bar or index draws
    // nothing.
    if (control != mpgSetupPage->tabBar() || index < 0 || index >= 6)
        return;
    // setupTabPaint splits the tab rectangle into the area to fill and the area for the caption.
    const SetupTabPaint paint = setupTabPaint(rect);
    canvas.fillRect(paint.fill, kTabColours[index]);
    canvas.setPen(Qt::black);
    // A caption wider than its tab is drawn smaller.
    canvas.setFont(fitOneLine(control->font(), {control->tabText(index)}, paint.caption.width(),
                              kTabCaptionFloorPixels));
    canvas.drawText(paint.caption, Qt::AlignCenter | Qt::TextSingleLine, control->tabText(index));
}

void TKsWin_Setup::mfMakeDataFolder()
{
    // A folder that cannot be made leaves the dialog starting where it would be.
    QDir().mkpath(dataFolder());
    modOpen.folder = dataFolder();
    // This runs in the constructor before any mfSetLanguage, so these texts use whatever mLangBase
    // holds then; mfSetLanguage sets them again.
    modOpen.title = catalogueText(mLangBase, kTextOpenDialog);
    modOpen.filter = catalogueText(mLangBase, kTextFileFilter);
}

void TKsWin_Setup::mfSetDataEditEnabled(bool enabled)
{
    // Only the flag is stored; nothing is enabled or disabled here.
    mDataEdit = enabled;
}

void TKsWin_Setup::mfSetBalloonState(int state)
{
    // Only the state is stored.
    mBalloonState = state;
}

int TKsWin_Setup::mfSelectComboText(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text, Qt::MatchExactly);
    // A text not in the list leaves the selection unchanged and returns 0, the same value as a
    // match on the first item.
    if (index < 0)
        return 0;
    combo->setCurrentIndex(index);
    return index;
}

void TKsWin_Setup::mfSetComboItems(const QStringList& texts, QComboBox* combo)
{
    // The text typed or shown stays while the list is replaced.
    const QString shown = combo->currentText();
    combo->clear();
    combo->addItems(texts);
    if (combo->isEditable())
        combo->setEditText(shown);
}

void TKsWin_Setup::mfAddComboHistory(QComboBox* combo, QStringList& history)
{
    // The history is rebuilt from the items in order, then the current text is added if absent.
    // For example, items A and B with C typed give A, B, C; an empty current text is added the
    // same way.
    history.clear();
    for (int i = 0; i < combo->count(); ++i)
        history << combo->itemText(i);
    if (!history.contains(combo->currentText()))
        history << combo->currentText();
}

void TKsWin_Setup::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout runs while mResizeOn is off, which covers building the image buttons and teardown.
    if (mResizeOn)
        FormResize();
}

void TKsWin_Setup::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // FormShow runs on every show, not only the first.
    FormShow();
}

void TKsWin_Setup::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Only the window's own hiding counts, not its owner's being minimized or hidden.
    if (OnHide && !event->spontaneous() && isHidden())
        OnHide();
}

void TKsWin_Setup::mfBindLabelClick(QLabel* label, TKsBtn* box)
{
    // The filter is owned by the label and deleted with it. Binding the same label twice clicks
    // the box twice per press.
    new LabelClick(label, box);
}

void TKsWin_Setup::mfSetTabHeight(int height)
{
    // The cast holds because mpgSetupPage is always the SetupPages made in mfBuildFrame.
    static_cast<SetupPages*>(mpgSetupPage)->bar()->setTabHeight(height);
}
