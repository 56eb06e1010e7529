/*
 * The editor window for one borehole log column (mHist). It builds a header with zoom controls and
 * a drop menu, three input groups (soil layers, SPT-N values, water level) with their buttons, two
 * lists, and a figure with its own depth scroll bar. Typed values are filtered as they change,
 * checked on Add and written into the column. A soil layer waits for one of the two pickers and is
 * added by mfPickerHidden when that picker hides. Each change ends in mfDraw, which paints the
 * figure, places the in-place text editor and refills the lists, and is reported through
 * mfColumnEdited. The in-place editor's layer indices (mEditKLayer, mEditCLayer) must be committed
 * before layers are added, removed or reloaded, because those indices then point at other layers.
 */
#include "ui/soil/KsWinMakeGram.h"

#include "core/app/DamagedFileText.h"
#include "core/app/MsgBoxLayout.h"
#include "core/platform/CaptionFit.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Colour.h"
#include "core/platform/Folders.h"
#include "core/soil/BoreholeLogLists.h"
#include "core/soil/FigureList.h"
#include "core/soil/LogInput.h"
#include "core/soil/PInHistogram.h"
#include "ui/graph/GraphImage.h"
#include "ui/soil/KsWinGetSoilB.h"
#include "ui/soil/KsWinGetSoilC.h"
#include "ui/widgets/DialogProvider.h"
#include "ui/widgets/FitLabel.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"

#include <QCursor>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QWheelEvent>

using namespace talvero;

namespace {

// Only the size at construction; FormResize lays every widget out again from the real size
// whenever it changes.
constexpr int kClientWidth = 926;
constexpr int kClientHeight = 705;
// Shared by the header and the drop bar.
constexpr std::int32_t kHeaderColour = 16744448; // red 0, green 128, blue 255
// Five characters, so a box holds a value such as "12.34".
constexpr int kEditMaxLength = 5;
// The soil list has four columns and the N-value list three, but mfRefreshLists fills only the
// first three and the first two of them.
constexpr int kSoilListColumns = 4;
constexpr int kNValueListColumns = 3;

// Catalogue ids, turned into text by catalogueText for the current language base.
constexpr int kTextHeader = 5830;
constexpr int kTextMenu = 5209;
constexpr int kTextStart = 2560;
constexpr int kTextEnd = 2561;
constexpr int kTextSoilGroup = 2571;
constexpr int kTextDepth = 2563;
constexpr int kTextNValue = 2564;
constexpr int kTextWaterLevel = 2566;
constexpr int kTextZoom = 6051;
constexpr int kTextOpenTitle = 2256;
constexpr int kTextSaveTitle = 2255;
constexpr int kTextFilter = 2257;
constexpr int kTextDialogTitle = 2105;
constexpr int kTextSaveFailed = 60;
constexpr int kTextDamaged = 2002;
constexpr int kTextOverlapped = 2260;
constexpr int kTextColourCoded = 2270;
constexpr int kTextClearAll = 675;
constexpr int kTextClearSoil = 676;
constexpr int kTextClearNVal = 677;
constexpr int kTextClearWatL = 678;
constexpr int kEditorMargin = 5; // the in-place editor's distance from the soil group's left edge
constexpr int kNValueHit = 5;    // pixels a click may lie beside an SPT-N value

// Caption ids of mkbButtons by index; 0 leaves the caption empty.
constexpr int kButtonCaptions[TKsWin_MakeGram::kButtonCount] = {
    kTextMenu, 2555, 2559, 2551, 2552, 2553, 2554, // drop menu
    2565,      2565, 2565,                         // Add
    2567,      2567, 2567,                         // Back
    0,         2261, 0,                            // special: N/P
    2568,      2569, 2570,                         // Delete
};

// Picture names of the input groups' rows: Add, Back, special, Delete.
constexpr const char* kRowPictures[] = {"Add", "Del", "Check", "Del"};

// Full path of a button picture in the bmp folder beside the resources.
QString picturePath(const char* name)
{
    return pathBeside(resourceFolder(), QStringLiteral("bmp/") + QLatin1String(name));
}

// A panel filled with the given colour; colourOf turns the packed int32 into a QColor.
QWidget* newPanel(QWidget* parent, std::int32_t colour)
{
    auto* panel = new QWidget(parent);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colourOf(colour));
    panel->setPalette(palette);
    return panel;
}

// A white boxed frame; a plain frame draws its line in the WindowText colour, so the box shows
// light grey.
QWidget* newGroup(QWidget* parent)
{
    auto* group = new QFrame(parent);
    group->setFrameStyle(QFrame::Box | QFrame::Plain);
    group->setAutoFillBackground(true);
    QPalette palette = group->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, QColor(0xC0, 0xC0, 0xC0));
    group->setPalette(palette);
    return group;
}

