/*
 * Drives a TKsBtn with mouse, enter and leave events sent to its hit label, using a millisecond
 * clock the fixture owns. Each OnClick, OnMouseDown and OnMouseUp call is recorded as a string in
 * log, so every test compares the exact order of callbacks. SetUp sizes the button 100 by 40 and
 * installs the clock and the three recorders, and tests replace handlers where they need another
 * view. The expected State() values are 1 at rest, 2 pressed, 3 disabled and 4 under the pointer.
 */
#include "ui/widgets/KsBtn.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace talvero;

namespace {

class KsBtnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner = std::make_unique<QWidget>();
        btn = std::make_unique<TKsBtn>(owner.get());
        btn->SetWidth(100);
        btn->SetHeight(40);
        // The button reads time only through MsClock, so tests move now by hand between a press
        // and its release.
        btn->MsClock = [this] { return now; };
        btn->OnClick = [this](TKsBtn* s) {
            // ASSERT inside a void lambda only returns from the lambda, but the failure still
            // marks the test.
            ASSERT_EQ(s, btn.get());
            // The "+down" suffix records IsDown at the moment OnClick runs, which shows whether a
            // toggle has already flipped when its click arrives.
            log.push_back("click" + std::string(s->IsDown() ? "+down" : ""));
        };
        btn->OnMouseDown = [this](TKsBtn*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            log.push_back("down");
        };
        btn->OnMouseUp = [this](TKsBtn* s, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            // LongPress is read at mouse-up, after the button has decided it, so "up+long" marks a
            // long press of a timed toggle.
            log.push_back(s->LongPress ? "up+long" : "up");
        };
    }

    void Mouse(QEvent::Type type, Qt::MouseButton button, QPoint at)
    {
        // Only a press carries its button in the held-buttons set; a release reports none held, as
        // a real release does. The global point is mapped through the owner.
        QMouseEvent e(type, at, owner->mapToGlobal(at), button,
                      type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton,
                      Qt::NoModifier);
        // Events go to the hit label, the widget that takes the button's mouse input, not to the
        // button object itself.
        QApplication::sendEvent(btn->GetHitLabel(), &e);
    }
    void Press(QPoint at = {5, 5}, Qt::MouseButton b = Qt::LeftButton)
    {
        Mouse(QEvent::MouseButtonPress, b, at);
    }
    void Release(QPoint at = {5, 5}, Qt::MouseButton b = Qt::LeftButton)
    {
        Mouse(QEvent::MouseButtonRelease, b, at);
    }
    void Enter()
    {
        QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(btn->GetHitLabel(), &e);
    }
    void Leave()
    {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(btn->GetHitLabel(), &e);
    }
    // Presses and releases at the same point with now advanced by ms in between, so the button
    // measures a hold of exactly ms.
    void HoldToggle(std::uint32_t ms)
    {
        Press();
        now += ms;
        Release();
    }

    std::unique_ptr<QWidget> owner;
    std::unique_ptr<TKsBtn> btn;
    std::vector<std::string> log;
    // Unsigned 32-bit, so adding past its top wraps to small values, which the wrap case below
    // needs.
    std::uint32_t now = 1000;
};

using Log = std::vector<std::string>;

TEST_F(KsBtnTest, PushButtonShowsPressedWhileHeldAndClicksOnlyWhenReleasedInside)
{
    EXPECT_EQ(btn->State(), 1);
    Press();
    EXPECT_EQ(btn->State(), 2);
    EXPECT_EQ(log, Log{"down"});
    // (99, 39) is the last pixel inside the 100 by 40 button, so the release still clicks, and the
    // click is logged before the up.
    Release({99, 39});
    EXPECT_EQ(btn->State(), 1);
    EXPECT_EQ(log, (Log{"down", "click", "up"}));

    // The rectangle is [0, width) x [0, height) of the stored size.
    for (QPoint outside : {QPoint(100, 10), QPoint(10, 40), QPoint(-1, 10), QPoint(10, -1)}) {
        log.clear();
        Press();
        // A release outside still sends mouse-up and restores state 1, but gives no click.
        Release(outside);
        EXPECT_EQ(btn->State(), 1);
        EXPECT_EQ(log, (Log{"down", "up"})) << outside.x() << "," << outside.y();
    }
}

