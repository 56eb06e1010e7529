/*
 * Drives the setup window through its six pages with key, mouse and clipboard input, and checks
 * that the lists, the working copy, the shared record and the balloon state follow. The fixture
 * builds these pieces: a scoped user folder, scripted dialogs that answer boxes and file or colour
 * requests in queued order, a shared record reset with SetDefault(0), and an owner widget. open()
 * creates the window on its first call only, and sets balloon state 1 and shows it on every call.
 * Helpers read the row ids stored as column-0 UserRole data, send key press and release pairs
 * synchronously through QApplication::sendEvent, and build drags whose events all go to the source
 * viewport. Tests that need a new locale, language or size reset mWindow before calling open().
 */
#include "core/platform/Catalogue.h"
#include "core/platform/Colour.h"
#include "support/ScriptedDialogs.h"
#include "support/UserFolder.h"
#include "ui/setup/KsWinSetup.h"
#include "ui/widgets/KsBtn.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

// The locale the window takes its decimal separator from, for one test.
class ScopedLocale {
public:
    explicit ScopedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(mOld); }

private:
    // Default-constructed before the constructor body runs, so it holds the default locale that
    // was in force before setDefault, and the destructor puts that locale back.
    QLocale mOld;
};

// Collects the id kept as Qt::UserRole data in column 0 of each top-level row, in display order,
// so tests can compare a list with the working copy's id lists.
QList<int> rowIds(const QTreeWidget* list)
{
    QList<int> ids;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        ids << list->topLevelItem(row)->data(0, Qt::UserRole).toInt();
    return ids;
}

// Returns the first top-level row whose column-0 UserRole id equals id, or nullptr when no row
// carries it.
QTreeWidgetItem* rowOf(const QTreeWidget* list, int id)
{
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        if (list->topLevelItem(row)->data(0, Qt::UserRole).toInt() == id)
            return list->topLevelItem(row);
    }
    return nullptr;
}

// A key as the keyboard delivers it to the widget with the focus.
void keyClick(QWidget* widget, int key, const QString& text = {})
{
    // Both events go through sendEvent, which returns only after the widget has handled them, so a
    // validator or key filter has already accepted or refused the text when the call ends.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

void keyClicks(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        // Qt key codes for letters are the upper-case code points (Qt::Key_A is 'A'), so 'a'
        // becomes Key_A with text "a"; '.', ',' and '-' keep their own code points, which are also
        // their Qt key codes.
        const int key = c.isDigit() || c.isLetter() ? c.toUpper().unicode() : c.unicode();
        keyClick(widget, key, QString(c));
    }
}

void mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    // Press and release report LeftButton as the button that changed, and a move reports NoButton;
    // the buttons argument carries the held state, which is empty on release.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Rejects the box, which the tests use as the No or Close answer.
void closeBox(QDialog& box)
{
    box.reject();
}
void answerYes(QDialog& box)
{
    // Ends the box with result 6, which the soil overlap question below takes as its Yes.
    box.done(6);
}

class SetupPages : public ::testing::Test {
protected:
    SetupPages()
    {
        // Every test starts from the same defaulted shared record, and the owner matches the
        // geometry that open() gives the window.
        mShared.SetDefault(0);
        mOwner.resize(1366, 768);
    }

    // The window as the main window shows it: language, balloon state, shown.
    TKsWin_Setup& open(int language = kLangEnglish)
    {
        // Language and geometry are applied only when the window is created, so a test that needs
        // another language or locale resets mWindow first.
        if (!mWindow) {
            mWindow = std::make_unique<TKsWin_Setup>(&mOwner, nullptr, &mShared, mDialogs);
            mWindow->mfSetLanguage(language);
            mWindow->setGeometry(0, 0, 1366, 768);
            mOwner.show();
        }
        // Set on every call, so a later open() after a registration starts again from state 1.
        mWindow->mfSetBalloonState(1);
        mWindow->show();
        return *mWindow;
    }

