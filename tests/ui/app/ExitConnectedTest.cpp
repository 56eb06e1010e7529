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
#include "support/PileRows.h"
#include "ui/graph/KsWinGraph.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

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

namespace {

// Exit asks about a pile put aside, and the machine's data button begins the
// next pile while the question is open.
enum class Answers {
    NoThenCancel,         // No; Cancel when the question comes again
    YesAFolderThenCancel, // Yes, a folder in the first chooser, Cancel in any other
};

// What comes after the answers, when the program is still open.
enum class Then {
    LinkLoss,
    ExitDuringThePile,
};

struct BegunRow {
    const char* name;
    Answers answers;
    Then then;
};

std::string begunRowName(const ::testing::TestParamInfo<BegunRow>& info)
{
    return info.param.name;
}

void PrintTo(const BegunRow& row, std::ostream* out)
{
    *out << row.name;
}

const BegunRow kBegunRows[] = {
    {"NoThenCancelThenTheLinkIsLost", Answers::NoThenCancel, Then::LinkLoss},
    {"NoThenCancelThenExit", Answers::NoThenCancel, Then::ExitDuringThePile},
    {"YesAFolderThenCancel", Answers::YesAFolderThenCancel, Then::LinkLoss},
};

constexpr int kSamplesWhileAsked = 30;
constexpr int kSamplesAfterCancel = 60;

class PileBegunWhileExitAsks : public ::testing::TestWithParam<BegunRow> {
protected:
    PileBegunWhileExitAsks() : rig(Via::Com, fastMachineButtonByTest(), {mStick, mData, mBegun}) {}

    // Every box by its text: the question about the pile put aside as the
    // row says the first time and by quitting afterwards, the question of a
    // pile being received Yes, any other box OK.
    void answerBoxes(const BegunRow& row)
    {
        rig.dialogs.always([this, row](QDialog& d) {
            auto* box = qobject_cast<TKsWin_Msg*>(&d);
            ASSERT_NE(box, nullptr);
            const QString text = box->mLbl1->text();
            if (text.contains(catalogueText(kLangEnglish, kReceivingQuit))) {
                box->Button(MsgButton::Yes)->click();
                return;
            }
            if (!text.startsWith(catalogueText(kLangEnglish, kUnsavedPileAtExit))) {
                box->Button(MsgButton::Ok)->click();
                return;
            }
            ++questions;
            if (quitting) {
                box->Button(MsgButton::No)->click();
                return;
            }
            if (questions > 1) {
                box->Button(MsgButton::Cancel)->click();
                return;
            }
            rig.machine.holdAfter(kSamplesWhileAsked);
            rig.machine.pressDataButton();
            waitForLiveStart(rig, 3);
            ASSERT_TRUE(waitUntil([&] { return samples(rig) == kSamplesWhileAsked; }, 60s)) << samples(rig);
            box->Button(row.answers == Answers::NoThenCancel ? MsgButton::No : MsgButton::Yes)->click();
        });
    }

    // Where the rows shown of the pile on the screen are: its file or its log.
    std::string whereTheRowsShownAre()
    {
        return pile_rows::whereHeld(pile_rows::rowsOf(*current(rig)), current(rig)->mFilePath,
                                    graph(rig).mvRecordLogs);
    }

