/*
 * Builds a soil picker of seven lists (five base lists, one admixture list and one quality list),
 * a sort choice, and a console that holds a sample image, the composed name and Select and Cancel
 * buttons. mfSetSoilList keeps a copy of the figures, and mfFillLists rebuilds every list from
 * soilPickerLists in the current sort mode. A row's selection and its check mark are kept in step.
 * Each change ends in mfChoose, which stores the base, quality or admixture id and calls mfCompose
 * to redraw the sample and the name. FormResize places every widget from layoutSoilPicker and ends
 * in mfCompose. Clicks on the lists, and Left and Right in the base lists, are handled through
 * eventFilter instead of the lists' own handling.
 */
#include "ui/soil/KsWinGetSoilB.h"

#include "core/graph/DrawGraph.h"
#include "core/graph/SoilSample.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Colour.h"
#include "core/soil/SoilPickers.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

using namespace talvero;

namespace {

// This is only the starting size. FormResize derives every child's geometry from the actual width
// and height.
constexpr int kClientWidth = 926;
constexpr int kClientHeight = 705;
// Background colours of the base, admixture and quality titles, passed to colourOf by newTitle.
constexpr std::int32_t kBaseTitleColour = 0xF0CAA6;
constexpr std::int32_t kMixTitleColour = 0x9999FF;
constexpr std::int32_t kQualityTitleColour = 0x99DD99;
// Catalogue text ids looked up with catalogueText for the titles, sort choices and buttons in the
// current language.
constexpr int kTextProportion = 2601;
constexpr int kTextCharacteristic = 2602;
constexpr int kTextClassification = 2603;
constexpr int kTextSortAlphabetical = 2604;
constexpr int kTextSortByClass = 2605;
constexpr int kTextSelect = 2606;
constexpr int kTextCancel = 2407;
// Frame width of the base panel. FormResize passes it to the layout and shifts the base title and
// lists by half of it (1 pixel) so they sit inside the box.
constexpr int kBaseFrame = 2;
// Japanese list names 12 pixels high: Meiryo at a cell height of 10 pixels
// leaves characters too small to read.
constexpr int kJapaneseListCharacter = 12;

// Makes a centred title that fills its own background with the given colour and draws black text,
// whatever the surrounding palette is.
QLabel* newTitle(QWidget* parent, std::int32_t colour)
{
    auto* title = new QLabel(parent);
    title->setAutoFillBackground(true);
    title->setAlignment(Qt::AlignCenter);
    QPalette palette = title->palette();
    palette.setColor(QPalette::Window, colourOf(colour));
    palette.setColor(QPalette::WindowText, Qt::black);
    title->setPalette(palette);
    return title;
}

// Makes a list that allows one selected row, no in-place editing and no horizontal scroll bar.
QListWidget* newList(QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The choice stays visible when the list loses the focus.
    QPalette palette = list->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    list->setPalette(palette);
    return list;
}

// Adds one row showing the entry's name. The row keeps its id under Qt::UserRole for mfChoose to
// read back, and starts with an unchecked box that mirrors the row's selection.
void addItem(QListWidget* list, const SoilPickerItem& entry)
{
    auto* item = new QListWidgetItem(entry.name, list);
    item->setData(Qt::UserRole, entry.id);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

} // namespace

// Builds every child widget, then hides the picker. Title and button texts stay empty until
// mfSetLanguage, and geometry stays unset until FormResize.
TKsWin_GetSoilB::TKsWin_GetSoilB(QWidget* owner) : QWidget(owner), mGraph(std::make_unique<TDraw_Graph>())
{
    resize(kClientWidth, kClientHeight);
    setAutoFillBackground(true);

    mpnConsole = new QWidget(this);
    mimSample = new QLabel(mpnConsole);
    mlbInfo = new QLabel(mpnConsole);
    mlbInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mlbInfo->setWordWrap(true);
    {
        // The chosen name reads across the console, larger than the lists.
        QFont font = mlbInfo->font();
        // The font height is 0.3 of the console height. For example, a console 100 pixels high
        // gives 30-pixel text.
        setFontHeight(font, static_cast<int>(0.3 * kPickerConsoleHeight));
        mlbInfo->setFont(font);
    }
    mcbSort = new QComboBox(mpnConsole);
    // The sort choices start in Japanese; mfSetLanguage replaces them with the current language's
    // texts.
    mcbSort->addItems({catalogueText(kLangJapanese, kTextSortAlphabetical),
                       catalogueText(kLangJapanese, kTextSortByClass)});
    mcbSort->setCurrentIndex(0);
    // activated fires only on a user's choice, not on setCurrentIndex, so the programmatic index
    // changes in mfSetLanguage do not rebuild the lists through this path.
    connect(mcbSort, &QComboBox::activated, this, [this](int index) { mfSoilListUpdate(index); });
    mbbtDecision = new QPushButton(mpnConsole);
    mbbtCancel = new QPushButton(mpnConsole);
    connect(mbbtDecision, &QPushButton::clicked, this, [this] { mfDecisionClick(); });
    connect(mbbtCancel, &QPushButton::clicked, this, [this] { mfCancelClick(); });

    auto* base = new QFrame(this);
    base->setFrameStyle(QFrame::Box | QFrame::Plain);
    mpnBase = base;
    mpnBaseTitle = newTitle(mpnBase, kBaseTitleColour);
    for (QListWidget*& list : mlvBase)
        list = newList(mpnBase);
    mpnMix = new QWidget(this);
    mpnMixTitle = newTitle(mpnMix, kMixTitleColour);
    mlvMix = newList(mpnMix);
    mpnQualityTitle = newTitle(mpnMix, kQualityTitleColour);
    mlvQuality = newList(mpnMix);

    for (QListWidget* list : mfLists()) {
        // A selection change and a check-box change each drive the other, through mfSyncSelection
        // and mfChkSoil; both lead into mfChoose.
        connect(list, &QListWidget::itemSelectionChanged, this, [this, list] { mfSyncSelection(list); });
        connect(list, &QListWidget::itemChanged, this, [this, list](QListWidgetItem* item) {
            mfChkSoil(list, list->row(item), item->checkState() == Qt::Checked);
        });
        // Clicks are the picker's own: a click chooses a row or clears the
        // choice, wherever on the row it lands.
        list->viewport()->installEventFilter(this);
        // The list itself is filtered as well, so that Left and Right in a base list reach
        // mfReDSelSoil instead of the list.
        list->installEventFilter(this);
    }
    // The picker starts hidden. Showing it runs FormShow, which clears any earlier choice.
    hide();
}

TKsWin_GetSoilB::~TKsWin_GetSoilB()
{
    // The lists outlive this part of the picker; nothing of theirs may call back.
    for (QListWidget* list : mfLists())
        list->disconnect(this);
}

// Returns the seven lists in a fixed order: the five base lists, then the admixture list, then the
// quality list. A new vector is built on each call.
std::vector<QListWidget*> TKsWin_GetSoilB::mfLists() const
{
    return {mlvBase[0], mlvBase[1], mlvBase[2], mlvBase[3], mlvBase[4], mlvMix, mlvQuality};
}

// Returns the position, 0 to 4, of the list among the base lists. It returns -1 for the admixture
// list, the quality list or any other widget.
int TKsWin_GetSoilB::mfBaseListIndex(const QListWidget* list) const
{
    for (int i = 0; i < kSoilBaseLists; ++i) {
        if (mlvBase[static_cast<std::size_t>(i)] == list)
            return i;
    }
    return -1;
}

bool TKsWin_GetSoilB::mfIsBaseList(const QListWidget* list) const
{
    return mfBaseListIndex(list) >= 0;
}

void TKsWin_GetSoilB::mfSetSoilList(const std::vector<TPIn_Figure>& figures)
{
    mFigures = figures;
    mfFillLists();
}

void TKsWin_GetSoilB::mfFillLists()
{
    // Builds the item sets for the current sort mode before any widget is touched.
    const SoilPickerLists lists = soilPickerLists(mFigures, mSortMode);
    for (QListWidget* list : mfLists()) {
        // Signals are blocked while clearing, so the rows that vanish do not reach mfSyncSelection
        // and the stored ids survive the rebuild.
        const QSignalBlocker block(list);
        list->clear();
    }
    for (int i = 0; i < kSoilBaseLists; ++i) {
        QListWidget* list = mlvBase[static_cast<std::size_t>(i)];
        const QSignalBlocker block(list);
        const auto& items = lists.base[static_cast<std::size_t>(i)];
        for (std::size_t row = 0; row < items.size(); ++row) {
            addItem(list, items[row]);
            // The position numbers rows across the base lists one row at a time: row r of list i
            // is r*kSoilBaseLists+i. With five lists, row 2 of list 3 is 13. The position chooses
            // the row's background band.
            mfSetItemColor(list, static_cast<int>(row), static_cast<int>(row) * kSoilBaseLists + i);
        }
    }
    // The admixture and quality lists take their items in order and get no background colour.
    for (const auto& [list, items] :
         {std::pair{mlvMix, &lists.admixture}, std::pair{mlvQuality, &lists.quality}}) {
        const QSignalBlocker block(list);
        for (const SoilPickerItem& item : *items)
            addItem(list, item);
    }
    // The count of base entries from soilPickerLists, exposed through BaseCount.
    mBaseCount = lists.baseCount;
}

void TKsWin_GetSoilB::mfSetItemColor(QListWidget* list, int row, int position)
{
    // When baseSoilBand gives no band for a position, the row keeps the list's default background.
    const std::optional<std::int32_t> band = baseSoilBand(mSortMode, mLangBase, position);
    if (band)
        list->item(row)->setBackground(colourOf(*band));
}

void TKsWin_GetSoilB::mfSetLanguage(int languageBase)
{
    mpnBaseTitle->setText(catalogueText(languageBase, kTextClassification));
    mpnMixTitle->setText(catalogueText(languageBase, kTextProportion));
    mpnQualityTitle->setText(catalogueText(languageBase, kTextCharacteristic));
    mbbtDecision->setText(catalogueText(languageBase, kTextSelect));
    mbbtCancel->setText(catalogueText(languageBase, kTextCancel));
    {
        const QSignalBlocker block(mcbSort);
        mcbSort->clear();
        mcbSort->addItems({catalogueText(languageBase, kTextSortAlphabetical),
                           catalogueText(languageBase, kTextSortByClass)});
        // In Chinese the sort choice is hidden and set to its second item; every other language
        // starts on the first item.
        const bool chinese = languageBase == kLangChinese;
        mcbSort->setVisible(!chinese);
        mcbSort->setCurrentIndex(chinese ? 1 : 0);
    }
    // The language first: the base lists' colours depend on it.
    mLangBase = languageBase;
    // This rebuild also clears the chosen ids and the result text.
    mfSoilListUpdate(mcbSort->currentIndex());
    mSortMode = soilPickerSortMode(languageBase);

    const QString family = languageFontFamily(languageBase);
    // The titles, name label, sort choice and buttons take the language's font family but keep
    // their own sizes.
    for (QWidget* w : std::initializer_list<QWidget*>{mpnBaseTitle, mpnMixTitle, mpnQualityTitle, mlbInfo,
                                                      mcbSort, mbbtDecision, mbbtCancel}) {
        QFont font = w->font();
        font.setFamily(family);
        w->setFont(font);
    }
    for (QListWidget* list : mfLists()) {
        QFont font = list->font();
        font.setFamily(family);
        // English and Portuguese lists use 9-point text and Chinese lists 11-point. Every other
        // language gets setFontHeight with -kJapaneseListCharacter.
        if (languageBase == kLangEnglish || languageBase == kLangPortuguese)
            font.setPointSize(9);
        else if (languageBase == kLangChinese)
            font.setPointSize(11);
        else
            setFontHeight(font, -kJapaneseListCharacter);
        list->setFont(font);
    }
    // The layout runs last, so the new fonts feed the title height and the widths of the sort
    // texts.
    FormResize();
}

// Changing the sort order drops any choice and result text before the lists are rebuilt in the new
// order.
void TKsWin_GetSoilB::mfSoilListUpdate(int index)
{
    mSortMode = soilSortModeOfChoice(index);
    mBaseId = mMixId = mQualityId = -1;
    mResultText.clear();
    mfFillLists();
    FormResize();
}

void TKsWin_GetSoilB::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

// Each showing starts with nothing chosen, so ids set through mfSetBaseId and the like before
// showing are cleared here.
void TKsWin_GetSoilB::FormShow()
{
    mBaseId = mMixId = mQualityId = -1;
    mResultText.clear();
    mlvBase[0]->setFocus();
    FormResize();
    mfFillLists();
}

void TKsWin_GetSoilB::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Only the picker's own hiding reports; a window above it that hides
    // (the main window closing) leaves it as it is.
    if (!event->spontaneous() && isHidden() && OnHide)
        OnHide();
}

