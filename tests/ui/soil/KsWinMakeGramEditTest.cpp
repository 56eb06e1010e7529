// Editing the borehole-log editor's column: typing, the Add check, layers
// through both pickers with overlaps, SPT-N values, the water level, Back,
// Delete, the clear commands, selection in the figure and the in-place text
// editor, which must survive every change of the layer list.
#include "core/app/MsgBoxLayout.h"
#include "core/graph/BoreholeFigure.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Folders.h"
#include "core/soil/PInHistogram.h"
#include "support/ScriptedDialogs.h"
#include "support/UserFolder.h"
#include "ui/graph/GraphImage.h"
#include "ui/soil/KsWinGetSoilB.h"
#include "ui/soil/KsWinGetSoilC.h"
#include "ui/soil/KsWinMakeGram.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

using Gram = TKsWin_MakeGram;

// The depth, end value and base id of a layer, with a defaulted == and a stream operator so a
// failing EXPECT_EQ on vectors prints readable layers. Depths are whole centimetres: 0.5 m is
// stored as 50 and 2 m as 200.
struct LayerSeen {
    int depth;
    int value;
    int baseId;

    bool operator==(const LayerSeen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const LayerSeen& l)
{
    return out << "{" << l.depth << ", " << l.value << ", " << l.baseId << "}";
}

class Editing : public ::testing::Test {
protected:
    // mUser, mDialogs and mColumn are declared before mEditor, so they exist when its initializer
    // uses mColumn and mDialogs.
    Editing() : mEditor(nullptr, &mColumn, mDialogs)
    {
        mEditor.mfSetLanguage(kLangEnglish);
        mEditor.resize(1400, 800);
        mEditor.show();
        QApplication::processEvents();
    }

    TKsBtn* button(int index) { return mEditor.mkbButtons[static_cast<std::size_t>(index)]; }

    // Types character by character, as the filter sees a user type.
    void type(QLineEdit* edit, const QString& text)
    {
        // insert runs the box's input filter once per character. So "81" keeps only "8", and
        // "9.125" stops at "9.12", because the filter rejects the characters that would break its
        // format.
        for (QChar c : text)
            edit->insert(QString(c));
    }

    // Answers the next message box with a button and keeps its text.
    void answer(MsgButton pressed)
    {
        // The handler answers the next dialog. It requires a TKsWin_Msg, records the trimmed first
        // label so tests can compare the exact message, then presses the given button. ASSERT_NE
        // inside the lambda only leaves the lambda.
        mDialogs.then([this, pressed](QDialog& d) {
            auto* box = qobject_cast<TKsWin_Msg*>(&d);
            ASSERT_NE(box, nullptr);
            mMessages << box->mLbl1->text().trimmed();
            box->Button(pressed)->click();
        });
    }

    std::vector<LayerSeen> layers() const
    {
        std::vector<LayerSeen> seen;
        for (const TPIn_HGUnit& u : mColumn.Layers())
            seen.push_back({u.depth, u.value, u.baseId});
        return seen;
    }

    // Adds a layer of a colour-coded log through the colour-class picker.
    void addColourLayer(const QString& start, const QString& end, int row)
    {
        mEditor.medSoilST->setText(start);
        mEditor.medSoilED->setText(end);
        button(Gram::kAddSoil)->Click();
        ASSERT_TRUE(mEditor.mGetSoilC->isVisible());
        mEditor.mGetSoilC->mlvLegendSelectItem(row);
        mEditor.mGetSoilC->mbbtDecision->click();
    }

    // A colour-coded log of two layers, 0 to 2 m and 2 to 4 m.
    void twoLayers()
    {
        // Yes to the first kind question makes the column colour-coded. Legend rows 0 and 2 then
        // give classes 1000 and 1002.
        answer(MsgButton::Yes);
        addColourLayer(QStringLiteral("0"), QStringLiteral("2"), 0);
        addColourLayer(QStringLiteral("2"), QStringLiteral("4"), 2);
        ASSERT_EQ(layers(), (std::vector<LayerSeen>{{0, 200, 1000}, {200, 400, 1002}}));
    }

    int pixelOf(int depth, const EdgeRect& r) const
    {
        const LogDepthWindow& w = mEditor.DepthWindow();
        // Maps a depth to a y pixel through the current depth window and the rect's top and
        // height, the same mapping the figure is drawn with.
        return TDraw_Graph::ValueToPixel(depth, w.top, w.bottom, r.top, r.bottom - r.top);
    }

    // Goes straight to the figure's selection handler, without building a mouse event.
    void click(int x, int y) { mEditor.mfImageSelect(Qt::LeftButton, x, y); }

