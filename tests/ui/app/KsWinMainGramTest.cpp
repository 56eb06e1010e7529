// The main window and its borehole-log editor: shown from the menu, given
// the language (which names the shared soil column's patterns), switched by
// the user-interface states.
#include "core/app/UiState.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Colour.h"
#include "core/soil/FigureList.h"
#include "core/soil/PInHistogram.h"
#include "support/PileFiles.h"
#include "support/ScriptedDialogs.h"
#include "support/UserFolder.h"
#include "ui/app/KsWinMain.h"
#include "ui/app/KsWinMenuBar.h"
#include "ui/graph/KsWinGraph.h"
#include "ui/soil/KsWinGetSoilB.h"
#include "ui/soil/KsWinGetSoilC.h"
#include "ui/soil/KsWinMakeGram.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"

#include <QColor>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

// The four-row pile with a borehole log of one layer, 0 to 2 m of the second
// colour class, without texts.
void writePileWithALayer(const QString& file)
{
    // The first block's column kind is set to colour classes before the layer is added.
    TPIn_Histogram soil;
    soil.blocks[0].columnKind = TPIn_Figure::ColourClass;
    // Depths 0 to 2 with class 1001. Later tests get 1001 from the colour picker's legend row 1,
    // which makes it the second class.
    TPIn_Histogram::AddHGUnit(soil.Layers(), 0, 2, 0, 0, 1001, QString(), true);
    writeFourRowPile(file, soil);
}

// Answers the next message box with a button and keeps its text.
void answerBox(ScriptedDialogs& dialogs, MsgButton button, QStringList* texts)
{
    // The callback fails the test if the next dialog is not a TKsWin_Msg. It records the text
    // before clicking, and the texts list must outlive the dialog.
    dialogs.then([button, texts](QDialog& d) {
        auto* box = qobject_cast<TKsWin_Msg*>(&d);
        ASSERT_NE(box, nullptr);
        *texts << box->mLbl1->text();
        box->Button(button)->click();
    });
}

// Whether one of the boxes was the save-changes question of a press-in file.
bool askedToSave(const QStringList& texts)
{
    const QString question = catalogueText(kLangEnglish, 2202);
    // contains, not equality, so the box may show the question inside a longer text.
    return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(question); });
}

class MainWithEditor : public ::testing::Test {
protected:
    void writeAppMode(const char* language)
    {
        QFile f(mUser.filePath(QStringLiteral("4150504D4F4445")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Every test here stores the same fixed COM line along with the language.
        f.write(QByteArray("[Mode]\r\nLNG=") + language + "\r\nCOM=ttyS3\r\n");
    }

    static QString nameOf(const TPIn_Histogram& column, int id, int kind)
    {
        const int i = column.FindFigure(id, kind);
        return i < 0 ? QStringLiteral("<none>") : column.figures[static_cast<std::size_t>(i)].name;
    }

    ScopedUserFolder mUser;
    ScriptedDialogs mDialogs;
};

} // namespace

TEST_F(MainWithEditor, TheBoreholeLogButtonShowsTheEditorInPlaceOfTheGraph)
{
    writeAppMode("EN");
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    w.show();
    TKsWin_MakeGram* editor = w.MakeGram();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->isVisible());
    // 10000 goes with EN. After the language switch in the next test the base is 20000.
    EXPECT_EQ(editor->LanguageBase(), 10000);

    // Menu button 3 shows the editor. Button 1, used below, brings back the graph.
    w.MenuBar()->mBtns[3]->Click();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(w.Graph()->isVisible());
    // Equal geometry means the editor takes the graph's exact place.
    EXPECT_EQ(editor->geometry(), w.Graph()->geometry());
    EXPECT_EQ(editor->mpnBigLabel->text(), QStringLiteral(" Borehole Log"));
    // It draws the main window's own column.
    EXPECT_EQ(editor->mlbWatLNow->text(),
              QStringLiteral("(-") + QLocale().decimalPoint() + QStringLiteral("--)"));

    w.MenuBar()->mBtns[1]->Click();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(w.Graph()->isVisible());
    w.mfExit();
}

