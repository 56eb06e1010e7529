// The update check and the downloads of an accepted update, against a real
// HTTPS server on loopback whose certificate authority only these clients
// trust.
#include "core/app/UpdateChain.h"
#include "core/platform/MessageIds.h"
#include "support/HttpsServer.h"
#include "support/RecordingLauncher.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

// Stands in for the main window: takes the chain's posted messages.
class MessageWindow : public QObject {
public:
    // Set by makeChain, so each message received from then on is handed back to the current chain;
    // while it is null, messages are only recorded.
    UpdateChain* chain = nullptr;
    // Every message id in the order of delivery, repeats included, so a test can count how often
    // one arrived.
    QList<unsigned> received;

protected:
    // Messages arrive here only when runChain pumps the event loop or sends posted events; events
    // that asMsgEvent does not recognise are ignored.
    void customEvent(QEvent* event) override
    {
        if (const TMsgEvent* msg = asMsgEvent(event)) {
            received << msg->Id();
            if (chain)
                chain->Dispatch(msg->Id());
        }
    }
};

// The index is fetched from here when RunStartupCheck is given a channel (the tests pass "0");
// SetUp serves it with one line holding the list's full address, which url.ini is expected to
// equal after a refresh.
const QString kIndexPath = QStringLiteral("/qev/nvoxini/url0.ini");
const QString kListPath = QStringLiteral("/nvox/download.lst");

// One HTTPS server per test with basic authentication, a temporary program folder with tmp inside
// it, and hooks that record each question, termination, failure and launch instead of acting on
// it.
class UpdateServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        // Nothing can be served until the server has started; the reason for a failed start is
        // printed.
        ASSERT_TRUE(mServer.start(&error)) << qPrintable(error);
        // From here on every request must carry these credentials; the accepted-update test checks
        // the header on each request.
        mServer.requireBasicAuth("dorpin", "bramox");
        ASSERT_TRUE(mDir.isValid());
        // Only the program folder is made, so tmp is not created by the fixture and tmpFiles() is
        // empty while tmp does not exist.
        ASSERT_TRUE(QDir().mkpath(program()));
        // Default index: one CRLF-terminated line with the list's absolute address.
        mServer.serve(kIndexPath, mServer.url(kListPath).toString().toUtf8() + "\r\n");
    }

    // An empty name gives the program folder itself; any other name gives a path directly under
    // it.
    QString program(const QString& name = QString()) const
    {
        return name.isEmpty() ? mDir.filePath(QStringLiteral("program"))
                              : mDir.filePath(QStringLiteral("program/") + name);
    }
    // tmp lies inside the program folder, and the chain is given it as its download folder.
    QString tmp() const { return program(QStringLiteral("tmp")); }

    // A list of version and files, each file served under /nvox/ with the given content.
    void publish(const QByteArray& version, const QList<std::pair<QString, QByteArray>>& files,
                 const QByteArray& tail = {})
    {
        QByteArray list = version + "\r\n";
        for (const auto& [name, content] : files) {
            list += name.toUtf8() + "\r\n";
            mServer.serve(QStringLiteral("/nvox/") + name, content);
        }
        // The tail is added after the names without serving anything, so a test can end the list
        // with an empty line and put names after it; mList keeps the exact bytes served for
        // comparison with download.lst.
        mList = list + tail;
        mServer.serve(kListPath, mList);
    }

    void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        // An ASSERT in a void helper returns only from the helper, but it still marks the test as
        // failed.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
        f.write(bytes);
    }

    static QByteArray read(const QString& path)
    {
        QFile f(path);
        // A missing file reads as "<missing>", so a check for empty content cannot pass by
        // accident.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Hidden files are listed too, so nothing left in tmp escapes the checks.
    QStringList tmpFiles() const { return QDir(tmp()).entryList(QDir::Files | QDir::Hidden); }

    // The chain as the main window makes it, trusting the server unless told otherwise.
    UpdateChain& makeChain(const QSslConfiguration& tls, const QString& server = QStringLiteral("<server>"))
    {
        UpdateChainSetup setup;
        setup.serverAddress = server == QLatin1String("<server>") ? mServer.origin() : server;
        setup.programFolder = program();
        setup.tmpFolder = tmp();
        setup.ownVersion = QStringLiteral("1.0.0.0");
        setup.tls = tls;
        UpdateChainHooks hooks;
        hooks.window = &mWindow;
        // Each question's text id is recorded; answers are taken in order, and an empty script
        // answers no.
        hooks.askYes = [this](int textId) {
            asked << textId;
            return answers.isEmpty() ? false : answers.takeFirst();
        };
        hooks.launcher = &mLauncher;
        // Counting instead of quitting lets runChain stop and the test inspect the result.
        hooks.terminate = [this] { ++terminated; };
        hooks.failed = [this](const QString& reason) { failures << reason; };
        hooks.installerNotOpened = [this](const QString& path) { notOpened << path; };
        // Replacing mChain destroys any earlier chain, so a reference returned by an earlier call
        // must not be used afterwards; the window is repointed to the new one.
        mChain = std::make_unique<UpdateChain>(std::move(setup), std::move(hooks));
        mWindow.chain = mChain.get();
        return *mChain;
    }
    // The default trusts the test server's authority; tests that check refusal pass another
    // configuration.
    UpdateChain& makeChain() { return makeChain(mServer.trustingConfiguration()); }

    // Lets the posted messages drive the chain until it ends one way or the other.
    // A check that did not accept an update has ended already.
    void runChain()
    {
        // The 30-second bound makes a stalled chain fail the test instead of hanging it.
        QDeadlineTimer deadline(30000);
        // Pumping goes on only while an accepted update is in progress and no termination or
        // failure has been recorded; any other state returns at once.
        while (mChain->StartupState() == kStartupUpdateAccepted && terminated == 0 && failures.isEmpty()
               && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Whatever is still posted (the end messages of the list and index downloads).
        QCoreApplication::sendPostedEvents();
        // The second pass delivers what the first pass's dispatches posted in turn.
        QCoreApplication::sendPostedEvents();
    }

    // Records each request, so tests can count requests by method and path and inspect their
    // headers.
    HttpsServer mServer;
    QTemporaryDir mDir;
    MessageWindow mWindow;
    RecordingLauncher mLauncher;
    std::unique_ptr<UpdateChain> mChain;
    // The exact bytes of the last published list.
    QByteArray mList;
    // Script of answers to the chain's questions, consumed front first.
    QList<bool> answers;
    QList<int> asked;
    // Number of terminate calls; runChain stops as soon as it is non-zero.
    int terminated = 0;
    QStringList failures;
    QStringList notOpened;
};

} // namespace

