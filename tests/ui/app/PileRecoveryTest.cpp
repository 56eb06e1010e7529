// Piles the disk refused and the temporary logs of piles, from end to end,
// with the simulated machine, the real communication thread and the main
// window: a pile that could not be saved is never dropped, is saved as soon
// as the disk takes it (at the next pile, at a save, at Exit) or where the
// user chooses at Exit, and the log of the program killed in the middle of a
// pile holds every row it took, is named at the next start and opens as the
// pile, to be saved.
#include "core/app/UnsavedPiles.h"
#include "core/data/PInData.h"
#include "core/files/PildWriter.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Folders.h"
#include "support/FailingSaveCalls.h"
#include "support/LinkedMainWindow.h"
#include "support/PileFiles.h"
#include "ui/graph/KsWinGraph.h"
#include "ui/widgets/KsWinMsg.h"

#include "support/ScopedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <memory>
#include <signal.h>

using namespace linked_window;

namespace {

SimOptions fastMachine()
{
    SimOptions options;
    options.rateHz = 400;
    return options;
}

QStringList temporaryLogs(Rig& rig)
{
    return QDir(rig.user.path()).entryList({QStringLiteral("*TMPDATA")}, QDir::Files, QDir::Name);
}

QStringList fileLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing>")};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The temporary logs of a user folder, by path.
QStringList logsIn(const QString& folder)
{
    QStringList logs;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*TMPDATA")}, QDir::Files, QDir::Name))
        logs << QDir(folder).filePath(name);
    return logs;
}

// Answers the next message box with OK and keeps its text.
void answerOk(ScriptedDialogs& dialogs, QStringList* texts)
{
    dialogs.then([texts](QDialog& d) {
        auto* box = qobject_cast<TKsWin_Msg*>(&d);
        ASSERT_NE(box, nullptr);
        *texts << box->mLbl1->text();
        box->Button(MsgButton::Ok)->click();
    });
}

// Every row of the script's pile is in the record, in order.
void expectPileOfScript(const TPIn_Data* record, const Pile& script)
{
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->GetCount(), static_cast<int>(script.size()));
    for (std::size_t i = 0; i < script.size(); ++i) {
        ASSERT_EQ(record->mUnits[i]->mTime, script[i].time()) << "sample " << i;
        ASSERT_EQ(record->mUnits[i]->mDepth, script[i].depth()) << "sample " << i;
    }
}

// Two piles recorded while the disk refuses them, each started by the
// machine's data button; every box is answered with OK.
struct TwoRefusedPiles {
    // The automatic names count seconds: the first pile lasts more than one,
    // as any real pile does.
    Pile first = generatedPile(9000, 500);
    Pile second = generatedPile(2500, 500);
    SimOptions options = [] {
        SimOptions o = fastMachine();
        o.buttonDelayMs = 200;
        return o;
    }();
    Rig rig{Via::Com, options, {first, second}};
    QStringList texts;
    // Each box's two texts.
    QStringList wholeTexts;

    void record()
    {
        rig.connect();
        rig.dialogs.always([this](QDialog& d) {
            auto* box = qobject_cast<TKsWin_Msg*>(&d);
            ASSERT_NE(box, nullptr);
            texts << box->mLbl1->text();
            wholeTexts << box->mLbl1->text() + QLatin1Char('\n') + box->mLbl2->text();
            box->Button(MsgButton::Ok)->click();
        });
        graph(rig).mpBtnStart->Click();
        ASSERT_TRUE(waitUntil(
            [&] { return samples(rig) == static_cast<int>(first.size()) && !graph(rig).mbRecordOpen; }, 30s));
        EXPECT_FALSE(graph(rig).mbSaved);
        waitForLiveStart(rig, 2);
        ASSERT_TRUE(waitUntil(
            [&] { return samples(rig) == static_cast<int>(second.size()) && !graph(rig).mbRecordOpen; },
            30s));
        EXPECT_FALSE(graph(rig).mbSaved);
        // The first pile was not dropped when the second began.
        EXPECT_EQ(graph(rig).mfUnsavedPileCount(), 2);
    }
};

// The files the flushes of saves and logs reach, while the object lives.
class FlushedFiles : public SaveCalls {
public:
    FlushedFiles() : mScope(*this) {}

    int flushData(int fd) override
    {
        paths << QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).canonicalFilePath();
        return SaveCalls::flushData(fd);
    }

    QStringList paths;

private:
    ScopedSaveCalls mScope;
};

// The program as a process of its own, in folders of its own, with the
// stored COM port on the simulated piler: it connects at start and records
// by itself.
struct ProgramInFolders {
    QTemporaryDir root;
    QString user = root.filePath(QStringLiteral("data/Talvero"));
    QString home = root.filePath(QStringLiteral("home"));
    QProcess program;
    // The simulated piler's pseudo-terminal, once started.
    std::unique_ptr<PtyMachine> piler;