TEST_F(MainWithEditor, ALanguageChangeNamesThePatternsInTheNewLanguageAndKeepsTheColourClasses)
{
    writeAppMode("EN");
    // The default log names a colour class of its own.
    QFile log(mUser.filePath(QStringLiteral("536F696C")));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("//DIMG FILE VER0.0\r\n//COLOR CLASS\r\nDC,6\r\n1002,65535,Beach sand\r\n");
    log.close();
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    // Pattern 7 of the base soils is named in English before the switch.
    EXPECT_EQ(nameOf(w.SoilColumn(), 7, TPIn_Figure::BaseSoil), QStringLiteral("Sand"));

    w.mfNextLanguage();
    TPIn_Histogram chinese;
    // The expected name comes from the Chinese list itself, so no translated string is hard-coded
    // here.
    ASSERT_TRUE(LoadFigureList(chinese, QStringLiteral("bmplist_ch.txt")));
    EXPECT_EQ(w.MakeGram()->LanguageBase(), 20000);
    EXPECT_EQ(nameOf(w.SoilColumn(), 7, TPIn_Figure::BaseSoil), nameOf(chinese, 7, TPIn_Figure::BaseSoil));
    // This guards against the two lists naming pattern 7 alike, which would let the check above
    // pass without any change.
    EXPECT_NE(nameOf(w.SoilColumn(), 7, TPIn_Figure::BaseSoil), QStringLiteral("Sand"));
    // The user's class name from the log survives the pattern renaming.
    EXPECT_EQ(nameOf(w.SoilColumn(), 1002, TPIn_Figure::ColourClass), QStringLiteral("Beach sand"));
    w.mfExit();
}

TEST_F(MainWithEditor, UserInterfaceStatesSwitchTheEditorsMenuAndCloseItsDropMenu)
{
    writeAppMode("EN");
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    w.show();
    w.mfShowMakeGram();
    TKsWin_MakeGram* editor = w.MakeGram();
    // The drop menu is opened first so that the state change can be seen to close it.
    editor->mkbMenu->Click();
    ASSERT_TRUE(editor->mpnDropBar->isVisible());

    // Receiving disables only the editor's menu button: the editor itself stays enabled and the
    // drop menu closes.
    w.mfSetUiState(kUiReceiving);
    EXPECT_FALSE(editor->mkbMenu->IsEnabled());
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_FALSE(editor->mpnDropBar->isVisible());
    // Busy disables the whole editor. Idle below enables the editor and the menu button again.
    w.mfSetUiState(kUiBusy);
    EXPECT_FALSE(editor->isEnabled());
    w.mfSetUiState(kUiIdle);
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_TRUE(editor->mkbMenu->IsEnabled());
    w.mfExit();
}

TEST_F(MainWithEditor, ThePressInDataScreenClosesAnOpenPickerWithoutAChoice)
{
    writeAppMode("EN");
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    w.show();
    // Both kinds of picker are tried on the same window. The check on the next lines also proves
    // that the previous round left no layer behind.
    for (MsgButton kind : {MsgButton::Yes, MsgButton::No}) {
        w.mfShowMakeGram();
        TKsWin_MakeGram* editor = w.MakeGram();
        ASSERT_TRUE(w.SoilColumn().Layers().empty());
        editor->medSoilST->setText(QStringLiteral("0"));
        editor->medSoilED->setText(QStringLiteral("2"));
        // Yes: a colour-coded log; No: soil patterns.
        mDialogs.then([kind](QDialog& d) { qobject_cast<TKsWin_Msg*>(&d)->Button(kind)->click(); });
        editor->mkbButtons[TKsWin_MakeGram::kAddSoil]->Click();
        TKsWin_GetSoilB& patterns = *editor->mGetSoilB;
        TKsWin_GetSoilC& colours = *editor->mGetSoilC;
        if (kind == MsgButton::Yes) {
            ASSERT_TRUE(colours.isVisible());
            // Row 1 is selected without confirming it, so the choice stays pending in the picker.
            colours.mlvLegendSelectItem(1);
            ASSERT_EQ(colours.ColorId(), 1001);
        } else {
            ASSERT_TRUE(patterns.isVisible());
            patterns.mfMDwSoil(patterns.mlvBase[0], 0);
            ASSERT_NE(patterns.BaseId(), -1);
        }

        // Leaving for the graph must hide both pickers, reset their choices to -1 and add no
        // layer.
        w.MenuBar()->mBtns[1]->Click();
        EXPECT_TRUE(w.Graph()->isVisible());
        EXPECT_TRUE(patterns.isHidden());
        EXPECT_TRUE(colours.isHidden());
        EXPECT_EQ(patterns.BaseId(), -1);
        EXPECT_EQ(colours.ColorId(), -1);
        EXPECT_TRUE(w.SoilColumn().Layers().empty());
        EXPECT_EQ(editor->AddPending(), 0);
    }
    w.mfExit();
}

