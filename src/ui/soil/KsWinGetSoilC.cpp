/*
 * Builds a colour-class picker: a legend list of class names with tick boxes, a column of colour
 * swatches beside it, and a console that holds a sample panel, the chosen name and Select and
 * Cancel buttons. mfSetColorList fills both lists from the figures and keeps each row's colour,
 * name and tick state in parallel vectors. mfLegendChanged compares the legend against these
 * vectors to tell a tick change from a rename. Ticking one class unticks the rest and shows its
 * colour in the sample. Renaming or recolouring a class writes the change into the column's
 * figures and may call OnColumnEdited. FormResize lays the picker out from the row count, scales
 * the legend font and tick boxes, and repaints the swatches.
 */
#include "ui/soil/KsWinGetSoilC.h"

#include "core/platform/Catalogue.h"
#include "core/platform/Colour.h"
#include "core/soil/PInHistogram.h"
#include "core/soil/SoilPickerLayout.h"
#include "core/soil/SoilPickers.h"
#include "ui/widgets/DialogProvider.h"

#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalBlocker>

using namespace talvero;

namespace {

// This is only the starting size; FormResize derives the rest from the actual size.
constexpr int kClientWidth = 926;
constexpr int kClientHeight = 705;
// Catalogue text ids for the two buttons, looked up with catalogueText.
constexpr int kTextSelect = 2606;
constexpr int kTextCancel = 2407;
constexpr std::int32_t kWhite = 0xFFFFFF;

// The list's style with tick boxes of a side the picker sets, laid out and
// drawn at that side, so that they grow with the names beside them.
class TickBoxStyle : public QProxyStyle {
public:
    // A side of 0 or less keeps the base style's indicator size.
    void setSide(int side) { mSide = side; }
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (mSide > 0 && (metric == PM_IndicatorWidth || metric == PM_IndicatorHeight))
            return mSide;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int mSide = 0;
};

// Makes a list that allows one selected row and has no horizontal scroll bar.
QListWidget* newList(QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

} // namespace

// Keeps the dialog provider as a reference and the column as a pointer. mlvClListMouseUp and
// mlvLegendEdited use both later, so they must outlive the picker.
TKsWin_GetSoilC::TKsWin_GetSoilC(QWidget* owner, TPIn_Histogram* column, DialogProvider& dialogs)
    : QWidget(owner), mDialogs(dialogs), mHist(column)
{
    resize(kClientWidth, kClientHeight);
    setAutoFillBackground(true);

    mpnBase = new QWidget(this);
    mlvClList = newList(mpnBase);
    mlvClList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The swatch list has no spacing and no vertical scroll bar, so its rows stay level with the
    // legend rows beside it.
    mlvClList->setSpacing(0);
    mlvClList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mlvLegend = newList(mpnBase);
    mTickBoxes = new TickBoxStyle;
    mlvLegend->setStyle(mTickBoxes);
    // The list deletes its style with it.
    mTickBoxes->setParent(mlvLegend);
    // A double click or F2 renames a class in place.
    mlvLegend->setEditTriggers(QAbstractItemView::EditKeyPressed);
    mpnConsole = new QWidget(this);
    mpnSample = new QWidget(mpnConsole);
    mpnSample->setAutoFillBackground(true);
    mlbInfo = new QLabel(mpnConsole);
    mlbInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mlbInfo->setWordWrap(true);
    {
        // The chosen name reads across the console, larger than the lists.
        QFont font = mlbInfo->font();
        setFontHeight(font, kPickerInfoTextHeight);
        mlbInfo->setFont(font);
    }
    mbbtDecision = new QPushButton(mpnConsole);
    mbbtCancel = new QPushButton(mpnConsole);
    connect(mbbtDecision, &QPushButton::clicked, this, [this] { mfDecisionClick(); });
    connect(mbbtCancel, &QPushButton::clicked, this, [this] { mfCancelClick(); });

    connect(mlvLegend, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { mfLegendChanged(mlvLegend->row(item)); });
    // Mouse handling on both lists goes through eventFilter, which replaces the lists' own click
    // handling.
    mlvLegend->viewport()->installEventFilter(this);
    mlvClList->viewport()->installEventFilter(this);
    // The sample starts white, the same as when no class is ticked.
    mfSetSampleColour(kWhite);
    hide();
}

TKsWin_GetSoilC::~TKsWin_GetSoilC()
{
    // The lists outlive this part of the picker; nothing of theirs may call back.
    mlvLegend->disconnect(this);
}

// Rebuilds both lists from colourClassRows, one legend row and one swatch per class, and refills
// the parallel vectors. Signals are blocked so that adding rows does not reach mfLegendChanged.
void TKsWin_GetSoilC::mfSetColorList(const std::vector<TPIn_Figure>& figures)
{
    const std::vector<ColourClassRow> rows = colourClassRows(figures);
    mColors.clear();
    mLegendNames.clear();
    mLegendChecks.clear();
    const QSignalBlocker blockLegend(mlvLegend);
    const QSignalBlocker blockSwatches(mlvClList);
    mlvLegend->clear();
    mlvClList->clear();
    for (const ColourClassRow& row : rows) {
        auto* item = new QListWidgetItem(row.name, mlvLegend);
        item->setData(Qt::UserRole, row.id);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable
                       | Qt::ItemIsEditable);
        item->setCheckState(Qt::Unchecked);
        auto* swatch = new QListWidgetItem(mlvClList);
        swatch->setFlags(Qt::ItemIsEnabled);
        mColors.push_back(row.colour);
        mLegendNames.push_back(row.name);
        // mLegendChecks starts false to match the unchecked rows, so mfLegendChanged reports only
        // later changes.
        mLegendChecks.push_back(false);
    }
    // The rows share the page out anew.
    FormResize();
}

