// The save routes walked in many orders, on the real main window over the
// simulated piler's COM line: the machine's data button, live frames, Stop,
// Start (continuing the pile shown or not), Exit with every answer to each
// of its questions and the data button while one is open, a lost link, the
// data folder refusing files and taking them again, a registration, an
// SPT-N value, Menu > Open of a pile's own file, a session save and another
// program's file under the name a refused pile is to take. The steps and the
// answers are drawn from fixed seeds. After every step:
// - every row shown of the pile on the screen is in its file or in its log,
//   and in its file when the pile is called saved;
// - a file a pile was written to keeps its rows, and its values unless the
//   user asked for them (a Yes to a save question, a pile continued);
// - another program's file keeps its bytes.
// When the program has closed, every pile that had rows is in a file, or in
// a log that the next start offers.
//
// TALVERO_WALK_SEEDS=n walks the seeds 1 to n, TALVERO_WALK_SEED=s the seed s
// alone (to replay a failure, which prints its seed and its steps), and
// TALVERO_WALK_STEPS=n makes each walk n steps long; TALVERO_WALK_TRACE=1
// prints every walk's steps.
#include "core/comm/ComPortProbe.h"
#include "core/files/PildWriter.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Folders.h"
#include "support/FailingSaveCalls.h"
#include "support/LinkedMainWindow.h"
#include "support/PileFiles.h"
#include "support/PileRows.h"
#include "support/ScopedEnvironment.h"
#include "ui/comm/KsWinGetCOM.h"
#include "ui/soil/KsWinMakeGram.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace linked_window;
using pile_rows::Rows;

namespace {

constexpr int kDefaultSteps = 45;
// How long live data may pause before they have failed: long enough that
// the frames a walk holds back between its steps seldom make the acquisition
// fail on a slow machine. When they do, the walk goes on from there.
constexpr int kLivePauseS = 120;

// Catalogue ids of the questions the walk answers.
constexpr int kReceivingQuit = 684;
constexpr int kSaveChanges = 2202;
constexpr int kAddToGraph = 2050;
constexpr int kUnsavedPileAtExit = 90;
constexpr int kUnsavedPilesAtExit = 85;
constexpr int kLeftoverLogs = 77;

int environmentNumber(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return fallback;
    const int number = std::atoi(value);
    return number > 0 ? number : fallback;
}

// Without a setting, a fixed set: seeds 31 and 36 reach, among others, a
// pile that the data button begins while Exit asks about a pile put aside,
// then the choice of a file and a Cancel.
std::vector<unsigned> walkSeeds()
{
    if (const int seed = environmentNumber("TALVERO_WALK_SEED", 0); seed > 0)
        return {static_cast<unsigned>(seed)};
    const int count = environmentNumber("TALVERO_WALK_SEEDS", 0);
    if (count == 0)
        return {1, 2, 3, 4, 31, 36};
    std::vector<unsigned> seeds;
    for (int seed = 1; seed <= count; ++seed)
        seeds.push_back(static_cast<unsigned>(seed));
    return seeds;
}

// Short piles and longer ones, each with times of its own, so that no two
// piles share a row.
std::vector<Pile> walkPiles()
{
    std::vector<Pile> piles;
    for (int i = 0; i < 24; ++i) {
        Pile pile = i % 2 == 0 ? generatedPile(400 + 100 * (i % 3), 250) : generatedPile(1500, 500);
        for (LiveSample& sample : pile)
            sample.setTime(sample.time() + 20000 * (i + 1));
        piles.push_back(std::move(pile));
    }
    return piles;
}

SimOptions walkMachine()
{
    SimOptions options;
    options.rateHz = 400;
    options.buttonDelayMs = 100000000; // only the walk presses it
    options.loopPiles = true;
    return options;
}

// What a file the program wrote held when it was last looked at.
struct FileState {
    Rows rows;
    QString remarks;
    std::size_t nValues = 0;
};

std::optional<FileState> fileState(const QString& path)
{
    TNVOXSetup settings;
    TPIn_Histogram soil;
    const auto record = readPressInFile(path, &soil, &settings);
    if (!record)
        return std::nullopt;
    return FileState{pile_rows::rowsOf(*record), settings.Remarks, soil.NValues().size()};
}

class Walk {
public:
    Walk(unsigned seed, int steps)
        : mSeed(seed), mSteps(steps), mRandom(seed),
          rig(Via::Com, walkMachine(), walkPiles(), false, kLivePauseS)
    {
        rig.window->installEventFilter(&mLiveData);
        rig.dialogs.always([this](QDialog& d) { answer(d); });
        rig.dialogs.filesAlways([this](bool save, const FileDialogSettings&) { return chooseFiles(save); });
    }