// A layer text still being typed when the program closes, with the editor
// behind another screen, is saved into the default borehole log with the rest.
TEST_F(MainWithEditor, TextStillInTheInPlaceEditorIsSavedAtClose)
{
    writeAppMode("EN");
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    w.show();
    w.mfShowMakeGram();
    TKsWin_MakeGram* editor = w.MakeGram();
    editor->medSoilST->setText(QStringLiteral("0"));
    editor->medSoilED->setText(QStringLiteral("2"));
    mDialogs.then([](QDialog& d) { qobject_cast<TKsWin_Msg*>(&d)->Button(MsgButton::Yes)->click(); });
    editor->mkbButtons[TKsWin_MakeGram::kAddSoil]->Click();
    editor->mGetSoilC->mlvLegendSelectItem(1);
    editor->mGetSoilC->mbbtDecision->click();
    ASSERT_EQ(w.SoilColumn().Layers().size(), 1u);

    // The click lands in the middle of the soil-group column, 2 pixels below the top of layer 0's
    // text, which opens that layer's in-place editor.
    const LogFigureColumns c = editor->mfCalcColumns();
    editor->mfImageSelect(Qt::LeftButton, (c.soilGroup.left + c.soilGroup.right) / 2,
                          editor->mTextTop[0] + 2);
    ASSERT_EQ(editor->EditKLayer(), 0);
    // The text is typed but never confirmed. Switching to the graph next hides the editor while
    // the text is still open.
    editor->mmmStrEdit->setPlainText(QStringLiteral("Loose silty sand"));
    w.MenuBar()->mBtns[1]->Click();
    w.mfExit();
    ASSERT_FALSE(w.isVisible());

    TPIn_Histogram saved;
    // The log file is read back from disk, not taken from the window's memory.
    ASSERT_TRUE(saved.LoadDimgFile(mUser.filePath(QStringLiteral("536F696C"))));
    ASSERT_EQ(saved.Layers().size(), 1u);
    // The lines are joined with no separator, so however the text was split into lines, only the
    // words are compared.
    EXPECT_EQ(saved.Layers()[0].descriptionLines.join(QString()), QStringLiteral("Loose silty sand"));
}

// An edit of the borehole log of a pile that was opened makes the pile
// unsaved: Exit asks, Yes writes the edited log into the pile's file, No
// leaves the file as it was.
TEST_F(MainWithEditor, AnSptNValueAddedToAnOpenedPileIsOfferedToItsFile)
{
    writeAppMode("EN");
    const QString file = mUser.filePath(QStringLiteral("pile.pilx"));
    const auto nValuesInFile = [&file]() -> int {
        TPIn_Histogram soil;
        // -1 means the file could not be read, which is kept apart from a file read with zero N
        // values.
        return readPressInFile(file, &soil) ? static_cast<int>(soil.NValues().size()) : -1;
    };
    for (const MsgButton answer : {MsgButton::Yes, MsgButton::No}) {
        SCOPED_TRACE(answer == MsgButton::Yes ? "Yes" : "No");
        // The pile is rewritten each round, so the No round compares against bytes that Yes never
        // touched.
        writeFourRowPile(file);
        // An ASSERT inside a helper only returns from that helper, so this check stops the test
        // after such a failure.
        if (::testing::Test::HasFatalFailure())
            return;
        QFile before(file);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        before.close();

        TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
        w.show();
        w.Graph()->mfOpenStartupFile(file);
        ASSERT_TRUE(w.Graph()->mpPileData);
        // A file that has just been opened counts as saved. Adding the N value below must clear
        // that.
        ASSERT_TRUE(w.Graph()->mbSaved);
        w.mfShowMakeGram();
        TKsWin_MakeGram* editor = w.MakeGram();
        editor->medNValDep->setText(QStringLiteral("1"));
        // Adds N value 12 at depth 1 to the window's column.
        editor->medNVal->setText(QStringLiteral("12"));
        editor->mkbButtons[TKsWin_MakeGram::kAddNVal]->Click();
        ASSERT_EQ(w.SoilColumn().NValues().size(), 1u);
        EXPECT_FALSE(w.Graph()->mbSaved);

        QString question;
        mDialogs.then([&question, answer](QDialog& d) {
            auto* box = qobject_cast<TKsWin_Msg*>(&d);
            ASSERT_NE(box, nullptr);
            question = box->mLbl1->text();
            box->Button(answer)->click();
        });
        w.mfExit();
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(question.contains(catalogueText(kLangEnglish, 2202))) << qPrintable(question);
        if (answer == MsgButton::Yes) {
            EXPECT_EQ(nValuesInFile(), 1);
        } else {
            QFile after(file);
            ASSERT_TRUE(after.open(QIODevice::ReadOnly));
            // With No, the file must be byte-for-byte what it was before the window opened it.
            EXPECT_EQ(after.readAll(), bytes);
        }
    }
}