    // Opens the in-place editor on a layer's soil-group text (or description).
    void openText(int layer, bool description = false)
    {
        const LogFigureColumns c = mEditor.mfCalcColumns();
        const EdgeRect& r = description ? c.description : c.soilGroup;
        // Clicks 2 pixels below the top of the layer's text row in the chosen column. mTextTop is
        // filled by the last drawing, so it is only valid after a draw.
        click((r.left + r.right) / 2, mEditor.mTextTop[static_cast<std::size_t>(layer)] + 2);
    }

    bool editorClosed() const
    {
        // Closed means all three at once: the memo hidden and no layer held for either text.
        return !mEditor.mmmStrEdit->isVisible() && mEditor.EditKLayer() == -1 && mEditor.EditCLayer() == -1;
    }

    ScopedUserFolder mUser;
    ScriptedDialogs mDialogs;
    TPIn_Histogram mColumn;
    Gram mEditor;
    QStringList mMessages;
};

} // namespace

TEST_F(Editing, TypingFiltersTheBoxesAndEnablesEachGroupsAddButton)
{
    type(mEditor.medSoilST, QStringLiteral("81"));
    // The filter rejects the second digit here, and Add needs both start and end before it is
    // enabled.
    EXPECT_EQ(mEditor.medSoilST->text(), QStringLiteral("8"));
    EXPECT_FALSE(button(Gram::kAddSoil)->IsEnabled());
    type(mEditor.medSoilED, QStringLiteral("9.125"));
    EXPECT_EQ(mEditor.medSoilED->text(), QStringLiteral("9.12"));
    EXPECT_TRUE(button(Gram::kAddSoil)->IsEnabled());
    type(mEditor.medSoilED, QStringLiteral("x"));
    // After "9.12" the x leaves the box empty, so Add turns off again.
    EXPECT_EQ(mEditor.medSoilED->text(), QString());
    EXPECT_FALSE(button(Gram::kAddSoil)->IsEnabled());

    type(mEditor.medNValDep, QStringLiteral("3"));
    type(mEditor.medNVal, QStringLiteral("12."));
    EXPECT_EQ(mEditor.medNVal->text(), QStringLiteral("12"));
    EXPECT_TRUE(button(Gram::kAddNVal)->IsEnabled());
    button(Gram::kNotPenetrated)->Click();
    // The not-penetrated button fills the value box with "N/P", which counts as a value for Add.
    EXPECT_EQ(mEditor.medNVal->text(), QStringLiteral("N/P"));
    EXPECT_TRUE(button(Gram::kAddNVal)->IsEnabled());

    // The water-level Add needs only its one box.
    EXPECT_FALSE(button(Gram::kAddWatL)->IsEnabled());
    type(mEditor.medWatL, QStringLiteral("1"));
    EXPECT_TRUE(button(Gram::kAddWatL)->IsEnabled());
}

TEST_F(Editing, ABadInputIsNamedInOneMessageAndChangesNothing)
{
    // first and second are the boxes to fill, add is the Add button, message is the single
    // expected message naming the bad fields in brackets, and focus is the box that must get
    // focus. second is null for the water level, which has one box.
    struct Case {
        QLineEdit* first;
        const char* firstText;
        QLineEdit* second;
        const char* secondText;
        int add;
        const char* message;
        QLineEdit* focus;
    };
    const Case cases[] = {
        {mEditor.medSoilST, "2", mEditor.medSoilED, "2", Gram::kAddSoil, "[End[m]]Invalid Setting Value.",
         mEditor.medSoilED},
        {mEditor.medSoilST, "5", mEditor.medSoilED, "3", Gram::kAddSoil, "[End[m]]Invalid Setting Value.",
         mEditor.medSoilED},
        {mEditor.medSoilST, "-1", mEditor.medSoilED, "-2", Gram::kAddSoil,
         "[Start[m]End[m]]Invalid Setting Value.", mEditor.medSoilST},
        {mEditor.medNValDep, "3", mEditor.medNVal, "-4", Gram::kAddNVal,
         "[SPT-N Value]Invalid Setting Value.", mEditor.medNVal},
        {mEditor.medWatL, "-1", nullptr, nullptr, Gram::kAddWatL, "[Hole Water Lv[m]]Invalid Setting Value.",
         mEditor.medWatL},
    };
    // Each case queues one Close answer and expects exactly one message. Neither picker may open,
    // and focus goes to the first named box, so two negative depths focus the start box.
    for (const Case& c : cases) {
        c.first->setText(QString::fromUtf8(c.firstText));
        if (c.second)
            c.second->setText(QString::fromUtf8(c.secondText));
        mMessages.clear();
        answer(MsgButton::Close);
        button(c.add)->Click();
        EXPECT_EQ(mMessages, QStringList{QString::fromUtf8(c.message)}) << c.message;
        EXPECT_TRUE(c.focus->hasFocus()) << c.message;
        EXPECT_FALSE(mEditor.mGetSoilB->isVisible());
        EXPECT_FALSE(mEditor.mGetSoilC->isVisible());
    }
    EXPECT_TRUE(mColumn.Layers().empty());
    EXPECT_TRUE(mColumn.NValues().empty());
    EXPECT_TRUE(mColumn.WaterLevels().empty());
    // Five cases, five message boxes, and nothing was stored in any list.
    EXPECT_EQ(mDialogs.shown(), 5);
}

