// The machine selection dialog driven offscreen against the machine database
// fixture (tests/support/MachineDb.cpp): its two pages, the partner look-ups
// and which records it hands over.
#include "ui/comm/ModelSelectInfoWin.h"

#include "core/platform/Catalogue.h"
#include "support/MachineDb.h"
#include "support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace talvero;

namespace {

// Top-level item texts in column 0, in display order.
QStringList captions(const QTreeWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0);
    return out;
}

// Column 1 of rows 1 to 12.
QStringList values(const QTableWidget* grid)
{
    // Row 0 holds the Item and Value headings, so reading starts at row 1; with 13 rows this
    // yields 12 values.
    QStringList out;
    for (int row = 1; row < grid->rowCount(); ++row)
        out << grid->item(row, 1)->text();
    return out;
}

void pick(QTreeWidget* list, const QString& caption)
{
    // MatchExactly makes trailing spaces count, as in "PU-002 ".
    const auto found = list->findItems(caption, Qt::MatchExactly);
    // An ASSERT in a void helper returns only from this helper; the calling test carries on with
    // the failure recorded.
    ASSERT_EQ(found.size(), 1) << caption.toStdString();
    list->setCurrentItem(found[0]);
}

// Twelve empty strings: the value column of a grid with nothing chosen.
const QStringList kNoValues(12);

} // namespace

class MachineSelectDialog : public ::testing::Test {
protected:
    // Every test reads the shared database fixture; if it is not ready, the test stops with the
    // fixture's error.
    void SetUp() override { ASSERT_TRUE(MachineDb::get().ready()) << MachineDb::get().error(); }

    static std::unique_ptr<TfrmModelSelectInfo> open(int languageBase = kLangEnglish)
    {
        // With no parent, the caller owns the dialog through the returned pointer.
        return std::make_unique<TfrmModelSelectInfo>(nullptr, MachineDb::get().address(), languageBase);
    }

    // Shows the dialog modally through the provider, as its owner does; the
    // steps stand for the user.
    static int run(TfrmModelSelectInfo& dialog, std::function<void(TfrmModelSelectInfo&)> steps)
    {
        ScriptedDialogs dialogs;
        // The callback receives the dialog as a QDialog, so it is cast back to reach its members;
        // exec returns the result the steps leave once they end the dialog.
        dialogs.then([&](QDialog& d) { steps(*qobject_cast<TfrmModelSelectInfo*>(&d)); });
        return dialogs.exec(dialog);
    }
};

TEST_F(MachineSelectDialog, OpensWithTheListsLoaded)
{
    auto d = open();
    EXPECT_EQ(d->windowTitle(), "Machine Model Selection");
    // There is no close button in the title bar, so the dialog is left through its own buttons or
    // Escape.
    EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(d->mPgCtrl->currentWidget(), d->mTabUnit);
    EXPECT_EQ(d->mPgCtrl->tabText(0), "POWER UNIT");
    EXPECT_EQ(d->mPgCtrl->tabText(1), "USER");
    EXPECT_EQ(d->mListMac->headerItem()->text(0), "SERIAL NO.");
    EXPECT_EQ(d->mListUser->headerItem()->text(0), "USER");
    EXPECT_EQ(d->mListMacNo->headerItem()->text(0), "SERIAL NO.");
    EXPECT_EQ(d->mRGrpMac->title(), "Display mode");
    EXPECT_TRUE(d->mRBtnPiler->isChecked());
    EXPECT_EQ(d->mRBtnPiler->text(), "PILER");
    EXPECT_EQ(d->mRBtnUnit->text(), "POWER UNIT");
    EXPECT_EQ(d->mBtnConnect->text(), "CONNECT");
    EXPECT_EQ(d->mBtnClose->text(), "CLOSE(&C)");
    for (QTableWidget* grid : {d->mSGridUnit, d->mSGridUser}) {
        ASSERT_EQ(grid->rowCount(), 13);
        ASSERT_EQ(grid->columnCount(), 2);
        EXPECT_EQ(grid->item(0, 0)->text(), "Item");
        EXPECT_EQ(grid->item(0, 1)->text(), "Value");
        EXPECT_EQ(grid->item(1, 0)->text(), "IP ADDRESS");
        EXPECT_EQ(grid->item(6, 0)->text(), "POWER UNIT PRODUCTION NO.");
        EXPECT_EQ(grid->item(12, 0)->text(), "The last date that checked a machine combination.");
        EXPECT_EQ(values(grid), kNoValues);
    }

    // The trailing space of "PU-002 " is kept in the caption.
    EXPECT_EQ(captions(d->mListMac), (QStringList{"PU-001", "PU-002 ", "PU-003"}));
    // Pilers by user: each user once.
    EXPECT_EQ(captions(d->mListUser), (QStringList{"北辰建設", "Birch Works"}));
    EXPECT_TRUE(captions(d->mListMacNo).isEmpty());
    EXPECT_TRUE(d->mPnlStat->text().isEmpty());
    // Box types 1 and 2 have names; 0 and 3 lie outside them and give empty text.
    EXPECT_EQ(d->mfBoxTypeName(1), "TOMEN");
    EXPECT_EQ(d->mfBoxTypeName(2), "DIGI");
    EXPECT_EQ(d->mfBoxTypeName(0), "");
    EXPECT_EQ(d->mfBoxTypeName(3), "");
}