    // Selects a row, presses the mouse over it and releases it over a point
    // of another widget, as a user's drag delivers it: every event goes to
    // the list where the button went down.
    static void drag(QTreeWidget* from, QTreeWidgetItem* row, QWidget* to, QPoint at = {10, 10})
    {
        from->clearSelection();
        row->setSelected(true);
        QWidget* source = from->viewport();
        // The press lands on the centre of the row so that the list starts its drag from that row.
        const QPoint start = from->visualItemRect(row).center();
        mouse(source, QEvent::MouseButtonPress, start, Qt::LeftButton);
        // The target point is mapped through global coordinates into the source viewport, because
        // the move and the release are sent to the source and not to the target.
        const QPoint end = source->mapFromGlobal(to->mapToGlobal(at));
        mouse(source, QEvent::MouseMove, end, Qt::LeftButton);
        mouse(source, QEvent::MouseButtonRelease, end, Qt::NoButton);
    }

    ScopedUserFolder mUser;
    // Handed to the window, which takes its boxes and its file and colour answers from here; tests
    // queue answers with then, thenColour and thenOpenFile, and shown() counts the boxes.
    ScriptedDialogs mDialogs;
    TNVOXSetup mShared;
    QWidget mOwner;
    // Declared last, so it is destroyed first, while the owner, the shared record and the dialogs
    // it was given still exist.
    std::unique_ptr<TKsWin_Setup> mWindow;
};

} // namespace

TEST_F(SetupPages, DragAddsAndRemovesBetweenTheListsOfOneGroupOnly)
{
    TKsWin_Setup& w = open();
    // Page 1 holds the item lists and the comparison lists used below.
    w.mpgSetupPage->setCurrentIndex(1);
    QTreeWidgetItem* torque = rowOf(w.mlvItmSelList, 318);
    ASSERT_NE(torque, nullptr);

    // Released over the list it came from, or over the comparison lists: nothing.
    drag(w.mlvItmSelList, torque, w.mlvItmSelList->viewport());
    // The row is looked up again so that this drag does not depend on the item pointer taken
    // before the first drop.
    drag(w.mlvItmSelList, rowOf(w.mlvItmSelList, 318), w.mlvCmpSelLine->viewport());
    EXPECT_FALSE(w.WorkingCopy().SelI.contains(318));
    EXPECT_EQ(w.BalloonState(), 1);
    // A refused drop leaves no drag source pending.
    EXPECT_EQ(w.mDragSource, -1);

    // A drop on the shown item list appends the id to the end of SelI and removes its row from the
    // available list.
    drag(w.mlvItmSelList, rowOf(w.mlvItmSelList, 318), w.mlvItmSelLine->viewport());
    EXPECT_EQ(w.WorkingCopy().SelI.last(), 318);
    EXPECT_EQ(rowIds(w.mlvItmSelLine).last(), 318);
    EXPECT_FALSE(rowIds(w.mlvItmSelList).contains(318));
    EXPECT_EQ(w.BalloonState(), 2); // a drop in the item graph moves the balloons

    // Back, from the shown list onto the available one.
    w.mlvItmSelLine->clearSelection();
    drag(w.mlvItmSelLine, rowOf(w.mlvItmSelLine, 318), w.mlvItmSelList->viewport());
    EXPECT_FALSE(w.WorkingCopy().SelI.contains(318));
    EXPECT_TRUE(rowIds(w.mlvItmSelList).contains(318));
    EXPECT_FALSE(mShared.SelI.contains(318)) << "the shared record waits for registration";
}

TEST_F(SetupPages, ComparisonMovesShowDependentsInSilverAndKeepTheBalloons)
{
    // With 501 already chosen, moving 600 gives two chosen comparison ids.
    mShared.SelC = {501};
    TKsWin_Setup& w = open();
    w.mpgSetupPage->setCurrentIndex(1);
    rowOf(w.mlvCmpSelList, 600)->setSelected(true);
    w.msbtCmpLShift->click();
    // The two chosen ids come first in choice order, followed by rows that come with them; row 1
    // is a chosen row and is black, while row 6 is one of the added rows, drawn in grey
    // 192,192,192.
    EXPECT_EQ(rowIds(w.mlvCmpSelLine), (QList<int>{501, 600, 500, 502, 506, 300, 602, 627}));
    EXPECT_EQ(w.mlvCmpSelLine->topLevelItem(1)->foreground(0).color(), QColor(Qt::black));
    EXPECT_EQ(w.mlvCmpSelLine->topLevelItem(6)->foreground(0).color(), QColor(192, 192, 192));
    EXPECT_EQ(w.mlvCmpSelLine->topLevelItem(6)->text(0), catalogueText(kLangEnglish, 2936)); // Alert Line1
    // Unlike a drop in the item graph, a comparison move leaves the balloon state at 1.
    EXPECT_EQ(w.BalloonState(), 1);
    // Up and down buttons follow the count: two rows may move.
    EXPECT_TRUE(w.msbtCmpUp->isEnabled());

    // The remove-all button empties SelC, yet four rows stay shown, and the remove button goes off
    // because no chosen row is left.
    w.msbtCmpAShift->click();
    EXPECT_TRUE(w.WorkingCopy().SelC.isEmpty());
    EXPECT_EQ(rowIds(w.mlvCmpSelLine), (QList<int>{500, 502, 506, 300}));
    EXPECT_FALSE(w.msbtCmpRShift->isEnabled());
}

