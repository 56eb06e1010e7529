#include "core/app/MsgBoxLayout.h"
#include "core/data/PInData.h"
#include "core/files/FormatDetect.h"
#include "core/files/PildWriter.h"
#include "core/files/PilxWriter.h"
#include "core/graph/DataLines.h"
#include "core/platform/Catalogue.h"
#include "core/platform/CodePage.h"
#include "core/platform/Folders.h"
#include "core/platform/TextFile.h"
#include "support/FailingSaveCalls.h"
#include "support/PileFiles.h"
#include "support/ScriptedDialogs.h"
#include "support/UserFolder.h"
#include "ui/graph/KsWinGraph.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

using namespace talvero;

namespace {

constexpr int kRows = 5;
// The last sample of a written pile: 12 min 34.9 s after the start.
constexpr int kLastTime = (12 * 60 + 34) * 10 + 9;

// A graph window on a main window of its own, in English, with the lines the
// main window gives it, in a user folder of its own.
class GraphFiles : public ::testing::Test {
protected:
    GraphFiles()
    {
        mMain.resize(1200, 800);
        mGraph = std::make_unique<TKsWin_Graph>(&mMain, &mMain, &mSetup, &mSoil, &mNow, &mSet, &mLinkMode,
                                                mDialogs);
        addMainLines(*mGraph->mpGraph, mSetup);
        addPptLines(*mGraph->mpPPTGraph, mSetup);
        mGraph->mfSetBaseTitle(QStringLiteral("T"));
        mGraph->mfSetLanguage(kLangEnglish);
    }

    TKsWin_Graph& g() { return *mGraph; }
    QString path(const char* name) const { return mDir.filePath(QString::fromLatin1(name)); }
    QString caption() const { return mMain.windowTitle(); }

    // A current press-in file of machine PX number 12, project "From file",
    // with a borehole log of one layer; rows every 0.5 m (every 1 cm in a
    // long file).
    QString writePile(const char* name, int rows = kRows, const QString& piler = QStringLiteral("PX"))
    {
        TNVOXSetup settings;
        settings.SetDefault(0);
        settings.PrjName = QStringLiteral("From file");
        TPIn_Data record;
        record.mPilerName = piler;
        record.mPilerNumber = QStringLiteral("12");
        for (int i = 0; i < rows; ++i) {
            const int time = i + 1 == rows ? kLastTime : i * 100;
            record.AddUnit(time, i * (rows > kRows ? 10 : 500));
            record.GetLastUnit()->mCur.mAcqTime = 1700000000 + i;
            EXPECT_TRUE(record.GetLastUnit()->SetItemValue(500, 30 + i));
            static_cast<void>(record.ApplyLoadedUnit());
        }
        record.mWaterTotal = 350.7;
        TPIn_Histogram soil;
        TPIn_Histogram::AddHGUnit(soil.Layers(), 0.0, 2.0, 0, 0, 1, QString(), true);
        const QString file = path(name);
        QString error;
        EXPECT_TRUE(::mfWritePilx(file, &record, settings, &soil, &error)) << qPrintable(error);
        return file;
    }

    QString writeText(const char* name, const QStringList& lines)
    {
        TextWriter out;
        for (const QString& line : lines)
            out.writeLine(line);
        const QString file = path(name);
        EXPECT_TRUE(out.save(file));
        return file;
    }

    // Answers the next box with a button and keeps its text.
    void answer(MsgButton button)
    {
        mDialogs.then([this, button](QDialog& d) {
            auto* box = qobject_cast<TKsWin_Msg*>(&d);
            ASSERT_NE(box, nullptr);
            mBoxTexts << box->mLbl1->text();
            box->Button(button)->click();
        });
    }

    bool open(const QString& file)
    {
        g().mpPileData = std::make_unique<TPIn_Data>();
        const bool loaded = g().mfLoadFile(file, mSetup, mSoil, g().mpPileData, true);
        g().mfSetSaved(true);
        return loaded;
    }

    void expectEmptyWindow()
    {
        EXPECT_FALSE(g().mpPileData);
        EXPECT_EQ(caption(), QStringLiteral("T - ( *.pilx )"));
        EXPECT_EQ(g().mlbTime->text(), QStringLiteral("00:00:00"));
        EXPECT_TRUE(g().mbSaved);
    }

    ScopedUserFolder mUser;
    QTemporaryDir mDir;
    ScriptedDialogs mDialogs;
    QWidget mMain;
    TNVOXSetup mSetup;
    TPIn_Histogram mSoil;
    StatusList mNow;
    StatusList mSet;
    int mLinkMode = 0;
    std::unique_ptr<TKsWin_Graph> mGraph;
    QStringList mBoxTexts;
};

const TDraw_Line* lineOf(const TDraw_Graph& graph, int itemId)
{
    for (const auto& line : graph.mLines) {
        if (line->ItemId() == itemId)
            return line.get();
    }
    return nullptr;
}

QString damaged()
{
    return catalogueText(kLangEnglish, 2002);
}

} // namespace

