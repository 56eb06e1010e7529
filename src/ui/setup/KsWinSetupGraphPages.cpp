// The settings window's list pages: the graphs shown and the status panel
// items as paired lists (moves, drops, Back to default), the line colours,
// the display units of page 0 and the balloon marking.
#include "ui/setup/KsWinSetup.h"

#include "core/platform/Catalogue.h"
#include "core/platform/Colour.h"
#include "core/settings/SetupItemLists.h"
#include "core/settings/UnitScaleEntries.h"
#include "ui/widgets/KsBtn.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QTreeWidget>

using namespace talvero;

namespace {

// Each row stores its item id under this role, so the code can find the id again after the rows
// are re-sorted or rebuilt.
constexpr int kIdRole = Qt::UserRole;
// Text colour of rows past the counted limit in the comparison lists.
const QColor kSilver(192, 192, 192);

// The widgets of one group of paired lists.
struct ListGroup {
    QTreeWidget* shown;
    QTreeWidget* available;
    // Same order as the `ItemMove` table in `mfShiftItems` and the `enabled` array in
    // `mfRefreshList`; an index into one is an index into the others.
    std::array<QToolButton*, 5> moves; // add, remove, remove all, up, down
    QToolButton* backToDefault;
};

// Group 3 also takes every other value, including negative ones, so callers must pass a valid
// group.
ListGroup listGroup(const TKsWin_Setup& w, int group)
{
    switch (group) {
    case 0:
        return {w.mlvItmSelLine,
                w.mlvItmSelList,
                {w.msbtItmLShift, w.msbtItmRShift, w.msbtItmAShift, w.msbtItmUp, w.msbtItmDw},
                w.msbtItmShowDef};
    case 1:
        return {w.mlvCmpSelLine,
                w.mlvCmpSelList,
                {w.msbtCmpLShift, w.msbtCmpRShift, w.msbtCmpAShift, w.msbtCmpUp, w.msbtCmpDw},
                w.msbtCmpShowDef};
    case 2:
        return {w.mlvNowSelData,
                w.mlvNowSelList,
                {w.msbtNowLShift, w.msbtNowRShift, w.msbtNowAShift, w.msbtNowUp, w.msbtNowDw},
                w.msbtNowShowDef};
    default:
        return {w.mlvSetSelData,
                w.mlvSetSelList,
                {w.msbtSetLShift, w.msbtSetRShift, w.msbtSetAShift, w.msbtSetUp, w.msbtSetDw},
                w.msbtSetShowDef};
    }
}

// Group 0 item graph, 1 comparison graph, 2 current values, 3 set values.
int groupOfKind(int kind)
{
    // Kinds 0 and 1 are their own groups. Higher kinds alternate between current and set values,
    // for example kind 4 maps to group 2 and kind 5 to group 3.
    if (kind < 2)
        return kind;
    return kind % 2 == 0 ? 2 : 3;
}

// Row numbers come out in ascending order; an empty list means no selection.
QList<int> selectedRows(const QTreeWidget* list)
{
    QList<int> rows;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        if (list->topLevelItem(row)->isSelected())
            rows << row;
    }
    return rows;
}

// Rebuilds the list from ids. Captions come from the catalogue for the language base. Colouring is
// applied only when greyAfterCounted is set, with black for counted rows and silver for the
// others.
void fillRows(QTreeWidget* list, const QList<int>& ids, int counted, bool greyAfterCounted, int languageBase)
{
    list->clear();
    for (qsizetype row = 0; row < ids.size(); ++row) {
        auto* item = new QTreeWidgetItem(list);
        item->setText(0, catalogueText(languageBase, TNVOXSetup::ItemCaptionId(ids[row])));
        item->setData(0, kIdRole, ids[row]);
        if (greyAfterCounted)
            item->setForeground(0,
                                isCountedRow(static_cast<int>(row), counted) ? QColor(Qt::black) : kSilver);
    }
}

QColor sampleColour(const QLabel* sample)
{
    return sample->palette().color(QPalette::Window);
}

