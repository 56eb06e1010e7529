// The two soil pickers: choosing in their lists (check marks follow the
// selection, at most one choice per kind), the composed name and sample, the
// sort modes and languages, renaming and recolouring colour classes through
// scripted colour answers, and what their buttons hand back.
#include "ui/soil/KsWinGetSoilB.h"
#include "ui/soil/KsWinGetSoilC.h"

#include "core/platform/Catalogue.h"
#include "core/platform/Colour.h"
#include "core/soil/FigureList.h"
#include "core/soil/SoilPickers.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

class SoilPicker : public ::testing::Test {
protected:
    SoilPicker()
    {
        EXPECT_TRUE(LoadFigureList(mColumn, QStringLiteral("bmplist_en.txt")));
        mPicker.mfSetSoilList(mColumn.figures);
        mPicker.mfSetLanguage(kLangEnglish);
        mPicker.resize(1200, 700);
        mPicker.OnHide = [this] { ++mHidden; };
        mPicker.show();
        // processEvents lets the shown picker lay out its lists, so that visualItemRect in
        // clickRow gives real row positions.
        QApplication::processEvents();
    }

    // Each row keeps its figure id under Qt::UserRole, so tests compare ids rather than display
    // texts that change with the language.
    int idAt(QListWidget* list, int row) { return list->item(row)->data(Qt::UserRole).toInt(); }
    bool checked(QListWidget* list, int row) { return list->item(row)->checkState() == Qt::Checked; }
    // Counts checked rows over the five base-soil lists only, so a checked quality or admixture
    // never adds to it. It also asserts on every row that the check state equals the selection, so
    // each call checks that check marks follow the selection.
    int checkedCount()
    {
        int n = 0;
        for (QListWidget* list : {mPicker.mlvBase[0], mPicker.mlvBase[1], mPicker.mlvBase[2],
                                  mPicker.mlvBase[3], mPicker.mlvBase[4]}) {
            for (int row = 0; row < list->count(); ++row) {
                n += checked(list, row) ? 1 : 0;
                EXPECT_EQ(checked(list, row), list->item(row)->isSelected());
            }
        }
        return n;
    }

    // A click on a row as the mouse gives it.
    void clickRow(QListWidget* list, int row)
    {
        // The centre of the row's rect, in viewport coordinates, is where the press and release
        // go. Sending both to the viewport runs the list's own mouse handling, not only a change
        // of the current row. The release carries NoButton because no button is held once it ends.
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &release);
    }

    TPIn_Histogram mColumn;
    // With a null parent the picker is a top-level window, so show and hide act on it directly.
    TKsWin_GetSoilB mPicker{nullptr};
    int mHidden = 0;
};

} // namespace

TEST_F(SoilPicker, ShowingStartsWithNoChoice)
{
    EXPECT_EQ(mPicker.mlbInfo->text(), QStringLiteral("No Soil Classification chosen."));
    EXPECT_FALSE(mPicker.mbbtDecision->isEnabled());
    // A single click on a base soil is enough to enable Decision before the picker is hidden.
    clickRow(mPicker.mlvBase[2], 0);
    EXPECT_TRUE(mPicker.mbbtDecision->isEnabled());
    mPicker.hide();
    EXPECT_EQ(mHidden, 1);
    // Showing again must reset everything: no id, no check, Decision disabled and the no-choice
    // text back. OnHide fired exactly once for the one hide.
    mPicker.show();
    EXPECT_EQ(mPicker.BaseId(), -1);
    EXPECT_EQ(checkedCount(), 0);
    EXPECT_FALSE(mPicker.mbbtDecision->isEnabled());
    EXPECT_EQ(mPicker.mlbInfo->text(), QStringLiteral("No Soil Classification chosen."));
}

