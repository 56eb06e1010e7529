#include "core/app/MenuBarLayout.h"

#include "core/platform/Catalogue.h"
#include "core/platform/Numbers.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QList>
#include <algorithm>
#include <cmath>
#include <functional>

namespace talvero {

namespace {

constexpr int kStartPoints = 24;
constexpr int kMinPoints = 5;
constexpr int kMaxLines = 3;
// Kept free below a caption: the picture's border and a little air, as a
// share of the button height.
constexpr double kBottomMargin = 0.05;
// Size at which the line breaks are compared.
constexpr int kProbePixels = 100;

// Where a caption may be broken: this line ends before `end`, the next one
// starts at `next` (a space is dropped, a "/" stays at the end of its line).
struct LineBreak {
    int end;
    int next;
};

QList<LineBreak> lineBreaks(const QString& text)
{
    QList<LineBreak> breaks;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char(' '))
            breaks.append({i, i + 1});
        else if (text[i] == QLatin1Char('/') && i + 1 < text.size())
            breaks.append({i + 1, i + 1});
    }
    return breaks;
}

// The lines of the text broken at the chosen breaks (ascending); empty when
// a line would be empty.
QStringList linesAt(const QString& text, const QList<LineBreak>& chosen)
{
    QStringList lines;
    int start = 0;
    for (const LineBreak& b : chosen) {
        lines.append(text.mid(start, b.end - start).trimmed());
        start = b.next;
    }
    lines.append(text.mid(start).trimmed());
    for (const QString& line : lines) {
        if (line.isEmpty())
            return {};
    }
    return lines;
}

