// What the main window does with the communication settings and the COM port
// chooser: the settings read at start and again after Ctrl+Alt+S, and the
// chooser of the start-up COM step.
#include "ui/app/KsWinMain.h"

#include "core/comm/ComPortProbe.h"
#include "core/comm/LinkParameters.h"
#include "support/ScriptedDialogs.h"
#include "support/UserFolder.h"
#include "ui/widgets/KsBtn.h"
#include "ui/comm/KsWinGetCOM.h"
#include "ui/comm/TcpSetWin.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

using namespace talvero;

namespace {

// Each test gets its own pseudo-terminal pair, so that a COM path exists and opens, plus a
// ScopedUserFolder for the files the window reads and ScriptedDialogs whose then() callback
// answers the next dialog the window shows.
class MainWindowComm : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[256] = {};
        // openpty writes the slave terminal's path into name. If openpty fails, the ASSERT ends
        // the test before any window is built.
        ASSERT_EQ(openpty(&mMaster, &mSlave, name, nullptr, nullptr), 0);
        mTerminal = QString::fromLocal8Bit(name);
    }
    void TearDown() override
    {
        // The variable is set by only one test, but it is cleared after every test so that it
        // cannot reach later tests in the same process. Both pty ends are then closed.
        qunsetenv(kExtraComPortsVariable);
        ::close(mSlave);
        ::close(mMaster);
    }

    void writeAppMode(const QString& com)
    {
        QFile f(mUser.filePath(QStringLiteral("4150504D4F4445")));
        // WriteOnly truncates, so each call replaces the whole file. The tests call this before
        // constructing the window.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // An empty com leaves out the COM line, giving only "[Mode]\r\nLNG=EN\r\n". A com of
        // "/dev/pts/3" adds "COM=/dev/pts/3\r\n".
        f.write(QByteArray("[Mode]\r\nLNG=EN\r\n")
                + (com.isEmpty() ? QByteArray() : "COM=" + com.toUtf8() + "\r\n"));
    }

    static void pressCtrlAlt(QWidget& w, int key)
    {
        // Only a press is sent, with no release, and Control and Alt are held together.
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier | Qt::AltModifier);
        QCoreApplication::sendEvent(&w, &press);
    }

    ScopedUserFolder mUser;
    ScriptedDialogs mDialogs;
    int mMaster = -1;
    int mSlave = -1;
    QString mTerminal;
};

} // namespace

TEST_F(MainWindowComm, CtrlAltSOpensTheSettingsDialogAndReadsThemAgain)
{
    writeAppMode(QString());
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    // No settings file was written, so 8082 is the relay port the window starts with on its own.
    EXPECT_EQ(linkParameters(w.CommConfig()).relayPort, 8082);

    // Other keys and Ctrl+S alone open nothing.
    pressCtrlAlt(w, Qt::Key_D);
    // Control alone, without Alt, must not open the settings dialog.
    QKeyEvent ctrlS(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::sendEvent(&w, &ctrlS);
    EXPECT_EQ(mDialogs.shown(), 0);

    // The callback fails the test unless the dialog is TfrmTcpSet. It enters 9100 and presses Set,
    // so the port read afterwards shows that the dialog's result was taken up.
    mDialogs.then([](QDialog& d) {
        auto* dialog = qobject_cast<TfrmTcpSet*>(&d);
        ASSERT_NE(dialog, nullptr);
        dialog->mEdtRlyPort->setText(QStringLiteral("9100"));
        dialog->mBtnSet->click();
    });
    pressCtrlAlt(w, Qt::Key_S);
    EXPECT_EQ(mDialogs.titles, QStringList{QStringLiteral("Parameter Setting")});
    EXPECT_EQ(linkParameters(w.CommConfig()).relayPort, 9100);

    // Cancel writes nothing; the settings are read again all the same.
    QFile::remove(mUser.filePath(QStringLiteral("qev.cnf")));
    mDialogs.then([](QDialog& d) { qobject_cast<TfrmTcpSet*>(&d)->mBtnClose->click(); });
    pressCtrlAlt(w, Qt::Key_S);
    // The count covers both dialogs of this test, so 2 means Cancel's dialog was shown once.
    EXPECT_EQ(mDialogs.shown(), 2);
    EXPECT_EQ(linkParameters(w.CommConfig()).relayPort, 8082);
    w.mfExit();
}

TEST_F(MainWindowComm, TheSettingsFileIsReadAtStart)
{
    writeAppMode(QString());
    // The field texts come from an empty byte array. Only the relay port is changed, to 7000,
    // before the file is written.
    CommFileTexts texts = commFileTexts(QByteArray());
    texts[kFieldRelayPort] = QStringLiteral("7000");
    ASSERT_TRUE(writeCommFile(mUser.filePath(QStringLiteral("qev.cnf")), texts));
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    EXPECT_EQ(linkParameters(w.CommConfig()).relayPort, 7000);
    w.mfExit();
}

TEST_F(MainWindowComm, AStoredPortThatOpensIsTakenWithoutAsking)
{
    // The stored path is the pty slave, which exists and opens, so no chooser appears and the
    // window keeps that port.
    writeAppMode(mTerminal);
    TKsWin_Main w({}, mDialogs);
    EXPECT_EQ(mDialogs.shown(), 0);
    EXPECT_EQ(w.ComName(), mTerminal);
    EXPECT_EQ(w.LinkMode(), 3);
    EXPECT_TRUE(w.StartupAutoConnect());
    w.mfExit();
}

TEST_F(MainWindowComm, OtherwiseTheChooserAsksAndItsAnswerDecides)
{
    // This puts the pty path into the ports the chooser may offer. The callback reads the same
    // variable back to pick that entry.
    qputenv(kExtraComPortsVariable, mTerminal.toUtf8());
    {
        // A stored port that is gone: the chooser offers what opens.
        writeAppMode(QStringLiteral("/dev/ttyTalveroMissing"));
        QStringList offered;
        mDialogs.then([&offered](QDialog& d) {
            auto* chooser = qobject_cast<TKsWin_GetCOM*>(&d);
            ASSERT_NE(chooser, nullptr);
            // Every entry is collected before one is chosen, so the test can check that the
            // terminal was among the offers.
            for (int i = 0; i < chooser->cbComGet->count(); ++i)
                offered << chooser->cbComGet->itemText(i);
            chooser->cbComGet->setCurrentIndex(
                chooser->cbComGet->findText(QString::fromUtf8(qgetenv(kExtraComPortsVariable))));
            chooser->mBtnOK->Click();
        });
        TKsWin_Main w({}, mDialogs);
        EXPECT_EQ(mDialogs.titles, QStringList{QStringLiteral("COM")});
        EXPECT_TRUE(offered.contains(mTerminal));
        EXPECT_EQ(w.ComName(), mTerminal);
        EXPECT_EQ(w.LinkMode(), 3);
        // A port chosen and opened clears the request to ask again.
        EXPECT_FALSE(w.AskComPort());
        w.mfExit();
    }
    {
        // No stored port and Cancel: no link, and the chooser is asked for next time.
        writeAppMode(QString());
        mDialogs.then([](QDialog& d) { qobject_cast<TKsWin_GetCOM*>(&d)->mBtnCancel->Click(); });
        TKsWin_Main w({}, mDialogs);
        // mDialogs belongs to the fixture, so it counts across both blocks: 2 means one chooser in
        // each.
        EXPECT_EQ(mDialogs.shown(), 2);
        EXPECT_EQ(w.LinkMode(), 0);
        EXPECT_FALSE(w.StartupAutoConnect());
        EXPECT_TRUE(w.AskComPort());
        w.mfExit();
    }
}
