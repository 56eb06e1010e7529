/*
 * Runs the stored-data download dialog as a small state machine held in mState. Read posts an
 * index request to the main window, and Download posts a data request for the selected index
 * entry. The matching progress, cancelled and disconnected messages come back through customEvent.
 * Index progress fills mIndexList and the list box from a temporary index file. Data progress
 * hands the finished file to mfConvertStoredData, which asks for a save name and writes a press-in
 * file. Cancel and a busy Close both post a cancel request and wait for the cancelled message
 * before the state returns to idle.
 */
#include "ui/comm/PinFileDownLoad.h"

#include "core/comm/StoredDataConversion.h"
#include "core/comm/StoredDataFrames.h"
#include "core/data/LiveFrame.h"
#include "core/data/PInData.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Folders.h"
#include "core/platform/MessageIds.h"
#include "core/platform/MsgEvent.h"
#include "ui/widgets/DialogProvider.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace talvero;

namespace {

constexpr int kClientWidth = 420;
constexpr int kClientHeight = 440;
constexpr int kFontHeight = -12;
constexpr int kLinkRelay = 2;

constexpr int kTextCaption = 1600;
constexpr int kTextList = 1601;
constexpr int kTextRead = 1603;
constexpr int kTextDownload = 1604;
constexpr int kTextClose = 1605;
constexpr int kTextSpeed = 1606;
constexpr int kTextListAcquired = 1607;
constexpr int kTextListFailed = 1608;
constexpr int kTextDataAcquired = 1609;
constexpr int kTextDataFailed = 1610;
constexpr int kTextChooseData = 1611;
constexpr int kTextListStatus = 1614;
constexpr int kTextDataStatus = 1615;
constexpr int kTextListStopped = 1616;
constexpr int kTextDataStopped = 1618;
constexpr int kTextNoData = 1620;
constexpr int kTextSizeError = 1621;
constexpr int kTextCancel = 1401;
constexpr int kTextDisconnected = 247;
constexpr int kTextPressInFilter = 2209;

// Builds the progress suffix for a status text, e.g. 45 gives "45%".
QString percentText(int percent)
{
    return QString::number(percent) + QLatin1Char('%');
}

} // namespace

// Builds the widgets, picks the starting speed and prepares the save-dialog settings. It posts
// nothing, so the list stays empty until Read is pressed.
TfrmPinFileDownLoad::TfrmPinFileDownLoad(QWidget* owner, const int* linkMode, TPIn_Histogram* soilColumn,
                                         const TNVOXSetup* setup, const TCommConfig& commConfig,
                                         int languageBase, QObject* mainWnd, DialogProvider& dialogs)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mpLinkMode(linkMode), mpSoilColumn(soilColumn), mpSetup(setup), mCommConfig(commConfig),
      mLanguageBase(languageBase), mhMainWnd(mainWnd), mDialogs(dialogs)
{
    QFont font(QStringLiteral("メイリオ"));
    setFontHeight(font, kFontHeight);
    setFont(font);
    setWindowTitle(mfText(kTextCaption));
    resize(kClientWidth, kClientHeight);

    mGrpList = new QGroupBox(this);
    mLblList = new QLabel(mfText(kTextList), mGrpList);
    mListOpeHis = new QListWidget(mGrpList);
    mListOpeHis->setSelectionMode(QAbstractItemView::SingleSelection);
    mBtnRead = new QPushButton(mfText(kTextRead), mGrpList);
    mBtnDownload = new QPushButton(mfText(kTextDownload), mGrpList);
    // With auto-default off, Enter in the dialog does not press Read or Download.
    mBtnRead->setAutoDefault(false);
    mBtnDownload->setAutoDefault(false);
    mRadiGrCommSpeed = new QGroupBox(mfText(kTextSpeed), mGrpList);
    mSpeedButtons = new QButtonGroup(this);
    auto* speeds = new QHBoxLayout(mRadiGrCommSpeed);
    const QString speedNames[] = {QStringLiteral("Low speed"), QStringLiteral("Middle speed"),
                                  QStringLiteral("High speed")};
    // The button ids 0 to 2 are what SpeedIndex returns and what the requests carry as the speed.
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(speedNames[i], mRadiGrCommSpeed);
        mSpeedButtons->addButton(button, i);
        speeds->addWidget(button);
    }
    // The relay link carries larger blocks well.
    mSpeedButtons->button(linkMode && *linkMode == kLinkRelay ? 1 : 0)->setChecked(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mBtnRead);
    buttons->addWidget(mBtnDownload);
    auto* group = new QVBoxLayout(mGrpList);
    group->addWidget(mLblList);
    group->addWidget(mListOpeHis, 1);
    group->addLayout(buttons);
    group->addWidget(mRadiGrCommSpeed);

    mBtnClose = new QPushButton(mfText(kTextClose), this);
    mBtnClose->setAutoDefault(false);
    mPnlStat = new QLabel(this);
    mPnlStat->setFrameShape(QFrame::Panel);
    mPnlStat->setFrameShadow(QFrame::Sunken);
    mPnlStat->setWordWrap(true);
    // An ignored width lets a long message wrap inside the panel instead of widening the dialog.
    // The minimum height keeps one text line plus the frame above and below, even while the text
    // is empty.
    mPnlStat->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    mPnlStat->setMinimumHeight(mPnlStat->fontMetrics().height() + 2 * mPnlStat->frameWidth());

    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    closeRow->addWidget(mBtnClose);
    closeRow->addStretch(1);
    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(6, 6, 6, 0);
    form->addWidget(mGrpList, 1);
    form->addLayout(closeRow);
    form->addWidget(mPnlStat);

    // These are the save-dialog settings for mfConvertStoredData, which fills in the folder and
    // the proposed name each time.
    mSvDlg.title = mfText(kTextCaption);
    mSvDlg.filter = mfText(kTextPressInFilter);
    mSvDlg.defaultSuffix = QStringLiteral("pilx");
    mSvDlg.save = true;
    mSvDlg.confirmOverwrite = true;

    connect(mBtnRead, &QPushButton::clicked, this, &TfrmPinFileDownLoad::mBtnReadClick);
    connect(mBtnDownload, &QPushButton::clicked, this, &TfrmPinFileDownLoad::mBtnDownloadClick);
    connect(mBtnClose, &QPushButton::clicked, this, &TfrmPinFileDownLoad::mBtnCloseClick);
}