    // Serves the machine on a pseudo-terminal, then starts the program on
    // it. inChild runs in the program's process before it starts, as a
    // shell's settings before it starts a command.
    void start(MachineSim& machine, const std::function<void()>& inChild = {})
    {
        ASSERT_TRUE(root.isValid());
        piler = std::make_unique<PtyMachine>(machine);
        QString error;
        ASSERT_TRUE(piler->start(&error)) << qPrintable(error);
        for (const char* folder : {"data/Talvero", "home", "run"})
            ASSERT_TRUE(QDir().mkpath(root.filePath(QString::fromLatin1(folder))));
        QFile::setPermissions(root.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        {
            QFile mode(QDir(user).filePath(QStringLiteral("4150504D4F4445")));
            ASSERT_TRUE(mode.open(QIODevice::WriteOnly));
            mode.write("[Mode]\r\nLNG=EN\r\nCOM=" + piler->portPath().toUtf8() + "\r\n");
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TALVERO_EXTRA_COM_PORTS"), piler->portPath());
        program.setProcessEnvironment(env);
        if (inChild)
            program.setChildProcessModifier(inChild);
        program.start(QStringLiteral(TALVERO_BIN_DIR "/talvero"), {});
        ASSERT_TRUE(program.waitForStarted(10000));
    }
};

} // namespace

TEST(PileRecovery, APileWhoseSaveFailedIsSavedWhenTheDataButtonStartsTheNext)
{
    // Longer than a second, so that the two piles' automatic names differ.
    const Pile first = generatedPile(9000, 500);
    Pile second = generatedPile(2500, 500);
    for (LiveSample& s : second)
        EXPECT_TRUE(s.setItem(302, s.flag(20) ? 777 : 0));
    SimOptions options = fastMachine();
    options.buttonDelayMs = 200;
    Rig rig(Via::Com, options, {first, second});
    rig.connect();

    QStringList texts;
    answerOk(rig.dialogs, &texts);
    QString firstLog;
    {
        // The disk is full when the first pile ends.
        FailingSaveCalls full(FailingSaveCalls::Step::Rename, ENOSPC);
        graph(rig).mpBtnStart->Click();
        firstLog = graph(rig).msLogName;
        ASSERT_TRUE(waitUntil([&] { return texts.size() == 1; }, 30s)) << samples(rig);
    }
    ASSERT_EQ(samples(rig), static_cast<int>(first.size()));
    EXPECT_FALSE(graph(rig).mbSaved);
    EXPECT_TRUE(texts[0].startsWith(catalogueText(kLangEnglish, 62))) << qPrintable(texts[0]);
    EXPECT_TRUE(texts[0].contains(QDir::toNativeSeparators(firstLog))) << qPrintable(texts[0]);
    const TPIn_Data* unsaved = graph(rig).mpPileData.get();

    // The disk has room again when the machine's data button starts the
    // next pile: the first is saved before the second takes its place.
    waitForLiveStart(rig, 2);
    ASSERT_TRUE(waitUntil(
        [&] {
            return graph(rig).mpPileData.get() != unsaved && graph(rig).mbSaved && !graph(rig).mbRecordOpen;
        },
        30s))
        << samples(rig);
    EXPECT_EQ(samples(rig), static_cast<int>(second.size()));

    const TNVOXSetup& settings = rig.w().SetupData();
    ASSERT_FALSE(settings.CompData.empty());
    EXPECT_EQ(settings.CompData[0].get(), unsaved);
    const QStringList files = pilxFiles(dataFolder());
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files.first(), unsaved->mFilePath);
    expectPileOfScript(readPileFile(graph(rig), files.first()).get(), first);
    expectPileOfScript(readPileFile(graph(rig), files.last()).get(), second);
    EXPECT_TRUE(temporaryLogs(rig).isEmpty()) << "saved: the logs are gone";
    EXPECT_EQ(graph(rig).mfUnsavedPileCount(), 0);
    EXPECT_EQ(texts.size(), 1);
}

