// Recording piles from end to end: the simulated machine drives scripted
// piles, the real communication thread carries the frames over the relay
// server or a pseudo-terminal, the main window hands them to the graph
// window, and the files written at the end of each pile are read back and
// compared with the script, sample by sample.
#include "core/data/PInData.h"
#include "core/files/PildWriter.h"
#include "core/platform/Folders.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/FigureList.h"
#include "core/soil/PInHistogram.h"
#include "support/FailingSaveCalls.h"
#include "support/LinkedMainWindow.h"
#include "support/PileFiles.h"
#include "ui/graph/KsWinGraph.h"
#include "ui/setup/KsWinSetup.h"
#include "ui/soil/KsWinGetSoilC.h"
#include "ui/soil/KsWinMakeGram.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"
#include "ui/widgets/KsWinMsgStatus.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cerrno>
#include <cmath>
#include <functional>
#include <optional>

using namespace linked_window;

namespace {

// A 20 m pile streamed fast enough to keep the test short.
SimOptions fastMachine()
{
    SimOptions options;
    options.rateHz = 400;
    return options;
}

std::unique_ptr<TPIn_Data> readPile(Rig& rig, const QString& path)
{
    return readPileFile(graph(rig), path);
}

// The samples of a record equal the first samples of the script: time,
// depth, the measured values as the machine sent them and the press-in
// force the chuck's direction gives them, and the flags the script sets.
void expectSamplesOfScript(const TPIn_Data& record, const Pile& script, int count)
{
    ASSERT_EQ(record.GetCount(), count);
    ASSERT_LE(count, static_cast<int>(script.size()));
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(::testing::Message() << "sample " << i);
        const TPIn_Unit& unit = *record.mUnits[static_cast<std::size_t>(i)];
        const LiveSample& sent = script[static_cast<std::size_t>(i)];
        ASSERT_EQ(unit.mTime, sent.time());
        ASSERT_EQ(unit.mDepth, sent.depth());
        ASSERT_EQ(unit.GetItemValue(500), sent.flag(20) ? sent.item(302) * 10 : 0);
        ASSERT_EQ(unit.GetItemValue(501), sent.flag(19) ? sent.item(302) * 10 : 0);
        for (int id : {309, 318, 402, 403, 418, 419}) {
            ASSERT_EQ(unit.GetItemValue(id), sent.item(id)) << "item " << id;
        }
        ASSERT_EQ(unit.GetItemValue(401), sent.item(401) * 10);
        for (int flag : {0, 1, 3, 6, 19, 20}) {
            ASSERT_EQ(unit.GetFlag(flag), sent.flag(flag) ? 1 : 0) << "flag " << flag;
        }
    }
}

// The temporary logs left in the user folder.
QStringList temporaryLogs(Rig& rig)
{
    return QDir(rig.user.path()).entryList({QStringLiteral("*TMPDATA")}, QDir::Files);
}

// Answers the next message box with OK and keeps its text.
void answerOk(Rig& rig, QStringList* texts)
{
    rig.dialogs.then([texts](QDialog& d) {
        auto* box = qobject_cast<TKsWin_Msg*>(&d);
        ASSERT_NE(box, nullptr);
        *texts << box->mLbl1->text();
        box->Button(MsgButton::Ok)->click();
    });
}

class RecordingOverLink : public ::testing::TestWithParam<Via> {};

} // namespace

INSTANTIATE_TEST_SUITE_P(Links, RecordingOverLink, ::testing::Values(Via::Relay, Via::Com), viaName);