TfrmPinFileDownLoad::~TfrmPinFileDownLoad() = default;

QString TfrmPinFileDownLoad::mfText(int id) const
{
    return catalogueText(mLanguageBase, id);
}

void TfrmPinFileDownLoad::mfSetStatus(const QString& text)
{
    mPnlStat->setText(text);
}

void TfrmPinFileDownLoad::mfPost(unsigned id, qintptr wParam, qintptr lParam)
{
    // Without the main window nobody carries the request to the machine.
    if (mhMainWnd)
        (void)PostMessage(mhMainWnd, id, wParam, lParam);
}

int TfrmPinFileDownLoad::SpeedIndex() const
{
    // checkedId gives -1 when no speed button is checked, and that case is sent as 0.
    return std::max(mSpeedButtons->checkedId(), 0);
}

// When idle, Read starts a list request. While the list is being read, the same button cancels it
// and both buttons stay disabled until mfOnCancelled enables them again. The status and the list
// are cleared in every state.
void TfrmPinFileDownLoad::mBtnReadClick()
{
    mfSetStatus(QString());
    mListOpeHis->clear();
    if (mState == kIdle) {
        mBtnDownload->setEnabled(false);
        mState = kReadingList;
        mBtnRead->setText(mfText(kTextCancel));
        mBtnRead->setEnabled(true);
        // wParam carries the speed index. The reply arrives as WM_MC_INDEX_PROGRESS.
        mfPost(WM_MC_READ_INDEX, SpeedIndex(), 0);
    } else if (mState == kReadingList) {
        mState = kCancellingList;
        mBtnRead->setEnabled(false);
        mBtnDownload->setEnabled(false);
        mBtnRead->setText(mfText(kTextRead));
        mfPost(WM_MC_CANCEL, 0, 0);
    }
}

void TfrmPinFileDownLoad::mBtnDownloadClick()
{
    if (mState == kIdle) {
        // Only an entry of the list can be downloaded.
        const int row = mListOpeHis->currentRow();
        // currentRow can still point at a row after the selection was cleared, hence the
        // isSelected check. The size check keeps row inside mIndexList, which is empty while a
        // list is being read.
        if (row < 0 || row >= static_cast<int>(mIndexList.size())
            || !mListOpeHis->currentItem()->isSelected()) {
            mfSetStatus(mfText(kTextChooseData));
            return;
        }
        mfSetStatus(QString());
        mListOpeHis->setEnabled(false);
        mBtnRead->setEnabled(false);
        mState = kDownloading;
        mBtnDownload->setText(mfText(kTextCancel));
        mBtnDownload->setEnabled(true);
        // The request carries the entry's own number rather than the row, with the speed in
        // lParam.
        mfPost(WM_MC_READ_DATA, mIndexList[static_cast<std::size_t>(row)].mNumber, SpeedIndex());
        mfSetStatus(mfText(kTextDataStatus) + percentText(0));
        return;
    }
    mfSetStatus(QString());
    mListOpeHis->setEnabled(false);
    // During a download this button is Cancel: the request goes out and the state waits in
    // kCancellingDownload for WM_MC_CANCELLED.
    if (mState == kDownloading) {
        mState = kCancellingDownload;
        mBtnRead->setEnabled(false);
        mBtnDownload->setEnabled(false);
        mBtnDownload->setText(mfText(kTextDownload));
        mfPost(WM_MC_CANCEL, 0, 0);
        mfSetStatus(mfText(kTextDataStatus) + percentText(0));
    }
}