    void run()
    {
        ASSERT_TRUE(mElsewhere.isValid());
        rig.machine.holdAfter(0);
        rig.connect();
        if (::testing::Test::HasFatalFailure())
            return;
        rig.w().show();
        note("connected");
        for (int step = 0; step < mSteps; ++step) {
            if (mClosed) {
                checkAtTheEnd();
                startAgain();
                if (::testing::Test::HasFailure())
                    return;
            }
            takeAStep();
            if (::testing::Test::HasFatalFailure())
                return;
            settle(std::chrono::milliseconds(30));
            checkAfterTheStep();
            if (::testing::Test::HasFailure())
                return;
        }
        // The walk is over: Exit, quitting without what cannot be saved.
        mQuitting = true;
        for (int tries = 0; !mClosed && tries < 3; ++tries) {
            note("Exit, quitting");
            exitNow();
        }
        ASSERT_TRUE(mClosed) << trace();
        checkAfterTheStep();
        checkAtTheEnd();
        if (environmentNumber("TALVERO_WALK_TRACE", 0) > 0)
            std::printf("%s\n", trace().c_str());
    }

private:
    enum class Step {
        Frames,
        DataButton,
        Stop,
        Start,
        Open,
        Register,
        SptN,
        DiskRefuses,
        DiskTakes,
        SessionSave,
        LinkLoss,
        Connect,
        OtherFile,
        Exit,
    };

    // ---- Drawing -----------------------------------------------------------

    int pick(int count) { return static_cast<int>(mRandom() % static_cast<unsigned>(count)); }
    bool chance(int percent) { return pick(100) < percent; }

    template <typename T>
    T pickWeighted(const std::vector<std::pair<T, int>>& choices)
    {
        int total = 0;
        for (const auto& choice : choices)
            total += choice.second;
        int at = pick(total);
        for (const auto& choice : choices) {
            if (at < choice.second)
                return choice.first;
            at -= choice.second;
        }
        return choices.back().first;
    }

    // ---- Where the program stands ------------------------------------------

    TKsWin_Graph& g() { return graph(rig); }
    const AcquisitionState& acquisition() { return rig.w().mAcquisition; }
    bool linked() { return rig.w().CommThread() != nullptr; }
    bool recording()
    {
        const AcquisitionState& a = acquisition();
        return linked() && a.acquiring && a.receiving && !a.pausing && !a.stopping && g().mbRecordOpen
               && rig.machine.streaming();
    }
    bool betweenPiles()
    {
        const AcquisitionState& a = acquisition();
        return linked() && a.acquiring && !a.receiving && !a.stopping && !g().mbRecordOpen;
    }
    bool idleAndLinked()
    {
        return linked() && !acquisition().acquiring && rig.w().CurrentUiState() == kUiConnected;
    }

    // The name a refused or held pile is to take that no file has yet.
    QString nameToTake()
    {
        QStringList names;
        if (g().mfUnsavedPileCount() > 0 && !g().mbRecordOpen && !g().msUnwrittenName.isEmpty())
            names << g().msUnwrittenName;
        for (const UnsavedPile& pile : g().mvUnsavedPiles) {
            if (!pile.fileName.isEmpty())
                names << pile.fileName;
        }
        for (const QString& name : names) {
            if (!QFile::exists(name) && !QFile::exists(pildFileName(name)))
                return name;
        }
        return QString();
    }

    QStringList programFiles()
    {
        QStringList files;
        for (const QString& folder : {dataFolder(), mElsewhere.path()})
            files << pilxFiles(folder);
        return files;
    }

    // ---- Steps ---------------------------------------------------------------

