/*
 * Builds the machine chooser around a selection object that does the database work. The unit tab
 * has a serial list and a detail grid; the user tab has a piler/unit switch, a user list, that
 * user's serials and a second grid. Widget signals feed the selection object, and its grids and
 * status text are shown after each change. Connect asks it for a result by the current tab, copies
 * the unit and piler info out and ends with the code it returns; Close and Escape end with the
 * close code. Lists are refilled with their selection signals blocked.
 */
#include "ui/comm/ModelSelectInfoWin.h"

#include "core/platform/Catalogue.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace talvero;

namespace {

// Starting client size. The layouts and the grids' minimum widths can make the dialog larger.
constexpr int kClientWidth = 333;
constexpr int kClientHeight = 588;
constexpr int kFontHeight = -12;
constexpr int kGridRowHeight = 18;

constexpr int kTextTitle = 1500;
constexpr int kTextTabUnit = 1501;
constexpr int kTextTabUser = 1502;
constexpr int kTextItem = 1503;
constexpr int kTextValue = 1504;
constexpr int kTextSerialColumn = 1517;
constexpr int kTextUserColumn = 1519;
constexpr int kTextUserSerialColumn = 1520;
constexpr int kTextConnect = 1521;
constexpr int kTextClose = 1522;
constexpr int kTextDisplayMode = 1523;
constexpr int kTextModePiler = 1524;
constexpr int kTextModeUnit = 1525;

} // namespace

// mSelection is built here but loads nothing until FormCreate, which runs last, after every widget
// and connection exists.
TfrmModelSelectInfo::TfrmModelSelectInfo(QWidget* owner, const MachineDbAddress& database, int languageBase)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      mSelection(database, languageBase), mLanguageBase(languageBase)
{
    QFont font(QStringLiteral("メイリオ"));
    setFontHeight(font, kFontHeight);
    setFont(font);
    setWindowTitle(catalogueText(languageBase, kTextTitle));
    resize(kClientWidth, kClientHeight);

    mPgCtrl = new QTabWidget(this);
    // Created without a parent; addTab reparents the page into the tab widget.
    mTabUnit = new QWidget;
    mListMac = mfMakeList(mTabUnit, kTextSerialColumn);
    mSGridUnit = mfMakeGrid(mTabUnit);
    auto* unitPage = new QVBoxLayout(mTabUnit);
    unitPage->addWidget(mListMac, 1);
    unitPage->addWidget(mSGridUnit);
    mPgCtrl->addTab(mTabUnit, catalogueText(languageBase, kTextTabUnit));

    mTabUser = new QWidget;
    mRGrpMac = new QGroupBox(catalogueText(languageBase, kTextDisplayMode), mTabUser);
    mRBtnPiler = new QRadioButton(catalogueText(languageBase, kTextModePiler), mRGrpMac);
    mRBtnUnit = new QRadioButton(catalogueText(languageBase, kTextModeUnit), mRGrpMac);
    mRGrpButtons = new QButtonGroup(this);
    // The button ids are the selection's mode values, so checkedId can be passed to setDisplayMode
    // unchanged.
    mRGrpButtons->addButton(mRBtnPiler, kMachineModePilers);
    mRGrpButtons->addButton(mRBtnUnit, kMachineModeUnits);
    // Checked before idToggled is connected, so this starting choice runs no mode change.
    mRBtnPiler->setChecked(true);
    auto* modes = new QHBoxLayout(mRGrpMac);
    modes->addWidget(mRBtnPiler, 1);
    modes->addWidget(mRBtnUnit, 1);
    mListUser = mfMakeList(mTabUser, kTextUserColumn);
    mListMacNo = mfMakeList(mTabUser, kTextUserSerialColumn);
    mSGridUser = mfMakeGrid(mTabUser);
    auto* lists = new QHBoxLayout;
    lists->addWidget(mListUser, 1);
    lists->addWidget(mListMacNo, 1);
    auto* userPage = new QVBoxLayout(mTabUser);
    userPage->addWidget(mRGrpMac);
    userPage->addLayout(lists, 1);
    userPage->addWidget(mSGridUser);
    mPgCtrl->addTab(mTabUser, catalogueText(languageBase, kTextTabUser));
    mPgCtrl->setCurrentWidget(mTabUnit);

    mPnl = new QWidget(this);
    mBtnConnect = new QPushButton(catalogueText(languageBase, kTextConnect), mPnl);
    mBtnClose = new QPushButton(catalogueText(languageBase, kTextClose), mPnl);
    // Neither button is a default, so Enter in the dialog triggers neither Connect nor Close.
    mBtnConnect->setAutoDefault(false);
    mBtnClose->setAutoDefault(false);
    auto* buttons = new QHBoxLayout(mPnl);
    buttons->addStretch(1);
    buttons->addWidget(mBtnConnect);
    buttons->addWidget(mBtnClose);
    buttons->addStretch(1);

    mPnlStat = new QLabel(this);
    mPnlStat->setFrameShape(QFrame::Panel);
    mPnlStat->setFrameShadow(QFrame::Sunken);
    mPnlStat->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A database message is read whole, on more lines if need be, without
    // widening the window.
    mPnlStat->setWordWrap(true);
    // An ignored width lets the label shrink with the window instead of widening it. The minimum
    // height keeps one line's room even while the label is empty.
    mPnlStat->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    mPnlStat->setMinimumHeight(mPnlStat->fontMetrics().height() + 2 * mPnlStat->frameWidth());

    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);
    form->addWidget(mPgCtrl, 1);
    form->addWidget(mPnl);
    form->addWidget(mPnlStat);

    mfConnectSelectItem(mListMac, &TfrmModelSelectInfo::mListMacSelectItem);
    mfConnectSelectItem(mListUser, &TfrmModelSelectInfo::mListUserSelectItem);
    mfConnectSelectItem(mListMacNo, &TfrmModelSelectInfo::mListMacNoSelectItem);
    // idToggled fires both for the button switched off and for the one switched on. Only the
    // latter runs the mode change, so each switch runs it once.
    connect(mRGrpButtons, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            mRGrpMacClick();
    });
    connect(mBtnConnect, &QPushButton::clicked, this, &TfrmModelSelectInfo::mBtnConnectClick);
    connect(mBtnClose, &QPushButton::clicked, this, &TfrmModelSelectInfo::mBtnCloseClick);

    FormCreate();
}