void TfrmPinFileDownLoad::mBtnCloseClick()
{
    // A second Close while a cancel is pending closes at once instead of waiting for the cancelled
    // message.
    if (mState == kIdle || mClosePending) {
        mfFinish();
        return;
    }
    // When busy, ask the other side to stop; mfOnCancelled finishes the close once it sees
    // mClosePending.
    mClosePending = true;
    mfPost(WM_MC_CANCEL, 0, 0);
}

void TfrmPinFileDownLoad::FormClose()
{
    mState = kIdle;
}

void TfrmPinFileDownLoad::mfFinish()
{
    FormClose();
    // While mClosing is set, reject and closeEvent pass straight to QDialog instead of routing
    // back into mBtnCloseClick.
    mClosing = true;
    done(QDialog::Rejected);
    // A dialog shown without its own loop is hidden all the same.
    hide();
    mClosing = false;
}

void TfrmPinFileDownLoad::reject()
{
    if (mClosing) {
        QDialog::reject();
        return;
    }
    mBtnCloseClick();
}

void TfrmPinFileDownLoad::closeEvent(QCloseEvent* event)
{
    if (mClosing) {
        QDialog::closeEvent(event);
        return;
    }
    // The close box does not close a busy dialog directly; mBtnCloseClick decides whether to
    // finish now or after the cancel.
    event->ignore();
    mBtnCloseClick();
}

void TfrmPinFileDownLoad::mfOnIndexProgress(int code, const QByteArray& payload)
{
    // The list is cleared on every message, progress included, so Download finds no entry until
    // the list is complete.
    mIndexList.clear();
    // A non-zero code or a payload that does not parse counts as failure, as does an unreadable
    // index file further down.
    const std::optional<mac_comm::TDownloadProgress> progress =
        code == 0 ? downloadProgressOf(payload) : std::nullopt;
    auto failed = [this] {
        mState = kIdle;
        mBtnRead->setText(mfText(kTextRead));
        mBtnRead->setEnabled(true);
        mBtnDownload->setEnabled(true);
        mfSetStatus(mfText(kTextListFailed));
    };
    if (!progress) {
        failed();
        return;
    }
    // Below 100 percent only the status changes; e.g. 45 shows the list status text followed by
    // "45%".
    if (progress->mPercent < 100) {
        mfSetStatus(mfText(kTextListStatus) + percentText(progress->mPercent));
        return;
    }
    const QString path = downloadProgressPath(*progress);
    std::optional<std::vector<qev_struct::_pin_data_index>> entries = readStoredIndex(path);
    // The index was only needed for its list.
    (void)QFile::remove(path);
    if (!entries) {
        failed();
        return;
    }
    mIndexList = std::move(*entries);
    mListOpeHis->clear();
    for (const qev_struct::_pin_data_index& entry : mIndexList)
        mListOpeHis->addItem(storedIndexLine(entry));
    mfSetStatus(mfText(kTextListAcquired));
    mState = kIdle;
    mBtnRead->setText(mfText(kTextRead));
    mBtnRead->setEnabled(true);
    mBtnDownload->setEnabled(true);
}

void TfrmPinFileDownLoad::mfOnDataProgress(int code, const QByteArray& payload)
{
    // This uses the same failure rule as the index: a non-zero code or a payload that does not
    // parse.
    const std::optional<mac_comm::TDownloadProgress> progress =
        code == 0 ? downloadProgressOf(payload) : std::nullopt;
    auto idle = [this] {
        mState = kIdle;
        mBtnDownload->setText(mfText(kTextDownload));
        // The link may have gone while the save dialog was open.
        mBtnRead->setEnabled(!mDisconnected);
        mBtnDownload->setEnabled(!mDisconnected);
        mListOpeHis->setEnabled(!mDisconnected);
    };
    if (!progress) {
        mfSetStatus(mfText(kTextDataFailed));
        idle();
        return;
    }
    if (progress->mPercent < 100) {
        mfSetStatus(mfText(kTextDataStatus) + percentText(progress->mPercent));
        return;
    }
    mfSetStatus(mfText(kTextDataStatus) + percentText(100));
    const QString path = downloadProgressPath(*progress);
    // This runs the save dialog before returning. Each known result code maps to its own status
    // text, and any other code shows the failed text.
    const int result = mfConvertStoredData(path);
    switch (result) {
    case kStoredSaved: mfSetStatus(mfText(kTextDataAcquired)); break;
    case kStoredSaveCancelled: mfSetStatus(mfText(kTextDataStopped)); break;
    case kStoredNoData: mfSetStatus(mfText(kTextNoData)); break;
    case kStoredSizeError: mfSetStatus(mfText(kTextSizeError)); break;
    default: mfSetStatus(mfText(kTextDataFailed)); break;
    }
    // The downloaded file is of no further use, whatever came of it.
    (void)QFile::remove(path);
    idle();
}

