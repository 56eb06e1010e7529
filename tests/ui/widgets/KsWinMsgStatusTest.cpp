/*
 * Tests the status popup TKsWin_MsgSta: its placement against a rectangle, its text and font for
 * each language from the catalogue, its five-second close timer, and a window that lets clicks
 * pass through to what lies below. mfSetMsgId only stores an id, and the text appears when
 * mfSetLanguage runs, so the tests set the id first and the language after. The placement tests
 * record the corner or centre before setting text and compare afterwards, because a new text may
 * resize the popup.
 */
#include "ui/widgets/KsWinMsgStatus.h"

#include "core/platform/Catalogue.h"
#include "core/platform/MessageIds.h"
#include "ui/widgets/KsWinMsg.h"

#include <QEventLoop>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

TEST(KsWinMsgStatus, PopupGoesToTheMainWindowsTopRightCorner)
{
    const QRect main(100, 50, 1024, 768);
    TKsWin_MsgSta popup(nullptr);
    // Placement needs only the main window's rectangle, not a parent widget.
    popup.mfPlaceTopRight(main);
    EXPECT_EQ(popup.pos(), QPoint(633, 58));
}

TEST(KsWinMsgStatus, LanguageSetsTextAndFont)
{
    TKsWin_MsgSta popup(nullptr);
    EXPECT_TRUE(popup.mLbl1->text().isEmpty()) << "nothing shows before the first language call";
    // The id alone shows nothing; the text is looked up only when a language is set.
    popup.mfSetMsgId(2064);
    EXPECT_TRUE(popup.mLbl1->text().isEmpty());
    popup.mfSetLanguage(kLangEnglish);
    EXPECT_EQ(popup.mLbl1->text(), "Receiving data.");
    EXPECT_EQ(popup.mLbl1->font().family(), "Segoe UI");
    // The English font must be at most 56 pixels high, and the Chinese font at most 41 pixels.
    EXPECT_LE(QFontMetrics(popup.mLbl1->font()).height(), 56);
    EXPECT_GE(popup.width(), 486);
    // Status text is drawn in red.
    EXPECT_EQ(popup.mLbl1->palette().color(QPalette::WindowText), QColor(Qt::red));

    popup.mfSetLanguage(kLangChinese);
    EXPECT_EQ(popup.mLbl1->text(), catalogueText(kLangChinese, 2064));
    EXPECT_EQ(popup.mLbl1->font().family(), "SimSun");
    EXPECT_LE(QFontMetrics(popup.mLbl1->font()).height(), 41);
}

// Every text the popup shows, in every language, is drawn whole inside its
// label, also when it is set after the popup was placed, and the corner or
// centre it was placed by stays.
TEST(KsWinMsgStatus, EveryTextShowsWholeAndThePlacementStays)
{
    registerFontSubstitutions();
    const QRect area(100, 50, 1366, 700);
    for (const int language : {kLangJapanese, kLangEnglish, kLangChinese, kLangPortuguese}) {
        for (const int id : {2064, 2151, 2155, 2062, 2063}) {
            const QString text = catalogueText(language, id);
            ASSERT_FALSE(text.isEmpty()) << id;
            for (const bool centred : {false, true}) {
                TKsWin_MsgSta popup(nullptr);
                popup.mfSetLanguage(language);
                if (centred)
                    popup.mfPlaceCentred(area);
                else
                    popup.mfPlaceTopRight(area);
                // The top-right corner and the centre are taken before the text is set. The checks
                // below require the new text to keep whichever one the placement used.
                const QPoint corner(popup.x() + popup.width(), popup.y());
                const QPoint centre = popup.geometry().center();
                popup.mfShowText(text);

                const QLabel& label = *popup.mLbl1;
                const QFontMetrics metrics(label.font());
                // The text measured in the label's own rectangle and alignment, then moved into
                // popup coordinates so it can be compared with both the popup and the label.
                const QRect drawn =
                    metrics.boundingRect(label.rect(), static_cast<int>(label.alignment()), text)
                        .translated(label.pos());
                const auto where = [&] {
                    return std::to_string(language) + " " + std::to_string(id) + " drawn "
                           + std::to_string(drawn.x()) + "," + std::to_string(drawn.y()) + " "
                           + std::to_string(drawn.width()) + "x" + std::to_string(drawn.height()) + " label "
                           + std::to_string(label.x()) + "," + std::to_string(label.y()) + " "
                           + std::to_string(label.width()) + "x" + std::to_string(label.height());
                };
                EXPECT_TRUE(popup.rect().contains(drawn)) << where();
                EXPECT_TRUE(label.geometry().contains(drawn)) << where();
                // No text may widen the popup beyond 794 pixels.
                EXPECT_LE(popup.width(), 794) << where();
                if (centred)
                    EXPECT_LE((popup.geometry().center() - centre).manhattanLength(), 1) << where();
                else
                    EXPECT_EQ(QPoint(popup.x() + popup.width(), popup.y()), corner) << where();
            }
        }
    }
}