TfrmModelSelectInfo::~TfrmModelSelectInfo() = default;

// A one-column, read-only list with single row selection, headed by the catalogue caption.
QTreeWidget* TfrmModelSelectInfo::mfMakeList(QWidget* parent, int captionId)
{
    auto* list = new QTreeWidget(parent);
    list->setColumnCount(1);
    list->setHeaderLabels({catalogueText(mLanguageBase, captionId)});
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}

QTableWidget* TfrmModelSelectInfo::mfMakeGrid(QWidget* parent)
{
    // Every cell gets an item up front, so later item() calls never return null.
    auto* grid = new QTableWidget(kMachineGridRows, 2, parent);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    // The value column takes the room left by the item column.
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->setMinimumSectionSize(kGridRowHeight);
    grid->verticalHeader()->setDefaultSectionSize(kGridRowHeight);
    for (int row = 0; row < kMachineGridRows; ++row) {
        for (int col = 0; col < 2; ++col)
            grid->setItem(row, col, new QTableWidgetItem);
    }
    // Row 0 heads the columns, as a fixed row.
    for (int col = 0; col < 2; ++col) {
        QTableWidgetItem* head = grid->item(0, col);
        head->setText(catalogueText(mLanguageBase, col == 0 ? kTextItem : kTextValue));
        head->setBackground(palette().button());
        head->setTextAlignment(Qt::AlignCenter);
    }
    // Rows from 1 onward get their item captions here; mfShowGrid fills their values.
    for (int row = 1; row < kMachineGridRows; ++row)
        grid->item(row, 0)->setText(catalogueText(mLanguageBase, machineGridItemTextId(row)));
    // The height fits every row plus the frame and a horizontal scroll bar, so no vertical
    // scrolling is needed. For example, ten rows at 18 pixels take 180 pixels before the frame and
    // the bar.
    grid->setFixedHeight(kMachineGridRows * kGridRowHeight + 2 * grid->frameWidth()
                         + grid->horizontalScrollBar()->sizeHint().height());
    mfFitGridColumns(grid);
    return grid;
}

void TfrmModelSelectInfo::mfFitGridColumns(QTableWidget* grid)
{
    // Both columns as wide as their longest text; the dialog widens when the
    // grid then needs more room than it has.
    QHeaderView* header = grid->horizontalHeader();
    // Stretching is switched off first so that resizeColumnsToContents measures the value column's
    // own text rather than its stretched width. The minimum width then forces the dialog wider if
    // needed.
    header->setStretchLastSection(false);
    grid->resizeColumnsToContents();
    const int needed = grid->columnWidth(0) + grid->columnWidth(1) + 2 * grid->frameWidth();
    header->setStretchLastSection(true);
    grid->setMinimumWidth(needed);
}

