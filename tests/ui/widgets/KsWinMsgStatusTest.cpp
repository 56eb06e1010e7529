#include "ui/widgets/KsWinMsgStatus.h"

#include "core/platform/Catalogue.h"

#include <QEventLoop>
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

TEST(KsWinMsgStatus, PopupGoesToTheMainWindowsTopRightCorner)
{
    const QRect main(100, 50, 1024, 768);
    TKsWin_MsgSta popup(nullptr);
    popup.mfPlaceTopRight(main);
    EXPECT_EQ(popup.pos(), QPoint(633, 58));
}

TEST(KsWinMsgStatus, LanguageSetsTextAndFont)
{
    TKsWin_MsgSta popup(nullptr);
    EXPECT_TRUE(popup.mLbl1->text().isEmpty()) << "nothing shows before the first language call";
    popup.mfSetMsgId(2064);
    EXPECT_TRUE(popup.mLbl1->text().isEmpty());
    popup.mfSetLanguage(kLangEnglish);
    EXPECT_EQ(popup.mLbl1->text(), "Receiving data.");
    EXPECT_EQ(popup.mLbl1->font().family(), "Segoe UI");
    EXPECT_LE(QFontMetrics(popup.mLbl1->font()).height(), 56);
    EXPECT_GE(popup.width(), 486);
    EXPECT_EQ(popup.mLbl1->palette().color(QPalette::WindowText), QColor(Qt::red));

    popup.mfSetLanguage(kLangChinese);
    EXPECT_EQ(popup.mLbl1->text(), catalogueText(kLangChinese, 2064));
    EXPECT_EQ(popup.mLbl1->font().family(), "SimSun");
    EXPECT_LE(QFontMetrics(popup.mLbl1->font()).height(), 41);
}

TEST(KsWinMsgStatus, IdWithoutEntryShowsAnEmptyLabel)
{
    TKsWin_MsgSta popup(nullptr);
    popup.mfSetMsgId(2064);
    popup.mfSetLanguage(kLangEnglish);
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
    popup.mfRestartCloseTimer();
    ASSERT_TRUE(popup.mtmCloseTimer->isActive());
    EXPECT_EQ(popup.mtmCloseTimer->interval(), 5000);
    const int timerId = popup.mtmCloseTimer->timerId();
    popup.mfSetLanguage(kLangPortuguese);
    EXPECT_EQ(popup.mtmCloseTimer->timerId(), timerId) << "the running timer is left alone";

    popup.mtmCloseTimerTimer();
    EXPECT_FALSE(popup.isVisible());
    EXPECT_FALSE(popup.mtmCloseTimer->isActive()) << "closes once, not every five seconds";
}

TEST(KsWinMsgStatus, TheTimerClosesThePopupThroughTheEventLoop)
{
    TKsWin_MsgSta popup(nullptr);
    popup.show();
    popup.mtmCloseTimer->setInterval(10); // the wiring, without waiting five seconds
    popup.mfRestartCloseTimer();
    QEventLoop loop;
    QTimer guard;
    QObject::connect(popup.mtmCloseTimer, &QTimer::timeout, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(3000);
    loop.exec();
    EXPECT_FALSE(popup.isVisible());
    EXPECT_FALSE(popup.mtmCloseTimer->isActive());
}

} // namespace