TEST_F(SoilPicker, BaseSoilsStandRowByRowAndOneBaseSoilIsChosenAtATime)
{
    // The expected layout is built with kSortAlphabetical, which the picker is expected to use
    // before any sort choice is made.
    const SoilPickerLists lists = soilPickerLists(mColumn.figures, kSortAlphabetical);
    EXPECT_EQ(mPicker.BaseCount(), 25);
    // p runs through 0 to 5, with p % 5 picking the list and p / 5 the row. Positions 0 to 4 are
    // row 0 of lists 0 to 4, and position 5 is row 1 of list 0, so consecutive base soils fill
    // across the five lists before moving down a row.
    for (int p = 0; p < 6; ++p)
        EXPECT_EQ(idAt(mPicker.mlvBase[static_cast<std::size_t>(p % 5)], p / 5),
                  lists.base[static_cast<std::size_t>(p % 5)][static_cast<std::size_t>(p / 5)].id);

    // A quality alone chooses nothing.
    clickRow(mPicker.mlvQuality, 0);
    EXPECT_FALSE(mPicker.mbbtDecision->isEnabled());
    // The quality id is taken even though Decision stays disabled until a base soil is chosen.
    EXPECT_EQ(mPicker.QualityId(), idAt(mPicker.mlvQuality, 0));

    clickRow(mPicker.mlvBase[2], 1);
    clickRow(mPicker.mlvBase[4], 0);
    // The second base click moves the single check from list 2 to list 4. The quality check from
    // before is kept, since it lives in its own list.
    EXPECT_EQ(checkedCount(), 1);
    EXPECT_TRUE(checked(mPicker.mlvBase[4], 0));
    EXPECT_EQ(mPicker.BaseId(), idAt(mPicker.mlvBase[4], 0));
    EXPECT_TRUE(mPicker.mbbtDecision->isEnabled());
    EXPECT_TRUE(checked(mPicker.mlvQuality, 0));

    // Clicking the chosen soil again clears the choice.
    clickRow(mPicker.mlvBase[4], 0);
    EXPECT_EQ(checkedCount(), 0);
    EXPECT_EQ(mPicker.BaseId(), -1);
    EXPECT_FALSE(mPicker.mbbtDecision->isEnabled());

    // Checking a box chooses like a click; another quality replaces the first.
    mPicker.mlvBase[1]->item(2)->setCheckState(Qt::Checked);
    // Setting the check state from code must select the row and make the choice, just as a click
    // does.
    EXPECT_TRUE(mPicker.mlvBase[1]->item(2)->isSelected());
    EXPECT_EQ(mPicker.BaseId(), idAt(mPicker.mlvBase[1], 2));
    clickRow(mPicker.mlvQuality, 3);
    // The quality list also holds at most one check.
    EXPECT_FALSE(checked(mPicker.mlvQuality, 0));
    EXPECT_EQ(mPicker.QualityId(), idAt(mPicker.mlvQuality, 3));
    mPicker.mlvBase[1]->item(2)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(mPicker.BaseId(), -1);

    // Left and Right move the choice to the same row of the neighbouring list.
    clickRow(mPicker.mlvBase[3], 1);
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(mPicker.mlvBase[3], &left);
    // Left from row 1 of list 3 lands on row 1 of list 2, and the single-check rule still holds.
    EXPECT_EQ(mPicker.BaseId(), idAt(mPicker.mlvBase[2], 1));
    EXPECT_EQ(checkedCount(), 1);
}

