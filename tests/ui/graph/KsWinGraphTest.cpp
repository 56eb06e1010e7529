/*
 * Tests the graph window TKsWin_Graph through a fixture that builds it over a main window,
 * together with the settings record, soil column, two status lists and link mode it shares, inside
 * a scratch user folder whose modal dialogs are answered by script. Each test calls make() and
 * then reads the window's members directly. The checks cover the start state, teardown, message
 * boxes, status and popup texts, language switching, caption builders, titles, the depth window
 * with its scroll bar, tick steps, relaying of download messages, and the save at the end of a
 * pile. The window reads the shared state on each call, so tests change the fixture members first
 * and then call the method under test.
 */
#include "ui/graph/KsWinGraph.h"

#include "core/data/PInData.h"
#include "core/data/PInUnit.h"
#include "core/files/FormatDetect.h"
#include "core/files/PildWriter.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Colour.h"
#include "core/platform/Folders.h"
#include "core/platform/MessageIds.h"
#include "support/ScriptedDialogs.h"
#include "support/UserFolder.h"
#include "ui/graph/GraphImage.h"
#include "ui/widgets/FitLabel.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"
#include "ui/widgets/KsWinMsgStatus.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace talvero;

namespace {

// A graph window on a main window of its own, with the main window's
// settings record, soil column and link mode, in a user folder of its own.
class GraphWindow : public ::testing::Test {
protected:
    // Sized here so that every graph window in every test is built on a parent of the same 1200 by
    // 800 size.
    GraphWindow() { mMain.resize(1200, 800); }

    // Each call builds a new window before the one held in mGraph is destroyed, so for a moment
    // two exist. The returned reference lives only until mGraph is reset or replaced. mMain fills
    // both of the first two places, and titles the window sets appear on mMain.
    TKsWin_Graph& make()
    {
        mGraph = std::make_unique<TKsWin_Graph>(&mMain, &mMain, &mSetup, &mSoil, &mNow, &mSet, &mLinkMode,
                                                mDialogs);
        return *mGraph;
    }

    // Declared first, so it is made before and destroyed after everything else. Folder lookups
    // made while the window is built and torn down therefore happen while it is in place.
    ScopedUserFolder mUser;
    // mDialogs.then queues a handler that runs for the next modal dialog, and shown() counts the
    // dialogs that were run. The message box tests rely on both.
    ScriptedDialogs mDialogs;
    QWidget mMain;
    TNVOXSetup mSetup;
    TPIn_Histogram mSoil;
    StatusList mNow;
    StatusList mSet;
    int mLinkMode = 0;
    // Declared last, so it is destroyed first: the window goes while mMain, the settings and the
    // lists it was given still exist.
    std::unique_ptr<TKsWin_Graph> mGraph;
};

// Records the posted messages that reach it.
class RecordingDialog : public QDialog {
public:
    // One posted message as it arrived, with its id, both parameters and the byte payload, so the
    // download test can compare each field in order.
    struct Received {
        unsigned id;
        qintptr wParam;
        qintptr lParam;
        QByteArray payload;
    };
    std::vector<Received> received;

protected:
    // Only events that asMsgEvent accepts are recorded; any other custom event gives null and is
    // ignored, so received holds posted messages in delivery order.
    void customEvent(QEvent* event) override
    {
        if (const TMsgEvent* msg = asMsgEvent(event))
            received.push_back({msg->Id(), msg->WParam(), msg->LParam(), msg->Payload()});
    }
};

// Uses isHidden rather than isVisible, because isVisible is false whenever an ancestor is not
// shown. For widgets inside windows the tests never show, only the widget's own flag tells whether
// the code chose to show it.
bool shown(const QWidget* w)
{
    return !w->isHidden();
}

} // namespace

