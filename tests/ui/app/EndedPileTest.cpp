// A pile's files keep that pile. After a pile has ended, what is registered
// in Setup or edited in the borehole log is for the next pile: no write that
// asks nothing puts it into the ended pile's files, on any of the ways such
// writes come (the data button, a lost link, Exit while connected, Exit's
// save elsewhere, the session manager's save and end, a session save while
// Start's box about a held pile is open). A pile whose files were written
// keeps them byte for byte; a pile the disk refused is written as it ended.
// The real main window, its communication thread and the simulated machine
// on a pseudo-terminal.
#include "core/data/PInData.h"
#include "core/files/PildWriter.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Folders.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"
#include "support/FailingSaveCalls.h"
#include "support/LinkedMainWindow.h"
#include "support/PileFiles.h"
#include "ui/graph/KsWinGraph.h"
#include "ui/soil/KsWinMakeGram.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

using namespace linked_window;

namespace {

// Catalogue ids of the questions and boxes the routes may show.
constexpr int kAddToGraph = 2050;
constexpr int kSaveChanges = 2202;
constexpr int kPileShownHeld = 84;
constexpr int kUnsavedAtExit = 90;

enum class Route {
    DataButton,
    LinkLoss,
    ExitConnected,
    ExitElsewhere,
    SessionSave,
    SessionEnd,
    SessionSaveInStartsBox,
};

enum class PileKind {
    Written,       // ended and written
    Refused,       // ended, the disk refused its files
    OpenedFromFile // opened from a file while connected, never recorded
};

struct Row {
    const char* name;
    Route route;
    PileKind pile;
    // The boxes the route shows after the change, by catalogue id.
    std::vector<int> asks;
};

std::string rowName(const ::testing::TestParamInfo<Row>& info)
{
    return info.param.name;
}

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

const Row kRows[] = {
    {"DataButtonWritten", Route::DataButton, PileKind::Written, {}},
    {"DataButtonRefused", Route::DataButton, PileKind::Refused, {}},
    {"LinkLossWritten", Route::LinkLoss, PileKind::Written, {}},
    {"LinkLossRefused", Route::LinkLoss, PileKind::Refused, {}},
    {"LinkLossOpenedFromFile", Route::LinkLoss, PileKind::OpenedFromFile, {}},
    {"ExitConnectedWritten", Route::ExitConnected, PileKind::Written, {kSaveChanges}},
    {"ExitConnectedRefused", Route::ExitConnected, PileKind::Refused, {}},
    {"ExitElsewhereWritten", Route::ExitElsewhere, PileKind::Written, {kSaveChanges}},
    {"ExitElsewhereRefused", Route::ExitElsewhere, PileKind::Refused, {kUnsavedAtExit}},
    {"SessionSaveWritten", Route::SessionSave, PileKind::Written, {}},
    {"SessionSaveRefused", Route::SessionSave, PileKind::Refused, {}},
    {"SessionEndWritten", Route::SessionEnd, PileKind::Written, {}},
    {"SessionEndRefused", Route::SessionEnd, PileKind::Refused, {}},
    {"SessionSaveInStartsBoxWritten",
     Route::SessionSaveInStartsBox,
     PileKind::Written,
     {kAddToGraph, kSaveChanges}},
    {"SessionSaveInStartsBoxRefused",
     Route::SessionSaveInStartsBox,
     PileKind::Refused,
     {kAddToGraph, kPileShownHeld}},
};

// The catalogue id of a box's message among those the routes may show.
int boxId(const QString& message)
{
    for (int id : {kAddToGraph, kSaveChanges, kPileShownHeld, kUnsavedAtExit}) {
        if (message.startsWith(catalogueText(kLangEnglish, id)))
            return id;
    }
    return 0;
}

// What is set after the pile ended for the next one.
struct Change {
    const char* name;
    std::function<void(Rig&)> make;
};

const Change kChanges[] = {
    {"a registration", registerForTheNextPile},
    {"an SPT-N value",
     [](Rig& rig) {
         rig.w().mfShowMakeGram();
         TKsWin_MakeGram& editor = *rig.w().MakeGram();
         editor.medNValDep->setText(QStringLiteral("1"));
         editor.medNVal->setText(QStringLiteral("12"));
         editor.mkbButtons[TKsWin_MakeGram::kAddNVal]->Click();
         ASSERT_EQ(rig.w().SoilColumn().NValues().size(), 1u);
     }},
};

class EndedPile : public ::testing::TestWithParam<Row> {
protected:
    // Runs the route of the row after the change. In the box of Start's
    // route the disk takes files again and the session is saved.
    void runRoute(Rig& rig, std::optional<RefusingFolders>& refusing, const QString& elsewhere)
    {
        const Route route = GetParam().route;
        // The disk takes files again, but for Exit's save elsewhere and
        // until the box of Start's route.
        if (route != Route::ExitElsewhere && route != Route::SessionSaveInStartsBox)
            refusing.reset();
        switch (route) {
        case Route::DataButton:
            recordTheSecondPileByTheDataButton(rig, static_cast<int>(mSecond.size()));
            return;
        case Route::LinkLoss:
            rig.terminal->hangUp();
            rig.clock.advance(1000); // the port's presence is checked every second
            ASSERT_TRUE(waitUntil([&] { return rig.w().CommThread() == nullptr; }, 60s));
            return;
        case Route::ExitConnected:
            rig.w().mfExit();
            EXPECT_FALSE(rig.w().isVisible()) << "the program closed";
            return;
        case Route::ExitElsewhere:
            rig.dialogs.thenFile(elsewhere);
            rig.w().mfExit();
            EXPECT_FALSE(rig.w().isVisible()) << "the program closed";
            return;
        case Route::SessionSave: rig.w().mfSaveSession(); return;
        case Route::SessionEnd:
            rig.w().mTerminate = [] {};
            rig.w().mfEndSession();
            return;
        case Route::SessionSaveInStartsBox:
            mInBox = [&rig, &refusing] {
                refusing.reset();
                rig.w().mfSaveSession();
            };
            graph(rig).mpBtnStop->Click();
            ASSERT_TRUE(waitUntil([&] { return rig.w().CurrentUiState() == kUiConnected; }, 60s));
            graph(rig).mpBtnStart->Click();
            // A later retry of the piles held finds none to write.
            rig.w().mfSaveSession();
            return;
        }
    }