TEST_F(SoilPicker, TheNameFollowsTheLanguageAndTheSampleShowsThePattern)
{
    clickRow(mPicker.mlvBase[0], 0);
    // copy() takes a deep copy, so this snapshot of the sample with only a base soil chosen cannot
    // change when the picker redraws.
    const QImage blank = mPicker.Sample().copy();
    clickRow(mPicker.mlvMix, 4);
    clickRow(mPicker.mlvQuality, 1);
    // The expected name is composed by soilPickerName from the same figures and the picker's three
    // ids.
    const auto english = soilPickerName(mColumn.figures, 0, mPicker.BaseId(), mPicker.QualityId(),
                                        mPicker.MixId(), kLangEnglish);
    ASSERT_TRUE(english.has_value());
    EXPECT_EQ(mPicker.mlbInfo->text(), *english);
    EXPECT_TRUE(english->startsWith(mPicker.mlvQuality->item(1)->text())); // quality, base, admixture
    EXPECT_NE(mPicker.Sample(), blank);
    // The pattern inside the outline.
    const QImage& sample = mPicker.Sample();
    int drawn = 0;
    // The scan skips a 2-pixel border so the outline is not counted. More than 20 non-white pixels
    // inside means a pattern was drawn and not just a frame.
    for (int y = 2; y < sample.height() - 2; ++y) {
        for (int x = 2; x < sample.width() - 2; ++x)
            drawn += sample.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    }
    EXPECT_GT(drawn, 20);

    // Decision hands the shown name back as ResultText, hides the picker and fires OnHide once.
    mPicker.mfDecisionClick();
    EXPECT_EQ(mPicker.ResultText(), *english);
    EXPECT_FALSE(mPicker.isVisible());
    EXPECT_EQ(mHidden, 1);

    // Japanese: admixture, quality, base.
    TPIn_Histogram japanese;
    ASSERT_TRUE(LoadFigureList(japanese, QStringLiteral("bmplist_jp.txt")));
    // The Japanese figure list is loaded before the language switch. The picker is shown again
    // because Decision hid it.
    mPicker.mfSetSoilList(japanese.figures);
    mPicker.mfSetLanguage(kLangJapanese);
    mPicker.show();
    clickRow(mPicker.mlvBase[0], 0);
    clickRow(mPicker.mlvMix, 0);
    EXPECT_TRUE(mPicker.mlbInfo->text().startsWith(mPicker.mlvMix->item(0)->text()));
    EXPECT_TRUE(mPicker.mlbInfo->text().endsWith(mPicker.mlvBase[0]->item(0)->text()));
}

TEST_F(SoilPicker, ChineseAndTheSecondSortChoiceListTheClassificationOrder)
{
    EXPECT_TRUE(mPicker.mcbSort->isVisible());
    EXPECT_EQ(mPicker.mcbSort->itemText(1), QStringLiteral("Sort by soil classification"));
    EXPECT_EQ(mPicker.mlvBase[0]->item(0)->background().color(), colourOf(*baseSoilBand(0, kLangEnglish, 0)));
    // Both the combo index and the explicit list update are applied, so the second sort mode is in
    // force before the lists are read.
    mPicker.mcbSort->setCurrentIndex(1);
    mPicker.mfSoilListUpdate(1);
    EXPECT_EQ(mPicker.SortMode(), kSortByClassification);
    EXPECT_EQ(idAt(mPicker.mlvBase[0], 0), 1); // the classification list starts with cobbles
    // Row backgrounds follow the soil's colour band in the classification order as well.
    EXPECT_EQ(mPicker.mlvBase[0]->item(1)->background().color(), colourOf(kBandAqua));

    TPIn_Histogram chinese;
    ASSERT_TRUE(LoadFigureList(chinese, QStringLiteral("bmplist_ch.txt")));
    mPicker.mfSetSoilList(chinese.figures);
    mPicker.mfSetLanguage(kLangChinese);
    // In Chinese the sort combo is hidden, but it keeps index 1 and the classification sort. The
    // 25 base soils stay the same.
    EXPECT_FALSE(mPicker.mcbSort->isVisible());
    EXPECT_EQ(mPicker.mcbSort->currentIndex(), 1);
    EXPECT_EQ(mPicker.SortMode(), kSortByClassification);
    EXPECT_EQ(mPicker.BaseCount(), 25);
    EXPECT_EQ(mPicker.mbbtDecision->text(), catalogueText(kLangChinese, 2606));
}

TEST_F(SoilPicker, CancelHandsBackNoChoice)
{
    clickRow(mPicker.mlvBase[1], 0);
    clickRow(mPicker.mlvQuality, 0);
    clickRow(mPicker.mlvMix, 0);
    // Cancel clears all three ids and the result text, even with a base, a quality and an
    // admixture chosen, and still fires OnHide once.
    mPicker.mbbtCancel->click();
    EXPECT_EQ(mPicker.BaseId(), -1);
    EXPECT_EQ(mPicker.QualityId(), -1);
    EXPECT_EQ(mPicker.MixId(), -1);
    EXPECT_EQ(mPicker.ResultText(), QString());
    EXPECT_EQ(mHidden, 1);
}