    void takeAStep()
    {
        std::vector<std::pair<Step, int>> steps;
        if (recording())
            steps.push_back({Step::Frames, 16});
        if (betweenPiles())
            steps.push_back({Step::DataButton, 5});
        if (linked() && acquisition().acquiring && !acquisition().stopping)
            steps.push_back({Step::Stop, 1});
        if (idleAndLinked())
            steps.push_back({Step::Start, 12});
        if (!acquisition().acquiring && !programFiles().isEmpty())
            steps.push_back({Step::Open, 3});
        steps.push_back({Step::Register, 2});
        steps.push_back({Step::SptN, 2});
        steps.push_back({mRefusing ? Step::DiskTakes : Step::DiskRefuses, 5});
        steps.push_back({Step::SessionSave, 2});
        if (linked())
            steps.push_back({Step::LinkLoss, recording() ? 5 : 1});
        else
            steps.push_back({Step::Connect, 6});
        if (!nameToTake().isEmpty())
            steps.push_back({Step::OtherFile, 3});
        // Exit asks most between piles about piles not saved.
        const bool somethingToAsk = g().mfUnsavedPileCount() > 0 || (g().mpPileData && !g().mbSaved);
        const int exitWeight = !somethingToAsk                                 ? 1
                               : betweenPiles() && !g().mvUnsavedPiles.empty() ? 20
                               : betweenPiles()                                ? 10
                                                                               : 4;
        steps.push_back({Step::Exit, exitWeight});

        switch (pickWeighted(steps)) {
        case Step::Frames: frames(1 + pick(30)); return;
        case Step::DataButton: dataButton(); return;
        case Step::Stop: stop(); return;
        case Step::Start: start(); return;
        case Step::Open: open(); return;
        case Step::Register: registration(); return;
        case Step::SptN: sptN(); return;
        case Step::DiskRefuses:
            note("the data folder refuses files");
            mRefusing.emplace(QStringList{dataFolder()});
            return;
        case Step::DiskTakes:
            note("the data folder takes files again");
            mRefusing.reset();
            return;
        case Step::SessionSave:
            note("session save");
            rig.w().mfSaveSession();
            return;
        case Step::LinkLoss: linkLoss(); return;
        case Step::Connect:
            note("connect");
            connect();
            return;
        case Step::OtherFile: otherFile(); return;
        case Step::Exit:
            note("Exit");
            exitNow();
            return;
        }
    }

    // Lets this many more frames come, and waits until every frame sent has
    // reached the main window.
    void frames(int count)
    {
        note("frames " + std::to_string(count));
        rig.machine.releaseFor(count);
        ASSERT_TRUE(waitUntil(
            [&] {
                return (rig.machine.holding() || !rig.machine.streaming())
                       && mLiveData.count == rig.machine.stats().liveFrames;
            },
            60s))
            << trace();
        // A pile that ended before them leaves no frame to come later.
        rig.machine.holdAfter(0);
        settle(std::chrono::milliseconds(20));
    }

    void dataButton()
    {
        note("data button");
        const int starts = rig.requests(isLiveStart);
        rig.machine.pressDataButton();
        waitForLiveStart(rig, starts + 1);
        ASSERT_TRUE(waitUntil([&] { return g().mbRecordOpen && acquisition().receiving; }, 60s)) << trace();
    }

    void stop()
    {
        note("Stop");
        g().mpBtnStop->Click();
        ASSERT_TRUE(waitUntil([&] { return !acquisition().acquiring || !linked(); }, 60s)) << trace();
    }

    void start()
    {
        note("Start");
        g().mpBtnStart->Click();
        settle(std::chrono::milliseconds(50));
        if (acquisition().acquiring) {
            ASSERT_TRUE(waitUntil(
                [&] { return (g().mbRecordOpen && rig.machine.streaming()) || !acquisition().acquiring; },
                60s))
                << trace();
        }
    }

    void open()
    {
        const QStringList files = programFiles();
        mOpenFile = files[pick(static_cast<int>(files.size()))];
        note("Menu > Open " + QFileInfo(mOpenFile).fileName().toStdString());
        g().mfOpenClick();
        mOpenFile.clear();
    }

    void registration()
    {
        const QString remarks = QStringLiteral("Walk %1").arg(++mRegistrations);
        note("registration " + remarks.toStdString());
        rig.w().mfShowSetup();
        TKsWin_Setup& setup = *rig.w().Setup();
        setup.medNotes->setText(remarks);
        setup.mkbRegist->Click();
        rig.w().mfShowGraphScreen();
    }

