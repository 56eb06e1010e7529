// The stored-data download dialog: reads the list of press-in data stored on
// the connected machine and downloads one of them, which it converts into a
// press-in data file. It talks to the communication thread only through the
// main window, and hears the thread's progress as the main window and the
// graph window pass it on.
#pragma once

#include "core/comm/CommConfig.h"
#include "core/comm/StoredDataIndex.h"
#include "core/platform/FileDialogSettings.h"

#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <span>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class TPIn_Data;
class TPIn_Histogram;
struct TNVOXSetup;

namespace talvero {
class DialogProvider;
} // namespace talvero

class TfrmPinFileDownLoad : public QDialog {
    Q_OBJECT

public:
    // States of the dialog.
    static constexpr int kIdle = 0;
    static constexpr int kReadingList = 1;
    static constexpr int kCancellingList = 2;
    static constexpr int kDownloading = 3;
    static constexpr int kCancellingDownload = 4;

    // linkMode, soilColumn and setup belong to the owner and outlive the
    // dialog; the soil column and the settings record are written into the
    // press-in file. mainWnd receives the requests; dialogs runs the save
    // dialog.
    TfrmPinFileDownLoad(QWidget* owner, const int* linkMode, TPIn_Histogram* soilColumn,
                        const TNVOXSetup* setup, const TCommConfig& commConfig, int languageBase,
                        QObject* mainWnd, talvero::DialogProvider& dialogs);
    ~TfrmPinFileDownLoad() override;

    void mBtnReadClick();
    void mBtnDownloadClick();
    void mBtnCloseClick();
    void FormClose();

    void mfOnIndexProgress(int code, const QByteArray& progress);
    void mfOnDataProgress(int code, const QByteArray& progress);
    void mfOnCancelled(int code);
    void mfOnDisconnected();

    // The conversion of a downloaded file: 0 saved, 1 save cancelled, 2
    // failed (the file unreadable, or the save), -1 no records, -2 a size
    // that is not 50 plus whole records.
    int mfConvertStoredData(const QString& path);
    static int mfParseRecord(std::span<const std::uint8_t, 128> record, TPIn_Data& data);
    static void mfParseGpsTrailer(std::span<const std::uint8_t, 30> trailer, TPIn_Data* data);
    static int mfRecordBit(std::uint8_t byte, int bit);
    static int mfRecordValue(std::span<const std::uint8_t> field, int width, bool isSigned);
    [[nodiscard]] bool mfWritePilx(const QString& fileName, const TPIn_Data& data);

    int State() const { return mState; }
    bool ClosePending() const { return mClosePending; }
    const std::vector<qev_struct::_pin_data_index>& IndexList() const { return mIndexList; }
    int SpeedIndex() const;

    QGroupBox* mGrpList = nullptr;
    QLabel* mLblList = nullptr;
    QListWidget* mListOpeHis = nullptr;
    QPushButton* mBtnRead = nullptr;
    QPushButton* mBtnDownload = nullptr;
    QGroupBox* mRadiGrCommSpeed = nullptr;
    QPushButton* mBtnClose = nullptr;
    QLabel* mPnlStat = nullptr;
    talvero::FileDialogSettings mSvDlg;

public slots:
    // Escape closes as the Close button does.
    void reject() override;

protected:
    void customEvent(QEvent* event) override;
    // The window's close box is the Close button.
    void closeEvent(QCloseEvent* event) override;

private:
    QString mfText(int id) const;
    void mfSetStatus(const QString& text);
    void mfPost(unsigned id, qintptr wParam, qintptr lParam);
    void mfFinish();

    const int* mpLinkMode = nullptr;
    TPIn_Histogram* mpSoilColumn = nullptr;
    const TNVOXSetup* mpSetup = nullptr;
    TCommConfig mCommConfig{};
    int mLanguageBase = 0;
    QPointer<QObject> mhMainWnd;
    talvero::DialogProvider& mDialogs;
    std::vector<qev_struct::_pin_data_index> mIndexList;
    QButtonGroup* mSpeedButtons = nullptr;
    int mState = kIdle;
    bool mClosePending = false;
    bool mDisconnected = false;
    // Set while the dialog closes itself, so that the close is not taken for
    // the user's.
    bool mClosing = false;
};