namespace {

// The colour picker writes renames and recolours into mColumn and asks for colours through
// mDialogs. Both members are declared before mPicker, so they are built before its initializer
// takes their addresses.
class ColourPicker : public ::testing::Test {
protected:
    ColourPicker()
    {
        EXPECT_TRUE(LoadFigureList(mColumn, QStringLiteral("bmplist_en.txt")));
        mPicker.mfSetColorList(mColumn.figures);
        mPicker.mfSetLanguage(kLangEnglish);
        mPicker.resize(900, 500);
        mPicker.OnHide = [this] { ++mHidden; };
        mPicker.show();
        QApplication::processEvents();
    }

    bool checked(int row) { return mPicker.mlvLegend->item(row)->checkState() == Qt::Checked; }
    int checkedCount()
    {
        int n = 0;
        for (int row = 0; row < mPicker.mlvLegend->count(); ++row)
            n += checked(row) ? 1 : 0;
        return n;
    }
    const TPIn_Figure& colourClass(int id)
    {
        // The figure is found by id and colour-class kind in mColumn itself, so the test sees the
        // picker's edits to the column through the returned reference.
        return mColumn.figures[static_cast<std::size_t>(mColumn.FindFigure(id, TPIn_Figure::ColourClass))];
    }
    // The sample is a panel whose Window palette colour shows the chosen class's colour.
    QColor sample() { return mPicker.mpnSample->palette().color(QPalette::Window); }

    // Same press and release as the base picker's clickRow, but on the swatch list, whose click
    // opens the colour dialog.
    void clickSwatch(int row)
    {
        QListWidget* list = mPicker.mlvClList;
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &release);
    }

    ScriptedDialogs mDialogs;
    TPIn_Histogram mColumn;
    TKsWin_GetSoilC mPicker{nullptr, &mColumn, mDialogs};
    int mHidden = 0;
};

} // namespace

TEST_F(ColourPicker, OneRowIsCheckedAtATimeAndTheChoiceFollowsIt)
{
    ASSERT_EQ(mPicker.mlvLegend->count(), 6);
    EXPECT_EQ(mPicker.mlbInfo->text(), QStringLiteral("No Soil Classification chosen."));
    EXPECT_FALSE(mPicker.mbbtDecision->isEnabled());

    // Row ids run from 1000 in this list, so row 4 is class 1004. The second selection drops the
    // first check.
    mPicker.mlvLegendSelectItem(2);
    mPicker.mlvLegendSelectItem(4);
    EXPECT_EQ(checkedCount(), 1);
    EXPECT_TRUE(checked(4));
    EXPECT_EQ(mPicker.ColorId(), 1004);
    EXPECT_EQ(mPicker.mlbInfo->text(), colourClass(1004).name);
    EXPECT_EQ(sample(), colourOf(colourClass(1004).colour));
    EXPECT_TRUE(mPicker.mbbtDecision->isEnabled());

    mPicker.mlvLegend->item(4)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(mPicker.ColorId(), -1);
    EXPECT_FALSE(mPicker.mbbtDecision->isEnabled());
    // With no row checked, the sample falls back to white.
    EXPECT_EQ(sample(), QColor(Qt::white));

    mPicker.mlvLegendSelectItem(1);
    mPicker.hide();
    mPicker.show();
    EXPECT_EQ(checkedCount(), 0);
    EXPECT_EQ(mPicker.ColorId(), -1);
    EXPECT_FALSE(mPicker.mbbtDecision->isEnabled());
}