    void sptN()
    {
        note("SPT-N value");
        rig.w().mfShowMakeGram();
        TKsWin_MakeGram& editor = *rig.w().MakeGram();
        editor.medNValDep->setText(QString::number(1 + pick(9)));
        editor.medNVal->setText(QString::number(5 + pick(40)));
        editor.mkbButtons[TKsWin_MakeGram::kAddNVal]->Click();
        rig.w().mfShowGraphScreen();
    }

    void linkLoss()
    {
        note("the link is lost");
        rig.terminal->hangUp();
        rig.clock.advance(1000); // the port's presence is checked every second
        ASSERT_TRUE(waitUntil([&] { return !linked(); }, 60s)) << trace();
    }

    void otherFile()
    {
        const QString name = nameToTake();
        note("another program's file takes " + QFileInfo(name).fileName().toStdString());
        const QString path = pildFileName(name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray bytes = "another program's file " + QByteArray::number(mOtherFiles.size());
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        mOtherFiles[path] = bytes;
    }

    // The program started again in the same folders: it offers the logs
    // the run before left, and connects unless the line is gone.
    void startAgain()
    {
        note("the program starts again");
        mClosed = false;
        rig.restart();
        rig.window->installEventFilter(&mLiveData);
        connect();
        if (::testing::Test::HasFatalFailure())
            return;
        rig.w().show();
        settle(std::chrono::milliseconds(30));
        checkAfterTheStep();
    }

    // Connects again; a line that hung up is plugged in again first, on a
    // port of its own, which the COM chooser offers.
    void connect()
    {
        if (rig.terminal->hungUp()) {
            rig.terminal = std::make_unique<PtyMachine>(rig.machine);
            QString error;
            ASSERT_TRUE(rig.terminal->start(&error)) << qPrintable(error);
            mComPort.reset();
            mComPort.emplace(kExtraComPortsVariable, rig.terminal->portPath().toUtf8());
        }
        mLiveData.count = rig.machine.stats().liveFrames;
        rig.connect();
    }

    void exitNow()
    {
        mInExit = true;
        mExitAnswers = 0;
        mChosenInExit = 0;
        rig.w().mfExit();
        mInExit = false;
        if (!rig.w().isVisible()) {
            mClosed = true;
            note("  the program closed");
        }
    }

    // ---- Answers -------------------------------------------------------------

    void answer(QDialog& d)
    {
        if (auto* chooser = qobject_cast<TKsWin_GetCOM*>(&d)) {
            chooser->cbComGet->setCurrentIndex(chooser->cbComGet->findText(rig.terminal->portPath()));
            note("  COM chooser: the port plugged in again");
            chooser->mBtnOK->Click();
            return;
        }
        auto* box = qobject_cast<TKsWin_Msg*>(&d);
        if (!box) {
            ADD_FAILURE() << "a dialog that is no message box: " << d.windowTitle().toStdString() << trace();
            d.reject();
            return;
        }
        const QString text = box->mLbl1->text();
        const auto is = [&text](int id) { return text.startsWith(catalogueText(kLangEnglish, id)); };
        MsgButton button = MsgButton::Ok;
        std::string question;
        // Asked while the window is made: nothing of it is there yet.
        if (is(kLeftoverLogs)) {
            const QStringList logs = logsLeft();
            const bool open = !logs.isEmpty() && chance(50);
            if (open)
                mOpenFile = logs[pick(static_cast<int>(logs.size()))];
            note(std::string("  logs left by the run before: ") + (open ? "open one" : "No"));
            box->Button(open ? MsgButton::Yes : MsgButton::No)->click();
            return;
        }
        if (text.contains(catalogueText(kLangEnglish, kReceivingQuit))) {
            question = "receiving data, quit?";
            button = mQuitting || chance(50) ? MsgButton::Yes : MsgButton::No;
        } else if (is(kAddToGraph)) {
            question = "add to the graph?";
            button = chance(50) ? MsgButton::Yes : MsgButton::No;
            if (button == MsgButton::Yes && g().mpPileData)
                mAskedFor.insert(g().mpPileData->mFilePath);
        } else if (is(kSaveChanges)) {
            question = "save changes?";
            button = mQuitting ? MsgButton::No : exitAnswer();
            if (button == MsgButton::Yes && g().mpPileData)
                mAskedFor.insert(g().mpPileData->mFilePath);
        } else if (is(kUnsavedPileAtExit) || is(kUnsavedPilesAtExit)) {
            question = "unsaved piles, save elsewhere?";
            button = mQuitting ? MsgButton::No : exitAnswer();
        } else {
            note("  box: " + text.section(QLatin1Char('\n'), 0, 0).left(60).toStdString());
            for (MsgButton b : {MsgButton::Ok, MsgButton::Close, MsgButton::Yes}) {
                if (!box->Button(b)->isHidden()) {
                    box->Button(b)->click();
                    return;
                }
            }
            ADD_FAILURE() << "a box without OK: " << text.toStdString() << trace();
            d.reject();
            return;
        }
        // While Exit asks, the machine's data button may begin the next pile.
        if (mInExit && !mQuitting && betweenPiles() && chance(70)) {
            note("  (" + question + ") meanwhile:");
            dataButton();
            if (::testing::Test::HasFatalFailure())
                return;
            if (chance(70))
                frames(1 + pick(10));
        }
        note("  " + question + " " + buttonName(button));
        box->Button(button)->click();
    }

    // An answer to a question about piles: Exit's first one closes the
    // program more often than not, a later one more often keeps it open, so
    // that the walk reaches the questions that come again.
    MsgButton exitAnswer()
    {
        if (!mInExit || mExitAnswers++ == 0)
            return pickWeighted<MsgButton>({{MsgButton::Yes, 3}, {MsgButton::No, 3}, {MsgButton::Cancel, 2}});
        return pickWeighted<MsgButton>({{MsgButton::Yes, 1}, {MsgButton::No, 2}, {MsgButton::Cancel, 4}});
    }

    static std::string buttonName(MsgButton button)
    {
        switch (button) {
        case MsgButton::Yes: return "Yes";
        case MsgButton::No: return "No";
        case MsgButton::Cancel: return "Cancel";
        default: return "OK";
        }
    }

    QStringList chooseFiles(bool save)
    {
        if (!save) {
            const QString file = std::exchange(mOpenFile, QString());
            note("  open: " + QFileInfo(file).fileName().toStdString());
            return file.isEmpty() ? QStringList() : QStringList{file};
        }
        // A later chooser of the same Exit is cancelled more often.
        const bool later = mInExit && mChosenInExit++ > 0;
        if (mQuitting || chance(later ? 50 : 20)) {
            note("  save as: cancelled");
            return {};
        }
        const QString file = mElsewhere.filePath(QStringLiteral("chosen%1.pilx").arg(++mChosen));
        note("  save as: " + QFileInfo(file).fileName().toStdString());
        return {file};
    }

    // ---- Checks --------------------------------------------------------------

    void checkAfterTheStep()
    {
        // Every row shown of the pile on the screen, in its file or its log.
        if (const TPIn_Data* shown = current(rig); shown && shown->GetCount() > 0) {
            const Rows rows = pile_rows::rowsOf(*shown);
            const std::string where = pile_rows::whereHeld(rows, shown->mFilePath, g().mvRecordLogs);
            EXPECT_NE(where, "") << rows.size() << " rows shown are neither in the file \""
                                 << shown->mFilePath.toStdString() << "\" nor in a log of the pile"
                                 << trace();
            // A pile called saved is in its file.
            if (g().mbSaved) {
                EXPECT_EQ(where, "file")
                    << rows.size() << " rows shown of a pile called saved are not all in \""
                    << shown->mFilePath.toStdString() << "\"" << trace();
            }
            keepShown(rows);
        }
        // The files piles were written to keep their rows and, unasked,
        // their values.
        for (const QString& file : programFiles()) {
            const std::optional<FileState> now = fileState(file);
            const auto before = mFiles.find(file);
            if (before == mFiles.end()) {
                if (now)
                    mFiles[file] = *now;
                continue;
            }
            ASSERT_TRUE(now) << "unreadable now: " << file.toStdString() << trace();
            EXPECT_TRUE(pile_rows::holdsAll(now->rows, before->second.rows))
                << file.toStdString() << " lost or changed rows: " << before->second.rows.size() << " then, "
                << now->rows.size() << " now" << trace();
            if (!mAskedFor.contains(file)) {
                EXPECT_EQ(now->remarks, before->second.remarks)
                    << file.toStdString() << " changed unasked" << trace();
                EXPECT_EQ(now->nValues, before->second.nValues)
                    << file.toStdString() << " changed unasked" << trace();
            }
            before->second = *now;
        }
        for (const auto& [file, state] : mFiles) {
            EXPECT_TRUE(QFile::exists(file)) << file.toStdString() << " is gone" << trace();
        }
        // Another program's files, as it wrote them.
        for (const auto& [file, bytes] : mOtherFiles) {
            EXPECT_EQ(fileBytes(file), bytes) << file.toStdString() << " was written over" << trace();
            EXPECT_FALSE(QFile::exists(pilxFileNameOf(file)))
                << "a pile beside " << file.toStdString() << " under its name" << trace();
        }
    }

    // Keeps the longest rows shown of each pile.
    void keepShown(const Rows& rows)
    {
        for (Rows& kept : mShown) {
            if (pile_rows::holdsAll(kept, rows))
                return;
            if (pile_rows::holdsAll(rows, kept)) {
                kept = rows;
                return;
            }
        }
        mShown.push_back(rows);
    }

    QStringList logsLeft()
    {
        QStringList logs;
        for (const QString& name :
             QDir(rig.user.path()).entryList({QStringLiteral("*TMPDATA")}, QDir::Files, QDir::Name))
            logs << QDir(rig.user.path()).filePath(name);
        return logs;
    }

    // The program has closed.
    void checkAtTheEnd()
    {
        const QStringList files = programFiles();
        const QStringList logs = logsLeft();
        std::vector<Rows> held;
        for (const QString& file : files) {
            if (auto rows = pile_rows::fileRows(file))
                held.push_back(*rows);
        }
        for (const QString& log : logs) {
            if (auto rows = pile_rows::logRows(log))
                held.push_back(*rows);
        }
        for (const Rows& rows : mShown) {
            const bool kept = std::any_of(held.begin(), held.end(),
                                          [&rows](const Rows& h) { return pile_rows::holdsAll(h, rows); });
            EXPECT_TRUE(kept) << "a pile of " << rows.size()
                              << " rows shown is in no file and in no log the next start offers" << trace();
        }
    }

    void note(const std::string& step) { mTrace.push_back(step); }

    // The walk so far, once: enough to replay it.
    std::string trace()
    {
        if (std::exchange(mTraced, true))
            return {};
        std::ostringstream out;
        out << "\nThe walk of seed " << mSeed << " (replay with TALVERO_WALK_SEED=" << mSeed
            << " TALVERO_WALK_STEPS=" << mSteps << "):";
        for (const std::string& step : mTrace)
            out << "\n  " << step;
        return out.str();
    }

    const unsigned mSeed;
    const int mSteps;
    std::mt19937 mRandom;
    Rig rig;
    // The live-data results that reached the main window.
    MessageCounter mLiveData{WM_MC_LIVE_DATA};
    QTemporaryDir mElsewhere;
    std::optional<RefusingFolders> mRefusing;
    // The port of the line plugged in again, offered by the COM chooser.
    std::optional<ScopedEnvironment> mComPort;
    std::vector<std::string> mTrace;
    bool mTraced = false;
    bool mInExit = false;
    bool mQuitting = false;
    bool mClosed = false;
    int mRegistrations = 0;
    int mChosen = 0;
    // Exit's answers and chooser answers so far in the Exit under way.
    int mExitAnswers = 0;
    int mChosenInExit = 0;
    QString mOpenFile;
    // The files the program wrote, as they were after the last step; those
    // the user asked to be written as shown.
    std::map<QString, FileState> mFiles;
    std::set<QString> mAskedFor;
    std::map<QString, QByteArray> mOtherFiles;
    // The rows shown of each pile, the most of them.
    std::vector<Rows> mShown;
};

class SaveRoutesWalk : public ::testing::TestWithParam<unsigned> {};

std::string seedName(const ::testing::TestParamInfo<unsigned>& info)
{
    return "Seed" + std::to_string(info.param);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Seeds, SaveRoutesWalk, ::testing::ValuesIn(walkSeeds()), seedName);

TEST_P(SaveRoutesWalk, LosesNoRowAndWritesOverNoFileUnasked)
{
    Walk walk(GetParam(), environmentNumber("TALVERO_WALK_STEPS", kDefaultSteps));
    walk.run();
}
