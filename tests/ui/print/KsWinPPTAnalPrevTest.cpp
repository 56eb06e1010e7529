/*
 * Tests the estimation report preview against a fixture's soil, setup and drawing surface, with a
 * recording printer, scripted dialogs and a manual clock. Each test builds the preview through
 * make(), whose feed callbacks read the fixture surface and mRecord at every call, so a test can
 * replace or free the record between drawings. open() shows the preview, sets its language and
 * then delivers the notices posted to NoticeLog. Pages and printed sheets are checked by counting
 * pixels of one colour inside report cells. click() advances the manual clock between press and
 * release, so held-button repeats run without real waiting.
 */
#include "ui/print/KsWinPPTAnalPrev.h"

#include "core/app/MsgBoxLayout.h"
#include "core/platform/Catalogue.h"
#include "core/platform/MessageIds.h"
#include "core/platform/MsgEvent.h"
#include "core/platform/RepeatingTimer.h"
#include "support/PptReportFixture.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedDialogs.h"
#include "ui/widgets/KsWinMsg.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

// Records the notices the preview posts to the main window.
class NoticeLog : public QObject {
public:
    // Message ids in the order they arrived, duplicates kept, so a test can check both which
    // notices came and their order.
    std::vector<unsigned> ids;

protected:
    // Events that asMsgEvent does not recognise are ignored; posted events only arrive here when
    // sendPostedEvents is run for this object.
    void customEvent(QEvent* event) override
    {
        if (const TMsgEvent* msg = asMsgEvent(event))
            ids.push_back(msg->Id());
    }
};

// The stored colour keeps red in the low byte and blue in bits 16 to 23; for example 0x00A000
// gives qRgb(0, 160, 0), the green used in the drawing test.
QRgb rgb(std::int32_t colour)
{
    return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The area is clipped to the image first, so a cell reaching past the page counts only its visible
// part. The bounds are inclusive, and alpha is masked off on both sides of the comparison.
int countColour(const QImage& image, const QRect& area, QRgb colour)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
    }
    return n;
}

// Shrinks the cell by 3 on every side so its frame lines are not counted, then scales it; cell
// {27, 27, 765, 1039} at 150 / 96.0 gives (47, 47) to (1191, 1619).
QRect inside(const EdgeRect& c, double scale = 1.0)
{
    return QRect(QPoint(qRound((c.left + 3) * scale), qRound((c.top + 3) * scale)),
                 QPoint(qRound((c.right - 3) * scale), qRound((c.bottom - 3) * scale)));
}

class PptPreview : public ::testing::Test {
protected:
    // The test owns the record, so it can reset or replace it while the preview keeps reading it
    // through the feed.
    PptPreview() { mRecord = std::move(f.record); }

    // The owner is shown so the preview has a visible parent. The printer passes into the preview,
    // and the returned reference lives as long as mPreview.
    TKsWin_PPTAnalyzePreview&
    make(std::unique_ptr<RecordingPrinter> printer = std::make_unique<RecordingPrinter>())
    {
        mOwner.resize(1300, 900);
        mOwner.show();
        PptReportFeed feed;
        // Both callbacks capture the fixture and read at call time, so a record swapped after
        // make() is the one that gets drawn.
        feed.pptGraph = [this] { return &f.surface; };
        feed.record = [this] { return mRecord.get(); };
        mPreview = std::make_unique<TKsWin_PPTAnalyzePreview>(&mOwner, feed, &f.soil, &f.setup, &mNotices,
                                                              mDialogs, std::move(printer));
        // The clock must be set before any click, or held-button repeats would follow real time.
        mPreview->mtUpDown().useClock(&mClock);
        mPreview->setGeometry(0, 0, 1300, 900);
        return *mPreview;
    }

    // The posted notices are flushed only after both the show and the language change, so every
    // notice either of them posted is in ids before the checks.
    void open(int languageBase = kLangEnglish)
    {
        mPreview->show();
        mPreview->mfSetLanguage(languageBase);
        QCoreApplication::sendPostedEvents(&mNotices);
    }

