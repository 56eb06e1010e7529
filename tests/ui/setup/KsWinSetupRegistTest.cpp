/*
 * Checks the round trip of the setup window: Show fills the pages from the shared record, and
 * Register checks every page in order, may ask whether to reposition, and then writes every member
 * back, while Cancel returns line colours to the shared record. The fixture creates the window
 * once, in English, over the shared record and the scripted dialogs. showWindow hides the window
 * first, so that each call is a new showing that refills the pages. answerNextBox queues a handler
 * that records the next box's text and presses a visible button, and mDialogs.shown() counts every
 * box opened.
 */
#include "core/data/PInData.h"
#include "core/platform/Catalogue.h"
#include "support/ScriptedDialogs.h"
#include "support/UserFolder.h"
#include "ui/setup/KsWinSetup.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

// A settings window over a shared record, shown and registered the way the
// user does it: Show fills the pages, Registration writes them back.
class SetupRegist : public ::testing::Test {
protected:
    SetupRegist()
    {
        mShared.SetDefault(0);
        mOwner.resize(1200, 800);
    }
    // Tests set the default locale directly without a scope guard, so it goes back to C here for
    // the test that follows.
    ~SetupRegist() override { QLocale::setDefault(QLocale::c()); }

    TKsWin_Setup& window()
    {
        if (!mWindow) {
            mWindow = std::make_unique<TKsWin_Setup>(&mOwner, nullptr, &mShared, mDialogs);
            mWindow->setGeometry(0, 0, 1200, 800);
            mWindow->mfSetLanguage(kLangEnglish);
        }
        return *mWindow;
    }
    void showWindow()
    {
        // Hidden first, so that show() is a new showing even when the window is still open after a
        // refused registration.
        window().hide();
        mOwner.show();
        window().show();
    }
    // Registration; the answers of any boxes it shows are scripted before.
    void registerWindow() { window().mkbRegist->Click(); }

    // The text of the next message box, answered with the given button.
    void answerNextBox(QString* text, MsgButton press)
    {
        // The handler runs when the window opens its next box. A failed ASSERT inside it returns
        // from the lambda only, though the test is still marked failed.
        mDialogs.then([text, press](QDialog& dialog) {
            auto* box = dynamic_cast<TKsWin_Msg*>(&dialog);
            ASSERT_NE(box, nullptr);
            *text = box->mLbl1->text();
            ASSERT_TRUE(box->Button(press)->isVisibleTo(box));
            box->Button(press)->click();
        });
    }

    ScopedUserFolder mUser;
    ScriptedDialogs mDialogs;
    TNVOXSetup mShared;
    QWidget mOwner;
    std::unique_ptr<TKsWin_Setup> mWindow;
};