TEST_F(MachineSelectDialog, PowerUnitPageTakesTheUnitAndItsLatestPiler)
{
    auto d = open();
    const int result = run(*d, [](TfrmModelSelectInfo& d) {
        pick(d.mListMac, "PU-001");
        // The unit's partner is SP-201, dated 2024-03-05, and not SP-101, dated 2024-01-10 on the
        // user page: the later pairing is the one shown.
        EXPECT_EQ(values(d.mSGridUnit),
                  (QStringList{"10.20.30.7", "DZ0007", "TOMEN", "PU-001", "PU300E", "7", "SP-201", "SP200X",
                               "1", "北辰建設", "Japan", "2024-03-05 08:30:00"}));
        EXPECT_TRUE(d.mPnlStat->text().isEmpty());
        d.mBtnConnect->click();
    });
    EXPECT_EQ(result, 1);
    ASSERT_TRUE(d->mUnitValid);
    EXPECT_EQ(d->mUnitInfo.product_no, "PU-001");
    EXPECT_EQ(d->mUnitInfo.mac_ip, "10.20.30.7");
    EXPECT_EQ(d->mUnitInfo.dezode_id, "DZ0007");
    EXPECT_EQ(d->mUnitInfo.box_type, 1);
    ASSERT_TRUE(d->mPilerValid);
    EXPECT_EQ(d->mPilerInfo.product_no, "SP-201");
    // The piler record keeps its own box type 0, not the unit's 1.
    EXPECT_EQ(d->mPilerInfo.box_type, 0);
    // The lists are given up with the dialog's end.
    EXPECT_TRUE(d->Selection().unitsBySerial().empty());
    EXPECT_TRUE(d->Selection().pilersByUser().empty());
    EXPECT_TRUE(d->Selection().unitsByUser().empty());
}

TEST_F(MachineSelectDialog, GridShowsEveryTextWholeInEveryLanguage)
{
    for (const int language : {kLangJapanese, kLangEnglish, kLangChinese, kLangPortuguese}) {
        SCOPED_TRACE(language);
        auto d = open(language);
        run(*d, [](TfrmModelSelectInfo& d) {
            pick(d.mListMac, "PU-001");
            // Laid out as on the screen.
            d.show();
            // Processing events after show lets the layout settle, so the column widths are the
            // ones a user would see.
            QCoreApplication::processEvents();
            QTableWidget* grid = d.mSGridUnit;
            const QFontMetrics metrics(grid->font());
            for (int row = 0; row < grid->rowCount(); ++row) {
                for (int col = 0; col < 2; ++col) {
                    const QString text = grid->item(row, col)->text();
                    // The comparison is strict, so no text fills its column exactly to the edge.
                    EXPECT_GT(grid->columnWidth(col), metrics.horizontalAdvance(text)) << qPrintable(text);
                }
            }
            // Both columns lie inside the grid, none behind its edge.
            EXPECT_LE(grid->columnWidth(0) + grid->columnWidth(1), grid->viewport()->width());
            // Closing ends the modal run, so the next language gets a fresh dialog.
            d.mBtnClose->click();
        });
    }
}