TEST_F(SetupPages, ItemButtonsStopAtTheLimitAndMarkTheBalloons)
{
    mShared.SelI = {500, 501, 502, 503, 504, 505, 406, 407, 401, 402};
    TKsWin_Setup& w = open();
    // Ten ids are shown and five are picked, but the list takes only two more before it reaches
    // twelve.
    for (int id : {300, 403, 408, 409, 410})
        rowOf(w.mlvItmSelList, id)->setSelected(true);
    w.msbtItmLShift->click();
    EXPECT_EQ(w.WorkingCopy().SelI.size(), 12);
    // The picked rows enter in the order of the available list, so 403 and 408 get in while 300,
    // 409 and 410 stay out.
    EXPECT_EQ(w.WorkingCopy().SelI.mid(10), (QList<int>{403, 408})); // in available-list order
    // Once the list is full the add button goes off.
    EXPECT_FALSE(w.msbtItmLShift->isEnabled());
    EXPECT_EQ(w.BalloonState(), 2);

    // Up with the first row among the selected rows moves nothing.
    w.mlvItmSelLine->clearSelection();
    w.mlvItmSelLine->topLevelItem(0)->setSelected(true);
    w.mlvItmSelLine->topLevelItem(3)->setSelected(true);
    const QList<int> before = w.WorkingCopy().SelI;
    w.msbtItmUp->click();
    EXPECT_EQ(w.WorkingCopy().SelI, before);
    // Down moves the block and keeps it selected.
    w.mlvItmSelLine->clearSelection();
    w.mlvItmSelLine->topLevelItem(0)->setSelected(true);
    w.mlvItmSelLine->topLevelItem(1)->setSelected(true);
    // Rows 0 and 1 (500 and 501) move down past 502 as one block, and the selection follows them
    // to rows 1 and 2.
    w.msbtItmDw->click();
    EXPECT_EQ(w.WorkingCopy().SelI.mid(0, 3), (QList<int>{502, 500, 501}));
    EXPECT_TRUE(w.mlvItmSelLine->topLevelItem(1)->isSelected());
    EXPECT_TRUE(w.mlvItmSelLine->topLevelItem(2)->isSelected());
}

TEST_F(SetupPages, StatusListsFollowTheModeButtons)
{
    TKsWin_Setup& w = open();
    w.mpgSetupPage->setCurrentIndex(4);
    // The Aug list of the defaulted shared record; ShowDef below must bring the Aug list back to
    // exactly this.
    const QList<int> brisant = mShared.NS_A_Now;
    w.msbtNowAShift->click();
    EXPECT_TRUE(w.WorkingCopy().NS_Now.isEmpty());
    // In Aug mode the data list shows NS_A_Now, which the earlier remove-all did not touch,
    // because that emptied only NS_Now.
    w.msbtAug->click();
    EXPECT_EQ(rowIds(w.mlvNowSelData), brisant);
    w.msbtNowAShift->click();
    w.msbtNowShowDef->click();
    EXPECT_EQ(w.WorkingCopy().NS_A_Now, brisant);
    EXPECT_TRUE(w.WorkingCopy().NS_Now.isEmpty());
    // Standard mode shows NS_Now, which is still empty, so the list has no rows.
    w.msbtStandard->click();
    EXPECT_EQ(w.mlvNowSelData->topLevelItemCount(), 0);
    EXPECT_EQ(w.BalloonState(), 1);
}

