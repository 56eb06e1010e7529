/*
 * Tests the status panel TKsWin_Status, which shows one of two status lists, current values in
 * mode 0 and settings in mode 1, in a grid of name, value and unit cells. The fixture builds the
 * panel over a setup and two lists that it owns itself. writeFrame fills those lists the way live
 * decoding would. refresh then runs the panel's selection and update in that order. The tests
 * check layout, texts, colours, tilt pictures, language switching, swipes and degenerate sizes
 * against these lists.
 */
#include "ui/app/KsWinStatus.h"

#include "core/app/StatusTables.h"
#include "core/platform/Catalogue.h"
#include "core/settings/NVOXSetup.h"
#include "ui/widgets/StatusLabel.h"

#include <QFontMetrics>
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

using namespace talvero;

namespace {

// Members are destroyed in reverse order, so owner, and with it the panel, goes before the setup
// and lists the panel points to.
class KsWinStatusTest : public ::testing::Test {
protected:
    // Runs once before any test in the suite, so the font family checks see the same substitutions
    // in every test.
    static void SetUpTestSuite() { registerFontSubstitutions(); }

    void SetUp() override
    {
        // The setup is reset before the panel is built from it, which is why the first test can
        // expect language base 0 and Japanese texts.
        setup.SetDefault(0);
        owner = std::make_unique<QWidget>();
        // Construction already fills both lists, since the first test finds them at kNowStsCount
        // and kSetStsCount entries with captions set.
        panel = new TKsWin_Status(owner.get(), &set, &now, &setup);
    }

    // What the live decoding writes after a frame of a Standard pile.
    void writeFrame(int base)
    {
        now[0].ValueText = QStringLiteral("01:02:03");
        now[1].ValueText = QStringLiteral("12.3");
        now[2].ValueText = QStringLiteral("0.4");
        // These two codes tilt the pictures: after this frame the forward and left pictures show
        // instead of the upright ones.
        now[2].Code = 1;
        now[3].ValueText = QStringLiteral("1.2");
        now[3].Code = -1;
        // Distinct numbers reveal which entry lands in which row, for example row 1 showing 1004
        // means now[4].
        for (std::size_t i = 4; i < now.size(); ++i)
            now[i].ValueText = QString::number(1000 + i);
        // Catalogue entry 5744 becomes the setting text of entry 0, shown in mode 1 as the pile
        // kind in value row 0.
        set[0].ValueText = catalogueText(base, 5744);
        set[0].Code = 0;
        for (int i = 1; i <= 3; ++i) {
            // Codes 1 to 3 pick the mode names, and the unit texts "1" to "3" reappear in box
            // labels 0 to 2.
            set[static_cast<std::size_t>(i)].Code = i;
            set[static_cast<std::size_t>(i)].UnitText = QString::number(i);
        }
        // The active entry lights its name cell bright green (0,255,0), while the other mode cells
        // stay dark green.
        set[2].Active = 1;
        for (std::size_t i = 4; i < set.size(); ++i)
            set[i].ValueText = QString::number(2000 + i);
    }

    void refresh()
    {
        // Selection decides which list entries fill which rows, and only then can the update write
        // their values.
        panel->mfSelectItems();
        panel->mfUpdateValues();
    }

    // The cell background is read from the Window role of the widget's palette.
    static QColor colourOf(const QWidget* w) { return w->palette().color(QPalette::Window); }