TEST_F(KsBtnTest, OnlyTheLeftButtonCounts)
{
    // Both push and toggle mode are checked: right and middle buttons leave the state, the down
    // flag and the log untouched.
    for (bool toggle : {false, true}) {
        btn->ToggleMode = toggle;
        for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
            Press({5, 5}, b);
            Release({5, 5}, b);
        }
        EXPECT_EQ(btn->State(), 1);
        EXPECT_FALSE(btn->IsDown());
        EXPECT_TRUE(log.empty());
    }
}

TEST_F(KsBtnTest, ToggleFlipsOnReleaseBeforeItsClickAndShowsTheDownPicture)
{
    btn->ToggleMode = true;
    btn->OnClick = [this](TKsBtn* s) {
        // the flag is already flipped, the picture follows after the closure
        log.push_back(std::string(s->IsDown() ? "down" : "up") + "@" + std::to_string(s->State()));
    };
    // A toggle press logs nothing: the expected log below holds no "down" entry from OnMouseDown.
    Press();
    EXPECT_EQ(btn->State(), 1) << "a toggle shows nothing on press";
    Release();
    EXPECT_TRUE(btn->IsDown());
    EXPECT_EQ(btn->State(), 2);
    // Click() from code flips the toggle back up, just as a left release inside does.
    btn->Click();
    EXPECT_FALSE(btn->IsDown());
    EXPECT_EQ(btn->State(), 1);
    // Each click entry shows the flag already flipped while State() still shows the earlier
    // picture: down@1 after the release, up@2 after Click().
    EXPECT_EQ(log, (Log{"down@1", "up", "up@2", "up"}));
}

TEST_F(KsBtnTest, TimedToggleTellsALongPressAtTwoSeconds)
{
    btn->ToggleMode = true;
    btn->TimedToggle = true;

    // 1999 ms is one short of the long-press threshold, so the toggle flips down and clicks.
    HoldToggle(1999);
    EXPECT_TRUE(btn->IsDown());
    EXPECT_FALSE(btn->LongPress);
    EXPECT_EQ(log, (Log{"click+down", "up"}));

    log.clear();
    // At exactly 2000 ms the press counts as long: no click, no flip, and LongPress is set.
    HoldToggle(2000);
    EXPECT_TRUE(btn->IsDown()) << "a long press does not flip";
    EXPECT_EQ(btn->State(), 2);
    EXPECT_TRUE(btn->LongPress);
    EXPECT_EQ(log, Log{"up+long"}) << "no click; mouse-up sees the final long-press flag";

    log.clear();
    // The next short press clears LongPress and flips the button up again with a click.
    HoldToggle(10);
    EXPECT_FALSE(btn->LongPress) << "a short press clears it";
    EXPECT_FALSE(btn->IsDown());
    EXPECT_EQ(log, (Log{"click", "up"}));

    // The millisecond clock wraps around; the press is still short.
    log.clear();
    // Starting 256 ms before the wrap and holding 0x200 (512) ms ends at 0x100. The unsigned
    // difference is still 512, so the press is short, and the button, up after the previous press,
    // flips down.
    now = 0xFFFFFF00u;
    HoldToggle(0x200);
    EXPECT_EQ(log, (Log{"click+down", "up"}));
}

TEST_F(KsBtnTest, ToggleWithoutTimingNeverCountsAsLong)
{
    btn->ToggleMode = true;
    // 5000 ms would be long with TimedToggle on; without it the hold is an ordinary flip.
    HoldToggle(5000);
    EXPECT_TRUE(btn->IsDown());
    EXPECT_FALSE(btn->LongPress);
}

