#include "core/app/ScreenSelector.h"

#include "core/data/PInData.h"

#include <gtest/gtest.h>
#include <memory>

using namespace talvero;

namespace {

struct Sample {
    int selector; // set value 400
    int flag;     // status flag 15
};

std::unique_ptr<TPIn_Data> recordOf(std::initializer_list<Sample> samples)
{
    auto record = std::make_unique<TPIn_Data>();
    int t = 0;
    for (const Sample& s : samples) {
        record->AddUnit(t, t * 10);
        ++t;
        EXPECT_TRUE(record->mUnits.back()->SetItemValue(400, s.selector));
        EXPECT_TRUE(record->mUnits.back()->SetFlag(15, static_cast<std::uint8_t>(s.flag)));
    }
    return record;
}

using Screen = std::optional<SelectorScreen>;

TEST(ScreenSelector, TheNewestTwoSamplesDecide)
{
    struct Case {
        std::initializer_list<Sample> samples;
        bool relay;
        Screen screen;
    };
    const Case cases[] = {
        {{}, false, std::nullopt},
        {{{1, 0}}, false, std::nullopt}, // the first sample of a pile never switches
        {{{0, 0}, {1, 0}}, false, SelectorScreen::CurrentValues},
        {{{0, 0}, {2, 0}}, false, SelectorScreen::SetValues},
        {{{2, 0}, {0, 0}}, false, SelectorScreen::Graph},
        {{{1, 0}, {1, 0}}, false, std::nullopt}, // no change, no switch
        {{{1, 0}, {3, 0}}, false, std::nullopt}, // no such screen
        {{{1, 0}, {-1, 0}}, false, std::nullopt},
        // The flag asks for the set values on its own, and its end for the graph.
        {{{1, 0}, {1, 1}}, false, SelectorScreen::SetValues},
        {{{0, 1}, {0, 0}}, false, SelectorScreen::Graph},
        {{{0, 1}, {0, 1}}, false, std::nullopt},
        // Only the graph over the relay link.
        {{{0, 0}, {1, 0}}, true, std::nullopt},
        {{{0, 0}, {1, 1}}, true, std::nullopt},
        {{{1, 0}, {0, 0}}, true, SelectorScreen::Graph},
        // Only the last two samples count.
        {{{0, 0}, {1, 0}, {1, 0}}, false, std::nullopt},
    };
    int i = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(selectorScreen(*recordOf(c.samples), c.relay), c.screen) << "case " << i;
        ++i;
    }
}

} // namespace
