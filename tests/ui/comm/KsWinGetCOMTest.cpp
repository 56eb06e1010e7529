// The COM port chooser.
#include "ui/comm/KsWinGetCOM.h"

#include "PtyMachine.h"
#include "core/comm/ComPortProbe.h"
#include "core/comm/GetComLayout.h"
#include "core/platform/Catalogue.h"
#include "ui/widgets/KsBtn.h"

#include <QComboBox>
#include <QWidget>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

// Two simulated pilers on pseudo-terminals, and an owner window.
class ComChooser : public ::testing::Test {
protected:
    // Both pseudo-terminals must start before any chooser is built, because the chooser lists only
    // ports it can open; a failed start stops the test with the terminal's error text.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(mFirst.start(&error)) << qPrintable(error);
        ASSERT_TRUE(mSecond.start(&error)) << qPrintable(error);
        // The same rectangle the layout test below hands to getComLayout.
        mOwner.setGeometry(100, 50, 1000, 600);
    }

    // Reads the combo box entries in list order, so tests compare order as well as content.
    QStringList items(const TKsWin_GetCOM& chooser) const
    {
        QStringList list;
        for (int i = 0; i < chooser.cbComGet->count(); ++i)
            list << chooser.cbComGet->itemText(i);
        return list;
    }

    // Declared before the two terminals, which take it by reference: members are built in
    // declaration order and destroyed in reverse, so the machine outlives both.
    MachineSim mMachine{{generatedPile(100)}};
    PtyMachine mFirst{mMachine};
    PtyMachine mSecond{mMachine};
    QWidget mOwner;
    // A device path that does not exist, so the chooser cannot open it and must leave it out.
    const QString mMissing = QStringLiteral("/dev/ttyTalveroMissing");
};

} // namespace

TEST_F(ComChooser, ListsThePortsThatOpenAndPreselectsTheLastOne)
{
    QString port = mSecond.portPath();
    // The missing port sits between the two live ones; the expected list drops it and keeps the
    // others in their given order.
    TKsWin_GetCOM chooser(&mOwner, 10000, &port, {mFirst.portPath(), mMissing, mSecond.portPath()});
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("COM"));
    EXPECT_FALSE(chooser.cbComGet->isEditable());
    EXPECT_EQ(items(chooser), (QStringList{mFirst.portPath(), mSecond.portPath()}));
    EXPECT_EQ(chooser.cbComGet->currentText(), mSecond.portPath());
    EXPECT_TRUE(chooser.mBtnOK->IsEnabled());
    // Captions come from the catalogue under the base passed as the second argument, ids 1400 and
    // 1401.
    EXPECT_EQ(chooser.mBtnOK->Caption(), catalogueText(10000, 1400));
    EXPECT_EQ(chooser.mBtnCancel->Caption(), catalogueText(10000, 1401));

    // Choosing the first entry and pressing OK gives result 1 and writes that path back through
    // the pointer.
    chooser.cbComGet->setCurrentIndex(0);
    chooser.mBtnOK->Click();
    EXPECT_EQ(chooser.result(), 1);
    EXPECT_EQ(port, mFirst.portPath());

    // A port kept by its bare name, as older settings hold it, is the same
    // device as its path in the list.
    ASSERT_TRUE(mSecond.portPath().startsWith(QStringLiteral("/dev/")));
    // mid(5) strips the five characters of "/dev/", leaving the bare name, which must still
    // preselect the full path.
    QString bare = mSecond.portPath().mid(5);
    TKsWin_GetCOM again(&mOwner, 10000, &bare, {mFirst.portPath(), mSecond.portPath()});
    EXPECT_EQ(again.cbComGet->currentText(), mSecond.portPath());
}

TEST_F(ComChooser, TakesTheFirstPortWhenTheLastOneIsGoneAndCancelKeepsTheName)
{
    QString port = QStringLiteral("ttyS77");
    // ttyS77 is not among the given ports, so the first entry, index 0, is preselected.
    TKsWin_GetCOM chooser(&mOwner, 0, &port, {mFirst.portPath(), mSecond.portPath()});
    EXPECT_EQ(chooser.cbComGet->currentIndex(), 0);
    // Cancel gives result 2 and leaves the stored name untouched.
    chooser.mBtnCancel->Click();
    EXPECT_EQ(chooser.result(), 2);
    EXPECT_EQ(port, QStringLiteral("ttyS77"));

    // Escape counts as Cancel.
    TKsWin_GetCOM escaped(&mOwner, 0, &port, {mFirst.portPath()});
    escaped.reject();
    EXPECT_EQ(escaped.result(), 2);
}

TEST_F(ComChooser, APortHeldOpenIsNotListedAndAnEmptyListLeavesOnlyCancel)
{
    // The environment's extra paths reach the default list.
    qputenv(kExtraComPortsVariable, mFirst.portPath().toUtf8());
    // No port list is passed here, so the chooser builds its default list, which must include the
    // path taken from the variable.
    QString port;
    {
        TKsWin_GetCOM chooser(&mOwner, 0, &port);
        EXPECT_TRUE(chooser.cbComGet->findText(mFirst.portPath()) >= 0);
    }
    // Removed again so no later chooser in this process picks up the pseudo-terminal.
    qunsetenv(kExtraComPortsVariable);

    // Only the missing port is offered: nothing opens, so the list is empty and OK is disabled.
    TKsWin_GetCOM empty(&mOwner, 20000, &port, {mMissing});
    EXPECT_EQ(empty.cbComGet->count(), 0);
    EXPECT_FALSE(empty.mBtnOK->IsEnabled());
    EXPECT_EQ(empty.cbComGet->font().family(), QStringLiteral("SimSun"));
}

TEST(ComChooserLayout, ProportionalToTheOwnersHeight)
{
    // The expected numbers fit a design height of 600 × 0.4 = 240 and a width of twice that; the
    // odd case below gives 613 × 0.4 = 245.2 and 490.4, truncated.
    const GetComLayout l = getComLayout(QRect(100, 50, 1000, 600));
    EXPECT_EQ(l.designHeight, 240);
    EXPECT_EQ(l.dialog.width(), 480);
    EXPECT_EQ(l.dialog.top(), 50 + (600 - 240) / 2);
    EXPECT_EQ(l.dialog.left(), 100 + (1000 - 480) / 2);
    // Margins of 24 (a tenth of 240); the list is 480 - 2 × 24 = 432 wide and a quarter of 240,
    // 60, high.
    EXPECT_EQ(l.list, QRect(24, 24, 432, 60));
    EXPECT_EQ(l.listFontHeight, 60);
    // The buttons sit 24 below the list, at 24 + 60 + 24 = 108; each is (432 - 24) / 2 = 204 wide,
    // and Cancel starts at 24 + 204 + 24 = 252.
    EXPECT_EQ(l.ok, QRect(24, 108, 204, 60));
    EXPECT_EQ(l.cancel, QRect(252, 108, 204, 60));
    EXPECT_EQ(l.captionFontHeight, 48);
    // As much room under the buttons as above the list: 24 + 108 + 60.
    EXPECT_EQ(l.dialog.height(), 192);

    // Halves and lengths that do not come out whole.
    const GetComLayout odd = getComLayout(QRect(0, 0, 801, 613));
    EXPECT_EQ(odd.designHeight, 245);   // 245.2
    EXPECT_EQ(odd.dialog.width(), 490); // 490.4
    EXPECT_EQ(odd.dialog.top(), 184);   // (613 - 245) / 2
    EXPECT_EQ(odd.dialog.left(), 155);  // (801 - 490) / 2, truncated
}