TEST_P(RecordingOverLink, AScriptedPileEndsInFilesThatHoldTheScriptFrameForFrame)
{
    const Pile pile = generatedPile(20000, 500);
    Rig rig(GetParam(), fastMachine(), {pile});
    rig.connect();
    // The pile grows on the graph while it is driven: the machine holds
    // after 50 frames until it has been looked at.
    rig.machine.holdAfter(50);
    graph(rig).mpBtnStart->Click();
    ASSERT_TRUE(waitUntil([&] { return samples(rig) == 50; }));
    EXPECT_EQ(rig.w().CurrentUiState(), kUiReceiving);
    EXPECT_FALSE(temporaryLogs(rig).isEmpty());
    rig.machine.release();
    // The frame with the recording bit clear ends and saves the pile.
    ASSERT_TRUE(waitUntil([&] { return graph(rig).mbSaved && !graph(rig).mbRecordOpen; }, 60s))
        << samples(rig) << " of " << pile.size();
    EXPECT_TRUE(waitUntil([&] { return rig.requests(isButtonCheck) >= 1; }));
    EXPECT_FALSE(rig.w().mAcquisition.receiving);

    const QString pilx = current(rig)->mFilePath;
    EXPECT_TRUE(pilx.endsWith(QStringLiteral(".pilx"))) << qPrintable(pilx);
    QString pild = pilx;
    pild.replace(pild.size() - 1, 1, QLatin1Char('d'));
    EXPECT_TRUE(QFileInfo::exists(pild)) << qPrintable(pild);
    EXPECT_TRUE(temporaryLogs(rig).isEmpty()) << "written and saved: the temporary log is gone";
    const auto read = readPile(rig, pilx);
    ASSERT_NE(read, nullptr);
    expectSamplesOfScript(*read, pile, static_cast<int>(pile.size()));
    EXPECT_EQ(read->GetMaxDepth(), 20000 / 10);
    EXPECT_EQ(rig.dialogs.shown(), GetParam() == Via::Relay ? 1 : 0) << "only the machine selection";
}

TEST_P(RecordingOverLink, ALinkLostMidPileLosesNoSampleReceived)
{
    const Pile pile = generatedPile(20000, 500);
    Rig rig(GetParam(), fastMachine(), {pile});
    rig.connect();
    // The link goes after 300 frames, however fast they came.
    rig.machine.holdAfter(300);
    graph(rig).mpBtnStart->Click();
    ASSERT_TRUE(waitUntil([&] { return samples(rig) == 300; }));
    if (GetParam() == Via::Relay) {
        rig.machine.inject(SimFault::DropConnection);
    } else {
        rig.terminal->hangUp();
        rig.clock.advance(1000); // the port's presence is checked every second
    }
    ASSERT_TRUE(waitUntil([&] { return rig.w().CommThread() == nullptr; }));
    EXPECT_EQ(rig.w().BoxTextId(), 247);
    const int received = samples(rig);
    EXPECT_EQ(received, 300);
    EXPECT_TRUE(graph(rig).mbSaved);
    EXPECT_TRUE(temporaryLogs(rig).isEmpty());
    const auto read = readPile(rig, current(rig)->mFilePath);
    ASSERT_NE(read, nullptr);
    expectSamplesOfScript(*read, pile, received);
}

TEST(LiveRecording, ASaveFailureAtTheEndOfAPileKeepsTheTemporaryLogWithEveryRow)
{
    const Pile pile = generatedPile(3000, 500);
    Rig rig(Via::Com, fastMachine(), {pile});
    rig.connect();
    QStringList texts;
    answerOk(rig, &texts);
    // Every file the program saves from now on fails at its last step.
    auto failing = std::make_unique<FailingSaveCalls>(FailingSaveCalls::Step::Rename, ENOSPC);
    graph(rig).mpBtnStart->Click();
    ASSERT_TRUE(waitUntil([&] { return texts.size() == 1; }, 30s)) << samples(rig);
    EXPECT_EQ(samples(rig), static_cast<int>(pile.size()));
    EXPECT_FALSE(graph(rig).mbSaved);
    EXPECT_FALSE(graph(rig).mbRecordOpen);

    const QStringList logs = temporaryLogs(rig);
    ASSERT_EQ(logs.size(), 1);
    const QString log = rig.user.filePath(logs.first());
    EXPECT_TRUE(texts.first().contains(QDir::toNativeSeparators(log))) << qPrintable(texts.first());
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList rows = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(rows.takeLast(), QString());
    ASSERT_EQ(rows.size(), static_cast<int>(pile.size()));
    for (int i = 0; i < current(rig)->GetCount(); ++i)
        EXPECT_EQ(rows[i], current(rig)->GetCsvLine(i)) << i;

    // Saved once the disk takes it, the pile's log goes: it holds nothing
    // the files do not, and the next start does not name it.
    failing.reset();
    graph(rig).mfSaveClick(graph(rig).mpDropBtns[2]);
    EXPECT_TRUE(graph(rig).mbSaved);
    EXPECT_TRUE(temporaryLogs(rig).isEmpty());
    const auto read = readPile(rig, current(rig)->mFilePath);
    ASSERT_NE(read, nullptr);
    expectSamplesOfScript(*read, pile, static_cast<int>(pile.size()));
}

