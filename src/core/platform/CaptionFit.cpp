/*
 * Fits a caption into its label box by stepping the pixel size down from the font's own size to a
 * floor, trying the caption on one line and then on its best two-line break at each size. The
 * first size at which either fits wins. When none does, the floor size is used with a cut second
 * line or a single elided line. breaks lists the candidate splits, twoLines picks the one whose
 * longer line is narrowest, and fitOneLine runs the same downward size search for a row of
 * single-line texts sharing one size.
 */
#include "core/platform/CaptionFit.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>
#include <optional>

namespace talvero {

namespace {

bool isIdeographic(QChar c)
{
    const char16_t u = c.unicode();
    // Counted as ideographic: U+2E80 to U+9FFF (CJK radicals, punctuation, kana and unified
    // ideographs), compatibility ideographs, and halfwidth and fullwidth forms.
    return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF);
}

// Where the text may be broken: the two lines each break gives, trimmed.
QList<std::pair<QString, QString>> breaks(const QString& text)
{
    QList<std::pair<QString, QString>> out;
    // Starting at 1 gives every break a character before it; breaking at i puts text[i] first on
    // the second line. For example, "Save as" breaks at i = 4 into "Save" and "as" after trimming.
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar before = text[i - 1];
        const QChar after = text[i];
        const bool atSpace = after == QLatin1Char(' ');
        const bool afterMark = before == QLatin1Char('-') || before == QLatin1Char('/');
        // Not before closing punctuation such as "）" or "。".
        const bool ideographs = isIdeographic(before) && isIdeographic(after)
                                && !QStringLiteral("）」』。、・ー").contains(after);
        if (atSpace || afterMark || ideographs) {
            const QString first = text.left(i).trimmed();
            const QString second = text.mid(i).trimmed();
            // Breaks whose trimmed side is empty, as at leading or trailing spaces, are dropped.
            if (!first.isEmpty() && !second.isEmpty())
                out.push_back({first, second});
        }
    }
    return out;
}

// The break whose longer line is shortest, when both lines fit the width.
std::optional<QStringList> twoLines(const QFontMetrics& metrics, const QString& text, int width)
{
    std::optional<QStringList> best;
    int bestWidth = 0;
    for (const auto& [first, second] : breaks(text)) {
        const int w = std::max(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second));
        // Only a strictly narrower break replaces the best, so on a tie the earlier break in the
        // text is kept.
        if (w <= width && (!best || w < bestWidth)) {
            best = QStringList{first, second};
            bestWidth = w;
        }
    }
    return best;
}

} // namespace

CaptionFit fitCaption(const QFont& font, const QString& text, QSize box, int floorPixels)
{
    CaptionFit fit;
    fit.font = font;
    const int full = QFontInfo(font).pixelSize();
    // The floor never exceeds the font's own size: a 10-pixel font with floor 12 gets floor 10,
    // and the loop runs once.
    const int floor = std::min(floorPixels, full);
    for (int size = full; size >= floor; --size) {
        QFont f = font;
        f.setPixelSize(size);
        const QFontMetrics metrics(f);
        // A size too tall for even one line is skipped rather than ending the search, since a
        // smaller size may still fit.
        if (metrics.height() > box.height())
            continue;
        if (metrics.horizontalAdvance(text) <= box.width()) {
            fit.font = f;
            fit.lines = {text};
            return fit;
        }
        // Two lines need one line spacing plus one line height of room.
        if (metrics.lineSpacing() + metrics.height() <= box.height()) {
            if (const std::optional<QStringList> lines = twoLines(metrics, text, box.width())) {
                fit.font = f;
                fit.lines = *lines;
                return fit;
            }
        }
    }
    // Nothing fits: at the floor, on two lines where they fit in height,
    // the second then holding all that the first leaves, cut.
    QFont f = font;
    f.setPixelSize(floor);
    const QFontMetrics metrics(f);
    fit.font = f;
    fit.cut = true;
    const QList<std::pair<QString, QString>> options = breaks(text);
    if (metrics.lineSpacing() + metrics.height() <= box.height() && !options.isEmpty()) {
        // The longest first line that fits whole.
        for (auto it = options.crbegin(); it != options.crend(); ++it) {
            if (metrics.horizontalAdvance(it->first) <= box.width()) {
                fit.lines = {it->first, metrics.elidedText(it->second, Qt::ElideRight, box.width())};
                return fit;
            }
        }
    }
    // One elided line when two lines do not fit in height, the text has no break, or no first line
    // fits the width.
    fit.lines = {metrics.elidedText(text, Qt::ElideRight, box.width())};
    return fit;
}

QFont fitOneLine(const QFont& font, const QStringList& texts, int width, int floorPixels)
{
    const int full = QFontInfo(font).pixelSize();
    const int floor = std::min(floorPixels, full);
    QFont f = font;
    // The loop stops above the floor; the floor is then set whether or not the texts fit there.
    for (int size = full; size > floor; --size) {
        f.setPixelSize(size);
        const QFontMetrics metrics(f);
        if (std::all_of(texts.cbegin(), texts.cend(),
                        [&](const QString& text) { return metrics.horizontalAdvance(text) <= width; }))
            return f;
    }
    f.setPixelSize(floor);
    return f;
}

} // namespace talvero