TEST_F(GraphFiles, OpeningACurrentFileShowsItsRecordCaptionLabelsAndLines)
{
    const QString file = writePile("pile.pilx");
    mDialogs.thenFile(file);
    g().mfOpenClick();
    ASSERT_TRUE(g().mpPileData);
    EXPECT_EQ(g().mpPileData->GetCount(), kRows);
    EXPECT_EQ(g().mpPileData->mFilePath, file);
    EXPECT_EQ(caption(), QStringLiteral("T - ( ") + file + QStringLiteral(" )"));
    EXPECT_EQ(g().mlbTime->text(), QStringLiteral("00:12:34  350L"));
    EXPECT_TRUE(g().mbSaved);
    // The file's settings and borehole log are the window's now.
    EXPECT_EQ(mSetup.PrjName, QStringLiteral("From file"));
    EXPECT_EQ(mSoil.Layers().size(), 1u);
    // Labels at 1 m and 2 m, and the lines of the record.
    ASSERT_EQ(g().mpPileData->mTimeLabels.size(), 2u);
    EXPECT_EQ(g().mpPileData->mTimeLabels[0].mDepth, 100);
    EXPECT_FALSE(g().mpPileData->mWaterLabels.empty());
    const TDraw_Line* force = lineOf(*g().mpGraph, 500);
    ASSERT_NE(force, nullptr);
    EXPECT_EQ(force->mPoints.size(), 201u);
    EXPECT_FALSE(g().mpPPTGraph->mLines.front()->mPoints.empty()) << "the PPT lines were rebuilt";
    EXPECT_FALSE(g().mpProgressBox) << "the progress box lives only during the read";
    EXPECT_TRUE(g().acceptDrops());
    EXPECT_EQ(mDialogs.shown(), 0);
}

TEST_F(GraphFiles, OpeningADescriptionFileTakesItsRowsAsThePointsOfTheLines)
{
    const QString file = writeText("drawn.pild", {});
    {
        // A description file as the window writes it, from lines of its own.
        g().mpPileData = std::make_unique<TPIn_Data>();
        TDraw_Line* time = const_cast<TDraw_Line*>(lineOf(*g().mpGraph, 300));
        TDraw_Line* force = const_cast<TDraw_Line*>(lineOf(*g().mpGraph, 500));
        ASSERT_TRUE(time && force);
        time->mPoints = {{1, 0, 0}, {1, 1, 10}, {1, 2, 20}};
        force->mPoints = {{1, 0, 30}, {0, 1, 0}, {1, 2, 32}};
        QString error;
        ASSERT_TRUE(g().mfWritePild(file, g().mpPileData.get(), true, &error)) << qPrintable(error);
        g().mpPileData.reset();
    }
    ASSERT_TRUE(open(file));
    EXPECT_EQ(caption(), QStringLiteral("T - ( ") + file + QStringLiteral(" )"));
    const TDraw_Line* force = lineOf(*g().mpGraph, 500);
    const std::vector<TLineData> expected = {{1, 0, 30}, {0, 1, -1}, {1, 2, 32}};
    EXPECT_EQ(force->mPoints, expected);
}

TEST_F(GraphFiles, OpeningAnOlderFileWritesEachPileAndShowsTheLast)
{
    QStringList lines = {"[ATUNYU_DATA_MODE]1", "[FILE FORMAT VERSION]0"};
    auto row = [](int depthCm, int inForce, int inTime) {
        QStringList cols(50, QStringLiteral("0"));
        cols[0] = QString::number(depthCm);
        cols[1] = QString::number(inForce);
        cols[21] = QString::number(inTime);
        return cols.join(QLatin1Char(','));
    };
    for (int pile = 1; pile <= 2; ++pile)
        lines += QStringList{"[INI_START]",  "[INI_END]",           "[GRAPH_START]",
                             row(10, 40, 1), row(20, 41 + pile, 5), "[GRAPH_END]"};
    const QString file = writeText("two.pil", lines);
    ASSERT_EQ(DetectPressInFormat(file).dataMode, 1);
    ASSERT_TRUE(open(file));
    EXPECT_TRUE(QFile::exists(path("two_P01.pilx")));
    EXPECT_TRUE(QFile::exists(path("two_P02.pilx")));
    EXPECT_EQ(g().mpPileData->mFilePath, path("two_P02.pilx"));
    EXPECT_EQ(caption(), QStringLiteral("T - ( ") + path("two_P02.pilx") + QStringLiteral(" )"));
}

TEST_F(GraphFiles, PilesOfAFileInAFolderThatCannotBeWrittenGoToTheDataFolder)
{
    QStringList lines = {"[ATUNYU_DATA_MODE]1", "[FILE FORMAT VERSION]0"};
    for (int pile = 1; pile <= 2; ++pile)
        lines += QStringList{"[INI_START]", "[INI_END]", "[GRAPH_START]", "10,40", "20,41", "[GRAPH_END]"};
    ASSERT_TRUE(QDir(mDir.path()).mkdir(QStringLiteral("cd")));
    const QString file = writeText("cd/two.pil", lines);
    // A folder nobody may write to, even root: a read-only medium.
    const QString folder = path("cd");
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder}) != 0)
        GTEST_SKIP() << "this file system cannot make a folder read-only";
    struct Unlock {
        QString folder;
        ~Unlock() { QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder}); }
    } unlock{folder};

    answer(MsgButton::Ok);
    ASSERT_TRUE(open(file));
    const QString data = dataFolder();
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("/two_P01.pilx")));
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("/two_P02.pilx")));
    EXPECT_FALSE(QFile::exists(path("cd/two_P01.pilx")));
    ASSERT_EQ(mBoxTexts.size(), 1) << "the user is told where the piles went";
    EXPECT_TRUE(mBoxTexts[0].contains(QStringLiteral("The converted files were saved in this folder:")));
    EXPECT_TRUE(mBoxTexts[0].contains(QDir::toNativeSeparators(data))) << qPrintable(mBoxTexts[0]);
}

