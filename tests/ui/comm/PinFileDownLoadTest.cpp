// The stored-data download dialog, driven by its buttons: against the
// simulated machine through a communication thread (with an object of ours
// in the place of the main and graph windows, which pass requests and
// results along), and with results posted to it by hand.
#include "ui/comm/PinFileDownLoad.h"

#include "MachineSim.h"
#include "PtyMachine.h"
#include "core/comm/MacCommThread.h"
#include "core/comm/StoredDataFrames.h"
#include "core/data/PInData.h"
#include "core/files/FormatDetect.h"
#include "core/files/SectionReader.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Folders.h"
#include "core/platform/MessageIds.h"
#include "core/platform/MsgEvent.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"
#include "support/EventWait.h"
#include "support/ScriptedDialogs.h"
#include "support/UserFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>
#include <gtest/gtest.h>

using namespace talvero;
using namespace std::chrono_literals;
using mac_comm::TMacCommThread;

namespace {

// The main window and the graph window in one: requests of the dialog go to
// the thread, the thread's download results go to the dialog.
class Windows : public QObject {
public:
    // Stays null until connectMachine runs, so in the hand-posted test the requests are only
    // recorded.
    TMacCommThread* thread = nullptr;
    // A QPointer turns null when the dialog is deleted, so messages arriving after that are
    // dropped.
    QPointer<QObject> dialog;
    struct Request {
        unsigned id;
        qintptr wParam;
        qintptr lParam;
    };
    // Every request the dialog made, in order, so tests can check the record numbers and the last
    // request.
    std::vector<Request> requests;
    // Ids of thread messages that are not passed on, such as the connect and start replies that
    // count() looks for.
    std::vector<unsigned> results;

protected:
    void customEvent(QEvent* event) override
    {
        const TMsgEvent* m = asMsgEvent(event);
        // Events that are not message events are ignored.
        if (!m)
            return;
        switch (m->Id()) {
        case WM_MC_READ_INDEX:
        case WM_MC_READ_DATA:
        case WM_MC_CANCEL:
            // Recorded before forwarding, so the record exists even when no thread is set.
            requests.push_back({m->Id(), m->WParam(), m->LParam()});
            if (thread)
                thread->PostThreadMessage(m->Id(), m->WParam(), m->LParam());
            return;
        case WM_MC_INDEX_PROGRESS:
        case WM_MC_DATA_PROGRESS:
        case WM_MC_CANCELLED:
        case WM_MC_DISCONNECTED:
            // Progress, cancel and disconnect messages go on to the dialog with their payload, the
            // way the graph window passes them.
            if (dialog)
                (void)PostMessage(dialog, m->Id(), m->WParam(), m->LParam(), m->Payload());
            return;
        // Anything else is a reply meant for this object and is kept for counting.
        default: results.push_back(m->Id()); return;
        }
    }
};

using event_wait::waitUntil;

template <std::size_t N>
void setField(char (&field)[N], const char* text)
{
    // Zero-fills the whole field and copies at most N - 1 bytes, so the text is always terminated;
    // "2" copied into a char[4] leaves '2' followed by three zeros.
    std::memset(field, 0, N);
    std::memcpy(field, text, std::min(std::strlen(text), N - 1));
}

QString text(int id)
{
    return catalogueText(kLangEnglish, id);
}

QStringList downloadFiles()
{
    // The index files and data files used here both start with PInData, so an empty result means
    // every download file is gone.
    return QDir(userFolder()).entryList({QStringLiteral("PInData*")}, QDir::Files);
}

QStringList listLines(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

class DownloadDialog : public ::testing::Test {
protected:
    // Settings get their defaults before any dialog reads them.
    DownloadDialog() { mSetup.SetDefault(0); }

    void makeDialog(int linkMode = 3)
    {
        // Kept in a member because the dialog receives its address.
        mLinkMode = linkMode;
        // Replacing mDialog deletes any dialog left from an earlier call; the windows object is
        // then pointed at the new one.
        mDialog = std::make_unique<TfrmPinFileDownLoad>(nullptr, &mLinkMode, &mSoil, &mSetup, TCommConfig{},
                                                        kLangEnglish, &mWindows, mDialogs);
        mWindows.dialog = mDialog.get();
        mDialog->show();
    }

    // A machine on a pseudo-terminal, its piles stored compressed, and a
    // thread connected to it with communication started.
    void connectMachine(SimOptions options = {})
    {
        // Set here regardless of what the caller passed in options.
        options.startStatus = 0x11 | 0x02;
        // Three piles; the download test reads back the second one, record 302.
        mMachine = std::make_unique<MachineSim>(
            std::vector<Pile>{generatedPile(800, 400), generatedPile(600, 300), generatedPile(400, 400)},
            options);
        mTerminal = std::make_unique<PtyMachine>(*mMachine);
        QString error;
        ASSERT_TRUE(mTerminal->start(&error)) << qPrintable(error);
        TCommConfig config = builtInCommConfig();
        setField(config.mSmsTimeOut, "2");
        setField(config.mRelayTimeOut, "2");
        mThread = std::make_unique<TMacCommThread>(false, mTerminal->portPath(), 2, 10, &mWindows);
        // Set before any request is made, so the dialog's requests reach this thread.
        mWindows.thread = mThread.get();
        mThread->PostThreadMessage(WM_MC_CONNECT, 0, 0, commConfigPayload(config));
        // Communication is started only after the connect reply has arrived, so each step waits
        // for its own reply.
        ASSERT_TRUE(waitUntil([&] { return count(WM_MC_CONNECTED) == 1; }));
        mThread->PostThreadMessage(WM_MC_START_COMM);
        ASSERT_TRUE(waitUntil([&] { return count(WM_MC_START_COMM_REPLY) == 1; }));
    }

    int count(unsigned id) const
    {
        return static_cast<int>(std::count(mWindows.results.begin(), mWindows.results.end(), id));
    }

    QString status() const { return mDialog->mPnlStat->text(); }

    bool idle() const { return mDialog->State() == TfrmPinFileDownLoad::kIdle; }

    void post(unsigned id, int code, const QByteArray& payload = {})
    {
        (void)PostMessage(mDialog.get(), id, code, 0, payload);
        // Handles the posted message at once, so the next check sees its effect.
        QApplication::processEvents();
    }

    static QByteArray progress(int percent, const QString& path = {})
    {
        mac_comm::TDownloadProgress p;
        p.mPercent = percent;
        // An empty path leaves the record without a file, as in the progress updates sent before
        // the file exists.
        EXPECT_TRUE(setDownloadProgressPath(p, path));
        return downloadProgressPayload(p);
    }

    QString writeFile(const char* name, const QByteArray& bytes)
    {
        // Written into the user folder, where downloadFiles() also looks.
        const QString path = userFilePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Reads the list from the machine.
    void readList()
    {
        // Waits for the dialog to return to idle, then checks that the list arrived with status
        // 1607.
        mDialog->mBtnRead->click();
        ASSERT_TRUE(waitUntil([&] { return idle(); }));
        ASSERT_EQ(status(), text(1607));
    }

    ScopedUserFolder mUser;
    QTemporaryDir mDir;
    ScriptedDialogs mDialogs;
    TNVOXSetup mSetup;
    TPIn_Histogram mSoil;
    int mLinkMode = 3;
    Windows mWindows;
    std::unique_ptr<TfrmPinFileDownLoad> mDialog;
    std::unique_ptr<MachineSim> mMachine;
    std::unique_ptr<PtyMachine> mTerminal;
    // Before the machine and the windows it posts to are gone.
    std::unique_ptr<TMacCommThread> mThread;

    ~DownloadDialog() override
    {
        // The thread goes first, so it cannot post to objects being torn down; the dialog goes
        // next, ahead of the terminal and machine, which are declared after it and would otherwise
        // be destroyed before it.
        mThread.reset();
        mDialog.reset();
    }
};

} // namespace

TEST_F(DownloadDialog, CaptionsAndTheSpeedTheLinkSuggests)
{
    // Link mode 2 suggests the middle speed; modes 0, 1 and 3 suggest the first.
    makeDialog(2);
    EXPECT_EQ(mDialog->windowTitle(), QStringLiteral("Download the press-in data"));
    EXPECT_EQ(mDialog->mLblList->text(), QStringLiteral("The list of saved press-in data"));
    EXPECT_EQ(mDialog->mBtnRead->text(), QStringLiteral("READ LIST(&R)"));
    EXPECT_EQ(mDialog->mBtnDownload->text(), QStringLiteral("Download(&D)"));
    EXPECT_EQ(mDialog->mBtnClose->text(), QStringLiteral("CLOSE(&C)"));
    EXPECT_EQ(mDialog->mRadiGrCommSpeed->title(), QStringLiteral("Communication speed"));
    EXPECT_EQ(mDialog->SpeedIndex(), 1) << "the relay link starts at middle speed";
    for (int link : {0, 1, 3}) {
        makeDialog(link);
        EXPECT_EQ(mDialog->SpeedIndex(), 0) << link;
    }
}

TEST_F(DownloadDialog, ListThenDownloadIntoAPressInFile)
{
    connectMachine();
    makeDialog();
    readList();
    EXPECT_EQ(listLines(mDialog->mListOpeHis),
              (QStringList{"0301 - 2021/03/24 14:05", "0302 - 2021/03/24 15:05", "0303 - 2021/03/24 16:05"}));
    EXPECT_EQ(mDialog->IndexList().size(), 3u);
    EXPECT_TRUE(mDialog->mBtnRead->isEnabled());
    EXPECT_TRUE(mDialog->mBtnDownload->isEnabled());
    EXPECT_TRUE(downloadFiles().isEmpty()) << "the index file is deleted once read";

    // The next save dialog will be answered with this path.
    const QString saved = mDir.filePath(QStringLiteral("second.pilx"));
    mDialogs.thenFile(saved);
    mDialog->mListOpeHis->setCurrentRow(1);
    // The click switches the state, the caption and the enabled controls at once, before any reply
    // arrives.
    mDialog->mBtnDownload->click();
    EXPECT_EQ(mDialog->State(), TfrmPinFileDownLoad::kDownloading);
    EXPECT_EQ(mDialog->mBtnDownload->text(), QStringLiteral("CANCEL"));
    EXPECT_FALSE(mDialog->mBtnRead->isEnabled());
    EXPECT_FALSE(mDialog->mListOpeHis->isEnabled());
    EXPECT_EQ(status(), QStringLiteral("Acquisition status of press-in data:0%"));
    ASSERT_TRUE(waitUntil([&] { return idle(); }));
    EXPECT_EQ(status(), text(1609));
    EXPECT_EQ(mDialog->mBtnDownload->text(), QStringLiteral("Download(&D)"));
    EXPECT_TRUE(mDialog->mListOpeHis->isEnabled());
    EXPECT_TRUE(downloadFiles().isEmpty()) << "the downloaded file is deleted";

    // The save dialog proposed the name the machine's data give.
    ASSERT_EQ(mDialogs.fileDialogs.size(), 1u);
    // The proposed name comes from the record's data; the save dialog opens in the data folder and
    // asks before overwriting.
    EXPECT_EQ(mDialogs.fileDialogs[0].fileName, QStringLiteral("20210324150510_NV-100_0007.pilx"));
    EXPECT_EQ(mDialogs.fileDialogs[0].title, QStringLiteral("Download the press-in data"));
    EXPECT_EQ(mDialogs.fileDialogs[0].folder, dataFolder());
    EXPECT_TRUE(mDialogs.fileDialogs[0].confirmOverwrite);
    const PressInFormat format = DetectPressInFormat(saved);
    auto back = std::make_unique<TPIn_Data>();
    TNVOXSetup settings;
    settings.SetDefault(0);
    TPIn_Histogram soil;
    // The saved file is read back as any press-in file would be, and it must hold the second
    // pile's time and depth point by point.
    ASSERT_TRUE(mfReadSectionFormat(format.fileToRead, format.dataMode, format.formatVersion, settings, soil,
                                    back, saved, false));
    const Pile& pile = mMachine->piles()[1];
    ASSERT_EQ(back->GetCount(), static_cast<int>(pile.size()));
    for (std::size_t i = 0; i < pile.size(); ++i) {
        EXPECT_EQ(back->mUnits[i]->mTime, pile[i].time()) << i;
        EXPECT_EQ(back->mUnits[i]->mDepth, pile[i].depth()) << i;
    }

    // A second download takes its own entry's number; the save is declined.
    mDialogs.thenFiles({});
    mDialog->mListOpeHis->setCurrentRow(2);
    mDialog->mBtnDownload->click();
    ASSERT_TRUE(waitUntil([&] { return idle(); }));
    EXPECT_EQ(status(), text(1618));
    EXPECT_TRUE(downloadFiles().isEmpty());
    std::vector<qintptr> records;
    for (const Windows::Request& r : mWindows.requests) {
        if (r.id == WM_MC_READ_DATA)
            records.push_back(r.wParam);
    }
    // Rows 1 and 2 map to records 302 and 303.
    EXPECT_EQ(records, (std::vector<qintptr>{302, 303}));
    EXPECT_EQ(listLines(mDialog->mListOpeHis).size(), 3) << "the list stays";
}

TEST_F(DownloadDialog, CancellingTheListTheDownloadAndTheDialog)
{
    connectMachine();
    makeDialog();
    // The list: the machine does not answer at once.
    mMachine->inject(SimFault::Silence);
    mDialog->mBtnRead->click();
    EXPECT_EQ(mDialog->mBtnRead->text(), QStringLiteral("CANCEL"));
    EXPECT_FALSE(mDialog->mBtnDownload->isEnabled());
    // A second click cancels: the button loses its CANCEL caption but stays disabled until the
    // thread reports back.
    mDialog->mBtnRead->click();
    EXPECT_EQ(mDialog->State(), TfrmPinFileDownLoad::kCancellingList);
    EXPECT_FALSE(mDialog->mBtnRead->isEnabled());
    EXPECT_EQ(mDialog->mBtnRead->text(), QStringLiteral("READ LIST(&R)"));
    ASSERT_TRUE(waitUntil([&] { return idle(); }));
    EXPECT_EQ(status(), text(1616));
    EXPECT_TRUE(mDialog->mBtnRead->isEnabled());
    EXPECT_FALSE(mDialog->mBtnDownload->isEnabled()) << "a cancelled list leaves nothing to download";

    // The download: a machine that stays busy.
    readList();
    // The machine stays busy long enough for the partial file to appear before the cancel.
    mMachine->inject(SimFault::BusyBlock, 100000);
    mDialog->mListOpeHis->setCurrentRow(0);
    mDialog->mBtnDownload->click();
    // Waits for the partial file, so the cancel hits a download that is under way.
    ASSERT_TRUE(waitUntil([] { return !downloadFiles().isEmpty(); }));
    mDialog->mBtnDownload->click();
    EXPECT_EQ(mDialog->State(), TfrmPinFileDownLoad::kCancellingDownload);
    EXPECT_FALSE(mDialog->mBtnDownload->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return idle(); }));
    EXPECT_EQ(status(), text(1618));
    EXPECT_TRUE(mDialog->mBtnDownload->isEnabled());
    EXPECT_TRUE(downloadFiles().isEmpty()) << "the partial file is gone when the cancel is reported";