// The sample label shows its colour through the Window palette role; auto-fill must be on, or the
// label does not paint that background.
void setSampleColour(QLabel* sample, const QColor& colour)
{
    QPalette palette = sample->palette();
    palette.setColor(QPalette::Window, colour);
    sample->setPalette(palette);
    sample->setAutoFillBackground(true);
}

void fillUnitRows(QTreeWidget* list, const TScaleUnit* units, int count)
{
    list->clear();
    for (int i = 0; i < count; ++i)
        new QTreeWidgetItem(list, QStringList{units[i].GetLabel()});
}

// The first selected row, or -1 when nothing is selected.
int selectedRow(const QTreeWidget* list)
{
    const QList<int> rows = selectedRows(list);
    return rows.isEmpty() ? -1 : rows.front();
}

} // namespace

// Only a state of 1 or more is raised to 2; a state of 0 or less is left as it is.
void TKsWin_Setup::mfMarkBalloons()
{
    if (mBalloonState >= 1)
        mBalloonState = 2;
}

void TKsWin_Setup::mfBlnClearTrue()
{
    mfMarkBalloons();
}

// Ignores kinds that are out of range. It refills both lists from `mSetup` and then enables each
// move button according to how many counted rows are shown and the limit for that kind.
void TKsWin_Setup::mfRefreshList(int kind)
{
    if (kind < 0 || kind >= kItemListKinds)
        return;
    const ListGroup group = listGroup(*this, groupOfKind(kind));
    const ItemListRows rows = buildItemListRows(mSetup, kind);
    const bool compare = kind == kCompareGraphKind;
    fillRows(group.shown, rows.shown, rows.shownCounted, compare, mLangBase);
    fillRows(group.available, rows.available, rows.availableCounted, compare, mLangBase);
    const MoveButtonStates states = moveButtonStates(rows.shownCounted, itemListLimit(kind));
    const bool enabled[] = {states.add, states.remove, states.removeAll, states.up, states.down};
    for (std::size_t i = 0; i < group.moves.size(); ++i)
        group.moves[i]->setEnabled(enabled[i]);
}

void TKsWin_Setup::mfFillGraphListRows()
{
    mfRefreshList(kItemGraphKind);
    mfRefreshList(kCompareGraphKind);
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    setSampleColour(mstItmColSamp, buttonFace);
    setSampleColour(mstCmpColSamp, buttonFace);
}

// The first checked mode button, in the order Standard, Jet, Aug, Vantor; -1 if none is checked.
int TKsWin_Setup::mfStatusMode() const
{
    const QToolButton* modes[] = {msbtStandard, msbtJet, msbtAug, msbtVantor};
    for (int mode = 0; mode < kPressInModes; ++mode) {
        if (modes[mode]->isChecked())
            return mode;
    }
    return -1;
}

void TKsWin_Setup::mfFillStatusLists()
{
    mfDataSetClick(mfStatusMode());
}

void TKsWin_Setup::mfDataSetClick(int mode)
{
    if (mode < 0 || mode >= kPressInModes)
        return;
    mfRefreshList(currentValueKind(mode));
    mfRefreshList(setValueKind(mode));
}

// Maps a move or default button to its list kind. Groups 0 and 1 are kinds 0 and 1. Groups 2 and 3
// depend on the pressed status mode and give -1 when no mode is pressed.
int TKsWin_Setup::mfListKindOfButton(const QToolButton* button) const
{
    for (int group = 0; group < 4; ++group) {
        const ListGroup widgets = listGroup(*this, group);
        const bool member =
            button == widgets.backToDefault
            || std::find(widgets.moves.begin(), widgets.moves.end(), button) != widgets.moves.end();
        if (!member)
            continue;
        if (group < 2)
            return group;
        const int mode = mfStatusMode();
        if (mode < 0)
            return -1;
        return group == 2 ? currentValueKind(mode) : setValueKind(mode);
    }
    return -1;
}