TEST_F(GraphFiles, OpeningAnOldTextFileShowsTheWrittenFile)
{
    const QString source = path("old.gdt");
    {
        const QString row = QStringLiteral("%1 %2 %3%4%5:%6:%7")
                                .arg(QStringLiteral("2.00"), -5)
                                .arg(QStringLiteral("12.5"), 6)
                                .arg(QStringLiteral("0"), 6)
                                .arg(QString(), 25)
                                .arg(QStringLiteral("13"), 2)
                                .arg(QStringLiteral("05"), 2)
                                .arg(QStringLiteral("09"), 2);
        const auto bytes = encodeCp932(QStringLiteral("title:t\r\nend\r\n") + row + QStringLiteral("\r\n"));
        ASSERT_TRUE(bytes);
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(*bytes);
    }
    ASSERT_TRUE(open(source));
    EXPECT_EQ(g().mpPileData->mFilePath, path("old_P01.pilx"));
    EXPECT_EQ(caption(), QStringLiteral("T - ( ") + path("old_P01.pilx") + QStringLiteral(" )"));
    EXPECT_FALSE(lineOf(*g().mpGraph, 500)->mPoints.empty());
}

TEST_F(GraphFiles, ATextFileIsNoPressInDataAndEmptiesTheWindow)
{
    ASSERT_TRUE(open(writePile("pile.pilx")));
    mSetup.PrjName = QStringLiteral("Mine");
    const QString text = writeText("notes.txt", {"just a note"});
    answer(MsgButton::Close);
    mDialogs.thenFile(text);
    g().mfOpenClick();
    ASSERT_EQ(mBoxTexts.size(), 1);
    EXPECT_TRUE(mBoxTexts[0].contains(damaged())) << qPrintable(mBoxTexts[0]);
    expectEmptyWindow();
    TNVOXSetup defaults;
    defaults.SetDefault(0);
    EXPECT_EQ(mSetup.PrjName, defaults.PrjName) << "the project information is reset";
    EXPECT_TRUE(mSoil.Layers().empty());
    EXPECT_TRUE(lineOf(*g().mpGraph, 500)->mPoints.empty());
}