    const Pile mStick = generatedPile(3000, 500);
    const Pile mData = generatedPile(2000, 500);
    const Pile mBegun = generatedPile(3000, 500);
    Rig rig;
    int questions = 0;
    bool quitting = false;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Answers, PileBegunWhileExitAsks, ::testing::ValuesIn(kBegunRows), begunRowName);

// A pile that the data button begins while Exit asks about a pile put aside
// is written by none of the answers: after a Cancel it goes on being
// recorded with every row in its log, its own end (the link lost, or Exit's
// stop) writes every row, and so does the close when the answers close.
TEST_P(PileBegunWhileExitAsks, KeepsEveryRowInItsFileOrItsLogAndInItsFileWhenTheProgramCloses)
{
    const BegunRow& row = GetParam();
    QTemporaryDir stick;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(stick.isValid() && elsewhere.isValid());
    const QString stickFile = stick.filePath(QStringLiteral("stick.pilx"));
    writeFourRowPile(stickFile);
    // A write-protected stick.
    const RefusingFolders stickRefuses(QStringList{stick.path()});
    rig.connect();
    rig.w().show();

    // The stick's pile, opened and continued: the stick refuses its end.
    rig.dialogs.thenFile(stickFile);
    graph(rig).mfOpenClick();
    ASSERT_EQ(current(rig)->mFilePath, stickFile);
    rig.dialogs.then([](QDialog& d) { qobject_cast<TKsWin_Msg*>(&d)->Button(MsgButton::Yes)->click(); });
    rig.dialogs.always([](QDialog& d) { qobject_cast<TKsWin_Msg*>(&d)->Button(MsgButton::Ok)->click(); });
    graph(rig).mpBtnStart->Click();
    const int stickRows = 4 + static_cast<int>(mStick.size());
    ASSERT_TRUE(waitUntil(
        [&] { return samples(rig) == stickRows && !graph(rig).mbRecordOpen && !graph(rig).mbSaved; }, 120s))
        << samples(rig);
    // The data button records the next pile in the data folder; the stick's
    // pile is put aside.
    recordTheSecondPileByTheDataButton(rig, static_cast<int>(mData.size()));
    if (HasFatalFailure())
        return;
    ASSERT_EQ(graph(rig).mvUnsavedPiles.size(), 1u);

    answerBoxes(row);
    const QString chosen = elsewhere.filePath(QStringLiteral("chosen.pilx"));
    if (row.answers == Answers::YesAFolderThenCancel) {
        rig.dialogs.thenFile(chosen);
        rig.dialogs.thenFile(QString());
    }
    rig.w().mfExit();
    if (HasFatalFailure())
        return;
    EXPECT_GE(samples(rig), kSamplesWhileAsked);
    if (row.answers == Answers::YesAFolderThenCancel) {
        const auto written = pile_rows::fileRows(chosen);
        ASSERT_TRUE(written) << "the chooser was the stick pile's";
        EXPECT_EQ(static_cast<int>(written->size()), stickRows);
    }

    if (rig.w().isVisible()) {
        EXPECT_EQ(questions, 2);
        // Cancel: the pile goes on as if Exit had not been pressed.
        EXPECT_TRUE(graph(rig).mbRecordOpen);
        rig.machine.releaseFor(kSamplesAfterCancel);
        ASSERT_TRUE(waitUntil([&] { return samples(rig) == kSamplesWhileAsked + kSamplesAfterCancel; }, 60s))
            << samples(rig);
        EXPECT_NE(whereTheRowsShownAre(), "");
        quitting = true;
        if (row.then == Then::LinkLoss) {
            rig.terminal->hangUp();
            rig.clock.advance(1000); // the port's presence is checked every second
            ASSERT_TRUE(waitUntil([&] { return rig.w().CommThread() == nullptr; }, 60s));
            EXPECT_EQ(whereTheRowsShownAre(), "file") << "the lost link wrote every row";
        }
        rig.w().mfExit();
        EXPECT_FALSE(rig.w().isVisible()) << "the program closed";
        EXPECT_EQ(samples(rig), kSamplesWhileAsked + kSamplesAfterCancel);
    }
    // Closed: the pile begun meanwhile is in its file with every row shown.
    EXPECT_EQ(pile_rows::whereHeld(pile_rows::rowsOf(*current(rig)), current(rig)->mFilePath, {}),
              std::string("file"));
    EXPECT_TRUE(QDir(rig.user.path()).entryList({QStringLiteral("*TMPDATA")}, QDir::Files).size()
                <= (row.answers == Answers::NoThenCancel ? 1 : 0))
        << "only the log of the pile put aside, which No quits without";
}

namespace {

// "A pile that could not be saved before has been saved in this file:"
constexpr int kHeldPileWritten = 93;
// "These piles could not be saved. ..."
constexpr int kUnsavedPilesAtExit = 85;

struct HeldRow {
    const char* name;
    // The answer to Exit's question once the held piles were written while
    // it was open; with Cancel the data button first begins the next pile.
    MsgButton answer;
};

std::string heldRowName(const ::testing::TestParamInfo<HeldRow>& info)
{
    return info.param.name;
}

void PrintTo(const HeldRow& row, std::ostream* out)
{
    *out << row.name;
}

const HeldRow kHeldRows[] = {
    {"TheAnswerCloses", MsgButton::No},
    {"CancelWhileTheNextPileIsRecorded", MsgButton::Cancel},
};

class HeldPilesWrittenWhileExitAsks : public ::testing::TestWithParam<HeldRow> {
protected:
    HeldPilesWrittenWhileExitAsks() : rig(Via::Com, fastMachineButtonByTest(), {mFirst, mSecond, mThird}) {}