void TKsWin_Setup::mfShiftItems(QToolButton* sender)
{
    const int kind = mfListKindOfButton(sender);
    if (kind < 0)
        return;
    if (kind == kItemGraphKind)
        mfMarkBalloons();
    const ListGroup group = listGroup(*this, groupOfKind(kind));
    const auto at = std::find(group.moves.begin(), group.moves.end(), sender);
    if (at == group.moves.end())
        return;
    const ItemMove moves[] = {ItemMove::Add, ItemMove::Remove, ItemMove::RemoveAll, ItemMove::Up,
                              ItemMove::Down};
    // The position of the sender among the move buttons picks the move, for example the fourth
    // button gives `Up`.
    const ItemMove move = moves[at - group.moves.begin()];
    // The rows as the lists show them, which are the rows of the working copy.
    const ItemListRows rows = buildItemListRows(mSetup, kind);
    const QList<int> reselect =
        shiftItems(mSetup, kind, move, rows, selectedRows(group.shown), selectedRows(group.available));
    mfRefreshList(kind);
    // Refreshing clears the selection, so the rows returned by the shift are selected again in the
    // shown list; rows past the end give a null item and are skipped.
    for (int row : reselect) {
        if (QTreeWidgetItem* item = group.shown->topLevelItem(row))
            item->setSelected(true);
    }
}

void TKsWin_Setup::mfShowDefClick(QToolButton* sender)
{
    const int kind = mfListKindOfButton(sender);
    if (kind < 0)
        return;
    if (kind == kItemGraphKind)
        mfMarkBalloons();
    // The replaced lines stay alive as long as the shared record (or a copy
    // of it) lists them: the lists hold shared pointers.
    mSetup.SetDefault(itemListDefaultsGroup(kind));
    mfRefreshList(kind);
}

// List codes run from 1 to 8 in pairs of shown and available list per group; 0 means none. The
// same order is used in `mfListCodeAt` and `mfListViewport`.
int TKsWin_Setup::mfListCode(const QObject* viewport) const
{
    const QTreeWidget* lists[] = {mlvItmSelLine, mlvItmSelList, mlvCmpSelLine, mlvCmpSelList,
                                  mlvNowSelData, mlvNowSelList, mlvSetSelData, mlvSetSelList};
    for (int i = 0; i < 8; ++i) {
        if (lists[i]->viewport() == viewport)
            return i + 1;
    }
    return 0;
}

int TKsWin_Setup::mfListCodeAt(const QPoint& globalPos) const
{
    const QTreeWidget* lists[] = {mlvItmSelLine, mlvItmSelList, mlvCmpSelLine, mlvCmpSelList,
                                  mlvNowSelData, mlvNowSelList, mlvSetSelData, mlvSetSelList};
    for (int i = 0; i < 8; ++i) {
        const QWidget* viewport = lists[i]->viewport();
        // Only visible viewports count, because the lists of hidden pages can overlap the point.
        if (viewport->isVisible() && viewport->rect().contains(viewport->mapFromGlobal(globalPos)))
            return i + 1;
    }
    return 0;
}

QWidget* TKsWin_Setup::mfListViewport(int code) const
{
    const QTreeWidget* lists[] = {mlvItmSelLine, mlvItmSelList, mlvCmpSelLine, mlvCmpSelList,
                                  mlvNowSelData, mlvNowSelList, mlvSetSelData, mlvSetSelList};
    return code >= 1 && code <= 8 ? lists[code - 1]->viewport() : nullptr;
}

void TKsWin_Setup::mfMoveStart(int list)
{
    mDragSource = list;
    if (QWidget* viewport = mfListViewport(list))
        viewport->setCursor(Qt::SizeAllCursor);
}

// Shows the drag cursor only while the pointer is over a list that `isDragCursorList` accepts for
// the source; otherwise it shows the arrow.
void TKsWin_Setup::mfMoving(const QPoint& globalPos)
{
    QWidget* source = mfListViewport(mDragSource);
    if (!source)
        return;
    const int over = mfListCodeAt(globalPos);
    source->setCursor(over != 0 && isDragCursorList(mDragSource, over) ? Qt::DragMoveCursor
                                                                       : Qt::ArrowCursor);
}