// A file cut short shows the rows it holds, with the head's totals of those
// rows, and says that it is damaged.
TEST_F(GraphFiles, ACutFileShowsWhatItHoldsAndSaysItIsDamaged)
{
    const QString whole = writePile("long.pilx", 3000);
    QFile file(whole);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() / 2));
    file.close();

    answer(MsgButton::Close);
    mDialogs.thenFile(whole);
    g().mfOpenClick();
    ASSERT_EQ(mBoxTexts.size(), 1);
    EXPECT_TRUE(mBoxTexts[0].contains(damaged())) << qPrintable(mBoxTexts[0]);
    ASSERT_TRUE(g().mpPileData);
    const int rows = g().mpPileData->GetCount();
    EXPECT_GT(rows, 100);
    EXPECT_LT(rows, 3000);
    EXPECT_EQ(caption(), QStringLiteral("T - ( ") + whole + QStringLiteral(" )"));
    // Rows every 10 s; the whole pile's 00:12:34 and 350 L are not claimed.
    const int seconds = (rows - 1) * 10;
    EXPECT_EQ(g().mlbTime->text(),
              QString::asprintf("%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60));
    EXPECT_EQ(lineOf(*g().mpGraph, 500)->mPoints.empty(), false);
    EXPECT_TRUE(g().mbSaved);

    // Printed, it gives the page of what it holds, after the same message.
    auto page = std::make_unique<TPIn_Data>();
    TNVOXSetup pageSettings = mSetup;
    TPIn_Histogram pageSoil;
    answer(MsgButton::Close);
    EXPECT_TRUE(g().mfLoadForPrint(whole, pageSettings, pageSoil, page, true, false));
    ASSERT_EQ(mBoxTexts.size(), 2);
    EXPECT_TRUE(mBoxTexts[1].contains(damaged())) << qPrintable(mBoxTexts[1]);
    EXPECT_EQ(page->GetCount(), rows);
}

// A current file cut inside its item list (inside a character or between
// two) is read as it is and said to be damaged, with the file and the line
// where reading stopped: it is never converted, so nothing is written beside
// it and the caption names the file that was opened.
TEST_F(GraphFiles, ACutFileIsNeverConvertedAndTheMessageNamesWhereReadingStopped)
{
    QFile golden(QStringLiteral(TALVERO_SOURCE_DIR "/tests/core/files/golden/default.pilx"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QByteArray bytes = golden.readAll();
    const qsizetype names = bytes.indexOf("[ITEMLIST_START]\r\n") + 18;
    ASSERT_GT(names, 18);
    ASSERT_GE(static_cast<unsigned char>(bytes[names]), 0xE0)
        << "the item names start with a character of three bytes";
    const int line = static_cast<int>(bytes.left(names).count('\n')) + 1;
    for (const int inside : {1, 2, 3}) {
        SCOPED_TRACE(inside);
        const QString file = path("cut.pilx");
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(bytes.left(names + inside)), names + inside);
        }
        mBoxTexts.clear();
        answer(MsgButton::Close);
        mDialogs.thenFile(file);
        g().mfOpenClick();
        ASSERT_EQ(mBoxTexts.size(), 1);
        EXPECT_EQ(mBoxTexts[0], damaged() + QLatin1Char('\n') + QDir::toNativeSeparators(file)
                                    + QStringLiteral("\nReading stopped at line %1.").arg(line));
        EXPECT_FALSE(QFile::exists(path("cut_P01.pilx")));
        EXPECT_EQ(QDir(mDir.path()).entryList(QDir::Files), QStringList{QStringLiteral("cut.pilx")});
        ASSERT_TRUE(g().mpPileData);
        EXPECT_EQ(g().mpPileData->mFilePath, file);
        EXPECT_EQ(caption(), QStringLiteral("T - ( ") + file + QStringLiteral(" )"));
    }
}

// A file that does not exist is not found, not damaged, and the window keeps
// what it shows; a comparison load of one shows nothing.
TEST_F(GraphFiles, AMissingFileIsReportedAsNotFound)
{
    const QString kept = writePile("pile.pilx");
    ASSERT_TRUE(open(kept));
    const QString missing = path("gone.pilx");
    answer(MsgButton::Close);
    g().mfOpenStartupFile(missing);
    answer(MsgButton::Close);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(missing)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&g(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&g(), &drop);

    ASSERT_EQ(mBoxTexts.size(), 2);
    for (const QString& text : mBoxTexts) {
        EXPECT_TRUE(text.startsWith(catalogueText(kLangEnglish, 71))) << qPrintable(text);
        EXPECT_TRUE(text.contains(missing)) << qPrintable(text);
        EXPECT_FALSE(text.contains(damaged())) << qPrintable(text);
    }
    ASSERT_TRUE(g().mpPileData);
    EXPECT_EQ(g().mpPileData->mFilePath, kept);
    EXPECT_EQ(g().mpPileData->GetCount(), kRows);
    EXPECT_EQ(mSetup.PrjName, QStringLiteral("From file")) << "the project information stays";

    auto compare = std::make_unique<TPIn_Data>();
    EXPECT_FALSE(g().mfLoadFile(missing, mSetup, mSoil, compare, false));
    EXPECT_EQ(mDialogs.shown(), 2);
}

TEST_F(GraphFiles, CancelDuringALongReadLeavesNoRecord)
{
    const QString file = writePile("long.pilx", 5000);
    bool mainDisabled = false;
    bool boxEnabled = false;
    QString boxText;
    QTimer::singleShot(0, [&] {
        // Inside the reader's first pause for the user interface.
        ASSERT_TRUE(g().mpProgressBox);
        mainDisabled = !mMain.isEnabled();
        boxEnabled = g().mpProgressBox->isEnabled() && g().mpProgressBox->isVisible();
        boxText = g().mpProgressBox->mLbl1->text();
        g().mpProgressBox->Button(MsgButton::Cancel)->click();
    });
    mDialogs.thenFile(file);
    g().mfOpenClick();
    EXPECT_TRUE(mainDisabled);
    EXPECT_TRUE(boxEnabled);
    EXPECT_TRUE(boxText.contains(QStringLiteral("Opening the file. 0"))) << qPrintable(boxText);
    expectEmptyWindow();
    EXPECT_TRUE(mMain.isEnabled());
    EXPECT_FALSE(g().mpProgressBox);
    EXPECT_EQ(mDialogs.shown(), 0) << "a cancelled read shows no message";
    // The notices the box posted as it went find no load to cancel.
    QApplication::sendPostedEvents();
    EXPECT_TRUE(g().mbSaved);
}

// The main window is disabled once for a long read and enabled once after
// it: toggling it at every pause would repaint every window twice per pause.
TEST_F(GraphFiles, ALongReadDisablesTheMainWindowOnceAndRestoresIt)
{
    const QString file = writePile("long.pilx", 5000);
    struct EnableCounter : QObject {
        int changes = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::EnabledChange)
                ++changes;
            return false;
        }
    } counter;
    mMain.installEventFilter(&counter);
    int pauses = 0;
    bool disabledAtEveryPause = true;
    // Fires at every pause of the read for the user interface.
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!g().mpProgressBox)
            return;
        ++pauses;
        disabledAtEveryPause = disabledAtEveryPause && !mMain.isEnabled();
    });
    watch.start();
    mDialogs.thenFile(file);
    g().mfOpenClick();
    mMain.removeEventFilter(&counter);

    ASSERT_TRUE(g().mpPileData);
    EXPECT_EQ(g().mpPileData->GetCount(), 5000);
    EXPECT_GE(pauses, 2);
    EXPECT_TRUE(disabledAtEveryPause);
    EXPECT_EQ(counter.changes, 2) << "disabled once, enabled once";
    EXPECT_TRUE(mMain.isEnabled());
}

TEST_F(GraphFiles, ALoadRightAfterAnotherIsNotCancelledByTheFirstBox)
{
    // The first box posts its hiding as it goes; the second read runs before
    // that notice is handled and must not take it for its own Cancel.
    const QString file = writePile("long.pilx", 3000);
    ASSERT_TRUE(open(file));
    ASSERT_TRUE(open(file));
    EXPECT_EQ(g().mpPileData->GetCount(), 3000);
}

TEST_F(GraphFiles, DroppingFilesOpensOnlyTheFirst)
{
    const QString first = writePile("first.pilx");
    const QString second = writePile("second.pilx");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second), QUrl::fromLocalFile(second)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&g(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&g(), &drop);
    ASSERT_TRUE(g().mpPileData);
    EXPECT_EQ(g().mpPileData->mFilePath, first);

    // An unsaved record is offered for saving first; Cancel keeps it.
    g().mfSetSaved(false);
    answer(MsgButton::Cancel);
    data.setUrls({QUrl::fromLocalFile(second)});
    QDropEvent again(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&g(), &again);
    EXPECT_EQ(g().mpPileData->mFilePath, first);
}