TEST_F(MachineSelectDialog, PowerUnitWithoutKnownPilerConnectsAlone)
{
    auto d = open();
    // Picked without a modal run; clicking Connect still sets a result that can be read
    // afterwards.
    pick(d->mListMac, "PU-002 ");
    // With no known piler, the first three fields and the piler fields stay empty, while the
    // unit's own fields, its user and its country are shown.
    EXPECT_EQ(values(d->mSGridUnit),
              (QStringList{"", "", "", "PU-002 ", "PU300E", "12", "", "", "", "Birch Works", "Brazil", ""}));
    EXPECT_TRUE(d->mPnlStat->text().isEmpty());
    d->mBtnConnect->click();
    // Result 1 with only the unit valid: a unit alone is enough to connect, unlike a piler alone
    // below.
    EXPECT_EQ(d->result(), 1);
    EXPECT_TRUE(d->mUnitValid);
    EXPECT_EQ(d->mUnitInfo.machine_no, 12);
    EXPECT_FALSE(d->mPilerValid);
}

TEST_F(MachineSelectDialog, DestinationInTheLanguageOfTheDialog)
{
    const struct {
        int base;
        const char* destination;
    } cases[] = {
        {kLangJapanese, "日本"},
        {kLangEnglish, "Japan"},
        {kLangChinese, "Japan"},
        {kLangPortuguese, "Japan"},
    };
    for (const auto& c : cases) {
        auto d = open(c.base);
        // The title and the row label are catalogue entries 1500 and 1515 under each language
        // base.
        EXPECT_EQ(d->windowTitle(), catalogueText(c.base, 1500));
        EXPECT_EQ(d->mSGridUnit->item(11, 0)->text(), catalogueText(c.base, 1515));
        pick(d->mListMac, "PU-001");
        // Only the Japanese base shows the destination in Japanese; the other three show the
        // English name.
        EXPECT_EQ(d->mSGridUnit->item(11, 1)->text(), QString::fromUtf8(c.destination)) << c.base;
    }
}