// Black text, because labels otherwise inherit their group's light grey WindowText colour.
QLabel* newLabel(QWidget* parent, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

// Right-aligned and limited to kEditMaxLength characters, as every input box of the groups is.
QLineEdit* newEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(kEditMaxLength);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

// The row count comes from logListRowCount(0), and row 0 is kept at zero height, so data rows
// start at 1 and mfRefreshLists writes entry i into row i + 1.
QTableWidget* newGrid(QWidget* parent, int columns)
{
    auto* grid = new QTableWidget(logListRowCount(0), columns, parent);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setFrameShape(QFrame::NoFrame);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The lists never show a selection and never keep the focus.
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setFocusPolicy(Qt::NoFocus);
    // Row 0 is hidden by its height, not removed; FormResize sets it to 0 again after changing the
    // default row height.
    grid->setRowHeight(0, 0);
    return grid;
}

// floorPixels: the letters are never smaller than this (em), whatever the
// height leaves them.
void setLanguageFont(QWidget* w, int languageBase, int height, int floorPixels = 0)
{
    QFont font = w->font();
    applyLanguageFont(font, languageBase);
    setFontHeight(font, height);
    // Checked in pixels after the height is set; for example, a height that leaves 9 px with a
    // floor of 11 ends at 11 px.
    if (QFontInfo(font).pixelSize() < floorPixels)
        font.setPixelSize(floorPixels);
    w->setFont(font);
}

// A caption that the layout's height leaves smaller than floorPixels (em)
// is drawn at that size; the fit then takes care of its length.
void raiseCaption(TKsBtn* button, int floorPixels)
{
    QFont caption = button->CaptionFont();
    if (QFontInfo(caption).pixelSize() < floorPixels) {
        caption.setPixelSize(floorPixels);
        // Only a raised font is written back; otherwise the button keeps the font it has.
        button->SetCaptionFont(caption);
    }
}

// The room a label's text takes as it is drawn (a little more than its
// advance where the last letter reaches past it).
QSize textSize(const QLabel* label)
{
    return QFontMetrics(label->font()).size(0, label->text());
}

// Each call makes a new item; the table takes it over and deletes the item that was in that cell.
void setCell(QTableWidget* grid, int row, int column, const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // Numbers to the right, names to the left.
    item->setTextAlignment((column < 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    grid->setItem(row, column, item);
}

// The entries of the column's three lists together.
std::size_t entryCount(TPIn_Histogram& column)
{
    // mfBackClick and mfDeleteClick compare this count before and after a change to decide whether
    // the column was edited.
    return column.Layers().size() + column.NValues().size() + column.WaterLevels().size();
}

} // namespace

// mHist keeps the column pointer, and every later method reads and changes that column directly.
TKsWin_MakeGram::TKsWin_MakeGram(QWidget* owner, TPIn_Histogram* column, DialogProvider& dialogs)
    : QWidget(owner), mDialogs(dialogs), mHist(column)
{
    resize(kClientWidth, kClientHeight);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    // Components first: the buttons are placed on the header, the drop bar and the group panels
    // made there, and the pickers come last.
    mfMakeComponents();
    mfMakeButtons();
    mfMakePickers();

    // The graph is made after the labels so that it can take their font family.
    mGraph = std::make_unique<TDraw_Graph>();
    mGraph->mFont.setFamily(mlbSoilTo->font().family());

    {
        // Blocked, so that setting the range does not call msbFigureScroll and draw before any
        // layout exists.
        const QSignalBlocker block(msbFigure);
        msbFigure->setRange(0, logScrollMaximum(mView));
        msbFigure->setValue(0);
    }
    mZoom = kLogZoomMax;
    mfInitFileDialogs();
    // Hidden until the owner shows it; showEvent then fills the colour list and lays the window
    // out.
    hide();
}

TKsWin_MakeGram::~TKsWin_MakeGram()
{
    // Leaving the in-place editor on the way out writes nothing.
    mmmStrEdit->removeEventFilter(this);
    // The pickers go first and report to nobody on their way.
    mGetSoilB->OnHide = nullptr;
    mGetSoilC->OnHide = nullptr;
    mGetSoilC->OnColumnEdited = nullptr;
    mGetSoilB.reset();
    mGetSoilC.reset();
    // The buttons first: their panels belong to the window's panels.
    mOwnedButtons.clear();
    mGraph.reset();
}

void TKsWin_MakeGram::mfMakeComponents()
{
    // The title shrinks rather than run into the zoom controls over the figure.
    auto* header = new FitLabel(this);
    header->setFitFloor(kCaptionFloorPixels);
    header->setAutoFillBackground(true);
    QPalette headerPalette = header->palette();
    headerPalette.setColor(QPalette::Window, colourOf(kHeaderColour));
    headerPalette.setColor(QPalette::WindowText, Qt::white);
    header->setPalette(headerPalette);
    header->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mpnBigLabel = header;

    // The zoom label, edit and arrows are children of the header, so they sit over it at the
    // places FormResize gives them.
    mlbMag = new QLabel(mpnBigLabel);
    mlbMag->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The edit starts at "200" and accepts digits only; Return applies it through medMagKeyPress.
    medMag = new QLineEdit(QStringLiteral("200"), mpnBigLabel);
    medMag->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    medMag->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), medMag));
    connect(medMag, &QLineEdit::returnPressed, this, [this] { medMagKeyPress(); });
    // mudMag only holds the two arrow buttons, which FormResize places as its upper and lower
    // halves.
    mudMag = new QWidget(mpnBigLabel);
    mudMagUp = new QToolButton(mudMag);
    mudMagUp->setArrowType(Qt::UpArrow);
    mudMagDown = new QToolButton(mudMag);
    mudMagDown->setArrowType(Qt::DownArrow);
    connect(mudMagUp, &QToolButton::clicked, this, [this] { mudMagClick(true); });
    connect(mudMagDown, &QToolButton::clicked, this, [this] { mudMagClick(false); });

    // The edit panel holds the three input groups, the list headings and both lists.
    mpnGramEdit = newPanel(this, kLogBackColour);
    mpnSoil = newGroup(mpnGramEdit);
    mpnNVal = newGroup(mpnGramEdit);
    mpnWatL = newGroup(mpnGramEdit);
    mlbSoilST_Edit = newLabel(mpnSoil);
    mlbSoilED_Edit = newLabel(mpnSoil);
    // The tilde stands between the start and end boxes of the soil group.
    mlbSoilTo = newLabel(mpnSoil, QStringLiteral("～"));
    medSoilST = newEdit(mpnSoil);
    medSoilED = newEdit(mpnSoil);
    mlbNValDep_Edit = newLabel(mpnNVal);
    mlbNVal_Edit = newLabel(mpnNVal);
    medNValDep = newEdit(mpnNVal);
    medNVal = newEdit(mpnNVal);
    mlbWatL = newLabel(mpnWatL);
    medWatL = newEdit(mpnWatL);
    // Shown until mfRefreshLists writes the column's current water level.
    mlbWatLNow = newLabel(mpnWatL, QStringLiteral("(--.--)"));
    mlbWatLNow->setAlignment(Qt::AlignCenter);

    mpnListItem = newGroup(mpnGramEdit);
    mlbSoilST_List = newLabel(mpnListItem);
    mlbSoilED_List = newLabel(mpnListItem);
    mlbSoil = newLabel(mpnListItem);
    mlbNValDep_List = newLabel(mpnListItem);
    mlbNVal_List = newLabel(mpnListItem);
    // The lists sit on the edit panel itself, below the headings panel, not inside a boxed group.
    msgSoilList = newGrid(mpnGramEdit, kSoilListColumns);
    msgNValList = newGrid(mpnGramEdit, kNValueListColumns);

    // The scroll area scrolls only sideways; depth is scrolled by msbFigure, which moves the depth
    // window and redraws rather than moving the widget.
    mScrlBoxFigure = new QScrollArea(this);
    mScrlBoxFigure->setFrameShape(QFrame::NoFrame);
    mScrlBoxFigure->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Not resizable: FormResize sizes mpnFigure to the layout's figure size itself.
    mScrlBoxFigure->setWidgetResizable(false);
    // Made without a parent; setWidget then gives it to the scroll area.
    mpnFigure = newPanel(nullptr, kLogBackColour);
    mScrlBoxFigure->setWidget(mpnFigure);
    mimFigure = new GraphImage(mpnFigure);
    // Presses on the image go to mfImageSelect through eventFilter.
    mimFigure->installEventFilter(this);
    // The in-place editor for a layer's text, shown over the figure in yellow only while a text
    // block is being edited.
    mmmStrEdit = new QPlainTextEdit(mpnFigure);
    mmmStrEdit->setFrameShape(QFrame::NoFrame);
    mmmStrEdit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    mmmStrEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mmmStrEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    {
        QPalette memo = mmmStrEdit->palette();
        memo.setColor(QPalette::Base, Qt::yellow);
        memo.setColor(QPalette::Text, Qt::black);
        mmmStrEdit->setPalette(memo);
    }
    mmmStrEdit->hide();
    // The filter sees its focus loss, which writes the text back into the layer.
    mmmStrEdit->installEventFilter(this);
    // The wheel scrolls the depth window wherever the pointer is in the figure.
    mScrlBoxFigure->viewport()->installEventFilter(this);

    // The depth scroll bar beside the figure; one step and one page are both kLogScrollStep.
    msbFigure = new QScrollBar(Qt::Vertical, this);
    msbFigure->setFocusPolicy(Qt::NoFocus);
    msbFigure->setSingleStep(kLogScrollStep);
    msbFigure->setPageStep(kLogScrollStep);
    // Only the user moves the bar through this signal: the window sets it
    // with its signals blocked.
    connect(msbFigure, &QScrollBar::valueChanged, this, [this](int value) { msbFigureScroll(value); });
    // A notch over the bar moves it one step too, not the bar's own three.
    msbFigure->installEventFilter(this);

    // The drop menu's bar; its filter hides it when the pointer leaves.
    mpnDropBar = newPanel(this, kHeaderColour);
    mpnDropBar->installEventFilter(this);

    // textChanged filters each box and updates the Add buttons; the key filter moves on with
    // Return.
    for (QLineEdit* edit : {medSoilST, medSoilED, medNValDep, medNVal, medWatL}) {
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { mfAddPermInput(edit); });
        edit->installEventFilter(this);
    }
}

// Both pickers are children of this window and cover it below the header (see FormResize). They
// stay hidden until Add of a soil layer shows one, and their hide handlers finish that add.
void TKsWin_MakeGram::mfMakePickers()
{
    mGetSoilB = std::make_unique<TKsWin_GetSoilB>(this);
    mGetSoilB->hide();
    mGetSoilB->OnHide = [this] { mfSetAddSoilB(); };
    mGetSoilC = std::make_unique<TKsWin_GetSoilC>(this, mHist, mDialogs);
    mGetSoilC->hide();
    mGetSoilC->OnHide = [this] { mfSetAddSoilC(); };
    // Renames and colour changes made in the colour picker reach the owner as edits of the column.
    mGetSoilC->OnColumnEdited = [this] { mfColumnEdited(); };
}

// Each button is owned by mOwnedButtons and starts with a placeholder size that FormResize
// replaces. A non-negative index gives a caption of that number until mfSetLanguage sets the
// catalogue captions.
TKsBtn* TKsWin_MakeGram::mfNewButton(QWidget* parent, const char* picture, int index)
{
    auto& button = mOwnedButtons.emplace_back(std::make_unique<TKsBtn>(parent));
    button->ToggleMode = false;
    button->SetHeight(10);
    button->SetWidth(10);
    button->SetTop(0);
    button->SetLeft(0);
    if (index >= 0)
        button->SetCaption(QString::number(index));
    // A caption too long for its button is drawn smaller, or on two lines.
    button->SetCaptionFit(kCaptionFloorPixels);
    button->LoadPictures(picturePath(picture));
    return button.get();
}