TEST_F(GraphWindow, ConstructionSetsTheStartStateAndResetsTheSharedSettings)
{
    // Construction overwrites the shared record with its defaults, so the odd YSt and the emptied
    // line list both come back equal to a freshly defaulted TNVOXSetup.
    mSetup.YSt = 12345;
    mSetup.LinesI.clear();
    // A data folder that exists already keeps what it holds.
    ASSERT_TRUE(QDir().mkpath(dataFolder()));
    // An empty file planted before make() shows, at the end, that an existing data folder is
    // reused and not emptied.
    QFile kept(dataFolder() + QStringLiteral("/kept.pilx"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();

    TKsWin_Graph& g = make();
    TNVOXSetup defaults;
    defaults.SetDefault(0);
    EXPECT_EQ(mSetup.YSt, defaults.YSt);
    EXPECT_EQ(mSetup.LinesI.size(), defaults.LinesI.size());

    // The depth window starts at 0 to 2000 with span 2000, no matter what the reset settings hold.
    // The N axis starts at 0 to 50 with step 25.
    EXPECT_EQ(g.miDepthStart, 0);
    EXPECT_EQ(g.miDepthEnd, 2000);
    EXPECT_EQ(g.miDepthSpan, 2000);
    EXPECT_EQ(g.miNMin, 0);
    EXPECT_EQ(g.miNMax, 50);
    EXPECT_EQ(g.miNStep, 25);
    for (std::int32_t c : {g.mcArea, g.mcPlot, g.mcPlotP, g.mcPlotT})
        EXPECT_EQ(c, 0xFFFFFF);
    EXPECT_EQ(g.mcGridMinor, 0x808080);
    EXPECT_EQ(g.mcGridMajor, 0x000000);
    EXPECT_EQ(g.mcFrameInner, 0x888888);
    EXPECT_EQ(g.mcFrameOuter, 0x444444);
    EXPECT_EQ(g.msDepthUnit, QStringLiteral("[m]"));

    // The item-graph layout.
    EXPECT_EQ(g.miGraphMode, 0);
    // In layout 0 the elapsed time and water buttons are usable, and the three curve toggles are
    // hidden but already pressed. Switching to layout 1 therefore shows all three curves down.
    EXPECT_TRUE(g.mpBtnTime->IsEnabled());
    EXPECT_TRUE(g.mpBtnWatQ->IsEnabled());
    for (TKsBtn* curve : {g.mpBtnCurveForce, g.mpBtnCurveTorque, g.mpBtnCurveTime}) {
        EXPECT_FALSE(curve->IsVisible());
        EXPECT_TRUE(curve->IsDown());
    }

    // No record is loaded and mbSaved starts true, so nothing counts as unsaved before data
    // arrive.
    EXPECT_FALSE(g.mpPileData);
    EXPECT_TRUE(g.mbSaved);
    EXPECT_TRUE(g.mbCompareEnabled);
    EXPECT_TRUE(g.mbTrackSelection);
    EXPECT_FALSE(g.mbRecording);
    EXPECT_FALSE(g.mbRecordOpen);
    EXPECT_EQ(g.miStatusTextId, 0);
    EXPECT_EQ(g.miPopupTextId, 0);
    EXPECT_TRUE(g.acceptDrops());
    EXPECT_FALSE(g.mpPopup);
    EXPECT_FALSE(g.mpProgressBox);
    ASSERT_TRUE(g.mpGraph);
    ASSERT_TRUE(g.mpPPTGraph);
    // The surface font starts as the same family, bold, that the language test expects for bases
    // with no font of their own.
    EXPECT_EQ(g.mpGraph->mFont.family(), QStringLiteral("メイリオ"));
    EXPECT_TRUE(g.mpGraph->mFont.bold());

    // The buttons, made on their panels; the drop panel and the legend hidden.
    for (TKsBtn* b : {g.mpBtnStart, g.mpBtnStop, g.mpBtnChange, g.mpBtnGram, g.mpBtnNGrp, g.mpBtnTime,
                      g.mpBtnWatQ, g.mpBtnMenu}) {
        ASSERT_NE(b, nullptr);
        // Each button's panel, not the button object, is the child of the tool bar, and every tool
        // bar button has a picture.
        EXPECT_EQ(b->GetPanel()->parentWidget(), g.mpnToolBar);
        EXPECT_NE(b->CurrentPicture(), nullptr) << "tool bar pictures are installed";
    }
    EXPECT_FALSE(g.mpBtnStart->ToggleMode);
    EXPECT_TRUE(g.mpBtnGram->ToggleMode);
    EXPECT_TRUE(g.mpBtnWatQ->ToggleMode);
    EXPECT_FALSE(g.mpBtnMenu->ToggleMode);
    // Drop list buttons sit on the drop panel; legend line buttons sit on the legend panel and
    // toggle.
    for (TKsBtn* b : g.mpDropBtns)
        EXPECT_EQ(b->GetPanel()->parentWidget(), g.mpnDropBar);
    for (TKsBtn* b : g.mpLineBtns) {
        EXPECT_EQ(b->GetPanel()->parentWidget(), g.mpnGrpShow);
        EXPECT_TRUE(b->ToggleMode);
    }
    // The left layer button starts with no caption and a plain font, while the notes caption is
    // bold.
    EXPECT_EQ(g.mpBtnLayerL->Caption(), QString());
    EXPECT_FALSE(g.mpBtnLayerL->CaptionFont().bold());
    EXPECT_TRUE(g.mpBtnNotes->CaptionFont().bold());
    EXPECT_FALSE(shown(g.mpnDropBar));
    EXPECT_FALSE(shown(g.mpnLegend));
    EXPECT_EQ(g.mlbTime->text(), QStringLiteral("00:00:00"));

    // The scroll bar as designed.
    EXPECT_EQ(g.msbGraph->minimum(), -2000);
    EXPECT_EQ(g.msbGraph->maximum(), 8000);
    EXPECT_EQ(g.msbGraph->singleStep(), 100);

    // The file dialogs start in the data folder, which was left as it was.
    for (const FileDialogSettings* d : {&g.modOpen, &g.OpenDialog1, &g.msdSave, &g.modPrint})
        EXPECT_EQ(d->folder, dataFolder());
    EXPECT_TRUE(QFileInfo::exists(dataFolder() + QStringLiteral("/kept.pilx")));
    EXPECT_TRUE(g.msdSave.save);
    EXPECT_TRUE(g.msdSave.confirmOverwrite);
    EXPECT_EQ(g.msdSave.defaultSuffix, QStringLiteral("pilx"));
    EXPECT_TRUE(g.modPrint.multiSelect);
}

TEST_F(GraphWindow, MissingDataFolderIsMadeAndABlockedOneStopsNothing)
{
    // First make() creates the missing folder. Then a plain file named TORVA, placed where a level
    // of the path should be, makes creation fail, yet construction still succeeds and the open
    // dialog still points at the path that could not be made.
    ASSERT_FALSE(QFileInfo::exists(dataFolder()));
    make();
    EXPECT_TRUE(QFileInfo(dataFolder()).isDir());
    mGraph.reset();

    // A file where a level of the folder belongs: the window is made all the
    // same, its dialogs pointing where the folder would be.
    ASSERT_TRUE(QDir(documentsFolder() + QStringLiteral("/TORVA")).removeRecursively());
    QFile blocker(documentsFolder() + QStringLiteral("/TORVA"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TKsWin_Graph& g = make();
    EXPECT_FALSE(QFileInfo(dataFolder()).isDir());
    EXPECT_EQ(g.modOpen.folder, dataFolder());
}

TEST_F(GraphWindow, DestructionFreesTheRecordTheSurfacesAndTheOwnedWindows)
{
    // Every owned part is filled before destruction: a record, one line on each surface, the
    // popup, a progress box, and a status popup the window parents. The QPointers turning null and
    // mMain having no children then show that nothing outlived the window.
    TKsWin_Graph& g = make();
    g.mpPileData = std::make_unique<TPIn_Data>();
    g.mpPileData->AddUnit(0, 100);
    auto definition = mSetup.LinesI.front();
    g.mpGraph->mLines.push_back(std::make_shared<TDraw_Line>(definition));
    g.mpPPTGraph->mLines.push_back(std::make_shared<TDraw_Line>(mSetup.LinesPPT.front()));
    g.mpPopup = std::make_unique<TKsWin_MsgSta>(&g);
    g.mpProgressBox = std::make_unique<TKsWin_Msg>(&g, false, &g);
    // With null, the window makes its own status popup as a child (the status popup test shows
    // this), so teardown must take that popup too.
    g.mfShowStatusPopup(nullptr, QStringLiteral("kept by the window"));
    g.show();
    const QPointer<QWidget> toolBar = g.mpnToolBar;
    const QPointer<QWidget> startPanel = g.mpBtnStart->GetPanel();
    const QPointer<QWidget> popup = g.mpPopup.get();
    mGraph.reset();
    EXPECT_TRUE(toolBar.isNull());
    EXPECT_TRUE(startPanel.isNull());
    EXPECT_TRUE(popup.isNull());
    // definition is a second shared_ptr to the first line definition in the settings. Once the
    // surface and its TDraw_Line are gone, only the settings list and this local hold it, which
    // gives 2.
    EXPECT_EQ(definition.use_count(), 2) << "the surface's copy of the line went with the surface";
    EXPECT_TRUE(mMain.findChildren<QWidget*>().isEmpty())
        << "nothing of the window is left on the main window";
}

TEST_F(GraphWindow, MsgBoxWithoutABoxAsksModallyInTheWindowsLanguage)
{
    // With no box given, mfMsgBox runs a modal TKsWin_Msg through the scripted dialogs and returns
    // a code for the pressed button: here Yes gives 6, No 7 and Cancel 2.
    TKsWin_Graph& g = make();
    g.mfSetLanguage(kLangEnglish);
    struct Case {
        MsgButton press;
        int result;
    };
    for (const Case& c : {Case{MsgButton::Yes, 6}, Case{MsgButton::No, 7}, Case{MsgButton::Cancel, 2}}) {
        // One handler is queued per case. It runs inside the modal loop of the box, checks the
        // layout and clicks a button, which ends the loop and makes mfMsgBox return.
        mDialogs.then([&](QDialog& d) {
            auto* box = qobject_cast<TKsWin_Msg*>(&d);
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->IsModalBox());
            EXPECT_EQ(box->LanguageBase(), kLangEnglish);
            EXPECT_EQ(box->mBtnYes->text(), QStringLiteral("YES"));
            // Question icon; Yes, No and Cancel in one row; No has the focus.
            EXPECT_TRUE(shown(box->mImgQuest));
            EXPECT_FALSE(shown(box->mImgErr));
            // Visible buttons take slots 150 apart starting at x 120. Yes, No and Cancel fill
            // three slots, and OK and Close stay hidden.
            EXPECT_EQ(box->mBtnYes->x(), 120);
            EXPECT_EQ(box->mBtnNo->x(), 270);
            EXPECT_EQ(box->mBtnCancel->x(), 420);
            EXPECT_FALSE(shown(box->mBtnOk));
            EXPECT_FALSE(shown(box->mBtnClose));
            EXPECT_EQ(box->focusWidget(), box->mBtnNo);
            // The first label joins the text and the path with a newline; the second label shows
            // the path alone.
            EXPECT_EQ(box->mLbl1->text(), QStringLiteral("Do you want to save?\n/data/p1.pilx"));
            EXPECT_EQ(box->mLbl2->text(), QStringLiteral("/data/p1.pilx"));
            box->Button(c.press)->click();
        });
        EXPECT_EQ(g.mfMsgBox(nullptr, 2062, QStringLiteral("/data/p1.pilx"),
                             QStringLiteral("Do you want to save?")),
                  c.result);
    }
    // Each call ran exactly one modal box, three in all.
    EXPECT_EQ(mDialogs.shown(), 3);

    // Cancel with both extra buttons: the first extra stands beside the second.
    mDialogs.then([](QDialog& d) {
        auto* box = qobject_cast<TKsWin_Msg*>(&d);
        ASSERT_NE(box, nullptr);
        // The two extra buttons take the first two slots ahead of Cancel, and clicking the second
        // extra returns KS_RESULT_NO.
        EXPECT_EQ(box->mBtnRef1->x(), 120);
        EXPECT_EQ(box->mBtnRef2->x(), 270);
        EXPECT_EQ(box->mBtnCancel->x(), 420);
        box->mBtnRef2->click();
    });
    EXPECT_EQ(
        g.mfMsgBox(nullptr, KS_MSG_QUEST | KS_MSG_CANCEL | KS_MSG_REF1 | KS_MSG_REF2, QString(), QString()),
        KS_RESULT_NO);
}

TEST_F(GraphWindow, MsgBoxWithAGivenBoxShowsItModelessAndReturnsAtOnce)
{
    // With a box given, mfMsgBox shows it without a modal loop and returns KS_RESULT_YES at once.
    // The OK and Yes flags set beforehand are replaced by the call's flags, which leave the info
    // icon and an enabled Cancel as the only shown parts.
    TKsWin_Graph& g = make();
    TKsWin_Msg progress(&g, false, &g);
    progress.mfSetFlags(KS_MSG_OK | KS_MSG_YES);
    EXPECT_EQ(g.mfMsgBox(&progress, 1026, QString(), QStringLiteral("Opening the file. 0")), KS_RESULT_YES);
    EXPECT_EQ(mDialogs.shown(), 0) << "no modal loop";
    EXPECT_TRUE(progress.isVisible()) << "the box stays open for its owner";
    EXPECT_TRUE(progress.mImgInfo->isVisible());
    EXPECT_FALSE(progress.mImgQuest->isVisible());
    EXPECT_TRUE(progress.mBtnCancel->isVisible());
    EXPECT_TRUE(progress.mBtnCancel->isEnabled());
    for (QPushButton* hidden : {progress.mBtnOk, progress.mBtnYes, progress.mBtnNo, progress.mBtnClose})
        EXPECT_FALSE(hidden->isVisible());
    // An empty path still leaves the newline after the text.
    EXPECT_EQ(progress.mLbl1->text(), QStringLiteral("Opening the file. 0\n"));
}

TEST_F(GraphWindow, StatusLineShowsItsTextInEachLanguageAfterTheRelayout)
{
    // mfSetStatusText stores the id and shows its catalogue text. mfSetLanguage then shows that
    // same id in the new language for each base, but only while the window is shown.
    TKsWin_Graph& g = make();
    mMain.show();
    g.show();
    g.mfSetLanguage(kLangEnglish);
    // Before any id the label is empty; id 0 later clears the status line again.
    EXPECT_EQ(g.mlbMsg->text(), QString()) << "nothing before the first message";
    g.mfSetStatusText(2153);
    EXPECT_EQ(g.mlbMsg->text(), QStringLiteral("Requesting data!"));
    EXPECT_EQ(g.miStatusTextId, 2153);
    for (int base : {kLangChinese, kLangPortuguese, kLangJapanese, kLangEnglish}) {
        g.mfSetLanguage(base);
        EXPECT_EQ(g.mlbMsg->text(), catalogueText(base, 2153)) << base;
        EXPECT_EQ(g.mfStatusLineText(), catalogueText(base, 2153)) << base;
        EXPECT_FALSE(g.mlbMsg->text().isEmpty()) << base;
    }
    EXPECT_NE(catalogueText(kLangChinese, 2153), catalogueText(kLangEnglish, 2153));

    // A hidden window is not laid out: its status line follows the language
    // when it is shown again.
    g.hide();
    g.mfSetLanguage(kLangChinese);
    EXPECT_EQ(g.mlbMsg->text(), QStringLiteral("Requesting data!"));
    g.show();
    EXPECT_EQ(g.mlbMsg->text(), catalogueText(kLangChinese, 2153));

    g.mfSetStatusText(0);
    EXPECT_EQ(g.mfStatusLineText(), QString());
}

TEST_F(GraphWindow, PopupTextIsRedOnlyForReceivingData)
{
    // The id is stored even with no popup. With a popup, the text for 2064 is drawn in colour
    // value 255, the red of the test name, and the text for 2062 in 0.
    TKsWin_Graph& g = make();
    g.mfSetLanguage(kLangEnglish);
    g.mfSetPopupText(2064);
    EXPECT_EQ(g.miPopupTextId, 2064) << "remembered without a popup";

    g.mpPopup = std::make_unique<TKsWin_MsgSta>(&g);
    auto textColour = [&] { return colourValue(g.mpPopup->mLbl1->palette().color(QPalette::WindowText)); };
    g.mfSetPopupText(2064);
    EXPECT_EQ(g.mpPopup->mLbl1->text(), QStringLiteral("Receiving data."));
    EXPECT_EQ(textColour(), 255);
    g.mfSetPopupText(2062);
    EXPECT_EQ(g.mpPopup->mLbl1->text(), QStringLiteral("Clamps are open!"));
    EXPECT_EQ(textColour(), 0);
    EXPECT_EQ(g.miPopupTextId, 2062);

    // The popup follows a language switch.
    g.mpPopup->mfSetMsgId(2064);
    // The language switch passes the base to a live popup, which redraws the id it holds, here set
    // directly through mfSetMsgId, in that language.
    g.mfSetLanguage(kLangPortuguese);
    EXPECT_EQ(g.mpPopup->LanguageBase(), kLangPortuguese);
    EXPECT_EQ(g.mpPopup->mLbl1->text(), catalogueText(kLangPortuguese, 2064));
}

TEST_F(GraphWindow, StatusPopupIsShownWithTheText)
{
    // With null, the window makes a TKsWin_MsgSta child, shows it with the text in the current
    // language and returns 6, but does not keep it in mpPopup. A given popup is filled and shown
    // instead, with the same return.
    TKsWin_Graph& g = make();
    g.mfSetLanguage(kLangChinese);
    EXPECT_EQ(g.mfShowStatusPopup(nullptr, QStringLiteral("Stop acquiring data.")), 6);
    const QList<TKsWin_MsgSta*> made = g.findChildren<TKsWin_MsgSta*>();
    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(made.front()->isVisible());
    EXPECT_EQ(made.front()->LanguageBase(), kLangChinese);
    EXPECT_EQ(made.front()->mLbl1->text(), QStringLiteral("Stop acquiring data."));
    EXPECT_FALSE(g.mpPopup) << "the window does not keep it";

    g.mpPopup = std::make_unique<TKsWin_MsgSta>(&g);
    EXPECT_EQ(g.mfShowStatusPopup(g.mpPopup.get(), QStringLiteral("Receiving data.")), 6);
    EXPECT_TRUE(g.mpPopup->isVisible());
    EXPECT_EQ(g.mpPopup->mLbl1->text(), QStringLiteral("Receiving data."));
}

TEST_F(GraphWindow, LanguageSwitchSetsCaptionsDialogsFontsAndThePrintSoilList)
{
    // One switch to English sets every caption, the dialog titles and filters, and the popup's
    // language.
    TKsWin_Graph& g = make();
    g.mpPopup = std::make_unique<TKsWin_MsgSta>(&g);
    g.mfSetLanguage(kLangEnglish);
    EXPECT_EQ(g.miLang, kLangEnglish);
    const QStringList bar = {g.mpBtnStart->Caption(), g.mpBtnStop->Caption(), g.mpBtnChange->Caption(),
                             g.mpBtnGram->Caption(),  g.mpBtnNGrp->Caption(), g.mpBtnTime->Caption(),
                             g.mpBtnWatQ->Caption(),  g.mpBtnMenu->Caption()};
    EXPECT_EQ(bar, (QStringList{"Start", "Stop", "Graph", "Soil", "SPT-N Value", "Elapsed Time", "Water Flow",
                                "Menu"}));
    QStringList drop;
    for (TKsBtn* b : g.mpDropBtns)
        drop << b->Caption();
    EXPECT_EQ(drop,
              (QStringList{"Menu", "Open", "Save", "Save as", "Initialize", "Print", "Download", "Binding"}));
    EXPECT_EQ(g.mpBtnNotes->Caption(), QStringLiteral("Explanatory Notes"));
    EXPECT_EQ(g.mpBtnCurveForce->Caption(), QStringLiteral("Press-in Force"));
    EXPECT_EQ(g.mpBtnCurveTorque->Caption(), QStringLiteral("Torque"));
    EXPECT_EQ(g.mpBtnCurveTime->Caption(), QStringLiteral("Elapsed Time"));

    // Filters are '|'-separated pairs of name and patterns, each pattern list ending in ';'. The
    // open and print dialogs share this full press-in filter; the second open dialog and the save
    // dialog use narrower ones.
    const QString pressIn = QStringLiteral("Discription data (*.pild)|*.pild;|Press-in data "
                                           "(*.pilx;*.pil;*.gdt)|*.pilx;*.pil;*.gdt;|Initial press-in "
                                           "data (*.rap)|*.rap;");
    EXPECT_EQ(g.modOpen.title, QStringLiteral("Open"));
    EXPECT_EQ(g.modOpen.filter, pressIn);
    EXPECT_EQ(g.OpenDialog1.title, QStringLiteral("Open"));
    EXPECT_EQ(g.OpenDialog1.filter, QStringLiteral("Press-in data (*.pilx)|*.pilx;"));
    EXPECT_EQ(g.msdSave.title, QStringLiteral("Save as"));
    EXPECT_EQ(g.msdSave.filter,
              QStringLiteral("Discription data (*.pild)|*.pild;|Press-in data (*.pilx)|*.pilx;"));
    EXPECT_EQ(g.modPrint.title, QStringLiteral("Open"));
    EXPECT_EQ(g.modPrint.filter, pressIn);

    EXPECT_EQ(g.mpPopup->LanguageBase(), kLangEnglish);

    // The window's own soil column takes the pattern list of the language.
    const int sand = g.mrSoilColumn.FindFigure(7, TPIn_Figure::BaseSoil);
    ASSERT_GE(sand, 0);
    EXPECT_EQ(g.mrSoilColumn.figures[static_cast<std::size_t>(sand)].name, QStringLiteral("Sand"));

    struct Fonts {
        int base;
        const char* family;
        double scale;
    };
    // Each base sets one font family and one scale across the surface, status label, legend
    // labels, image and button captions. Base 40000 has no texts: it falls back to the Japanese
    // family at 1.0 and leaves captions empty.
    for (const Fonts& f : {Fonts{kLangEnglish, "Segoe UI", 0.95}, Fonts{kLangChinese, "SimSun", 0.7},
                           Fonts{kLangPortuguese, "Segoe UI", 0.95}, Fonts{kLangJapanese, "メイリオ", 1.0},
                           Fonts{40000, "メイリオ", 1.0}}) {
        g.mfSetLanguage(f.base);
        const QString family = QString::fromUtf8(f.family);
        EXPECT_EQ(g.mfFontScale(), f.scale) << f.base;
        EXPECT_EQ(g.mpGraph->mFont.family(), family) << f.base;
        EXPECT_TRUE(g.mpGraph->mFont.bold()) << f.base;
        EXPECT_EQ(g.mlbMsg->font().family(), family) << f.base;
        EXPECT_EQ(g.mlbLgdName[11]->font().family(), family) << f.base;
        EXPECT_EQ(g.mimGraph->font().family(), family) << f.base;
        for (TKsBtn* b :
             {g.mpBtnStart, g.mpDropBtns[7], g.mpLineBtns[11], g.mpBtnNotes, g.mpBtnCurveTime, g.mpBtnLayerR})
            EXPECT_EQ(b->CaptionFont().family(), family) << f.base;
    }
    EXPECT_EQ(g.mpBtnStart->Caption(), QString()) << "a base without texts gives empty captions";
}

TEST_F(GraphWindow, CaptionBuildersFollowTheLayoutAndTheCurveToggles)
{
    TKsWin_Graph& g = make();
    g.mfSetLanguage(kLangEnglish);
    // In layout 0 the main unit caption is the settings' item axis unit text, and the torque
    // caption is empty.
    EXPECT_EQ(g.mfMainGraphTitle(), QStringLiteral("Press-in Data"));
    EXPECT_EQ(g.mfTorqueGraphTitle(), QStringLiteral("Torque"));
    EXPECT_EQ(g.mfSoilTitle(), QStringLiteral("Soil"));
    EXPECT_EQ(g.mfNValueTitle(), QStringLiteral("SPT-N Value"));
    EXPECT_EQ(g.mfMainUnitCaption(), mSetup.ItemAxisUnitText());
    EXPECT_EQ(g.mfTorqueUnitCaption(), QString());

    // Layout 1 disables the time and water buttons, shows the curve toggles and titles the main
    // graph by force.
    g.mfSetGraphMode(1);
    EXPECT_EQ(g.miGraphMode, 1);
    EXPECT_FALSE(g.mpBtnTime->IsEnabled());
    EXPECT_FALSE(g.mpBtnWatQ->IsEnabled());
    EXPECT_TRUE(g.mpBtnCurveForce->IsVisible());
    EXPECT_EQ(g.mfMainGraphTitle(), QStringLiteral("Press-in Force"));
    // With ChkC {502} the main caption is the force unit followed by the minute unit while the
    // time toggle is down; lifting the toggle drops the minutes.
    mSetup.ChkC = {502}; // torque only
    EXPECT_EQ(g.mfMainUnitCaption(), QStringLiteral("[x10 kN][min]"));
    g.mpBtnCurveTime->SetDown(false);
    EXPECT_EQ(g.mfMainUnitCaption(), QStringLiteral("[x10 kN]"));
    mSetup.ChkC = {500};
    // With ChkC {500} the torque caption shows its unit only while the torque toggle is down.
    EXPECT_EQ(g.mfTorqueUnitCaption(), QStringLiteral("[kN·m]"));
    g.mpBtnCurveTorque->SetDown(false);
    EXPECT_EQ(g.mfTorqueUnitCaption(), QString());

    // Going back to layout 0 hides the toggles again and re-enables the time button.
    g.mfSetGraphMode(0);
    EXPECT_FALSE(g.mpBtnCurveForce->IsVisible());
    EXPECT_TRUE(g.mpBtnTime->IsEnabled());
}

TEST_F(GraphWindow, TitlesGoToTheMainWindow)
{
    TKsWin_Graph& g = make();
    g.mfSetBaseTitle(QStringLiteral("Talvero Version 1.2.3.4"));
    // mfUpdateTitle writes "base - ( path )" to the main window; both "0" and an empty path show
    // "*.pilx" in place of a name.
    g.mfUpdateTitle(QStringLiteral("0"));
    EXPECT_EQ(mMain.windowTitle(), QStringLiteral("Talvero Version 1.2.3.4 - ( *.pilx )"));
    g.mfUpdateTitle(QString());
    EXPECT_EQ(g.mfGetTitle(), QStringLiteral("Talvero Version 1.2.3.4 - ( *.pilx )"));
    g.mfUpdateTitle(QStringLiteral("/data/p1.pilx"));
    EXPECT_EQ(mMain.windowTitle(), QStringLiteral("Talvero Version 1.2.3.4 - ( /data/p1.pilx )"));
    // A preview keeps the caption and gives it back.
    const QString kept = g.mfGetTitle();
    g.mfSetTitle(QStringLiteral("other"));
    EXPECT_EQ(mMain.windowTitle(), QStringLiteral("other"));
    g.mfSetTitle(kept);
    EXPECT_EQ(mMain.windowTitle(), kept);
}

TEST_F(GraphWindow, DepthWindowFollowsAppendedDepthsAndTheScrollBar)
{
    TKsWin_Graph& g = make();
    mSetup.YSt = 0;
    mSetup.YEn = 1000;
    mSetup.AutoRng = false;
    mSetup.AutoScr = true;
    auto line = std::make_shared<TDraw_Line>(mSetup.LinesI.front());
    g.mpGraph->mLines.push_back(line);
    // Empties the line that was just added, so the first update starts from a line with no
    // samples.
    g.mpGraph->ClearDataLines();

    // Data without a current record does not count.
    g.mfUpdateDepthRange();
    // With no mpPileData, the settings window 0 to 1000 is used as it stands and the bar stays
    // disabled.
    EXPECT_EQ(g.miDepthStart, 0);
    EXPECT_EQ(g.miDepthEnd, 1000);
    EXPECT_FALSE(g.msbGraph->isEnabled());

    // Live samples every metre down to 30 m; each frame updates the window as
    // the live decoder does.
    g.mpPileData = std::make_unique<TPIn_Data>();
    std::vector<std::unique_ptr<TPIn_Unit>> samples;
    // Thirty-one samples from 0 to 3000 in steps of 100, each with ten times its depth as its
    // second value. Each Append is given the previous sample, or null for the first.
    for (int depthCm = 0; depthCm <= 3000; depthCm += 100) {
        samples.push_back(std::make_unique<TPIn_Unit>(depthCm, depthCm * 10));
        static_cast<void>(
            line->Append(*samples.back(), samples.size() > 1 ? samples[samples.size() - 2].get() : nullptr));
        g.mfUpdateDepthRange();
        // The window moves once the data pass the configured end.
        if (line->mUpperExtent > 1000) {
            // Once the line's upper extent passes YEn 1000, the end sits 100 past the extent and
            // the start follows at end minus span 1000, with the bar enabled. Before that the
            // window stays at 0.
            EXPECT_EQ(g.miDepthEnd, line->mUpperExtent + 100) << depthCm;
            EXPECT_TRUE(g.msbGraph->isEnabled()) << depthCm;
        } else {
            EXPECT_EQ(g.miDepthStart, 0) << depthCm;
            EXPECT_FALSE(g.msbGraph->isEnabled()) << depthCm;
        }
        EXPECT_EQ(g.miDepthSpan, 1000);
    }
    // After the last sample, an end of 3101 means the extent reached 3001, so start is 3101 - 1000
    // = 2101.
    EXPECT_EQ(g.miDepthStart, 2101);
    EXPECT_EQ(g.miDepthEnd, 3101);
    EXPECT_EQ(g.DepthScrollState().maximum, 2201);
    EXPECT_EQ(g.DepthScrollState().pageSize, 100);
    EXPECT_EQ(g.msbGraph->minimum(), 0);
    // The scroll state reports a maximum of 2201 with page 100. Qt's bar maximum is 2201 - 100 + 1
    // = 2102, the last start that still fits a full page.
    EXPECT_EQ(g.msbGraph->maximum(), 2102) << "the last position of a 100-unit page under 2201";
    EXPECT_EQ(g.msbGraph->value(), 2101);

    // The user scrolls: the window follows the bar.
    g.msbGraph->setValue(1500);
    // Setting the value to 1500 moves the window to 1500 through 2500 and keeps the span. One step
    // back moves it by the bar's step of 100.
    EXPECT_EQ(g.miDepthStart, 1500);
    EXPECT_EQ(g.miDepthEnd, 2500);
    g.msbGraph->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(g.miDepthStart, 1400);
    EXPECT_EQ(g.msbGraph->value(), 1400);
    // Moving to the maximum gives 2102, but the window clamps the start to 2101 and writes that
    // back to the bar.
    g.msbGraph->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(g.miDepthStart, 2101) << "one unit past the bottom is held at the bottom";
    EXPECT_EQ(g.msbGraph->value(), 2101);

    // The next frame takes the window back to the newest data.
    g.msbGraph->setValue(300);
    EXPECT_EQ(g.miDepthStart, 300);
    // With AutoScr on, the next update returns to the newest data and overrides the user's scroll.
    g.mfUpdateDepthRange();
    EXPECT_EQ(g.miDepthStart, 2101);

    // Without AutoScr a frame puts it back to YSt.
    mSetup.AutoScr = false;
    // With AutoScr off, an update puts the start back at YSt 0, and the bar value follows.
    g.mfUpdateDepthRange();
    EXPECT_EQ(g.miDepthStart, 0);
    EXPECT_EQ(g.msbGraph->value(), 0);

    // The automatic range shows everything and cannot be scrolled.
    mSetup.AutoRng = true;
    // With AutoRng on, the window spans 0 to 3100, the bar is disabled and the scroll state's tag
    // is 0.
    g.mfUpdateDepthRange();
    EXPECT_EQ(g.miDepthStart, 0);
    EXPECT_EQ(g.miDepthEnd, 3100);
    EXPECT_FALSE(g.msbGraph->isEnabled());
    EXPECT_EQ(g.DepthScrollState().tag, 0);
}

TEST_F(GraphWindow, TickStepsGoIntoTheSharedSettings)
{
    TKsWin_Graph& g = make();
    mSetup.XSt_It = 0;
    mSetup.XEn_It = 110;
    mSetup.XSt_CA = 0;
    mSetup.XEn_CA = 439;
    mSetup.XSt_CB = 0;
    mSetup.XEn_CB = 440;
    // Writes one tick step for each of the three X ranges back into mSetup. Spans 110, 439 and 440
    // give steps 20, 40 and 200.
    g.mfUpdateTickSteps();
    EXPECT_EQ(mSetup.XSc_It, 20);
    EXPECT_EQ(mSetup.XSc_CA, 40);
    EXPECT_EQ(mSetup.XSc_CB, 200);
}

TEST_F(GraphWindow, DownloadMessagesReachTheDownloadDialogOnlyWhileItIsOpen)
{
    TKsWin_Graph& g = make();
    // Nobody to tell: dropped without effect.
    ASSERT_TRUE(PostMessage(&g, WM_MC_DATA_PROGRESS, 1, 2));
    QApplication::sendPostedEvents(&g);

    RecordingDialog download;
    g.mpDownload = &download;
    for (unsigned id : {WM_MC_DISCONNECTED, WM_MC_CANCELLED, WM_MC_INDEX_PROGRESS, WM_MC_DATA_PROGRESS})
        ASSERT_TRUE(PostMessage(&g, id, id + 1, -7, QByteArray("block")));
    // A message outside the four relayed ids, so exactly four copies arrive.
    ASSERT_TRUE(PostMessage(&g, WM_KS_MSG_OK, 1, 0)); // not one of them
    QApplication::sendPostedEvents(&g);
    // After g's queue is delivered, the copies still wait in the dialog's own queue until its
    // posted events are sent.
    EXPECT_TRUE(download.received.empty()) << "passed on by posting, not by a call";
    QApplication::sendPostedEvents(&download);
    ASSERT_EQ(download.received.size(), 4u);
    // The copies keep their order, and each carries its own id, both parameters and the payload
    // unchanged.
    const unsigned expected[] = {WM_MC_DISCONNECTED, WM_MC_CANCELLED, WM_MC_INDEX_PROGRESS,
                                 WM_MC_DATA_PROGRESS};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(download.received[i].id, expected[i]);
        EXPECT_EQ(download.received[i].wParam, static_cast<qintptr>(expected[i] + 1));
        EXPECT_EQ(download.received[i].lParam, -7);
        EXPECT_EQ(download.received[i].payload, QByteArray("block"));
    }

    // The dialog is gone once its modal loop returned and it was deleted.
    g.mpDownload.clear();
    ASSERT_TRUE(PostMessage(&g, WM_MC_INDEX_PROGRESS, 3, 4));
    QApplication::sendPostedEvents(&g);
    QApplication::sendPostedEvents(&download);
    EXPECT_EQ(download.received.size(), 4u);
}

// Exit writes without a question only a pile recorded live that no file
// holds yet; a record that a file holds keeps its file, changed or not.
TEST_F(GraphWindow, ExitSaveWritesAnUnsavedRecordUnderItsNameOrTheAutomaticOne)
{
    TKsWin_Graph& g = make();
    g.mfSetBaseTitle(QStringLiteral("T"));
    // The start time is a day count plus a fraction of a day; 14:30:05 adds 52205/86400. The
    // automatic file name in the data folder is built from this time, as the automatic path shows.
    const double start = QDate(1899, 12, 30).daysTo(QDate(2024, 1, 31)) + (14 * 3600 + 30 * 60 + 5) / 86400.0;
    const QString automatic = dataFolder() + QStringLiteral("/20240131143005.pilx");
    const QString named = mUser.filePath(QStringLiteral("named.pilx"));
    // A record whose path is this log name counts as having no file of its own, so the fourth case
    // writes to the automatic name.
    g.msLogName = mUser.filePath(QStringLiteral("20240131143000TMPDATA"));
    struct Case {
        QString path;
        bool live; // recorded live, in no file yet
        bool saved;
        QString written; // empty: nothing written
    };
    // A live record with a real path is written under that path. A live record with an empty path,
    // "0" or the log name goes to the automatic name. A record that is not live writes nothing and
    // keeps its saved flag.
    const Case cases[] = {
        {named, true, false, named},
        {QString(), true, false, automatic},
        {QStringLiteral("0"), true, false, automatic},
        {g.msLogName, true, false, automatic},
        {named, false, true, QString()},
        {named, false, false, QString()},
    };
    for (const Case& c : cases) {
        // Both pilx files and their pild partners are removed before each case, so the existence
        // checks see only this case's writes.
        for (const QString& file : {named, automatic, pildFileName(named), pildFileName(automatic)})
            QFile::remove(file);
        g.mpPileData = std::make_unique<TPIn_Data>();
        g.mpPileData->mStartDateTime = start;
        g.mpPileData->mFilePath = c.path;
        g.mpPileData->AddUnit(0, 0);
        g.mbLiveUnwritten = c.live;
        g.mfSetSaved(c.saved);
        QString error;
        ASSERT_TRUE(g.SaveRecordAsEndOfPile(&error)) << qPrintable(error);
        // mbSaved ends true when the record was already saved or has just been written; an unsaved
        // record that is not live stays unsaved.
        EXPECT_EQ(g.mbSaved, c.saved || c.live) << qPrintable(c.path);
        if (c.written.isEmpty()) {
            EXPECT_FALSE(QFile::exists(named)) << qPrintable(c.path);
            EXPECT_FALSE(QFile::exists(automatic)) << qPrintable(c.path);
            continue;
        }
        EXPECT_TRUE(QFile::exists(c.written)) << qPrintable(c.path);
        // Each write leaves the pilx and pild files, stores the new path, updates the title and
        // detects as data mode 11.
        EXPECT_TRUE(QFile::exists(pildFileName(c.written))) << "the end of a pile writes both files";
        EXPECT_EQ(g.mpPileData->mFilePath, c.written);
        EXPECT_EQ(mMain.windowTitle(), QStringLiteral("T - ( ") + c.written + QStringLiteral(" )"));
        EXPECT_EQ(DetectPressInFormat(c.written).dataMode, 11);
    }

    // No record: nothing to save.
    g.mpPileData.reset();
    // With no record, the save succeeds without writing, even while marked unsaved.
    g.mfSetSaved(false);
    QString error;
    EXPECT_TRUE(g.SaveRecordAsEndOfPile(&error));

    // A file that cannot be written keeps the record unsaved and says why.
    g.mpPileData = std::make_unique<TPIn_Data>();
    // A path inside a missing folder makes the save fail. mbSaved stays false, the error names the
    // pild file beside it, and the record keeps its path.
    g.mpPileData->mFilePath = mUser.filePath(QStringLiteral("missing/folder/p.pilx"));
    g.mpPileData->AddUnit(0, 0);
    g.mbLiveUnwritten = true;
    EXPECT_FALSE(g.SaveRecordAsEndOfPile(&error));
    EXPECT_FALSE(g.mbSaved);
    EXPECT_TRUE(error.contains(QStringLiteral("missing/folder/p.pild"))) << qPrintable(error);
    EXPECT_EQ(g.mpPileData->mFilePath, mUser.filePath(QStringLiteral("missing/folder/p.pilx")));
}
