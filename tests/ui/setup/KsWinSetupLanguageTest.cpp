#include "core/platform/CaptionFit.h"
#include "core/platform/Catalogue.h"
#include "support/CaptionCheck.h"
#include "support/ScriptedDialogs.h"
#include "support/UserFolder.h"
#include "ui/setup/KsWinSetup.h"
#include "ui/widgets/KsBtn.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabBar>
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

namespace {

// The settings window as the main window gives it on the common screens:
// right of the menu bar, below nothing.
const QSize kScreens[] = {QSize(1920, 1080), QSize(1366, 768)};
QSize settingsClient(QSize screen)
{
    return {screen.width() - 150, screen.height() - 60};
}

// Every caption of every page, in every language, shows whole inside its
// control, apart from the others, and no smaller than the caption floor.
TEST_F(SetupLanguage, EveryCaptionShowsWholeOnEveryPageInEveryLanguage)
{
    registerFontSubstitutions();
    TKsWin_Setup& w = *mWindow;
    mOwner.show();
    for (const QSize screen : kScreens) {
        const QSize client = settingsClient(screen);
        mOwner.resize(client);
        w.setGeometry(0, 0, client.width(), client.height());
        for (const int language : {kLangJapanese, kLangEnglish, kLangChinese, kLangPortuguese}) {
            w.mfSetLanguage(language);
            w.show();
            for (int page = 0; page < 6; ++page) {
                w.mpgSetupPage->setCurrentIndex(page);
                for (const std::string& fault : caption_check::faults(&w, kCaptionFloorPixels))
                    ADD_FAILURE() << screen.width() << "x" << screen.height() << " language " << language
                                  << " page " << page << ": " << fault;
            }
        }
    }
}

} // namespace

namespace {

// Columns of a tab bar's picture that hold letters (dark pixels) inside a span.
std::pair<int, int> inkColumns(const QImage& bar, int from, int to)
{
    int first = -1;
    int last = -1;
    for (int x = std::max(0, from); x <= std::min(bar.width() - 1, to); ++x) {
        for (int y = 0; y < bar.height(); ++y) {
            if (qGray(bar.pixel(x, y)) < 96) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

// The tabs' captions as painted: each inside its own tab with room to spare
// at both ends, a gap of the bar between neighbouring tabs even where they
// share a colour, in every language on the common screens.
TEST_F(SetupLanguage, TabCaptionsStandApartInsideTheirTabs)
{
    registerFontSubstitutions();
    TKsWin_Setup& w = *mWindow;
    mOwner.show();
    const QList<QRgb> tabColours{qRgb(191, 224, 255), qRgb(179, 255, 179), qRgb(255, 198, 209),
                                 qRgb(255, 255, 144)};
    for (const QSize screen : kScreens) {
        const QSize client = settingsClient(screen);
        mOwner.resize(client);
        w.setGeometry(0, 0, client.width(), client.height());
        for (const int language : {kLangJapanese, kLangEnglish, kLangChinese, kLangPortuguese}) {
            w.mfSetLanguage(language);
            w.show();
            QTabBar* tabs = w.mpgSetupPage->tabBar();
            const QImage bar = tabs->grab().toImage();
            const int margin = std::max(6, tabs->height() / 5);
            const auto where = [&](int tab) {
                return std::to_string(screen.width()) + " language " + std::to_string(language) + " tab "
                       + std::to_string(tab) + " \"" + tabs->tabText(tab).toStdString() + "\"";
            };
            int previousInk = -1;
            for (int i = 0; i < tabs->count(); ++i) {
                const QRect tab = tabs->tabRect(i);
                ASSERT_LE(tab.right(), bar.width()) << where(i);
                const auto [first, last] = inkColumns(bar, tab.left(), tab.right());
                ASSERT_GE(first, 0) << where(i) << ": no caption painted";
                // Letters stop short of the tab's ends: a caption wider than
                // its tab would reach them.
                EXPECT_GE(first - tab.left(), margin / 2) << where(i);
                EXPECT_GE(tab.right() - last, margin / 2) << where(i);
                if (previousInk >= 0) {
                    EXPECT_GE(first - previousInk, margin) << where(i);
                    // Somewhere between the two captions the bar shows through.
                    bool gap = false;
                    for (int x = previousInk + 1; x < first && !gap; ++x)
                        gap = !tabColours.contains(bar.pixel(x, bar.height() / 2) | 0xFF000000u);
                    EXPECT_TRUE(gap) << where(i);
                }
                previousInk = last;
            }
        }
    }
}

} // namespace