void TKsWin_MakeGram::mfMakeButtons()
{
    // The header's Menu button and the drop bar's first item both toggle the drop bar.
    mkbMenu = mfNewButton(mpnBigLabel, "Menu", -1);
    mkbMenu->SetOnClick(this, &TKsWin_MakeGram::MenuClick);
    for (int i = kDropMenu; i <= kClearWatL; ++i) {
        // The first drop item shows the Menu picture with a centred caption; the others show the
        // default picture with left-aligned captions.
        TKsBtn* item = mfNewButton(mpnDropBar, i == kDropMenu ? "Menu" : "Default", i);
        item->GetCaptionLabel()->setAlignment(i == kDropMenu ? Qt::AlignCenter
                                                             : Qt::AlignLeft | Qt::AlignVCenter);
        // Leaving an item hides the bar only when the pointer has left the bar as a whole.
        item->OnMouseLeave = [this](TKsBtn*) { DropMenuMouseLeave(); };
        mkbButtons[static_cast<std::size_t>(i)] = item;
    }
    for (TKsBtn* bold :
         {mkbMenu, mkbButtons[kDropMenu], mkbButtons[kOpen], mkbButtons[kSave], mkbButtons[kClearAll],
          mkbButtons[kClearSoil], mkbButtons[kClearNVal], mkbButtons[kClearWatL]}) {
        QFont font = bold->CaptionFont();
        font.setBold(true);
        bold->SetCaptionFont(font);
    }
    // On the header, whose white text the caption would take over.
    QPalette menuCaption = mkbMenu->GetCaptionLabel()->palette();
    menuCaption.setColor(QPalette::WindowText, Qt::black);
    mkbMenu->GetCaptionLabel()->setPalette(menuCaption);
    mkbMenu->GetCaptionLabel()->setAlignment(Qt::AlignCenter);
    mkbButtons[kDropMenu]->SetOnClick(this, &TKsWin_MakeGram::MenuClick);
    mkbButtons[kOpen]->SetOnClick(this, &TKsWin_MakeGram::mfDPSFileOpen);
    mkbButtons[kSave]->SetOnClick(this, &TKsWin_MakeGram::mfDPSFileSave);
    for (int i = kClearAll; i <= kClearWatL; ++i)
        mkbButtons[static_cast<std::size_t>(i)]->SetOnClick(this, &TKsWin_MakeGram::mfClearClick);
    mpnDropBar->raise();
    mpnDropBar->hide();

    // A group button's index is kAddSoil + row * 3 + g, with rows Add, Back, special, Delete and
    // groups soil, N-value, water; the Back of the water group, for example, is kAddSoil + 1 * 3 +
    // 2.
    QWidget* const groups[] = {mpnSoil, mpnNVal, mpnWatL};
    for (int row = 0; row < kGramGroupButtons; ++row) {
        for (int g = 0; g < 3; ++g) {
            const int index = kAddSoil + row * 3 + g;
            TKsBtn* button = mfNewButton(groups[g], kRowPictures[row], index);
            button->GetCaptionLabel()->setAlignment(Qt::AlignCenter);
            mkbButtons[static_cast<std::size_t>(index)] = button;
        }
    }
    // Every group button starts disabled except the not-penetrated one; the others are enabled as
    // input is typed or entries are added or marked.
    for (int i = kAddSoil; i < kButtonCount; ++i)
        mkbButtons[static_cast<std::size_t>(i)]->SetEnabled(i == kNotPenetrated);
    for (int i = kAddSoil; i <= kAddWatL; ++i)
        mkbButtons[static_cast<std::size_t>(i)]->SetOnClick(this, &TKsWin_MakeGram::mfAddClick);
    for (int i = kBackSoil; i <= kBackWatL; ++i)
        mkbButtons[static_cast<std::size_t>(i)]->SetOnClick(this, &TKsWin_MakeGram::mfBackClick);
    for (int i = kSpecialSoil; i <= kSpecialWatL; ++i)
        mkbButtons[static_cast<std::size_t>(i)]->SetOnClick(this, &TKsWin_MakeGram::mfSpecialClick);
    for (int i = kDelSoil; i <= kDelWatL; ++i)
        mkbButtons[static_cast<std::size_t>(i)]->SetOnClick(this, &TKsWin_MakeGram::mfDeleteClick);
    // The water group has no Back, and only the N-value group has a special button.
    for (int hidden : {kBackWatL, kSpecialSoil, kSpecialWatL})
        mkbButtons[static_cast<std::size_t>(hidden)]->SetVisible(false);
}

// The open and save dialogs share their title, suffix, filter and starting folder; mfSetLanguage
// sets their titles and filter again.
void TKsWin_MakeGram::mfInitFileDialogs()
{
    const QString folder = boreholeLogFolder();
    // A folder that cannot be made leaves the dialogs starting where the
    // system puts them.
    static_cast<void>(ensureFolder(folder));
    for (FileDialogSettings* dialog : {&modOpenDlg, &msdSaveDlg}) {
        dialog->title = catalogueText(mLangBase, kTextDialogTitle);
        dialog->defaultSuffix = QStringLiteral("dps");
        dialog->filter = catalogueText(mLangBase, kTextFilter);
        dialog->folder = folder;
    }
    // Only the save dialog is marked for saving.
    msdSaveDlg.save = true;
}

void TKsWin_MakeGram::mfSetLanguage(int languageBase)
{
    // A copy of the figures before the figure list is reloaded in the new language, so that the
    // colour classes can be carried over below.
    const std::vector<TPIn_Figure> previous = mHist->figures;

    // A leading space keeps the title off the header's left edge.
    mpnBigLabel->setText(QLatin1Char(' ') + catalogueText(languageBase, kTextHeader));
    mkbMenu->SetCaption(catalogueText(languageBase, kTextMenu));
    for (int i = 0; i < kButtonCount; ++i) {
        const int id = kButtonCaptions[i];
        // Ids of 0 give empty captions, as on the hidden special buttons.
        mkbButtons[static_cast<std::size_t>(i)]->SetCaption(id == 0 ? QString()
                                                                    : catalogueText(languageBase, id));
    }
    const std::pair<QLabel*, int> labels[] = {
        {mlbSoilST_Edit, kTextStart},  {mlbSoilST_List, kTextStart}, {mlbSoilED_Edit, kTextEnd},
        {mlbSoilED_List, kTextEnd},    {mlbSoil, kTextSoilGroup},    {mlbNValDep_Edit, kTextDepth},
        {mlbNValDep_List, kTextDepth}, {mlbNVal_Edit, kTextNValue},  {mlbNVal_List, kTextNValue},
        {mlbWatL, kTextWaterLevel},
    };
    for (const auto& [label, id] : labels)
        label->setText(catalogueText(languageBase, id));
    mlbMag->setText(catalogueText(languageBase, kTextZoom) + QStringLiteral("(%)"));

    // The pattern names follow the language; the colour classes keep what
    // the user named and coloured them.
    QString error;
    // A failed load is only logged; the pickers are then filled from mHist->figures as they stand.
    if (!LoadFigureList(*mHist, figureListFileName(languageBase), &error))
        qWarning("%s", qUtf8Printable(error));
    // The soil picker gets the figures before the colour classes are carried over; the colour
    // picker's list is filled when the window shows.
    mGetSoilB->mfSetSoilList(mHist->figures);
    mGetSoilB->mfSetLanguage(languageBase);
    // An empty copy means there were no figures before, so there is nothing to carry.
    if (!previous.empty())
        carryColourClasses(mHist->figures, previous);
    mGetSoilC->mfSetLanguage(languageBase);

    modOpenDlg.title = catalogueText(languageBase, kTextOpenTitle);
    msdSaveDlg.title = catalogueText(languageBase, kTextSaveTitle);
    modOpenDlg.filter = msdSaveDlg.filter = catalogueText(languageBase, kTextFilter);
    // Stored only now: the calls above take the new base as their argument.
    mLangBase = languageBase;

    // Only the family changes here; FormResize, called at the end, sets the heights for the new
    // language.
    const QString family = languageFontFamily(languageBase);
    for (QWidget* w : {static_cast<QWidget*>(mpnBigLabel), static_cast<QWidget*>(mlbMag),
                       static_cast<QWidget*>(medMag), mpnSoil, mpnNVal, mpnWatL, mpnListItem,
                       static_cast<QWidget*>(msgSoilList), static_cast<QWidget*>(msgNValList)}) {
        QFont font = w->font();
        font.setFamily(family);
        w->setFont(font);
    }
    for (const auto& button : mOwnedButtons) {
        QFont font = button->CaptionFont();
        font.setFamily(family);
        button->SetCaptionFont(font);
    }
    mGraph->mFont.setFamily(family);
    QFont memoFont = mmmStrEdit->font();
    memoFont.setFamily(family);
    mmmStrEdit->setFont(memoFont);
    FormResize();
}

