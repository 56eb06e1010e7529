#include "support/RecordingPrinter.h"

#include <gtest/gtest.h>

// The printer the preview tests print on: each sheet is the whole A4 sheet,
// with what the canvas drew placed at the printable area's offsets.
TEST(RecordingPrinter, KeepsEverySheetWithTheDrawingAtTheOffsets)
{
    RecordingPrinter printer(96, QPoint(15, 20));
    EXPECT_EQ(printer.paperSize(), QSize(794, 1123));

    ASSERT_TRUE(printer.begin(QStringLiteral("Report")));
    QPainter* canvas = printer.canvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->device()->width(), 794 - 30);
    EXPECT_EQ(canvas->device()->height(), 1123 - 40);
    EXPECT_EQ(canvas->device()->logicalDpiX(), 96);
    canvas->setBrush(Qt::red);
    canvas->setPen(Qt::NoPen);
    canvas->translate(100, 200);
    canvas->drawRect(0, 0, 10, 10);
    ASSERT_TRUE(printer.newPage());
    // Brush and transformation carry over to the next sheet, which starts white.
    canvas->drawRect(0, 0, 10, 10);
    canvas->setBrush(Qt::blue);
    canvas->drawRect(50, 0, 10, 10);
    ASSERT_TRUE(printer.end());

    EXPECT_TRUE(printer.ended);
    EXPECT_FALSE(printer.aborted);
    EXPECT_EQ(printer.title, QStringLiteral("Report"));
    ASSERT_EQ(printer.sheets.size(), 2u);
    const QImage& first = printer.sheets[0];
    const QImage& second = printer.sheets[1];
    EXPECT_EQ(first.size(), QSize(794, 1123));
    EXPECT_EQ(first.pixelColor(115, 220), QColor(Qt::red));
    EXPECT_EQ(first.pixelColor(124, 229), QColor(Qt::red));
    EXPECT_EQ(first.pixelColor(114, 220), QColor(Qt::white));
    EXPECT_EQ(first.pixelColor(165, 220), QColor(Qt::white));
    EXPECT_EQ(second.pixelColor(115, 220), QColor(Qt::red));
    EXPECT_EQ(second.pixelColor(165, 220), QColor(Qt::blue));
}

// Told to fail on reaching a sheet, the job stops there with the text given;
// the sheets finished before it are kept and the abandoned one is not.
TEST(RecordingPrinter, FailsOnReachingTheGivenSheet)
{
    for (const int failing : {1, 2, 3}) {
        SCOPED_TRACE(failing);
        RecordingPrinter printer(150, QPoint(24, 24));
        printer.failAtPage(failing, QStringLiteral("Out of paper."));
        bool going = printer.begin(QStringLiteral("Report"));
        int sheet = 1;
        for (; going && sheet < 4; ++sheet) {
            printer.canvas()->fillRect(QRect(0, 0, sheet * 10, 10), Qt::black);
            going = sheet == 3 ? printer.end() : printer.newPage();
        }
        EXPECT_FALSE(going);
        EXPECT_EQ(sheet, failing);
        EXPECT_EQ(printer.lastError(), QStringLiteral("Out of paper."));
        EXPECT_TRUE(printer.abort());
        EXPECT_EQ(printer.aborted, failing > 1);
        EXPECT_FALSE(printer.ended);
        ASSERT_EQ(printer.sheets.size(), static_cast<std::size_t>(failing - 1));
        for (std::size_t i = 0; i < printer.sheets.size(); ++i)
            EXPECT_EQ(printer.sheets[i].size(), QSize(1240, 1754));
    }

    RecordingPrinter none;
    none.setInstalled(false);
    EXPECT_FALSE(none.isValid());
    EXPECT_FALSE(none.begin(QStringLiteral("Report")));
    EXPECT_EQ(none.lastError(), QStringLiteral("No printer is installed."));
}