    // Answers every box: No to the add-to-graph and save-changes questions,
    // Yes to saving elsewhere at Exit, OK to the others; the box of Start's
    // route first runs what the route runs in it. Keeps the ids of the boxes.
    void answerBoxes(Rig& rig)
    {
        rig.dialogs.always([this](QDialog& d) {
            auto* box = qobject_cast<TKsWin_Msg*>(&d);
            ASSERT_NE(box, nullptr);
            const int id = boxId(box->mLbl1->text());
            mAsked.push_back(id);
            if ((id == kSaveChanges || id == kPileShownHeld) && mInBox)
                std::exchange(mInBox, {})();
            const MsgButton button = id == kAddToGraph || id == kSaveChanges ? MsgButton::No
                                     : id == kUnsavedAtExit                  ? MsgButton::Yes
                                                                             : MsgButton::Ok;
            box->Button(button)->click();
        });
    }

    const Pile mFirst = generatedPile(3000, 500);
    const Pile mSecond = generatedPile(2500, 500);
    std::vector<int> mAsked;
    std::function<void()> mInBox;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Routes, EndedPile, ::testing::ValuesIn(kRows), rowName);

TEST_P(EndedPile, ItsFilesKeepItWhateverIsSetForTheNextPile)
{
    const Row& row = GetParam();
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.name);
        mAsked.clear();
        Rig rig(Via::Com, fastMachineButtonByTest(), {mFirst, mSecond});
        rig.w().SetupDataRef().Remarks = QStringLiteral("First pile");
        rig.w().SetupDataRef().StartDepth = 100;
        answerBoxes(rig);
        rig.connect();
        rig.w().show();
        QTemporaryDir elsewhereFolder;
        ASSERT_TRUE(elsewhereFolder.isValid());
        const QString elsewhere = elsewhereFolder.filePath(QStringLiteral("pile1.pilx"));

        // The pile's file: its bytes, or the name it is to be written under.
        QString file;
        std::optional<RefusingFolders> refusing;
        if (row.pile == PileKind::OpenedFromFile) {
            file = QDir(dataFolder()).filePath(QStringLiteral("opened.pilx"));
            writeFourRowPile(file);
            rig.dialogs.thenFile(file);
            graph(rig).mfOpenClick();
            ASSERT_EQ(current(rig)->mFilePath, file);
        } else {
            if (row.pile == PileKind::Refused)
                refusing.emplace(QStringList{dataFolder()});
            graph(rig).mpBtnStart->Click();
            ASSERT_TRUE(waitUntil(
                [&] {
                    return samples(rig) == static_cast<int>(mFirst.size()) && !graph(rig).mbRecordOpen
                           && graph(rig).mbSaved == (row.pile == PileKind::Written);
                },
                120s))
                << samples(rig);
            ASSERT_TRUE(waitUntil(
                [&] { return rig.requests(isButtonCheck) >= 1 && !rig.w().mAcquisition.pausing; }, 60s));
            file = row.pile == PileKind::Written ? current(rig)->mFilePath : graph(rig).msUnwrittenName;
            ASSERT_FALSE(file.isEmpty());
        }
        const QByteArray pilx = fileBytes(file);
        const QByteArray pild = fileBytes(pildFileName(file));

        change.make(rig);
        if (HasFatalFailure())
            return;
        mAsked.clear();
        runRoute(rig, refusing, elsewhere);
        mInBox = {};
        if (HasFatalFailure())
            return;
        EXPECT_EQ(mAsked, row.asks);

        if (row.pile != PileKind::Refused) {
            EXPECT_EQ(fileBytes(file), pilx) << "the pile's files as they were";
            EXPECT_EQ(fileBytes(pildFileName(file)), pild);
            continue;
        }
        // Written as it ended: its own remarks, start depth and borehole
        // log, and every sample.
        EXPECT_EQ(graph(rig).mfUnsavedPileCount(), 0);
        const QString written = row.route == Route::ExitElsewhere ? elsewhere : file;
        TNVOXSetup settings;
        TPIn_Histogram soil;
        const auto read = readPressInFile(written, &soil, &settings);
        ASSERT_NE(read, nullptr) << qPrintable(written);
        EXPECT_EQ(settings.Remarks, QStringLiteral("First pile"));
        EXPECT_EQ(read->mStartDepth, 100);
        EXPECT_TRUE(soil.NValues().empty());
        ASSERT_EQ(read->GetCount(), static_cast<int>(mFirst.size()));
        for (int i = 0; i < read->GetCount(); ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            ASSERT_EQ(read->mUnits[k]->mDepth, mFirst[k].depth()) << "sample " << i;
            ASSERT_EQ(read->mUnits[k]->mTime, mFirst[k].time()) << "sample " << i;
        }
    }
}