TEST_F(GraphFiles, OpenAsksToSaveFirstAndSetsTheLinkFilter)
{
    ASSERT_TRUE(open(writePile("pile.pilx")));
    g().mfSetSaved(false);
    answer(MsgButton::Cancel);
    g().mfOpenClick();
    EXPECT_TRUE(mDialogs.fileDialogs.empty()) << "Cancel in the save question stops before the chooser";

    // No: the chooser runs; while linked with the filter of every kind, and
    // always with the temporary logs an earlier run left.
    mLinkMode = 2;
    answer(MsgButton::No);
    mDialogs.thenFile(QString());
    g().mfOpenClick();
    ASSERT_EQ(mDialogs.fileDialogs.size(), 1u);
    EXPECT_EQ(mDialogs.fileDialogs[0].filter,
              catalogueText(kLangEnglish, 6505) + QLatin1Char('|') + catalogueText(kLangEnglish, 83));
    EXPECT_TRUE(g().mpPileData) << "a cancelled chooser keeps the record";

    // A chosen file that does not exist changes nothing either.
    mDialogs.thenFile(path("gone.pilx"));
    g().mfSetSaved(true);
    g().mfOpenClick();
    EXPECT_TRUE(g().mpPileData);
}

TEST_F(GraphFiles, ComparisonLoadsFillOnlyTheirOwnRecord)
{
    ASSERT_TRUE(open(writePile("mine.pilx")));
    mSetup.PrjName = QStringLiteral("Mine");
    mSoil.Clear(0);
    const QString shownCaption = caption();
    TPIn_Data* mine = g().mpPileData.get();

    auto comparison = std::make_unique<TPIn_Data>();
    ASSERT_TRUE(g().mfLoadFile(writePile("other.pilx", 3), mSetup, mSoil, comparison, false));
    EXPECT_EQ(comparison->GetCount(), 3);
    EXPECT_EQ(mSetup.PrjName, QStringLiteral("Mine")) << "the comparison file's settings stay aside";
    EXPECT_TRUE(mSoil.Layers().empty()) << "and so does its borehole log";
    EXPECT_EQ(g().mpPileData.get(), mine);
    EXPECT_EQ(caption(), shownCaption);
    EXPECT_EQ(lineOf(*g().mpGraph, 500)->mPoints.size(), 201u);

    // A file that is no press-in data fails and touches nothing.
    auto notes = std::make_unique<TPIn_Data>();
    EXPECT_FALSE(g().mfLoadFile(writeText("notes.txt", {"x"}), mSetup, mSoil, notes, false));
    EXPECT_EQ(mDialogs.shown(), 0);
    EXPECT_EQ(g().mpPileData.get(), mine);
    EXPECT_EQ(mSetup.PrjName, QStringLiteral("Mine"));
    EXPECT_EQ(caption(), shownCaption);
    EXPECT_EQ(lineOf(*g().mpGraph, 500)->mPoints.size(), 201u);
}

TEST_F(GraphFiles, BindingAppendsOnlyAgreedCurrentRows)
{
    ASSERT_TRUE(open(writePile("first.pilx")));
    const QString caption0 = caption();
    mSetup.PrjName = QStringLiteral("Mine");
    auto expectUnchanged = [&](const char* what) {
        EXPECT_EQ(g().mpPileData->GetCount(), kRows) << what;
        EXPECT_EQ(g().mpPileData->mLastTime, kLastTime) << what;
        EXPECT_EQ(mSetup.PrjName, QStringLiteral("Mine")) << what;
        EXPECT_EQ(mSoil.Layers().size(), 1u) << what;
        EXPECT_EQ(caption(), caption0) << what;
    };
    g().mpPileData->MarkResume();

    // Another machine, and No.
    answer(MsgButton::No);
    EXPECT_FALSE(g().mfBindFile(writePile("other.pilx", 3, QStringLiteral("PY")), mSetup, mSoil,
                                g().mpPileData, true));
    ASSERT_EQ(mBoxTexts.size(), 1);
    EXPECT_TRUE(mBoxTexts[0].contains(QStringLiteral("Current file(PX/12) Selected file(PY/12)")))
        << qPrintable(mBoxTexts[0]);
    expectUnchanged("other machine");

    // A file that names no machine, and No after the read.
    QString text;
    ASSERT_TRUE(readTextFile(writePile("anonymous.pilx", 3), TextFallback::Utf8, &text));
    QStringList lines = splitLines(text);
    lines.removeIf([](const QString& l) { return l.startsWith(QStringLiteral("[PILER ")); });
    const QString anonymous = writeText("anonymous.pilx", lines);
    answer(MsgButton::No);
    EXPECT_FALSE(g().mfBindFile(anonymous, mSetup, mSoil, g().mpPileData, true));
    EXPECT_TRUE(mBoxTexts[1].contains(QStringLiteral("Selected file(<Unregistered>/<Unregistered>)")));
    expectUnchanged("no machine");

    // An older layout, and a file that is no press-in data: refused.
    const QString older =
        writeText("old.rap", {"[ATUNYU_DATA_MODE]2", "[FILE FORMAT VERSION]6", "[GRAPH_START]", "1,2,3"});
    ASSERT_EQ(DetectPressInFormat(older).dataMode, 2);
    for (const QString& file : {older, writeText("notes.txt", {"x"})}) {
        answer(MsgButton::Close);
        EXPECT_FALSE(g().mfBindFile(file, mSetup, mSoil, g().mpPileData, true)) << qPrintable(file);
        EXPECT_TRUE(mBoxTexts.last().contains(damaged()));
        expectUnchanged("refused");
    }

    // The same machine binds at once and the window shows the longer pile.
    ASSERT_TRUE(g().mfBindFile(writePile("second.pilx", 3), mSetup, mSoil, g().mpPileData, true));
    EXPECT_EQ(g().mpPileData->GetCount(), kRows + 3);
    EXPECT_EQ(g().mpPileData->mLastTime, kLastTime + kLastTime);
    EXPECT_EQ(g().mlbTime->text().left(8), QStringLiteral("00:25:09"));
    EXPECT_EQ(g().mpPileData->mTimeLabels.size(), 3u);
    EXPECT_EQ(mSetup.PrjName, QStringLiteral("Mine")) << "binding reads rows only";
}