void TKsWin_GetSoilB::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

// Measures the two sort texts and the title height, lets layoutSoilPicker place everything,
// applies the places and then recomposes the sample and name.
void TKsWin_GetSoilB::FormResize()
{
    SoilPickerMeasures m;
    const QFontMetrics sortMetrics(mcbSort->font());
    m.firstSortText = sortMetrics.horizontalAdvance(mcbSort->itemText(0));
    m.secondSortText = sortMetrics.horizontalAdvance(mcbSort->itemText(1));
    m.baseFrame = kBaseFrame;
    // A title is its font's line height plus 6 pixels. For example, a 16-pixel line gives a
    // 22-pixel title.
    m.titleHeight = QFontMetrics(mpnBaseTitle->font()).height() + 6;
    mPlaces = layoutSoilPicker(width(), height(), m);
    const SoilPickerPlaces& p = mPlaces;

    mpnConsole->setGeometry(p.console.console);
    mimSample->setGeometry(p.console.sample);
    // The sample image is reallocated only when its size changes; mfCompose redraws its contents.
    if (mSample.size() != p.console.sample.size())
        mSample = QImage(p.console.sample.size(), QImage::Format_RGB32);
    mlbInfo->setGeometry(p.console.info);
    mcbSort->setGeometry(p.sort);
    mbbtDecision->setGeometry(p.console.decision);
    mbbtCancel->setGeometry(p.console.cancel);
    mpnBase->setGeometry(p.base);
    const QPoint inside(kBaseFrame / 2, kBaseFrame / 2);
    mpnBaseTitle->setGeometry(p.baseTitle.translated(inside));
    for (int i = 0; i < kSoilBaseLists; ++i)
        mlvBase[static_cast<std::size_t>(i)]->setGeometry(
            p.baseLists[static_cast<std::size_t>(i)].translated(inside));
    mpnMix->setGeometry(p.mix);
    mpnMixTitle->setGeometry(p.mixTitle);
    mlvMix->setGeometry(p.mixList);
    mpnQualityTitle->setGeometry(p.qualityTitle);
    mlvQuality->setGeometry(p.qualityList);
    mfCompose();
}