TEST(LiveRecording, TheMachinesDataButtonStartsTheNextPile)
{
    // Piles told apart by their force. The automatic names count seconds:
    // the first pile lasts more than two, as any real pile does.
    Pile first = generatedPile(15000, 500);
    Pile second = generatedPile(2500, 500);
    for (LiveSample& s : second)
        EXPECT_TRUE(s.setItem(302, s.flag(20) ? 777 : 0));
    SimOptions options = fastMachine();
    options.buttonDelayMs = 1000000; // only the test presses it
    Rig rig(Via::Relay, options, {first, second});
    rig.w().SetupDataRef().GPS = true;
    rig.connect();
    graph(rig).mpBtnStart->Click();
    ASSERT_TRUE(waitUntil([&] { return graph(rig).mbSaved && !graph(rig).mbRecordOpen; }, 30s));
    const QString firstFile = current(rig)->mFilePath;

    // The button is asked every 2000 ms until the machine reports it pressed.
    ASSERT_TRUE(waitUntil([&] { return rig.requests(isButtonCheck) == 1 && !rig.w().mAcquisition.pausing; }));
    EXPECT_EQ(rig.requests(isLiveStart), 1);
    rig.machine.pressDataButton();
    ASSERT_TRUE(waitUntil([&] {
        // One poll at a time: the clock moves on only while no check is out.
        if (rig.requests(isLiveStart) < 2 && !rig.w().mAcquisition.pausing)
            rig.clock.advance(2000);
        return rig.requests(isLiveStart) == 2;
    }));
    EXPECT_EQ(rig.requests(isButtonCheck), 2);
    ASSERT_TRUE(waitUntil(
        [&] {
            return graph(rig).mbSaved && !graph(rig).mbRecordOpen && current(rig)->mFilePath != firstFile;
        },
        30s))
        << samples(rig) << " samples, saved " << graph(rig).mbSaved << ", open " << graph(rig).mbRecordOpen
        << ", receiving " << rig.w().mAcquisition.receiving << ", pausing " << rig.w().mAcquisition.pausing
        << ", live frames " << rig.machine.stats().liveFrames << ", " << qPrintable(current(rig)->mFilePath);
    const QString secondFile = current(rig)->mFilePath;
    EXPECT_NE(secondFile, firstFile);

    // The first pile is comparison pile 1; both files hold their own pile.
    const TNVOXSetup& settings = rig.w().SetupData();
    ASSERT_FALSE(settings.CompData.empty());
    EXPECT_EQ(settings.CompData[0]->mFilePath, firstFile);
    const auto one = readPile(rig, firstFile);
    const auto two = readPile(rig, secondFile);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    expectSamplesOfScript(*one, first, static_cast<int>(first.size()));
    // Asked where it stands before the button, after the pile had ended.
    EXPECT_NEAR(one->mLatitude, options.latitude, 1e-5);
    EXPECT_NEAR(one->mLongitude, options.longitude, 1e-5);
    expectSamplesOfScript(*two, second, static_cast<int>(second.size()));
}

