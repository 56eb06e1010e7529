#include "ui/app/KsWinMenuBar.h"

#include "core/platform/Catalogue.h"

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace talvero;

namespace {

class KsWinMenuBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        main = std::make_unique<QWidget>();
        bar = new TKsWin_MenuBar(main.get());
        bar->resize(10, 1000);
    }
    std::unique_ptr<QWidget> main;
    TKsWin_MenuBar* bar = nullptr; // owned by main
};

TEST_F(KsWinMenuBarTest, LanguageLaysOutTheButtonsAndTheDropDown)
{
    bar->mfSetLanguage(kLangEnglish);
    EXPECT_EQ(bar->width(), 149);
    EXPECT_EQ(bar->mBtns[3]->Top(), 276);
    EXPECT_EQ(bar->mBtns[10]->Top(), 909);
    EXPECT_EQ(bar->mBtns[10]->GetPanel()->geometry(), QRect(5, 909, 139, 85));
    EXPECT_EQ(bar->mpnDrop->geometry(), QRect(0, 0, 149, 185));
    EXPECT_FALSE(bar->mpnDrop->isVisibleTo(bar));
    for (int i = 0; i < kMenuDropCount; ++i)
        EXPECT_EQ(bar->mDropBtns[i]->GetPanel()->geometry(), bar->mBtns[i]->GetPanel()->geometry());

    // English captions sit 0.05 of the height higher than Japanese ones; a
    // caption band ends at the button's lower edge.
    EXPECT_EQ(bar->mBtns[1]->GetCaptionLabel()->geometry(), QRect(0, 51, 139, 34));
    EXPECT_EQ(bar->mDropBtns[1]->GetCaptionLabel()->geometry(), QRect(0, 55, 139, 30));
    bar->mfSetLanguage(kLangJapanese);
    EXPECT_EQ(bar->mBtns[1]->GetCaptionLabel()->geometry(), QRect(0, 55, 139, 30));

    bar->RelayShown = true;
    bar->mfLayout();
    EXPECT_EQ(bar->mpnDrop->height(), 275);
}

TEST_F(KsWinMenuBarTest, CaptionsStayInsideTheirButtons)
{
    registerFontSubstitutions();
    bar->RelayShown = true;
    for (int height : {400, 700, 1000, 1440}) {
        bar->resize(10, height);
        for (int base : {kLangJapanese, kLangEnglish, kLangChinese, kLangPortuguese}) {
            bar->mfSetLanguage(base);
            for (int i = 0; i < kMenuSlotCount + kMenuDropCount; ++i) {
                const TKsBtn& btn = i < kMenuSlotCount ? *bar->mBtns[i] : *bar->mDropBtns[i - kMenuSlotCount];
                const QRect caption = btn.GetCaptionLabel()->geometry();
                EXPECT_LE(caption.bottom(), btn.Height() - 1) << height << " " << base << " button " << i;
                EXPECT_LE(QFontMetrics(btn.CaptionFont()).height(), caption.height())
                    << height << " " << base << " button " << i;
            }
        }
    }
}

TEST_F(KsWinMenuBarTest, CaptionsFontsAndSpacers)
{
    bar->mfSetLanguage(kLangEnglish);
    const char* const captions[kMenuSlotCount] = {"Connect",
                                                  "Press-in Data",
                                                  "Machine Condition",
                                                  "Borehole Log",
                                                  "",
                                                  "Estimated Ground Condition",
                                                  "Manual/Parts List",
                                                  "Setup",
                                                  "Language",
                                                  "",
                                                  "Exit"};
    for (int i = 0; i < kMenuSlotCount; ++i) {
        EXPECT_EQ(bar->mBtns[i]->Caption(), captions[i]) << i;
        EXPECT_EQ(bar->mBtns[i]->IsVisible(), i != 4 && i != 9) << i;
        EXPECT_EQ(bar->mBtns[i]->CaptionFont().family(), "Segoe UI") << i;
        EXPECT_TRUE(bar->mBtns[i]->CaptionFont().bold()) << i;
    }
    EXPECT_EQ(bar->mDropBtns[0]->Caption(), "Piler Connection");
    EXPECT_EQ(bar->mDropBtns[1]->Caption(), "Power Unit Connection");
    EXPECT_EQ(bar->mDropBtns[2]->Caption(), "Connect");
    bar->mfSetLanguage(kLangChinese);
    EXPECT_EQ(bar->mBtns[7]->CaptionFont().family(), "SimSun");
    EXPECT_EQ(bar->mDropBtns[2]->CaptionFont().family(), "SimSun");
}

TEST_F(KsWinMenuBarTest, ButtonsCarryTheirPicturesAndPressedCaptionIsWhite)
{
    bar->mfSetLanguage(kLangEnglish);
    TKsBtn& exit = *bar->mBtns[10];
    ASSERT_NE(exit.CurrentPicture(), nullptr);
    EXPECT_FALSE(exit.CurrentPicture()->pixmap().isNull());
    exit.SetState(2);
    EXPECT_EQ(exit.GetCaptionLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
    exit.SetState(4);
    EXPECT_EQ(exit.GetCaptionLabel()->palette().color(QPalette::WindowText), QColor(102, 102, 102));
}

TEST_F(KsWinMenuBarTest, ConnectedLookSurvivesALanguageSwitch)
{
    bar->mfSetLanguage(kLangEnglish);
    const QImage connectPicture = bar->mBtns[0]->CurrentPicture()->pixmap().toImage();
    bar->mfSetConnectState(1);
    EXPECT_TRUE(bar->ImageBase(0).endsWith("bmp/MenuBar00_Disc"));
    EXPECT_EQ(bar->mBtns[0]->Caption(), "Disconnect");
    EXPECT_NE(bar->mBtns[0]->CurrentPicture()->pixmap().toImage(), connectPicture);
    bar->mfSetLanguage(kLangPortuguese);
    EXPECT_EQ(bar->mBtns[0]->Caption(), catalogueText(kLangPortuguese, 5801));
    EXPECT_EQ(bar->mDropBtns[2]->Caption(), catalogueText(kLangPortuguese, 5800));
    bar->mfSetConnectState(0);
    EXPECT_EQ(bar->mBtns[0]->Caption(), catalogueText(kLangPortuguese, 5800));
    EXPECT_TRUE(bar->ImageBase(0).endsWith("bmp/MenuBar00_Comm"));
}

TEST_F(KsWinMenuBarTest, MainWindowBindsTheSlots)
{
    int pressed = -1;
    bar->mBtns[8]->SetOnClick([&](TKsBtn*) { pressed = 8; });
    bar->mfSetLanguage(kLangEnglish);
    bar->mBtns[8]->Click();
    EXPECT_EQ(pressed, 8);
}

} // namespace