TEST_F(Editing, TheFirstLayerChoosesTheLogsKindAndLaterLayersReplaceWhatTheyOverlap)
{
    answer(MsgButton::Yes);
    mEditor.medSoilST->setText(QStringLiteral("0"));
    mEditor.medSoilED->setText(QStringLiteral("2"));
    button(Gram::kAddSoil)->Click();
    // The first layer asks the column's kind. Yes sets kind 12 and opens the colour-class picker.
    EXPECT_EQ(mMessages, QStringList{catalogueText(kLangEnglish, 2270)});
    EXPECT_EQ(mColumn.blocks[0].columnKind, 12);
    // The picker covers the editor under the header; the menu and zoom wait.
    ASSERT_TRUE(mEditor.mGetSoilC->isVisible());
    // The picker covers the full 1400-pixel width below the header: it starts at the header's
    // height and takes the remaining 800 minus header height.
    EXPECT_EQ(mEditor.mGetSoilC->geometry(),
              QRect(0, mEditor.mpnBigLabel->height(), 1400, 800 - mEditor.mpnBigLabel->height()));
    EXPECT_EQ(mEditor.AddPending(), 1);
    EXPECT_FALSE(mEditor.mkbMenu->IsEnabled());
    EXPECT_FALSE(mEditor.mlbMag->isVisibleTo(&mEditor));
    mEditor.mGetSoilC->mlvLegendSelectItem(1);
    mEditor.mGetSoilC->mbbtDecision->click();
    // The layer gets the class id, and its description is the picker's result. A colour class has
    // no quality or admixture, so both ids are -1.
    EXPECT_EQ(layers(), (std::vector<LayerSeen>{{0, 200, 1001}}));
    EXPECT_EQ(mColumn.Layers()[0].descriptionLines, QStringList{mEditor.mGetSoilC->ResultText()});
    EXPECT_EQ(mColumn.Layers()[0].qualityId, -1);
    EXPECT_EQ(mColumn.Layers()[0].admixtureId, -1);
    // The next layer starts where this one ends.
    EXPECT_EQ(mEditor.medSoilST->text(), QStringLiteral("2"));
    EXPECT_EQ(mEditor.medSoilED->text(), QString());
    EXPECT_TRUE(button(Gram::kBackSoil)->IsEnabled());
    EXPECT_TRUE(mEditor.mkbMenu->IsEnabled());
    EXPECT_TRUE(mEditor.mlbMag->isVisibleTo(&mEditor));
    EXPECT_EQ(mEditor.AddPending(), 0);

    // Touching is no overlap, and the kind is asked once per column.
    addColourLayer(QStringLiteral("2"), QStringLiteral("4"), 3);
    // 2 to 4 m only touches the first layer at 2 m, so no question is asked. The kind is not asked
    // again either, leaving one message in total.
    EXPECT_EQ(mMessages.size(), 1);
    EXPECT_EQ(layers(), (std::vector<LayerSeen>{{0, 200, 1001}, {200, 400, 1003}}));

    // Over both: No leaves everything, Yes and a choice replace both.
    answer(MsgButton::No);
    mEditor.medSoilST->setText(QStringLiteral("1"));
    mEditor.medSoilED->setText(QStringLiteral("3"));
    button(Gram::kAddSoil)->Click();
    // 1 to 3 m overlaps both layers. No to the overlap question ends the add without opening the
    // picker.
    EXPECT_EQ(mMessages.last(), catalogueText(kLangEnglish, 2260));
    EXPECT_FALSE(mEditor.mGetSoilC->isVisible());
    answer(MsgButton::Yes);
    addColourLayer(QStringLiteral("1"), QStringLiteral("3"), 5);
    // Yes, then a choice, removes both overlapped layers and leaves only the new 1 to 3 m one.
    EXPECT_EQ(layers(), (std::vector<LayerSeen>{{100, 300, 1005}}));

    // Deleted down to nothing, the next layer asks for the kind again.
    button(Gram::kBackSoil)->Click();
    EXPECT_TRUE(mColumn.Layers().empty());
    answer(MsgButton::No);
    mEditor.medSoilST->setText(QStringLiteral("0"));
    mEditor.medSoilED->setText(QStringLiteral("1"));
    button(Gram::kAddSoil)->Click();
    // With the column empty again the kind is asked anew. No sets kind 0 and opens the pattern
    // picker, which is cancelled so no picker stays open.
    EXPECT_EQ(mColumn.blocks[0].columnKind, 0);
    EXPECT_TRUE(mEditor.mGetSoilB->isVisible());
    mEditor.mGetSoilB->mbbtCancel->click();
}