// What is registered or edited after a pile ended, while the machine waits
// for its data button, is for the next pile: the button asks nothing, leaves
// the two files of the ended pile as they were written, and the next pile
// takes the settings and the borehole log on the screen. A pile the disk
// refused at its end is written at the button as it ended: with its own
// note and start depth, which a registration since did not move.
TEST(LiveRecording, TheDataButtonLeavesTheEndedPileAsItEndedAndTheNextTakesWhatChangedMeanwhile)
{
    const QString typed = QStringLiteral("Stiff clay");
    const auto registration = [](Rig& rig) { registerForTheNextPile(rig); };
    const auto registered = [](const TPIn_Data& pile, const TNVOXSetup& settings, const TPIn_Histogram&) {
        return settings.Remarks == QStringLiteral("Next pile") && pile.mStartDepth == 250;
    };
    const struct {
        const char* name;
        bool refused;
        std::function<void(Rig&)> change;
        std::function<bool(const TPIn_Data&, const TNVOXSetup&, const TPIn_Histogram&)> inNext;
    } changes[] = {
        {"a registration", false, registration, registered},
        {"an SPT-N value added", false,
         [](Rig& rig) {
             TKsWin_MakeGram& editor = *rig.w().MakeGram();
             editor.medNValDep->setText(QStringLiteral("1"));
             editor.medNVal->setText(QStringLiteral("12"));
             editor.mkbButtons[TKsWin_MakeGram::kAddNVal]->Click();
         },
         [](const TPIn_Data&, const TNVOXSetup&, const TPIn_Histogram& soil) {
             return soil.NValues().size() == 1;
         }},
        {"text still being typed into a layer", false,
         [&typed](Rig& rig) {
             TKsWin_MakeGram& editor = *rig.w().MakeGram();
             const LogFigureColumns c = editor.mfCalcColumns();
             editor.mfImageSelect(Qt::LeftButton, (c.soilGroup.left + c.soilGroup.right) / 2,
                                  editor.mTextTop.at(0) + 2);
             ASSERT_EQ(editor.EditKLayer(), 0);
             editor.mmmStrEdit->setPlainText(typed);
         },
         [&typed](const TPIn_Data&, const TNVOXSetup&, const TPIn_Histogram& soil) {
             return soil.Layers().size() == 1 && soil.Layers()[0].descriptionLines.join(QString()) == typed;
         }},
        {"a colour class renamed", false,
         [](Rig& rig) {
             TKsWin_MakeGram& editor = *rig.w().MakeGram();
             editor.medSoilST->setText(QStringLiteral("2"));
             editor.medSoilED->setText(QStringLiteral("3"));
             editor.mkbButtons[TKsWin_MakeGram::kAddSoil]->Click();
             TKsWin_GetSoilC& picker = *editor.mGetSoilC;
             ASSERT_TRUE(picker.isVisible());
             const QList<QListWidgetItem*> sand =
                 picker.mlvLegend->findItems(QStringLiteral("Sand"), Qt::MatchExactly);
             ASSERT_EQ(sand.size(), 1);
             sand[0]->setText(QStringLiteral("Fine sand"));
             picker.mbbtCancel->click();
         },
         [](const TPIn_Data&, const TNVOXSetup&, const TPIn_Histogram& soil) {
             const int sand = soil.FindFigure(1002, TPIn_Figure::ColourClass);
             return sand >= 0
                    && soil.figures[static_cast<std::size_t>(sand)].name == QStringLiteral("Fine sand");
         }},
        {"a registration, the disk having refused the pile", true, registration, registered},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        // Longer than a second, so that the two piles' automatic names differ.
        const Pile first = generatedPile(9000, 500);
        const Pile second = generatedPile(2500, 500);
        SimOptions options = fastMachine();
        options.buttonDelayMs = 1000000; // only the test presses it
        Rig rig(Via::Com, options, {first, second});
        rig.w().SetupDataRef().Remarks = QStringLiteral("First pile");
        rig.w().SetupDataRef().StartDepth = 100;
        rig.connect();
        rig.w().show();
        // The log of both piles has a layer, 0 to 2 m, from before the first.
        rig.w().mfShowMakeGram();
        TKsWin_MakeGram& editor = *rig.w().MakeGram();
        editor.medSoilST->setText(QStringLiteral("0"));
        editor.medSoilED->setText(QStringLiteral("2"));
        // A colour-coded log.
        rig.dialogs.then([](QDialog& d) { qobject_cast<TKsWin_Msg*>(&d)->Button(MsgButton::Yes)->click(); });
        editor.mkbButtons[TKsWin_MakeGram::kAddSoil]->Click();
        ASSERT_TRUE(editor.mGetSoilC->isVisible());
        editor.mGetSoilC->mlvLegendSelectItem(1);
        editor.mGetSoilC->mbbtDecision->click();
        ASSERT_EQ(rig.w().SoilColumn().Layers().size(), 1u);

        {
            std::optional<FailingSaveCalls> full;
            if (c.refused) {
                full.emplace(FailingSaveCalls::Step::Rename, ENOSPC);
                rig.dialogs.then(
                    [](QDialog& d) { qobject_cast<TKsWin_Msg*>(&d)->Button(MsgButton::Ok)->click(); });
            }
            graph(rig).mpBtnStart->Click();
            ASSERT_TRUE(waitUntil(
                [&] {
                    return samples(rig) == static_cast<int>(first.size()) && !graph(rig).mbRecordOpen
                           && graph(rig).mbSaved != c.refused;
                },
                60s));
        }
        const QString firstFile = c.refused ? QString() : current(rig)->mFilePath;
        const QByteArray pilx = fileBytes(firstFile);
        const QByteArray pild = fileBytes(pildFileName(firstFile));
        ASSERT_TRUE(waitUntil(
            [&] { return rig.requests(isButtonCheck) >= 1 && !rig.w().mAcquisition.pausing; }, 60s));
        const int shown = rig.dialogs.shown();
        rig.w().mfShowMakeGram();
        c.change(rig);
        if (::testing::Test::HasFatalFailure())
            return;

        recordTheSecondPileByTheDataButton(rig, static_cast<int>(second.size()));
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_EQ(rig.dialogs.shown(), shown) << "nothing asks";
        EXPECT_EQ(graph(rig).mfUnsavedPileCount(), 0);

        const QStringList files =
            QDir(dataFolder()).entryList({QStringLiteral("*.pilx")}, QDir::Files, QDir::Name);
        ASSERT_EQ(files.size(), 2);
        const QString ended = QDir(dataFolder()).filePath(files[0]);
        if (c.refused) {
            TNVOXSetup settings;
            const auto read = readPressInFile(ended, nullptr, &settings);
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(settings.Remarks, QStringLiteral("First pile"));
            EXPECT_EQ(read->mStartDepth, 100);
            expectSamplesOfScript(*read, first, static_cast<int>(first.size()));
        } else {
            EXPECT_EQ(ended, firstFile);
            EXPECT_EQ(fileBytes(firstFile), pilx) << "the ended pile's files are as they were written";
            EXPECT_EQ(fileBytes(pildFileName(firstFile)), pild);
        }
        TNVOXSetup settings;
        TPIn_Histogram soil;
        ASSERT_TRUE(LoadFigureList(soil, QStringLiteral("bmplist_en.txt")));
        const auto next = readPressInFile(current(rig)->mFilePath, &soil, &settings);
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(c.inNext(*next, settings, soil)) << "the next pile";
    }
}