TEST_F(GraphFiles, ABoundRecordIsUnsavedAndIsSavedBesideItsFirstFileNeverOverIt)
{
    const QString first = writePile("first.pilx");
    ASSERT_TRUE(open(first));
    QFile firstFile(first);
    ASSERT_TRUE(firstFile.open(QIODevice::ReadOnly));
    const QByteArray firstBytes = firstFile.readAll();
    firstFile.close();
    const auto firstUnchanged = [&] {
        QFile f(first);
        return f.open(QIODevice::ReadOnly) && f.readAll() == firstBytes;
    };

    mDialogs.thenFile(writePile("second.pilx", 3));
    g().mfBindingClick(nullptr);
    ASSERT_EQ(g().mpPileData->GetCount(), kRows + 3);
    EXPECT_FALSE(g().mbSaved) << "the record holds more than the file it was read from";
    EXPECT_EQ(g().mpPileData->mFilePath, first);

    // The save question of Exit, Open and Initialize: Yes goes through Save
    // as, which proposes a name beside the first file; cancelled, the caller
    // stops and nothing is written.
    answer(MsgButton::Yes);
    mDialogs.thenFile(QString());
    EXPECT_EQ(g().mfAskSave(), KS_RESULT_CANCEL);
    EXPECT_EQ(mDialogs.fileDialogs.back().fileName, QStringLiteral("first_bound.pilx"));
    EXPECT_EQ(QDir(mDialogs.fileDialogs.back().folder), QDir(mDir.path()));
    EXPECT_FALSE(g().mbSaved);

    // Save does the same; the name taken, the bound record is written there
    // and goes on under it.
    mDialogs.thenFile(path("first_bound.pilx"));
    g().mfSaveClick(g().mpDropBtns[2]);
    EXPECT_TRUE(g().mbSaved);
    EXPECT_EQ(g().mpPileData->mFilePath, path("first_bound.pilx"));
    const size_t dialogs = mDialogs.fileDialogs.size();
    g().mfSetSaved(false);
    g().mfSaveClick(g().mpDropBtns[2]);
    EXPECT_EQ(mDialogs.fileDialogs.size(), dialogs) << "its own file now: saved without asking";

    TNVOXSetup settings;
    settings.SetDefault(0);
    TPIn_Histogram soil;
    auto bound = std::make_unique<TPIn_Data>();
    ASSERT_TRUE(g().mfLoadFile(path("first_bound.pilx"), settings, soil, bound, false));
    EXPECT_EQ(bound->GetCount(), kRows + 3);
    EXPECT_TRUE(firstUnchanged());

    // A second binding of the same first file proposes the next free name.
    ASSERT_TRUE(open(first));
    mDialogs.thenFile(path("second.pilx"));
    g().mfBindingClick(nullptr);
    answer(MsgButton::Yes);
    mDialogs.thenFile(QString());
    EXPECT_EQ(g().mfAskSave(), KS_RESULT_CANCEL);
    EXPECT_EQ(mDialogs.fileDialogs.back().fileName, QStringLiteral("first_bound2.pilx"));
    EXPECT_TRUE(firstUnchanged());
}

// Binding a file cut inside its rows binds the whole rows before the cut and
// says the file is damaged; binding a missing file says it was not found.
TEST_F(GraphFiles, BindingACutFileBindsWhatItHoldsAndSaysItIsDamaged)
{
    ASSERT_TRUE(open(writePile("first.pilx")));
    g().mpPileData->MarkResume();
    const QString part = writePile("part.pilx", 300);
    QFile file(part);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() / 2));
    file.close();
    answer(MsgButton::Close);
    EXPECT_TRUE(g().mfBindFile(part, mSetup, mSoil, g().mpPileData, true));
    ASSERT_EQ(mBoxTexts.size(), 1);
    EXPECT_TRUE(mBoxTexts[0].contains(damaged())) << qPrintable(mBoxTexts[0]);
    const int rows = g().mpPileData->GetCount() - kRows;
    EXPECT_GT(rows, 10);
    EXPECT_LT(rows, 300);

    answer(MsgButton::Close);
    EXPECT_FALSE(g().mfBindFile(path("gone.pilx"), mSetup, mSoil, g().mpPileData, true));
    ASSERT_EQ(mBoxTexts.size(), 2);
    EXPECT_TRUE(mBoxTexts[1].startsWith(catalogueText(kLangEnglish, 71))) << qPrintable(mBoxTexts[1]);
    EXPECT_EQ(g().mpPileData->GetCount(), kRows + rows);
}

