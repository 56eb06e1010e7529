/*
 * Checks the layout functions behind the download window and the error-message window against
 * worked pixel values. downloadLayout takes a client size and a language base and returns every
 * rectangle and font height. errMsgLineTextId maps a line index to a catalogue text id, and
 * errMsgFontHeights maps a language base to font heights. Fractional results are truncated toward
 * zero, as the worked comments show, so 178.5 becomes 178.
 */
#include "core/app/DownloadLayout.h"
#include "core/app/ErrMsgLayout.h"

#include <gtest/gtest.h>

using namespace talvero;

TEST(DownloadLayout, DesignSizeInJapanese)
{
    const DownloadGeometry g = downloadLayout(QSize(857, 480), 0);
    EXPECT_EQ(g.title, QRect(0, 0, 857, 38));
    EXPECT_EQ(g.titleFont, 33);
    EXPECT_EQ(g.buttonFont, 25);
    // (34 x 182 div 52) x 1.5 = 178.5
    EXPECT_EQ(g.downloadButton.size(), QSize(178, 34));
    EXPECT_EQ(g.openButton.size(), QSize(178, 34));
    // 480 - 38 - 34 - 14.4
    EXPECT_EQ(g.list, QRect(4, 42, 847, 393));
    EXPECT_EQ(g.labelStep, 24);
    EXPECT_EQ(g.labelFont, 24);
    // 480 - 4.8 - 34; 857 - 8.57 - 178; 670 - 4.8 - 178
    EXPECT_EQ(g.downloadButton.topLeft(), QPoint(670, 441));
    EXPECT_EQ(g.openButton.topLeft(), QPoint(487, 441));
}

// Base 20000 multiplies each font height by 0.7 and truncates: 25 x 0.7 = 17.5 gives 17 and 24 x
// 0.7 = 16.8 gives 16. The label step and every rectangle equal the base-0 ones.
TEST(DownloadLayout, ChineseScalesTheFontsOnly)
{
    const DownloadGeometry jp = downloadLayout(QSize(857, 480), 0);
    const DownloadGeometry ch = downloadLayout(QSize(857, 480), 20000);
    EXPECT_EQ(ch.titleFont, 23); // 33 x 0.7
    EXPECT_EQ(ch.buttonFont, 17);
    EXPECT_EQ(ch.labelFont, 16);
    EXPECT_EQ(ch.labelStep, 24);
    EXPECT_EQ(ch.list, jp.list);
    EXPECT_EQ(ch.openButton, jp.openButton);
    // The other three bases keep the unscaled heights 33 and 24.
    for (int base : {10000, 30000, 40000}) {
        const DownloadGeometry other = downloadLayout(QSize(857, 480), base);
        EXPECT_EQ(other.titleFont, 33) << base;
        EXPECT_EQ(other.labelFont, 24) << base;
    }
}

TEST(ErrMsgLayout, LinesAndFontsPerLanguage)
{
    // Indices 0 to 63 count up from 5000 and 64 to 127 restart at 5100, so index 64 gives 5100,
    // not 5064.
    EXPECT_EQ(errMsgLineTextId(0), 5000);
    EXPECT_EQ(errMsgLineTextId(63), 5063);
    EXPECT_EQ(errMsgLineTextId(64), 5100);
    EXPECT_EQ(errMsgLineTextId(127), 5163);
    struct Case {
        int base;
        int heading;
        int line;
    };
    // Chinese: 0.7 x 30 is 21 in doubles but 20 in the extended product.
    for (const Case& c : {Case{0, 30, 28}, Case{10000, 28, 26}, Case{20000, 20, 19}, Case{30000, 28, 26},
                          Case{40000, 30, 28}}) {
        const ErrMsgFonts f = errMsgFontHeights(c.base);
        EXPECT_EQ(f.heading, c.heading) << c.base;
        EXPECT_EQ(f.line, c.line) << c.base;
    }
}