// Same version as the running program: no question, no file download, but the index still
// refreshes url.ini.
TEST_F(UpdateServer, NoUpdateWhenTheListIsNotNewer)
{
    publish("1.0.0.0", {{"setup.run", "installer"}});
    UpdateChain& chain = makeChain();
    chain.RunStartupCheck(QStringLiteral("0"));
    runChain();
    EXPECT_EQ(chain.StartupState(), kStartupNoUpdate) << qPrintable(chain.LastError());
    EXPECT_EQ(asked, QList<int>{});
    // url.ini ends up byte for byte equal to the index body SetUp served.
    EXPECT_EQ(read(program("url.ini")), mServer.url(kListPath).toString().toUtf8() + "\r\n")
        << "the index refreshes url.ini";
    EXPECT_EQ(mServer.count("GET", "/nvox/setup.run"), 0);
    EXPECT_EQ(tmpFiles(), QStringList{});
    EXPECT_EQ(mLauncher.opened, QList<QUrl>{});
}

TEST_F(UpdateServer, AnAcceptedUpdateReplacesTheFilesAndOpensTheInstaller)
{
    // The list ends at its empty line: the file after it is never fetched.
    publish("1.0.0.1", {{"setup.run", "new installer"}, {"data.bin", QByteArray(200000, 'd')}},
            "\r\nafter.bin\r\n");
    // The file after the empty line is served so that a fetch would succeed; only the request
    // count shows that none was made.
    mServer.serve(QStringLiteral("/nvox/after.bin"), "never");
    // An existing program file must be overwritten, not kept.
    write(program("data.bin"), "old data");
    answers = {true, true};

    UpdateChain& chain = makeChain();
    chain.RunStartupCheck(QStringLiteral("0"));
    // Both questions are asked inside RunStartupCheck; the downloads only progress once runChain
    // pumps the posted messages.
    EXPECT_EQ(chain.StartupState(), kStartupUpdateAccepted) << qPrintable(chain.LastError());
    EXPECT_EQ(asked, (QList<int>{kTextAskUpdate, kTextAskQuit}));
    runChain();

    EXPECT_EQ(failures, QStringList{});
    EXPECT_EQ(terminated, 1);
    EXPECT_EQ(read(program("setup.run")), "new installer");
    EXPECT_EQ(read(program("data.bin")), QByteArray(200000, 'd'));
    // The list itself is also saved in the program folder, as download.lst.
    EXPECT_EQ(read(program("download.lst")), mList);
    EXPECT_FALSE(QFile::exists(program("after.bin")));
    EXPECT_EQ(mServer.count("GET", "/nvox/after.bin"), 0);
    EXPECT_EQ(mLauncher.opened, QList<QUrl>{QUrl::fromLocalFile(program("setup.run"))});
    EXPECT_EQ(tmpFiles(), QStringList{});
    // The list is requested twice: once by the check and once as the chain's first file.
    EXPECT_EQ(mServer.count("GET", kListPath), 2) << "checked once, then fetched as the chain's first file";

    // Every request carried the client's credentials and its headers.
    ASSERT_FALSE(mServer.requests.isEmpty());
    // Covers the index, the list and each file request.
    for (const HttpsServer::Request& r : mServer.requests) {
        EXPECT_EQ(r.authorization, "Basic " + QByteArray("dorpin:bramox").toBase64()) << r.path.constData();
        // The exact header values are pinned; changing them fails here.
        EXPECT_EQ(r.userAgent, "Mozilla/3.0 (compatible; Indy Library)");
        EXPECT_EQ(r.accept, "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    }
}

// Script {false} declines the update; {true, false} accepts it but declines quitting; neither may
// fetch a file.
TEST_F(UpdateServer, AnsweringNoLeavesEverythingAsItWas)
{
    publish("2.0.0.0", {{"setup.run", "installer"}});
    for (const QList<bool>& script : {QList<bool>{false}, QList<bool>{true, false}}) {
        answers = script;
        asked.clear();
        // Each pass replaces the previous pass's chain.
        UpdateChain& chain = makeChain();
        chain.RunStartupCheck(QStringLiteral("0"));
        runChain();
        EXPECT_EQ(chain.StartupState(), kStartupNoUpdate);
        EXPECT_EQ(asked.size(), script.size());
        // The count is kept over both passes, so zero shows that neither pass fetched the file.
        EXPECT_EQ(mServer.count("GET", "/nvox/setup.run"), 0);
        EXPECT_FALSE(QFile::exists(program("setup.run")));
        EXPECT_EQ(tmpFiles(), QStringList{});
    }
}

// The index is redirected, the list is 301-redirected from /old/ to /nvox/, and the files are
// still resolved against /old/, the address written in url.ini.
TEST_F(UpdateServer, RedirectsAreFollowedAndNameTheSavedFile)
{
    mServer.redirect(kIndexPath, QStringLiteral("/moved/url0.ini"));
    // This index body has no trailing CRLF: a last line without a line break still gives the
    // address.
    mServer.serve(QStringLiteral("/moved/url0.ini"),
                  mServer.url(QStringLiteral("/old/download.lst")).toString().toUtf8());
    mServer.redirect(QStringLiteral("/old/download.lst"), kListPath, 301);
    publish("1.0.0.1", {{"setup.run", "new installer"}});
    // The files are taken relative to the list's address in url.ini.
    mServer.redirect(QStringLiteral("/old/setup.run"), QStringLiteral("/cdn/setup.run"), 307);
    mServer.serve(QStringLiteral("/cdn/setup.run"), "redirected installer");
    answers = {true, true};

    UpdateChain& chain = makeChain();
    chain.RunStartupCheck(QStringLiteral("0"));
    runChain();
    EXPECT_EQ(failures, QStringList{});
    EXPECT_EQ(terminated, 1) << qPrintable(chain.LastError());
    EXPECT_EQ(read(program("setup.run")), "redirected installer");
    // download.lst holds the list's bytes even though they arrived through a redirect.
    EXPECT_EQ(read(program("download.lst")), mList);

    // A single download lands under the last segment of the final address.
    mServer.redirect(QStringLiteral("/r/asked.bin"), QStringLiteral("/files/final.bin"));
    mServer.serve(QStringLiteral("/files/final.bin"), "content");
    // Called directly, outside the chain: it returns success, and DownloadPath gives where the
    // bytes were saved.
    ASSERT_TRUE(chain.FetchUpdateFile(mServer.url(QStringLiteral("/r/asked.bin")), tmp()));
    // The saved name comes from the final address (final.bin), not from the one asked for
    // (asked.bin).
    EXPECT_EQ(chain.DownloadPath(), QDir(tmp()).filePath(QStringLiteral("final.bin")));
    EXPECT_EQ(read(chain.DownloadPath()), "content");

    // Never from HTTPS down to plain HTTP.
    mServer.redirect(QStringLiteral("/r/plain.bin"),
                     QStringLiteral("http://127.0.0.1:%1/files/plain.bin").arg(mServer.url({}).port()));
    // The redirect to plain HTTP is refused, and no file is written under the target's name.
    EXPECT_FALSE(chain.FetchUpdateFile(mServer.url(QStringLiteral("/r/plain.bin")), tmp()));
    EXPECT_FALSE(QFile::exists(QDir(tmp()).filePath(QStringLiteral("plain.bin"))));
}

// The list names setup.run but the server hands it over as setup-1.0.0.1.run; with or without a
// stale setup.run in tmp, the update must fail, naming setup.run.
TEST_F(UpdateServer, AFileRenamedByARedirectStopsTheUpdate)
{
    // A file of the asked name may lie in tmp from an earlier run: it did not
    // come with this update and must not be installed in its place.
    for (const bool leftOver : {false, true}) {
        publish("1.0.0.1", {{"setup.run", "new installer"}});
        // Set after publish, so the redirect takes the place of the plain file publish served on
        // that path.
        mServer.redirect(QStringLiteral("/nvox/setup.run"), QStringLiteral("/cdn/setup-1.0.0.1.run"));
        mServer.serve(QStringLiteral("/cdn/setup-1.0.0.1.run"), "renamed installer");
        if (leftOver) {
            ASSERT_TRUE(QDir().mkpath(tmp()));
            // Makes tmp first, since the chain has not run yet in this pass.
            write(tmp() + QStringLiteral("/setup.run"), "left over");
        }
        answers = {true, true};
        failures.clear();
        UpdateChain& chain = makeChain();
        chain.RunStartupCheck(QStringLiteral("0"));
        runChain();
        ASSERT_EQ(failures.size(), 1) << leftOver;
        EXPECT_TRUE(failures[0].contains(QStringLiteral("setup.run"))) << qPrintable(failures[0]);
        // A failed update leaves the state at kStartupNoCheck, not kStartupNoUpdate.
        EXPECT_EQ(chain.StartupState(), kStartupNoCheck) << leftOver;
        EXPECT_FALSE(QFile::exists(program("setup.run"))) << leftOver;
        EXPECT_FALSE(QFile::exists(program("download.lst"))) << leftOver;
        // Only the stale file remains: the chain neither installs it nor deletes it, and the
        // renamed download is not left in tmp.
        EXPECT_EQ(tmpFiles(), leftOver ? QStringList{"setup.run"} : QStringList{});
        EXPECT_EQ(mLauncher.opened, QList<QUrl>{}) << leftOver;
        EXPECT_EQ(terminated, 0) << leftOver;
    }
}

TEST_F(UpdateServer, CredentialsTheServerRefusesEndTheCheck)
{
    publish("1.0.0.1", {{"setup.run", "installer"}});
    // The server now expects other credentials, so every request of the chain is refused.
    mServer.requireBasicAuth("someone", "else");
    // A url.ini pointing elsewhere shows that a refused index leaves the file untouched.
    write(program("url.ini"), "https://old.example/list.lst\r\n");
    answers = {true, true};
    UpdateChain& chain = makeChain();
    chain.RunStartupCheck(QStringLiteral("0"));
    runChain();
    EXPECT_EQ(chain.StartupState(), kStartupNoCheck);
    EXPECT_EQ(read(program("url.ini")), "https://old.example/list.lst\r\n");
    EXPECT_EQ(asked, QList<int>{});
}

// With the platform's trust only, the handshake fails: no request reaches the server, and no file
// in the program folder changes.
TEST_F(UpdateServer, AnUntrustedCertificateEndsTheCheckWithNothingChanged)
{
    publish("1.0.0.1", {{"setup.run", "installer"}});
    const QByteArray oldIni = mServer.url(kListPath).toString().toUtf8() + "\r\n";
    write(program("url.ini"), oldIni);
    write(program("setup.run"), "installed");
    answers = {true, true};
    // The platform's trust settings only: the test authority is unknown.
    UpdateChain& chain = makeChain(QSslConfiguration::defaultConfiguration());
    chain.RunStartupCheck(QStringLiteral("0"));
    runChain();
    EXPECT_EQ(chain.StartupState(), kStartupNoCheck);
    EXPECT_FALSE(chain.LastError().isEmpty());
    EXPECT_EQ(asked, QList<int>{});
    // The connection fails before any HTTP request is made.
    EXPECT_EQ(mServer.requests.size(), 0) << "no request goes over an unverified connection";
    EXPECT_EQ(read(program("url.ini")), oldIni);
    EXPECT_EQ(read(program("setup.run")), "installed");
    EXPECT_EQ(tmpFiles(), QStringList{});
}

// data.bin, the second of three files, fails in three ways; each time the installed files stay and
// the third file is never asked for.
TEST_F(UpdateServer, AFileMissingOrCutHalfWayKeepsTheInstalledFiles)
{
    struct Case {
        const char* what;
        HttpsServer::Response second;
    };
    // 100000 bytes, so each cut case sends 50000 of them.
    const QByteArray content(100000, 'x');
    const Case cases[] = {
        {"404", HttpsServer::Response{404, "not found", {}, -1}},
        {"cut half-way", HttpsServer::Response{200, content, {}, content.size() / 2}},
        // The transfer itself ends cleanly: only the announced length tells.
        {"ended short of its announced length",
         HttpsServer::Response{200, content, {}, content.size() / 2, true}},
    };
    for (const Case& c : cases) {
        // data.bin is published empty only to take its place in the list; respond then replaces
        // its response.
        publish("1.0.0.1", {{"setup.run", "new installer"}, {"data.bin", {}}, {"more.bin", "more"}});
        mServer.respond(QStringLiteral("/nvox/data.bin"), c.second);
        // Rewritten each pass, so each case starts from the same installed files.
        write(program("setup.run"), "installed");
        write(program("data.bin"), "installed data");
        answers = {true, true};
        failures.clear();
        mLauncher.opened.clear();
        UpdateChain& chain = makeChain();
        chain.RunStartupCheck(QStringLiteral("0"));
        runChain();
        ASSERT_EQ(failures.size(), 1) << c.what;
        EXPECT_TRUE(failures[0].contains(QStringLiteral("data.bin")))
            << c.what << ": " << qPrintable(failures[0]);
        EXPECT_EQ(chain.StartupState(), kStartupNoCheck) << c.what;
        EXPECT_EQ(read(program("setup.run")), "installed") << c.what;
        EXPECT_EQ(read(program("data.bin")), "installed data") << c.what;
        EXPECT_FALSE(QFile::exists(program("download.lst"))) << c.what;
        EXPECT_EQ(tmpFiles(), QStringList{}) << c.what;
        // more.bin comes after data.bin, so a zero count shows the chain stopped at the first
        // failure.
        EXPECT_EQ(mServer.count("GET", "/nvox/more.bin"), 0) << c.what << ": the chain stops at the failure";
        EXPECT_EQ(mLauncher.opened, QList<QUrl>{}) << c.what;
        EXPECT_EQ(terminated, 0) << c.what;
    }
}

// data.bin in the program folder is a folder with content, so it cannot be replaced by a file;
// setup.run must then hold its installed content again.
TEST_F(UpdateServer, AFileThatCannotTakeItsPlacePutsEverythingBack)
{
    publish("1.0.0.1", {{"setup.run", "new installer"}, {"data.bin", "new data"}});
    write(program("setup.run"), "installed");
    // The nested folder "kept" must also survive the failed update.
    ASSERT_TRUE(QDir().mkpath(program("data.bin/kept")));
    answers = {true, true};
    UpdateChain& chain = makeChain();
    chain.RunStartupCheck(QStringLiteral("0"));
    runChain();
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(read(program("setup.run")), "installed");
    EXPECT_TRUE(QDir(program("data.bin/kept")).exists());
    EXPECT_FALSE(QFile::exists(program("download.lst")));
    EXPECT_EQ(tmpFiles(), QStringList{});
    EXPECT_EQ(mLauncher.opened, QList<QUrl>{});
}

// Each bad name sits beside a good one; the whole list is refused with the name in the error,
// before any question.
TEST_F(UpdateServer, AListNamingAPathIsRejectedBeforeAnyQuestion)
{
    for (const char* bad : {"../evil.run", "sub/setup.run", "/usr/bin/talvero", "..\\evil.exe", "next.lst"}) {
        mServer.serve(kListPath, QByteArray("9.0.0.0\r\nsetup.run\r\n") + bad + "\r\n");
        // Cleared each pass, so the count below covers this pass only.
        mServer.requests.clear();
        answers = {true, true};
        asked.clear();
        UpdateChain& chain = makeChain();
        chain.RunStartupCheck(QStringLiteral("0"));
        runChain();
        EXPECT_EQ(chain.StartupState(), kStartupNoCheck) << bad;
        EXPECT_TRUE(chain.LastError().contains(QString::fromLatin1(bad))) << qPrintable(chain.LastError());
        EXPECT_EQ(asked, QList<int>{}) << bad;
        // One GET for the check and none as a file: a rejected list is not downloaded again.
        EXPECT_EQ(mServer.count("GET", kListPath), 1) << bad;
        EXPECT_EQ(tmpFiles(), QStringList{}) << bad;
    }
}

TEST_F(UpdateServer, UrlIniIsReplacedOnlyByACompleteIndexWithAnAddress)
{
    publish("1.0.0.0", {{"setup.run", "installer"}});
    const QByteArray oldIni = mServer.url(kListPath).toString().toUtf8() + "\r\n";
    struct Case {
        const char* what;
        HttpsServer::Response index;
    };
    // The first line is 40 bytes with its CRLF, so the 20-byte cut ends inside the address, while
    // the 60-byte case holds the whole line yet stops short of the announced length.
    const QByteArray longIndex = "https://elsewhere.example/download.lst\r\n" + QByteArray(10000, '#');
    const Case cases[] = {
        {"404", HttpsServer::Response{404, "not found", {}, -1}},
        {"empty", HttpsServer::Response{200, "", {}, -1}},
        {"no address", HttpsServer::Response{200, "<html>maintenance</html>\r\n", {}, -1}},
        {"plain http", HttpsServer::Response{200, "http://elsewhere.example/download.lst\r\n", {}, -1}},
        {"cut", HttpsServer::Response{200, longIndex, {}, 20}},
        // A whole first line, but less than the length announced.
        {"ended short of its announced length", HttpsServer::Response{200, longIndex, {}, 60, true}},
    };
    for (const Case& c : cases) {
        // Restored each pass, so a case that wrongly replaced url.ini cannot hide the next case.
        write(program("url.ini"), oldIni);
        mServer.respond(kIndexPath, c.index);
        UpdateChain& chain = makeChain();
        chain.RunStartupCheck(QStringLiteral("0"));
        runChain();
        EXPECT_EQ(read(program("url.ini")), oldIni) << c.what;
        EXPECT_EQ(chain.StartupState(), kStartupNoUpdate)
            << c.what << ": the old url.ini still drives the check";
        EXPECT_EQ(tmpFiles(), QStringList{}) << c.what;
    }
    // Without url.ini a failed index leaves none.
    QFile::remove(program("url.ini"));
    // With no url.ini, a failed index leaves nothing to check.
    mServer.respond(kIndexPath, HttpsServer::Response{404, "not found", {}, -1});
    UpdateChain& chain = makeChain();
    chain.RunStartupCheck(QStringLiteral("0"));
    // No runChain is needed: the state is final when RunStartupCheck returns.
    EXPECT_EQ(chain.StartupState(), kStartupNoCheck);
    EXPECT_FALSE(QFile::exists(program("url.ini")));
}

TEST_F(UpdateServer, IndexAndListUpToOneMebibyte)
{
    // Past their lines, padding brings the files to the size of the case.
    constexpr qsizetype kCap = 1024 * 1024;
    // Adds CRLF and fills the rest with '#'; e.g. size kCap gives exactly 1048576 bytes, and the
    // empty line ends the lines before the padding.
    const auto padded = [](QByteArray lines, qsizetype size) {
        lines += "\r\n";
        return lines + QByteArray(size - lines.size(), '#');
    };
    // The old url.ini points at /old/, so the list check below reaches /nvox/ only when the index
    // was accepted.
    const QByteArray oldIni = mServer.url(QStringLiteral("/old/download.lst")).toString().toUtf8() + "\r\n";
    for (const qsizetype size : {kCap, kCap + 1}) {
        // Exactly one mebibyte is accepted; one byte more is refused.
        const bool taken = size <= kCap;
        publish("1.0.0.0", {{"setup.run", "installer"}});
        // The same list is served at both addresses, so the first check gives no update whichever
        // one url.ini names.
        mServer.serve(QStringLiteral("/old/download.lst"), mList);

        // The index: url.ini is replaced by it only when it is not too large.
        const QByteArray index = padded(mServer.url(kListPath).toString().toUtf8() + "\r\n", size);
        mServer.serve(kIndexPath, index);
        write(program("url.ini"), oldIni);
        UpdateChain& chain = makeChain();
        chain.RunStartupCheck(QStringLiteral("0"));
        runChain();
        // url.ini equals the padded index only when it was taken; otherwise it keeps oldIni.
        EXPECT_EQ(read(program("url.ini")) == index, taken) << size;
        EXPECT_EQ(chain.StartupState(), kStartupNoUpdate) << size;

        // The list, wherever url.ini points: one too large ends the check.
        mServer.serve(kListPath, padded(mList, size));
        mServer.serve(QStringLiteral("/old/download.lst"), padded(mList, size));
        // An empty channel skips the index, so url.ini from the first half decides which padded
        // list is read.
        chain.RunStartupCheck(QString());
        runChain();
        EXPECT_EQ(chain.StartupState(), taken ? kStartupNoUpdate : kStartupNoCheck) << size;
        EXPECT_EQ(chain.LastError().contains(QStringLiteral("too large")), !taken)
            << size << ": " << qPrintable(chain.LastError());
        EXPECT_EQ(tmpFiles(), QStringList{}) << size;
    }
}

// Without a server address nothing is requested; without a channel url.ini is used as it is; an
// empty first line in url.ini means no check.
TEST_F(UpdateServer, WithoutServerOrChannel)
{
    publish("1.0.0.0", {{"setup.run", "installer"}});
    write(program("url.ini"), mServer.url(kListPath).toString().toUtf8() + "\r\n");

    // No update server known: no check at all.
    UpdateChain& none = makeChain(mServer.trustingConfiguration(), QString());
    none.RunStartupCheck(QStringLiteral("0"));
    EXPECT_EQ(none.StartupState(), kStartupNoCheck);
    EXPECT_EQ(mServer.requests.size(), 0);

    // No channel: no index refresh, but url.ini still drives the check.
    UpdateChain& chain = makeChain();
    // No channel: the index is not refreshed.
    chain.RunStartupCheck(QString());
    EXPECT_EQ(chain.StartupState(), kStartupNoUpdate);
    // Not even a HEAD request is sent for the index.
    EXPECT_EQ(mServer.count("HEAD", kIndexPath), 0);
    EXPECT_EQ(mServer.count("GET", kListPath), 1);

    // An empty first line: no check.
    write(program("url.ini"), "\r\nhttps://127.0.0.1/ignored.lst\r\n");
    UpdateChain& empty = makeChain();
    empty.RunStartupCheck(QString());
    EXPECT_EQ(empty.StartupState(), kStartupNoCheck);
    // Still one: the empty first line made no list request.
    EXPECT_EQ(mServer.count("GET", kListPath), 1);
}

// Runs a whole accepted one-file update, then checks which messages reached the window and how
// often.
TEST_F(UpdateServer, TheEndMessagesReachTheWindow)
{
    publish("1.0.0.1", {{"setup.run", "new installer"}});
    answers = {true, true};
    UpdateChain& chain = makeChain();
    chain.RunStartupCheck(QStringLiteral("0"));
    runChain();
    ASSERT_EQ(terminated, 1) << qPrintable(chain.LastError());
    // A message that arrives while a download is awaited comes again after it.
    for (unsigned id :
         {WM_KS_UPDATE_INI_DONE, WM_KS_UPDATE_LIST_DONE, WM_KS_UPDATE_NEXT, WM_KS_UPDATE_FILE_DONE})
        EXPECT_TRUE(mWindow.received.contains(id)) << id;
    // For this one-file list the window receives NEXT exactly once.
    EXPECT_EQ(mWindow.received.count(WM_KS_UPDATE_NEXT), 1);
    // The numeric message values are pinned, so these ids must not be renumbered.
    EXPECT_EQ(WM_KS_UPDATE_LIST_DONE, 1074u);
    EXPECT_EQ(WM_KS_UPDATE_FILE_DONE, 1077u);
}