TEST_F(SetupPages, ColourChangesReachTheSharedLinesAndAColourInUseIsRefused)
{
    TKsWin_Setup& w = open();
    w.mpgSetupPage->setCurrentIndex(1);
    // The comparison line with id 600 in the shared record; the test reads its colour there,
    // because colour edits reach the shared line at once.
    const int ref1 = TNVOXSetup::IndexOfLine(mShared.LinesC, 600);
    const std::int32_t former = mShared.LinesC[ref1]->mColour;

    // Before a row was chosen the sample shows no line's colour: nothing opens.
    w.msbtCmpColCng->click();
    EXPECT_TRUE(mDialogs.colourRequests.empty());

    rowOf(w.mlvCmpSelLine, 600)->setSelected(true);
    // Selecting the row loads that line's colour into the sample.
    EXPECT_EQ(colourValue(w.mstCmpColSamp->palette().color(QPalette::Window)), former);
    mDialogs.thenColour(QColor(1, 2, 3));
    w.msbtCmpColCng->click();
    // The new colour is already in the shared record before any registration.
    EXPECT_EQ(mShared.LinesC[ref1]->mColour, colourValue(QColor(1, 2, 3)));
    EXPECT_EQ(w.mstCmpColSamp->palette().color(QPalette::Window), QColor(1, 2, 3));
    // Its torque-axis counterparts keep the former colour, which stays taken.
    EXPECT_EQ(TNVOXSetup::FindLineColour(mShared.LinesC, 609), former);
    // Choosing the former colour again is refused with a box, which closeBox dismisses; the line
    // keeps 1,2,3.
    mDialogs.thenColour(colourOf(former));
    mDialogs.then(closeBox);
    w.msbtCmpColCng->click();
    EXPECT_EQ(mDialogs.shown(), 1);
    EXPECT_EQ(mShared.LinesC[ref1]->mColour, colourValue(QColor(1, 2, 3)));

    // Cancel gives the shared line its colour back.
    w.mkbCancel->Click();
    EXPECT_EQ(mShared.LinesC[ref1]->mColour, former);
}