double TKsWin_MakeGram::mfFontFactor() const
{
    return makeGramFontFactor(mLangBase);
}

// true hides the zoom controls; they are hidden while a picker is shown and shown again when it
// hides.
void TKsWin_MakeGram::mfShowZoomControls(bool hide)
{
    for (QWidget* w : {static_cast<QWidget*>(mlbMag), static_cast<QWidget*>(medMag), mudMag})
        w->setVisible(!hide);
}

// Raised when opened, so that the bar lies over the figure and the groups.
void TKsWin_MakeGram::MenuClick(TKsBtn*)
{
    mpnDropBar->setVisible(!mpnDropBar->isVisible());
    if (mpnDropBar->isVisible())
        mpnDropBar->raise();
}

// The bar closes only when the pointer is outside it or on its border, so moving from one item to
// the next keeps it open. With a bar whose left is 100 and width 200, x = 100 or x = 300 already
// closes it.
void TKsWin_MakeGram::DropMenuMouseLeave()
{
    const QPoint at = mapFromGlobal(QCursor::pos());
    const QRect bar = mpnDropBar->geometry();
    const int right = bar.left() + bar.width();
    const int bottom = bar.top() + bar.height();
    if (at.x() <= bar.left() || at.x() >= right || at.y() <= bar.top() || at.y() >= bottom)
        mpnDropBar->hide();
}

// A modal message in the window's language; the result is the button the user pressed.
int TKsWin_MakeGram::mfMessageBox(unsigned flags, const QString& text, const QString& detail)
{
    TKsWin_Msg box(this, true, this);
    box.mfSetLanguage(mLangBase);
    box.mfSetFlags(flags);
    box.mfSetTexts(text, detail);
    return box.mfShowModal(mDialogs);
}

void TKsWin_MakeGram::mfShowAlert(const QString& text, const QString& detail)
{
    mfMessageBox(KS_MSG_ALERT | KS_MSG_CLOSE, text, detail);
}

bool TKsWin_MakeGram::mfAskAlert(const QString& text, const QString& detail)
{
    return mfMessageBox(KS_MSG_ALERT | KS_MSG_YES | KS_MSG_NO, text, detail) == KS_RESULT_YES;
}

bool TKsWin_MakeGram::mfAskQuestion(const QString& text, const QString& detail)
{
    return mfMessageBox(KS_MSG_QUEST | KS_MSG_YES | KS_MSG_NO, text, detail) == KS_RESULT_YES;
}

void TKsWin_MakeGram::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

// The colour list is refilled on each show from the column's figures, which a language change or a
// file may have changed.
void TKsWin_MakeGram::FormShow()
{
    mGetSoilC->mfSetColorList(mHist->figures);
    medSoilST->setFocus();
    FormResize();
    // The Menu button is disabled while a picker is open and enabled again here.
    mkbMenu->SetEnabled(true);
}

void TKsWin_MakeGram::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Only hides made by code run FormHide; a hide coming from the window system, such as a
    // minimise, does not.
    if (!event->spontaneous())
        FormHide();
}

void TKsWin_MakeGram::FormHide()
{
    // Text typed into a layer belongs to the column as it is now, before
    // another screen saves the column's pile or puts another pile's column
    // in its place.
    mfCommitTextEditor();
    // The pickers' hide handlers then find nothing pending.
    mAddPending = 0;
    // Hiding the pickers runs their OnHide; with nothing pending, mfPickerHidden only shows the
    // menu and zoom controls again.
    mGetSoilB->hide();
    mGetSoilC->hide();
}

void TKsWin_MakeGram::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

// Text sizes are taken in the fonts FormResize has just set, which is why it sets the fonts before
// calling this.
MakeGramMeasures TKsWin_MakeGram::mfMeasure(const MakeGramFonts& fonts) const
{
    MakeGramMeasures m;
    m.soilStart = textSize(mlbSoilST_Edit);
    m.tilde = textSize(mlbSoilTo);
    m.soilEnd = textSize(mlbSoilED_Edit);
    m.nValDepth = textSize(mlbNValDep_Edit);
    m.nVal = textSize(mlbNVal_Edit);
    m.waterLevel = textSize(mlbWatL);
    m.editHeight = medSoilST->sizeHint().height();
    m.soilStartList = textSize(mlbSoilST_List);
    m.soilEndList = textSize(mlbSoilED_List);
    m.soilList = textSize(mlbSoil);
    m.nValDepthList = textSize(mlbNValDep_List);
    m.nValList = textSize(mlbNVal_List);
    // A copy of the Open caption font at the drop bar's height measures every drop caption,
    // keeping the widest.
    QFont dropFont = mkbButtons[kOpen]->CaptionFont();
    setFontHeight(dropFont, fonts.dropMeasure);
    const QFontMetrics dropMetrics(dropFont);
    for (int i = kDropMenu; i <= kClearWatL; ++i)
        m.widestDropCaption =
            std::max(m.widestDropCaption,
                     dropMetrics.horizontalAdvance(mkbButtons[static_cast<std::size_t>(i)]->Caption()));
    m.zoomLabelWidth = textSize(mlbMag).width();
    m.scrollBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, msbFigure);
    // The horizontal bar is given the same thickness as the vertical one.
    m.horizontalBarHeight = m.scrollBarWidth;
    return m;
}