// Asks soilPickerName for the name of the current base, quality and admixture ids. With a name, it
// draws the pattern sample and enables Select. Without one, it draws an empty white box and shows
// the no-choice text.
void TKsWin_GetSoilB::mfCompose()
{
    QString text = catalogueText(mLangBase, kTextNoSoilChosen);
    const std::optional<QString> name =
        soilPickerName(mFigures, mSortMode, mBaseId, mQualityId, mMixId, mLangBase);
    // The image stays null until FormResize gives it a size, so nothing is drawn before the first
    // layout.
    if (!mSample.isNull()) {
        if (name) {
            drawSoilSample(*mGraph, mFigures, mBaseId, mQualityId, mMixId, mSample);
        } else {
            QPainter painter(&mSample);
            painter.setPen(Qt::black);
            painter.setBrush(Qt::white);
            // The rectangle is shrunk by one pixel on the right and bottom so the whole border
            // falls inside the image.
            painter.drawRect(mSample.rect().adjusted(0, 0, -1, -1));
        }
        mimSample->setPixmap(QPixmap::fromImage(mSample));
    }
    if (name)
        text = *name;
    mbbtDecision->setEnabled(name.has_value());
    mlbInfo->setText(text);
}

void TKsWin_GetSoilB::mfSyncSelection(QListWidget* list)
{
    // Rows that lost the selection first, so that a row chosen in the same
    // change keeps its id.
    for (bool selected : {false, true}) {
        // mfSelSoil skips rows whose check mark already matches, so only rows that really changed
        // reach mfChoose.
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->isSelected() == selected)
                mfSelSoil(list, row, selected);
        }
    }
}