int widestLine(const QFontMetrics& fm, const QStringList& lines)
{
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// Where a label draws the lines centred in a band of that height and of the
// button's width, band at the origin.
QRect linesRect(const QFont& font, const QStringList& lines, int bandWidth, int bandHeight)
{
    return QFontMetrics(font).boundingRect(QRect(0, 0, bandWidth, bandHeight), Qt::AlignCenter,
                                           lines.join(QLatin1Char('\n')));
}

int pixelSizeOf(const QFont& font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

// The breaks into lineCount lines that make the widest line narrowest.
QStringList bestLines(const QFont& font, const QString& text, int lineCount)
{
    if (lineCount == 1)
        return {text};
    const QList<LineBreak> breaks = lineBreaks(text);
    QFont probe = font;
    probe.setPixelSize(kProbePixels);
    const QFontMetrics fm(probe);
    QStringList best;
    int bestWidth = 0;
    // Every choice of lineCount - 1 breaks, in ascending order.
    std::function<void(int, QList<LineBreak>&)> choose = [&](int from, QList<LineBreak>& chosen) {
        if (chosen.size() == lineCount - 1) {
            const QStringList lines = linesAt(text, chosen);
            if (lines.isEmpty())
                return;
            const int width = widestLine(fm, lines);
            if (best.isEmpty() || width < bestWidth) {
                best = lines;
                bestWidth = width;
            }
            return;
        }
        for (int i = from; i < breaks.size(); ++i) {
            chosen.append(breaks[i]);
            choose(i + 1, chosen);
            chosen.removeLast();
        }
    };
    QList<LineBreak> chosen;
    choose(0, chosen);
    return best;
}

// The font for the given lines: the width rule from 24 points down to 5, the
// height limit of one line, then smaller still until the lines as laid out
// (line heights rounded up, characters of fallback fonts included) fit the
// band and 0.9 of the button's width.
QFont fitLines(QFont font, const QStringList& lines, double buttonWidth, int lineLimit, int bandHeight)
{
    const int bandWidth = truncToInt(buttonWidth);
    const double maxWidth = 0.9 * buttonWidth;
    int points = kStartPoints;
    font.setPointSize(points);
    while (widestLine(QFontMetrics(font), lines) > maxWidth && points > kMinPoints) {
        --points;
        font.setPointSize(points);
    }
    if (QFontMetrics(font).height() > lineLimit)
        setFontHeight(font, lineLimit);
    const auto fits = [&] {
        const QRect laidOut = linesRect(font, lines, bandWidth, bandHeight);
        return laidOut.top() >= 0 && laidOut.bottom() < bandHeight
               && widestLine(QFontMetrics(font), lines) <= maxWidth;
    };
    if (fits())
        return font;
    // Whole pixels from here on, from the size reached downward.
    int pixels = pixelSizeOf(font);
    font.setPixelSize(std::max(1, pixels));
    while (!fits() && pixels > 1)
        font.setPixelSize(--pixels);
    return font;
}

} // namespace

MenuBarGeometry menuBarLayout(int clientHeight, bool relayShown)
{
    MenuBarGeometry g;
    const double H = clientHeight;
    g.margin = H * 0.005;
    g.buttonHeight = (H - 12 * g.margin) / 11;
    g.buttonWidth = g.buttonHeight * 167 / 102;
    for (int i = 0; i < kMenuSlotCount; ++i) {
        g.slotRects[i] = QRect(truncToInt(g.margin), truncToInt(g.margin + (g.buttonHeight + g.margin) * i),
                               truncToInt(g.buttonWidth), truncToInt(g.buttonHeight));
    }
    g.clientWidth = truncToInt(2 * g.margin + g.buttonWidth);
    const int t0 = g.slotRects[0].top();
    const int h0 = g.slotRects[0].height();
    g.dropHeight = t0 + (t0 + h0) * (relayShown ? 3 : 2);
    return g;
}

void fitMenuCaptionFont(QFont& font, const QString& text, double buttonWidth, int buttonHeight, double scale)
{
    int points = kStartPoints;
    font.setPointSize(points);
    while (QFontMetrics(font).horizontalAdvance(text) > 0.9 * buttonWidth && points > kMinPoints) {
        --points;
        font.setPointSize(points);
    }
    const int limit = scaledPixels(scale, buttonHeight * static_cast<long double>(0.35));
    if (QFontMetrics(font).height() > limit)
        setFontHeight(font, limit);
}

QRect menuCaptionBand(int buttonWidth, int buttonHeight, double topFactor)
{
    const int top = truncToInt(topFactor * buttonHeight);
    const int bottom = buttonHeight - qRound(kBottomMargin * buttonHeight);
    return QRect(0, top, buttonWidth, std::max(0, std::min(truncToInt(0.4 * buttonHeight), bottom - top)));
}

MenuCaptionFit fitMenuCaption(const QFont& font, const QString& text, double buttonWidth, int buttonHeight,
                              double topFactor, double scale)
{
    const int lineLimit = scaledPixels(scale, buttonHeight * static_cast<long double>(0.35));
    const QRect oneLineBand = menuCaptionBand(truncToInt(buttonWidth), buttonHeight, topFactor);
    QRect linesBand = oneLineBand;
    linesBand.setTop(std::min(oneLineBand.top(), truncToInt(kMenuGlyphBottom * buttonHeight)));
    MenuCaptionFit best;
    int bestPixels = 0;
    for (int lineCount = 1; lineCount <= kMaxLines; ++lineCount) {
        const QStringList lines = bestLines(font, text, lineCount);
        if (lines.isEmpty())
            break;
        const QRect band = lineCount == 1 ? oneLineBand : linesBand;
        const QFont fitted = fitLines(font, lines, buttonWidth, lineLimit, band.height());
        const int pixels = pixelSizeOf(fitted);
        // Fewer lines win a tie.
        if (lineCount == 1 || pixels > bestPixels) {
            best = {fitted, lines, band};
            bestPixels = pixels;
        }
    }
    return best;
}

QRect menuCaptionTextRect(const MenuCaptionFit& fit)
{
    return linesRect(fit.font, fit.lines, fit.band.width(), fit.band.height()).translated(fit.band.topLeft());
}

bool menuDropKeepsOpen(const QRect& panel, QPoint point)
{
    return panel.left() < point.x() && point.x() < panel.left() + panel.width() && panel.top() < point.y()
           && point.y() < panel.top() + panel.height();
}

} // namespace talvero
