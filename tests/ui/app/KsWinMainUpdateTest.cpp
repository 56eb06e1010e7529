// The main window's update check against a real HTTPS server on loopback,
// trusted through the process's default trust settings for the test only.
#include "core/app/UpdateChain.h"
#include "support/HttpsServer.h"
#include "support/RecordingLauncher.h"
#include "support/ScopedEnvironment.h"
#include "support/ScriptedDialogs.h"
#include "support/UserFolder.h"
#include "ui/app/KsWinDownload.h"
#include "ui/app/KsWinMain.h"
#include "ui/app/KsWinMenuBar.h"
#include "ui/widgets/KsWinMsg.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

class ScopedDefaultTls {
public:
    // Swaps the process-wide default TLS configuration for the one given and puts the old one back
    // when destroyed. The fixture destroys mTls before mServer, so the default is restored while
    // the server is still running.
    explicit ScopedDefaultTls(const QSslConfiguration& tls) : mOld(QSslConfiguration::defaultConfiguration())
    {
        QSslConfiguration::setDefaultConfiguration(tls);
    }
    ~ScopedDefaultTls() { QSslConfiguration::setDefaultConfiguration(mOld); }

private:
    QSslConfiguration mOld;
};

class MainWindowUpdate : public ::testing::Test {
protected:
    // A failed ASSERT here ends SetUp, and gtest then skips the test body. The tests only publish
    // the download list that url0.ini points to.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(mServer.start(&error)) << qPrintable(error);
        mServer.requireBasicAuth("dorpin", "bramox");
        // The index file holds only the absolute URL of download.lst followed by CRLF. Each test
        // serves the list itself through publish.
        mServer.serve(QStringLiteral("/qev/nvoxini/url0.ini"),
                      mServer.url(QStringLiteral("/nvox/download.lst")).toString().toUtf8() + "\r\n");
        // The update check finds the server through this variable. NoServerNoCheck overrides it
        // with an empty value to turn the check off.
        mServerAddress =
            std::make_unique<ScopedEnvironment>("TALVERO_UPDATE_SERVER", mServer.origin().toUtf8());
        mTls = std::make_unique<ScopedDefaultTls>(mServer.trustingConfiguration());
        // The message texts the tests expect are English, and this mode file selects that before
        // the window is built.
        QFile mode(mUser.filePath(QStringLiteral("4150504D4F4445")));
        ASSERT_TRUE(mode.open(QIODevice::WriteOnly));
        mode.write("[Mode]\r\nLNG=EN\r\n");
    }

    void publish(const QByteArray& list) { mServer.serve(QStringLiteral("/nvox/download.lst"), list); }

    // A failed ASSERT here only returns from this helper, so the test carries on with the file
    // unwritten.
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(mUser.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray read(const QString& name) const
    {
        QFile f(mUser.filePath(name));
        // A missing file reads as "<missing>" rather than as empty, so it can never equal expected
        // content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Answers the next message box with a button and keeps its texts.
    void answer(MsgButton button)
    {
        // Each call queues one handler, so the order of answer calls must match the order in which
        // the boxes appear. A failed ASSERT_NE leaves the box unclicked.
        mDialogs.then([this, button](QDialog& d) {
            auto* box = qobject_cast<TKsWin_Msg*>(&d);
            ASSERT_NE(box, nullptr);
            boxTexts << box->mLbl1->text();
            box->Button(button)->click();
        });
    }

    // Pumps events in 20 ms slices for at most 30 s, then flushes posted events once more. A
    // timeout does not fail by itself; the checks that follow report it.
    template <class Done>
    static void runUntil(Done done)
    {
        QDeadlineTimer deadline(30000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents();
    }

    // Declared first so it is destroyed last, after everything that might still touch the user
    // folder.
    ScopedUserFolder mUser;
    HttpsServer mServer;
    std::unique_ptr<ScopedEnvironment> mServerAddress;
    std::unique_ptr<ScopedDefaultTls> mTls;
    ScriptedDialogs mDialogs;
    RecordingLauncher mLauncher;
    QStringList boxTexts;
};

} // namespace

// The two Yes answers are queued before construction, and both boxes are shown while the
// constructor runs. Termination comes later from the event loop, which is why the hook is set
// afterwards and awaited with runUntil.
TEST_F(MainWindowUpdate, AnAcceptedUpdateInstallsAndEndsTheProgram)
{
    publish("99.0.0.0\r\nsetup.run\r\n");
    mServer.serve(QStringLiteral("/nvox/setup.run"), "new installer");
    answer(MsgButton::Yes);
    answer(MsgButton::Yes);
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs, mLauncher);
    int terminated = 0;
    w.mTerminate = [&] { ++terminated; };
    EXPECT_EQ(w.StartupState(), kStartupUpdateAccepted);
    EXPECT_EQ(boxTexts.size(), 2);
    EXPECT_TRUE(boxTexts.value(0).contains("Do you want to update?")) << qPrintable(boxTexts.value(0));
    EXPECT_TRUE(boxTexts.value(1).contains("Do you want to quit the application?"));
    EXPECT_TRUE(w.MenuBar()->isHidden()) << "the window stays empty while the update is installed";
    // LanguageBase stays 0 here. The failed-update test sees 10000 once the normal start has run.
    EXPECT_EQ(w.Download()->LanguageBase(), 0) << "the normal start does not run";

    runUntil([&] { return terminated > 0; });
    EXPECT_EQ(terminated, 1);
    EXPECT_EQ(read("setup.run"), "new installer");
    EXPECT_EQ(mLauncher.opened,
              QList<QUrl>{QUrl::fromLocalFile(mUser.filePath(QStringLiteral("setup.run")))});
    EXPECT_FALSE(QFile::exists(mUser.filePath(QStringLiteral("5365747570")))) << "no settings are written";
}