TEST(LiveRecording, TheLocationAskedBeforeTheStopIsSavedWithThePileInBothHemispheres)
{
    struct Case {
        const char* name;
        double latitude;
        double longitude;
    };
    const Case cases[] = {
        {"north and east", 35.6544, 139.7447},
        {"south and west", -33.4489, -70.6693},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimOptions options = fastMachine();
        options.latitude = c.latitude;
        options.longitude = c.longitude;
        Rig rig(Via::Relay, options, {generatedPile(20000, 500)});
        rig.w().SetupDataRef().GPS = true;
        rig.connect();
        // Stopped in the middle of the pile, however fast it came.
        rig.machine.holdAfter(100);
        graph(rig).mpBtnStart->Click();
        ASSERT_TRUE(waitUntil([&] { return samples(rig) == 100; }));
        graph(rig).mpBtnStop->Click();
        ASSERT_TRUE(
            waitUntil([&] { return rig.w().CurrentUiState() == kUiConnected && graph(rig).mbSaved; }));
        EXPECT_GE(rig.requests(isLocation), 1);
        const auto read = readPile(rig, current(rig)->mFilePath);
        ASSERT_NE(read, nullptr);
        // The machine sends minutes to four decimals.
        EXPECT_NEAR(read->mLatitude, c.latitude, 1e-5);
        EXPECT_NEAR(read->mLongitude, c.longitude, 1e-5);
        expectSamplesOfScript(*read, generatedPile(20000, 500), 100);
    }
}

