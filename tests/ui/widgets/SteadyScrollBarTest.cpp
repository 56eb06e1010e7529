#include "ui/widgets/SteadyScrollBar.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Counts the paints of the bar.
struct Paints : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

class SteadyScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(60, 740);
        bar = new SteadyScrollBar(Qt::Vertical, &window);
        bar->setGeometry(10, 10, 17, 700);
        bar->setPageStep(2000);
        bar->setRange(0, 48000); // a 500 m pile in a window of 20 m, in centimetres
        bar->installEventFilter(&paints);
        window.show();
        settle();
        ASSERT_GT(paints.count, 0) << "the bar was painted once shown";
        paints.count = 0;
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // What a bar of this range and value shows, drawn afresh.
    static QImage freshLook(int maximum, int value)
    {
        QWidget other;
        other.resize(60, 740);
        SteadyScrollBar fresh(Qt::Vertical, &other);
        fresh.setGeometry(10, 10, 17, 700);
        fresh.setPageStep(2000);
        fresh.setRange(0, maximum);
        fresh.setValue(value);
        return fresh.grab().toImage();
    }

    QWidget window;
    SteadyScrollBar* bar = nullptr;
    Paints paints;
};

} // namespace

// A pile growing a centimetre a frame leaves the slider where it is for
// many frames: the bar is not repainted for them, while its range follows
// every frame.
TEST_F(SteadyScrollBarTest, ARangeThatLeavesTheSliderInPlaceIsNotRepainted)
{
    for (int maximum = 48001; maximum <= 48010; ++maximum) {
        bar->setRange(0, maximum);
        settle();
    }
    EXPECT_EQ(bar->maximum(), 48010);
    EXPECT_EQ(paints.count, 0);
    EXPECT_EQ(bar->grab().toImage(), freshLook(48010, 0));
}

// What shows is repainted: the slider moved by scrolling or shrunk by a
// range grown far enough, an end reached, steps changed.
TEST_F(SteadyScrollBarTest, ChangesThatShowAreRepainted)
{
    struct Step {
        const char* what;
        std::function<void(SteadyScrollBar&)> change;
    };
    const Step steps[] = {
        {"value moved a page", [](SteadyScrollBar& b) { b.setValue(b.value() + 2000); }},
        {"range doubled", [](SteadyScrollBar& b) { b.setRange(0, 2 * b.maximum()); }},
        {"maximum reached", [](SteadyScrollBar& b) { b.setValue(b.maximum()); }},
        {"maximum left by one", [](SteadyScrollBar& b) { b.setRange(0, b.maximum() + 1); }},
        {"page step", [](SteadyScrollBar& b) { b.setPageStep(500); }},
        {"disabled", [](SteadyScrollBar& b) { b.setEnabled(false); }},
    };
    for (const Step& step : steps) {
        paints.count = 0;
        step.change(*bar);
        settle();
        EXPECT_GT(paints.count, 0) << step.what;
    }
}