TEST_F(MainWindowUpdate, AFailedUpdateIsReportedAndTheProgramStartsAsUsual)
{
    // The list names missing.bin, which the server never serves. setup.run is pre-written as
    // "installed", so its unchanged content shows nothing was replaced.
    publish("99.0.0.0\r\nsetup.run\r\nmissing.bin\r\n");
    mServer.serve(QStringLiteral("/nvox/setup.run"), "new installer");
    write(QStringLiteral("setup.run"), "installed");
    answer(MsgButton::Yes);
    answer(MsgButton::Yes);
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs, mLauncher);
    int terminated = 0;
    w.mTerminate = [&] { ++terminated; };
    ASSERT_EQ(w.StartupState(), kStartupUpdateAccepted);
    // Queued after construction because this third box, the failure report, only appears once the
    // event loop runs the download.
    answer(MsgButton::Close);
    runUntil([&] { return boxTexts.size() == 3; });

    ASSERT_EQ(boxTexts.size(), 3);
    EXPECT_TRUE(boxTexts[2].contains("The update could not be installed. The program was not changed."))
        << qPrintable(boxTexts[2]);
    EXPECT_TRUE(boxTexts[2].contains("missing.bin")) << qPrintable(boxTexts[2]);
    EXPECT_EQ(w.StartupState(), kStartupNoCheck);
    EXPECT_FALSE(w.MenuBar()->isHidden());
    EXPECT_EQ(w.Download()->LanguageBase(), 10000) << "the normal start ran";
    EXPECT_EQ(read("setup.run"), "installed");
    EXPECT_EQ(mLauncher.opened, QList<QUrl>{});
    EXPECT_EQ(terminated, 0);
    w.mfExit();
}

TEST_F(MainWindowUpdate, NoServerNoCheck)
{
    publish("99.0.0.0\r\nsetup.run\r\n");
    // An empty server address must skip the check entirely: no box shown and no request reaching
    // the server.
    ScopedEnvironment none("TALVERO_UPDATE_SERVER", "");
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs, mLauncher);
    EXPECT_EQ(w.StartupState(), kStartupNoCheck);
    EXPECT_EQ(mDialogs.shown(), 0);
    EXPECT_TRUE(mServer.requests.isEmpty());
    EXPECT_FALSE(w.MenuBar()->isHidden());
    w.mfExit();
}