    // A hold of 0 is a plain click; a longer hold lets the preview's repeating timer fire between
    // press and release.
    void click(QToolButton* b, std::int64_t holdMs = 0)
    {
        const QPointF at(5, 5);
        QMouseEvent press(QEvent::MouseButtonPress, at, b->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(b, &press);
        mClock.advance(holdMs);
        QMouseEvent release(QEvent::MouseButtonRelease, at, b->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(b, &release);
    }

    // Return is sent after the text is set so the preview reads and limits the value, for example
    // 999 coming back as 150.
    void type(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
    }

    // The text of the next modal box, which is then closed.
    void answerBox(QString& text)
    {
        // The text is captured by reference, so the QString must still exist when the box opens; a
        // failed ASSERT here returns only from the lambda.
        mDialogs.then([&text](QDialog& d) {
            auto* box = qobject_cast<TKsWin_Msg*>(&d);
            ASSERT_NE(box, nullptr);
            text = box->mLbl1->text();
            box->Button(MsgButton::Close)->click();
        });
    }

    // Members are destroyed in reverse order, so the preview goes before the record and the
    // fixture surface its feed points to.
    PptReportFixture f;
    std::unique_ptr<TPIn_Data> mRecord;
    QWidget mOwner;
    NoticeLog mNotices;
    ScriptedDialogs mDialogs;
    ManualClock mClock;
    std::unique_ptr<TKsWin_PPTAnalyzePreview> mPreview;
};

TEST_F(PptPreview, OpensOnPageOneAndTellsTheMainWindow)
{
    TKsWin_PPTAnalyzePreview& p = make();
    EXPECT_EQ(p.RedrawCount(), 0);
    open();
    EXPECT_EQ(mNotices.ids, (std::vector<unsigned>{WM_KS_PREVIEW_SHOWN}));
    EXPECT_EQ(p.mfRecordDepth(), mRecord->GetMaxDepth());
    EXPECT_EQ(p.mfPageCount(), 2);
    EXPECT_TRUE(p.msbPageNumUP->isEnabled());
    EXPECT_EQ(p.medPageNum->text(), QStringLiteral("1"));
    EXPECT_EQ(p.mlbPileNum, nullptr);
    EXPECT_EQ(p.mbtBlnClr, nullptr);
    EXPECT_EQ(p.mbtPrint->text(), QStringLiteral("Print"));
    // The page group follows the zoom group.
    EXPECT_EQ(p.mlbPageNum->x(), p.msbMagUP->geometry().right() + 11);
    // The page: default margins, cell 54 (27, 27, 765, 1039) framed.
    EXPECT_EQ(p.Cells()[54], (EdgeRect{27, 27, 765, 1039}));
    EXPECT_EQ(p.PageImage().size(), QSize(795, 1124));
    EXPECT_EQ(p.PageImage().pixel(400, 1039) & 0xFFFFFF, 0u);
    EXPECT_EQ(p.HeldLineCount(), 0u);

    // On a two-page record the second page covers depths 2000 to 4000.
    click(p.msbPageNumUP);
    EXPECT_EQ(p.Pager().window(), (DepthSpan{2000, 4000}));
    EXPECT_EQ(p.medPageNum->text(), QStringLiteral("2"));
    const int redraws = p.RedrawCount();
    // An unchanged redraw count shows that up does nothing on the last page.
    click(p.msbPageNumUP);
    EXPECT_EQ(p.RedrawCount(), redraws) << "up on the last page";
    // At 150 the page image scales by 1.5: 795 by 1124 becomes 1192 by 1686.
    type(p.medMag, QStringLiteral("999"));
    EXPECT_EQ(p.medMag->text(), QStringLiteral("150"));
    EXPECT_EQ(p.PageImage().size(), QSize(1192, 1686));

    // Closing posts its notice after the one from opening and returns the pager to page 0.
    p.mbtClose->click();
    QCoreApplication::sendPostedEvents(&mNotices);
    EXPECT_EQ(mNotices.ids, (std::vector<unsigned>{WM_KS_PREVIEW_SHOWN, WM_KS_PREVIEW_CLOSED}));
    EXPECT_EQ(p.Pager().page(), 0);
}

// "View the entire" puts the whole record on one page; the page buttons
// rest until it is turned off, which returns to page 1.
TEST_F(PptPreview, ViewTheEntireShowsTheWholeRecord)
{
    TKsWin_PPTAnalyzePreview& p = make();
    open();
    // The two balloons are cleared when the whole view is turned on.
    mRecord->mBalloons[1].resize(2);
    p.mcbScaling->click();
    EXPECT_TRUE(p.mcbScaling->isChecked());
    EXPECT_EQ(p.Pager().window(), wholePileWindow(mRecord->GetMaxDepth()));
    EXPECT_FALSE(p.msbPageNumUP->isEnabled());
    EXPECT_EQ(p.mfPageCount(), 1);
    EXPECT_TRUE(mRecord->mBalloons[1].empty());
    // Turning the view off returns to the first page window, 0 to 2000.
    p.mcbScaling->click();
    EXPECT_EQ(p.Pager().window(), (DepthSpan{0, 2000}));
    EXPECT_TRUE(p.msbPageNumUP->isEnabled());

    // A balloon moved by hand is kept; the view turns all the same.
    mRecord->mBalloons[0].resize(1);
    mRecord->mBalloons[0][0].mMoved = 1;
    p.mcbScaling->click();
    EXPECT_EQ(mRecord->mBalloons[0].size(), 1u);
    EXPECT_TRUE(p.Pager().wholePile());
}

// An empty print list: one page, nothing of a pile, page buttons resting.
TEST_F(PptPreview, EmptyPrintListGivesOneEmptyPage)
{
    // The record is freed before make(), so the feed returns null from the very first drawing; the
    // whole view then spans 0 to 1000.
    mRecord.reset();
    TKsWin_PPTAnalyzePreview& p = make();
    open();
    EXPECT_EQ(p.mfPageCount(), 1);
    EXPECT_FALSE(p.msbPageNumUP->isEnabled());
    EXPECT_EQ(countColour(p.PageImage(), inside(p.Cells()[34]), rgb(f.setup.LinesPPT[0]->mColour)), 0);
    p.mcbScaling->click();
    EXPECT_EQ(p.Pager().window(), (DepthSpan{0, 1000}));
}

// The page follows the estimation window's display and the graph window's
// lines as they are at each drawing: new line objects there are drawn, and
// the preview holds none of them between drawings.
TEST_F(PptPreview, DrawsTheGraphWindowsCurrentLinesAndDisplay)
{
    TKsWin_PPTAnalyzePreview& p = make();
    open();
    const QRgb red = qRgb(255, 0, 0);
    const QRgb green = qRgb(0, 160, 0);
    EXPECT_GT(countColour(p.PageImage(), inside(p.Cells()[34]), red), 100);
    EXPECT_EQ(countColour(p.PageImage(), inside(p.Cells()[34]), green), 0);

    // The graph window rebuilds its surface's lines after a settings change.
    f.surface.mLines.clear();
    // A copy of the first line's definition differs only in colour, so green on the page can come
    // only from the new line objects.
    auto force = std::make_shared<LineDefinition>(*f.setup.LinesPPT[0]);
    force->mColour = 0x00A000;
    f.surface.mLines.push_back(std::make_shared<TDraw_Line>(force));
    for (int i = 1; i < f.setup.LinesPPT.size(); ++i)
        f.surface.mLines.push_back(std::make_shared<TDraw_Line>(f.setup.LinesPPT[i]));
    // The weak pointer expires after the surface is cleared only if the preview kept no reference
    // to the line.
    const std::weak_ptr<TDraw_Line> firstLine = f.surface.mLines[0];
    // The Brisant mode changes the column layout, which the later cell checks look at.
    f.setup.PptMode = kPptBrisant;
    p.mfRedraw();
    EXPECT_EQ(countColour(p.PageImage(), inside(p.Cells()[34]), red), 0);
    EXPECT_GT(countColour(p.PageImage(), inside(p.Cells()[34]), green), 100);
    EXPECT_EQ(p.Cells()[54].bottom, 1039);
    EXPECT_GT(p.Cells()[34].bottom, p.Cells()[50].top) << "Brisant columns reach over the legend row";
    EXPECT_EQ(p.HeldLineCount(), 0u);
    f.surface.mLines.clear();
    EXPECT_TRUE(firstLine.expired());
}

TEST_F(PptPreview, PrintsEveryPageOfTheRecordAndReturnsToThePageShown)
{
    auto owned = std::make_unique<RecordingPrinter>(150);
    RecordingPrinter& printer = *owned;
    // A depth of 4500 gives three pages.
    mRecord = generated_pile::makePile(4500);
    mRecord->mFilePath = QStringLiteral("/piles/harbour 7.pilx");
    TKsWin_PPTAnalyzePreview& p = make(std::move(owned));
    open();
    // The test moves to the second page before printing, so it can check that printing returns the
    // preview to that page.
    click(p.msbPageNumUP);
    ASSERT_EQ(p.mfPageCount(), 3);
    p.mbtPrint->click();
    ASSERT_TRUE(printer.ended);
    ASSERT_EQ(printer.sheets.size(), 3u);
    EXPECT_EQ(printer.title, QStringLiteral("harbour 7.pilx"));
    EXPECT_EQ(p.Pager().page(), 1);
    EXPECT_EQ(p.Pager().window(), (DepthSpan{2000, 4000}));
    EXPECT_TRUE(p.mbtPrint->isEnabled());
    EXPECT_TRUE(p.mpnTopBar->isEnabled());
    EXPECT_EQ(p.PrinterOffsets(), SidesMm{});
    // Sheet 1 holds the class bands at 2 to 6 m; sheet 3 the last 5 m of
    // force line only.
    ReportCells cells = pptReportCells();
    // The cells are rebuilt with the sheet margins and no centring, so the areas match the printed
    // layout.
    fitCellsToMargins(cells, {7, 7, 7, 10}, {}, kCentreNone);
    const QRgb band = rgb(f.soil.figures[f.soil.FindFigure(1015, TPIn_Figure::PptColourClass)].colour);
    const QRgb force = rgb(f.setup.LinesPPT[0]->mColour);
    EXPECT_GT(countColour(printer.sheets[0], inside(cells[44], 150 / 96.0), band), 1000);
    EXPECT_EQ(countColour(printer.sheets[2], inside(cells[44], 150 / 96.0), band), 0);
    EXPECT_GT(countColour(printer.sheets[2], inside(cells[34], 150 / 96.0), force), 50);

    // A record never saved names the job after the program.
    mRecord->mFilePath.clear();
    // The whole view gives a single sheet for the second job.
    p.mcbScaling->click();
    p.mbtPrint->click();
    EXPECT_EQ(printer.sheets.size(), 1u);
    EXPECT_EQ(printer.title, QStringLiteral("Talvero"));
}

// A printer that fails half-way: the job is abandoned, the user told why,
// and the preview is as it was.
TEST_F(PptPreview, AFailedPrintIsAbandonedAndReported)
{
    auto owned = std::make_unique<RecordingPrinter>(96);
    RecordingPrinter& printer = *owned;
    // The printer fails on its second page, after the job has begun.
    printer.failAtPage(2, QStringLiteral("paper jam"));
    TKsWin_PPTAnalyzePreview& p = make(std::move(owned));
    open();
    QString text;
    // The answer is set before the click because the box is modal.
    answerBox(text);
    const int redraws = p.RedrawCount();
    p.mbtPrint->click();
    EXPECT_TRUE(printer.aborted);
    EXPECT_FALSE(printer.ended);
    EXPECT_TRUE(text.contains(QStringLiteral("paper jam"))) << qPrintable(text);
    // A redraw after the failure restores the page that was shown.
    EXPECT_GT(p.RedrawCount(), redraws);
    EXPECT_EQ(p.Pager().page(), 0);
    EXPECT_TRUE(p.mbtPrint->isEnabled());
    EXPECT_TRUE(p.mpnBotBar->isEnabled());
}

TEST_F(PptPreview, WithoutAPrinterPrintSaysSo)
{
    auto printer = std::make_unique<RecordingPrinter>(600, QPoint(100, 142));
    // When no printer is installed, the offsets stay zero even though offsets were passed to the
    // printer.
    printer->setInstalled(false);
    TKsWin_PPTAnalyzePreview& p = make(std::move(printer));
    EXPECT_EQ(p.PrinterOffsets(), SidesMm{});
    open();
    QString text;
    answerBox(text);
    p.mbtPrint->click();
    EXPECT_TRUE(text.startsWith(QStringLiteral("No printer is available."))) << qPrintable(text);
}

TEST_F(PptPreview, MarginsAndCentringRefitThePage)
{
    TKsWin_PPTAnalyzePreview& p = make(std::make_unique<RecordingPrinter>(600, QPoint(100, 142)));
    // Before opening, the offsets come from the printer; once opened they read zero.
    EXPECT_EQ(p.PrinterOffsets(), (SidesMm{4, 6, 4, 6}));
    open();
    EXPECT_EQ(p.PrinterOffsets(), SidesMm{});
    p.mcbHoriCenter->click();
    p.mcbVertCenter->click();
    EXPECT_EQ(p.CentringCode(), kCentreBoth);
    p.mcbHoriCenter->click();
    p.mcbVertCenter->click();
    // A top margin of 3 is raised to 5, and a left margin of 55 ends as 40.
    type(p.medMgn_T, QStringLiteral("3"));
    EXPECT_EQ(p.medMgn_T->text(), QStringLiteral("5"));
    type(p.medMgn_L, QStringLiteral("55"));
    EXPECT_EQ(p.Margins(), (SidesMm{40, 5, 7, 10}));
}

// The graph window opens another file while the preview is hidden: the old
// record and its lines are freed. A language change and a resize of the
// hidden preview draw nothing; the next opening shows the new record.
TEST_F(PptPreview, HiddenPreviewOutlivesTheRecordOfItsLastPrint)
{
    // The preview is hidden before the record and lines are freed, so nothing may draw from them.
    TKsWin_PPTAnalyzePreview& p = make();
    open();
    p.hide();
    const int redraws = p.RedrawCount();
    mRecord.reset();
    f.surface.mLines.clear();
    p.mfSetLanguage(kLangJapanese);
    p.resize(900, 700);
    EXPECT_EQ(p.RedrawCount(), redraws);
    EXPECT_EQ(p.mbtPrint->text(), catalogueText(kLangJapanese, 2613));

    // The new record and its lines are in place before show, which draws exactly once.
    mRecord = generated_pile::makePile(4500);
    addPptLines(f.surface, f.setup);
    p.show();
    EXPECT_EQ(p.RedrawCount(), redraws + 1);
    EXPECT_EQ(p.mfPageCount(), 3);
    EXPECT_GT(countColour(p.PageImage(), inside(p.Cells()[34]), rgb(f.setup.LinesPPT[0]->mColour)), 100);
}

// A click steps once on release; a press held for 1.5 s steps at 800, 1100
// and 1400 ms and not on release.
TEST_F(PptPreview, SpeedButtonsStepOnReleaseOrRepeatWhileHeld)
{
    // A depth of 7500 gives four pages.
    mRecord = generated_pile::makePile(7500);
    TKsWin_PPTAnalyzePreview& p = make();
    open();
    ASSERT_EQ(p.mfPageCount(), 4);
    // One click lowers the magnification by one step, here from 100 to 99.
    click(p.msbMagDOWN);
    EXPECT_EQ(p.medMag->text(), QStringLiteral("99"));
    click(p.msbPageNumUP, 1500);
    EXPECT_EQ(p.Pager().page(), 3);
    EXPECT_EQ(p.medPageNum->text(), QStringLiteral("4"));
    EXPECT_EQ(p.Pager().window(), (DepthSpan{6000, 8000}));
    // A 100 ms hold ends before the first repeat, so there is one step on release, from page 3
    // back to page 2.
    click(p.msbPageNumDOWN, 100);
    EXPECT_EQ(p.Pager().page(), 2);
}

} // namespace