// Text still being typed into a layer of an opened pile's borehole log is an
// edit of that pile, whichever screen is in front: every command that
// replaces the pile or closes the program asks to save it first, and Yes
// writes the text into the pile's file.
TEST_F(MainWithEditor, TextStillBeingTypedIntoALayerIsOfferedToThePilesFileByEveryCommandThatLeavesIt)
{
    writeAppMode("EN");
    const QString file = mUser.filePath(QStringLiteral("pile.pilx"));
    const QString other = mUser.filePath(QStringLiteral("other.pilx"));
    writeFourRowPile(other);
    const QString typed = QStringLiteral("Loose silty sand");
    using Command = std::function<void(TKsWin_Main&, ScriptedDialogs&, QStringList*)>;
    const struct {
        const char* name;
        // Answers the save-changes question (and any box before it) with Yes
        // and cancels what follows it.
        Command run;
    } commands[] = {
        {"Exit",
         [](TKsWin_Main& w, ScriptedDialogs& d, QStringList* texts) {
             answerBox(d, MsgButton::Yes, texts);
             w.mfExit();
         }},
        {"Open",
         [](TKsWin_Main& w, ScriptedDialogs& d, QStringList* texts) {
             answerBox(d, MsgButton::Yes, texts);
             // An empty file selection cancels the Open dialog after the save question has been
             // answered.
             d.thenFiles({});
             w.Graph()->mfOpenClick();
         }},
        {"a dropped file",
         [&other](TKsWin_Main& w, ScriptedDialogs& d, QStringList* texts) {
             answerBox(d, MsgButton::Yes, texts);
             // A drop opens the other pile, with no file dialog to cancel.
             w.Graph()->mfDropFiles({other});
         }},
        {"Binding",
         [](TKsWin_Main& w, ScriptedDialogs& d, QStringList* texts) {
             answerBox(d, MsgButton::Yes, texts);
             d.thenFiles({});
             w.Graph()->mfBindingClick(nullptr);
         }},
        {"Initialize",
         [](TKsWin_Main& w, ScriptedDialogs& d, QStringList* texts) {
             answerBox(d, MsgButton::Yes, texts);
             // Initialize shows a box before the save question, so two Yes answers are queued.
             // Both texts are kept, and askedToSave looks through all of them.
             answerBox(d, MsgButton::Yes, texts);
             w.Graph()->mfInitializeClick(nullptr);
         }},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        writePileWithALayer(file);
        // Removing the log file means no default log written in an earlier round feeds this
        // window's column.
        QFile::remove(mUser.filePath(QStringLiteral("536F696C")));
        if (::testing::Test::HasFatalFailure())
            return;
        // Each round gets its own ScriptedDialogs, so answers and counts from one command cannot
        // carry into the next.
        ScriptedDialogs dialogs;
        TKsWin_Main w({QStringLiteral("x.txt")}, dialogs);
        w.show();
        w.Graph()->mfOpenStartupFile(file);
        ASSERT_TRUE(w.Graph()->mbSaved);
        ASSERT_EQ(w.SoilColumn().Layers().size(), 1u);
        w.mfShowMakeGram();
        TKsWin_MakeGram* editor = w.MakeGram();
        const LogFigureColumns c = editor->mfCalcColumns();
        editor->mfImageSelect(Qt::LeftButton, (c.soilGroup.left + c.soilGroup.right) / 2,
                              editor->mTextTop[0] + 2);
        ASSERT_EQ(editor->EditKLayer(), 0);
        // As before, the typed text stays unconfirmed in layer 0's in-place editor.
        editor->mmmStrEdit->setPlainText(typed);

        QStringList texts;
        command.run(w, dialogs, &texts);
        EXPECT_TRUE(askedToSave(texts)) << qPrintable(texts.join(QStringLiteral(" | ")));
        TPIn_Histogram saved;
        // readPressInFile returns null on failure, and the ASSERT stops the round there.
        ASSERT_NE(readPressInFile(file, &saved), nullptr);
        ASSERT_EQ(saved.Layers().size(), 1u);
        EXPECT_EQ(saved.Layers()[0].descriptionLines.join(QString()), typed);
        // Nothing is left to ask about.
        if (w.isVisible())
            w.mfExit();
        EXPECT_FALSE(w.isVisible());
    }
}

