// Recording piles from end to end: the simulated machine drives scripted
// piles, the real communication thread carries the frames over the relay
// server or a pseudo-terminal, the main window hands them to the graph
// window, and the files written at the end of each pile are read back and
// compared with the script, sample by sample.
#include "core/data/PInData.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"
#include "support/FailingSaveCalls.h"
#include "support/LinkedMainWindow.h"
#include "ui/widgets/KsWinMsg.h"
#include "ui/graph/KsWinGraph.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <cmath>

using namespace linked_window;

namespace {

// A 20 m pile streamed fast enough to keep the test short.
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

TPIn_Data* current(Rig& rig)
{
    return graph(rig).mpPileData.get();
}

int samples(Rig& rig)
{
    const TPIn_Data* record = current(rig);
    return record ? record->GetCount() : 0;
}

// The record a press-in data file holds, read by the program's own loader.
std::unique_ptr<TPIn_Data> readPile(Rig& rig, const QString& path)
{
    auto record = std::make_unique<TPIn_Data>();
    TNVOXSetup settings;
    settings.SetDefault(0);
    TPIn_Histogram soil;
    if (!graph(rig).mfLoadFile(path, settings, soil, record, false))
        return nullptr;
    return record;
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
    graph(rig).mpBtnStart->Click();
    // The pile grows on the graph while it is driven.
    ASSERT_TRUE(waitUntil([&] { return samples(rig) > 50; }));
    EXPECT_EQ(rig.w().CurrentUiState(), kUiReceiving);
    EXPECT_FALSE(temporaryLogs(rig).isEmpty());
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
    graph(rig).mpBtnStart->Click();
    ASSERT_TRUE(waitUntil([&] { return samples(rig) > 300; }));
    if (GetParam() == Via::Relay) {
        rig.machine.inject(SimFault::DropConnection);
    } else {
        rig.terminal->hangUp();
        rig.clock.advance(1000); // the port's presence is checked every second
    }
    ASSERT_TRUE(waitUntil([&] { return rig.w().CommThread() == nullptr; }));
    EXPECT_EQ(rig.w().BoxTextId(), 247);
    const int received = samples(rig);
    EXPECT_LT(received, static_cast<int>(pile.size()));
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
    FailingSaveCalls failing(FailingSaveCalls::Step::Rename, ENOSPC);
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
    options.buttonDelayMs = 200;
    Rig rig(Via::Relay, options, {first, second});
    rig.w().SetupDataRef().GPS = true;
    rig.connect();
    graph(rig).mpBtnStart->Click();
    ASSERT_TRUE(waitUntil([&] { return graph(rig).mbSaved && !graph(rig).mbRecordOpen; }, 30s));
    const QString firstFile = current(rig)->mFilePath;

    // The button is asked every 2000 ms until the machine reports it pressed.
    for (int i = 0; i < 10 && rig.requests(isLiveStart) < 2; ++i) {
        settle(250ms);
        rig.clock.advance(2000);
    }
    ASSERT_EQ(rig.requests(isLiveStart), 2);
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
        graph(rig).mpBtnStart->Click();
        ASSERT_TRUE(waitUntil([&] { return samples(rig) > 100; }));
        graph(rig).mpBtnStop->Click();
        ASSERT_TRUE(
            waitUntil([&] { return rig.w().CurrentUiState() == kUiConnected && graph(rig).mbSaved; }));
        EXPECT_GE(rig.requests(isLocation), 1);
        const auto read = readPile(rig, current(rig)->mFilePath);
        ASSERT_NE(read, nullptr);
        // The machine sends minutes to four decimals.
        EXPECT_NEAR(read->mLatitude, c.latitude, 1e-5);
        EXPECT_NEAR(read->mLongitude, c.longitude, 1e-5);
        expectSamplesOfScript(*read, generatedPile(20000, 500), read->GetCount());
    }
}