TEST_F(SetupPages, ReferenceOpenClearAndShift)
{
    QTemporaryDir folder;
    // Both files are created empty: an open accepts a path only if the file exists, and the file's
    // content is not checked here.
    const QString a = folder.filePath("a.pilx");
    const QString b = folder.filePath("b.pild");
    for (const QString& path : {a, b}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TKsWin_Setup& w = open();
    w.mpgSetupPage->setCurrentIndex(2);
    // Only the first reference row can be opened until it holds a file, and its alert switch stays
    // off until then.
    EXPECT_TRUE(w.mkbOpenBase1->IsEnabled());
    EXPECT_FALSE(w.mkbOpenBase2->IsEnabled());
    EXPECT_FALSE(w.mkcAlert1->IsEnabled());

    // A cancelled dialog and a file that does not exist change nothing.
    mDialogs.thenOpenFile(QString());
    w.mkbOpenBase1->Click();
    mDialogs.thenOpenFile(folder.filePath("gone.pilx"));
    w.mkbOpenBase1->Click();
    // Neither the empty answer nor the missing path added a file.
    EXPECT_TRUE(w.mBaseFiles.isEmpty());

    mDialogs.thenOpenFile(a);
    w.mkbOpenBase1->Click();
    EXPECT_EQ(w.medBasePath1->text(), a);
    EXPECT_TRUE(w.mkbOpenBase2->IsEnabled());
    EXPECT_TRUE(w.mkcAlert1->IsEnabled());
    mDialogs.thenOpenFile(b);
    w.mkbOpenBase2->Click();
    EXPECT_EQ(w.mBaseFiles, (QStringList{a, b}));

    // Row 2's alert line moves with its file when row 1 is cleared.
    w.mkcAlert2->Click();
    w.medAlert2P->setText("30");
    w.medAlert2T->setText("40");
    w.mkbClearBase1->Click();
    EXPECT_EQ(w.mBaseFiles, (QStringList{b}));
    EXPECT_EQ(w.medBasePath1->text(), b);
    EXPECT_TRUE(w.medBasePath2->text().isEmpty());
    // After the clear, row 1 holds row 2's file, switch and margins, and row 2 returns to switch
    // off with a margin of "0".
    EXPECT_TRUE(w.mkcAlert1->IsDown());
    EXPECT_EQ(w.medAlert1P->text(), "30");
    EXPECT_EQ(w.medAlert1T->text(), "40");
    EXPECT_FALSE(w.mkcAlert2->IsDown());
    EXPECT_EQ(w.medAlert2P->text(), "0");

    // Comparison rows: clearing row 2 of three moves row 3 up.
    for (const QString& path : {a, b, a}) {
        mDialogs.thenOpenFile(path);
        // Each click uses the first free comparison row, whose index is the current count: rows 0,
        // 1 and 2 for the three files.
        w.mkbOpenComp[static_cast<std::size_t>(w.mCompFiles.size())]->Click();
    }
    ASSERT_EQ(w.mCompFiles.size(), 3);
    // Only the next free row can be opened: with three files row 3 is on and row 4 is off.
    EXPECT_TRUE(w.mkbOpenComp[3]->IsEnabled());
    EXPECT_FALSE(w.mkbOpenComp[4]->IsEnabled());
    w.mkbClearComp[1]->Click();
    EXPECT_EQ(w.mCompFiles, (QStringList{a, a}));
    EXPECT_EQ(w.medCompPath2->text(), a);
    EXPECT_TRUE(w.medCompPath3->text().isEmpty());
    EXPECT_FALSE(w.mkbOpenComp[3]->IsEnabled());

    // While the data may not be edited every button and switch is off.
    w.mfSetDataEditEnabled(false);
    // Refilling the page with editing off turns every control off, but the paths stay shown.
    w.mfFillRefCompPage();
    EXPECT_FALSE(w.mkbOpenBase1->IsEnabled());
    EXPECT_FALSE(w.mkcAlert1->IsEnabled());
    EXPECT_EQ(w.medBasePath1->text(), b);
}

TEST_F(SetupPages, HistoriesAreKeptAcrossARegistration)
{
    mShared.PrjNameHistory = {"Harbour"};
    TKsWin_Setup& w = open();
    w.mpgSetupPage->setCurrentIndex(3);
    w.mcbPjName->setEditText("Bridge");
    w.mkbRegist->Click();
    ASSERT_TRUE(w.Registered());
    // A project name that is new is appended after the existing history entries.
    EXPECT_EQ(mShared.PrjNameHistory, (QStringList{"Harbour", "Bridge"}));

    open();
    // Opening again refills the combo from the history and keeps the registered name as its text.
    EXPECT_EQ(w.mcbPjName->count(), 2);
    EXPECT_EQ(w.mcbPjName->itemText(1), "Bridge");
    EXPECT_EQ(w.mcbPjName->currentText(), "Bridge");
    w.mkbRegist->Click();
    // Registering the same name again adds no duplicate.
    EXPECT_EQ(mShared.PrjNameHistory, (QStringList{"Harbour", "Bridge"}));
}

TEST_F(SetupPages, TypingChecksUnderAPointAndACommaLocale)
{
    struct Case {
        QLocale locale;
        QString separator;
    };
    const Case cases[] = {{QLocale(QLocale::English, QLocale::UnitedStates), "."},
                          {QLocale(QLocale::German, QLocale::Germany), ","}};
    for (const Case& c : cases) {
        ScopedLocale locale(c.locale);
        // Each locale needs a new window, because the window reads its decimal separator when it
        // is built.
        mWindow.reset();
        TKsWin_Setup& w = open();
        w.mpgSetupPage->setCurrentIndex(3);
        const QString other = c.separator == "." ? "," : ".";

        w.medPileWei->clear();
        w.medPileWei->setFocus();
        // The other locale's separator is refused, and only three decimals are taken: "1", "2",
        // separator, "234" gives 12.234 in this locale's notation.
        keyClicks(w.medPileWei, "1" + other + "2" + c.separator + "2345");
        EXPECT_EQ(w.medPileWei->text(), "12" + c.separator + "234");
        w.medPileWei->clear();
        keyClicks(w.medPileWei, "1000000");
        // The seventh digit of 1000000 is refused.
        EXPECT_EQ(w.medPileWei->text(), "100000");

        QLineEdit* penetration = w.medPrInLenBox->lineEdit();
        penetration->clear();
        keyClicks(penetration, "-101");
        // A leading minus is accepted in the penetration box, but its third digit is not.
        EXPECT_EQ(penetration->text(), "-10");
        QLineEdit* pileLength = w.medPileLenBox->lineEdit();
        pileLength->clear();
        keyClicks(pileLength, "-5");
        // The pile length box refuses the minus, so only "5" arrives.
        EXPECT_EQ(pileLength->text(), "5");

        // A paste passes no key filter; the change check cuts it back.
        w.mpgSetupPage->setCurrentIndex(5);
        QApplication::clipboard()->setText("1e2");
        w.medPPDep->clear();
        w.medPPDep->paste();
        // A paste passes no key filter, so the change check cuts "1e2" back to "1".
        EXPECT_EQ(w.medPPDep->text(), "1");
        QApplication::clipboard()->setText("99" + c.separator + "999");
        w.medWatLv->clear();
        w.medWatLv->paste();
        // A third decimal in the water level box is cut after a paste, leaving two decimals.
        EXPECT_EQ(w.medWatLv->text(), "99" + c.separator + "99");

        // Letters stay out of the range combos; Enter in a text combo moves on
        // without adding an item.
        QLineEdit* range = w.mcbHoriAxisItemST->lineEdit();
        range->clear();
        keyClicks(range, "1a2.5");
        // The range combo keeps digits only, so the letter and the separator are dropped.
        EXPECT_EQ(range->text(), "125");
        w.mpgSetupPage->setCurrentIndex(3);
        const int items = w.mcbPjName->count();
        const auto focusInProjectName = [&w] {
            return w.focusWidget() == w.mcbPjName || w.focusWidget() == w.mcbPjName->lineEdit();
        };
        w.mcbPjName->setFocus();
        ASSERT_TRUE(focusInProjectName());
        keyClicks(w.mcbPjName->lineEdit(), "New");
        keyClick(w.mcbPjName->lineEdit(), Qt::Key_Return, "\r");
        EXPECT_EQ(w.mcbPjName->count(), items);
        EXPECT_FALSE(focusInProjectName());
    }
}

TEST_F(SetupPages, SoilLayersAddReplaceAndDelete)
{
    TKsWin_Setup& w = open();
    w.mpgSetupPage->setCurrentIndex(5);
    // Fills the start, end and kind boxes, then presses Add, the same order a user follows.
    const auto add = [&w](const QString& start, const QString& end, int kind) {
        w.edSoilStart->setText(start);
        w.edSoilEnd->setText(end);
        w.cbSoilName->setCurrentIndex(kind);
        w.mbtAdd->click();
    };
    // With empty depth boxes Add is off.
    EXPECT_FALSE(w.mbtAdd->isEnabled());
    add("0", "1.5", 0);
    // Row 0 of the table is its header, so the first layer goes in row 1 with depths shown to two
    // decimals.
    EXPECT_EQ(w.msgGSoilPPT->item(1, 0)->text(), "0.00");
    EXPECT_EQ(w.msgGSoilPPT->item(1, 1)->text(), "1.50");
    EXPECT_EQ(w.msgGSoilPPT->item(1, 2)->text(), "cohesive soil");
    // The next layer's start is filled in with this layer's end, and the end box is cleared.
    EXPECT_EQ(w.edSoilStart->text(), "1.5");
    EXPECT_TRUE(w.edSoilEnd->text().isEmpty());

    // 8.2 m is 820 cm, not 819.
    add("1.5", "8.2", 1);
    ASSERT_EQ(w.mSoilList.size(), 2);
    EXPECT_EQ(w.mSoilList[1].Bottom, 820);
    EXPECT_EQ(w.mSoilList[1].Value, mShared.SOIL_ITEM[1]);

    // Refused depths: the message names the box, the list stays.
    mDialogs.then(closeBox);
    // A layer whose start equals its end is refused; the message is closed, and focus goes to the
    // end box.
    add("12", "12", 0);
    EXPECT_EQ(w.mSoilList.size(), 2);
    EXPECT_EQ(w.focusWidget(), w.edSoilEnd);

    // An overlap asks; No keeps the list, Yes replaces the overlapped layers whole.
    mDialogs.then(closeBox);
    // Depths 1 to 2 overlap both layers, 0–1.5 and 1.5–8.2.
    add("1", "2", 2);
    EXPECT_EQ(w.mSoilList.size(), 2);
    mDialogs.then(answerYes);
    add("1", "2", 2);
    // Yes removes both overlapped layers whole instead of trimming them, leaving only the new 1–2
    // layer with a top of 100 cm.
    ASSERT_EQ(w.mSoilList.size(), 1);
    EXPECT_EQ(w.mSoilList[0].Top, 100);
    EXPECT_EQ(w.msgGSoilPPT->item(1, 2)->text(), "bedrock");
    EXPECT_TRUE(w.msgGSoilPPT->item(2, 0) == nullptr || w.msgGSoilPPT->item(2, 0)->text().isEmpty());
    add("2", "3", 1);

    w.msgGSoilPPT->setCurrentCell(1, 0);
    EXPECT_TRUE(w.mbtDelete->isEnabled());
    // Deleting row 1 (the 1–2 layer) leaves the 2–3 layer, which moves up to row 1.
    w.mbtDelete->click();
    ASSERT_EQ(w.mSoilList.size(), 1);
    EXPECT_EQ(w.msgGSoilPPT->item(1, 0)->text(), "2.00");
    w.msgGSoilPPT->setCurrentCell(3, 0);
    // Row 3 lies below the last layer, so there is nothing to delete and the button is off.
    EXPECT_FALSE(w.mbtDelete->isEnabled());

    // Typing beyond two decimals or above 80 m is cut back.
    w.edSoilStart->clear();
    keyClicks(w.edSoilStart, "81");
    // 81 is above 80 m, so the second digit is refused.
    EXPECT_EQ(w.edSoilStart->text(), "8");
    keyClicks(w.edSoilStart, ".125");
    // Only two decimals are taken: ".125" adds ".12".
    EXPECT_EQ(w.edSoilStart->text(), "8.12");
}

TEST_F(SetupPages, AKindOutsideTheListShowsEmpty)
{
    Soil_Data odd;
    odd.Top = 150;
    odd.Bottom = 320;
    // A kind index with no entry in the soil kinds.
    odd.Kind = 7;
    mShared.GSoil_Data = {odd};
    TKsWin_Setup& w = open();
    // The depths are still shown, converted from centimetres, while the kind cell stays empty.
    EXPECT_EQ(w.msgGSoilPPT->item(1, 1)->text(), "3.20");
    EXPECT_TRUE(w.msgGSoilPPT->item(1, 2)->text().isEmpty());
}

TEST_F(SetupPages, UnitScalesOfBothGraphs)
{
    TKsWin_Setup& w = open();
    // The item graph offers nine units and the other graph three.
    EXPECT_EQ(w.mlvUnitName->topLevelItemCount(), 9);
    EXPECT_EQ(w.mlvUnitNamePPT->topLevelItemCount(), 3);

    // Without a selected unit a scale click changes nothing.
    w.mfChangeMag(4);
    EXPECT_EQ(w.WorkingCopy().Units[0].mExponent, mShared.Units[0].mExponent);

    w.mlvUnitName->topLevelItem(0)->setSelected(true);
    // The scale list row equals the unit's exponent plus 2, so mfChangeMag(4) below selects
    // exponent 2, and row 0 on the second graph gives -2.
    EXPECT_EQ(w.mlbScalFact->currentRow(), mShared.Units[0].mExponent + 2);
    w.mfChangeMag(4);
    EXPECT_EQ(w.WorkingCopy().Units[0].mExponent, 2);
    EXPECT_EQ(w.mlvUnitName->topLevelItem(0)->text(0), w.WorkingCopy().Units[0].GetLabel());
    EXPECT_TRUE(w.mlvUnitName->topLevelItem(0)->isSelected());
    // A scale change on the item graph moves the balloons, while the change below on the other
    // graph leaves state 1.
    EXPECT_EQ(w.BalloonState(), 2);

    w.mfSetBalloonState(1);
    w.mlvUnitNamePPT->topLevelItem(2)->setSelected(true);
    w.mlbScalFactPPTClick(0);
    EXPECT_EQ(w.WorkingCopy().Units_PA[2].mExponent, -2);
    EXPECT_EQ(w.BalloonState(), 1);
}

// Pictures of every page for a look by eye, kept where TALVERO_RENDER_DIR
// names a folder.
TEST_F(SetupPages, PagesRenderedInEnglishAndJapanese)
{
    const QString folder = QString::fromLocal8Bit(qgetenv("TALVERO_RENDER_DIR"));
    for (int language : {kLangEnglish, kLangJapanese}) {
        for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
            // A new window each time, so that the language is applied at creation.
            mWindow.reset();
            TKsWin_Setup& w = open(language);
            w.setGeometry(QRect(QPoint(0, 0), size));
            for (int page = 0; page < 6; ++page) {
                w.mpgSetupPage->setCurrentIndex(page);
                const QImage image = w.grab().toImage();
                // The grab has to match the geometry, which checks that the window takes each size
                // it is given.
                ASSERT_EQ(image.size(), size);
                if (!folder.isEmpty()) {
                    QDir().mkpath(folder);
                    image.save(QDir(folder).filePath(QStringLiteral("setup-%1-%2x%3-page%4.png")
                                                         .arg(language == kLangEnglish ? "en" : "ja")
                                                         .arg(size.width())
                                                         .arg(size.height())
                                                         .arg(page)));
                }
            }
        }
    }
}