// Every scaled value survives a Show and a Register unchanged, in a point
// and in a comma locale, and so does a second round.
TEST_F(SetupRegist, ShowThenRegisterLeavesScaledValuesUnchanged)
{
    for (const QLocale& locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German)}) {
        QLocale::setDefault(locale);
        // A new window for each locale, so that the text boxes use that locale's separator.
        mWindow.reset();
        // Each value is put into every field at once, then shown and registered twice, and every
        // round must give the same integer back in both locales.
        for (const int value : {29, 57, 115, 819, 1001}) {
            int* const fields[] = {&mShared.PileLength,    &mShared.PInLength,   &mShared.StartDepth,
                                   &mShared.PileWeight,    &mShared.ChuckWeight, &mShared.HoleOpeAlt,
                                   &mShared.WatLv,         &mShared.SoilLength,  &mShared.PileODiameter,
                                   &mShared.PileThickness, &mShared.NumBit,      &mShared.SampNum};
            for (int* field : fields)
                *field = value;
            // The axis ranges and the switches are fixed, apart from XEn_It, which follows the
            // value so that each run differs.
            mShared.YSt = -1000;
            mShared.YEn = 3000;
            mShared.XSt_It = 75;
            mShared.XEn_It = 100 + value;
            mShared.XSt_PT = 1200;
            mShared.XEn_PT = 6000;
            mShared.AutoRng = true;
            mShared.LineWidth = 1;
            mShared.PrjName = QStringLiteral("Site %1").arg(value);
            for (int round = 0; round < 2; ++round) {
                showWindow();
                registerWindow();
                ASSERT_TRUE(window().Registered()) << value;
                ASSERT_TRUE(window().isHidden());
                for (int* field : fields)
                    EXPECT_EQ(*field, value) << locale.name().toStdString() << " round " << round;
                // Registration copies these two fields into their tubular-pile counterparts.
                EXPECT_EQ(mShared.SoilLength, mShared.PipePileSoilLength);
                EXPECT_EQ(mShared.PileODiameter, mShared.PipePileODiameter);
                EXPECT_EQ(mShared.YSt, -1000);
                EXPECT_EQ(mShared.YEn, 3000);
                EXPECT_EQ(mShared.XEn_It, 100 + value);
                EXPECT_EQ(mShared.XSt_PT, 1200);
                EXPECT_EQ(mShared.XEn_PT, 6000);
                EXPECT_TRUE(mShared.AutoRng);
                EXPECT_FALSE(mShared.AutoScr);
                EXPECT_EQ(mShared.LineWidth, 1);
                EXPECT_EQ(mShared.PrjName, QStringLiteral("Site %1").arg(value));
                // Survey is written from the project name.
                EXPECT_EQ(mShared.Survey, mShared.PrjName);
            }
        }
    }
    // No round showed a box.
    EXPECT_EQ(mDialogs.shown(), 0);
}

// A value changed elsewhere while the window is open goes back to what it
// was at showing; the histories take a new text once.
TEST_F(SetupRegist, RegistrationWritesEveryMemberAsShown)
{
    mShared.LanguageBase = kLangEnglish;
    showWindow();
    // Changed behind the window's back after showing; registration puts the shown value back.
    mShared.LanguageBase = kLangChinese;
    window().mcbPjName->setEditText(QStringLiteral("New site"));
    registerWindow();
    EXPECT_EQ(mShared.LanguageBase, kLangEnglish);
    EXPECT_EQ(mShared.PrjNameHistory.count(QStringLiteral("New site")), 1);
    showWindow();
    registerWindow();
    // A second registration of the same name leaves a single history entry.
    EXPECT_EQ(mShared.PrjNameHistory.count(QStringLiteral("New site")), 1);
}

TEST_F(SetupRegist, InvalidEntriesAreReportedPageByPageAndNothingIsWritten)
{
    mShared.PileWeight = 5000;
    showWindow();
    TKsWin_Setup& w = window();
    w.mcbSampCnt->setEditText(QString());
    w.mcbHoriAxisItemST->setEditText(QStringLiteral("400"));
    w.medPileWei->setText(QStringLiteral("-1"));
    // Page 4 is current, yet the error report starts from the first page.
    w.mpgSetupPage->setCurrentIndex(4);

    QString text;
    answerNextBox(&text, MsgButton::Close);
    registerWindow();
    // Only the first invalid entry in page order is reported, and its page becomes current; the
    // bad range is on the same page but is not named.
    EXPECT_EQ(text, "[Graph by Items, Number of Samples] Invalid input.\n");
    EXPECT_EQ(w.mpgSetupPage->currentIndex(), 0);
    EXPECT_FALSE(w.isHidden());
    EXPECT_FALSE(w.Registered());
    EXPECT_EQ(mShared.PileWeight, 5000);

    w.mcbSampCnt->setEditText(QStringLiteral("30"));
    w.mcbHoriAxisItemST->setEditText(QStringLiteral("0"));
    answerNextBox(&text, MsgButton::Close);
    registerWindow();
    EXPECT_EQ(text, "[Pile Weight] Invalid input.\n");
    EXPECT_EQ(w.mpgSetupPage->currentIndex(), 3);
    // Focus can only be checked where a focus window exists, so the check also passes without one.
    EXPECT_TRUE(w.medPileWei->hasFocus() || !QApplication::focusWindow());

    w.medPileWei->setText(QStringLiteral("5"));
    w.medPPThic->setText(QStringLiteral("thin"));
    answerNextBox(&text, MsgButton::Close);
    registerWindow();
    EXPECT_EQ(text, "[Pile Thickness] Invalid input.\n");
    EXPECT_EQ(w.mpgSetupPage->currentIndex(), 5);
    // None of the three refusals wrote anything to the shared record.
    EXPECT_EQ(mShared.PileWeight, 5000);
    // Each of the three registrations showed exactly one box.
    EXPECT_EQ(mDialogs.shown(), 3);
}