// A machine that stops answering in the middle of a pile, over every link.
namespace {

class SilentMachine : public ::testing::TestWithParam<Via> {
protected:
    int failureText() const { return GetParam() == Via::Relay ? 105 : 6; }

    // The end of a failed acquisition as the user sees it: the failure with
    // its result text in the status box and the status line, no "Receiving
    // data." left, the link still up, and the pile received so far in its
    // files.
    void expectFailedWithThePileKept(Rig& rig, const Pile& script, int received, const char* resultText)
    {
        ASSERT_FALSE(rig.steps.empty());
        EXPECT_EQ(rig.steps.back(), (Step{kFailure, failureText(), kResultText}));
        if (resultText) {
            EXPECT_EQ(rig.w().BoxDetail(), QString::fromUtf8(resultText));
        }
        EXPECT_TRUE(rig.w().StatusBox()->isVisible());
        EXPECT_EQ(graph(rig).miStatusTextId, failureText());
        EXPECT_EQ(graph(rig).mpPopup, nullptr);
        const AcquisitionState& a = rig.w().mAcquisition;
        EXPECT_FALSE(a.acquiring || a.receiving || a.pausing || a.stopping || a.dataReceived);
        EXPECT_EQ(rig.w().CurrentUiState(), kUiConnected);
        EXPECT_NE(rig.w().CommThread(), nullptr);
        EXPECT_NE(rig.w().LinkMode(), 0);

        EXPECT_EQ(samples(rig), received);
        EXPECT_TRUE(graph(rig).mbSaved);
        EXPECT_TRUE(temporaryLogs(rig).isEmpty());
        const auto read = readPile(rig, current(rig)->mFilePath);
        ASSERT_NE(read, nullptr);
        expectSamplesOfScript(*read, script, received);

        // Closed, the box leaves the link as it was; nothing starts by itself.
        rig.w().StatusBox()->mBtnClose->click();
        ASSERT_TRUE(waitUntil([&] { return !rig.w().StatusBox()->isVisible(); }));
        settle(100ms);
        EXPECT_EQ(rig.w().CurrentUiState(), kUiConnected);
        EXPECT_FALSE(rig.w().mAcquisition.receiving);
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Links, SilentMachine, ::testing::Values(Via::Usb, Via::Relay, Via::Com), viaName);

TEST_P(SilentMachine, NoFrameForTheNormalTimeOutFailsTheAcquisitionAndKeepsThePileSoFar)
{
    const Pile pile = generatedPile(20000, 500);
    SimOptions options = fastMachine();
    options.silentAfterFrames = 20;
    // Live data may pause for 2 s before they have failed.
    Rig rig(GetParam(), options, {pile}, false, 2);
    rig.connect();
    graph(rig).mpBtnStart->Click();
    ASSERT_TRUE(waitUntil([&] { return samples(rig) == 20; }));
    ASSERT_TRUE(waitUntil([&] { return rig.w().BoxFlags() == kFailure; }, 30s))
        << "still " << rig.w().BoxTextId() << ", status line " << graph(rig).miStatusTextId;
    expectFailedWithThePileKept(rig, pile, 20, "ERROR:Timeout.");
}

TEST_P(SilentMachine, AStopLeftUnansweredIsShownAsAFailureNotAsStopped)
{
    // A pile far longer than the test: the stop comes while frames flow,
    // and the machine falls silent on it.
    const Pile pile = generatedPile(200000, 500);
    SimOptions options;
    options.rateHz = 50;
    options.silentAtLiveStop = true;
    Rig rig(GetParam(), options, {pile}, false, 2);
    rig.connect();
    graph(rig).mpBtnStart->Click();
    ASSERT_TRUE(waitUntil([&] { return samples(rig) >= 5; }));
    const int stopsBefore = rig.machine.stats().stops;
    graph(rig).mpBtnStop->Click();
    ASSERT_TRUE(waitUntil([&] { return rig.w().BoxFlags() == kFailure; }, 60s))
        << "still " << rig.w().BoxTextId() << ", status line " << graph(rig).miStatusTextId;
    EXPECT_NE(graph(rig).miStatusTextId, 2155) << "not \"Stop acquiring data.\"";
    // Sent as often as the settings say, never answered. Frames already on
    // their way in place of the stop's reply may decide the result text.
    EXPECT_EQ(rig.machine.stats().stops - stopsBefore, 3);
    expectFailedWithThePileKept(rig, pile, samples(rig), nullptr);
}

TEST(LiveRecording, ExitAnsweredYesAfterThePileEndedClosesAndStartsNoOtherPile)
{
    const Pile first = generatedPile(3000, 500);
    const Pile second = generatedPile(2500, 500);
    SimOptions options = fastMachine();
    options.buttonDelayMs = 1000000; // only the test presses it
    Rig rig(Via::Com, options, {first, second});
    rig.connect();
    rig.w().show();
    rig.machine.holdAfter(20);
    graph(rig).mpBtnStart->Click();
    ASSERT_TRUE(waitUntil([&] { return samples(rig) == 20; }));
    // The user takes a moment over the question: meanwhile the pile ends, is
    // saved and shows its end popup, and the machine's data button is asked.
    rig.dialogs.then([&](QDialog& d) {
        auto* box = qobject_cast<TKsWin_Msg*>(&d);
        ASSERT_NE(box, nullptr);
        box->show();
        rig.machine.release();
        ASSERT_TRUE(waitUntil([&] { return graph(rig).mbSaved && !graph(rig).mbRecordOpen; }, 30s));
        ASSERT_TRUE(
            waitUntil([&] { return rig.requests(isButtonCheck) >= 1 && !rig.w().mAcquisition.pausing; }));
        // The end popup stands over the box and lets the click through.
        ASSERT_NE(graph(rig).mpPopup, nullptr);
        EXPECT_TRUE(graph(rig).mpPopup->isVisible());
        // The next check goes out, and the machine's answer that its button
        // was pressed is already waiting when the user answers.
        rig.machine.pressDataButton();
        rig.w().mfOnButtonCheckReq();
        rig.post(WM_MC_BUTTON_REPLY, 0, 1);
        box->Button(MsgButton::Yes)->click();
    });
    rig.w().mfExit();
    EXPECT_EQ(rig.dialogs.shown(), 1);
    EXPECT_FALSE(rig.w().isVisible()) << "Yes ends the program";
    for (int i = 0; i < 3; ++i) {
        rig.clock.advance(2000);
        settle(200ms);
    }
    EXPECT_EQ(rig.requests(isLiveStart), 1) << "no pile starts after Yes";
    EXPECT_EQ(samples(rig), static_cast<int>(first.size()));
    const auto read = readPile(rig, current(rig)->mFilePath);
    ASSERT_NE(read, nullptr);
    expectSamplesOfScript(*read, first, static_cast<int>(first.size()));
    EXPECT_TRUE(temporaryLogs(rig).isEmpty());
}