TEST(PileRecovery, PilesTheDiskRefusedAreSavedAtExitOnceItTakesThem)
{
    struct Case {
        const char* name;
        bool readOnly; // else the disk is full
    };
    for (const Case c : {Case{"read-only folders", true}, Case{"full disk", false}}) {
        SCOPED_TRACE(c.name);
        TwoRefusedPiles piles;
        {
            std::unique_ptr<SaveCalls> refusing;
            if (c.readOnly)
                refusing =
                    std::make_unique<RefusingFolders>(QStringList{dataFolder(), piles.rig.user.path()});
            else
                refusing = std::make_unique<FailingSaveCalls>(FailingSaveCalls::Step::Write, ENOSPC);
            piles.record();
            if (::testing::Test::HasFatalFailure())
                return;
        }
        // Two piles, each told once when its log failed and once at its end;
        // the first once more when the data button started the second and it
        // still could not be saved.
        ASSERT_EQ(piles.texts.size(), 5) << qPrintable(piles.texts.join(QLatin1Char('\n')));
        // That box comes with the second pile on the screen: it names the first.
        EXPECT_TRUE(piles.texts[2].startsWith(catalogueText(kLangEnglish, 89))) << qPrintable(piles.texts[2]);
        ASSERT_EQ(graph(piles.rig).mvUnsavedPiles.size(), 1u);
        const QString firstName =
            QFileInfo(unsavedPileFileName(*graph(piles.rig).mvUnsavedPiles[0].record)).fileName();
        const QString secondName = QFileInfo(unsavedPileFileName(*graph(piles.rig).mpPileData)).fileName();
        ASSERT_NE(firstName, secondName);
        EXPECT_TRUE(piles.wholeTexts[2].contains(firstName)) << qPrintable(piles.wholeTexts[2]);
        EXPECT_FALSE(piles.wholeTexts[2].contains(secondName)) << qPrintable(piles.wholeTexts[2]);
        EXPECT_TRUE(pilxFiles(dataFolder()).isEmpty());

        // The folders take files again: Exit saves both, with every row.
        piles.rig.w().mfExit();
        EXPECT_FALSE(piles.rig.w().isVisible());
        const QStringList files = pilxFiles(dataFolder());
        ASSERT_EQ(files.size(), 2);
        expectPileOfScript(readPileFile(graph(piles.rig), files[0]).get(), piles.first);
        expectPileOfScript(readPileFile(graph(piles.rig), files[1]).get(), piles.second);
        EXPECT_TRUE(temporaryLogs(piles.rig).isEmpty());
        // Nothing more to ask; before the window goes, a box names where
        // the pile put aside went.
        ASSERT_EQ(piles.texts.size(), 6) << qPrintable(piles.texts.join(QLatin1Char('\n')));
        EXPECT_TRUE(piles.texts[5].startsWith(catalogueText(kLangEnglish, 93))) << qPrintable(piles.texts[5]);
        EXPECT_TRUE(piles.wholeTexts[5].contains(QFileInfo(files[0]).fileName()))
            << qPrintable(piles.wholeTexts[5]);
    }
}

TEST(PileRecovery, ExitWhileTheDiskStillRefusesThePilesAsksAndSavesThemElsewhere)
{
    TwoRefusedPiles piles;
    const RefusingFolders readOnly({dataFolder(), piles.rig.user.path()});
    piles.record();
    if (::testing::Test::HasFatalFailure())
        return;
    Rig& rig = piles.rig;

    // Cancel keeps the program open with both piles.
    QString question;
    QString detail;
    rig.dialogs.then([&](QDialog& d) {
        auto* box = qobject_cast<TKsWin_Msg*>(&d);
        ASSERT_NE(box, nullptr);
        question = box->mLbl1->text();
        detail = box->mLbl2->text();
        box->Button(MsgButton::Cancel)->click();
    });
    rig.w().show();
    rig.w().mfExit();
    EXPECT_TRUE(rig.w().isVisible());
    EXPECT_TRUE(question.startsWith(catalogueText(kLangEnglish, 85))) << qPrintable(question);
    // Both piles are named, each with why it could not be saved.
    EXPECT_EQ(detail.count(QStringLiteral(".pilx")), 2) << qPrintable(detail);
    EXPECT_EQ(detail.count(qt_error_string(EACCES)), 2) << qPrintable(detail);
    EXPECT_EQ(graph(rig).mfUnsavedPileCount(), 2);

    // Yes saves each where the user chooses.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    rig.dialogs.then([](QDialog& d) { qobject_cast<TKsWin_Msg*>(&d)->Button(MsgButton::Yes)->click(); });
    rig.dialogs.thenFile(elsewhere.filePath(QStringLiteral("second.pilx")));
    rig.dialogs.thenFile(elsewhere.filePath(QStringLiteral("first.pild")));
    rig.w().mfExit();
    EXPECT_FALSE(rig.w().isVisible());
    expectPileOfScript(readPileFile(graph(rig), elsewhere.filePath(QStringLiteral("first.pilx"))).get(),
                       piles.first);
    expectPileOfScript(readPileFile(graph(rig), elsewhere.filePath(QStringLiteral("second.pilx"))).get(),
                       piles.second);
    EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath(QStringLiteral("first.pild"))));
    EXPECT_TRUE(temporaryLogs(rig).isEmpty());
}