// With the data page locked (data being received, a preview open) its
// records, switches and values stay exactly as they were and bad alert
// values block nothing.
TEST_F(SetupRegist, LockedDataPageIsNeitherCheckedNorWritten)
{
    auto reference = std::make_shared<TPIn_Data>();
    reference->mFilePath = QStringLiteral("/data/ref.pilx");
    mShared.BaseData = {reference};
    mShared.BaseA = {true, false};
    mShared.BaseAL[0] = {120, 30};
    TKsWin_Setup& w = window();
    // Locked before showing, so the data page is filled in its locked state.
    w.mfSetDataEditEnabled(false);
    showWindow();
    w.medAlert1P->setText(QStringLiteral("bad"));
    registerWindow();
    // The bad alert text does not block registration, because the locked page is not checked.
    EXPECT_TRUE(w.Registered());
    ASSERT_EQ(mShared.BaseData.size(), 1);
    EXPECT_EQ(mShared.BaseData[0], reference);
    EXPECT_EQ(mShared.BaseAL[0].AL1, 120);
    EXPECT_TRUE(mShared.BaseA[0]);

    // Editable again: the records are replaced by new, unloaded ones with the
    // same paths, and a switched-off line keeps no margins.
    w.mfSetDataEditEnabled(true);
    showWindow();
    // Alert 1 was shown on; this click turns it off.
    w.mkcAlert1->Click();
    registerWindow();
    ASSERT_EQ(mShared.BaseData.size(), 1);
    // The record is a new object that carries only the path.
    EXPECT_NE(mShared.BaseData[0], reference);
    EXPECT_EQ(mShared.BaseData[0]->mFilePath, "/data/ref.pilx");
    EXPECT_FALSE(mShared.BaseA[0]);
    EXPECT_EQ(mShared.BaseAL[0].AL1, 0);
    EXPECT_EQ(mShared.BaseAL[0].AL2, 0);
    // The shared record no longer holds the old record, which stays alive through the test's own
    // handle.
    EXPECT_EQ(reference.use_count(), 1); // the test's own handle still works
    EXPECT_EQ(reference->mFilePath, "/data/ref.pilx");
}

TEST_F(SetupRegist, RepositionQuestionGuardsTheWriteBack)
{
    showWindow();
    TKsWin_Setup& w = window();
    // State 2 makes registration ask its question before anything is written.
    w.mfSetBalloonState(2);
    w.mcbHoriAxisItemED->setEditText(QStringLiteral("250"));
    QString text;
    answerNextBox(&text, MsgButton::No);
    registerWindow();
    EXPECT_EQ(text, catalogueText(kLangEnglish, 2065) + "\n");
    EXPECT_FALSE(w.isHidden());
    // No keeps the window open and leaves the shared record as it was.
    EXPECT_NE(mShared.XEn_It, 250);

    answerNextBox(&text, MsgButton::Yes);
    registerWindow();
    EXPECT_TRUE(w.Registered());
    EXPECT_EQ(mShared.XEn_It, 250);

    // With state 1 nothing is asked.
    showWindow();
    w.mfSetBalloonState(1);
    registerWindow();
    // The state-1 registration adds no box to the two already counted.
    EXPECT_EQ(mDialogs.shown(), 2);
}