// Fonts follow the window's height and the language. The labels are measured in them,
// layoutMakeGram turns the measures into rectangles kept in mPlaces, and mfCalcColumns and mfDraw
// read those rectangles later.
void TKsWin_MakeGram::FormResize()
{
    const int W = width();
    const int H = height();
    const MakeGramFonts fonts = makeGramFonts(H, mLangBase);

    // The fonts first: the labels are measured in them.
    setLanguageFont(mpnBigLabel, mLangBase, fonts.header);
    for (QWidget* w : std::initializer_list<QWidget*>{
             mlbSoilST_Edit, mlbSoilED_Edit, mlbSoilTo, medSoilST, medSoilED, mlbNValDep_Edit, mlbNVal_Edit,
             medNValDep, medNVal, mlbWatL, medWatL, mlbWatLNow, mlbSoilST_List, mlbSoilED_List, mlbSoil,
             mlbNValDep_List, mlbNVal_List, msgSoilList, msgNValList})
        setLanguageFont(w, mLangBase, fonts.panel, fonts.panelFloor);
    for (QWidget* w : {static_cast<QWidget*>(mlbMag), static_cast<QWidget*>(medMag)})
        setLanguageFont(w, mLangBase, fonts.zoom);
    mPlaces = layoutMakeGram(W, H, mLangBase, mfMeasure(fonts));
    const MakeGramPlaces& p = mPlaces;

    mpnBigLabel->setGeometry(p.header);
    // The right margin keeps the title out of the zoom controls: a header 926 wide with a caption
    // area 600 wide gets a margin of 326.
    mpnBigLabel->setContentsMargins(0, 0, std::max(0, p.header.width() - p.headerCaption.width()), 0);
    placeButton(mkbMenu, p.menu);
    raiseCaption(mkbMenu, fonts.panelFloor);
    mpnDropBar->setGeometry(p.dropBar);
    for (int i = 0; i < kGramDropItems; ++i) {
        placeButton(mkbButtons[static_cast<std::size_t>(i)], p.dropItems[static_cast<std::size_t>(i)]);
        raiseCaption(mkbButtons[static_cast<std::size_t>(i)], fonts.panelFloor);
    }

    mpnGramEdit->setGeometry(p.gramEdit);
    // One tuple per group, with null for the widgets a group lacks: the N-value group has no
    // between label, the water group has no second heading or box.
    const std::tuple<QWidget*, const GramGroupPlaces*, QLabel*, QLabel*, QLineEdit*, QLineEdit*, QWidget*>
        groups[] = {{mpnSoil, &p.soil, mlbSoilST_Edit, mlbSoilED_Edit, medSoilST, medSoilED, mlbSoilTo},
                    {mpnNVal, &p.nValue, mlbNValDep_Edit, mlbNVal_Edit, medNValDep, medNVal, nullptr},
                    {mpnWatL, &p.water, mlbWatL, nullptr, medWatL, nullptr, mlbWatLNow}};
    for (std::size_t g = 0; g < 3; ++g) {
        const auto& [panel, places, heading0, heading1, edit0, edit1, between] = groups[g];
        panel->setGeometry(places->panel);
        heading0->setGeometry(places->headings[0]);
        edit0->setGeometry(places->edits[0]);
        if (heading1)
            heading1->setGeometry(places->headings[1]);
        if (edit1)
            edit1->setGeometry(places->edits[1]);
        if (between)
            between->setGeometry(places->between);
        for (int row = 0; row < kGramGroupButtons; ++row) {
            // The same index scheme as in mfMakeButtons.
            TKsBtn* button = mkbButtons[static_cast<std::size_t>(kAddSoil + row * 3) + g];
            placeButton(button, places->buttons[static_cast<std::size_t>(row)]);
            raiseCaption(button, fonts.panelFloor);
        }
    }

    mpnListItem->setGeometry(p.listHeadings);
    mlbSoilST_List->setGeometry(p.soilHeadings[0]);
    mlbSoilED_List->setGeometry(p.soilHeadings[1]);
    mlbSoil->setGeometry(p.soilHeadings[2]);
    mlbNValDep_List->setGeometry(p.nValueHeadings[0]);
    mlbNVal_List->setGeometry(p.nValueHeadings[1]);
    msgSoilList->setGeometry(p.soilList);
    msgNValList->setGeometry(p.nValueList);
    // Rows are the list font's height plus 4; row 0 goes back to zero height after the default row
    // height changes.
    const int rowHeight = QFontMetrics(msgSoilList->font()).height() + 4;
    for (QTableWidget* grid : {msgSoilList, msgNValList}) {
        grid->verticalHeader()->setDefaultSectionSize(rowHeight);
        grid->setRowHeight(0, 0);
    }
    for (int c = 0; c < kSoilListColumns; ++c)
        msgSoilList->setColumnWidth(c, p.soilColumns[static_cast<std::size_t>(c)]);
    for (int c = 0; c < kNValueListColumns; ++c)
        msgNValList->setColumnWidth(c, p.nValueColumns[static_cast<std::size_t>(c)]);

    mScrlBoxFigure->setGeometry(p.figureBox);
    mScrlBoxFigure->setHorizontalScrollBarPolicy(p.horizontalBar ? Qt::ScrollBarAlwaysOn
                                                                 : Qt::ScrollBarAlwaysOff);
    // The figure panel, the image, its bitmap and the graph all take the layout's figure size.
    mpnFigure->resize(p.figure);
    mimFigure->setGeometry(QRect(QPoint(0, 0), p.figure));
    mimFigure->fitBitmap(p.figure);
    mGraph->SetWidth(p.figure.width());
    mGraph->SetHeight(p.figure.height());
    msbFigure->setGeometry(p.figureScroll);

    // The depth window is fitted to the new body height and zoom before the figure is drawn.
    mfApplyDepthWindow();

    // The pickers cover the whole window below the header.
    const QRect pickers(0, p.header.height(), W, H - p.header.height());
    mGetSoilB->setGeometry(pickers);
    mGetSoilC->setGeometry(pickers);
    QFont memoFont = mmmStrEdit->font();
    // The editor's text scales with the zoom: a factor of 1 at zoom 150 gives a height of 18.
    setFontHeight(memoFont, static_cast<int>(mfFontFactor() * 12 * mZoom / 100));
    mmmStrEdit->setFont(memoFont);

    mlbMag->setGeometry(p.zoomLabel);
    medMag->setGeometry(p.zoomEdit);
    mudMag->setGeometry(p.zoomUpDown);
    const int half = p.zoomUpDown.height() / 2;
    mudMagUp->setGeometry(0, 0, p.zoomUpDown.width(), half);
    mudMagDown->setGeometry(0, half, p.zoomUpDown.width(), p.zoomUpDown.height() - half);

    mfDraw();
}

// Recomputed on each call from the graph, measured with the group font, the zoom and the graph's
// height.
LogFigureColumns TKsWin_MakeGram::mfCalcColumns()
{
    return logFigureColumns(measureLogFigure(*mGraph, mPlaces.fonts.group), mZoom, mGraph->Height());
}

void TKsWin_MakeGram::mfApplyDepthWindow()
{
    const LogFigureColumns c = mfCalcColumns();
    // The depth window is fitted to the body's pixel height and the zoom, and the bar's range
    // follows it; signals stay blocked so that setting the bar does not redraw again.
    mView = fitLogDepthWindow(mView, c.body.bottom - c.body.top, mZoom);
    const QSignalBlocker block(msbFigure);
    msbFigure->setRange(0, logScrollMaximum(mView));
    msbFigure->setValue(mView.top);
}

void TKsWin_MakeGram::mfDraw()
{
    // Nothing is drawn before the first layout gives the graph a size.
    if (mGraph->Width() <= 0 || mGraph->Height() <= 0)
        return;
    LogFigureStyle style;
    style.zoom = mZoom;
    style.fontFactor = mfFontFactor();
    style.languageBase = mLangBase;
    style.textHeight = mPlaces.fonts.group;
    // The drawing returns each layer's text block as top and bottom pixel rows, which
    // mfImageSelect and mfPlaceTextEditor use to find and place the editor.
    LogTextRows rows = drawLogFigure(*mGraph, *mHist, mView, style, mimFigure->bitmap());
    mTextTop = std::move(rows.top);
    mTextBottom = std::move(rows.bottom);
    mfPlaceTextEditor();
    mimFigure->refresh();
    mfRefreshLists();
}

// Both lists are rebuilt whole from the column on every draw, in the user's locale.
void TKsWin_MakeGram::mfRefreshLists()
{
    const QLocale locale;
    const auto soilRows = soilListRows(*mHist, mLangBase, locale);
    msgSoilList->clearContents();
    msgSoilList->setRowCount(logListRowCount(static_cast<int>(soilRows.size())));
    for (std::size_t i = 0; i < soilRows.size(); ++i) {
        for (int c = 0; c < 3; ++c)
            setCell(msgSoilList, static_cast<int>(i) + 1, c, soilRows[i][static_cast<std::size_t>(c)]);
    }
    const auto nRows = nValueListRows(*mHist, mLangBase, locale);
    msgNValList->clearContents();
    msgNValList->setRowCount(logListRowCount(static_cast<int>(nRows.size())));
    for (std::size_t i = 0; i < nRows.size(); ++i) {
        for (int c = 0; c < 2; ++c)
            setCell(msgNValList, static_cast<int>(i) + 1, c, nRows[i][static_cast<std::size_t>(c)]);
    }
    mlbWatLNow->setText(waterLevelNowText(*mHist, locale));
    // Delete of the water level is enabled only while a level exists.
    mkbButtons[kDelWatL]->SetEnabled(!mHist->WaterLevels().empty());
}

void TKsWin_MakeGram::msbFigureScroll(int position)
{
    mView = scrollLogDepthWindow(mView, position);
    mfDraw();
}

// At the end of the range nothing moves or redraws. The bar is set with its signals blocked and
// the figure is scrolled once, so it is not drawn twice.
void TKsWin_MakeGram::FormMouseWheelDown()
{
    const int position = msbFigure->value();
    if (position >= msbFigure->maximum())
        return;
    const int moved = logWheelPosition(position, msbFigure->maximum(), true);
    {
        const QSignalBlocker block(msbFigure);
        msbFigure->setValue(moved);
    }
    msbFigureScroll(moved);
}

void TKsWin_MakeGram::FormMouseWheelUp()
{
    const int position = msbFigure->value();
    if (position <= msbFigure->minimum())
        return;
    const int moved = logWheelPosition(position, msbFigure->maximum(), false);
    {
        const QSignalBlocker block(msbFigure);
        msbFigure->setValue(moved);
    }
    msbFigureScroll(moved);
}

// A negative delta scrolls deeper and a positive one shallower; a zero delta does nothing. The
// event is always accepted, so no parent scrolls as well.
void TKsWin_MakeGram::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta < 0)
        FormMouseWheelDown();
    else if (delta > 0)
        FormMouseWheelUp();
    event->accept();
}