TEST(PileRecovery, NoToAddingOnTheCurrentGraphSavesTheCurrentPileFirst)
{
    const Pile pile = generatedPile(3000, 500);
    SimOptions options = fastMachine();
    options.buttonDelayMs = 1000000; // only the test presses it
    Rig rig(Via::Com, options, {pile, pile});
    rig.connect();
    QStringList texts;
    answerOk(rig.dialogs, &texts);
    {
        FailingSaveCalls full(FailingSaveCalls::Step::Rename, ENOSPC);
        graph(rig).mpBtnStart->Click();
        ASSERT_TRUE(waitUntil([&] { return texts.size() == 1; }, 30s));
    }
    ASSERT_TRUE(QFileInfo::exists(graph(rig).msLogName));
    graph(rig).mpBtnStop->Click();
    ASSERT_TRUE(waitUntil([&] { return rig.w().CurrentUiState() == kUiConnected; }));
    EXPECT_TRUE(pilxFiles(dataFolder()).isEmpty());

    // Start, and "No": a new graph, and the one shown saved first.
    rig.dialogs.then([](QDialog& d) { qobject_cast<TKsWin_Msg*>(&d)->Button(MsgButton::No)->click(); });
    const TPIn_Data* before = graph(rig).mpPileData.get();
    graph(rig).mpBtnStart->Click();
    EXPECT_NE(graph(rig).mpPileData.get(), before);
    const QStringList files = pilxFiles(dataFolder());
    ASSERT_EQ(files.size(), 1);
    expectPileOfScript(readPileFile(graph(rig), files.first()).get(), pile);
    // The saved pile's log is gone; the one log left is the new record's,
    // still empty (within the same second it may take the same name).
    EXPECT_EQ(temporaryLogs(rig), QStringList{QFileInfo(graph(rig).msLogName).fileName()});
    EXPECT_EQ(QFileInfo(graph(rig).msLogName).size(), 0);
    EXPECT_EQ(graph(rig).mfUnsavedPileCount(), 0);
}

TEST(PileRecovery, TheProgramKilledMidPileLeavesEveryRowInItsLogWhichTheNextStartOpensAsThePile)
{
    MachineSim machine({generatedPile(20000, 500)}, SimOptions{.rateHz = 100});
    ProgramInFolders run;
    run.start(machine);
    if (::testing::Test::HasFatalFailure())
        return;
    QTemporaryDir& root = run.root;
    const QString& user = run.user;
    QProcess& program = run.program;

    // Killed once it has logged a good part of the pile.
    constexpr int kRowsBeforeTheKill = 150;
    ASSERT_TRUE(waitUntil(
        [&] {
            const QStringList logs = logsIn(user);
            return logs.size() == 1 && fileLines(logs.first()).size() >= kRowsBeforeTheKill;
        },
        60s))
        << program.readAllStandardError().constData();
    ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
    ASSERT_TRUE(program.waitForFinished(10000));
    const int sent = machine.stats().liveFrames;
    run.piler->stop();

    // Every row the program took is there, whole and in order: rows are
    // written through, not kept in the program's memory.
    const QStringList logs = logsIn(user);
    ASSERT_EQ(logs.size(), 1);
    QFile file(logs.first());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    const QStringList rows = fileLines(logs.first());
    EXPECT_GE(rows.size(), kRowsBeforeTheKill);
    EXPECT_LE(rows.size(), sent);
    const Pile script = generatedPile(20000, 500);
    ASSERT_LE(rows.size(), static_cast<int>(script.size()));
    const qsizetype fields = rows.first().split(QLatin1Char(',')).size();
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList row = rows[i].split(QLatin1Char(','));
        ASSERT_EQ(row.size(), fields) << "row " << i;
        ASSERT_EQ(row[1].toInt(), script[static_cast<std::size_t>(i)].depth()) << "row " << i;
    }

    // The next start names the log and its folder before anything else,
    // and leaves it. It runs in this process, whose user folder bears this
    // program's name: it is the same folder under that name.
    ASSERT_TRUE(
        QFile::link(user, root.filePath(QStringLiteral("data/") + QCoreApplication::applicationName())));
    ScopedEnvironment data("XDG_DATA_HOME", root.filePath(QStringLiteral("data")).toUtf8());
    ScopedEnvironment home("HOME", root.filePath(QStringLiteral("home")).toUtf8());
    ASSERT_EQ(QFileInfo(userFolder()).canonicalFilePath(), QFileInfo(user).canonicalFilePath());
    ScriptedDialogs dialogs;
    QString notice;
    dialogs.then([&](QDialog& d) {
        auto* box = qobject_cast<TKsWin_Msg*>(&d);
        ASSERT_NE(box, nullptr);
        notice = box->mLbl1->text();
        box->Button(MsgButton::No)->click();
    });
    {
        TKsWin_Main next(QStringList{QStringLiteral("x.txt")}, dialogs);
        ASSERT_EQ(dialogs.shown(), 1);
        EXPECT_EQ(next.Graph()->mpPileData, nullptr);
    }
    EXPECT_TRUE(notice.startsWith(catalogueText(kLangEnglish, 77))) << qPrintable(notice);
    EXPECT_TRUE(notice.contains(catalogueText(kLangEnglish, 82))) << qPrintable(notice);
    EXPECT_TRUE(notice.contains(QDir::toNativeSeparators(userFolder()))) << qPrintable(notice);
    EXPECT_TRUE(notice.contains(QFileInfo(logs.first()).fileName())) << qPrintable(notice);
    EXPECT_EQ(fileLines(logs.first()), rows);

    // Yes: the user picks the log, which opens as the pile it holds, to be
    // saved under the names of its start; the log goes once it is saved.
    dialogs.then([](QDialog& d) { qobject_cast<TKsWin_Msg*>(&d)->Button(MsgButton::Yes)->click(); });
    dialogs.thenFile(logs.first());
    {
        TKsWin_Main next(QStringList{QStringLiteral("x.txt")}, dialogs);
        TKsWin_Graph& g = *next.Graph();
        ASSERT_NE(g.mpPileData, nullptr);
        ASSERT_EQ(g.mpPileData->GetCount(), rows.size());
        for (int i = 0; i < rows.size(); ++i)
            ASSERT_EQ(g.mpPileData->GetCsvLine(i), rows[i]) << "row " << i;
        EXPECT_FALSE(g.mbSaved) << "in no press-in file yet";
        EXPECT_EQ(dialogs.fileDialogs.back().folder, userFolder());
        g.mfSaveClick(g.mpDropBtns[2]);
        const QString pilx =
            QDir(dataFolder())
                .filePath(QFileInfo(logs.first()).fileName().left(14) + QStringLiteral(".pilx"));
        EXPECT_EQ(g.mpPileData->mFilePath, pilx);
        EXPECT_TRUE(g.mbSaved);
        const auto saved = readPileFile(g, pilx);
        ASSERT_NE(saved, nullptr);
        ASSERT_EQ(saved->GetCount(), rows.size());
        for (int i = 0; i < rows.size(); ++i)
            ASSERT_EQ(saved->GetCsvLine(i), rows[i]) << "row " << i;
        EXPECT_FALSE(QFileInfo::exists(logs.first()));
    }

    // A start with only an empty log, of a pile that never got a sample,
    // says nothing and leaves no log.
    const QString empty = QDir(user).filePath(QStringLiteral("20260101000000TMPDATA"));
    QFile emptyLog(empty);
    ASSERT_TRUE(emptyLog.open(QIODevice::WriteOnly));
    emptyLog.close();
    TKsWin_Main quiet(QStringList{QStringLiteral("x.txt")}, dialogs);
    EXPECT_EQ(dialogs.shown(), 2);
    EXPECT_FALSE(QFileInfo::exists(empty));
}

