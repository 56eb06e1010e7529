// The machine selection dialog: the user picks the power unit (and with it
// the piler that last worked with it) for a connection through the relay
// server, on the first page by serial number, on the second by user. The
// owner shows it modally and, on result 1, takes the chosen records.
#pragma once

#include "core/comm/MachineSelection.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QItemSelection;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

class TfrmModelSelectInfo : public QDialog {
    Q_OBJECT

public:
    // database: where the machine database lies (from the communication
    // settings). Loads the lists at once (FormCreate).
    TfrmModelSelectInfo(QWidget* owner, const talvero::MachineDbAddress& database, int languageBase);
    ~TfrmModelSelectInfo() override;

    void FormCreate();
    void mListMacSelectItem(QTreeWidgetItem* item, bool selected);
    void mRGrpMacClick();
    void mListUserSelectItem(QTreeWidgetItem* item, bool selected);
    void mListMacNoSelectItem(QTreeWidgetItem* item, bool selected);
    void mBtnConnectClick();
    void mBtnCloseClick();
    static QString mfBoxTypeName(int boxType);

    QTabWidget* mPgCtrl = nullptr;
    QWidget* mTabUnit = nullptr;
    QTreeWidget* mListMac = nullptr;
    QTableWidget* mSGridUnit = nullptr;
    QWidget* mTabUser = nullptr;
    QGroupBox* mRGrpMac = nullptr;
    QRadioButton* mRBtnPiler = nullptr; // display mode item 0
    QRadioButton* mRBtnUnit = nullptr;  // display mode item 1
    QTreeWidget* mListUser = nullptr;
    QTreeWidget* mListMacNo = nullptr;
    QTableWidget* mSGridUser = nullptr;
    QWidget* mPnl = nullptr;
    QPushButton* mBtnConnect = nullptr;
    QPushButton* mBtnClose = nullptr;
    QLabel* mPnlStat = nullptr;

    // The results, valid after the dialog closed.
    bool mPilerValid = false;
    bool mUnitValid = false;
    qev_struct::_mac_ship_record_information mPilerInfo;
    qev_struct::_mac_ship_record_information mUnitInfo;

    const talvero::MachineSelection& Selection() const { return mSelection; }

public slots:
    // Escape closes as the Close button does: the window has no close box.
    void reject() override;

private:
    QTableWidget* mfMakeGrid(QWidget* parent);
    void mfFitGridColumns(QTableWidget* grid);
    QTreeWidget* mfMakeList(QWidget* parent, int captionId);
    // Calls a select-item handler for every row deselected, then for every
    // row selected, as the list reports them.
    void mfConnectSelectItem(QTreeWidget* list, void (TfrmModelSelectInfo::*handler)(QTreeWidgetItem*, bool));
    void mfFillList(QTreeWidget* list, const QStringList& captions);
    void mfShowGrid(QTableWidget* grid, const talvero::MachineGrid& values);

    talvero::MachineSelection mSelection;
    int mLanguageBase = 0;
    QButtonGroup* mRGrpButtons = nullptr;
};
