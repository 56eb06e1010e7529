// Exit while connected to the machine. Between piles its questions come
// before anything stops, so that Cancel leaves the program acquiring, and
// the machine's data button may start a pile while one is open. When the
// program does close, the machine is told to stop its live data before the
// link ends. The real main window, its communication thread and the
// simulated machine on a pseudo-terminal.
#include "core/platform/Catalogue.h"
#include "core/platform/Folders.h"
#include "support/FailingSaveCalls.h"
#include "support/LinkedMainWindow.h"
#include "support/PileFiles.h"
#include "ui/graph/KsWinGraph.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

using namespace linked_window;

namespace {

// Catalogue ids of Exit's questions.
constexpr int kReceivingQuit = 684;
constexpr int kSaveChanges = 2202;
constexpr int kUnsavedPileAtExit = 90;
// "Stop acquiring data."
constexpr int kStoppedStatus = 2155;

enum class FirstPile {
    Written, // ended and written, then a registration for the next pile
    Refused, // ended, the disk refused its files
};

struct Row {
    const char* name;
    FirstPile first;
    // The question Exit asks, by catalogue id, and its answer.
    int question;
    MsgButton answer;
    // The machine's data button starts the next pile while the question is
    // open, and the answer comes once some of its samples are in.
    bool buttonMeanwhile;
};

std::string rowName(const ::testing::TestParamInfo<Row>& info)
{
    return info.param.name;
}

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

constexpr int kSamplesMeanwhile = 10;

class ExitConnected : public ::testing::TestWithParam<Row> {
protected:
    ExitConnected() : rig(Via::Com, fastMachineButtonByTest(), {mFirst, mSecond}) {}

    // Connected, the first pile recorded to its end and the data button
    // asked for the next; the disk refuses the data folder for a refused
    // first pile, and a written one gets a registration for the next pile
    // when asked.
    void recordTheFirstPile(FirstPile kind, bool registerForTheNext = true)
    {
        rig.connect();
        rig.w().show();
        if (kind == FirstPile::Refused)
            refusing.emplace(QStringList{dataFolder()});
        rig.dialogs.always([](QDialog& d) { qobject_cast<TKsWin_Msg*>(&d)->Button(MsgButton::Ok)->click(); });
        graph(rig).mpBtnStart->Click();
        ASSERT_TRUE(waitUntil(
            [&] {
                return samples(rig) == static_cast<int>(mFirst.size()) && !graph(rig).mbRecordOpen
                       && graph(rig).mbSaved == (kind == FirstPile::Written);
            },
            120s))
            << samples(rig);
        ASSERT_TRUE(waitUntil(
            [&] { return rig.requests(isButtonCheck) >= 1 && !rig.w().mAcquisition.pausing; }, 60s));
        rig.dialogs.always({});
        if (kind == FirstPile::Written) {
            firstFile = current(rig)->mFilePath;
            if (registerForTheNext)
                registerForTheNextPile(rig);
        }
    }

    // Answers Exit's question with the row's button, the data button first
    // starting the next pile when the row says so; keeps the question's id.
    void answerTheQuestion(const Row& row)
    {
        rig.dialogs.then([this, row](QDialog& d) {
            auto* box = qobject_cast<TKsWin_Msg*>(&d);
            ASSERT_NE(box, nullptr);
            asked = box->mLbl1->text();
            if (row.buttonMeanwhile) {
                rig.machine.holdAfter(kSamplesMeanwhile);
                rig.machine.pressDataButton();
                waitForLiveStart(rig, 2);
                ASSERT_TRUE(waitUntil([&] { return samples(rig) == kSamplesMeanwhile; }, 60s))
                    << samples(rig);
            }
            box->Button(row.answer)->click();
        });
    }