bool TKsWin_MakeGram::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mimFigure && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        mfImageSelect(mouse->button(), at.x(), at.y());
        // Consumed: the image itself does nothing with the press.
        return true;
    }
    // Leaving the in-place editor writes its text back; a hidden editor has
    // been written already.
    if (watched == mmmStrEdit && event->type() == QEvent::FocusOut && mmmStrEdit->isVisible()) {
        mfStrUpDate();
        // Not consumed, so the editor still gets its focus loss.
        return false;
    }
    // Key presses are not consumed, so the box still gets the Return after the focus moves.
    if (event->type() == QEvent::KeyPress) {
        for (QLineEdit* edit : {medSoilST, medSoilED, medNValDep, medNVal, medWatL}) {
            if (watched == edit) {
                mfAddInfoInput(edit, static_cast<QKeyEvent*>(event)->key());
                break;
            }
        }
    }
    if ((watched == mScrlBoxFigure->viewport() || watched == msbFigure) && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        // Consumed, so neither the viewport nor the bar scrolls by itself; the wheel moves the
        // depth window one step.
        return true;
    }
    if (watched == mpnDropBar && event->type() == QEvent::Leave)
        DropMenuMouseLeave();
    return QWidget::eventFilter(watched, event);
}

// One percent per click, clamped to the zoom range; the edit shows the clamped value before the
// relayout.
void TKsWin_MakeGram::mudMagClick(bool up)
{
    mZoom = clampLogZoom(mZoom + (up ? 1 : -1));
    medMag->setText(QString::number(mZoom));
    FormResize();
}

void TKsWin_MakeGram::medMagKeyPress()
{
    // Written back, so the edit shows the zoom that is used.
    mZoom = logZoomFromText(medMag->text());
    medMag->setText(QString::number(mZoom));
    FormResize();
}

void TKsWin_MakeGram::mfDPSFileOpen(TKsBtn*)
{
    mpnDropBar->hide();
    // Only the first chosen name is used; an empty path means the dialog was cancelled.
    const QString path = mDialogs.openFileNames(this, modOpenDlg).value(0);
    if (path.isEmpty())
        return;
    // The editor's text is written into the current layers before the load replaces them.
    mfCommitTextEditor();
    // Disabled for the load, so that no input reaches the column meanwhile.
    setEnabled(false);
    // A file that cannot be read leaves the column as the reader left it:
    // untouched when it could not be opened or decoded, what was read before
    // the damage otherwise. Either way the user is told, so that a save of
    // that column over the file is never made unknowingly.
    QString error;
    int lineStopped = 0;
    const bool loaded = mHist->LoadDimgFile(path, &error, &lineStopped);
    if (!loaded)
        qWarning("%s", qUtf8Printable(error));
    // Sorted even after a failed load, as the lists may hold what was read before the damage.
    TPIn_Histogram::SortByDepth(mHist->Layers());
    TPIn_Histogram::SortByDepth(mHist->NValues());
    TPIn_Histogram::SortByDepth(mHist->WaterLevels());
    modOpenDlg.folder = QFileInfo(path).absolutePath();
    mGetSoilC->mfSetColorList(mHist->figures);
    // The start and end boxes are cleared only when the whole file was read.
    if (loaded) {
        medSoilST->clear();
        medSoilED->clear();
    }
    mfDraw();
    setEnabled(true);
    // What was read before the damage replaced the column as a whole file
    // would have; only a file of which no line was read left it as it was.
    if (loaded || lineStopped > 0)
        mfColumnEdited();
    // The message comes after the redraw, so the user sees what was read.
    if (!loaded)
        mfMessageBox(KS_MSG_ERROR | KS_MSG_CLOSE, catalogueText(mLangBase, kTextDamaged),
                     damagedFileDetail(mLangBase, path, lineStopped));
}

void TKsWin_MakeGram::mfDPSFileSave(TKsBtn*)
{
    mpnDropBar->hide();
    const QString path = mDialogs.saveFileName(this, msdSaveDlg);
    if (path.isEmpty())
        return;
    // The save is atomic: when it fails the file on the disk stays as it was.
    QString error;
    if (!mHist->SaveDimgFile(path, &error))
        mfShowAlert(catalogueText(mLangBase, kTextSaveFailed), error);
    // The folder is remembered even when the save failed.
    msdSaveDlg.folder = QFileInfo(path).absolutePath();
    mfDraw();
}

// The N-value box is filtered as an N-value and the other boxes as depths; the not-penetrated text
// is also let through. The filtered text is written back with signals blocked, so textChanged does
// not run again, and the cursor goes to the end.
void TKsWin_MakeGram::mfAddPermInput(QLineEdit* sender)
{
    const QLocale locale;
    const LogBox box = sender == medNVal ? LogBox::NValue : LogBox::Depth;
    const QString text = sender->text();
    const QString kept = filterLogInput(text, box, locale, catalogueText(mLangBase, kTextNotPenetrated));
    if (kept != text) {
        const QSignalBlocker block(sender);
        sender->setText(kept);
        sender->setCursorPosition(static_cast<int>(kept.size()));
    }
    mfUpdateAddButtons();
}

// An Add is enabled only when every box of its group has text; whether the text reads is checked
// later by mfCheckInput.
void TKsWin_MakeGram::mfUpdateAddButtons()
{
    button(kAddSoil)->SetEnabled(!medSoilST->text().isEmpty() && !medSoilED->text().isEmpty());
    button(kAddNVal)->SetEnabled(!medNValDep->text().isEmpty() && !medNVal->text().isEmpty());
    button(kAddWatL)->SetEnabled(!medWatL->text().isEmpty());
}

// Return moves from start to end and from depth to value, and in a last box presses that group's
// Add; after an N-value or water Add the focus goes back to the first box.
void TKsWin_MakeGram::mfAddInfoInput(QLineEdit* sender, int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    if (sender == medSoilST) {
        medSoilED->setFocus();
    } else if (sender == medSoilED) {
        button(kAddSoil)->Click();
    } else if (sender == medNValDep) {
        medNVal->setFocus();
    } else if (sender == medNVal) {
        button(kAddNVal)->Click();
        medNValDep->setFocus();
    } else if (sender == medWatL) {
        button(kAddWatL)->Click();
        medWatL->setFocus();
    }
}

// A failed check shows the message for the boxes named and puts the focus in the box that
// check.focus points at; the water group names its one box twice, so either index lands there.
// Other senders are refused.
bool TKsWin_MakeGram::mfCheckInput(TKsBtn* sender)
{
    const QLocale locale;
    LogInputCheck check;
    std::array<QLineEdit*, 2> boxes{};
    if (sender == button(kAddSoil)) {
        check = checkSoilInput(medSoilST->text(), medSoilED->text(), locale);
        boxes = {medSoilST, medSoilED};
    } else if (sender == button(kAddNVal)) {
        check = checkNValueInput(medNValDep->text(), medNVal->text(), locale,
                                 catalogueText(mLangBase, kTextNotPenetrated));
        boxes = {medNValDep, medNVal};
    } else if (sender == button(kAddWatL)) {
        check = checkWaterInput(medWatL->text(), locale);
        boxes = {medWatL, medWatL};
    } else {
        return false;
    }
    if (check.ok())
        return true;
    mfShowAlert(logInputMessage(mLangBase, check.names), QString());
    boxes[static_cast<std::size_t>(check.focus)]->setFocus();
    return false;
}