// Makes the check mark follow the selection. The itemChanged this raises reaches mfChkSoil, which
// returns at once because the selection already matches.
void TKsWin_GetSoilB::mfSelSoil(QListWidget* list, int row, bool selected)
{
    QListWidgetItem* item = list->item(row);
    if (!item || (item->checkState() == Qt::Checked) == selected)
        return;
    item->setCheckState(selected ? Qt::Checked : Qt::Unchecked);
    mfChoose(list, row, selected);
}

// Makes the selection follow a check mark the user toggled. Selecting clears the list's other row,
// and that row is unchecked and passed to mfChoose through mfSyncSelection first. The call at the
// end then stores the new id.
void TKsWin_GetSoilB::mfChkSoil(QListWidget* list, int row, bool checked)
{
    QListWidgetItem* item = list->item(row);
    if (!item || item->isSelected() == checked)
        return;
    if (checked)
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    else
        item->setSelected(false);
    mfChoose(list, row, checked);
}

// Stores the row's id, or -1 when the row is deselected, in the slot for the list's kind, then
// recomposes. Choosing in one base list clears the other four, so at most one base soil is held
// across them.
void TKsWin_GetSoilB::mfChoose(QListWidget* list, int row, bool selected)
{
    const int id = list->item(row)->data(Qt::UserRole).toInt();
    if (selected) {
        if (mfIsBaseList(list)) {
            for (QListWidget* other : mlvBase) {
                if (other != list)
                    other->clearSelection();
            }
        }
    } else if (list->currentRow() == row) {
        // Only the current index is cleared and the selection is left as it is, so no cursor stays
        // on the row just deselected.
        list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    const int stored = selected ? id : -1;
    if (mfIsBaseList(list))
        mBaseId = stored;
    else if (list == mlvQuality)
        mQualityId = stored;
    else
        mMixId = stored;
    mfCompose();
}

// A press on a chosen row clears it, and a press on any other row chooses that row alone. Either
// path reaches mfChoose through the selection signal.
void TKsWin_GetSoilB::mfMDwSoil(QListWidget* list, int row)
{
    QListWidgetItem* item = list->item(row);
    if (!item)
        return;
    list->setFocus();
    if (item->isSelected())
        item->setSelected(false);
    else
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

void TKsWin_GetSoilB::mfReDSelSoil(QListWidget* list, int key)
{
    const int from = mfBaseListIndex(list);
    if (from < 0 || (key != Qt::Key_Left && key != Qt::Key_Right))
        return;
    // The move stops at the ends: Left from list 0 stays on list 0, and Right from the last list
    // stays on the last list.
    const int to = key == Qt::Key_Left ? std::max(from - 1, 0) : std::min(from + 1, kSoilBaseLists - 1);
    QListWidget* target = mlvBase[static_cast<std::size_t>(to)];
    if (target->count() == 0)
        return;
    // The row is the source's current row clamped into the target. For example, row 7 moving into
    // a list of 5 rows lands on row 4, and a current row of -1 lands on row 0.
    const int row = std::clamp(std::max(list->currentRow(), 0), 0, target->count() - 1);
    target->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    target->setFocus();
}

// The result is the label's text. Select is enabled only while mfCompose has found a name, so this
// is the composed name.
void TKsWin_GetSoilB::mfDecisionClick()
{
    mResultText = mlbInfo->text();
    hide();
}

// Cancel clears the ids and the result before hiding, so OnHide sees an empty choice.
void TKsWin_GetSoilB::mfCancelClick()
{
    mBaseId = mMixId = mQualityId = -1;
    mResultText.clear();
    hide();
}

// Takes over mouse handling in the lists' viewports. A press or double click goes to mfMDwSoil,
// and release and move are swallowed, so the lists' own drag selection and check-box toggling
// never act.
bool TKsWin_GetSoilB::eventFilter(QObject* watched, QEvent* event)
{
    for (QListWidget* list : mfLists()) {
        if (watched == list->viewport()) {
            switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick: {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                if (QListWidgetItem* item = list->itemAt(mouse->position().toPoint()))
                    mfMDwSoil(list, list->row(item));
                // The event is consumed even on empty space, so a click below the rows leaves the
                // choice alone.
                return true;
            }
            case QEvent::MouseButtonRelease:
            case QEvent::MouseMove: return true;
            default: return QWidget::eventFilter(watched, event);
            }
        }
        // Only Left and Right in a base list are taken; every other key reaches the list as usual.
        if (watched == list && event->type() == QEvent::KeyPress && mfIsBaseList(list)) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Left || key == Qt::Key_Right) {
                mfReDSelSoil(list, key);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
