#include "core/app/ExitPlan.h"
#include "core/app/UiState.h"

#include <gtest/gtest.h>

TEST(UiState, TableOfEveryState)
{
    struct Row {
        int state;
        TUiStateRules rules;
    };
    // graph, drops, status/gram, manuals/setup, start, stop, menus, regist,
    // data page, compare, slot 0, screen slots, exit
    const Row rows[] = {
        {0, {true, true, true, true, false, false, true, true, true, true, true, true, true}},
        {1, {false, false, false, false, false, false, false, false, false, false, false, false, false}},
        {2, {true, true, true, true, true, false, true, true, true, true, true, true, true}},
        {3, {true, false, true, true, false, true, false, true, false, false, false, true, true}},
        {4, {true, false, false, false, false, false, false, false, false, false, false, false, true}},
    };
    for (const Row& r : rows) {
        auto got = UiStateRules(r.state);
        ASSERT_TRUE(got.has_value()) << r.state;
        const TUiStateRules& g = *got;
        const TUiStateRules& e = r.rules;
        EXPECT_EQ(g.GraphEnabled, e.GraphEnabled) << r.state;
        EXPECT_EQ(g.GraphAcceptsDrops, e.GraphAcceptsDrops) << r.state;
        EXPECT_EQ(g.StatusAndGramEnabled, e.StatusAndGramEnabled) << r.state;
        EXPECT_EQ(g.DownloadAndSetupEnabled, e.DownloadAndSetupEnabled) << r.state;
        EXPECT_EQ(g.StartButton, e.StartButton) << r.state;
        EXPECT_EQ(g.StopButton, e.StopButton) << r.state;
        EXPECT_EQ(g.MenuButtons, e.MenuButtons) << r.state;
        EXPECT_EQ(g.SetupRegistButton, e.SetupRegistButton) << r.state;
        EXPECT_EQ(g.SetupDataEditable, e.SetupDataEditable) << r.state;
        EXPECT_EQ(g.CompareEnabled, e.CompareEnabled) << r.state;
        EXPECT_EQ(g.MenuConnectSlot, e.MenuConnectSlot) << r.state;
        EXPECT_EQ(g.MenuScreenSlots, e.MenuScreenSlots) << r.state;
        EXPECT_EQ(g.MenuExitSlot, e.MenuExitSlot) << r.state;
    }
    EXPECT_FALSE(UiStateRules(-1).has_value());
    EXPECT_FALSE(UiStateRules(5).has_value());
}

TEST(ExitPlan, EveryCase)
{
    struct Case {
        const char* name;
        TExitFlags flags;
        TExitAnswer answer;
        TExitPlan expected;
    };
    // Ask, Stop, SuppressPopup, Save, Close
    const Case cases[] = {
        {"not acquiring", {false, false, false, false, false}, TExitAnswer::None, {false, false, false, false, true}},
        {"between piles", {true, false, false, false, true}, TExitAnswer::None, {false, true, false, true, true}},
        {"pausing", {true, true, true, false, true}, TExitAnswer::None, {false, true, false, true, true}},
        {"stopping", {true, true, false, true, true}, TExitAnswer::None, {false, true, false, true, true}},
        {"before first frame", {true, true, false, false, false}, TExitAnswer::None, {false, false, false, false, true}},
        {"data flowing", {true, true, false, false, true}, TExitAnswer::None, {true, false, false, false, false}},
        {"data flowing, yes", {true, true, false, false, true}, TExitAnswer::Yes, {false, true, true, true, true}},
        {"data flowing, no", {true, true, false, false, true}, TExitAnswer::No, {false, false, false, false, false}},
        {"data flowing, other", {true, true, false, false, true}, TExitAnswer::Other, {false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        const TExitPlan p = PlanExit(c.flags, c.answer);
        EXPECT_EQ(p.Ask, c.expected.Ask) << c.name;
        EXPECT_EQ(p.StopAcquisition, c.expected.StopAcquisition) << c.name;
        EXPECT_EQ(p.SuppressEndPopup, c.expected.SuppressEndPopup) << c.name;
        EXPECT_EQ(p.SaveRecord, c.expected.SaveRecord) << c.name;
        EXPECT_EQ(p.Close, c.expected.Close) << c.name;
    }
}