TEST_F(SetupPages, EnterLeadsThroughTheSoilBoxesAndAddsTheLayer)
{
    TKsWin_Setup& w = open();
    w.mpgSetupPage->setCurrentIndex(5);
    w.edSoilStart->setFocus();
    keyClicks(w.edSoilStart, "2");
    // Enter in the start box moves focus to the end box, Enter there moves it to the kind combo,
    // and Enter in the combo presses Add.
    keyClick(w.edSoilStart, Qt::Key_Return, "\r");
    EXPECT_EQ(w.focusWidget(), w.edSoilEnd);
    keyClicks(w.edSoilEnd, "4.5");
    keyClick(w.edSoilEnd, Qt::Key_Return, "\r");
    EXPECT_EQ(w.focusWidget(), w.cbSoilName);
    keyClick(w.cbSoilName, Qt::Key_Return, "\r");
    ASSERT_EQ(w.mSoilList.size(), 1);
    EXPECT_EQ(w.mSoilList[0].Top, 200);
    EXPECT_EQ(w.mSoilList[0].Bottom, 450);
    // After the add, focus returns to the end box with the start box filled in from the new
    // layer's end, ready for the next layer, and the table's current row is the new layer.
    EXPECT_EQ(w.focusWidget(), w.edSoilEnd);
    EXPECT_EQ(w.edSoilStart->text(), "4.5");
    EXPECT_EQ(w.msgGSoilPPT->currentRow(), 1);
}

