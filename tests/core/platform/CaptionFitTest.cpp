// Fitting captions into their labels.
#include "core/platform/CaptionFit.h"

#include "core/platform/Catalogue.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

QFont font(int pixels)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    return f;
}

int width(int pixels, const QString& text)
{
    return QFontMetrics(font(pixels)).horizontalAdvance(text);
}

} // namespace

TEST(CaptionFit, LargestSizeOnOneLineThenOnTwoThenCut)
{
    const QString text = QStringLiteral("Torque do trado (normal)");
    // Room enough: the label's own size, one line.
    CaptionFit fit = fitCaption(font(20), text, {width(20, text) + 1, 30});
    EXPECT_EQ(fit.lines, QStringList{text});
    EXPECT_EQ(fit.font.pixelSize(), 20);
    EXPECT_FALSE(fit.cut);

    // A little too narrow and too low for two lines: a smaller size, one line.
    fit = fitCaption(font(20), text, {width(20, text) - 10, 24});
    EXPECT_EQ(fit.lines, QStringList{text});
    EXPECT_LT(fit.font.pixelSize(), 20);
    EXPECT_GE(fit.font.pixelSize(), kCaptionFloorPixels);

    // Half as wide but high enough: two lines broken at the space that
    // balances them, larger than one line at the floor would be.
    fit = fitCaption(font(20), text, {width(20, text) * 6 / 10, 60});
    EXPECT_EQ(fit.lines, (QStringList{QStringLiteral("Torque do"), QStringLiteral("trado (normal)")}));
    EXPECT_EQ(fit.font.pixelSize(), 20);
    EXPECT_FALSE(fit.cut);

    // Nothing fits: the floor, cut with an ellipsis.
    fit = fitCaption(font(20), text, {width(kCaptionFloorPixels, QStringLiteral("Torque")), 14});
    EXPECT_TRUE(fit.cut);
    EXPECT_EQ(fit.font.pixelSize(), kCaptionFloorPixels);
    EXPECT_TRUE(fit.shownText().endsWith(QChar(0x2026)));
}

TEST(CaptionFit, BreaksBetweenIdeographsAndAfterHyphensButNeverGrows)
{
    const struct {
        const char* text;
        const char* first;
        const char* second;
    } cases[] = {
        {"オーガ正転スピード設定", "オーガ正転", "スピード設定"},
        {"Ajuste-Velocidade", "Ajuste-", "Velocidade"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString first = QString::fromUtf8(c.first);
        const QString second = QString::fromUtf8(c.second);
        const int room = std::max(width(16, first), width(16, second));
        const CaptionFit fit = fitCaption(font(16), text, {room, 60});
        EXPECT_EQ(fit.lines, (QStringList{first, second})) << c.text;
        EXPECT_EQ(fit.font.pixelSize(), 16) << c.text;
    }
    // A label whose own size is below the floor keeps it.
    const CaptionFit small = fitCaption(font(9), QStringLiteral("Start"), {200, 40});
    EXPECT_EQ(small.font.pixelSize(), 9);
}

TEST(CaptionFit, OneLineTakesTheLargestSizeAtWhichTheWidestTextFits)
{
    const QString narrow = QStringLiteral("Brisant");
    const QString wide = QStringLiteral("Cravação rotativa");
    const struct {
        const char* what;
        int fontPixels;
        int room;
        int floor;
        int expected; // 0: the largest size at which `wide` fits the room
    } cases[] = {
        {"room enough keeps the size", 20, width(20, wide), kCaptionFloorPixels, 20},
        {"never grows", 20, width(30, wide), kCaptionFloorPixels, 20},
        {"one pixel short shrinks", 20, width(20, wide) - 1, kCaptionFloorPixels, 0},
        {"two thirds of the room", 24, width(24, wide) * 2 / 3, kCaptionFloorPixels, 0},
        {"nothing fits: the floor", 20, width(kCaptionFloorPixels, wide) / 2, kCaptionFloorPixels,
         kCaptionFloorPixels},
        {"a font under the floor keeps its size", 9, width(9, wide) - 1, kCaptionFloorPixels, 9},
    };
    for (const auto& c : cases) {
        const QFont fitted = fitOneLine(font(c.fontPixels), {narrow, wide}, c.room, c.floor);
        if (c.expected > 0) {
            EXPECT_EQ(fitted.pixelSize(), c.expected) << c.what;
            continue;
        }
        // The widest text fits at the size chosen and not at one pixel more.
        EXPECT_LE(width(fitted.pixelSize(), wide), c.room) << c.what;
        EXPECT_GT(width(fitted.pixelSize() + 1, wide), c.room) << c.what;
        EXPECT_LT(fitted.pixelSize(), c.fontPixels) << c.what;
        EXPECT_EQ(fitted.family(), font(c.fontPixels).family()) << c.what;
    }
}
