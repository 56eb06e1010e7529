/*
 * Checks the static list helpers of TNVOXSetup and two members that keep derived state.
 * ItemCaptionId is tried at the edges of each id range, and SetItemInList, IndexOfItem and the
 * CommonItems pair on small literal lists. BuildUnselectedLists is checked for which rest list it
 * rebuilds, and ClearReferenceLineCache on every cache slot.
 */
#include "core/settings/NVOXSetup.h"

#include <gtest/gtest.h>

using namespace talvero;

TEST(ItemCaptions, EdgeIdsOfTheTable)
{
    struct Case {
        int item;
        int caption;
    };
    // Ids just outside each range sit beside the range ends, so a boundary shifted by one turns a
    // caption into 0 or a 0 into a caption.
    const Case cases[] = {
        {-1, 0},     {0, 3101},   {5, 3106},   {6, 3117},   {8, 3119},   {9, 0},      {10, 3120},
        {13, 3123},  {14, 0},     {15, 0},     {16, 3124},  {17, 3125},  {18, 0},     {19, 3107},
        {20, 3108},  {21, 3113},  {22, 3114},  {23, 3109},  {24, 3110},  {25, 3115},  {26, 3116},
        {27, 3111},  {28, 3112},  {29, 0},     {299, 0},    {300, 3000}, {301, 3001}, {302, 0},
        {306, 0},    {307, 3019}, {308, 3020}, {309, 3126}, {313, 3130}, {314, 3014}, {318, 3018},
        {319, 3010}, {320, 3011}, {321, 3023}, {324, 3026}, {325, 0},    {326, 3143}, {329, 3146},
        {330, 0},    {400, 0},    {401, 3030}, {403, 3032}, {404, 0},    {405, 0},    {406, 3035},
        {407, 3036}, {408, 3039}, {417, 3048}, {418, 3021}, {419, 3022}, {420, 3027}, {422, 3029},
        {423, 0},    {426, 0},    {427, 3140}, {428, 0},    {500, 3002}, {501, 3003}, {502, 3004},
        {503, 3005}, {504, 3007}, {505, 3006}, {506, 3012}, {507, 3013}, {508, 3009}, {509, 3008},
        {510, 3033}, {511, 3034}, {512, 3037}, {513, 3038}, {514, 0},    {515, 2358}, {518, 2361},
        {519, 0},    {526, 0},    {527, 3141}, {528, 3142}, {600, 2934}, {608, 2942}, {609, 0},
        {626, 0},    {627, 2745}, {633, 2751}, {634, 0},    {700, 0},    {702, 0},    {703, 2344},
        {704, 2344}, {705, 2344}, {706, 0},    {714, 0},    {100000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TNVOXSetup::ItemCaptionId(c.item), c.caption) << "item " << c.item;
}

TEST(ListQueries, SetItemInListAddsOnceAndRemovesFirstOnly)
{
    QList<int> list{5, 7};
    // Adding an id already present leaves the list unchanged. Removal still has to cope with lists
    // that already hold repeats.
    TNVOXSetup::SetItemInList(list, 7, true);
    EXPECT_EQ(list, (QList<int>{5, 7}));
    TNVOXSetup::SetItemInList(list, 9, true);
    EXPECT_EQ(list, (QList<int>{5, 7, 9}));

    QList<int> twice{1, 2, 1, 3};
    TNVOXSetup::SetItemInList(twice, 1, false);
    EXPECT_EQ(twice, (QList<int>{2, 1, 3}));
    TNVOXSetup::SetItemInList(twice, 8, false);
    EXPECT_EQ(twice, (QList<int>{2, 1, 3}));
}

TEST(ListQueries, IndexOfItemGivesFirstOrSize)
{
    const QList<int> list{4, 6, 4};
    EXPECT_EQ(TNVOXSetup::IndexOfItem(list, 4), 0);
    EXPECT_EQ(TNVOXSetup::IndexOfItem(list, 6), 1);
    // A miss returns the list size: 3 here, and 0 for an empty list. Callers compare against the
    // size, not -1.
    EXPECT_EQ(TNVOXSetup::IndexOfItem(list, 5), 3);
    EXPECT_EQ(TNVOXSetup::IndexOfItem({}, 5), 0);
}

TEST(ListQueries, CommonItemsKeepOrderAndRepeats)
{
    // CommonItems filters the first list by membership in the second, so order and repeats come
    // from the first. {1, 2, 1} against {1} keeps both 1s.
    EXPECT_EQ(TNVOXSetup::CommonItems({1, 2, 3}, {3, 1}), (QList<int>{1, 3}));
    EXPECT_EQ(TNVOXSetup::CommonItemsReversed({1, 2, 3}, {3, 1}), (QList<int>{3, 1}));
    EXPECT_EQ(TNVOXSetup::CommonItems({1, 2, 1}, {1}), (QList<int>{1, 1}));
    EXPECT_TRUE(TNVOXSetup::CommonItems({}, {1}).isEmpty());
    EXPECT_TRUE(TNVOXSetup::CommonItemsReversed({1, 2}, {}).isEmpty());
}

TEST(ListQueries, BuildUnselectedListsByIdentity)
{
    TNVOXSetup s;
    s.SetDefault(0);
    s.NowItems = {1, 2, 2, 3};
    s.NS_A_Now = {2};
    // The rest list is chosen by which member is passed, not by its content. NS_A_Now rebuilds
    // NS_A_NowRest from NowItems and drops every copy of 2.
    s.BuildUnselectedLists(s.NS_A_Now);
    EXPECT_EQ(s.NS_A_NowRest, (QList<int>{1, 3}));

    s.NowItems = {1, 3, 1};
    s.BuildUnselectedLists(s.NS_Now);
    EXPECT_EQ(s.NS_NowRest, (QList<int>{1, 3, 1}));

    // An equal list that is not one of the selections changes nothing.
    const QList<int> restBefore = s.RestI;
    const QList<int> lookalike = s.SelI;
    s.BuildUnselectedLists(lookalike);
    s.BuildUnselectedLists(s.ChkI);
    EXPECT_EQ(s.RestI, restBefore);

    s.SelI = {500};
    s.BuildUnselectedLists(s.SelI);
    // RestI comes from the 50 item lines, not NowItems: 50 less the one selected id gives 49.
    EXPECT_EQ(s.RestI.size(), 49);
    EXPECT_FALSE(s.RestI.contains(500));
}

// BaseLineCache is 2 piles of 7 lines and CompLineCache 5 piles of 4, so 14 + 20 = 34 slots. Each
// is filled and marked valid first, so the clear must empty and invalidate every one.
TEST(ListQueries, ClearReferenceLineCacheEmptiesAll34)
{
    TNVOXSetup s;
    for (auto& pile : s.BaseLineCache)
        for (auto& cache : pile)
            cache.push_back(TLineData{1, 0, 5});
    for (auto& pile : s.CompLineCache)
        for (auto& cache : pile)
            cache.push_back(TLineData{1, 0, 5});
    for (auto& pile : s.BaseLineValid)
        pile.fill(true);
    for (auto& pile : s.CompLineValid)
        pile.fill(true);
    s.ClearReferenceLineCache();
    for (int pile = 0; pile < 2; ++pile)
        for (int line = 0; line < 7; ++line)
            EXPECT_TRUE(s.BaseLineCache[pile][line].empty() && !s.BaseLineValid[pile][line]);
    for (int pile = 0; pile < 5; ++pile)
        for (int line = 0; line < 4; ++line)
            EXPECT_TRUE(s.CompLineCache[pile][line].empty() && !s.CompLineValid[pile][line]);
}