// Every pile's file carries the names and colours of its colour classes: a
// class renamed or recoloured in the picker while a pile is shown is an edit
// of that pile's borehole log, also when the picker is then cancelled, and
// Exit offers it to the pile's file.
TEST_F(MainWithEditor, AColourClassChangedInThePickerIsOfferedToTheShownPilesFile)
{
    writeAppMode("EN");
    const QString file = mUser.filePath(QStringLiteral("pile.pilx"));
    const QColor chosen(10, 20, 30);
    const struct {
        const char* name;
        std::function<void(TKsWin_GetSoilC&, ScriptedDialogs&, int row)> change;
        std::function<bool(const TPIn_Figure&)> saved;
    } changes[] = {
        {"renamed",
         [](TKsWin_GetSoilC& picker, ScriptedDialogs&, int row) {
             picker.mlvLegend->item(row)->setText(QStringLiteral("Fine sand"));
         },
         [](const TPIn_Figure& f) { return f.name == QStringLiteral("Fine sand"); }},
        {"recoloured",
         [&chosen](TKsWin_GetSoilC& picker, ScriptedDialogs& d, int row) {
             // The colour dialog's answer is queued first. Selecting the row and releasing the
             // mouse then opens that dialog.
             d.thenColour(chosen);
             picker.mlvClListSelectItem(row);
             picker.mlvClListMouseUp();
         },
         [&chosen](const TPIn_Figure& f) { return f.colour == colourValue(chosen); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        writeFourRowPile(file);
        QFile::remove(mUser.filePath(QStringLiteral("536F696C")));
        if (::testing::Test::HasFatalFailure())
            return;
        ScriptedDialogs dialogs;
        TKsWin_Main w({QStringLiteral("x.txt")}, dialogs);
        w.show();
        w.Graph()->mfOpenStartupFile(file);
        ASSERT_TRUE(w.Graph()->mbSaved);
        w.mfShowMakeGram();
        TKsWin_MakeGram* editor = w.MakeGram();
        editor->medSoilST->setText(QStringLiteral("0"));
        editor->medSoilED->setText(QStringLiteral("5"));
        QStringList texts;
        // Yes makes the log colour-coded, which opens the colour picker.
        answerBox(dialogs, MsgButton::Yes, &texts); // a colour-coded log
        editor->mkbButtons[TKsWin_MakeGram::kAddSoil]->Click();
        TKsWin_GetSoilC& picker = *editor->mGetSoilC;
        ASSERT_TRUE(picker.isVisible());
        const QList<QListWidgetItem*> sand =
            picker.mlvLegend->findItems(QStringLiteral("Sand"), Qt::MatchExactly);
        ASSERT_EQ(sand.size(), 1);
        // The row named Sand must carry class id 1002 in its user data, so the change is made to
        // that class.
        ASSERT_EQ(sand[0]->data(Qt::UserRole).toInt(), 1002);
        change.change(picker, dialogs, picker.mlvLegend->row(sand[0]));
        // The picker is cancelled and no layer is added, yet the rename or recolour must still
        // count as an edit.
        picker.mbbtCancel->click();
        ASSERT_TRUE(w.SoilColumn().Layers().empty());

        // The first box's text is cleared, so askedToSave looks only at the boxes shown by Exit.
        texts.clear();
        answerBox(dialogs, MsgButton::Yes, &texts);
        w.mfExit();
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(askedToSave(texts)) << qPrintable(texts.join(QStringLiteral(" | ")));
        TPIn_Histogram saved;
        // The English figure list is loaded before the pile is read into the same column, so
        // FindFigure can then locate class 1002.
        ASSERT_TRUE(LoadFigureList(saved, QStringLiteral("bmplist_en.txt")));
        ASSERT_NE(readPressInFile(file, &saved), nullptr);
        const int sandClass = saved.FindFigure(1002, TPIn_Figure::ColourClass);
        ASSERT_GE(sandClass, 0);
        EXPECT_TRUE(change.saved(saved.figures[static_cast<std::size_t>(sandClass)]));
    }
}