void TKsWin_Setup::mfMoveEnd(const QPoint& globalPos)
{
    QWidget* source = mfListViewport(mDragSource);
    const DropAction action = dropAction(mDragSource, mfListCodeAt(globalPos));
    if (action != DropAction::None) {
        // Each pair of codes maps to one group, for example code 5 or 6 gives (5-1)/2 = 2. A drop
        // then acts like pressing add (moves[0]) or remove (moves[1]).
        const ListGroup group = listGroup(*this, (mDragSource - 1) / 2);
        mfShiftItems(action == DropAction::Add ? group.moves[0] : group.moves[1]);
    }
    // The drag state is cleared whatever the outcome.
    mDragSource = -1;
    if (source)
        source->setCursor(Qt::ArrowCursor);
}

void TKsWin_Setup::mfMoveIn(bool leftButtonDown)
{
    // A pointer that enters with the left button up sets the source to 0, so no drag is under way.
    if (!leftButtonDown)
        mDragSource = 0;
}

void TKsWin_Setup::mfSelectLine(QTreeWidget* list)
{
    const int row = selectedRow(list);
    if (row < 0)
        return;
    const bool compare = list == mlvCmpSelLine || list == mlvCmpSelList;
    const LineList& lines = compare ? mSetup.LinesC : mSetup.LinesI;
    const int id = list->topLevelItem(row)->data(0, kIdRole).toInt();
    const int index = TNVOXSetup::IndexOfLine(lines, id);
    // The sample changes only when the id is found; an index equal to the size means no line has
    // that id.
    if (index < lines.size())
        setSampleColour(compare ? mstCmpColSamp : mstItmColSamp, colourOf(lines[index]->mColour));
}

// Returns 0 when the dialog is cancelled; otherwise it stores the chosen colour in `colour` and
// returns the result of `checkLineColour`.
int TKsWin_Setup::mfPickLineColour(LineList& lines, int& colour, int lineIndex)
{
    const std::optional<QColor> chosen = mDialogs.chooseColour(this, colourOf(colour));
    if (!chosen)
        return 0;
    colour = colourValue(*chosen);
    return checkLineColour(lines, lineIndex, colour);
}

void TKsWin_Setup::mfChangeColor(QToolButton* sender)
{
    const bool compare = sender == msbtCmpColCng;
    QLabel* sample = compare ? mstCmpColSamp : mstItmColSamp;
    LineList& lines = compare ? mSetup.LinesC : mSetup.LinesI;
    // The line being edited is identified by the colour shown in the sample, so the sample must
    // show a line's colour, as set by `mfSelectLine`.
    int colour = colourValue(sampleColour(sample));
    const int index = lineOfColour(lines, colour);
    if (index == lines.size())
        return;
    // A result of -1 shows an error message; 1 applies the colour to the line and to the sample;
    // any other result changes nothing.
    switch (mfPickLineColour(lines, colour, index)) {
    case -1: mfShowInvalidMessage(catalogueText(mLangBase, 2453), QString()); break;
    case 1:
        setLineColour(lines, index, colour, compare);
        setSampleColour(sample, colourOf(colour));
        break;
    default: break;
    }
}

void TKsWin_Setup::mfFillUnitNames()
{
    fillUnitRows(mlvUnitName, &mSetup.Units[0], static_cast<int>(mSetup.Units.size()));
}

void TKsWin_Setup::mfSelectUnit()
{
    const int row = selectedRow(mlvUnitName);
    // Moves the scale list to the entry that matches the selected unit's exponent.
    if (row >= 0)
        mlbScalFact->setCurrentRow(
            scaleEntryOfExponent(mSetup.Units[static_cast<std::size_t>(row)].mExponent));
}

void TKsWin_Setup::mfChangeMag(int entry)
{
    const int row = selectedRow(mlvUnitName);
    // Requires a selected unit and an entry in the range 0 to `kScaleEntries` - 1.
    if (row < 0 || entry < 0 || entry >= kScaleEntries)
        return;
    mSetup.Units[static_cast<std::size_t>(row)].mExponent = exponentOfScaleEntry(entry);
    // Refilling rebuilds the rows and loses the selection, so the same row is selected again
    // afterwards.
    mfFillUnitNames();
    mlvUnitName->topLevelItem(row)->setSelected(true);
    mfMarkBalloons();
}