TEST(KsWinMsgStatus, IdWithoutEntryShowsAnEmptyLabel)
{
    TKsWin_MsgSta popup(nullptr);
    popup.mfSetMsgId(2064);
    popup.mfSetLanguage(kLangEnglish);
    // 9999 has no catalogue entry, so setting the language again must clear the earlier text
    // rather than keep it.
    popup.mfSetMsgId(9999);
    popup.mfSetLanguage(kLangEnglish);
    EXPECT_TRUE(popup.mLbl1->text().isEmpty());
}

TEST(KsWinMsgStatus, ClosesFiveSecondsAfterTheStartAndALanguageSwitchDoesNotExtendIt)
{
    TKsWin_MsgSta popup(nullptr);
    EXPECT_FALSE(popup.mtmCloseTimer->isActive()) << "created stopped";
    popup.mfSetMsgId(2064);
    popup.show();
    // The timer starts only here, not on show or on setting the id.
    popup.mfRestartCloseTimer();
    ASSERT_TRUE(popup.mtmCloseTimer->isActive());
    EXPECT_EQ(popup.mtmCloseTimer->interval(), 5000);
    const int timerId = popup.mtmCloseTimer->timerId();
    popup.mfSetLanguage(kLangPortuguese);
    // An unchanged timer id shows that the language switch did not restart the countdown.
    EXPECT_EQ(popup.mtmCloseTimer->timerId(), timerId) << "the running timer is left alone";

    // Calling the timeout slot directly hides the popup and stops the timer.
    popup.mtmCloseTimerTimer();
    EXPECT_FALSE(popup.isVisible());
    EXPECT_FALSE(popup.mtmCloseTimer->isActive()) << "closes once, not every five seconds";
}

TEST(KsWinMsgStatus, TheTimerClosesThePopupThroughTheEventLoop)
{
    TKsWin_MsgSta popup(nullptr);
    popup.show();
    // 10 ms keeps the test quick, and the 3-second guard ends the loop if the timeout never comes.
    popup.mtmCloseTimer->setInterval(10); // the wiring, without waiting five seconds
    popup.mfRestartCloseTimer();
    QEventLoop loop;
    QTimer guard;
    // Queued, so the loop quits only after the timeout has been fully handled, the popup's own
    // slot included.
    QObject::connect(popup.mtmCloseTimer, &QTimer::timeout, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(3000);
    loop.exec();
    EXPECT_FALSE(popup.isVisible());
    EXPECT_FALSE(popup.mtmCloseTimer->isActive());
}

} // namespace

TEST(KsWinMsgStatus, AClickOnThePopupReachesTheButtonBelowIt)
{
    // The end of a pile shows its popup over whatever box is open, the Exit
    // question among them: the click the user aims at Yes must reach Yes.
    QWidget owner;
    owner.resize(800, 600);
    owner.show();
    TKsWin_Msg box(&owner, true, &owner);
    box.mfSetLanguage(kLangEnglish);
    box.mfSetFlags(KS_MSG_QUEST | KS_MSG_YES | KS_MSG_NO, true);
    box.mfSetTexts(catalogueText(kLangEnglish, 684), QString());
    box.show();
    QPushButton* yes = box.Button(MsgButton::Yes);
    const QPoint onYes = yes->mapToGlobal(yes->rect().center());
    TKsWin_MsgSta popup(&owner);
    popup.mfSetLanguage(kLangEnglish);
    popup.mfShowText(catalogueText(kLangEnglish, 2155));
    // Centred on Yes, so the popup covers the exact point a click aimed at Yes would hit.
    popup.move(onYes - popup.rect().center());
    popup.show();
    popup.raise();
    ASSERT_TRUE(popup.frameGeometry().contains(onYes));
    // The window system sends the click to the window below one that is
    // transparent for input (this test's screen does not route clicks).
    ASSERT_NE(popup.windowHandle(), nullptr);
    // Only the popup's window is transparent for input; the box below keeps taking clicks.
    EXPECT_TRUE(popup.windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_FALSE(box.windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
}