TEST_F(MachineSelectDialog, UserPageTakesThePilerAndItsLatestUnit)
{
    auto d = open();
    const int result = run(*d, [](TfrmModelSelectInfo& d) {
        d.mPgCtrl->setCurrentWidget(d.mTabUser);
        pick(d.mListUser, "北辰建設");
        // Choosing a user fills the serial list with that user's pilers.
        EXPECT_EQ(captions(d.mListMacNo), (QStringList{"SP-101", "SP-102"}));
        pick(d.mListMacNo, "SP-101");
        // SP-101's unit is PU-001, so the unit fields match the unit page, while the piler fields
        // and the date are SP-101's own.
        EXPECT_EQ(values(d.mSGridUser),
                  (QStringList{"10.20.30.7", "DZ0007", "TOMEN", "PU-001", "PU300E", "7", "SP-101", "SP100R",
                               "1", "北辰建設", "Japan", "2024-01-10 09:00:00"}));
        d.mBtnConnect->click();
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(d->mPilerValid);
    EXPECT_EQ(d->mPilerInfo.product_no, "SP-101");
    EXPECT_TRUE(d->mUnitValid);
    EXPECT_EQ(d->mUnitInfo.product_no, "PU-001");
}

// A piler alone is no machine set: without its power unit there is no connection.
TEST_F(MachineSelectDialog, PilerWithoutKnownUnitDoesNotConnect)
{
    auto d = open();
    d->mPgCtrl->setCurrentWidget(d->mTabUser);
    pick(d->mListUser, "北辰建設");
    pick(d->mListMacNo, "SP-102");
    EXPECT_EQ(values(d->mSGridUser),
              (QStringList{"", "", "", "", "", "", "SP-102", "SP100R", "2", "北辰建設", "Japan", ""}));
    d->mBtnConnect->click();
    // Result 8, although the piler is kept as valid: without a unit the dialog does not connect.
    EXPECT_EQ(d->result(), 8);
    EXPECT_TRUE(d->mPilerValid);
    EXPECT_EQ(d->mPilerInfo.product_no, "SP-102");
    EXPECT_FALSE(d->mUnitValid);
}

TEST_F(MachineSelectDialog, DisplayModeChangeForgetsTheChoice)
{
    auto d = open();
    d->mPgCtrl->setCurrentWidget(d->mTabUser);
    pick(d->mListUser, "北辰建設");
    pick(d->mListMacNo, "SP-101");
    // Switching to power-unit mode refills the user list, clears the serials and the grid, and
    // resets the chosen index to -1.
    d->mRBtnUnit->click();
    EXPECT_EQ(captions(d->mListUser), (QStringList{"北辰建設", "Birch Works"}));
    EXPECT_TRUE(captions(d->mListMacNo).isEmpty());
    EXPECT_EQ(values(d->mSGridUser), kNoValues);
    EXPECT_EQ(d->Selection().choice(MachineSelection::kWayUserPiler).index, -1);

    // Power-unit mode: the unit whose model name holds a quote, and its piler.
    pick(d->mListUser, "Birch Works");
    // In unit mode the serial list for a user names power units, here the two held by Birch Works.
    EXPECT_EQ(captions(d->mListMacNo), (QStringList{"PU-002 ", "PU-003"}));
    pick(d->mListMacNo, "PU-003");
    EXPECT_EQ(values(d->mSGridUser),
              (QStringList{"10.20.30.3", "DZ0003", "DIGI", "PU-003", "PU'Q", "3", "SP-301", "SP'Q", "4",
                           "Birch Works", "Brazil", "2024-02-02 14:00:00"}));
    // Back to piler mode: the power unit is forgotten as well.
    d->mRBtnPiler->click();
    d->mBtnConnect->click();
    // With both choices forgotten, Connect gives 8 and neither record is valid.
    EXPECT_EQ(d->result(), 8);
    EXPECT_FALSE(d->mUnitValid);
    EXPECT_FALSE(d->mPilerValid);
}

// Choosing another user refills the serial numbers but keeps the machine
// chosen before.
TEST_F(MachineSelectDialog, ChoosingAUserKeepsTheMachine)
{
    auto d = open();
    d->mPgCtrl->setCurrentWidget(d->mTabUser);
    pick(d->mListUser, "北辰建設");
    pick(d->mListMacNo, "SP-101");
    pick(d->mListUser, "Birch Works");
    // The serial list now belongs to Birch Works and the grid is empty, yet Connect still hands
    // over the earlier SP-101 with PU-001.
    EXPECT_EQ(captions(d->mListMacNo), (QStringList{"SP-201", "SP-301"}));
    EXPECT_EQ(values(d->mSGridUser), kNoValues);
    d->mBtnConnect->click();
    EXPECT_EQ(d->result(), 1);
    EXPECT_EQ(d->mPilerInfo.product_no, "SP-101");
    EXPECT_EQ(d->mUnitInfo.product_no, "PU-001");
}

TEST_F(MachineSelectDialog, OnlyThePageShowingCounts)
{
    auto d = open();
    pick(d->mListMac, "PU-001");
    d->mPgCtrl->setCurrentWidget(d->mTabUser);
    // The unit page's choice is ignored while the user page is showing with nothing picked on it,
    // so the result is 8.
    EXPECT_EQ(run(*d, [](TfrmModelSelectInfo& d) { d.mBtnConnect->click(); }), 8);
    EXPECT_FALSE(d->mUnitValid);

    // Assigning a new dialog deletes the previous one through the unique_ptr.
    d = open();
    pick(d->mListMac, "PU-001");
    d->mPgCtrl->setCurrentWidget(d->mTabUser);
    pick(d->mListUser, "北辰建設");
    pick(d->mListMacNo, "SP-102");
    d->mPgCtrl->setCurrentWidget(d->mTabUnit);
    // Back on the unit page, that page's choice counts: PU-001 with its latest piler SP-201, not
    // the SP-102 picked on the other page.
    d->mBtnConnect->click();
    EXPECT_EQ(d->result(), 1);
    EXPECT_EQ(d->mUnitInfo.product_no, "PU-001");
    EXPECT_EQ(d->mPilerInfo.product_no, "SP-201");
}

TEST_F(MachineSelectDialog, NothingChosenOrClosed)
{
    const struct {
        const char* name;
        std::function<void(TfrmModelSelectInfo&)> steps;
    } cases[] = {
        {"Connect with nothing chosen", [](TfrmModelSelectInfo& d) { d.mBtnConnect->click(); }},
        {"Close",
         [](TfrmModelSelectInfo& d) {
             pick(d.mListMac, "PU-001");
             d.mBtnClose->click();
         }},
        {"Escape",
         [](TfrmModelSelectInfo& d) {
             pick(d.mListMac, "PU-001");
             d.reject();
         }},
        // A deselected power unit is no longer chosen.
        {"Connect after deselecting",
         [](TfrmModelSelectInfo& d) {
             pick(d.mListMac, "PU-001");
             // Clearing the selection leaves no item chosen, even though the list still has a
             // current item.
             d.mListMac->clearSelection();
             d.mBtnConnect->click();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = open();
        // Each case builds its own dialog, so no earlier choice carries over.
        EXPECT_EQ(run(*d, c.steps), 8);
        EXPECT_FALSE(d->mUnitValid);
        EXPECT_FALSE(d->mPilerValid);
    }
}

TEST_F(MachineSelectDialog, UnreachableServerIsShownNotAnEmptyDatabase)
{
    MachineDbAddress address = MachineDb::get().address();
    // The same server with a port the fixture reports as closed, so the connection attempt fails.
    address.port = QByteArray::number(MachineDb::closedPort());
    TfrmModelSelectInfo d(nullptr, address, kLangEnglish);
    // The status line names the connection error, with its detail in parentheses, instead of
    // leaving the empty lists unexplained.
    EXPECT_TRUE(d.mPnlStat->text().startsWith("Cannot connect to Database Server. ("))
        << d.mPnlStat->text().toStdString();
    EXPECT_TRUE(captions(d.mListMac).isEmpty());
    EXPECT_TRUE(captions(d.mListUser).isEmpty());
    d.mBtnConnect->click();
    EXPECT_EQ(d.result(), 8);
}

TEST_F(MachineSelectDialog, UnreadableDatabaseIsShownNotAnEmptyDatabase)
{
    // The fixture returns the name of the database it built, or an empty string on failure.
    const std::string tableless = MachineDb::get().makeDatabase("dialog_tableless", false, false, true);
    ASSERT_FALSE(tableless.empty());
    TfrmModelSelectInfo d(nullptr, MachineDb::get().addressOf(tableless), kLangEnglish);
    EXPECT_TRUE(d.mPnlStat->text().startsWith("Cannot read the machine database. ("))
        << d.mPnlStat->text().toStdString();
    // The server's own error text reaches the status line.
    EXPECT_TRUE(d.mPnlStat->text().contains("doesn't exist")) << d.mPnlStat->text().toStdString();
    EXPECT_TRUE(captions(d.mListMac).isEmpty());
}

// The account is refused after the lists were loaded: the chosen power unit
// still counts, its partner is unknown, and the user is told why.
TEST_F(MachineSelectDialog, RefusedAtSelection)
{
    const std::string name = MachineDb::get().makeDatabase("dialog_revoked", true, true, true);
    ASSERT_FALSE(name.empty());
    TfrmModelSelectInfo d(nullptr, MachineDb::get().addressOf(name), kLangEnglish);
    ASSERT_EQ(captions(d.mListMac).size(), 3);
    // Read rights are withdrawn after the lists have loaded, so only the look-ups made when
    // picking can fail.
    ASSERT_TRUE(MachineDb::get().exec("REVOKE SELECT ON `" + name + "`.* FROM 'plovnik'@'%'"));
    pick(d.mListMac, "PU-001");
    // The unit fields come from the loaded record; the piler fields and the date stay empty
    // because the look-up for them was refused.
    EXPECT_EQ(values(d.mSGridUnit), (QStringList{"10.20.30.7", "DZ0007", "TOMEN", "PU-001", "PU300E", "7", "",
                                                 "", "", "北辰建設", "Japan", ""}));
    EXPECT_TRUE(d.mPnlStat->text().startsWith("Cannot connect to Database Server. ("));
    EXPECT_TRUE(d.mPnlStat->text().contains("Access denied")) << d.mPnlStat->text().toStdString();
    d.mBtnConnect->click();
    // A failed partner look-up does not void the unit: the result is 1, the unit is valid and the
    // piler is not.
    EXPECT_EQ(d.result(), 1);
    EXPECT_TRUE(d.mUnitValid);
    EXPECT_FALSE(d.mPilerValid);
}