TEST_F(Editing, ASoilPatternLayerTakesThePickersIdsAndNameAndACancelAddsNothing)
{
    answer(MsgButton::No);
    mEditor.medSoilST->setText(QStringLiteral("0.5"));
    mEditor.medSoilED->setText(QStringLiteral("1.15"));
    button(Gram::kAddSoil)->Click();
    TKsWin_GetSoilB& picker = *mEditor.mGetSoilB;
    ASSERT_TRUE(picker.isVisible());
    // Cancel adds nothing, keeps both depth boxes as typed and re-enables the menu.
    picker.mbbtCancel->click();
    EXPECT_TRUE(mColumn.Layers().empty());
    EXPECT_EQ(mEditor.medSoilST->text(), QStringLiteral("0.5"));
    EXPECT_EQ(mEditor.medSoilED->text(), QStringLiteral("1.15"));
    EXPECT_TRUE(mEditor.mkbMenu->IsEnabled());

    // Still without a layer, the column's kind is asked again.
    answer(MsgButton::No);
    button(Gram::kAddSoil)->Click();
    ASSERT_TRUE(picker.isVisible());
    // mfMDwSoil runs the picker's mouse-down handling for a list and row directly.
    picker.mfMDwSoil(picker.mlvBase[1], 0);
    picker.mfMDwSoil(picker.mlvQuality, 1);
    picker.mfMDwSoil(picker.mlvMix, 0);
    const QString name = picker.mlbInfo->text();
    picker.mbbtDecision->click();
    ASSERT_EQ(mColumn.Layers().size(), 1u);
    const TPIn_HGUnit& layer = mColumn.Layers()[0];
    // 0.5 m and 1.15 m are stored as 50 and 115.
    EXPECT_EQ(layer.depth, 50);
    EXPECT_EQ(layer.value, 115);
    EXPECT_EQ(layer.baseId, picker.mlvBase[1]->item(0)->data(Qt::UserRole).toInt());
    EXPECT_EQ(layer.qualityId, picker.mlvQuality->item(1)->data(Qt::UserRole).toInt());
    EXPECT_EQ(layer.admixtureId, picker.mlvMix->item(0)->data(Qt::UserRole).toInt());
    EXPECT_EQ(layer.descriptionLines, QStringList{name});
    EXPECT_EQ(name, mColumn.GetLayerText(0, kLangEnglish));
    // The editor's soil table shows the same composed name in cell (1, 2).
    EXPECT_EQ(mEditor.msgSoilList->item(1, 2)->text(), name);
}

TEST_F(Editing, HidingTheEditorWhileAPickerIsOpenAddsNoLayer)
{
    answer(MsgButton::Yes);
    mEditor.medSoilST->setText(QStringLiteral("0"));
    mEditor.medSoilED->setText(QStringLiteral("2"));
    button(Gram::kAddSoil)->Click();
    mEditor.mGetSoilC->mlvLegendSelectItem(1);
    // Hiding the editor while the picker is open drops the pending add and hides the picker, even
    // with a colour already checked.
    mEditor.hide();
    EXPECT_TRUE(mColumn.Layers().empty());
    EXPECT_EQ(mEditor.AddPending(), 0);
    EXPECT_TRUE(mEditor.mGetSoilC->isHidden());
}

