/*
 * Drives the print preview window through its own controls with gtest. The Preview fixture builds
 * a stock of pile snapshots and creates the window over a sized owner, with a recording printer,
 * scripted dialogs and a manual clock. Tests then send mouse, key and wheel events and check the
 * text fields, pager state, posted notices and page pixels. make must run before open. open shows
 * the window, sets the language and flushes the posted notices into NoticeLog, so checks come
 * after it. The caption callbacks write into mCaption, so tests can read what the window named.
 */
#include "ui/print/KsWinPreview.h"
#include "core/app/MsgBoxLayout.h"
#include "core/platform/Catalogue.h"
#include "core/platform/MessageIds.h"
#include "core/platform/MsgEvent.h"
#include "core/platform/RepeatingTimer.h"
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
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

// Records the notices the preview posts to the main window.
class NoticeLog : public QObject {
public:
    // Message ids in the order their events were delivered.
    std::vector<unsigned> ids;

protected:
    void customEvent(QEvent* event) override
    {
        // Events that asMsgEvent does not recognise yield null and are ignored.
        if (const TMsgEvent* msg = asMsgEvent(event))
            ids.push_back(msg->Id());
    }
};

class Preview : public ::testing::Test {
protected:
    // Snapshots of piles of the given depths in centimetres, with files
    // named after their number; a negative depth gives no record.
    void addPiles(std::initializer_list<int> depths)
    {
        for (int depth : depths) {
            auto s = std::make_unique<TStockData>();
            if (depth >= 0) {
                s->mpPileData = std::make_unique<TPIn_Data>();
                // The record receives depth * 10, so a 2500 cm pile is passed as 25000
                // (millimetres).
                s->mpPileData->AddUnit(0, depth * 10);
                // Numbers files from one by the stock's size before this push, so the third
                // snapshot gets /piles/3.pilx; snapshots without a record still count.
                s->mpPileData->mFilePath = QStringLiteral("/piles/%1.pilx").arg(mStock.size() + 1);
                // Seeds three balloons so a test can check that opening the preview empties them.
                s->mpPileData->mBalloons[0].resize(3);
            }
            mStock.push_back(std::move(s));
        }
    }

    // The default printer is a RecordingPrinter built with no arguments; tests pass their own to
    // set resolution and offsets or to mark it not installed.
    TKsWin_Preview& make(std::unique_ptr<RecordingPrinter> printer = std::make_unique<RecordingPrinter>())
    {
        mOwner.resize(1300, 900);
        mOwner.show();
        PreviewCaption caption;
        caption.get = [this] { return mCaption; };
        caption.set = [this](const QString& c) { mCaption = c; };
        caption.showFile = [this](const QString& path) { mCaption = QStringLiteral("T - ( %1 )").arg(path); };
        // The window gets pointers to the stock and the notice log, and takes the printer.
        mPreview = std::make_unique<TKsWin_Preview>(&mOwner, 1, &mStock, &mNotices, mDialogs, caption,
                                                    std::move(printer));
        // Puts the hold-to-repeat timer on the manual clock, so click's holdMs alone decides how
        // many repeat steps fire.
        mPreview->mtUpDown().useClock(&mClock);
        mPreview->setGeometry(0, 0, 1300, 900);
        return *mPreview;
    }

    void open(int languageBase = kLangEnglish)
    {
        mPreview->show();
        mPreview->mfSetLanguage(languageBase);
        // Delivers the notices the window posted while showing; until then mNotices.ids stays
        // empty.
        QCoreApplication::sendPostedEvents(&mNotices);
    }

    // Press, advance the manual clock by holdMs, then release: a short hold steps once on release,
    // while a longer one lets the repeat fire while held.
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

    void type(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        // Return commits the entry, after which the window writes the clamped value back into the
        // field.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
    }

    // Masks off alpha so pixels compare on RGB only.
    QRgb pixel(int x, int y) const { return mPreview->PageImage().pixel(x, y) & 0xFFFFFF; }