    TNVOXSetup setup;
    StatusList now;
    StatusList set;
    std::unique_ptr<QWidget> owner;
    TKsWin_Status* panel = nullptr; // owned by owner
};

TEST_F(KsWinStatusTest, StartsOnTheCurrentValuesInJapanese)
{
    EXPECT_EQ(panel->Mode(), 0);
    EXPECT_EQ(panel->LanguageBase(), 0);
    EXPECT_EQ(panel->size(), QSize(904, 666));
    ASSERT_EQ(now.size(), std::size_t(kNowStsCount));
    ASSERT_EQ(set.size(), std::size_t(kSetStsCount));
    EXPECT_EQ(now[1].Caption, catalogueText(kLangJapanese, 3001));
    EXPECT_EQ(panel->mpnBigLabel->text(), QStringLiteral(" 機械状態(現在値)"));

    // The cells and their parents.
    for (int r = 0; r < kStatusRows; ++r) {
        EXPECT_EQ(panel->NameLabel(r)->parentWidget(), panel->NamePanel(r)) << r;
        EXPECT_EQ(panel->ValueLabel(r)->parentWidget(), panel->ValuePanel(r)) << r;
        EXPECT_EQ(panel->UnitLabel(r)->parentWidget(), panel) << r;
        // At the default mode, rows 16 to 18 stay hidden.
        EXPECT_EQ(panel->NamePanel(r)->isVisibleTo(panel), r < 16 || r > 18) << r;
    }
    for (int b = 0; b < 3; ++b) {
        EXPECT_EQ(panel->BoxLabel(b)->parentWidget(), panel->BoxPanel(b));
        EXPECT_FALSE(panel->BoxPanel(b)->isVisibleTo(panel));
    }

    EXPECT_EQ(panel->NamePanel(0)->geometry(), QRect(5, 58, 266, 55));
    EXPECT_EQ(panel->NameLabel(0)->text(), QStringLiteral("深度"));
    EXPECT_EQ(panel->UnitLabel(0)->text(), QStringLiteral("m"));
    EXPECT_EQ(panel->mpnBorder->geometry(), QRect(449, 356, 442, 188));
    // Before the first frame: no values, the machine upright.
    for (int r = 0; r < kStatusRows; ++r)
        EXPECT_TRUE(panel->ValueLabel(r)->text().isEmpty()) << r;
    EXPECT_TRUE(panel->mimFB_N->isVisibleTo(panel));
    EXPECT_TRUE(panel->mimLR_N->isVisibleTo(panel));
    for (QLabel* tilted : {panel->mimFB_F, panel->mimFB_B, panel->mimLR_L, panel->mimLR_R})
        EXPECT_FALSE(tilted->isVisibleTo(panel));
    EXPECT_FALSE(panel->mimFB_N->pixmap().isNull()) << "the pictures are beside the program";

    // Every resize lays the cells out again (a hidden panel when it shows).
    panel->resize(1500, 900);
    // A resize of a hidden panel is laid out only when it shows, so the geometry is checked after
    // show.
    owner->show();
    EXPECT_EQ(panel->NamePanel(0)->geometry(), QRect(7, 79, 443, 74));
    EXPECT_EQ(panel->mpnBigLabel->geometry(), QRect(0, 0, 1500, 72));
    EXPECT_EQ(panel->mpnBorder->geometry(), QRect(746, 481, 738, 254));
    EXPECT_EQ(panel->mimLR_N->geometry(), QRect(369, 0, 369, 254));
}

TEST_F(KsWinStatusTest, CellsShowThePreparedLists)
{
    panel->mfSetLanguage(kLangEnglish);
    writeFrame(kLangEnglish);
    refresh();
    // Standard pile: press-in force, extraction force, chuck speed, chuck up and down counts.
    const char* const names[] = {
        "Depth",           "Press-in Force",   "Extraction Force", "Chuck U./D. SPD.",
        "NO. of Chuck UP", "NO. of Chuck DWN."};
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(panel->NameLabel(r)->text(), QString::fromUtf8(names[r])) << r;
    EXPECT_EQ(panel->ValueLabel(0)->text(), QStringLiteral("12.3"));
    EXPECT_EQ(panel->ValueLabel(1)->text(), QStringLiteral("1004"));
    EXPECT_EQ(panel->UnitLabel(3)->text(), QStringLiteral("m/\r\nmin"));
    // Row 14 carries now[2] and row 19 carries now[0], the time text.
    EXPECT_EQ(panel->ValueLabel(14)->text(), QStringLiteral("0.4"));
    EXPECT_EQ(panel->ValueLabel(19)->text(), QStringLiteral("01:02:03"));
    EXPECT_TRUE(panel->NameLabel(6)->text().isEmpty());
    EXPECT_TRUE(panel->mimFB_F->isVisibleTo(panel));
    EXPECT_TRUE(panel->mimLR_L->isVisibleTo(panel));
    EXPECT_FALSE(panel->mimFB_N->isVisibleTo(panel));
    EXPECT_EQ(colourOf(panel->NamePanel(1)), QColor(255, 204, 102));

    panel->mfSetMode(1);
    writeFrame(kLangEnglish);
    refresh();
    EXPECT_EQ(panel->mpnBigLabel->text(), QStringLiteral(" Machine Condition(Setting Value)"));
    // In mode 1 the names and values come from the setting list: row 5 shows set[4] as 2004.
    EXPECT_EQ(panel->NameLabel(5)->text(), QStringLiteral("Press-in Force")) << "without its set mark";
    EXPECT_EQ(panel->ValueLabel(5)->text(), QStringLiteral("2004"));
    EXPECT_EQ(panel->ValueLabel(0)->text(), QStringLiteral("Standard(Sheet Pile)"));
    EXPECT_EQ(panel->ValueLabel(1)->text(), QStringLiteral("Power Mode"));
    EXPECT_EQ(panel->ValueLabel(2)->text(), QStringLiteral("PARAM. SET. Auto Press-in(Posture CORR.)"));
    EXPECT_EQ(panel->ValueLabel(3)->text(), QStringLiteral("Friction-cutting Auto Extraction"));
    for (int b = 0; b < 3; ++b) {
        EXPECT_TRUE(panel->BoxPanel(b)->isVisibleTo(panel));
        EXPECT_EQ(panel->BoxLabel(b)->text(), QString::number(b + 1));
    }
    EXPECT_EQ(colourOf(panel->NamePanel(1)), QColor(0, 104, 55));
    EXPECT_EQ(colourOf(panel->NamePanel(2)), QColor(0, 255, 0));
    EXPECT_EQ(colourOf(panel->NamePanel(3)), QColor(0, 104, 55));
    // These rows have no setting to show and are hidden, as are the tilt pictures.
    for (int r : {4, 10, 11, 12, 13, 14})
        EXPECT_FALSE(panel->NamePanel(r)->isVisibleTo(panel)) << r;
    for (QLabel* picture : {panel->mimFB_N, panel->mimLR_N, panel->mimFB_F, panel->mimLR_L})
        EXPECT_FALSE(picture->isVisibleTo(panel));

    // The lit mode stays lit through a resize, and moves with the next frame.
    panel->resize(1200, 800);
    EXPECT_EQ(colourOf(panel->NamePanel(2)), QColor(0, 255, 0));
    set[2].Active = 0;
    set[3].Active = 1;
    refresh();
    EXPECT_EQ(colourOf(panel->NamePanel(2)), QColor(0, 104, 55));
    EXPECT_EQ(colourOf(panel->NamePanel(3)), QColor(0, 255, 0));

    // A negative mode number from the machine names nothing.
    set[1].Code = -1;
    refresh();
    EXPECT_TRUE(panel->ValueLabel(1)->text().isEmpty());
}

// A mode name that changes is fitted into its cell with the same frame, not
// one frame later.
TEST_F(KsWinStatusTest, AChangedModeNameIsFittedAtOnce)
{
    panel->mfSetLanguage(kLangEnglish);
    panel->mfSetMode(1);
    writeFrame(kLangEnglish);
    for (std::size_t i = 0; i <= 3; ++i)
        set[i].Caption = QStringLiteral("M"); // the names leave the fitting to the values
    // Code 1 selects the short automatic press-in name and code 2 the long one with the posture
    // suffix, so the cell's text grows.
    set[3].Code = 0;
    set[2].Code = 1;
    refresh();
    StatusLabel* label = panel->ValueLabel(2);
    EXPECT_EQ(label->text(), QStringLiteral("PARAM. SET. Auto Press-in"));
    const int before = label->font().pixelSize();
    set[2].Code = 2;
    // Only the update runs, so fitting the font to the new text must happen there, not in the
    // selection.
    panel->mfUpdateValues();
    EXPECT_EQ(label->text(), QStringLiteral("PARAM. SET. Auto Press-in(Posture CORR.)"));
    const int after = label->font().pixelSize();
    EXPECT_LT(after, before);
    // The text either wraps or fits within the label's width at the reduced pixel size.
    EXPECT_TRUE(label->wordWrap()
                || QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width());
    // A later relayout keeps the fitted size instead of going back to the earlier one.
    panel->FormResize();
    EXPECT_EQ(label->font().pixelSize(), after);
}

TEST_F(KsWinStatusTest, LanguageRebuildsTheListsAndKeepsTheValuesShown)
{
    writeFrame(kLangJapanese);
    refresh();
    // Switching language rebuilds both lists and clears their values, while the labels keep the
    // last shown values until the next refresh.
    panel->mfSetLanguage(kLangPortuguese);
    EXPECT_EQ(panel->LanguageBase(), kLangPortuguese);
    EXPECT_EQ(now[1].Caption, catalogueText(kLangPortuguese, 3001));
    EXPECT_TRUE(now[1].ValueText.isEmpty()) << "the lists start over";
    EXPECT_EQ(panel->NameLabel(0)->text(), catalogueText(kLangPortuguese, 3001));
    EXPECT_EQ(panel->ValueLabel(0)->text(), QStringLiteral("12.3")) << "until the next frame";
    // The font family follows the language: Segoe UI for Portuguese, SimSun for Chinese.
    EXPECT_EQ(panel->NameLabel(0)->font().family(), QStringLiteral("Segoe UI"));
    EXPECT_EQ(panel->mpnBigLabel->font().family(), QStringLiteral("Segoe UI"));
    EXPECT_EQ(panel->mpnBigLabel->text(), QStringLiteral(" ") + catalogueText(kLangPortuguese, 5820) + "("
                                              + catalogueText(kLangPortuguese, 2439) + ")");
    panel->mfSetLanguage(kLangChinese);
    EXPECT_EQ(panel->NameLabel(0)->font().family(), QStringLiteral("SimSun"));
}

TEST_F(KsWinStatusTest, SwipesRunTheActions)
{
    int modeChanges = 0;
    int windowChanges = 0;
    // A swipe with no action bound must do nothing and not fail.
    panel->mfOnSwipe(QSwipeGesture::NoDirection, QSwipeGesture::Up); // nothing bound yet
    panel->acChangeMode = [&] { ++modeChanges; };
    panel->acChangeWindow = [&] { ++windowChanges; };
    // Vertical swipes in either direction run the mode action, and horizontal ones run the window
    // action.
    panel->mfOnSwipe(QSwipeGesture::NoDirection, QSwipeGesture::Up);
    panel->mfOnSwipe(QSwipeGesture::NoDirection, QSwipeGesture::Down);
    EXPECT_EQ(modeChanges, 2);
    panel->mfOnSwipe(QSwipeGesture::Left, QSwipeGesture::NoDirection);
    panel->mfOnSwipe(QSwipeGesture::Right, QSwipeGesture::NoDirection);
    EXPECT_EQ(windowChanges, 2);
    EXPECT_EQ(modeChanges, 2);
}

TEST_F(KsWinStatusTest, TinyPanelsDoNotBreak)
{
    writeFrame(kLangJapanese);
    // Zero, a few pixels, and narrow but tall sizes are tried in both modes, and grab forces a
    // full paint at each.
    for (QSize size : {QSize(0, 0), QSize(3, 2), QSize(30, 2000)}) {
        for (int mode : {0, 1}) {
            panel->resize(size);
            panel->mfSetMode(mode);
            refresh();
            panel->grab();
        }
    }
}

} // namespace