// Gives both lists' rows the height mRowHeight and colours each swatch from mColors. A swatch past
// the end of mColors keeps its background.
void TKsWin_GetSoilC::mfPaintSwatches()
{
    // Each swatch as high as its legend row, so that they stand side by side.
    for (int row = 0; row < mlvLegend->count(); ++row)
        mlvLegend->item(row)->setSizeHint(QSize(0, mRowHeight));
    for (int row = 0; row < mlvClList->count(); ++row) {
        QListWidgetItem* swatch = mlvClList->item(row);
        swatch->setSizeHint(QSize(kColourSwatchWidth, mRowHeight));
        if (static_cast<std::size_t>(row) < mColors.size())
            swatch->setBackground(colourOf(mColors[static_cast<std::size_t>(row)]));
    }
}

// The font family follows the language. FormResize then sets the legend's size from the layout.
void TKsWin_GetSoilC::mfSetLanguage(int languageBase)
{
    mbbtDecision->setText(catalogueText(languageBase, kTextSelect));
    mbbtCancel->setText(catalogueText(languageBase, kTextCancel));
    const QString family = languageFontFamily(languageBase);
    for (QWidget* w :
         std::initializer_list<QWidget*>{mlvClList, mlvLegend, mlbInfo, mbbtDecision, mbbtCancel}) {
        QFont font = w->font();
        font.setFamily(family);
        w->setFont(font);
    }
    mLangBase = languageBase;
    mfPaintSwatches();
    FormResize();
}

void TKsWin_GetSoilC::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

// Each showing clears the choice and unticks every row. The unticking passes through
// mfLegendChanged, so a row that was ticked also resets the name and sample. The first row becomes
// current without being selected.
void TKsWin_GetSoilC::FormShow()
{
    mColorId = -1;
    mResultText.clear();
    mbbtDecision->setEnabled(false);
    for (int row = 0; row < mlvLegend->count(); ++row)
        mfSetChecked(row, false);
    if (mlvLegend->count() > 0) {
        const QSignalBlocker block(mlvLegend);
        mlvLegend->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    }
    mlvLegend->setFocus();
    FormResize();
}

void TKsWin_GetSoilC::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Only the picker's own hiding reports; a window above it that hides
    // (the main window closing) leaves it as it is.
    if (!event->spontaneous() && isHidden() && OnHide)
        OnHide();
}

void TKsWin_GetSoilC::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