    QWidget mOwner;
    StockList mStock;
    NoticeLog mNotices;
    ScriptedDialogs mDialogs;
    ManualClock mClock;
    // The base caption, which the window restores on close; showFile replaces it with the pile's
    // path.
    QString mCaption = QStringLiteral("T");
    // Declared last so it is destroyed before the owner, stock and log it points at.
    std::unique_ptr<TKsWin_Preview> mPreview;
};

TEST_F(Preview, OpensOnTheLastPileAndTellsTheMainWindow)
{
    addPiles({500, 4500, 2500});
    TKsWin_Preview& p = make();
    open();
    EXPECT_EQ(mNotices.ids, std::vector<unsigned>{WM_KS_PREVIEW_SHOWN});
    // Of three piles, the window opens on the last.
    EXPECT_EQ(p.medPileNum->text(), QStringLiteral("3"));
    EXPECT_EQ(p.medPageNum->text(), QStringLiteral("1"));
    EXPECT_EQ(mCaption, QStringLiteral("T - ( /piles/3.pilx )"));
    EXPECT_TRUE(p.msbPileNumUP->isEnabled());
    EXPECT_TRUE(p.msbPageNumUP->isEnabled()); // 25 m: two pages
    // Balloons are placed afresh.
    for (const auto& s : mStock)
        EXPECT_TRUE(s->mpPileData->mBalloons[0].empty());

    // Closing posts the closed notice, restores the base caption and returns the pager to pile 0.
    p.mbtClose->click();
    QCoreApplication::sendPostedEvents(&mNotices);
    EXPECT_EQ(mNotices.ids, (std::vector<unsigned>{WM_KS_PREVIEW_SHOWN, WM_KS_PREVIEW_CLOSED}));
    EXPECT_EQ(mCaption, QStringLiteral("T"));
    EXPECT_EQ(p.Pager().pile(), 0);
}

TEST_F(Preview, HiddenWithoutCloseStillGivesTheMainWindowItsControlsBack)
{
    addPiles({500});
    TKsWin_Preview& p = make();
    open();
    EXPECT_FALSE(p.msbPileNumUP->isEnabled()); // one pile
    // Hiding alone, without the close button, posts the same closed notice.
    p.hide();
    QCoreApplication::sendPostedEvents(&mNotices);
    EXPECT_EQ(mNotices.ids, (std::vector<unsigned>{WM_KS_PREVIEW_SHOWN, WM_KS_PREVIEW_CLOSED}));
    EXPECT_EQ(mCaption, QStringLiteral("T"));
}

TEST_F(Preview, SpeedButtonsStepOnReleaseOrRepeatWhileHeld)
{
    addPiles({500, 4500, 2500});
    TKsWin_Preview& p = make();
    open();
    const int redraws = p.RedrawCount();

    click(p.msbMagUP, 300);
    EXPECT_EQ(p.medMag->text(), QStringLiteral("101"));
    // The first click stepped once on release, because 300 ms is under the 800 ms delay. This hold
    // repeats three times and adds nothing on release: 101 becomes 104, with four redraws in all.
    click(p.msbMagUP, 1500); // steps at 800, 1100 and 1400 ms
    EXPECT_EQ(p.medMag->text(), QStringLiteral("104"));
    EXPECT_EQ(p.RedrawCount(), redraws + 4);
    EXPECT_EQ(p.mpnPreview->size(), zoomedPageSize(104));

    // Past the last pile: nothing redrawn, the caption still names the pile.
    mCaption.clear();
    // On the last pile the up button stays enabled, but the step redraws nothing; the caption is
    // still rewritten.
    click(p.msbPileNumUP);
    EXPECT_EQ(p.RedrawCount(), redraws + 4);
    EXPECT_EQ(mCaption, QStringLiteral("T - ( /piles/3.pilx )"));
    EXPECT_TRUE(p.msbPileNumUP->isEnabled());

    click(p.msbPileNumDOWN);
    EXPECT_EQ(p.medPileNum->text(), QStringLiteral("2"));
    EXPECT_EQ(mCaption, QStringLiteral("T - ( /piles/2.pilx )"));
    // Hidden while a button is held: no step then or later.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), p.msbMagUP->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The press is never released and the window is hidden. Even with 2000 ms on the clock the
    // zoom must stay at 104.
    QApplication::sendEvent(p.msbMagUP, &press);
    p.hide();
    mClock.advance(2000);
    EXPECT_EQ(p.Pager().zoom(), 104);
    p.show();
    click(p.msbPileNumDOWN);

    // Pages span 2000 each, so 4500 needs three: 0–2000, 2000–4000 and 4000–6000. Held for 2000
    // ms, page up stops at 3, and the snapshot's range becomes that page's.
    click(p.msbPageNumUP, 2000); // 45 m: three pages, held past the last
    EXPECT_EQ(p.medPageNum->text(), QStringLiteral("3"));
    EXPECT_EQ(mStock[1]->miDepthStart, 4000);
    EXPECT_EQ(mStock[1]->miDepthEnd, 6000);
}