    // Closing while busy cancels first and closes when the cancel is reported.
    mDialog->mListOpeHis->setCurrentRow(0);
    mDialog->mBtnDownload->click();
    // While the dialog is busy, close() is put off: the dialog stays visible with ClosePending set
    // until the cancel comes back, and then it hides.
    mDialog->close();
    EXPECT_TRUE(mDialog->isVisible());
    EXPECT_TRUE(mDialog->ClosePending());
    ASSERT_TRUE(waitUntil([&] { return !mDialog->isVisible(); }));
    EXPECT_FALSE(mDialog->ClosePending());
    // The cancel was the last request sent.
    EXPECT_EQ(mWindows.requests.back().id, WM_MC_CANCEL);
}

TEST_F(DownloadDialog, ResultsPostedByHand)
{
    makeDialog();
    // Download with nothing chosen: a word to the user, nothing to the machine.
    mDialog->mBtnDownload->click();
    // Status 1611, with no request sent and nothing disabled.
    EXPECT_EQ(status(), text(1611));
    EXPECT_TRUE(mWindows.requests.empty());
    EXPECT_TRUE(idle());
    EXPECT_TRUE(mDialog->mListOpeHis->isEnabled());

    // An index file of 15 bytes: two entries, the last byte ignored.
    mDialog->mBtnRead->click();
    // No thread is set, so the read request is only recorded, and the replies are posted by hand.
    post(WM_MC_INDEX_PROGRESS, 0, progress(33));
    EXPECT_EQ(status(), QStringLiteral("Acquisition status of saved press-in data:33%"));
    // Fifteen bytes giving two entries with the last byte ignored means seven bytes per entry.
    const QString index = writeFile(
        "PInDataIndex.pdi.1", QByteArray("\x01\x2C\x15\x03\x18\x0E\x05\x00\x07\x16\x0C\x1F\x00\x00\xFF", 15));
    post(WM_MC_INDEX_PROGRESS, 0, progress(100, index));
    EXPECT_EQ(listLines(mDialog->mListOpeHis),
              (QStringList{"0300 - 2021/03/24 14:05", "0007 - 2022/12/31 00:00"}));
    // The index file is removed once it has been read.
    EXPECT_FALSE(QFile::exists(index));

    // A failed list.
    mDialog->mBtnRead->click();
    // An error code in wParam with no payload ends the list with status 1608 and leaves the list
    // empty.
    post(WM_MC_INDEX_PROGRESS, kLinkTimeout);
    EXPECT_EQ(status(), text(1608));
    EXPECT_TRUE(idle());
    EXPECT_TRUE(mDialog->IndexList().empty());

    // Conversion results, each file deleted afterwards.
    post(WM_MC_INDEX_PROGRESS, 0, progress(100, writeFile("PInDataIndex.pdi.2", QByteArray(7, '\x01'))));
    // The file just posted holds seven bytes, one entry's worth, so row 0 exists for each case;
    // each case names a data file, its bytes and the status id expected once it has been handled.
    struct Case {
        const char* name;
        QByteArray bytes;
        int textId;
    };
    const Case cases[] = {
        {"PInData.pd.1", QByteArray(50, ' '), 1620},
        {"PInData.pd.2", QByteArray(179, ' '), 1621},
        // The file is gone before it could be read: a failure, not a crash.
        {"PInData.pd.3", QByteArray(), 1610},
    };
    for (const Case& c : cases) {
        mDialog->mListOpeHis->setCurrentRow(0);
        mDialog->mBtnDownload->click();
        ASSERT_EQ(mDialog->State(), TfrmPinFileDownLoad::kDownloading) << c.name;
        // With no bytes the file is never written, so only its path is posted.
        const QString path =
            c.bytes.isEmpty() ? userFilePath(QString::fromLatin1(c.name)) : writeFile(c.name, c.bytes);
        // Progress sent before the file exists carries no path.
        post(WM_MC_DATA_PROGRESS, 0, progress(0));
        post(WM_MC_DATA_PROGRESS, 0, progress(57, path));
        EXPECT_EQ(status(), QStringLiteral("Acquisition status of press-in data:57%")) << c.name;
        post(WM_MC_DATA_PROGRESS, 0, progress(100, path));
        // The final status follows the file: 50 bytes give 1620, 179 bytes give 1621 and a missing
        // file gives 1610.
        EXPECT_EQ(status(), text(c.textId)) << c.name;
        EXPECT_TRUE(idle());
        EXPECT_FALSE(QFile::exists(path)) << c.name;
    }
    // A failed download.
    mDialog->mBtnDownload->click();
    // The row chosen in the loop is still current, so this download starts and then fails with
    // 1610, handing the list and Read back to the user.
    post(WM_MC_DATA_PROGRESS, kLinkTimeout);
    EXPECT_EQ(status(), text(1610));
    EXPECT_TRUE(mDialog->mBtnRead->isEnabled());
    EXPECT_TRUE(mDialog->mListOpeHis->isEnabled());

    // The link gone: only closing is left. The disconnect may come while the
    // save dialog is open, so that its handler runs before the download's
    // ends; the buttons stay off all the same.
    const QString stored = writeFile("PInData.pd.4", QByteArray(178, ' '));
    mDialog->mListOpeHis->setCurrentRow(0);
    mDialog->mBtnDownload->click();
    mDialogs.thenFiles({});
    // Called directly in this order: the disconnect lands first, then the end of the download with
    // a declined save.
    mDialog->mfOnDisconnected();
    mDialog->mfOnDataProgress(0, progress(100, stored));
    EXPECT_EQ(status(), text(1618));
    EXPECT_FALSE(mDialog->mBtnRead->isEnabled());
    EXPECT_FALSE(mDialog->mBtnDownload->isEnabled());
    // As the message comes.
    post(WM_MC_DISCONNECTED, 0);
    // Status 247 once the link is gone; every control except Close stays off.
    EXPECT_EQ(status(), text(247));
    EXPECT_FALSE(mDialog->mBtnRead->isEnabled());
    EXPECT_FALSE(mDialog->mBtnDownload->isEnabled());
    EXPECT_FALSE(mDialog->mListOpeHis->isEnabled());
    EXPECT_FALSE(mDialog->mRadiGrCommSpeed->isEnabled());
    mDialog->mBtnClose->click();
    EXPECT_FALSE(mDialog->isVisible());
}

TEST(DownloadDialogFields, ReadsOnlyWhatLiesWithinTheField)
{
    const std::uint8_t depth[] = {0x80, 0x00, 0x64};
    // With true, the top bit of 0x80 makes the value negative and the remaining 0x000064 gives
    // 100, so the result is -100; with false, all three bytes read as 0x800064.
    EXPECT_EQ(TfrmPinFileDownLoad::mfRecordValue(depth, 3, true), -100);
    EXPECT_EQ(TfrmPinFileDownLoad::mfRecordValue(depth, 3, false), 0x800064);
    // A field longer than the data, or data shorter than the field, reads as 0.
    EXPECT_EQ(TfrmPinFileDownLoad::mfRecordValue(depth, 5, false), 0);
    EXPECT_EQ(TfrmPinFileDownLoad::mfRecordValue(std::span(depth).first(2), 3, false), 0);
    EXPECT_EQ(TfrmPinFileDownLoad::mfRecordBit(0x80, 7), 1);
    // Bit 8 lies outside a byte, so it reads as 0 even from 0xFF.
    EXPECT_EQ(TfrmPinFileDownLoad::mfRecordBit(0xFF, 8), 0);
}