TEST(PileRecovery, ASignalToEndSavesThePileTheDiskRefusedAndTheSettingsWithoutAsking)
{
    // A pile that could not be saved, its box still open, when the folder
    // takes files again and the session ends.
    const Pile pile = generatedPile(3000, 500);
    MachineSim machine({pile}, SimOptions{.rateHz = 100});
    ProgramInFolders run;
    // A file where the data folder belongs: no pile's file can be made.
    const QString data = run.home + QStringLiteral("/Documents/TORVA/N-VOX/Data");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(data).absolutePath()));
    {
        QFile blocker(data);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    run.start(machine);
    if (::testing::Test::HasFatalFailure())
        return;
    const int rows = static_cast<int>(pile.size());
    ASSERT_TRUE(waitUntil(
        [&] {
            const QStringList logs = logsIn(run.user);
            return machine.stats().liveFrames > rows && logs.size() == 1
                   && fileLines(logs.first()).size() == rows;
        },
        60s))
        << run.program.readAllStandardError().constData();
    settle(1500ms); // the end of the pile, its failed save and its box
    const QString log = logsIn(run.user).value(0);
    ASSERT_TRUE(QFile::remove(data));
    ASSERT_TRUE(QDir().mkpath(data));

    ::kill(static_cast<pid_t>(run.program.processId()), SIGTERM);
    ASSERT_TRUE(run.program.waitForFinished(30000));
    run.piler->stop();
    EXPECT_EQ(run.program.exitStatus(), QProcess::NormalExit)
        << run.program.readAllStandardError().constData();
    EXPECT_EQ(run.program.exitCode(), 0);

    const QStringList files = pilxFiles(data);
    ASSERT_EQ(files.size(), 1) << run.program.readAllStandardError().constData();
    EXPECT_EQ(QFileInfo(files.first()).fileName(),
              QFileInfo(log).fileName().left(14) + QStringLiteral(".pilx"));
    EXPECT_TRUE(QFileInfo::exists(pildFileName(files.first())));
    expectPileOfScript(readPressInFile(files.first()).get(), pile);
    EXPECT_FALSE(QFileInfo::exists(log)) << "saved: its log goes";
    // The settings were written as at Exit.
    EXPECT_TRUE(QFileInfo::exists(QDir(run.user).filePath(QStringLiteral("5365747570"))));
}