TEST_F(GraphFiles, LoadsForPrintingNeverPrintAnUnrecognisedFile)
{
    auto page = std::make_unique<TPIn_Data>();
    TNVOXSetup pageSettings = mSetup;
    TPIn_Histogram pageSoil;
    answer(MsgButton::Close);
    EXPECT_FALSE(
        g().mfLoadForPrint(writeText("notes.txt", {"x"}), pageSettings, pageSoil, page, true, false));
    EXPECT_TRUE(mBoxTexts.last().contains(damaged()));

    mSetup.StartDepth = 150;
    page = std::make_unique<TPIn_Data>();
    ASSERT_TRUE(g().mfLoadForPrint(writePile("pile.pilx"), pageSettings, pageSoil, page, true, true));
    EXPECT_EQ(page->mStartDepth, 150) << "the window's own start depth";
    // Graph depths from 1.5 m: marks at 2 and 3 m, then the time since.
    ASSERT_EQ(page->mTimeLabels.size(), 3u);
    EXPECT_EQ(page->mTimeLabels[0].mDepth, 200);
    EXPECT_EQ(page->mTimeLabels[1].mDepth, 300);
    EXPECT_EQ(pageSettings.PrjName, QStringLiteral("From file"));
    EXPECT_FALSE(g().mpPileData) << "the window keeps its own record";
}

TEST_F(GraphFiles, SaveQuestionAnswers)
{
    EXPECT_EQ(g().mfAskSave(), 0) << "no record: nothing to ask";
    ASSERT_TRUE(open(writePile("pile.pilx")));
    EXPECT_EQ(g().mfAskSave(), 0) << "a record just read is saved";
    const QString file = g().mpPileData->mFilePath;
    ASSERT_TRUE(QFile::remove(file));
    g().mfSetSaved(false);

    answer(MsgButton::Cancel);
    EXPECT_EQ(g().mfAskSave(), KS_RESULT_CANCEL);
    answer(MsgButton::No);
    EXPECT_EQ(g().mfAskSave(), KS_RESULT_NO);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(pildFileName(file)));
    EXPECT_FALSE(g().mbSaved);
    EXPECT_TRUE(mBoxTexts[0].contains(QStringLiteral("Do you want to save?")));

    answer(MsgButton::Yes);
    EXPECT_EQ(g().mfAskSave(), KS_RESULT_YES);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(QFile::exists(pildFileName(file)));
    EXPECT_TRUE(g().mbSaved);
    EXPECT_EQ(g().mfAskSave(), 0);

    // A description file's record is saved as one only.
    g().mpPileData->mFilePath = path("drawn.pild");
    g().mfSetSaved(false);
    answer(MsgButton::Yes);
    EXPECT_EQ(g().mfAskSave(), KS_RESULT_YES);
    EXPECT_TRUE(QFile::exists(path("drawn.pild")));
    EXPECT_FALSE(QFile::exists(path("drawn.pilx")));
    EXPECT_EQ(caption(), QStringLiteral("T - ( ") + path("drawn.pild") + QStringLiteral(" )"));
}

TEST_F(GraphFiles, AFailingSaveIsShownAndTheRecordStaysUnsaved)
{
    ASSERT_TRUE(open(writePile("pile.pilx")));
    const QString blocked = path("missing/folder/pile.pilx");
    g().mpPileData->mFilePath = blocked;
    g().mfSetSaved(false);

    // From the save question: the failure is shown and counts as Cancel, so
    // that nothing goes on to replace or close the record.
    answer(MsgButton::Yes);
    answer(MsgButton::Ok);
    EXPECT_EQ(g().mfAskSave(), KS_RESULT_CANCEL);
    ASSERT_EQ(mBoxTexts.size(), 2);
    EXPECT_TRUE(mBoxTexts[1].contains(QStringLiteral("The file could not be saved.")))
        << qPrintable(mBoxTexts[1]);
    EXPECT_TRUE(mBoxTexts[1].contains(QStringLiteral("missing/folder/pile.pild")))
        << qPrintable(mBoxTexts[1]);
    EXPECT_FALSE(g().mbSaved);
    EXPECT_EQ(g().mpPileData->mFilePath, blocked);

    // From Save: the .pild is written, the .pilx is not; still unsaved, and
    // the record keeps its name.
    ASSERT_TRUE(QDir().mkpath(path("missing/folder")));
    ASSERT_TRUE(QDir().mkpath(blocked)); // a folder where the .pilx should go
    answer(MsgButton::Ok);
    g().mpDropBtns[2]->Click();
    EXPECT_TRUE(mBoxTexts.last().contains(QStringLiteral("The file could not be saved.")));
    EXPECT_FALSE(g().mbSaved);
    EXPECT_EQ(g().mpPileData->mFilePath, blocked);
    EXPECT_EQ(caption(), QStringLiteral("T - ( ") + path("pile.pilx") + QStringLiteral(" )"));
}