    const Pile mFirst = generatedPile(3000, 500);
    const Pile mSecond = generatedPile(2500, 500);
    Rig rig;
    std::optional<RefusingFolders> refusing;
    QString firstFile;
    QString asked;
};

class CancelAtExit : public ExitConnected {};

const Row kCancelRows[] = {
    {"SaveChanges", FirstPile::Written, kSaveChanges, MsgButton::Cancel, false},
    {"SaveChangesButtonMeanwhile", FirstPile::Written, kSaveChanges, MsgButton::Cancel, true},
    {"RefusedPile", FirstPile::Refused, kUnsavedPileAtExit, MsgButton::Cancel, false},
    {"RefusedPileButtonMeanwhile", FirstPile::Refused, kUnsavedPileAtExit, MsgButton::Cancel, true},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Questions, CancelAtExit, ::testing::ValuesIn(kCancelRows), rowName);

// Cancel leaves the program as it was before Exit: acquiring, nothing sent
// to stop the machine, and its data button records the next pile.
TEST_P(CancelAtExit, LeavesTheProgramAcquiringAndTheDataButtonRecordsTheNextPile)
{
    const Row& row = GetParam();
    recordTheFirstPile(row.first);
    if (HasFatalFailure())
        return;
    const int stops = rig.requests(isStop);
    answerTheQuestion(row);
    // Boxes held while Exit asked come after it: the pile the data button
    // put aside, when the disk refuses it.
    rig.dialogs.always([](QDialog& d) { qobject_cast<TKsWin_Msg*>(&d)->Button(MsgButton::Ok)->click(); });
    rig.w().mfExit();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(asked.contains(catalogueText(kLangEnglish, row.question))) << qPrintable(asked);
    EXPECT_TRUE(rig.w().isVisible()) << "Cancel keeps the program open";
    EXPECT_TRUE(rig.w().mAcquisition.acquiring);
    settle(300ms);
    EXPECT_EQ(rig.requests(isStop), stops) << "the machine was not told to stop";
    EXPECT_NE(graph(rig).miStatusTextId, kStoppedStatus);
    EXPECT_EQ(rig.w().CurrentUiState(), kUiReceiving);

    refusing.reset();
    if (row.buttonMeanwhile) {
        rig.machine.release();
        ASSERT_TRUE(waitUntil(
            [&] {
                return samples(rig) == static_cast<int>(mSecond.size()) && graph(rig).mbSaved
                       && !graph(rig).mbRecordOpen;
            },
            120s))
            << samples(rig);
    } else {
        recordTheSecondPileByTheDataButton(rig, static_cast<int>(mSecond.size()));
        if (HasFatalFailure())
            return;
    }
    const auto read = readPressInFile(current(rig)->mFilePath);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetCount(), static_cast<int>(mSecond.size()));
    EXPECT_EQ(rig.requests(isStop), stops);
}

namespace {

class ExitStops : public ExitConnected {};

const Row kStopRows[] = {
    // Nothing to ask: the pile ended and was written.
    {"BetweenPiles", FirstPile::Written, 0, MsgButton::Ok, false},
    // Yes to "Receiving data.Do you want to quit the application?".
    {"DuringAPile", FirstPile::Written, kReceivingQuit, MsgButton::Yes, false},
    // No to the save-changes question, answered once the data button has
    // started the next pile: that pile is saved with every sample it has.
    {"ButtonDuringTheQuestion", FirstPile::Written, kSaveChanges, MsgButton::No, true},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Ways, ExitStops, ::testing::ValuesIn(kStopRows), rowName);

// The program closes; the machine has been told to stop its live data, and
// no pile or sample is lost.
TEST_P(ExitStops, TellTheMachineToStopBeforeTheProgramEnds)
{
    const Row& row = GetParam();
    if (row.question == kReceivingQuit) {
        rig.connect();
        rig.w().show();
        rig.machine.holdAfter(20);
        graph(rig).mpBtnStart->Click();
        ASSERT_TRUE(waitUntil([&] { return samples(rig) == 20; }, 60s)) << samples(rig);
    } else {
        recordTheFirstPile(row.first, row.question != 0);
        if (HasFatalFailure())
            return;
    }
    const QByteArray firstBytes = firstFile.isEmpty() ? QByteArray() : fileBytes(firstFile);
    const int stops = rig.requests(isStop);
    const int shown = rig.dialogs.shown();
    if (row.question != 0)
        answerTheQuestion(row);
    rig.w().mfExit();
    if (HasFatalFailure())
        return;
    if (row.question != 0) {
        EXPECT_TRUE(asked.contains(catalogueText(kLangEnglish, row.question))) << qPrintable(asked);
    }
    EXPECT_EQ(rig.dialogs.shown() - shown, row.question == 0 ? 0 : 1);
    EXPECT_FALSE(rig.w().isVisible()) << "the program closed";
    EXPECT_EQ(rig.w().CommThread(), nullptr);
    EXPECT_TRUE(waitUntil([&] { return rig.requests(isStop) > stops; }, 30s))
        << "told to stop as the link ended";
    EXPECT_FALSE(rig.machine.streaming());

    // The pile shown is in its file with every sample it has.
    const auto read = readPressInFile(current(rig)->mFilePath);
    ASSERT_NE(read, nullptr) << qPrintable(current(rig)->mFilePath);
    EXPECT_EQ(read->GetCount(), samples(rig));
    if (row.buttonMeanwhile) {
        EXPECT_EQ(samples(rig), kSamplesMeanwhile);
        EXPECT_NE(current(rig)->mFilePath, firstFile);
    }
    if (!firstFile.isEmpty()) {
        EXPECT_EQ(fileBytes(firstFile), firstBytes) << "No leaves the ended pile's files";
    }
    EXPECT_TRUE(QDir(rig.user.path()).entryList({QStringLiteral("*TMPDATA")}, QDir::Files).isEmpty());
}