TEST_F(Preview, TypedValuesAreClampedAndShownBack)
{
    addPiles({500, 500, 500});
    TKsWin_Preview& p = make();
    open();

    // 999 is clamped to the 150 maximum and the page widget grows to 1191 x 1685; an empty entry
    // falls back to 100.
    type(p.medMag, QStringLiteral("999"));
    EXPECT_EQ(p.medMag->text(), QStringLiteral("150"));
    EXPECT_EQ(p.mpnPreview->size(), QSize(1191, 1685));
    type(p.medMag, QString());
    EXPECT_EQ(p.medMag->text(), QStringLiteral("100"));

    // Pile 0 is below the range: the field shows 1, while the pager's zero-based index is 0.
    type(p.medPileNum, QStringLiteral("0"));
    EXPECT_EQ(p.Pager().pile(), 0);
    EXPECT_EQ(p.medPileNum->text(), QStringLiteral("1"));

    // Top 3 is raised to the 5 minimum and bottom 55 lowered to the 40 maximum; the other two
    // sides stay at 7.
    type(p.medMgn_T, QStringLiteral("3"));
    type(p.medMgn_B, QStringLiteral("55"));
    EXPECT_EQ(p.medMgn_T->text(), QStringLiteral("5"));
    EXPECT_EQ(p.medMgn_B->text(), QStringLiteral("40"));
    EXPECT_EQ(p.Margins(), (SidesMm{7, 5, 7, 40}));

    // The wheel scrolls the page by 10.
    QScrollBar* bar = p.msbPreview->verticalScrollBar();
    bar->setValue(100);
    // One notch down (delta -120) moves the vertical bar from 100 to 110.
    QWheelEvent wheel(QPointF(50, 50), p.msbPreview->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(p.msbPreview->viewport(), &wheel);
    EXPECT_EQ(bar->value(), 110);

    p.mcbHoriCenter->click();
    p.mcbVertCenter->click();
    EXPECT_EQ(p.CentringCode(), kCentreBoth);
}

TEST_F(Preview, ThePrintersOffsetsServeOneFittingOnly)
{
    addPiles({500});
    // At 600 dpi the printable offsets of 100 and 142 pixels come to about 4.2 and 6.0 mm, read as
    // 4 and 6.
    TKsWin_Preview& p = make(std::make_unique<RecordingPrinter>(600, QPoint(100, 142)));
    EXPECT_EQ(p.PrinterOffsets(), (SidesMm{4, 6, 4, 6}));
    open();
    // Opening uses the offsets for one fitting and then reads them back empty; cell 53 keeps the
    // frame (27, 27, 765, 1063).
    EXPECT_EQ(p.PrinterOffsets(), SidesMm{});
    EXPECT_EQ(p.Cells()[53], (EdgeRect{27, 27, 765, 1063}));
}

TEST_F(Preview, WithoutAPrinterPrintSaysSo)
{
    addPiles({500});
    auto printer = std::make_unique<RecordingPrinter>(600, QPoint(100, 142));
    printer->setInstalled(false);
    TKsWin_Preview& p = make(std::move(printer));
    // With no printer installed, the offsets read empty even before open.
    EXPECT_EQ(p.PrinterOffsets(), SidesMm{});
    open();
    QString text;
    // Handles the next dialog: it reads the message box's first label, then closes the box.
    mDialogs.then([&text](QDialog& d) {
        auto* box = qobject_cast<TKsWin_Msg*>(&d);
        ASSERT_NE(box, nullptr);
        text = box->mLbl1->text();
        box->Button(MsgButton::Close)->click();
    });
    // Print stays enabled with a pile present even when no printer is installed; pressing it shows
    // the message.
    ASSERT_TRUE(p.mbtPrint->isEnabled());
    p.mbtPrint->click();
    EXPECT_TRUE(text.startsWith(QStringLiteral("No printer is available."))) << qPrintable(text);
}

// The empty page: shaded labels, the page frame, nothing to page through.
TEST_F(Preview, NoSnapshotOrNoRecordShowsTheEmptyPage)
{
    // One pass with no snapshot and one with a snapshot lacking a record; both must give the empty
    // page.
    for (bool withSnapshot : {false, true}) {
        SCOPED_TRACE(withSnapshot);
        mStock.clear();
        if (withSnapshot)
            addPiles({-1});
        auto printer = std::make_unique<RecordingPrinter>();
        printer->setInstalled(false);
        TKsWin_Preview& p = make(std::move(printer));
        open();
        EXPECT_FALSE(p.msbPileNumUP->isEnabled());
        EXPECT_FALSE(p.msbPageNumUP->isEnabled());
        EXPECT_FALSE(p.mbtPrint->isEnabled());
        click(p.msbPageNumUP);
        click(p.msbPileNumUP);
        EXPECT_EQ(p.Pager().pile(), 0);
        EXPECT_EQ(p.Pager().page(), 0);
        // Page frame (27, 27, 765, 1063) two pixels wide; a shaded label cell.
        EXPECT_EQ(pixel(27, 500), 0u);
        EXPECT_EQ(pixel(400, 1063), 0u);
        EXPECT_EQ(pixel(260, 40), 0xDDDDDDu);
        EXPECT_EQ(pixel(10, 10), 0xFFFFFFu);
        p.close();
        // Destroys this pass's window before the next pass clears the stock it points at.
        mPreview.reset();
    }
}

TEST_F(Preview, LanguageSetsCaptionsAndTheLayoutFollowsTheWidth)
{
    addPiles({500});
    TKsWin_Preview& p = make();
    open(kLangEnglish);
    EXPECT_EQ(p.mlbMag->text(), QStringLiteral("Zoom(%)"));
    EXPECT_EQ(p.mlbMgn->text(), QStringLiteral("Margins(mm):"));
    EXPECT_EQ(p.mcbScaling->text(), QStringLiteral("View the entire"));
    // English uses a font factor of 0.95; Japanese, below, uses 1.0.
    EXPECT_DOUBLE_EQ(p.mfFontFactor(), 0.95);
    EXPECT_EQ(p.mpnTopBar->height(), 39);
    // At 600 wide the top bar grows from 39 to 76 high, the scroll area starts under it, and the
    // 36-high bottom bar sits at the foot.
    p.resize(600, 800);
    EXPECT_EQ(p.mpnTopBar->height(), 76);
    EXPECT_EQ(p.msbPreview->geometry().top(), 76);
    EXPECT_EQ(p.mpnBotBar->geometry(), QRect(0, 764, 600, 36));

    p.mfSetLanguage(kLangJapanese);
    EXPECT_EQ(p.mbtPrint->text(), catalogueText(kLangJapanese, 2613));
    EXPECT_EQ(p.mbtPrint->font().family(), QStringLiteral("メイリオ"));
    EXPECT_DOUBLE_EQ(p.mfFontFactor(), 1.0);
}

} // namespace