TEST_F(GraphFiles, SaveAndSaveAsWriteTheFilesOfTheRecordsKind)
{
    ASSERT_TRUE(open(writePile("pile.pilx")));
    const QString standing = g().msdSave.filter;
    EXPECT_EQ(standing, catalogueText(kLangEnglish, 2205));

    // Save as with a .pilx name: both files; the .pilx names the record.
    mDialogs.thenFile(path("copy.pilx"));
    g().mfSetSaved(false);
    g().mpDropBtns[3]->Click();
    ASSERT_EQ(mDialogs.fileDialogs.size(), 1u);
    EXPECT_EQ(mDialogs.fileDialogs[0].filter, catalogueText(kLangEnglish, 2209));
    EXPECT_EQ(g().msdSave.filter, standing);
    EXPECT_TRUE(QFile::exists(path("copy.pilx")));
    EXPECT_TRUE(QFile::exists(path("copy.pild")));
    EXPECT_EQ(g().mpPileData->mFilePath, path("copy.pilx"));
    EXPECT_EQ(caption(), QStringLiteral("T - ( ") + path("copy.pilx") + QStringLiteral(" )"));
    EXPECT_TRUE(g().mbSaved);

    // A record read from a description file: Save and Save as write .pild only.
    g().mpPileData->mFilePath = path("drawn.pild");
    g().mpDropBtns[2]->Click();
    EXPECT_TRUE(QFile::exists(path("drawn.pild")));
    EXPECT_FALSE(QFile::exists(path("drawn.pilx")));
    mDialogs.thenFile(path("drawn2.pild"));
    g().mpDropBtns[3]->Click();
    EXPECT_EQ(mDialogs.fileDialogs[1].filter, catalogueText(kLangEnglish, 2208));
    EXPECT_TRUE(QFile::exists(path("drawn2.pild")));
    EXPECT_FALSE(QFile::exists(path("drawn2.pilx")));
    EXPECT_EQ(g().mpPileData->mFilePath, path("drawn2.pild"));

    // Save as cancelled writes nothing.
    mDialogs.thenFile(QString());
    g().mpDropBtns[3]->Click();
    EXPECT_EQ(QDir(mDir.path()).entryList(QDir::Files).size(), 5);

    // Save of a record without a name uses the automatic names.
    g().mpPileData->mFilePath.clear();
    g().mpPileData->mStartDateTime = QDate(1899, 12, 30).daysTo(QDate(2024, 1, 31)) + 52205 / 86400.0;
    g().mfSetSaved(false);
    g().mpDropBtns[2]->Click();
    const QString automatic = dataFolder() + QStringLiteral("/20240131143005.pilx");
    EXPECT_TRUE(QFile::exists(automatic));
    EXPECT_TRUE(QFile::exists(pildFileName(automatic)));
    EXPECT_EQ(g().mpPileData->mFilePath, automatic);
    EXPECT_TRUE(g().mbSaved);
    EXPECT_FALSE(g().mpnDropBar->isVisible());
}

// Save as onto a folder that cannot be flushed after the files are renamed
// into place: the pair is saved and the record with it, and the box says
// that the disk did not confirm it, naming the files and the reason.
TEST_F(GraphFiles, SaveAsWhereTheFolderCannotBeFlushedSavesAndWarns)
{
    ASSERT_TRUE(open(writePile("pile.pilx")));
    g().mfSetSaved(false);
    mDialogs.thenFile(path("copy.pilx"));
    answer(MsgButton::Ok);
    {
        FailingSaveCalls folderNotFlushed(FailingSaveCalls::Step::FlushFolder, EIO);
        g().mpDropBtns[3]->Click();
    }
    EXPECT_TRUE(g().mbSaved);
    EXPECT_EQ(g().mpPileData->mFilePath, path("copy.pilx"));
    const std::unique_ptr<TPIn_Data> read = readPressInFile(path("copy.pilx"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetCount(), kRows);
    EXPECT_TRUE(QFile::exists(path("copy.pild")));
    ASSERT_EQ(mBoxTexts.size(), 1);
    EXPECT_TRUE(mBoxTexts[0].startsWith(catalogueText(kLangEnglish, 99))) << qPrintable(mBoxTexts[0]);
    for (const char* file : {"copy.pild", "copy.pilx"})
        EXPECT_TRUE(mBoxTexts[0].contains(path(file))) << qPrintable(mBoxTexts[0]);
    EXPECT_TRUE(mBoxTexts[0].contains(QStringLiteral("Input/output error"))) << qPrintable(mBoxTexts[0]);
}

TEST_F(GraphFiles, AutomaticNamesAndTheAddToGraphQuestion)
{
    g().msLogName = path("TMPDATA20240131143005");
    g().mpPileData = std::make_unique<TPIn_Data>();
    g().mpPileData->mStartDateTime = QDate(1899, 12, 30).daysTo(QDate(2024, 1, 31)) + 52205 / 86400.0;
    const QString folder = dataFolder();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    for (const QString& given : {QString(), g().msLogName}) {
        QString name = given;
        g().mfMakePilxFileName(1, name);
        EXPECT_EQ(name, folder + QStringLiteral("/20240131143005.pilx"));
        name = given;
        g().mfMakePildFileName(1, name);
        EXPECT_EQ(name, folder + QStringLiteral("/20240131143005.pild"));
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
    QString other = path("elsewhere.pilx");
    g().mfMakePilxFileName(1, other);
    EXPECT_EQ(other, path("elsewhere.pilx"));
    QString kept;
    g().mfMakePilxFileName(0, kept);
    EXPECT_TRUE(kept.isEmpty());

    answer(MsgButton::Yes);
    EXPECT_TRUE(g().mfAskAddToGraph());
    answer(MsgButton::No);
    EXPECT_FALSE(g().mfAskAddToGraph());
    mDialogs.then([](QDialog& d) { d.reject(); });
    EXPECT_FALSE(g().mfAskAddToGraph());
    EXPECT_TRUE(mBoxTexts[0].contains(QStringLiteral("Do you want to add on the current graph ?")));
}