TEST_F(ColourPicker, ASwatchRecoloursItsClassThroughTheColourDialog)
{
    const std::int32_t old = colourClass(1003).colour;
    // thenColour queues the colour dialog's answer. colourRequests records the colour each dialog
    // was opened with, which must be the class's current colour.
    mDialogs.thenColour(QColor(10, 20, 30));
    clickSwatch(3);
    ASSERT_EQ(mDialogs.colourRequests.size(), 1u);
    EXPECT_EQ(mDialogs.colourRequests[0], colourOf(old));
    // Recolouring from a swatch also checks that row, which is why the sample shows the new
    // colour.
    EXPECT_TRUE(checked(3));
    EXPECT_EQ(colourClass(1003).colour, colourValue(QColor(10, 20, 30)));
    EXPECT_EQ(mPicker.Colors()[3], colourValue(QColor(10, 20, 30)));
    EXPECT_EQ(mPicker.mlvClList->item(3)->background().color(), QColor(10, 20, 30));
    EXPECT_EQ(sample(), QColor(10, 20, 30));

    // Cancelled, nothing changes.
    mDialogs.thenColour(std::nullopt);
    clickSwatch(3);
    EXPECT_EQ(colourClass(1003).colour, colourValue(QColor(10, 20, 30)));
    EXPECT_EQ(mPicker.mlvClList->item(3)->background().color(), QColor(10, 20, 30));

    // Another row's colour leaves the checked row's sample alone.
    mDialogs.thenColour(QColor(200, 0, 0));
    // Select, legend toggle and mouse-up are driven one by one. Selecting swatch 5 checks row 5,
    // and the legend call unchecks it again, so the release recolours class 1005 while the sample
    // stays white.
    mPicker.mlvClListSelectItem(5);
    mPicker.mlvLegendSelectItem(5); // the row is unchecked again before the release
    mPicker.mlvClListMouseUp();
    EXPECT_EQ(colourClass(1005).colour, colourValue(QColor(200, 0, 0)));
    EXPECT_EQ(sample(), QColor(Qt::white));
}

TEST_F(ColourPicker, RenamingChangesTheClassAndSurvivesACancel)
{
    mPicker.mlvLegendSelectItem(2);
    // Editing a legend row's text renames the class in the column and updates the info label at
    // once.
    mPicker.mlvLegend->item(2)->setText(QStringLiteral("Beach sand"));
    EXPECT_EQ(colourClass(1002).name, QStringLiteral("Beach sand"));
    EXPECT_EQ(mPicker.mlbInfo->text(), QStringLiteral("Beach sand"));
    mPicker.mbbtDecision->click();
    EXPECT_EQ(mPicker.ResultText(), QStringLiteral("Beach sand"));
    EXPECT_EQ(mPicker.ColorId(), 1002);
    EXPECT_EQ(mHidden, 1);

    mPicker.show();
    // The rename is written to the column as it is typed, so Cancel only clears ColorId and
    // ResultText, not the new name.
    mPicker.mlvLegend->item(0)->setText(QStringLiteral("Soft clay"));
    mPicker.mlvLegendSelectItem(0);
    mPicker.mbbtCancel->click();
    EXPECT_EQ(colourClass(1000).name, QStringLiteral("Soft clay"));
    EXPECT_EQ(mPicker.ColorId(), -1);
    EXPECT_EQ(mPicker.ResultText(), QString());
}

TEST_F(ColourPicker, ARowsEditsReachItsOwnClassWhateverTheCatalogueOrder)
{
    // A list file may hold its classes out of order: row 0 is class 1002 here.
    std::rotate(mColumn.figures.begin(), mColumn.figures.begin() + mColumn.FindFigure(1002, 12),
                mColumn.figures.end());
    mPicker.mfSetColorList(mColumn.figures);
    ASSERT_EQ(mPicker.mlvLegend->item(0)->data(Qt::UserRole).toInt(), 1002);
    const QString clay = colourClass(1000).name;
    mPicker.mlvLegend->item(0)->setText(QStringLiteral("Renamed"));
    mDialogs.thenColour(QColor(1, 2, 3));
    clickSwatch(0);
    EXPECT_EQ(colourClass(1002).name, QStringLiteral("Renamed"));
    EXPECT_EQ(colourClass(1002).colour, colourValue(QColor(1, 2, 3)));
    EXPECT_EQ(colourClass(1000).name, clay);
}