TEST_F(Editing, SptNValuesAndTheWaterLevelReplaceTheirOwnDepthAndBackTakesTheNewest)
{
    const auto addN = [this](const char* depth, const char* value) {
        mEditor.medNValDep->setText(QString::fromUtf8(depth));
        mEditor.medNVal->setText(QString::fromUtf8(value));
        button(Gram::kAddNVal)->Click();
    };
    addN("1.15", "7");
    addN("3", "12");
    // A value at an existing depth replaces the one there, so 1.15 m now holds N/P and only two
    // values remain, sorted by depth.
    addN("1.15", "N/P");
    ASSERT_EQ(mColumn.NValues().size(), 2u);
    EXPECT_EQ(mColumn.NValues()[0].depth, 115);
    EXPECT_EQ(mColumn.NValues()[0].value, TPIn_Histogram::kNotPenetrated);
    EXPECT_EQ(mEditor.msgNValList->item(1, 1)->text(), QStringLiteral("N/P"));
    EXPECT_EQ(mEditor.medNValDep->text(), QString());
    EXPECT_TRUE(button(Gram::kBackNVal)->IsEnabled());
    // Back removes the newest value, the N/P just re-added at 1.15 m, leaving the 3 m value. The
    // test then expects Back to be disabled.
    button(Gram::kBackNVal)->Click();
    ASSERT_EQ(mColumn.NValues().size(), 1u);
    EXPECT_EQ(mColumn.NValues()[0].depth, 300);
    EXPECT_FALSE(button(Gram::kBackNVal)->IsEnabled());

    // Enter moves from the depth to the value and adds from the value.
    mEditor.medNValDep->setFocus();
    mEditor.medNValDep->setText(QStringLiteral("4"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Enter in the depth box only moves focus to the value box. Enter in the value box adds, then
    // returns focus to the depth box for the next entry.
    QApplication::sendEvent(mEditor.medNValDep, &enter);
    EXPECT_TRUE(mEditor.medNVal->hasFocus());
    mEditor.medNVal->setText(QStringLiteral("20"));
    QApplication::sendEvent(mEditor.medNVal, &enter);
    EXPECT_EQ(mColumn.NValues().size(), 2u);
    EXPECT_TRUE(mEditor.medNValDep->hasFocus());

    mEditor.medWatL->setText(QStringLiteral("2.35"));
    button(Gram::kAddWatL)->Click();
    mEditor.medWatL->setText(QStringLiteral("3"));
    // A second water level replaces the first, so one level at 300 remains, shown with two
    // decimals.
    QApplication::sendEvent(mEditor.medWatL, &enter);
    ASSERT_EQ(mColumn.WaterLevels().size(), 1u);
    EXPECT_EQ(mColumn.WaterLevels()[0].depth, 300);
    EXPECT_EQ(mEditor.mlbWatLNow->text(), QStringLiteral("(3.00)"));
    EXPECT_TRUE(button(Gram::kDelWatL)->IsEnabled());
    button(Gram::kDelWatL)->Click();
    EXPECT_TRUE(mColumn.WaterLevels().empty());
    EXPECT_FALSE(button(Gram::kDelWatL)->IsEnabled());
}

TEST_F(Editing, EachClearCommandAsksAndClearsOnlyItsLists)
{
    struct Case {
        int command;
        int question;
        // question is the catalogue id of the confirmation text. The flags say which lists the
        // command empties.
        bool layers, nValues, water;
    };
    const Case cases[] = {
        {Gram::kClearAll, 675, true, true, true},
        {Gram::kClearSoil, 676, true, false, false},
        {Gram::kClearNVal, 677, false, true, false},
        {Gram::kClearWatL, 678, false, false, true},
    };
    for (const Case& c : cases) {
        // Each case rebuilds the column with one layer, one SPT-N value, one water level and one
        // entry in blocks[1].second, and fills two boxes so their clearing can be checked.
        mColumn.Clear(0);
        mColumn.blocks[0].columnKind = 12;
        TPIn_Histogram::AddHGUnit(mColumn.Layers(), 0, 2, -1, -1, 1000, QStringLiteral("a"), true);
        TPIn_Histogram::AddHGUnit(mColumn.NValues(), 1, 5, 0, 0, 0, QString(), false);
        TPIn_Histogram::AddHGUnit(mColumn.WaterLevels(), 1, 0, 0, 0, 0, QString(), false);
        TPIn_Histogram::AddHGUnit(mColumn.blocks[1].second, 1, 500, 0, 0, 0, QString(), false);
        const std::size_t figures = mColumn.figures.size();
        mEditor.medSoilST->setText(QStringLiteral("1"));
        mEditor.medWatL->setText(QStringLiteral("1"));

        mMessages.clear();
        answer(MsgButton::No);
        // The command is reached through the menu as a user would. After the No answer the layer
        // is still there and the drop bar is closed.
        mEditor.mkbMenu->Click();
        button(c.command)->Click();
        EXPECT_EQ(mMessages, QStringList{catalogueText(kLangEnglish, c.question)});
        EXPECT_EQ(mColumn.Layers().size(), 1u);
        EXPECT_FALSE(mEditor.mpnDropBar->isVisible());

        answer(MsgButton::Yes);
        button(c.command)->Click();
        EXPECT_EQ(mColumn.Layers().empty(), c.layers) << c.command;
        // Clearing the layers also resets the column kind to -1, so the next layer asks for it
        // again. Only Clear All empties blocks[1].second, and no command changes the figure list.
        EXPECT_EQ(mColumn.blocks[0].columnKind, c.layers ? -1 : 12) << c.command;
        EXPECT_EQ(mColumn.NValues().empty(), c.nValues) << c.command;
        EXPECT_EQ(mColumn.WaterLevels().empty(), c.water) << c.command;
        EXPECT_EQ(mColumn.blocks[1].second.empty(), c.command == Gram::kClearAll) << c.command;
        EXPECT_EQ(mColumn.figures.size(), figures);
        // A box is emptied only when its own list was cleared.
        EXPECT_EQ(mEditor.medSoilST->text().isEmpty(), c.layers) << c.command;
        EXPECT_EQ(mEditor.medWatL->text().isEmpty(), c.water) << c.command;
    }
}

TEST_F(Editing, ClicksInTheFigureToggleLayersAndSptNValuesForDelete)
{
    twoLayers();
    TPIn_Histogram::AddHGUnit(mColumn.NValues(), 1, 5, 0, 0, 0, QString(), false);
    TPIn_Histogram::AddHGUnit(mColumn.NValues(), 3, 8, 0, 0, 0, QString(), false);
    // Drawing first makes the hit areas and depth mapping match the layout that mfCalcColumns
    // reports.
    mEditor.mfDraw();
    const LogFigureColumns c = mEditor.mfCalcColumns();
    const int x = (c.soil.left + c.soil.right) / 2;
    // A click at 1 m toggles layer 0's mark. Delete is enabled only while some layer is marked.
    click(x, pixelOf(100, c.soil));
    EXPECT_EQ(mColumn.Layers()[0].marked, 1);
    EXPECT_TRUE(button(Gram::kDelSoil)->IsEnabled());
    click(x, pixelOf(100, c.soil));
    EXPECT_EQ(mColumn.Layers()[0].marked, 0);
    EXPECT_FALSE(button(Gram::kDelSoil)->IsEnabled());
    // The boundary pixel belongs to both layers.
    click(x, pixelOf(200, c.soil));
    EXPECT_EQ(mColumn.Layers()[0].marked, 1);
    EXPECT_EQ(mColumn.Layers()[1].marked, 1);

    // Five pixels beside an SPT-N value still hit it, six do not.
    const int yN = pixelOf(300, c.nTexts);
    // The value at 3 m is index 1. Six pixels above it misses, and five pixels above hits, whether
    // the click is in the text column or the graph column.
    click(c.nTexts.left + 2, yN - 6);
    EXPECT_EQ(mColumn.NValues()[1].marked, 0);
    EXPECT_FALSE(button(Gram::kDelNVal)->IsEnabled());
    click(c.nGraph.left + 2, yN - 5);
    EXPECT_EQ(mColumn.NValues()[1].marked, 1);
    EXPECT_TRUE(button(Gram::kDelNVal)->IsEnabled());

    // Through the mouse, as the user clicks.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, pixelOf(300, c.soil)), QPointF(), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // A real press at 3 m unmarks layer 1, so only layer 0 stays marked for Delete.
    QApplication::sendEvent(mEditor.mimFigure, &press);
    EXPECT_EQ(mColumn.Layers()[1].marked, 0);

    button(Gram::kDelSoil)->Click();
    EXPECT_EQ(layers(), (std::vector<LayerSeen>{{200, 400, 1002}}));
    EXPECT_FALSE(button(Gram::kDelSoil)->IsEnabled());
    // After Delete, Back is also disabled.
    EXPECT_FALSE(button(Gram::kBackSoil)->IsEnabled());
    button(Gram::kDelNVal)->Click();
    ASSERT_EQ(mColumn.NValues().size(), 1u);
    // Delete removes the marked 3 m value and leaves the 1 m one.
    EXPECT_EQ(mColumn.NValues()[0].depth, 100);
}

TEST_F(Editing, TheTextEditorOpensOverATextAndWritesItBackWhenLeft)
{
    twoLayers();
    const LogFigureColumns c = mEditor.mfCalcColumns();
    openText(1);
    QPlainTextEdit* memo = mEditor.mmmStrEdit;
    ASSERT_TRUE(memo->isVisible());
    EXPECT_EQ(mEditor.EditKLayer(), 1);
    // The memo sits 5 pixels inside the soil-group column, spans the layer's text rows plus one
    // pixel, and opens on a yellow base with the layer's description lines joined.
    EXPECT_EQ(memo->geometry(),
              QRect(c.soilGroup.left + 5, mEditor.mTextTop[1], c.soilGroup.right - c.soilGroup.left - 5,
                    mEditor.mTextBottom[1] - mEditor.mTextTop[1] + 1));
    EXPECT_EQ(memo->palette().color(QPalette::Base), QColor(Qt::yellow));
    EXPECT_EQ(memo->toPlainText(), mColumn.Layers()[1].descriptionLines.join(QString()));
    // Selected layers cannot be deleted while the editor is open.
    mColumn.Layers()[0].marked = 1;
    openText(1);
    // Clicking the text again while the editor is open leaves Delete disabled, though layer 0 is
    // marked.
    EXPECT_FALSE(button(Gram::kDelSoil)->IsEnabled());

    memo->setPlainText(QStringLiteral("Dense sand\nwith gravel"));
    // The description of the same layer: the soil-group text is stored first.
    openText(1, true);
    // Moving to the description writes the soil-group text first, with its newline stored as \r\n,
    // then moves the memo to the description column.
    EXPECT_EQ(mColumn.Layers()[1].descriptionLines, QStringList{QStringLiteral("Dense sand\r\nwith gravel")});
    EXPECT_EQ(mEditor.EditCLayer(), 1);
    EXPECT_EQ(mEditor.EditKLayer(), -1);
    EXPECT_EQ(memo->x(), c.description.left);
    memo->setPlainText(QStringLiteral("grey"));
    // A click outside every text closes and writes it.
    click(c.depthScale.left + 1, c.body.top + 5);
    EXPECT_TRUE(editorClosed());
    EXPECT_EQ(mColumn.Layers()[1].commentLines, QStringList{QStringLiteral("grey")});
    // The longer text pushes the figure's text rows down.
    EXPECT_GT(mEditor.mTextBottom[1] - mEditor.mTextTop[1], 0);
}

TEST_F(Editing, TheTextEditorIsWrittenToItsOwnLayerBeforeEveryChangeOfTheLayerList)
{
    // The saved file gives the open change one layer at 5 to 6 m, so its count and text can be
    // told apart from the edited column.
    const QString path = QDir(boreholeLogFolder()).filePath(QStringLiteral("other.dps"));
    {
        TPIn_Histogram other = mColumn;
        other.blocks[0].columnKind = 12;
        TPIn_Histogram::AddHGUnit(other.Layers(), 5, 6, -1, -1, 1003, QStringLiteral("from file"), true);
        ASSERT_TRUE(other.SaveDimgFile(path));
    }
    struct Change {
        const char* what;
        std::function<void()> run;
    };
    const Change changes[] = {
        {"back", [this] { button(Gram::kBackSoil)->Click(); }},
        {"delete",
         [this] {
             mColumn.Layers()[0].marked = 1;
             // marked is set directly, bypassing the figure click, so Delete has to be enabled by
             // hand.
             button(Gram::kDelSoil)->SetEnabled(true);
             button(Gram::kDelSoil)->Click();
         }},
        {"clear soil",
         [this] {
             answer(MsgButton::Yes);
             button(Gram::kClearSoil)->Click();
         }},
        {"clear all",
         [this] {
             answer(MsgButton::Yes);
             button(Gram::kClearAll)->Click();
         }},
        {"open",
         [this, path] {
             mDialogs.thenFile(path);
             button(Gram::kOpen)->Click();
         }},
        {"picker add",
         [this] {
             answer(MsgButton::Yes);
             addColourLayer(QStringLiteral("0"), QStringLiteral("1"), 4);
         }},
    };
    for (const Change& change : changes) {
        // The first layer is the newest, so Back takes it and the second
        // layer moves to its index.
        mColumn.Clear(0);
        mColumn.blocks[0].columnKind = 12;
        TPIn_Histogram::AddHGUnit(mColumn.Layers(), 2, 4, -1, -1, 1002, QStringLiteral("second"), true);
        TPIn_Histogram::AddHGUnit(mColumn.Layers(), 0, 2, -1, -1, 1000, QStringLiteral("first"), true);
        TPIn_Histogram::SortByDepth(mColumn.Layers());
        // The layers were added directly, not through the editor, so Back is enabled by hand.
        button(Gram::kBackSoil)->SetEnabled(true);
        mEditor.mfDraw();
        openText(1);
        ASSERT_EQ(mEditor.EditKLayer(), 1) << change.what;
        mEditor.mmmStrEdit->setPlainText(QStringLiteral("typed"));
        change.run();
        EXPECT_TRUE(editorClosed()) << change.what;
        // The text reached the layer it was typed for and no other.
        for (const TPIn_HGUnit& l : mColumn.Layers()) {
            // The layer at 2 m, whatever its index after the change, must hold only "typed". Every
            // other layer must hold a single line of its own, which the next check confirms is not
            // "typed".
            const QStringList expected{l.depth == 200 ? QStringLiteral("typed")
                                                      : l.descriptionLines.value(0)};
            EXPECT_EQ(l.descriptionLines, expected) << change.what << " " << l.depth;
            if (l.depth != 200) {
                EXPECT_NE(l.descriptionLines.value(0), QStringLiteral("typed")) << change.what;
            }
        }
        // Back and Delete remove the 0 to 2 m layer and leave one. Picker add replaces 0 to 2 m
        // with 0 to 1 m and leaves two. Open leaves the file's one layer, and both clears leave
        // none.
        const bool secondStays = change.what == std::string("back") || change.what == std::string("delete")
                                 || change.what == std::string("picker add");
        EXPECT_EQ(mColumn.Layers().size(), secondStays ? (change.what == std::string("picker add") ? 2u : 1u)
                                                       : (change.what == std::string("open") ? 1u : 0u))
            << change.what;
        // A redraw after the change must not reopen the memo.
        mEditor.mfDraw();
        EXPECT_TRUE(editorClosed()) << change.what;
    }
}

TEST_F(Editing, ARedrawClosesTheTextEditorUnwrittenWhenItsLayerIsGone)
{
    twoLayers();
    openText(1);
    mEditor.mmmStrEdit->setPlainText(QStringLiteral("lost"));
    const QStringList kept = mColumn.Layers()[0].descriptionLines;
    // The graph window replaces the column's contents when it opens a file.
    mColumn.Layers().resize(1);
    // The redraw finds the held layer gone and closes the memo without writing "lost" to any
    // layer.
    mEditor.mfDraw();
    EXPECT_TRUE(editorClosed());
    EXPECT_EQ(mColumn.Layers()[0].descriptionLines, kept);
    // Leaving it later writes nothing either.
    mEditor.mfStrUpDate();
    EXPECT_EQ(mColumn.Layers()[0].descriptionLines, kept);
}

TEST_F(Editing, OpeningATextBelowTheBodyScrollsItToTheTop)
{
    answer(MsgButton::Yes);
    addColourLayer(QStringLiteral("0"), QStringLiteral("2"), 0);
    addColourLayer(QStringLiteral("2"), QStringLiteral("60"), 1);
    mEditor.mfDraw();
    const LogFigureColumns c = mEditor.mfCalcColumns();
    // The second layer's text starts at 2 m; scrolled so that it lies 40 pixels above the bottom edge.
    const int body = c.body.bottom - c.body.top;
    const int span = mEditor.DepthWindow().span;
    // Taking the scroll value as the depth at the window's top, the bottom is value plus span.
    // Depth 200 then lies span * 40 / body below the bottom in depth units, which is 40 pixels
    // above the bottom edge.
    mEditor.msbFigure->setValue(200 - span + span * 40 / body);
    const int top = mEditor.mTextTop[1];
    ASSERT_LT(top, c.soilGroup.bottom);
    ASSERT_GT(mEditor.mTextBottom[1], c.soilGroup.bottom);
    click((c.soilGroup.left + c.soilGroup.right) / 2, top + 1);
    EXPECT_EQ(mEditor.EditKLayer(), 1);
    // Opening the partly hidden text scrolls the window so its top lies near 2 m: below 205 and
    // above 200 minus half a span. The memo then starts at the body's top.
    EXPECT_LT(mEditor.DepthWindow().top, 200 + 5);
    EXPECT_GT(mEditor.DepthWindow().top, 200 - span / 2);
    EXPECT_EQ(mEditor.mmmStrEdit->y(), c.soilGroup.top);
}

TEST_F(Editing, TheOpenTextEditorFollowsItsTextWhenTheFigureScrollsOrZooms)
{
    twoLayers();
    openText(1, true);
    ASSERT_EQ(mEditor.EditCLayer(), 1);
    const LogFigureColumns before = mEditor.mfCalcColumns();
    const int top = mEditor.mmmStrEdit->y();
    mEditor.msbFigure->setValue(100);
    // Scrolling moves the open memo with its text's new top, which is higher than before.
    EXPECT_EQ(mEditor.mmmStrEdit->y(), mEditor.mTextTop[1]);
    EXPECT_LT(mEditor.mmmStrEdit->y(), top);
    EXPECT_EQ(mEditor.mmmStrEdit->x(), before.description.left);

    // Zooming recomputes the columns. The memo's x and width follow the new description column,
    // with the width truncated from right minus 1.99 minus left.
    mEditor.mudMagClick(false);
    const LogFigureColumns after = mEditor.mfCalcColumns();
    EXPECT_EQ(mEditor.EditCLayer(), 1);
    EXPECT_EQ(mEditor.mmmStrEdit->x(), after.description.left);
    EXPECT_EQ(mEditor.mmmStrEdit->width(),
              static_cast<int>((after.description.right - 1.99) - after.description.left));
    // Scrolled past its text, it keeps inside the body.
    mEditor.msbFigure->setValue(300);
    // At 3 m the text starts above the window, and the memo is clamped within the soil-group body.
    EXPECT_GE(mEditor.mmmStrEdit->y(), after.soilGroup.top);
    EXPECT_LE(mEditor.mmmStrEdit->y() + mEditor.mmmStrEdit->height(), after.soilGroup.bottom + 1);
}

TEST_F(Editing, AWindowAboveTheEditorHidingAddsNoLayer)
{
    QWidget main;
    mEditor.setParent(&main);
    main.show();
    mEditor.show();
    answer(MsgButton::Yes);
    mEditor.medSoilST->setText(QStringLiteral("0"));
    mEditor.medSoilED->setText(QStringLiteral("2"));
    button(Gram::kAddSoil)->Click();
    mEditor.mGetSoilC->mlvLegendSelectItem(1);
    ASSERT_EQ(mEditor.mGetSoilC->ColorId(), 1001);
    main.hide();
    EXPECT_TRUE(mColumn.Layers().empty());
    // Detaching before main is destroyed keeps main from deleting mEditor, which the fixture
    // destroys itself.
    mEditor.setParent(nullptr);
}