TEST_F(SetupPages, TubularPilePanelFollowsThePileType)
{
    TKsWin_Setup& w = open();
    w.mpgSetupPage->setCurrentIndex(5);
    const int last = w.mcbPileName->count() - 1;
    ASSERT_GT(last, 0);
    w.mcbPileName->setCurrentIndex(last);
    // The selection handler is called directly after setting the index, so the panel update does
    // not wait for a signal; the last pile type shows the tubular panel and the first hides it.
    w.mcbPileNameSelect(last);
    // isVisibleTo is measured against the window, so the result does not depend on whether the
    // window is shown.
    EXPECT_TRUE(w.mpnPPData->isVisibleTo(&w));
    w.mcbPileName->setCurrentIndex(0);
    w.mcbPileNameSelect(0);
    EXPECT_FALSE(w.mpnPPData->isVisibleTo(&w));
}

TEST_F(SetupPages, InitialDepthTypedByTheUserMovesTheBalloons)
{
    TKsWin_Setup& w = open();
    w.mpgSetupPage->setCurrentIndex(3);
    // Filling the page at showing marks nothing.
    EXPECT_EQ(w.BalloonState(), 1);
    QLineEdit* depth = w.medInitDepBox->lineEdit();
    depth->setFocus();
    depth->selectAll();
    // Text typed by the user marks state 2, whereas the filling at showing did not.
    keyClicks(depth, "2");
    EXPECT_EQ(w.BalloonState(), 2);

    // With no current pile there is nothing to move.
    w.mfSetBalloonState(0);
    keyClicks(depth, "5");
    EXPECT_EQ(w.BalloonState(), 0);
}

TEST_F(SetupPages, ALongPathShowsItsEnd)
{
    TKsWin_Setup& w = open();
    w.mpgSetupPage->setCurrentIndex(2);
    QLineEdit* box = w.medBasePath1;
    box->setFixedWidth(120);
    box->setText("/a.pilx");
    w.mfShowPathEnd(box);
    // A path that fits in the box keeps the cursor at its start.
    EXPECT_EQ(box->cursorPosition(), 0);
    const QString longPath = "/home/user/Documents/TORVA/N-VOX/Data/2026/site-42/pile-0815.pilx";
    box->setText(longPath);
    w.mfShowPathEnd(box);
    // A path wider than the 120 px box puts the cursor at its end, so the end of the path is the
    // part shown.
    EXPECT_EQ(box->cursorPosition(), longPath.size());
}