void TfrmModelSelectInfo::mfConnectSelectItem(QTreeWidget* list,
                                              void (TfrmModelSelectInfo::*handler)(QTreeWidgetItem*, bool))
{
    // Turns each selection change into handler calls: first false for every deselected row, then
    // true for every selected one. Only column 0 indexes are used, so each row gives one call.
    // With single selection, moving from one row to another gives one false call and then one true
    // call.
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, list, handler](const QItemSelection& selected, const QItemSelection& deselected) {
                for (const QModelIndex& index : deselected.indexes()) {
                    if (index.column() == 0)
                        (this->*handler)(list->itemFromIndex(index), false);
                }
                for (const QModelIndex& index : selected.indexes()) {
                    if (index.column() == 0)
                        (this->*handler)(list->itemFromIndex(index), true);
                }
            });
}

void TfrmModelSelectInfo::mfFillList(QTreeWidget* list, const QStringList& captions)
{
    // Refilling a list is no choice of the user's.
    const QSignalBlocker blocker(list->selectionModel());
    list->clear();
    for (const QString& caption : captions)
        new QTreeWidgetItem(list, {caption});
}

void TfrmModelSelectInfo::mfShowGrid(QTableWidget* grid, const MachineGrid& values)
{
    // Row 0 keeps its headings; rows 1 and on take their values by index. The columns are then
    // refitted and the status text refreshed.
    for (int row = 1; row < kMachineGridRows; ++row)
        grid->item(row, 1)->setText(values[static_cast<std::size_t>(row)]);
    mfFitGridColumns(grid);
    mPnlStat->setText(mSelection.status());
}

void TfrmModelSelectInfo::FormCreate()
{
    // Loads once, then fills mListMac in unitsBySerial order, so a row's index in the list is the
    // index chooseUnit receives. Then fills the user list and shows the load status.
    mSelection.load();
    QStringList serials;
    for (const auto& unit : mSelection.unitsBySerial())
        serials << unit.product_no;
    mfFillList(mListMac, serials);
    mfFillList(mListUser, mSelection.users());
    mPnlStat->setText(mSelection.status());
}

void TfrmModelSelectInfo::mListMacSelectItem(QTreeWidgetItem* item, bool selected)
{
    // A null item is passed as index -1.
    mSelection.chooseUnit(item ? mListMac->indexOfTopLevelItem(item) : -1, selected);
    mfShowGrid(mSGridUnit, mSelection.unitGrid());
}

void TfrmModelSelectInfo::mRGrpMacClick()
{
    // Both lists depend on the mode, so the serial list is emptied and the users are refilled for
    // the new mode.
    mSelection.setDisplayMode(mRGrpButtons->checkedId());
    mfFillList(mListMacNo, {});
    mfFillList(mListUser, mSelection.users());
    mfShowGrid(mSGridUser, mSelection.userGrid());
}

void TfrmModelSelectInfo::mListUserSelectItem(QTreeWidgetItem* item, bool selected)
{
    // Only a selection counts; deselecting a user leaves that user's serials and the grid as they
    // are.
    if (!selected || !item)
        return;
    mSelection.chooseUser(true);
    mfFillList(mListMacNo, mSelection.serialsOfUser(item->text(0)));
    mfShowGrid(mSGridUser, mSelection.userGrid());
}

void TfrmModelSelectInfo::mListMacNoSelectItem(QTreeWidgetItem* item, bool selected)
{
    // A deselection passes false; a missing item also passes an empty name.
    mSelection.chooseMachineOfUser(item ? item->text(0) : QString(), selected && item);
    mfShowGrid(mSGridUser, mSelection.userGrid());
}

void TfrmModelSelectInfo::mBtnConnectClick()
{
    // The tab index is passed as is; the tabs were added unit first and user second.
    const MachineSelectionResult result = mSelection.connect(mPgCtrl->currentIndex());
    mUnitValid = result.unitValid;
    mUnitInfo = result.unitInfo;
    mPilerValid = result.pilerValid;
    mPilerInfo = result.pilerInfo;
    // The info is stored before done(), so the caller can read it once exec returns.
    done(result.modalResult);
}

void TfrmModelSelectInfo::mBtnCloseClick()
{
    done(kMachineSelectClose);
}

// Escape and closing the window take the Close button's path.
void TfrmModelSelectInfo::reject()
{
    mBtnCloseClick();
}

// Passes the type to boxTypeName.
QString TfrmModelSelectInfo::mfBoxTypeName(int boxType)
{
    return boxTypeName(boxType);
}