void TfrmPinFileDownLoad::mfOnCancelled(int code)
{
    QString text;
    // The stopped text follows only a cancel that succeeded (code 0); any other outcome clears the
    // status.
    if (code == 0 && mState == kCancellingList)
        text = mfText(kTextListStopped);
    else if (code == 0 && (mState == kDownloading || mState == kCancellingDownload))
        text = mfText(kTextDataStopped);
    mfSetStatus(text);
    // After a cancelled list read the list is empty, so Download stays disabled; after a cancelled
    // download it is enabled again.
    if (mState != kCancellingList)
        mBtnDownload->setEnabled(true);
    mState = kIdle;
    mBtnRead->setEnabled(true);
    mListOpeHis->setEnabled(true);
    // A close requested mid-transfer completes here, once the other side has stopped.
    if (mClosePending) {
        mClosePending = false;
        mfFinish();
    }
}

void TfrmPinFileDownLoad::mfOnDisconnected()
{
    // mDisconnected stays set, so a later data progress keeps the controls disabled. The speed
    // group is disabled only here.
    mDisconnected = true;
    mState = kIdle;
    mBtnRead->setEnabled(false);
    mBtnDownload->setEnabled(false);
    mListOpeHis->setEnabled(false);
    mRadiGrCommSpeed->setEnabled(false);
    mfSetStatus(mfText(kTextDisconnected));
}

// On a read failure it returns read.result unchanged. An empty chosen name means the user
// cancelled the save dialog.
int TfrmPinFileDownLoad::mfConvertStoredData(const QString& path)
{
    // The folder is read again each time, so the save dialog opens in the current data folder.
    mSvDlg.folder = dataFolder();
    StoredDataRead read = readStoredData(path);
    if (read.result != 0)
        return read.result;
    mSvDlg.fileName = read.proposedName;
    const QString chosen = mDialogs.saveFileName(this, mSvDlg);
    if (chosen.isEmpty())
        return kStoredSaveCancelled;
    if (!mfWritePilx(chosen, *read.record))
        return kStoredFailed;
    (void)QFile::remove(path);
    return kStoredSaved;
}

int TfrmPinFileDownLoad::mfParseRecord(std::span<const std::uint8_t, 128> record, TPIn_Data& data)
{
    // This always reports one record, since appendStoredRecord returns nothing to check.
    appendStoredRecord(record, data);
    return 1;
}

void TfrmPinFileDownLoad::mfParseGpsTrailer(std::span<const std::uint8_t, 30> trailer, TPIn_Data* data)
{
    applyStoredTrailer(trailer, data);
}

int TfrmPinFileDownLoad::mfRecordBit(std::uint8_t byte, int bit)
{
    return frameBit(byte, bit);
}

int TfrmPinFileDownLoad::mfRecordValue(std::span<const std::uint8_t> field, int width, bool isSigned)
{
    // A field that does not lie within the bytes reads as 0.
    if (width < 1 || width > 4 || field.size() < static_cast<std::size_t>(width))
        return 0;
    return frameValue(field.data(), width, isSigned);
}

bool TfrmPinFileDownLoad::mfWritePilx(const QString& fileName, const TPIn_Data& data)
{
    // Without the settings record there is nothing to write into the file, so the write fails.
    if (!mpSetup)
        return false;
    QString error;
    if (!writeStoredPilx(fileName, data, *mpSetup, mpSoilColumn, &error)) {
        // The error text goes only to the log; the caller turns false into the failed status.
        qWarning("%s", qUtf8Printable(error));
        return false;
    }
    return true;
}

void TfrmPinFileDownLoad::customEvent(QEvent* event)
{
    // Events that are not message events go to QDialog. Message ids this dialog does not handle
    // are dropped.
    const TMsgEvent* msg = asMsgEvent(event);
    if (!msg) {
        QDialog::customEvent(event);
        return;
    }
    // wParam is the result code for every handled message; only the two progress messages also
    // read the payload.
    const int code = static_cast<int>(msg->WParam());
    switch (msg->Id()) {
    case WM_MC_INDEX_PROGRESS: mfOnIndexProgress(code, msg->Payload()); return;
    case WM_MC_DATA_PROGRESS: mfOnDataProgress(code, msg->Payload()); return;
    case WM_MC_CANCELLED: mfOnCancelled(code); return;
    case WM_MC_DISCONNECTED: mfOnDisconnected(); return;
    default: return;
    }
}
