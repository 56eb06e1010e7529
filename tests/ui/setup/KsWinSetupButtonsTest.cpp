#include "core/platform/Catalogue.h"
#include "core/platform/Folders.h"
#include "support/ScriptedDialogs.h"
#include "support/UserFolder.h"
#include "ui/setup/KsWinSetup.h"
#include "ui/widgets/KsBtn.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

// The mouse pressed on a label, as the user's click begins.
void pressOn(QWidget* label)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &press);
}

class SetupButtons : public ::testing::Test {
protected:
    SetupButtons()
    {
        mShared.SetDefault(0);
        mOwner.resize(938, 637);
        mWindow = std::make_unique<TKsWin_Setup>(&mOwner, nullptr, &mShared, mDialogs);
        mWindow->setGeometry(0, 0, 938, 637);
        mWindow->mfSetLanguage(kLangEnglish);
        mOwner.show();
        mWindow->show();
    }

    static QImage file(const char* name)
    {
        return QImage(pathBeside(resourceFolder(), QStringLiteral("bmp/") + QLatin1String(name)))
            .convertToFormat(QImage::Format_ARGB32);
    }
    static QImage shown(const TKsBtn* button)
    {
        return button->CurrentPicture()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    }

    ScopedUserFolder mUser;
    ScriptedDialogs mDialogs;
    TNVOXSetup mShared;
    QWidget mOwner;
    std::unique_ptr<TKsWin_Setup> mWindow;
};

TEST_F(SetupButtons, EveryButtonWithItsPictureSet)
{
    TKsWin_Setup& w = *mWindow;
    // Header 2, graph page 5, reference rows 6, comparison rows 10, estimation page 2.
    EXPECT_EQ(w.Buttons().size(), 25u);
    EXPECT_EQ(shown(w.mkbRegist), file("OK_Pull.png"));
    EXPECT_EQ(shown(w.mkbCancel), file("Cancel_Pull.png"));
    // A ticked box at rest shows the ticked set's pressed picture, an unticked
    // one the unticked set's released picture.
    w.mfSetChecked(w.mkcAverage, true);
    w.mfSetChecked(w.mkcAutoScr, false);
    EXPECT_EQ(shown(w.mkcAverage), file("CheckBoxT_Push.png"));
    EXPECT_EQ(shown(w.mkcAutoScr), file("CheckBoxF_Pull.png"));
    w.mkcAutoScr->Click();
    EXPECT_TRUE(w.mkcAutoScr->IsDown());
    EXPECT_EQ(shown(w.mkcAutoScr), file("CheckBoxT_Push.png"));
}

TEST_F(SetupButtons, PairsAndLabelClicks)
{
    TKsWin_Setup& w = *mWindow;
    w.mfSetChecked(w.mkcAutoScr, false);
    w.mfSetChecked(w.mkcAutoRng, false);
    w.mfSetChecked(w.mkcAutoScrPPT, false);

    // The estimation page's label reaches its own box only.
    pressOn(w.mlbAutoScrPPT);
    EXPECT_TRUE(w.mkcAutoScrPPT->IsDown());
    EXPECT_FALSE(w.mkcAutoScr->IsDown());

    w.mkcAutoScr->Click();
    w.mkcAutoRng->Click();
    EXPECT_TRUE(w.mkcAutoRng->IsDown());
    EXPECT_FALSE(w.mkcAutoScr->IsDown());
    w.mkcAutoRng->Click();
    EXPECT_FALSE(w.mkcAutoRng->IsDown());
    EXPECT_FALSE(w.mkcAutoScr->IsDown());

    w.mfSetChecked(w.mkcThinWidth, false);
    w.mfSetChecked(w.mkcThickWidth, true);
    pressOn(w.mlbPenWidthThick);
    EXPECT_TRUE(w.mkcThinWidth->IsDown());
    EXPECT_FALSE(w.mkcThickWidth->IsDown());
    EXPECT_EQ(shown(w.mkcThickWidth), file("CheckBoxF_Pull.png"));

    // The heading has no box; averaging switches the sample count.
    pressOn(w.mlbPenWidth);
    EXPECT_TRUE(w.mkcThinWidth->IsDown());
    w.mfSetChecked(w.mkcAverage, true);
    pressOn(w.mlbAveraging);
    EXPECT_FALSE(w.mkcAverage->IsDown());
    EXPECT_FALSE(w.mcbSampCnt->isEnabled());

    // A disabled box ignores its label.
    w.mkcAlert1->SetEnabled(false);
    const bool alert = w.mkcAlert1->IsDown();
    pressOn(w.mlbAlert1);
    EXPECT_EQ(w.mkcAlert1->IsDown(), alert);
}

// The design size in English: the frame as the layout computes it, and the
// tabs painted in their pages' colours.
TEST_F(SetupButtons, DesignSizeLayoutAndTabColours)
{
    TKsWin_Setup& w = *mWindow;
    w.FormResize();
    EXPECT_EQ(w.mpnBigLabel->height(), 50);
    EXPECT_EQ(QFontMetrics(w.mpnBigLabel->font()).height(), 44);
    EXPECT_EQ(QRect(w.mkbCancel->Left(), w.mkbCancel->Top(), w.mkbCancel->Width(), w.mkbCancel->Height()),
              QRect(810, 6, 121, 38));
    EXPECT_EQ(QRect(w.mkbRegist->Left(), w.mkbRegist->Top(), w.mkbRegist->Width(), w.mkbRegist->Height()),
              QRect(682, 6, 121, 38));
    EXPECT_LE(QFontMetrics(w.mlbAutoScr->font()).height(), 22);
    EXPECT_GE(QFontMetrics(w.mlbAutoScr->font()).height(), 20);
    for (TKsBtn* box : {w.mkcAutoScr, w.mkcAverage, w.mkcAutoRngPPT})
        EXPECT_EQ(QSize(box->Width(), box->Height()), QSize(23, 23));
    EXPECT_EQ(w.mpgSetupPage->tabBar()->tabRect(0).height(), 37);

    const QImage tabs = w.mpgSetupPage->tabBar()->grab().toImage();
    const QColor colours[] = {QColor(191, 224, 255), QColor(191, 224, 255), QColor(191, 224, 255),
                              QColor(179, 255, 179), QColor(255, 198, 209), QColor(255, 255, 144)};
    for (int i = 0; i < 6; ++i) {
        const QRect tab = w.mpgSetupPage->tabBar()->tabRect(i);
        EXPECT_EQ(QColor(tabs.pixel(tab.left() + 1, tab.top() + 1)), colours[i]) << i;
        EXPECT_LE(tab.right(), w.width()) << i;
    }

    // Chinese shrinks the texts but not the boxes of the first page or the header buttons.
    w.mfSetLanguage(kLangChinese);
    EXPECT_EQ(QSize(w.mkcAutoScr->Width(), w.mkcAutoScr->Height()), QSize(23, 23));
    EXPECT_EQ(w.mkbCancel->Width(), 121);
    EXPECT_LE(QFontMetrics(w.mlbAutoScr->font()).height(), 16);
}

} // namespace
