#include "core/platform/Catalogue.h"
#include "support/ScriptedDialogs.h"
#include "support/UserFolder.h"
#include "ui/setup/KsWinSetup.h"
#include "ui/widgets/KsBtn.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

class SetupLanguage : public ::testing::Test {
protected:
    SetupLanguage()
    {
        mShared.SetDefault(0);
        mOwner.resize(1200, 800);
        mWindow = std::make_unique<TKsWin_Setup>(&mOwner, nullptr, &mShared, mDialogs);
    }

    ScopedUserFolder mUser;
    ScriptedDialogs mDialogs;
    TNVOXSetup mShared;
    QWidget mOwner;
    std::unique_ptr<TKsWin_Setup> mWindow;
};

TEST_F(SetupLanguage, EnglishTextsOfHeaderTabsAndListHeadings)
{
    TKsWin_Setup& w = *mWindow;
    w.mfSetLanguage(kLangEnglish);
    EXPECT_EQ(w.mpnBigLabel->text(), " Setup");
    const QStringList tabs{"Graph Chart",
                           "Data Graph",
                           "REF./COMP. Data",
                           "Scene Info",
                           "Current Value/Setting Value Display",
                           "Estimated Ground Condition"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(w.mpgSetupPage->tabText(i), tabs[i]);
    EXPECT_EQ(w.mkbRegist->Caption(), "Registration");
    EXPECT_EQ(w.mkbCancel->Caption(), "Cancel");
    // The shown-list headings end in their list limits.
    EXPECT_EQ(w.mlbItmSelLine->text(), catalogueText(kLangEnglish, 2433) + "12)");
    EXPECT_EQ(w.mlbCmpSelLine->text(), catalogueText(kLangEnglish, 2433) + "8)");
    EXPECT_EQ(w.mlbNowSelData->text(), catalogueText(kLangEnglish, 2442) + "13)");
    EXPECT_EQ(w.mlbSetSelData->text(), catalogueText(kLangEnglish, 2443) + "9)");
    // Captions with a leading blank, and texts that stay in every language.
    EXPECT_EQ(w.mpnPileWei->text(), " Pile Weight");
    EXPECT_EQ(w.mgbHUnitPPT->title(), " Unit of X-axis");
    EXPECT_EQ(w.mgbHUnit->title(), "Unit of X-axis");
    EXPECT_EQ(w.mlbAlert1Tu->text(), "kN・m");
    EXPECT_EQ(w.mlbVertAxisTo->text(), "～");
    EXPECT_EQ(w.msgGSoilPPT->item(0, 2)->text(), "Soil Group");
    EXPECT_EQ(w.mkbOpenComp[4]->Caption(), "Open");
    EXPECT_EQ(w.mkbClearBase2->Caption(), "Clear");
    EXPECT_EQ(w.mlbPenWidthThin->text(), "Thin line");
    EXPECT_EQ(w.modOpen.filter, catalogueText(kLangEnglish, 2205));
    EXPECT_EQ(w.LanguageBase(), kLangEnglish);
}

TEST_F(SetupLanguage, FontFamilyFollowsTheLanguage)
{
    TKsWin_Setup& w = *mWindow;
    const std::pair<int, QString> families[] = {{kLangChinese, "SimSun"},
                                                {kLangEnglish, "Segoe UI"},
                                                {kLangPortuguese, "Segoe UI"},
                                                {40000, QString::fromUtf8("メイリオ")}};
    for (const auto& [base, family] : families) {
        w.mfSetLanguage(base);
        for (QWidget* control :
             std::initializer_list<QWidget*>{w.mlbPenWidth, w.mlbPenWidthThin, w.mlbPenWidthThick,
                                             w.mcbPjName, w.mpnBigLabel, w.msgGSoilPPT})
            EXPECT_EQ(control->font().family(), family) << base << " " << control->metaObject()->className();
        EXPECT_EQ(w.mkbRegist->CaptionFont().family(), family) << base;
    }
}

TEST_F(SetupLanguage, TubularPileKeepsItsSelectionAndNameAcrossASwitch)
{
    TKsWin_Setup& w = *mWindow;
    w.mfSetLanguage(kLangJapanese);
    ASSERT_EQ(w.mcbPileName->count(), 17);
    w.mcbPileName->setCurrentIndex(16);
    w.mpnPPData->setVisible(true);
    w.mfSetLanguage(kLangChinese);
    EXPECT_EQ(w.mcbPileName->currentIndex(), 16);
    EXPECT_FALSE(w.mpnPPData->isHidden());
    EXPECT_EQ(mShared.PileTypes[16].Name, catalogueText(kLangChinese, 2522));
    EXPECT_EQ(w.mcbPileName->itemText(16), catalogueText(kLangChinese, 2522));

    w.mcbPileName->setCurrentIndex(3);
    w.mfSetLanguage(kLangEnglish);
    EXPECT_EQ(w.mcbPileName->currentIndex(), 3);
    EXPECT_TRUE(w.mpnPPData->isHidden());
}

TEST_F(SetupLanguage, SoilLayersShowInTheNewLanguage)
{
    TKsWin_Setup& w = *mWindow;
    w.mfSetLanguage(kLangJapanese);
    w.mSoilList = {Soil_Data{150, 320, {}, 1, 0.0}, Soil_Data{320, 400, {}, 7, 0.0}};
    w.cbSoilName->setCurrentIndex(2);
    w.mfSetLanguage(kLangEnglish);
    const QLocale locale;
    EXPECT_EQ(w.msgGSoilPPT->item(1, 0)->text(), locale.toString(1.5, 'f', 2));
    EXPECT_EQ(w.msgGSoilPPT->item(1, 1)->text(), locale.toString(3.2, 'f', 2));
    EXPECT_EQ(w.msgGSoilPPT->item(1, 2)->text(), "sandy soil");
    // A kind outside the list shows no name instead of reading past it.
    EXPECT_EQ(w.msgGSoilPPT->item(2, 2)->text(), "");
    EXPECT_EQ(w.cbSoilName->currentIndex(), 2);
    EXPECT_EQ(w.cbSoilName->itemText(2), "bedrock");
}

// Looks at every page as a user would: with TALVERO_SETUP_SHOTS naming a
// folder, each page is written there as a PNG per language and size. Every
// control lies inside its page whatever is written.
TEST_F(SetupLanguage, EveryPageFitsItsSheetAtCommonScreenSizes)
{
    TKsWin_Setup& w = *mWindow;
    const QString shots = qEnvironmentVariable("TALVERO_SETUP_SHOTS");
    for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)}) {
        // The main window gives the settings window its client area right of the menu bar.
        const QSize client(screen.width() - 150, screen.height() - 60);
        mOwner.resize(client.width(), client.height());
        mOwner.show();
        w.setGeometry(0, 0, client.width(), client.height());
        for (int base : {kLangJapanese, kLangEnglish}) {
            w.mfSetLanguage(base);
            w.show();
            for (int page = 0; page < 6; ++page) {
                w.mpgSetupPage->setCurrentIndex(page);
                QWidget* sheet = w.mpgSetupPage->widget(page);
                for (QGroupBox* group : sheet->findChildren<QGroupBox*>()) {
                    const QRect inSheet(group->mapTo(sheet, QPoint(0, 0)), group->size());
                    EXPECT_GE(inSheet.left(), 0) << group->title().toStdString();
                    EXPECT_GE(inSheet.top(), 0) << group->title().toStdString();
                    // Groups in a scroll box may reach below; beside each other they fit.
                    if (group->parentWidget() == sheet) {
                        EXPECT_LE(inSheet.right(), sheet->width())
                            << group->title().toStdString() << " " << base;
                    }
                }
                if (!shots.isEmpty()) {
                    QDir().mkpath(shots);
                    w.grab().save(QStringLiteral("%1/setup-%2x%3-%4-page%5.png")
                                      .arg(shots)
                                      .arg(screen.width())
                                      .arg(screen.height())
                                      .arg(base)
                                      .arg(page));
                }
            }
        }
    }
}

} // namespace