TEST_F(KsBtnTest, DisabledButtonShowsItsDisabledPictureAndIgnoresEverything)
{
    std::vector<bool> changes;
    btn->OnEnabledChange = [&](bool e) { changes.push_back(e); };
    // Disabling switches to state 3 and disables the panel and the caption too.
    btn->SetEnabled(false);
    EXPECT_EQ(btn->State(), 3);
    EXPECT_FALSE(btn->GetPanel()->isEnabled());
    EXPECT_FALSE(btn->GetCaptionLabel()->isEnabled());

    // SetState, Click and both hover handlers are ignored while disabled: the state stays 3 and
    // nothing is logged.
    btn->SetState(1);
    btn->Click();
    btn->OnHitMouseEnter();
    btn->OnHitMouseLeave();
    EXPECT_EQ(btn->State(), 3);
    EXPECT_TRUE(log.empty());

    btn->ToggleMode = true;
    // The down flag can be set while disabled, and re-enabling chooses state 2 from it.
    btn->SetDown(true);
    btn->SetEnabled(true);
    EXPECT_EQ(btn->State(), 2) << "a toggle that is down comes back pressed";
    // OnEnabledChange fires once per change with the new value.
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(KsBtnTest, PointerOverShowsTheHighlightAndLeavingRestoresByTheDownFlag)
{
    int enters = 0, leaves = 0;
    btn->OnMouseEnter = [&](TKsBtn*) { ++enters; };
    btn->OnMouseLeave = [&](TKsBtn*) { ++leaves; };
    Enter();
    EXPECT_EQ(btn->State(), 4);
    Leave();
    // Leaving restores the picture by the down flag: 1 for a button that is up.
    EXPECT_EQ(btn->State(), 1);

    btn->ToggleMode = true;
    btn->SetDown(true);
    Enter();
    Leave();
    // A toggle that is down returns to state 2 after the pointer leaves.
    EXPECT_EQ(btn->State(), 2);
    EXPECT_EQ(enters, 2);
    EXPECT_EQ(leaves, 2);
}

TEST_F(KsBtnTest, SetDownOnAPushButtonOnlyStoresTheFlag)
{
    // A push button stores the flag but shows state 1, and IsDown reports false.
    btn->SetDown(true);
    EXPECT_EQ(btn->State(), 1);
    EXPECT_FALSE(btn->IsDown());
    btn->ToggleMode = true;
    // Turning ToggleMode on reveals the flag stored earlier.
    EXPECT_TRUE(btn->IsDown());
}

TEST_F(KsBtnTest, StatesShowExactlyOnePictureAndOtherValuesHideAll)
{
    // Only kind 1 gets an image, and the loop ends on state 1, so its pixmap is the one checked
    // after the loop.
    ASSERT_TRUE(btn->LoadPicture(1, TALVERO_BIN_DIR "/bmp/Default_Pull.png"));
    for (int s : {2, 3, 4, 1}) {
        btn->SetState(s);
        EXPECT_EQ(btn->State(), s);
        ASSERT_NE(btn->CurrentPicture(), nullptr);
        EXPECT_TRUE(btn->CurrentPicture()->isVisibleTo(btn->GetPanel()));
        // Switching state keeps the same six labels on the panel; pictures are shown and hidden,
        // not created.
        EXPECT_EQ(btn->GetPanel()->findChildren<QLabel*>().size(), 6);
    }
    EXPECT_FALSE(btn->CurrentPicture()->pixmap().isNull());

    // The out-of-range 7 hides every picture, yet State() keeps reporting the stored 1.
    btn->SetState(7);
    EXPECT_EQ(btn->State(), 1) << "the stored state stays";
    EXPECT_EQ(btn->CurrentPicture(), nullptr);
    int shown = 0;
    // Counts the visible labels other than the caption and the hit area.
    for (QLabel* l : btn->GetPanel()->findChildren<QLabel*>())
        shown += l->isVisibleTo(btn->GetPanel()) && l != btn->GetCaptionLabel() && l != btn->GetHitLabel();
    EXPECT_EQ(shown, 0);
}

TEST_F(KsBtnTest, LoadPictureFailsForBadKindsAndMissingOrBrokenFiles)
{
    const QString good = TALVERO_BIN_DIR "/bmp/Default_Pull.png";
    // Kinds 0 and 5 are rejected even with a readable image; 1 and 4 are accepted in these tests.
    EXPECT_FALSE(btn->LoadPicture(0, good));
    EXPECT_FALSE(btn->LoadPicture(5, good));
    EXPECT_FALSE(btn->LoadPicture(2, TALVERO_BIN_DIR "/bmp/NoSuchPicture_Push.png"));
    // An existing file that is not an image fails just as a missing one does.
    EXPECT_FALSE(btn->LoadPicture(2, TALVERO_SOURCE_DIR "/CMakeLists.txt"));
    EXPECT_TRUE(btn->LoadPicture(4, good));
}

TEST_F(KsBtnTest, CaptionColourFollowsTheStateWhenStateColoursAreOn)
{
    btn->StateColorsOn = true;
    // Colours are indexed by state minus one: state 2 takes white, state 4 takes (7, 8, 9).
    btn->StateColors = {QColor(1, 2, 3), QColor(Qt::white), QColor(4, 5, 6), QColor(7, 8, 9)};
    btn->SetState(2);
    EXPECT_EQ(btn->GetCaptionLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
    btn->SetState(4);
    EXPECT_EQ(btn->GetCaptionLabel()->palette().color(QPalette::WindowText), QColor(7, 8, 9));
}

TEST_F(KsBtnTest, ResizingSizesTheHitAreaAndReportsTheStoredSize)
{
    std::vector<int> heights, widths;
    btn->OnHeightChange = [&](int h) { heights.push_back(h); };
    btn->OnWidthChange = [&](int w) { widths.push_back(w); };
    btn->SetCaptionFillsButton(true);
    btn->SetLeft(7);
    btn->SetTop(9);
    btn->SetWidth(140);
    btn->SetWidth(140); // no change, no resize
    EXPECT_EQ(btn->GetPanel()->geometry(), QRect(7, 9, 140, 40));
    EXPECT_EQ(btn->GetHitLabel()->geometry(), QRect(0, 0, 140, 40));
    // With the caption filling the button it is inset 5 pixels on each side: 140 by 40 gives (5,
    // 5, 130, 30).
    EXPECT_EQ(btn->GetCaptionLabel()->geometry(), QRect(5, 5, 130, 30));
    // Each handler records a single value, and the repeated width adds nothing.
    EXPECT_EQ(heights, std::vector<int>{40});
    EXPECT_EQ(widths, std::vector<int>{140});
}

TEST_F(KsBtnTest, AClosureMayDeleteTheButton)
{
    // The click closure destroys the button. The expected log lacks "up", so no mouse-up handler
    // runs once the closure returns.
    btn->OnClick = [this](TKsBtn*) { btn.reset(); };
    Press();
    Release();
    EXPECT_EQ(btn, nullptr);
    EXPECT_EQ(log, Log{"down"});
}

TEST_F(KsBtnTest, OwnerDeletedFirstLeavesTheButtonSafeToDelete)
{
    // There are no checks here: the test passes when both deletions complete with the owner going
    // first.
    owner.reset();
    btn.reset();
}

TEST_F(KsBtnTest, ObjectMethodHandlers)
{
    struct Owner {
        int clicks = 0;
        void Clicked(TKsBtn*) { ++clicks; }
    } o;
    // SetOnClick binds an object and one of its member functions as the click handler.
    btn->SetOnClick(&o, &Owner::Clicked);
    btn->Click();
    EXPECT_EQ(o.clicks, 1);
}

} // namespace