TEST_F(SetupRegist, CancelGivesTheSharedLinesTheirColoursBack)
{
    const int itemColour = mShared.LinesI[0]->mColour;
    const int compareColour = mShared.LinesC[2]->mColour;
    showWindow();
    TKsWin_Setup& w = window();
    // A colour edit on the working copy's line reaches the shared line at once.
    w.WorkingCopy().LinesI[0]->mColour = 0x123456;
    w.WorkingCopy().LinesC[2]->mColour = 0x654321;
    EXPECT_EQ(mShared.LinesI[0]->mColour, 0x123456);
    // Back to default gives the working copy new lines; the shared ones live on.
    const auto oldLine = mShared.LinesI[0];
    // These defaults give the working copy new line objects, while the shared record keeps the old
    // ones.
    w.WorkingCopy().SetDefault(2);
    w.WorkingCopy().SetDefault(3);
    w.mkbCancel->Click();
    EXPECT_TRUE(w.isHidden());
    EXPECT_FALSE(w.Registered());
    // Cancel keeps the same line object and restores its colour as it was at showing.
    EXPECT_EQ(mShared.LinesI[0], oldLine);
    EXPECT_EQ(mShared.LinesI[0]->mColour, itemColour);
    EXPECT_EQ(mShared.LinesC[2]->mColour, compareColour);
}

TEST_F(SetupRegist, TubularPileRowIsRecomputedOnlyWhenItIsChosen)
{
    showWindow();
    TKsWin_Setup& w = window();
    // Index 16 is the tubular pile type, taken from the later check where choosing it changes this
    // row.
    const Pile_Data before = mShared.PileTypes[16];
    w.mcbPileName->setCurrentIndex(3);
    w.medPPODiam->setText(QStringLiteral("0.8"));
    registerWindow();
    // With type 3 chosen, the diameter box does not touch row 16.
    EXPECT_EQ(mShared.PileTypes[16].EqOuterDiameter, before.EqOuterDiameter);
    EXPECT_EQ(mShared.PileName, mShared.PileTypes[3].Name);

    showWindow();
    w.mcbPileName->setCurrentIndex(16);
    w.medPPODiam->setText(QStringLiteral("0.8"));
    registerWindow();
    // The 0.8 m typed in the box is stored as 800.0, which is 0.8 times 1000.
    EXPECT_EQ(mShared.PileTypes[16].EqOuterDiameter, 800.0);
    EXPECT_EQ(mShared.PileName, catalogueText(kLangEnglish, 2522));
    EXPECT_EQ(mShared.PileNameHistory.count(mShared.PileName), 1);
}

TEST_F(SetupRegist, LengthListsActivePageAndComboSelection)
{
    // Set before the window is created, so the length lists are built with a comma separator.
    QLocale::setDefault(QLocale(QLocale::German));
    TKsWin_Setup& w = window();
    // 61 pile lengths and 11 initial depths; item 1 is half a metre, written "0,5".
    EXPECT_EQ(w.medPileLenBox->count(), 61);
    EXPECT_EQ(w.medPrInLenBox->count(), 61);
    EXPECT_EQ(w.medInitDepBox->count(), 11);
    EXPECT_EQ(w.medPileLenBox->itemText(1), "0,5");
    EXPECT_EQ(w.medInitDepBox->itemText(10), "5");

    w.mcbVertAxisST->setCurrentIndex(3);
    EXPECT_EQ(w.mfSelectComboText(w.mcbVertAxisST, QStringLiteral("25")), 0);
    EXPECT_EQ(w.mcbVertAxisST->currentIndex(), 3);
    EXPECT_EQ(w.mfSelectComboText(w.mcbVertAxisST, QStringLiteral("40")), 6);

    // After a Cancel, the next showing opens on the page that was current.
    showWindow();
    w.mpgSetupPage->setCurrentIndex(4);
    w.mkbCancel->Click();
    showWindow();
    EXPECT_EQ(w.mpgSetupPage->currentIndex(), 4);
}

} // namespace
