/*
 * Places every panel, label and colour of the machine status panel for a client size, a language
 * and one of its two screens. Each layOut call builds a Pass. The Pass first derives a row unit
 * from the height under the title, plus a gap, a font base and a column width. It then lays out
 * screen 0 (standard rows 0 to 13, two inclination rows framing the posture pictures, and the time
 * row) or screen 1 (nine standard rows, the time row, and four mode rows with number boxes).
 * Labels are shrunk to fit by measuring their text with fonts the StatusLayout caches, and rows
 * laid out together then share the smallest fitted height. Colours and a per-language shift and
 * scaling are applied last.
 */
#include "core/app/StatusLayout.h"

#include "core/platform/Catalogue.h"

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace talvero {

namespace {

// The factors are double constants multiplied in extended precision, and a
// length becomes pixels by truncation toward zero.
constexpr long double ld(double factor)
{
    return static_cast<long double>(factor);
}

int px(long double value)
{
    // A NaN becomes 0, and values beyond int's range are clamped to its ends; otherwise the value
    // is truncated, so 12.9 gives 12 and -3.7 gives -3.
    const long double t = std::trunc(value);
    if (std::isnan(t))
        return 0;
    return static_cast<int>(
        std::clamp<long double>(t, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Screen 0, current values.
const QColor kNowNamePanel(255, 204, 102);
const QColor kNowForm(204, 102, 51);
const QColor kNowBorder(0, 0, 0);
// Screen 1, set values.
const QColor kSetNamePanel(153, 189, 255);
const QColor kSetForm(174, 201, 244);
const QColor kSetBorder(51, 102, 255);
const QColor kSetModeNamePanel(0, 104, 55);
// Both screens.
const QColor kValuePanel(0, 0, 0);
const QColor kDarkText(0, 0, 0);
const QColor kLightText(255, 255, 255);
const QColor kTimeNamePanel(51, 51, 51);
const QColor kBoxPanel(51, 51, 51);

// Row 19 is the time row on both screens: it shows no unit and has colours of its own.
constexpr int kTimeRow = 19;

QStringList linesOf(const QString& text)
{
    // Windows and Unix line ends both split. A text without a break is one line, and an empty text
    // is one empty line, so lineCount never returns 0.
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t.split(QLatin1Char('\n'));
}

class Pass {
public:
    Pass(StatusLayout& engine, const StatusLayoutInput& in) : mEngine(engine), mIn(in)
    {
        mK = statusFontFactor(in.languageBase);
        mS = statusTopShift(in.languageBase);
        StatusMetrics& m = mOut.metrics;
        const int h = in.client.height();
        const int w = in.client.width();
        m.titleHeight = px(ld(0.08) * h);
        const double titleFactor = in.languageBase == kLangChinese ? 0.7 : 1.0;
        m.titleFontHeight = px(ld(0.07) * h * ld(titleFactor));
        // Ten rows and eleven gaps of a tenth of a row fill the height under the title, which is
        // 10 + 11 × 0.1 = 11.1 units. A 1000 × 600 client gives a 48-high title, a unit of 552 /
        // 11.1 ≈ 49.73, a gap ≈ 4.97 and a font base ≈ 31.83.
        const long double u = (h - m.titleHeight) / ld(11.1);
        mT = m.titleHeight;
        mR = m.rowHeight = u;
        mG = m.gap = u * ld(0.1);
        mF = m.fontBase = u * ld(0.8) * ld(0.8);
        // Two columns share the width with three gaps. With the numbers above, the column is (1000
        // − 14.92) / 2 ≈ 492.54, and rightLimit, the left column's right end, is 497.
        mC = m.column = (w - 3 * mG) * ld(0.5);
        m.rightLimit = px(mG + mC);
        // The texts are copied before any placing, because fit and sizeUnit measure label.text.
        // Rows the screen never places keep their texts but stay unplaced.
        for (int r = 0; r < kStatusRows; ++r) {
            mOut.rows[r].name.text = in.names[r];
            mOut.rows[r].value.text = in.values[r];
            mOut.rows[r].unit.text = in.units[r];
        }
    }

    StatusPanelPlaces run()
    {
        if (mIn.mode == kStatusCurrentValues)
            layOutNow();
        else
            layOutSet();
        return mOut;
    }

private:
    // A font height as a multiple of the font base: 1.8 × 31.83 gives 57.
    int fontHeight(long double factor) const { return px(mF * ld(factor)); }

    // Fits a label's text into its width: from the label's font scaled to the
    // language the font shrinks one pixel at a time, but not below half the
    // label's height; a text still too wide there goes on two lines.
    void fit(StatusLabelPlace& label, bool removeMark)
    {
        label.wordWrap = false;
        // Only the first occurrence of the set mark is removed, so the measured width is that of
        // the text without it.
        if (removeMark && !mIn.setMark.isEmpty()) {
            const qsizetype at = label.text.indexOf(mIn.setMark);
            if (at >= 0)
                label.text.remove(at, mIn.setMark.size());
        }
        int height = scaledPixels(mK, label.fontHeight);
        const long double room = ld(0.98) * label.rect.width();
        const int half = label.rect.height() / 2;
        auto tooWide = [&] { return room < mEngine.textWidth(mIn.languageBase, height, label.text); };
        // The loop stops when the text fits, when the height has come down to half the label's
        // height, or at 1 pixel. A label 50 high therefore stops at 25 at the latest.
        while (tooWide()) {
            if (half >= height || height <= 1)
                break;
            --height;
        }
        // Wrapping is chosen only when the shrinking reached half the height and the text is still
        // too wide. A stop at 1 pixel with half below it never wraps.
        if (half >= height && tooWide())
            label.wordWrap = true;
        label.fontHeight = height;
        // mSmallest gathers the smallest fitted height over every fit of this pass. Only modeRows
        // resets it.
        if (mSmallest == 0 || mSmallest > height)
            mSmallest = height;
    }

    void sizeUnit(StatusLabelPlace& unit)
    {
        const int width = mEngine.textWidth(mIn.languageBase, unit.fontHeight, unit.text);
        // The unit's box is its widest line wide and its line count times its font height tall.
        unit.rect.setSize(QSize(width, StatusLayout::lineCount(unit.text) * unit.fontHeight));
    }

    void standardCell(int r)
    {
        StatusRowPlace& row = mOut.rows[r];
        const int column = r / 10;
        const int line = r % 10;
        row.panelsPlaced = true;
        row.namePanel = QRect(px(column * mC + mG), px(mG + (mR + mG) * line + mT), px(mC * ld(0.6)), px(mR));

        StatusLabelPlace& name = row.name;
        name.placed = true;
        // The name label is inset by a gap on the left and moved down by 5% of the panel height.
        name.rect = QRect(px(mG), px(row.namePanel.height() * ld(0.05)), px(row.namePanel.width() - mG),
                          row.namePanel.height());
        name.fontHeight = fontHeight(1.8);
        name.endEllipsis = true;
        name.alignment = Qt::AlignLeft;
        fit(name, true);

        row.valuePanel = QRect(row.namePanel.left() + row.namePanel.width(), row.namePanel.top(),
                               px(mC * ld(0.3)), px(mR));
        StatusLabelPlace& value = row.value;
        value.placed = true;
        value.rect = QRect(0, px(row.valuePanel.height() * ld(0.05)), px(row.valuePanel.width() - mG),
                           row.valuePanel.height());
        value.fontHeight = fontHeight(1.8);
        value.alignment = Qt::AlignRight;

        StatusLabelPlace& unit = row.unit;
        unit.placed = true;
        unit.alignment = Qt::AlignHCenter;
        unit.fontHeight = fontHeight(0.8);
        sizeUnit(unit);
        // The unit equal to topUnit is aligned to the top of the value panel; every other unit
        // sits on its bottom.
        const int top = unit.text == mIn.topUnit
                            ? row.valuePanel.top()
                            : row.valuePanel.top() + row.valuePanel.height() - unit.rect.height();
        unit.rect.moveTopLeft(QPoint(px(row.valuePanel.left() + mG + row.valuePanel.width()), top));
        // The first unit placed in the pass (row 0 on screen 0, row 5 on screen 1) sets the room
        // for every unit. At 1000 × 600, row 0's unit starts at 450, so units wider than 497 − 450
        // − 2 = 45 pixels shrink.
        if (mFirstUnitLeft < 0)
            mFirstUnitLeft = unit.rect.left();
        // A unit wider than the room right of the value cells shrinks, and
        // shrinks from its top left corner.
        while (mOut.metrics.rightLimit - mFirstUnitLeft - 2 < unit.rect.width() && unit.fontHeight > 1) {
            --unit.fontHeight;
            // The top chosen for bottom alignment is not recomputed, so a shrunken bottom-aligned
            // unit ends above the panel's bottom.
            sizeUnit(unit);
        }
    }

    // The two inclination rows of screen 0: name over the posture pictures,
    // value below them.
    void inclinationRow(int r)
    {
        StatusRowPlace& row = mOut.rows[r];
        // Row 14 starts at row 10's left and row 15 right after row 14's name panel, so row 14
        // must be laid out first. Both names take row 4's top, and both values take row 8's top.
        const StatusRowPlace& front = mOut.rows[14];
        const int top = mOut.rows[4].namePanel.top();
        const int left =
            r == 14 ? mOut.rows[10].namePanel.left() : front.namePanel.left() + front.namePanel.width();
        row.panelsPlaced = true;
        row.namePanel = QRect(left, top, px(mC * ld(0.5)), px(mR));

        StatusLabelPlace& name = row.name;
        name.placed = true;
        name.rect = QRect(0, px(row.namePanel.height() * ld(0.05)), px(row.namePanel.width() * ld(0.95)),
                          row.namePanel.height());
        name.fontHeight = fontHeight(1.8);
        name.endEllipsis = true;
        name.alignment = Qt::AlignHCenter;

        row.valuePanel = QRect(row.namePanel.left(), mOut.rows[8].namePanel.top(), px(mC * ld(0.3)), px(mR));
        StatusLabelPlace& value = row.value;
        value.placed = true;
        value.rect = QRect(0, px(row.valuePanel.height() * ld(0.05)), px(row.valuePanel.width() * ld(0.95)),
                           row.valuePanel.height());
        value.fontHeight = fontHeight(1.8);
        value.alignment = Qt::AlignRight;

        StatusLabelPlace& unit = row.unit;
        unit.placed = true;
        unit.alignment = Qt::AlignHCenter;
        unit.fontHeight = fontHeight(0.8);
        sizeUnit(unit);
        unit.rect.moveTopLeft(
            QPoint(px(row.valuePanel.left() + mG + row.valuePanel.width()), row.valuePanel.top()));

        fit(name, true);
        // The name takes the smallest height fitted so far, which includes rows 0 to 13 and, for
        // row 15, row 14 as well.
        name.fontHeight = mSmallest;
    }

    void timeRow()
    {
        StatusRowPlace& row = mOut.rows[kTimeRow];
        row.panelsPlaced = true;
        row.namePanel = QRect(px(mC + mG), px(mG + (mG + mR) * 9 + mT), px(mC * ld(0.5)), px(mR));
        StatusLabelPlace& name = row.name;
        name.placed = true;
        name.rect =
            QRect(0, px(row.namePanel.height() * ld(0.05)), row.namePanel.width(), row.namePanel.height());
        name.fontHeight = fontHeight(1.8);
        name.endEllipsis = true;
        name.alignment = Qt::AlignHCenter;

        row.valuePanel = QRect(row.namePanel.left() + row.namePanel.width(), row.namePanel.top(),
                               px(mC * ld(0.5)), px(mR));
        StatusLabelPlace& value = row.value;
        value.placed = true;
        value.rect =
            QRect(0, px(row.valuePanel.height() * ld(0.05)), row.valuePanel.width(), row.valuePanel.height());
        value.fontHeight = fontHeight(1.8);
        value.alignment = Qt::AlignHCenter;

        fit(name, true);
        // On screen 1 this shares the nine standard rows' smallest height, because modeRows resets
        // mSmallest only afterwards.
        name.fontHeight = mSmallest;
    }

    // The mode rows of screen 1: press-in mode, operation mode, auto mode and
    // auto extraction mode, with wider cells and gaps.
    void modeRows()
    {
        const long double g0 = mG;
        // The mode rows use a wider gap of one gap plus a fifth of a row.
        const long double gap = mG + mR / 5;
        // The mode rows share a size among themselves only, not with the rows placed before them.
        mSmallest = 0;
        for (int j = 0; j <= 3; ++j) {
            StatusRowPlace& row = mOut.rows[j];
            row.panelsPlaced = true;
            row.namePanel = QRect(px(g0), px(gap + (mR + gap) * j + mT), px(mC * ld(0.5)), px(mR));
            StatusLabelPlace& name = row.name;
            name.placed = true;
            name.rect = QRect(px(gap / 2), px(row.namePanel.height() * ld(0.05)),
                              px(row.namePanel.width() - gap / 2), row.namePanel.height());
            name.fontHeight = fontHeight(1.8);
            name.endEllipsis = true;
            name.alignment = Qt::AlignLeft;
            fit(name, true);

            const int nameRight = row.namePanel.left() + row.namePanel.width();
            StatusLabelPlace& value = row.value;
            value.placed = true;
            int valueLeft = 0;
            // Row 0's value starts right after its name and runs 1.5 columns plus a gap. Rows 1 to
            // 3 first leave 15% of a column for the mode-number box.
            if (j == 0) {
                row.valuePanel = QRect(nameRight, row.namePanel.top(), px(g0 + mC * ld(1.5)), px(mR));
                valueLeft = px(row.valuePanel.width() * ld(0.05));
            } else {
                row.valuePanel = QRect(px(mC * ld(0.15) + row.namePanel.left() + row.namePanel.width()),
                                       row.namePanel.top(), px(mC * ld(1.35) + g0), px(mR));
                valueLeft = px(gap / 2);
            }
            value.rect = QRect(valueLeft, px(row.valuePanel.height() * ld(0.05)),
                               px(row.valuePanel.width() - gap / 2), row.valuePanel.height());
            value.fontHeight = fontHeight(1.8);
            value.alignment = Qt::AlignLeft;
            // Only the press-in mode value in row 0 has the set mark removed.
            fit(value, j == 0);

            if (j >= 1) {
                StatusBoxPlace& box = mOut.boxes[j - 1];
                box.placed = true;
                // The box fills exactly the space between the name's end and the value's start; at
                // 1000 × 600 that is 323 − 250 = 73 pixels.
                box.panel = QRect(nameRight, row.namePanel.top(), row.valuePanel.left() - nameRight, px(mR));
                box.label.placed = true;
                box.label.rect =
                    QRect(0, px(box.panel.height() * ld(0.05)), box.panel.width(), box.panel.height());
                box.label.fontHeight = fontHeight(1.8);
                box.label.alignment = Qt::AlignHCenter;
            }
        }
        // Names and values of the four mode rows share the smallest of their eight fits.
        for (int j = 0; j <= 3; ++j) {
            mOut.rows[j].name.fontHeight = mSmallest;
            mOut.rows[j].value.fontHeight = mSmallest;
        }
    }

    void layOutNow()
    {
        for (int r = 0; r <= 13; ++r)
            standardCell(r);
        // Only the names were fitted, so only they share a height; the values keep 1.8 times the
        // font base.
        for (int r = 0; r <= 13; ++r)
            mOut.rows[r].name.fontHeight = mSmallest;
        inclinationRow(14);
        inclinationRow(15);

        const StatusRowPlace& front = mOut.rows[14];
        const int top = front.namePanel.top() + front.namePanel.height();
        // The border spans both inclination name panels, from under them to the top of row 14's
        // value panel. The two picture areas split it in halves, placed relative to the border.
        mOut.border =
            QRect(front.namePanel.left(), top, front.namePanel.width() + mOut.rows[15].namePanel.width(),
                  front.valuePanel.top() - top);
        const int half = mOut.border.width() / 2;
        mOut.picturesPlaced = true;
        mOut.frontBackPictures = QRect(0, 0, half, mOut.border.height());
        mOut.leftRightPictures = QRect(half, 0, half, mOut.border.height());

        timeRow();

        for (int r = 0; r < kStatusRows; ++r) {
            // Rows 16 to 18 are hidden on screen 0.
            mOut.rows[r].visible = r < 16 || r > 18;
            mOut.rows[r].unitVisible = mOut.rows[r].visible && r != kTimeRow;
        }
        colour(kNowNamePanel, kNowForm, kNowBorder);
        adjustForLanguage(0);
    }

    void layOutSet()
    {
        for (int r : {5, 6, 7, 8, 9, 15, 16, 17, 18})
            standardCell(r);
        for (int r : {5, 6, 7, 8, 9, 15, 16, 17, 18})
            mOut.rows[r].name.fontHeight = mSmallest;
        timeRow();
        // The border runs the full width from the title's bottom to one gap above row 5.
        mOut.border = QRect(0, mT, mIn.client.width(), px(mOut.rows[5].namePanel.top() - mG - mT));
        modeRows();

        for (int r = 0; r < kStatusRows; ++r) {
            // Row 4 and rows 10 to 14 are hidden on screen 1, which leaves room for the mode rows
            // and the border.
            mOut.rows[r].visible = r != 4 && (r < 10 || r > 14);
            mOut.rows[r].unitVisible = mOut.rows[r].visible && r != kTimeRow;
        }
        for (StatusBoxPlace& box : mOut.boxes) {
            box.visible = true;
            box.colour = kBoxPanel;
            box.label.colour = kLightText;
        }
        colour(kSetNamePanel, kSetForm, kSetBorder);
        // This must come after colour(), which paints every row's name panel alike.
        for (int r = 1; r <= 3; ++r)
            mOut.rows[r].nameColour = kSetModeNamePanel;
        // The mode rows keep their fitted value fonts.
        adjustForLanguage(4);
    }

    void colour(const QColor& namePanel, const QColor& form, const QColor& border)
    {
        // Every row is coloured, placed or not. The time row's own colours are then written over
        // these.
        for (StatusRowPlace& row : mOut.rows) {
            row.nameColour = namePanel;
            row.valueColour = kValuePanel;
            row.name.colour = kDarkText;
            row.value.colour = kLightText;
            row.unit.colour = kDarkText;
        }
        StatusRowPlace& time = mOut.rows[kTimeRow];
        time.nameColour = kTimeNamePanel;
        time.name.colour = kLightText;
        time.value.colour = kLightText;
        time.unit.colour = kLightText;
        mOut.formColour = form;
        mOut.borderColour = border;
    }

    void adjustForLanguage(int firstScaledValueRow)
    {
        for (int r = 0; r < kStatusRows; ++r) {
            StatusRowPlace& row = mOut.rows[r];
            // The names already got the language factor in fit, so here they are only moved, by mS
            // times their font height.
            if (row.name.placed)
                row.name.rect.translate(0, scaledPixels(mS, row.name.fontHeight));
            if (row.value.placed) {
                row.value.rect.translate(0, scaledPixels(mS, row.value.fontHeight));
                // Values from the given row on are scaled by the language factor. With 4, screen
                // 1's mode rows keep their fitted sizes; with 0, every screen 0 value is scaled.
                if (r >= firstScaledValueRow)
                    row.value.fontHeight = scaledPixels(mK, row.value.fontHeight);
            }
            if (row.unit.placed)
                row.unit.rect.translate(0, -scaledPixels(mS, row.unit.rect.height()));
        }
        for (StatusBoxPlace& box : mOut.boxes) {
            if (!box.label.placed)
                continue;
            // A box label's top is set rather than moved, so its earlier 5% offset is replaced.
            box.label.rect.moveTop(scaledPixels(mS, box.label.fontHeight));
            box.label.fontHeight = scaledPixels(mK, box.label.fontHeight);
        }
    }

    StatusLayout& mEngine;
    const StatusLayoutInput& mIn;
    StatusPanelPlaces mOut;
    double mK = 1.0;
    double mS = 0.0;
    int mT = 0;
    long double mR = 0;
    long double mG = 0;
    long double mF = 0;
    long double mC = 0;
    // 0 until the first fit of the pass.
    int mSmallest = 0;
    // -1 until the first standard cell places its unit.
    int mFirstUnitLeft = -1;
};

} // namespace

// Japanese and any other base get 1.0.
double statusFontFactor(int languageBase)
{
    switch (languageBase) {
    case kLangEnglish:
    case kLangPortuguese: return 0.95;
    case kLangChinese: return 0.7;
    default: return 1.0;
    }
}

// English and Portuguese get -0.1, Chinese -0.05, and any other base 0.
double statusTopShift(int languageBase)
{
    switch (languageBase) {
    case kLangEnglish:
    case kLangPortuguese: return -0.1;
    case kLangChinese: return -0.05;
    default: return 0.0;
    }
}

StatusPanelPlaces StatusLayout::layOut(const StatusLayoutInput& input)
{
    // Each call lays out from scratch in a fresh Pass; only the font cache carries over between
    // calls.
    return Pass(*this, input).run();
}

QFont StatusLayout::font(int languageBase, int cellHeight)
{
    // The key pairs the language's font family with a height of at least 1, so 0 and 1 share one
    // font.
    const QPair<QString, int> key(languageFontFamily(languageBase), std::max(1, cellHeight));
    auto it = mFonts.constFind(key);
    if (it != mFonts.constEnd())
        return *it;
    QFont f(key.first);
    setFontHeight(f, key.second);
    mFonts.insert(key, f);
    return f;
}

int StatusLayout::textWidth(int languageBase, int cellHeight, const QString& text)
{
    // An empty text measures 0 without building a font.
    if (text.isEmpty())
        return 0;
    const QFontMetrics metrics(font(languageBase, cellHeight));
    int widest = 0;
    // A multi-line text is as wide as its widest line.
    for (const QString& line : linesOf(text))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

int StatusLayout::lineCount(const QString& text)
{
    return static_cast<int>(linesOf(text).size());
}

} // namespace talvero