void TKsWin_MakeGram::mfAddClick(TKsBtn* sender)
{
    if (!mfCheckInput(sender))
        return;
    const QLocale locale;
    if (sender == button(kAddSoil)) {
        // Both read: the check passed.
        const int start = storedHundredths(medSoilST->text(), locale).value_or(0);
        const int end = storedHundredths(medSoilED->text(), locale).value_or(0);
        // The overlap question is asked only while no picker is open, so a second Add during a
        // pick does not ask again.
        if (TPIn_Histogram::CountOverlaps(mHist->Layers(), start, end) > 0 && !mGetSoilB->isVisible()
            && !mGetSoilC->isVisible()
            && !mfAskQuestion(catalogueText(mLangBase, kTextOverlapped), QString()))
            return;
        medSoilED->setFocus();
        // The column's kind lives in its first block. An empty column is reset to -1, so the first
        // layer of each new log asks again between colour classes and base soils.
        int& kind = mHist->blocks[0].columnKind;
        if (mHist->Layers().empty())
            kind = -1;
        if (kind == -1)
            kind = mfAskAlert(catalogueText(mLangBase, kTextColourCoded), QString())
                       ? TPIn_Figure::ColourClass
                       : TPIn_Figure::BaseSoil;
        QWidget* picker = kind == TPIn_Figure::ColourClass ? static_cast<QWidget*>(mGetSoilC.get())
                                                           : static_cast<QWidget*>(mGetSoilB.get());
        // The layer is added only when the picker hides, by mfPickerHidden, which reads this flag.
        mAddPending = 1;
        mkbMenu->SetEnabled(false);
        mfShowZoomControls(true);
        picker->raise();
        picker->show();
        return;
    }
    if (sender == button(kAddNVal)) {
        const double depth = readLogNumber(medNValDep->text(), locale).value_or(0);
        const bool notPenetrated = medNVal->text() == catalogueText(mLangBase, kTextNotPenetrated);
        // A not-penetrated value is stored as TPIn_Histogram::kNotPenetrated, not read as a
        // number.
        const double value = notPenetrated ? TPIn_Histogram::kNotPenetrated
                                           : readLogNumber(medNVal->text(), locale).value_or(0);
        // A value at a depth that has one replaces it.
        const int at = storedHundredths(depth);
        TPIn_Histogram::DeleteOverlaps(mHist->NValues(), at, at);
        TPIn_Histogram::AddHGUnit(mHist->NValues(), depth, value, 0, 0, 0, QString(), false);
        TPIn_Histogram::SortByDepth(mHist->NValues());
        medNValDep->clear();
        medNVal->clear();
        mAddPending = 0;
        button(kBackNVal)->SetEnabled(true);
        mfDraw();
        mfColumnEdited();
        return;
    }
    if (sender == button(kAddWatL)) {
        const double depth = readLogNumber(medWatL->text(), locale).value_or(0);
        // Only one water level is kept: the new one replaces the list.
        mHist->WaterLevels().clear();
        TPIn_Histogram::AddHGUnit(mHist->WaterLevels(), depth, 0, 0, 0, 0, QString(), false);
        TPIn_Histogram::SortByDepth(mHist->WaterLevels());
        medWatL->clear();
        mAddPending = 0;
        mfDraw();
        mfColumnEdited();
    }
}

void TKsWin_MakeGram::mfSetAddSoilB()
{
    mfPickerHidden(mGetSoilB->BaseId(), mGetSoilB->QualityId(), mGetSoilB->MixId(), mGetSoilB->ResultText());
}

void TKsWin_MakeGram::mfSetAddSoilC()
{
    // The colour picker has no quality or admixture, so both are -1.
    mfPickerHidden(mGetSoilC->ColorId(), -1, -1, mGetSoilC->ResultText());
}

// Called when a picker hides. A layer is added only while an Add is pending, the picker chose an
// id (baseId not -1) and both boxes read as numbers; otherwise, when the window is visible, the
// focus goes to the scroll bar.
void TKsWin_MakeGram::mfPickerHidden(int baseId, int qualityId, int admixtureId, const QString& text)
{
    const QLocale locale;
    const std::optional<double> start = readLogNumber(medSoilST->text(), locale);
    const std::optional<double> end = readLogNumber(medSoilED->text(), locale);
    if (mAddPending == 1 && baseId != -1 && start && end) {
        // The editor is written back first, as the add below changes the layers' indices.
        mfCommitTextEditor();
        const int top = storedHundredths(*start);
        const int bottom = storedHundredths(*end);
        // Layers overlapping the new depth range are removed first.
        if (TPIn_Histogram::CountOverlaps(mHist->Layers(), top, bottom) > 0)
            TPIn_Histogram::DeleteOverlaps(mHist->Layers(), top, bottom);
        TPIn_Histogram::AddHGUnit(mHist->Layers(), *start, *end, admixtureId, qualityId, baseId, text, true);
        TPIn_Histogram::SortByDepth(mHist->Layers());
        // The end becomes the next start: after adding 2.50 to 4.00, the start box shows 4.00 and
        // the end box is empty.
        medSoilST->setText(medSoilED->text());
        medSoilED->clear();
        mAddPending = 0;
        button(kBackSoil)->SetEnabled(true);
        medSoilED->setFocus();
        mfDraw();
        mfColumnEdited();
    } else if (isVisible()) {
        msbFigure->setFocus();
    }
    // The menu and zoom controls come back whatever the picker chose.
    mkbMenu->SetEnabled(true);
    mfShowZoomControls(false);
}

// Back removes the current entry of its group and then disables itself until the next Add. The
// soil Back writes the editor back first, as removing a layer moves the indices.
void TKsWin_MakeGram::mfBackClick(TKsBtn* sender)
{
    const std::size_t before = entryCount(*mHist);
    if (sender == button(kBackSoil)) {
        mfCommitTextEditor();
        TPIn_Histogram::DeleteCurrent(mHist->Layers());
    } else if (sender == button(kBackNVal)) {
        TPIn_Histogram::DeleteCurrent(mHist->NValues());
    } else if (sender == button(kBackWatL)) {
        TPIn_Histogram::DeleteCurrent(mHist->WaterLevels());
    }
    sender->SetEnabled(false);
    mfDraw();
    if (entryCount(*mHist) != before)
        mfColumnEdited();
}

// The caption goes into the N-value box, whose textChanged handler then filters it and updates the
// Add buttons.
void TKsWin_MakeGram::mfSpecialClick(TKsBtn* sender)
{
    if (sender == button(kNotPenetrated))
        medNVal->setText(sender->Caption());
}

// Delete removes the marked entries of its group; the water group marks its first, and only, level
// first.
void TKsWin_MakeGram::mfDeleteClick(TKsBtn* sender)
{
    const std::size_t before = entryCount(*mHist);
    if (sender == button(kDelSoil)) {
        mfCommitTextEditor();
        TPIn_Histogram::DeleteMarked(mHist->Layers());
        button(kDelSoil)->SetEnabled(false);
        button(kBackSoil)->SetEnabled(false);
    } else if (sender == button(kDelNVal)) {
        TPIn_Histogram::DeleteMarked(mHist->NValues());
        button(kDelNVal)->SetEnabled(false);
        button(kBackNVal)->SetEnabled(false);
    } else if (sender == button(kDelWatL) && !mHist->WaterLevels().empty()) {
        mHist->WaterLevels().front().marked = 1;
        TPIn_Histogram::DeleteMarked(mHist->WaterLevels());
    }
    mfDraw();
    if (entryCount(*mHist) != before)
        mfColumnEdited();
}

void TKsWin_MakeGram::mfClearClick(TKsBtn* sender)
{
    // One row per clear command: the question asked, the kind passed to Clear, the boxes emptied,
    // the buttons disabled and the box that takes the focus.
    struct ClearCommand {
        ButtonIndex button;
        int question;
        int kind; // of TPIn_Histogram::Clear
        std::vector<QLineEdit*> edits;
        std::vector<ButtonIndex> disabled;
        QLineEdit* focus;
    };
    const ClearCommand commands[] = {
        {kClearAll,
         kTextClearAll,
         0,
         {medSoilST, medSoilED, medNValDep, medNVal, medWatL},
         {kBackSoil, kBackNVal, kDelSoil, kDelNVal, kDelWatL},
         medSoilST},
        {kClearSoil, kTextClearSoil, 1, {medSoilST, medSoilED}, {kBackSoil, kDelSoil}, medSoilST},
        {kClearNVal, kTextClearNVal, 2, {medNValDep, medNVal}, {kBackNVal, kDelNVal}, medNValDep},
        {kClearWatL, kTextClearWatL, 3, {medWatL}, {kDelWatL}, medWatL},
    };
    for (const ClearCommand& c : commands) {
        if (sender != button(c.button))
            continue;
        if (mfAskAlert(catalogueText(mLangBase, c.question), QString())) {
            // Only kinds 0 and 1 remove layers, so only they need the editor written back first.
            if (c.kind <= 1)
                mfCommitTextEditor();
            mHist->Clear(c.kind);
            for (QLineEdit* edit : c.edits)
                edit->clear();
            for (ButtonIndex b : c.disabled)
                button(b)->SetEnabled(false);
            c.focus->setFocus();
            mfColumnEdited();
        }
        break;
    }
    // The drop bar closes and the figure is drawn whether the user agreed or not.
    mpnDropBar->hide();
    mfDraw();
}