// Signals to end often come in twos: a terminal that closes, a service
// manager that stops a session with SIGTERM and SIGHUP, a double Ctrl+C.
// Those that follow the first while its end runs (here one every 20 ms, for
// a few seconds) are the same request: the end completes, the pile is saved
// with every row of its log and the settings are written.
TEST(PileRecovery, FurtherSignalsWhileTheEndRunsLetItCompleteWithThePileSaved)
{
    const struct {
        const char* name;
        int first;
        int second;
    } cases[] = {
        {"SIGTERM, then SIGHUP", SIGTERM, SIGHUP},
        {"Ctrl+C twice", SIGINT, SIGINT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        constexpr int kRows = 60;
        MachineSim machine({generatedPile(20000, 500)}, SimOptions{.rateHz = 100});
        machine.holdAfter(kRows);
        ProgramInFolders run;
        run.start(machine);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(waitUntil(
            [&] {
                const QStringList logs = logsIn(run.user);
                return logs.size() == 1 && fileLines(logs.first()).size() == kRows;
            },
            120s))
            << run.program.readAllStandardError().constData();
        const QString log = logsIn(run.user).first();
        const QStringList rows = fileLines(log);

        const auto pid = static_cast<pid_t>(run.program.processId());
        ::kill(pid, c.first);
        const auto until = std::chrono::steady_clock::now() + 4s;
        bool finished = false;
        while (!(finished = run.program.waitForFinished(20)) && std::chrono::steady_clock::now() < until)
            ::kill(pid, c.second);
        ASSERT_TRUE(finished || run.program.waitForFinished(60000));
        run.piler->stop();
        const QByteArray output = run.program.readAllStandardError();
        ASSERT_EQ(run.program.exitStatus(), QProcess::NormalExit) << output.constData();
        EXPECT_EQ(run.program.exitCode(), 0);
        const QStringList files = pilxFiles(run.home + QStringLiteral("/Documents/TORVA/N-VOX/Data"));
        ASSERT_EQ(files.size(), 1) << output.constData();
        EXPECT_TRUE(QFileInfo::exists(pildFileName(files.first())));
        const auto saved = readPressInFile(files.first());
        ASSERT_NE(saved, nullptr);
        ASSERT_EQ(saved->GetCount(), rows.size());
        for (int i = 0; i < rows.size(); ++i)
            ASSERT_EQ(saved->GetCsvLine(i), rows[i]) << "row " << i;
        EXPECT_FALSE(QFileInfo::exists(log)) << "saved: its log goes";
        EXPECT_TRUE(QFileInfo::exists(QDir(run.user).filePath(QStringLiteral("5365747570"))));
    }
}

TEST(PileRecovery, SignalsIgnoredWhenTheProgramStartsLeaveTheRecordingGoingOn)
{
    // As under nohup in a script's background job: the terminal closing and
    // a Ctrl+C meant for the script are not the program's to act on.
    MachineSim machine({generatedPile(20000, 500)}, SimOptions{.rateHz = 100});
    ProgramInFolders run;
    run.start(machine, [] {
        std::signal(SIGHUP, SIG_IGN);
        std::signal(SIGINT, SIG_IGN);
    });
    if (::testing::Test::HasFatalFailure())
        return;
    const auto rows = [&run] {
        const QStringList logs = logsIn(run.user);
        return logs.size() == 1 ? fileLines(logs.first()).size() : 0;
    };
    ASSERT_TRUE(waitUntil([&] { return rows() >= 50; }, 60s))
        << run.program.readAllStandardError().constData();
    const auto pid = static_cast<pid_t>(run.program.processId());
    ::kill(pid, SIGHUP);
    ::kill(pid, SIGINT);
    settle(300ms);
    const qsizetype before = rows();
    ASSERT_TRUE(waitUntil([&] { return rows() >= before + 50; }, 30s))
        << run.program.readAllStandardError().constData();
    EXPECT_EQ(run.program.state(), QProcess::Running);

    // A signal it does not ignore still ends it as Exit would.
    ::kill(pid, SIGTERM);
    ASSERT_TRUE(run.program.waitForFinished(30000));
    run.piler->stop();
    EXPECT_EQ(run.program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.program.exitCode(), 0);
    const QStringList files = pilxFiles(run.home + QStringLiteral("/Documents/TORVA/N-VOX/Data"));
    ASSERT_EQ(files.size(), 1) << run.program.readAllStandardError().constData();
    const auto saved = readPressInFile(files.first());
    ASSERT_NE(saved, nullptr);
    EXPECT_GE(saved->GetCount(), before + 50);
}

TEST(PileRecovery, ExitDuringAPileOnAFullDiskAsksItsQuestionsBeforeTellingOfThePile)
{
    const Pile pile = generatedPile(3000, 500);
    SimOptions options = fastMachine();
    options.buttonDelayMs = 1000000; // only the test presses it
    Rig rig(Via::Com, options, {pile});
    rig.connect();
    rig.w().show();
    rig.machine.holdAfter(20);
    graph(rig).mpBtnStart->Click();
    ASSERT_TRUE(waitUntil([&] { return samples(rig) == 20; }));
    const FailingSaveCalls full(FailingSaveCalls::Step::Rename, ENOSPC);

    QStringList texts;
    const auto keep = [&texts](QDialog& d) {
        auto* box = qobject_cast<TKsWin_Msg*>(&d);
        EXPECT_NE(box, nullptr);
        if (box)
            texts << box->mLbl1->text();
        return box;
    };
    // "Receiving data. Do you want to quit?": Yes.
    rig.dialogs.then([&](QDialog& d) {
        if (TKsWin_Msg* box = keep(d))
            box->Button(MsgButton::Yes)->click();
    });
    // The pile cannot be saved: the close question names it. While it is
    // open the pile ends, and its save fails again; no other box comes up
    // over the question. Cancel keeps the program open.
    int shownWhileAsking = -1;
    rig.dialogs.then([&](QDialog& d) {
        TKsWin_Msg* box = keep(d);
        ASSERT_NE(box, nullptr);
        box->show();
        const int before = rig.dialogs.shown();
        rig.machine.release();
        EXPECT_TRUE(waitUntil([&] { return !graph(rig).mbRecordOpen; }, 30s));
        settle(300ms);
        shownWhileAsking = rig.dialogs.shown() - before;
        box->Button(MsgButton::Cancel)->click();
    });
    rig.dialogs.always([&](QDialog& d) {
        if (TKsWin_Msg* box = keep(d))
            box->Button(MsgButton::Ok)->click();
    });
    rig.w().mfExit();
    EXPECT_TRUE(rig.w().isVisible());
    EXPECT_EQ(shownWhileAsking, 0);
    // Then, the question answered, the pile's box.
    ASSERT_TRUE(waitUntil([&] { return texts.size() == 3; }, 10s))
        << qPrintable(texts.join(QLatin1Char('\n')));
    EXPECT_TRUE(texts[0].contains(catalogueText(kLangEnglish, 684))) << qPrintable(texts[0]);
    // One pile: the question in the singular.
    EXPECT_TRUE(texts[1].startsWith(catalogueText(kLangEnglish, 90))) << qPrintable(texts[1]);
    EXPECT_TRUE(texts[2].startsWith(catalogueText(kLangEnglish, 62))) << qPrintable(texts[2]);
    settle(300ms);
    EXPECT_EQ(texts.size(), 3);
    // The pile as far as it went before the stop, kept.
    EXPECT_GE(samples(rig), 20);
    EXPECT_FALSE(graph(rig).mbSaved);
    EXPECT_EQ(graph(rig).mfUnsavedPileCount(), 1);
}

TEST(PileRecovery, ASessionSaveDuringAPileWritesThePileTheDiskRefusedAndRecordingGoesOn)
{
    // A pile the disk refused is held while the next one is recorded, when
    // the session manager saves the session (a logout that may still be
    // cancelled, or a save of the session alone).
    const Pile first = generatedPile(9000, 500);
    const Pile second = generatedPile(2500, 500);
    constexpr int kSamplesBeforeTheSave = 20;
    SimOptions options = fastMachine();
    options.buttonDelayMs = 200;
    Rig rig(Via::Com, options, {first, second});
    int terminated = 0;
    rig.w().mTerminate = [&terminated] { ++terminated; };
    rig.connect();
    QStringList texts;
    rig.dialogs.always([&texts](QDialog& d) {
        auto* box = qobject_cast<TKsWin_Msg*>(&d);
        ASSERT_NE(box, nullptr);
        texts << box->mLbl1->text();
        box->Button(MsgButton::Ok)->click();
    });
    const QString settingsFile = rig.user.filePath(QStringLiteral("5365747570"));
    QString liveLog;
    {
        FailingSaveCalls full(FailingSaveCalls::Step::Rename, ENOSPC);
        // Held after the first pile, the frame that ends it and this many
        // samples of the second.
        rig.machine.holdAfter(static_cast<int>(first.size()) + 1 + kSamplesBeforeTheSave);
        graph(rig).mpBtnStart->Click();
        waitForLiveStart(rig, 2);
        ASSERT_TRUE(
            waitUntil([&] { return rig.machine.holding() && samples(rig) == kSamplesBeforeTheSave; }, 30s))
            << samples(rig);
        ASSERT_TRUE(waitUntil([&] { return texts.size() == 2; }, 10s))
            << qPrintable(texts.join(QLatin1Char('\n')));
        ASSERT_EQ(graph(rig).mfUnsavedPileCount(), 2);
        liveLog = graph(rig).msLogName;
        ASSERT_EQ(temporaryLogs(rig).size(), 2);
        ASSERT_FALSE(QFileInfo::exists(settingsFile));

        // Still full: nothing is written, and no box says so.
        rig.w().mfSaveSession();
        settle(300ms);
        EXPECT_EQ(texts.size(), 2) << qPrintable(texts.join(QLatin1Char('\n')));
        EXPECT_TRUE(pilxFiles(dataFolder()).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(settingsFile));
    }

    // The disk has room again: the held pile and the settings are written,
    // the recording's log reaches the disk, and nothing stops.
    FlushedFiles flushes;
    rig.w().mfSaveSession();
    EXPECT_TRUE(flushes.paths.contains(QFileInfo(liveLog).canonicalFilePath()))
        << qPrintable(flushes.paths.join(QLatin1Char('\n')));
    const QStringList saved = pilxFiles(dataFolder());
    ASSERT_EQ(saved.size(), 1);
    expectPileOfScript(readPileFile(graph(rig), saved.first()).get(), first);
    EXPECT_EQ(temporaryLogs(rig), QStringList{QFileInfo(liveLog).fileName()})
        << "the held pile's log is gone";
    EXPECT_TRUE(QFileInfo::exists(settingsFile));
    EXPECT_EQ(graph(rig).mfUnsavedPileCount(), 1) << "only the pile being recorded";
    EXPECT_TRUE(graph(rig).mbRecordOpen);
    EXPECT_EQ(rig.w().CurrentUiState(), kUiReceiving);
    EXPECT_EQ(terminated, 0);
    EXPECT_EQ(texts.size(), 2);

    // The machine goes on: its frames still become samples, and the pile is
    // saved at its end.
    rig.machine.release();
    ASSERT_TRUE(waitUntil(
        [&] { return samples(rig) == static_cast<int>(second.size()) && !graph(rig).mbRecordOpen; }, 30s))
        << samples(rig);
    ASSERT_TRUE(waitUntil([&] { return pilxFiles(dataFolder()).size() == 2; }, 10s));
    expectPileOfScript(readPileFile(graph(rig), pilxFiles(dataFolder()).last()).get(), second);
    EXPECT_TRUE(temporaryLogs(rig).isEmpty());
    EXPECT_EQ(terminated, 0);
    // Now that no pile is being recorded, a box names where the held one went.
    ASSERT_TRUE(waitUntil([&] { return texts.size() == 3; }, 10s))
        << qPrintable(texts.join(QLatin1Char('\n')));
    EXPECT_TRUE(texts[2].startsWith(catalogueText(kLangEnglish, 93) + QLatin1Char('\n')))
        << qPrintable(texts[2]);
}

TEST(PileRecovery, ASessionSaveWritesTheEndedPileTheDiskRefusedWithoutABox)
{
    const Pile pile = generatedPile(3000, 500);
    SimOptions options = fastMachine();
    options.buttonDelayMs = 1000000; // only the test presses it
    Rig rig(Via::Com, options, {pile, pile});
    int terminated = 0;
    rig.w().mTerminate = [&terminated] { ++terminated; };
    rig.connect();
    QStringList texts;
    answerOk(rig.dialogs, &texts);
    {
        FailingSaveCalls full(FailingSaveCalls::Step::Rename, ENOSPC);
        graph(rig).mpBtnStart->Click();
        ASSERT_TRUE(waitUntil([&] { return texts.size() == 1 && !graph(rig).mbRecordOpen; }, 30s));
    }
    const QString log = graph(rig).msLogName;
    ASSERT_TRUE(QFileInfo::exists(log));
    ASSERT_FALSE(graph(rig).mbSaved);

    rig.w().mfSaveSession();
    const QStringList files = pilxFiles(dataFolder());
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(QFileInfo(files.first()).fileName(),
              QFileInfo(log).fileName().left(14) + QStringLiteral(".pilx"));
    expectPileOfScript(readPileFile(graph(rig), files.first()).get(), pile);
    EXPECT_TRUE(graph(rig).mbSaved);
    EXPECT_FALSE(QFileInfo::exists(log));
    EXPECT_EQ(graph(rig).mfUnsavedPileCount(), 0);
    // The link stays, and the program with it.
    EXPECT_NE(rig.w().CommThread(), nullptr);
    EXPECT_EQ(terminated, 0);
    settle(300ms);
    EXPECT_EQ(rig.dialogs.shown(), 1);
}
