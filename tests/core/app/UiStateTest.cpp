/*
 * Tests two pure functions with tables of cases. uiStateRules maps each state from 0 to 4 to
 * thirteen enable flags and returns no value outside that range. planExit combines the acquisition
 * flags with the user's answer to the exit question into a plan of five steps. Each table row is
 * built by aggregate initialisation, so the flag order given in the comments must match the member
 * order of the structs.
 */
#include "core/app/UiState.h"
#include "core/app/ExitPlan.h"

#include <gtest/gtest.h>

using namespace talvero;

TEST(UiState, TableOfEveryState)
{
    // Each row pairs a state with the full set of flags expected for it; the thirteen values
    // follow the order of the comment below.
    struct Row {
        int state;
        UiStateRules rules;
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
    // Each field is compared on its own and tagged with the state, so a failure names the exact
    // flag and state.
    for (const Row& r : rows) {
        auto got = uiStateRules(r.state);
        // This is an ASSERT, so a missing value stops the test before *got is read.
        ASSERT_TRUE(got.has_value()) << r.state;
        const UiStateRules& g = *got;
        const UiStateRules& e = r.rules;
        EXPECT_EQ(g.graphEnabled, e.graphEnabled) << r.state;
        EXPECT_EQ(g.graphAcceptsDrops, e.graphAcceptsDrops) << r.state;
        EXPECT_EQ(g.statusAndGramEnabled, e.statusAndGramEnabled) << r.state;
        EXPECT_EQ(g.downloadAndSetupEnabled, e.downloadAndSetupEnabled) << r.state;
        EXPECT_EQ(g.startButton, e.startButton) << r.state;
        EXPECT_EQ(g.stopButton, e.stopButton) << r.state;
        EXPECT_EQ(g.menuButtons, e.menuButtons) << r.state;
        EXPECT_EQ(g.setupRegistButton, e.setupRegistButton) << r.state;
        EXPECT_EQ(g.setupDataEditable, e.setupDataEditable) << r.state;
        EXPECT_EQ(g.compareEnabled, e.compareEnabled) << r.state;
        EXPECT_EQ(g.menuConnectSlot, e.menuConnectSlot) << r.state;
        EXPECT_EQ(g.menuScreenSlots, e.menuScreenSlots) << r.state;
        EXPECT_EQ(g.menuExitSlot, e.menuExitSlot) << r.state;
    }
    // The two states just outside the 0 to 4 range give no rules.
    EXPECT_FALSE(uiStateRules(-1).has_value());
    EXPECT_FALSE(uiStateRules(5).has_value());
}

// Each case names a situation, the acquisition flags at that moment, the answer given, and the
// expected plan. For the same flags with data flowing, None only asks, Yes stops, suppresses the
// popup, saves and closes, No does nothing, and Other only closes. The later cases give Yes or No
// with the flags changed since the question, and the plan follows those current flags. An empty {}
// means every flag and every step is false.
TEST(ExitPlan, EveryCase)
{
    struct Case {
        const char* name;
        AcquisitionState flags;
        ExitAnswer answer;
        ExitPlan expected;
    };
    // Ask, Stop, SuppressPopup, Save, Close
    const Case cases[] = {
        {"not acquiring",
         {false, false, false, false, false},
         ExitAnswer::None,
         {false, false, false, false, true}},
        {"between piles",
         {true, false, false, false, true},
         ExitAnswer::None,
         {false, false, false, true, true}},
        {"pausing", {true, true, true, false, true}, ExitAnswer::None, {false, false, false, true, true}},
        {"stopping", {true, true, false, true, true}, ExitAnswer::None, {false, false, false, true, true}},
        {"before first frame",
         {true, true, false, false, false},
         ExitAnswer::None,
         {false, false, false, false, true}},
        {"data flowing",
         {true, true, false, false, true},
         ExitAnswer::None,
         {true, false, false, false, false}},
        {"data flowing, yes",
         {true, true, false, false, true},
         ExitAnswer::Yes,
         {false, true, true, true, true}},
        {"data flowing, no",
         {true, true, false, false, true},
         ExitAnswer::No,
         {false, false, false, false, false}},
        {"data flowing, other",
         {true, true, false, false, true},
         ExitAnswer::Other,
         {false, false, false, false, true}},
        // The answer meets the flags of the moment it came.
        {"yes after the pile ended",
         {true, false, false, false, true},
         ExitAnswer::Yes,
         {false, false, false, true, true}},
        {"yes after the next pile began, before its first frame",
         {true, true, false, false, false},
         ExitAnswer::Yes,
         {false, false, false, false, true}},
        {"yes after the link was lost", {}, ExitAnswer::Yes, {false, false, false, false, true}},
        {"no after the pile ended", {true, false, false, false, true}, ExitAnswer::No, {}},
    };
    // The plan is checked step by step, and the case name shows which situation failed.
    for (const Case& c : cases) {
        const ExitPlan p = planExit(c.flags, c.answer);
        EXPECT_EQ(p.ask, c.expected.ask) << c.name;
        EXPECT_EQ(p.stopAcquisition, c.expected.stopAcquisition) << c.name;
        EXPECT_EQ(p.suppressEndPopup, c.expected.suppressEndPopup) << c.name;
        EXPECT_EQ(p.saveRecord, c.expected.saveRecord) << c.name;
        EXPECT_EQ(p.close, c.expected.close) << c.name;
    }
}
