// The temporary logs of piles from end to end, with the simulated machine,
// the real communication thread and the main window: a pile that could not
// be saved keeps its log when the machine's data button starts the next
// one, and the log of the program killed in the middle of a pile holds every
// row it took, is named at the next start and left where it is.
#include "core/data/PInData.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Folders.h"
#include "support/FailingSaveCalls.h"
#include "support/LinkedMainWindow.h"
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
#include <signal.h>

using namespace linked_window;

namespace {

SimOptions fastMachine()
{
    SimOptions options;
    options.rateHz = 400;
    return options;
}

TKsWin_Graph& graph(Rig& rig)
{
    return *rig.w().Graph();
}

int samples(Rig& rig)
{
    const TPIn_Data* record = graph(rig).mpPileData.get();
    return record ? record->GetCount() : 0;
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

QStringList recordRows(const TPIn_Data& record)
{
    QStringList rows;
    for (int i = 0; i < record.GetCount(); ++i)
        rows << record.GetCsvLine(i);
    return rows;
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

} // namespace

TEST(PileRecovery, APileWhoseSaveFailedKeepsItsLogWhenTheDataButtonStartsTheNext)
{
    const Pile first = generatedPile(3000, 500);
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
    const QStringList firstRows = recordRows(*unsaved);

    // The machine's data button starts the next pile, which is saved.
    for (int i = 0; i < 10 && rig.requests(isLiveStart) < 2; ++i) {
        settle(250ms);
        rig.clock.advance(2000);
    }
    ASSERT_EQ(rig.requests(isLiveStart), 2);
    ASSERT_TRUE(waitUntil(
        [&] {
            return graph(rig).mpPileData.get() != unsaved && graph(rig).mbSaved && !graph(rig).mbRecordOpen;
        },
        30s))
        << samples(rig);
    EXPECT_EQ(samples(rig), static_cast<int>(second.size()));
    EXPECT_NE(graph(rig).msLogName, firstLog);

    // The first pile waits among the comparison piles, and its log holds
    // every row of it, as the box said.
    const TNVOXSetup& settings = rig.w().SetupData();
    ASSERT_FALSE(settings.CompData.empty());
    EXPECT_EQ(settings.CompData[0].get(), unsaved);
    EXPECT_EQ(temporaryLogs(rig), QStringList{QFileInfo(firstLog).fileName()});
    EXPECT_EQ(fileLines(firstLog), firstRows);
    EXPECT_EQ(firstRows.size(), static_cast<int>(first.size()));
    EXPECT_EQ(texts.size(), 1);
}

TEST(PileRecovery, TheProgramKilledMidPileLeavesEveryRowInItsLogAndTheNextStartNamesIt)
{
    // The program as a process of its own, in folders of its own, with the
    // stored COM port on the simulated piler: it connects at start and
    // records by itself.
    MachineSim machine({generatedPile(20000, 500)}, SimOptions{.rateHz = 100});
    PtyMachine piler(machine);
    QString error;
    ASSERT_TRUE(piler.start(&error)) << qPrintable(error);
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString user = root.filePath(QStringLiteral("data/Talvero"));
    for (const char* folder : {"data/Talvero", "home", "run"})
        ASSERT_TRUE(QDir().mkpath(root.filePath(QString::fromLatin1(folder))));
    QFile::setPermissions(root.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    {
        QFile mode(QDir(user).filePath(QStringLiteral("4150504D4F4445")));
        ASSERT_TRUE(mode.open(QIODevice::WriteOnly));
        mode.write("[Mode]\r\nLNG=EN\r\nCOM=" + piler.portPath().toUtf8() + "\r\n");
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TALVERO_EXTRA_COM_PORTS"), piler.portPath());
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TALVERO_BIN_DIR "/talvero"), {});
    ASSERT_TRUE(program.waitForStarted(10000));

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
    piler.stop();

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
    QStringList texts;
    {
        answerOk(dialogs, &texts);
        TKsWin_Main next(QStringList{QStringLiteral("x.txt")}, dialogs);
        ASSERT_EQ(texts.size(), 1);
    }
    EXPECT_TRUE(texts[0].startsWith(catalogueText(kLangEnglish, 77))) << qPrintable(texts[0]);
    EXPECT_TRUE(texts[0].contains(QDir::toNativeSeparators(userFolder()))) << qPrintable(texts[0]);
    EXPECT_TRUE(texts[0].contains(QFileInfo(logs.first()).fileName())) << qPrintable(texts[0]);
    EXPECT_EQ(fileLines(logs.first()), rows);

    // A start without a log left says nothing.
    ASSERT_TRUE(QFile::remove(logs.first()));
    TKsWin_Main quiet(QStringList{QStringLiteral("x.txt")}, dialogs);
    EXPECT_EQ(dialogs.shown(), 1);
}
