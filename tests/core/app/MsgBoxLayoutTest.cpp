/*
 * Checks msgBoxLayout, which reads a message-box flag word and returns which of seven buttons are
 * shown, their left edges, which of four icons are shown, and the focus and escape button indices.
 * The second argument selects the side-by-side arrangement, and the third applies the graph-window
 * rule. msgBoxHeights turns a text height into label and client heights, and msgErrorTextId maps a
 * result code to a catalogue text id.
 */
#include "core/app/MsgBoxLayout.h"

#include <gtest/gtest.h>
#include <utility>

using namespace talvero;

namespace {

// Marks a button expected hidden; its left edge is then not compared.
constexpr int kHidden = -1;
using Lefts = std::array<int, kMsgButtonCount>; // OK, Cancel, Yes, No, Close, Ref1, Ref2

// One expected layout per flag word. focus and escape are indices into the button order of Lefts,
// or -1 for none.
struct LayoutCase {
    unsigned flags;
    bool sideBySide;
    Lefts lefts; // kHidden for a hidden button
    std::array<bool, kMsgIconCount> icons;
    int focus;
    int escape;
};

// Left edges only take the values 120, 270 and 420, and a zero word shows nothing and sets neither
// key. In the 0x80E rows focus is 3 (No) and escape is 2 (Yes). Side by side, Yes and No move to
// 120 and 270 beside Cancel at 420; otherwise No shares 420 with Cancel.
TEST(MsgBoxLayout, FlagWordsChooseButtonsPositionsIconsAndKeys)
{
    const int H = kHidden;
    const LayoutCase cases[] = {
        {0, true, {H, H, H, H, H, H, H}, {false, false, false, false}, -1, -1},
        {1026, false, {H, 420, H, H, H, H, H}, {false, false, true, false}, 1, -1},
        {1040, false, {H, H, H, H, 420, H, H}, {false, false, true, false}, 4, -1},
        {528, false, {H, H, H, H, 420, H, H}, {false, true, false, false}, 4, -1},
        {272, false, {H, H, H, H, 420, H, H}, {true, false, false, false}, 4, -1},
        {2060, true, {H, H, 270, 420, H, H, H}, {false, false, false, true}, 3, 2},
        // Cancel + Yes + No side by side in the modal question box only
        {0x80E, true, {H, 420, 120, 270, H, H, H}, {false, false, false, true}, 3, 2},
        {0x80E, false, {H, 420, 270, 420, H, H, H}, {false, false, false, true}, 3, 2},
        {0x81E, true, {H, 420, 270, 420, 420, H, H}, {false, false, false, true}, 4, 2},
        {0x7F | 0xF00, false, {270, 420, 270, 420, 420, 270, 270}, {true, true, true, true}, 6, 0},
        {KS_MSG_REF1 | KS_MSG_REF2, false, {H, H, H, H, H, 270, 270}, {false, false, false, false}, 6, 5},
    };
    for (const LayoutCase& c : cases) {
        const MsgBoxLayout l = msgBoxLayout(c.flags, c.sideBySide);
        for (int i = 0; i < kMsgButtonCount; ++i) {
            EXPECT_EQ(l.shown[i], c.lefts[i] != kHidden) << c.flags << " button " << i;
            // Only shown buttons carry a meaningful left edge.
            if (c.lefts[i] != kHidden) {
                EXPECT_EQ(l.left[i], c.lefts[i]) << c.flags << " button " << i;
            }
        }
        EXPECT_EQ(l.icons, c.icons) << c.flags;
        EXPECT_EQ(l.focus, c.focus) << c.flags;
        EXPECT_EQ(l.escape, c.escape) << c.flags;
    }
}

TEST(MsgBoxLayout, GraphWindowBoxesAlsoPutTheFirstExtraButtonBesideTheSecond)
{
    const unsigned cancelAndExtras = KS_MSG_CANCEL | KS_MSG_REF1 | KS_MSG_REF2 | KS_MSG_QUEST; // low byte 98
    // With the third argument set, Ref1 moves from 270 to 120 beside Ref2, which the next checks
    // contrast.
    const MsgBoxLayout graph = msgBoxLayout(cancelAndExtras, true, true);
    EXPECT_EQ(graph.left[static_cast<int>(MsgButton::Ref1)], 120);
    EXPECT_EQ(graph.left[static_cast<int>(MsgButton::Ref2)], 270);
    EXPECT_EQ(graph.left[static_cast<int>(MsgButton::Cancel)], 420);
    // Without the rule both extras stand on one spot; with another button
    // shown the low byte differs and nothing moves.
    EXPECT_EQ(msgBoxLayout(cancelAndExtras, true).left[static_cast<int>(MsgButton::Ref1)], 270);
    EXPECT_EQ(msgBoxLayout(cancelAndExtras | KS_MSG_OK, true, true).left[static_cast<int>(MsgButton::Ref1)],
              270);
    // Yes, No and Cancel still move as before.
    const MsgBoxLayout question = msgBoxLayout(2062, true, true);
    EXPECT_EQ(question.left[static_cast<int>(MsgButton::Yes)], 120);
    EXPECT_EQ(question.left[static_cast<int>(MsgButton::No)], 270);
}

TEST(MsgBoxLayout, ATallerTextGrowsLabelAndBoxAlike)
{
    struct Case {
        int textHeight;
        int label;
        int client;
    };
    // The label is at least 59 and follows the text from 60 up. In every case the client height is
    // the label plus 72, so 120 gives 192.
    const Case cases[] = {{0, 59, 131}, {38, 59, 131}, {59, 59, 131}, {60, 60, 132}, {120, 120, 192}};
    for (const Case& c : cases) {
        const MsgBoxHeights h = msgBoxHeights(c.textHeight);
        EXPECT_EQ(h.label, c.label) << c.textHeight;
        EXPECT_EQ(h.client, c.client) << c.textHeight;
    }
}

TEST(MsgBoxLayout, ErrorTextsForResultCodes)
{
    // Codes outside the mapped set, such as 13 and -1, fall back to 50, as do 0 and 6.
    const std::pair<int, int> cases[] = {
        {0, 50}, {1, 51}, {2, 52},   {3, 57},   {4, 58},  {5, 59},  {6, 50},  {7, 53},
        {8, 54}, {9, 55}, {10, 246}, {11, 248}, {12, 56}, {13, 50}, {-1, 50},
    };
    for (auto [code, id] : cases)
        EXPECT_EQ(msgErrorTextId(code), id) << code;
}

} // namespace