// A press on the figure toggles the mark of each layer whose depth span in the soil column holds
// it, until an editor opens in this pass. A press in the soil-group or description column within a
// layer's text rows opens the editor on that layer's description or comment lines. N-values within
// kNValueHit pixels of the press, in either N-value column, toggle their marks.
void TKsWin_MakeGram::mfImageSelect(Qt::MouseButton, int x, int y)
{
    const LogFigureColumns c = mfCalcColumns();
    bool hideEditor = true;
    bool layerSelected = false;
    bool opened = false;
    HGUnitList& layers = mHist->Layers();
    const auto inside = [x, y](const EdgeRect& r) {
        return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
    };
    const auto toPixel = [this](int depth, const EdgeRect& r) {
        return TDraw_Graph::ValueToPixel(depth, mView.top, mView.bottom, r.top, r.bottom - r.top);
    };
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const int index = static_cast<int>(i);
        if (!opened) {
            const int y0 = toPixel(layers[i].depth, c.soil);
            const int y1 = toPixel(layers[i].value, c.soil);
            if (y0 <= y && y <= y1 && c.soil.left <= x && x <= c.soil.right)
                layers[i].marked = layers[i].marked == 1 ? 0 : 1;
            if (layers[i].marked == 1)
                layerSelected = true;
        }
        if (i >= mTextTop.size())
            continue;
        int t = mTextTop[i];
        int b = mTextBottom[i];
        const bool inGroup = inside(c.soilGroup) && t <= y && y <= b;
        const bool inDescription = inside(c.description) && t <= y && y <= b;
        if (!inGroup && !inDescription)
            continue;
        // Switching means another layer or the other text column than the one being edited.
        const bool switching =
            inGroup ? index != mEditKLayer || mEditCLayer != -1 : index != mEditCLayer || mEditKLayer != -1;
        if (switching) {
            // The open text is written back first. That redraws and may move the text blocks, so
            // the rows are read again.
            mfStrUpDate();
            if (i >= mTextTop.size())
                continue;
            t = mTextTop[i];
            b = mTextBottom[i];
        }
        hideEditor = false;
        const EdgeRect& column = inGroup ? c.soilGroup : c.description;
        const int left = inGroup ? column.left + kEditorMargin : column.left;
        mEditKLayer = inGroup ? index : -1;
        mEditCLayer = inGroup ? -1 : index;
        mmmStrEdit->setPlainText(
            TPIn_Histogram::ShowLinesInMemo(inGroup ? layers[i].descriptionLines : layers[i].commentLines));
        mmmStrEdit->setGeometry(left, t, column.right - left, b - t + 1);
        mmmStrEdit->show();
        mmmStrEdit->raise();
        mmmStrEdit->setFocus();
        opened = true;

        // A text block placed outside the body scrolls the figure so that it
        // starts at the body's top.
        const int editorTop = mmmStrEdit->y();
        const int editorBottom = editorTop + mmmStrEdit->height();
        if (editorTop < c.soilGroup.top || editorBottom > c.soilGroup.bottom) {
            // The figure scrolls back by the editor's distance above the body, scaled from pixels
            // to depth: 20 px above a 400 px body with a span of 1000 moves the bar back 50. The
            // comment block adds 2 pixels.
            const int d = c.soilGroup.top - editorTop + (inGroup ? 0 : 2);
            const int body = std::max(1, c.soilGroup.bottom - c.soilGroup.top);
            const int position =
                static_cast<int>(msbFigure->value() - static_cast<double>(d) * mView.span / body);
            {
                const QSignalBlocker block(msbFigure);
                msbFigure->setValue(position);
            }
            mmmStrEdit->move(mmmStrEdit->x(), c.soilGroup.top);
            // Only the view moves here; mfDraw at the end of this method draws it.
            mView = scrollLogDepthWindow(mView, msbFigure->value());
        }
    }
    // Delete of layers is offered only for marked layers while no editor was opened.
    button(kDelSoil)->SetEnabled(layerSelected && !opened);
    if (hideEditor) {
        if (mmmStrEdit->isVisible())
            mfStrUpDate();
        msbFigure->setFocus();
    }

    bool nValueSelected = false;
    for (TPIn_HGUnit& entry : mHist->NValues()) {
        const int yT = toPixel(entry.depth, c.nTexts);
        const int yG = toPixel(entry.depth, c.nGraph);
        if ((std::abs(y - yT) <= kNValueHit && c.nTexts.left <= x && x <= c.nTexts.right)
            || (std::abs(y - yG) <= kNValueHit && c.nGraph.left <= x && x <= c.nGraph.right))
            entry.marked = entry.marked == 1 ? 0 : 1;
        if (entry.marked == 1)
            nValueSelected = true;
    }
    button(kDelNVal)->SetEnabled(nValueSelected);
    mfDraw();
}

// The editor's text goes into the description or comment lines of the layer being edited. The
// editor is then closed and the figure drawn, and an edit is reported only when the lines really
// changed.
void TKsWin_MakeGram::mfStrUpDate()
{
    HGUnitList& layers = mHist->Layers();
    const QString text = mmmStrEdit->toPlainText();
    // An index the list no longer has is dropped with its text rather than
    // written into whatever layer took its place.
    bool changed = false;
    const auto store = [&text, &changed](QStringList& lines) {
        const QStringList before = lines;
        TPIn_Histogram::StoreMemoLines(lines, text);
        changed |= lines != before;
    };
    if (mEditKLayer >= 0 && static_cast<std::size_t>(mEditKLayer) < layers.size())
        store(layers[static_cast<std::size_t>(mEditKLayer)].descriptionLines);
    if (mEditCLayer >= 0 && static_cast<std::size_t>(mEditCLayer) < layers.size())
        store(layers[static_cast<std::size_t>(mEditCLayer)].commentLines);
    mfCloseTextEditor();
    mfDraw();
    if (changed)
        mfColumnEdited();
}

void TKsWin_MakeGram::mfColumnEdited()
{
    if (OnColumnEdited)
        OnColumnEdited();
}

void TKsWin_MakeGram::mfCloseTextEditor()
{
    // The indices are reset, so that a later commit writes nothing.
    mEditKLayer = -1;
    mEditCLayer = -1;
    mmmStrEdit->hide();
    mmmStrEdit->clear();
}

void TKsWin_MakeGram::mfCommitTextEditor()
{
    // Does nothing while no editor is open.
    if (mEditKLayer != -1 || mEditCLayer != -1)
        mfStrUpDate();
}

// After each draw the editor follows its layer's text block and is clipped to the body. Rows 50 to
// 120 with the body from 80 to 100 give top 80 and height 21. A layer that no longer exists closes
// the editor without writing.
void TKsWin_MakeGram::mfPlaceTextEditor()
{
    const int k = mEditKLayer != -1 ? mEditKLayer : mEditCLayer;
    if (k == -1)
        return;
    const LogFigureColumns c = mfCalcColumns();
    if (static_cast<std::size_t>(k) >= mTextTop.size()
        || static_cast<std::size_t>(k) >= mHist->Layers().size()) {
        mfCloseTextEditor();
        return;
    }
    const auto i = static_cast<std::size_t>(k);
    int top = mTextTop[i];
    int height = mTextBottom[i] - top + 1;
    if (c.soilGroup.top >= top) {
        height -= c.soilGroup.top - top;
        top = c.soilGroup.top;
    }
    if (top + height >= c.soilGroup.bottom)
        height = c.soilGroup.bottom - top + 1;
    const double z = mZoom / 100.0;
    int left = 0;
    int width = 0;
    if (mEditCLayer != -1) {
        left = c.description.left;
        // The description editor stops short of the column's right edge by zoom / 100: at zoom
        // 200, a column from 100 to 300 gives a width of 198.
        width = static_cast<int>((c.description.right - z) - c.description.left);
    } else {
        left = c.soilGroup.left + kEditorMargin;
        width = c.soilGroup.right - left;
    }
    // Negative sizes, from a block wholly outside the body, are clamped to 0.
    mmmStrEdit->setGeometry(left, top, std::max(width, 0), std::max(height, 0));
    mmmStrEdit->update();
}