// Lays the picker out from the window size, the legend's row count and the legend's frame on both
// sides. The layout also gives the row height and text height.
void TKsWin_GetSoilC::FormResize()
{
    const ColourPickerPlaces p =
        layoutColourPicker(width(), height(), mlvLegend->count(), 2 * mlvLegend->frameWidth());
    mpnConsole->setGeometry(p.console.console);
    mpnSample->setGeometry(p.console.sample);
    mlbInfo->setGeometry(p.console.info);
    mbbtDecision->setGeometry(p.console.decision);
    mbbtCancel->setGeometry(p.console.cancel);
    mpnBase->setGeometry(p.base);
    mlvClList->setGeometry(p.swatches);
    mlvLegend->setGeometry(p.legend);
    mRowHeight = p.rowHeight;
    QFont names = mlvLegend->font();
    setFontHeight(names, p.textHeight);
    mlvLegend->setFont(names);
    // The tick boxes are as high as the font's ascent, so they scale with the names. For example,
    // an ascent of 14 pixels gives 14-pixel boxes.
    static_cast<TickBoxStyle*>(mTickBoxes)->setSide(QFontMetrics(names).ascent());
    mfPaintSwatches();
    // The no-choice text is reapplied only while nothing is ticked, so a chosen name survives a
    // relayout.
    if (mColorId == -1)
        mlbInfo->setText(catalogueText(mLangBase, kTextNoSoilChosen));
}

void TKsWin_GetSoilC::mfSetSampleColour(std::int32_t colour)
{
    QPalette palette = mpnSample->palette();
    palette.setColor(QPalette::Window, colourOf(colour));
    mpnSample->setPalette(palette);
}

// A row out of range reads as unticked.
bool TKsWin_GetSoilC::mfIsChecked(int row) const
{
    const QListWidgetItem* item = mlvLegend->item(row);
    return item && item->checkState() == Qt::Checked;
}

void TKsWin_GetSoilC::mfSetChecked(int row, bool checked)
{
    if (QListWidgetItem* item = mlvLegend->item(row))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Runs on every itemChanged. The stored vectors show whether the tick, the text or both changed,
// and each change is handled. A row outside the vectors is ignored.
void TKsWin_GetSoilC::mfLegendChanged(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= mLegendNames.size())
        return;
    const auto r = static_cast<std::size_t>(row);
    QListWidgetItem* item = mlvLegend->item(row);
    const bool checked = item->checkState() == Qt::Checked;
    if (checked != mLegendChecks[r]) {
        mLegendChecks[r] = checked;
        mlvLegendItemChecked(row, checked);
    }
    if (item->text() != mLegendNames[r]) {
        mLegendNames[r] = item->text();
        mlvLegendEdited(row, item->text());
    }
}

// Ticking a row unticks all the others, shows its name and colour, stores its id and enables
// Select; unticking clears all of these. The row then becomes current and its selection follows
// the tick, with signals blocked.
void TKsWin_GetSoilC::mlvLegendItemChecked(int row, bool checked)
{
    QListWidgetItem* item = mlvLegend->item(row);
    if (!item)
        return;
    if (checked) {
        for (int other = 0; other < mlvLegend->count(); ++other) {
            if (other != row && mfIsChecked(other))
                mfSetChecked(other, false);
        }
        mlbInfo->setText(item->text());
        mfSetSampleColour(mColors[static_cast<std::size_t>(row)]);
        mColorId = item->data(Qt::UserRole).toInt();
        mbbtDecision->setEnabled(true);
    } else {
        mlbInfo->setText(catalogueText(mLangBase, kTextNoSoilChosen));
        mfSetSampleColour(kWhite);
        mColorId = -1;
        mbbtDecision->setEnabled(false);
    }
    const QSignalBlocker block(mlvLegend);
    mlvLegend->setCurrentRow(row, QItemSelectionModel::NoUpdate);
    item->setSelected(checked);
}

// A press toggles the row's tick, and the change reaches mlvLegendItemChecked through itemChanged.
void TKsWin_GetSoilC::mlvLegendSelectItem(int row)
{
    mfSetChecked(row, !mfIsChecked(row));
}