    // The boxes shown that name where held piles went: message and detail.
    QStringList writtenBoxes() const
    {
        QStringList boxes;
        for (const QString& box : texts) {
            if (box.startsWith(catalogueText(kLangEnglish, kHeldPileWritten)))
                boxes << box;
        }
        return boxes;
    }

    const Pile mFirst = generatedPile(2000, 500);
    const Pile mSecond = generatedPile(2000, 500);
    const Pile mThird = generatedPile(2000, 500);
    Rig rig;
    // Every box's two texts, in order.
    QStringList texts;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Answers, HeldPilesWrittenWhileExitAsks, ::testing::ValuesIn(kHeldRows), heldRowName);

// Exit asks about two piles the disk refused, the one shown and one put
// aside; while it asks the disk takes files again and the session is saved,
// which writes both. Where the pile put aside went is named in a box: before
// the window goes when the answer closes the program, and at the end of the
// next pile, never while it is recorded, after a Cancel.
TEST_P(HeldPilesWrittenWhileExitAsks, AreNamedBeforeTheCloseOrOnceNoPileIsRecorded)
{
    const HeldRow& row = GetParam();
    std::optional<RefusingFolders> refusing;
    rig.connect();
    rig.w().show();
    refusing.emplace(QStringList{dataFolder()});
    bool asked = false;
    rig.dialogs.always([&](QDialog& d) {
        auto* box = qobject_cast<TKsWin_Msg*>(&d);
        ASSERT_NE(box, nullptr);
        texts << box->mLbl1->text();
        if (!box->mLbl1->text().startsWith(catalogueText(kLangEnglish, kUnsavedPilesAtExit))) {
            box->Button(MsgButton::Ok)->click();
            return;
        }
        ASSERT_FALSE(std::exchange(asked, true)) << "asked once";
        refusing.reset();
        rig.w().mfSaveSession();
        settle(200ms);
        EXPECT_EQ(graph(rig).mfUnsavedPileCount(), 0);
        if (row.answer == MsgButton::Cancel) {
            rig.machine.holdAfter(kSamplesMeanwhile);
            rig.machine.pressDataButton();
            waitForLiveStart(rig, 3);
            ASSERT_TRUE(waitUntil([&] { return samples(rig) == kSamplesMeanwhile; }, 60s)) << samples(rig);
        }
        box->Button(row.answer)->click();
    });
    // Two piles the disk refuses, the first put aside by the data button.
    graph(rig).mpBtnStart->Click();
    ASSERT_TRUE(waitUntil(
        [&] { return samples(rig) == static_cast<int>(mFirst.size()) && !graph(rig).mbRecordOpen; }, 120s));
    rig.machine.pressDataButton();
    waitForLiveStart(rig, 2);
    ASSERT_TRUE(waitUntil(
        [&] { return samples(rig) == static_cast<int>(mSecond.size()) && !graph(rig).mbRecordOpen; }, 120s));
    ASSERT_EQ(graph(rig).mfUnsavedPileCount(), 2);
    ASSERT_TRUE(
        waitUntil([&] { return rig.requests(isButtonCheck) >= 2 && !rig.w().mAcquisition.pausing; }, 60s));
    settle(200ms);
    const auto boxesBefore = texts.size();

    rig.w().mfExit();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(asked);
    if (row.answer == MsgButton::Cancel) {
        EXPECT_TRUE(rig.w().isVisible());
        settle(300ms);
        EXPECT_TRUE(writtenBoxes().isEmpty()) << "no box while the next pile is recorded:\n"
                                              << qPrintable(texts.mid(boxesBefore).join(QLatin1Char('\n')));
        rig.machine.release();
        ASSERT_TRUE(waitUntil(
            [&] { return samples(rig) == static_cast<int>(mThird.size()) && !graph(rig).mbRecordOpen; },
            120s));
        ASSERT_TRUE(waitUntil([&] { return !writtenBoxes().isEmpty(); }, 10s))
            << qPrintable(texts.mid(boxesBefore).join(QLatin1Char('\n')));
    } else {
        EXPECT_FALSE(rig.w().isVisible());
    }
    // The pile put aside, by the file it went to.
    const QStringList boxes = writtenBoxes();
    ASSERT_EQ(boxes.size(), 1) << qPrintable(texts.mid(boxesBefore).join(QLatin1Char('\n')));
    const QStringList lines = boxes[0].split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << qPrintable(boxes[0]);
    const auto written = pile_rows::fileRows(QDir::fromNativeSeparators(lines[1]));
    ASSERT_TRUE(written) << qPrintable(lines[1]);
    EXPECT_EQ(written->size(), mFirst.size());
}