void TKsWin_GetSoilC::mlvLegendEdited(int row, const QString& text)
{
    // The rename is applied to the class by the id stored with the row, not by its position.
    const int id = mlvLegend->item(row)->data(Qt::UserRole).toInt();
    // A class the column lacks keeps the row's new text only on the screen.
    if (renameColourClass(mHist->figures, id, text) && OnColumnEdited)
        OnColumnEdited();
    if (mfIsChecked(row))
        mlbInfo->setText(text);
}

// A press on a swatch ticks its class if it is not already ticked, keeps the swatch list
// unselected, and records the row for the release.
void TKsWin_GetSoilC::mlvClListSelectItem(int row)
{
    if (row < 0 || row >= mlvLegend->count())
        return;
    if (!mfIsChecked(row))
        mfSetChecked(row, true);
    mlvClList->clearSelection();
    mPressedSwatch = row;
}

void TKsWin_GetSoilC::mlvClListMouseUp()
{
    // The colour dialog opens only on a release that follows a press on a valid row.
    // mPressedSwatch is reset either way, so a stray release opens nothing.
    const int row = mPressedSwatch;
    mPressedSwatch = -1;
    if (row < 0 || row >= mlvLegend->count())
        return;
    mRecolorRow = row;
    {
        const QSignalBlocker block(mlvLegend);
        mlvLegend->setCurrentRow(row, QItemSelectionModel::NoUpdate);
    }
    const int id = mlvLegend->item(row)->data(Qt::UserRole).toInt();
    const std::int32_t preset =
        colourClassColour(mHist->figures, id).value_or(mColors[static_cast<std::size_t>(row)]);
    const std::optional<QColor> chosen = mDialogs.chooseColour(this, colourOf(preset));
    // A cancelled dialog changes nothing.
    if (!chosen)
        return;
    const std::int32_t colour = colourValue(*chosen);
    // mColors takes the new colour even when the column lacks the class, so the swatch shows it.
    mColors[static_cast<std::size_t>(mRecolorRow)] = colour;
    // A class the column lacks is recoloured only on the screen.
    if (recolourColourClass(mHist->figures, id, colour) && colour != preset && OnColumnEdited)
        OnColumnEdited();
    // The sample changes only when the recoloured class is the ticked one.
    if (mfIsChecked(mRecolorRow))
        mfSetSampleColour(colour);
    mfPaintSwatches();
}

void TKsWin_GetSoilC::mfDecisionClick()
{
    // The result is the label's text, which is the ticked class's name while Select is enabled.
    mResultText = mlbInfo->text();
    hide();
}

void TKsWin_GetSoilC::mfCancelClick()
{
    // Cancel clears the id and the result before hiding, so OnHide sees an empty choice.
    mColorId = -1;
    mResultText.clear();
    hide();
}

// Takes over mouse handling on both lists. A legend press toggles a tick, a legend double click
// starts renaming, a swatch press ticks, and a swatch release opens the colour dialog. Release and
// move on the legend, and move on the swatches, are swallowed.
bool TKsWin_GetSoilC::eventFilter(QObject* watched, QEvent* event)
{
    const auto rowAt = [](QListWidget* list, QEvent* e) {
        QListWidgetItem* item = list->itemAt(static_cast<QMouseEvent*>(e)->position().toPoint());
        return item ? list->row(item) : -1;
    };
    if (watched == mlvLegend->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const int row = rowAt(mlvLegend, event);
            if (row >= 0)
                mlvLegendSelectItem(row);
            // A press on empty space ticks nothing but still gives the legend the focus.
            mlvLegend->setFocus();
            return true;
        }
        case QEvent::MouseButtonDblClick: {
            const int row = rowAt(mlvLegend, event);
            if (row >= 0)
                mlvLegend->editItem(mlvLegend->item(row));
            return true;
        }
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove: return true;
        default: break;
        }
    } else if (watched == mlvClList->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        // rowAt gives -1 for empty space, and mlvClListSelectItem ignores it.
        case QEvent::MouseButtonDblClick: mlvClListSelectItem(rowAt(mlvClList, event)); return true;
        case QEvent::MouseButtonRelease: mlvClListMouseUp(); return true;
        case QEvent::MouseMove: return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
