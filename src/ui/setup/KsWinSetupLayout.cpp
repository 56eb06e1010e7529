// The proportional layout of the settings window: every size, position and
// font height follows from the client size and the language.
#include "ui/setup/KsWinSetup.h"

#include "core/app/SetupLayout.h"
#include "core/platform/CaptionFit.h"
#include "core/platform/Catalogue.h"
#include "ui/widgets/KsBtn.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <limits>

using namespace talvero;

namespace {

int textWidth(const QWidget* w, const QString& text)
{
    // Measures in the widget's current font, so callers set fonts before measuring; a label
    // measured before its setFont would be sized for the old font.
    return QFontMetrics(w->font()).horizontalAdvance(text);
}

// A label as wide as its text, at a place and height.
void placeLabel(QLabel* label, int left, int top, int height)
{
    // The label is 4 pixels wider than its text advance, and its height is the caller's row height
    // rather than the font's.
    label->setGeometry(left, top, textWidth(label, label->text()) + 4, height);
}

int right(const QWidget* w)
{
    // Right and bottom edges are one past the last pixel, so a neighbour placed at right(w) + gap
    // leaves exactly gap pixels between them.
    return w->x() + w->width();
}

int bottom(const QWidget* w)
{
    return w->y() + w->height();
}

int right(const TKsBtn* b)
{
    // Same sum for a TKsBtn, read through its own Left and Width accessors instead of QWidget
    // geometry.
    return b->Left() + b->Width();
}

// Sets the four edges through the button's own setters, so the layout can give a TKsBtn its box as
// four numbers like any widget.
void placeButton(TKsBtn* button, int left, int top, int width, int height)
{
    button->SetLeft(left);
    button->SetTop(top);
    button->SetWidth(width);
    button->SetHeight(height);
}

// The inner panel of a group box follows the group box rule.
void placePanel(QGroupBox* group, QWidget* panel, int title)
{
    // The panel sits 2 pixels in from the sides and bottom and 2 below the title band; a group
    // shorter than its title, say height 10 with title 12, gives 10 - 12 - 4 = -6, clamped to an
    // empty panel.
    panel->setGeometry(2, title + 2, std::max(0, group->width() - 4),
                       std::max(0, group->height() - title - 4));
}

// The width inside a scroll box beside its vertical bar; the box's own
// viewport is not laid out yet while the window is hidden.
int scrollClientWidth(const QScrollArea* box)
{
    // The bar's extent is always subtracted, so content is sized as if the bar were shown: a
    // 400-pixel box with a 17-pixel bar and a 1-pixel frame gives 400 - 17 - 2 = 381.
    return std::max(0, box->width() - box->style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                           - 2 * box->frameWidth());
}

void deselect(QComboBox* combo)
{
    // Only an editable combo has a line edit; for any other combo nothing is done. Clearing the
    // selection removes any highlight left on the edit text.
    if (combo->lineEdit())
        combo->lineEdit()->deselect();
}

// The width a button leaves its caption inside its frame.
int captionRoom(const QWidget* button)
{
    // Each side gives up a sixth of the height, at least 4 pixels: 120×30 leaves 120 - 10 = 110,
    // and 120×18 leaves 120 - 8 = 112.
    return std::max(0, button->width() - 2 * std::max(4, button->height() / 6));
}

// Buttons of a row share the largest font, at most the given one, at which
// each caption fits its button on one line.
void fitCaptions(std::initializer_list<QAbstractButton*> buttons, const QFont& font)
{
    // Starting at the int maximum lets the first button's room replace it; the narrowest button of
    // the row then sets the room every caption must fit.
    int room = std::numeric_limits<int>::max();
    QStringList texts;
    for (const QAbstractButton* b : buttons) {
        room = std::min(room, captionRoom(b));
        texts << b->text();
    }
    const QFont fitted = fitOneLine(font, texts, room);
    // The one fitted font goes on every button, including those whose caption would fit larger, so
    // the row keeps one size.
    for (QAbstractButton* b : buttons)
        b->setFont(fitted);
}

} // namespace

QFont TKsWin_Setup::mfFont(int height) const
{
    // Starts from the window's own font so family and style carry over and only the height
    // changes.
    QFont f = font();
    // Heights below 1, such as zero from a very small window, are raised to 1.
    setFontHeight(f, std::max(1, height));
    return f;
}

double TKsWin_Setup::mfFontFactor() const
{
    // The factor depends only on the language; the layouts use it as (1 - f) * side / 2 to shift
    // rows up or down.
    return setupFontFactor(mLangBase);
}

void TKsWin_Setup::FormResize()
{
    const int W = width();
    const int H = height();
    const SetupFrame frame = setupFrameLayout(W, H, mLangBase);

    // The header label spans the full width at the top, and the tab widget takes everything under
    // it; frame carries every metric from here on, keyed on the window size and mLangBase.
    mpnBigLabel->setGeometry(0, 0, W, frame.headerHeight);
    mpnBigLabel->setFont(mfFont(frame.headerFont));
    mpgSetupPage->tabBar()->setFont(mfFont(frame.tabFont));
    // The tab font is set before the tab height so the tab row is sized for text already in its
    // final font.
    mfSetTabHeight(frame.tabHeight);
    mpgSetupPage->setGeometry(0, frame.headerHeight, W, H - frame.headerHeight);

    for (const auto& [button, place] :
         {std::pair{mkbCancel, frame.cancel}, std::pair{mkbRegist, frame.regist}}) {
        // A fresh font per button, so raising one button to the floor never carries into the next.
        QFont captionFont = mfFont(frame.buttonCaptionFont);
        captionFont.setBold(true);
        // The window's share of a small screen would leave it unreadable.
        if (QFontInfo(captionFont).pixelSize() < kCaptionFloorPixels)
            captionFont.setPixelSize(kCaptionFloorPixels);
        button->SetCaptionFont(captionFont);
        placeButton(button, place.x(), place.y(), place.width(), place.height());
        QLabel* caption = button->GetCaptionLabel();
        // adjustSize must follow SetCaptionFont so the natural size handed to setupButtonCaption
        // is measured in the new font.
        caption->adjustSize();
        // The caption centres at 0.6 of the button, right of its picture; a
        // caption too long for the button is drawn smaller rather than cut.
        QRect area = setupButtonCaption(place.width(), place.height(), caption->width(), caption->height());
        const int leftLimit = place.width() / 4;
        // QRect::right() is the last pixel column, so right() >= width means the caption runs past
        // the frame. For a 200-wide button the fallback area spans columns 50 to 197, 148 pixels.
        if (area.left() < leftLimit || area.right() >= place.width()) {
            area.setLeft(leftLimit);
            area.setRight(place.width() - 3);
        }
        caption->setGeometry(area);
        button->SetCaptionFit(kCaptionFloorPixels);
    }

    mPageWidth = W;
    // The pages get what the header and tab row leave, never below zero: H = 600, header 60, tab
    // 30 gives 510.
    mPageHeight = std::max(0, H - frame.headerHeight - frame.tabHeight);
    for (QWidget* sheet : {mtsGrpDraw, mtsGrpShow, mtsBaCData, mtsPjSetup, mtsStsShow, mtsPPTAnal})
        sheet->resize(mPageWidth, mPageHeight);
    // Must be stored before the page layouts run, since each reads its metrics from mFrame and not
    // from the local frame.
    mFrame = frame;

    mfLayoutGrpDraw();
    mfLayoutGrpShow();
    mfLayoutBaCData();
    mfLayoutPjSetup();
    mfLayoutStsShow();
    mfLayoutPPTAnal();
}

void TKsWin_Setup::mfLayoutGrpDraw()
{
    const int t = mFrame.textHeight;
    const int b = mFrame.boxSide;
    const int title = mFrame.groupTitle;
    const double f = mfFontFactor();

    // mgbRange starts at 60% of the page only so its panel has a size while children are placed;
    // both are shrunk to their content further down.
    mgbRange->setFont(mfFont(title));
    mgbRange->setGeometry(0, 0, static_cast<int>(mPageWidth * 0.6), static_cast<int>(mPageHeight * 0.6));
    placePanel(mgbRange, mpnRange, title);
    const QFont text = mfFont(t);
    // Fonts are set before any sizeHint or textWidth below, which both depend on them.
    for (QWidget* w : std::initializer_list<QWidget*>{
             mlbVertAxis,       mlbHoriAxis,       mlbHoriAxisItem,   mlbHoriAxisCmpP,   mlbHoriAxisCmpT,
             mcbVertAxisST,     mlbVertAxisTo,     mcbVertAxisED,     mcbHoriAxisItemST, mcbHoriAxisItemTo,
             mcbHoriAxisItemED, mcbHoriAxisCmpPST, mcbHoriAxisCmpPTo, mcbHoriAxisCmpPED, mcbHoriAxisCmpTST,
             mcbHoriAxisCmpTTo, mcbHoriAxisCmpTED, mlbAutoScr,        mlbAutoRng,        mlbPenWidthThin,
             mlbPenWidthThick})
        w->setFont(text);

    // e, the combo's preferred height in the new font, is the row pitch; g = 3e is each combo's
    // width and l = 0.3e the gap: e = 24 gives g = 72 and l = 7.
    const int e = mcbVertAxisST->sizeHint().height();
    const int g = e * 3;
    const int l = static_cast<int>(e * 0.3);
    const std::array<QLabel*, 5> names{mlbVertAxis, mlbHoriAxis, mlbHoriAxisItem, mlbHoriAxisCmpP,
                                       mlbHoriAxisCmpT};
    // Rows three and four each add one more gap, so with e = 24 and l = 7 the tops are 0, 24, 48,
    // 79 and 110.
    const int tops[] = {0, e, 2 * e, 3 * e + l, 4 * e + 2 * l};
    int R = 0;
    for (int i = 0; i < 5; ++i) {
        // The first two labels are indented by l, the rest by 2l; R ends as the widest right edge,
        // so every combo column starts after the longest label.
        placeLabel(names[i], i < 2 ? l : 2 * l, tops[i], e);
        R = std::max(R, right(names[i]));
    }
    const std::array<std::array<QWidget*, 3>, 4> rows{
        {{mcbVertAxisST, mlbVertAxisTo, mcbVertAxisED},
         {mcbHoriAxisItemST, mcbHoriAxisItemTo, mcbHoriAxisItemED},
         {mcbHoriAxisCmpPST, mcbHoriAxisCmpPTo, mcbHoriAxisCmpPED},
         {mcbHoriAxisCmpTST, mcbHoriAxisCmpTTo, mcbHoriAxisCmpTED}}};
    // Label 1 has no combos of its own; the four combo rows align with labels 0, 2, 3 and 4.
    const int rowTops[] = {tops[0], tops[2], tops[3], tops[4]};
    for (int i = 0; i < 4; ++i) {
        rows[i][0]->setGeometry(R + l, rowTops[i], g, e);
        // The middle widget is sized for the ～ character plus 4, whatever text it actually holds.
        rows[i][1]->setGeometry(right(rows[i][0]) + l, rowTops[i],
                                textWidth(rows[i][1], QStringLiteral("～")) + 4, e);
        rows[i][2]->setGeometry(right(rows[i][1]) + l, rowTops[i], g, e);
        // The casts take the first and third entry of each row to be combo boxes.
        deselect(static_cast<QComboBox*>(rows[i][0]));
        deselect(static_cast<QComboBox*>(rows[i][2]));
    }
    const std::pair<TKsBtn*, QLabel*> autos[] = {{mkcAutoScr, mlbAutoScr}, {mkcAutoRng, mlbAutoRng}};
    for (int i = 0; i < 2; ++i) {
        // The two check rows start one gap under the last combo row and are e + l apart.
        const int rowTop = i * (l + e) + l + bottom(mcbHoriAxisCmpTED);
        // The box drops 0.4 of the height difference to sit near the row's middle: e = 24, b = 16
        // gives 3.2, so 3.
        placeButton(autos[i].first, l, static_cast<int>(rowTop + (e - b) * 0.4), b, b);
        placeLabel(autos[i].second, b + 2 * l, rowTop, e);
    }
    // The panel wraps its content plus a gap; the group adds 2 pixels per side, the title and 2
    // more, mirroring placePanel's insets, so its height is panel + title + 6.
    mpnRange->resize(right(mcbHoriAxisCmpTED) + l, bottom(mlbAutoRng) + l);
    mgbRange->resize(mpnRange->width() + 4, mpnRange->height() + 4 + title + 2);

    mgbHUnit->setFont(mfFont(title));
    // mgbHUnit sits one gap right of mgbRange with the same height; its 40% start width is cut to
    // the panel width plus 4 below.
    mgbHUnit->setGeometry(mgbRange->width() + l, 0, static_cast<int>(mPageWidth * 0.4), mgbRange->height());
    placePanel(mgbHUnit, mpnHUnit, title);
    mlbScalFact->setFont(text);
    // Both lists fill the panel height minus a gap, so they must follow placePanel, which gave the
    // panel its height.
    mlbScalFact->setGeometry(l, 0, static_cast<int>(g * 1.5), mpnHUnit->height() - l);
    mlvUnitName->setFont(text);
    mlvUnitName->setGeometry(right(mlbScalFact) + l, 0, 2 * g, mpnHUnit->height() - l);
    mpnHUnit->resize(right(mlvUnitName) + l, mpnHUnit->height());
    mgbHUnit->resize(mpnHUnit->width() + 4, mgbHUnit->height());

    mgbOther->setFont(mfFont(title));
    // Placed at the origin and moved under mgbRange only once its final size is known.
    mgbOther->setGeometry(0, 0, static_cast<int>(mPageWidth * 0.4), mgbRange->height());
    placePanel(mgbOther, mpnOther, title);
    const int s = b;
    for (QWidget* w : std::initializer_list<QWidget*>{mlbAveraging, mlbSampCnt, mcbSampCnt, mlbPenWidth})
        w->setFont(text);
    placeButton(mkcAverage, l, static_cast<int>((e - t) * 0.4), s, s);
    // The label shifts by (1 - f) * s / 2 plus the box's 0.4 offset: s = 16, f = 0.8, e = 24, t =
    // 14 gives 1.6 + 4 = 5.6, so 5.
    placeLabel(mlbAveraging, s + 2 * l, static_cast<int>((1 - f) * s / 2 + (e - t) * 0.4), e);
    placeLabel(mlbSampCnt, s + 2 * l, mlbAveraging->y() + s + l, e);
    mcbSampCnt->setGeometry(right(mlbSampCnt) + l, mlbSampCnt->y(), g, e);
    deselect(mcbSampCnt);
    // The pen-width heading is at least g wide and widens if its text needs more.
    mlbPenWidth->setGeometry(l, mlbSampCnt->y() + s + l,
                             std::max(g, textWidth(mlbPenWidth, mlbPenWidth->text()) + 4), e);
    const int thinTop = mlbPenWidth->y() + s + l;
    // The thin and thick boxes align with the averaging label, one step right of the averaging
    // box.
    placeButton(mkcThinWidth, mlbAveraging->x(), thinTop, s, s);
    placeLabel(mlbPenWidthThin, right(mkcThinWidth) + l, thinTop, e);
    placeButton(mkcThickWidth, mlbAveraging->x(), thinTop + s + l, s, s);
    placeLabel(mlbPenWidthThick, right(mkcThickWidth) + l, thinTop + s + l, e);
    const int otherWidth = std::max({right(mcbSampCnt), right(mlbPenWidthThin), right(mlbPenWidthThick)}) + l;
    // The height is the sample-count combo's bottom plus one heading row e, two box rows 2s and
    // four gaps.
    mpnOther->resize(otherWidth, bottom(mcbSampCnt) + e + 2 * s + 4 * l);
    mgbOther->resize(mpnOther->width() + 4, title + mpnOther->height() + l + 4);
    // mgbOther sits one gap under mgbRange, raised by a fifth of the title: bottom 300, l = 7,
    // title 20 gives 303.
    mgbOther->move(0, static_cast<int>(bottom(mgbRange) + l - 0.2 * title));
}

void TKsWin_Setup::mfLayoutGrpShow()
{
    // Bundles one list group's widgets; its field order differs from mfLayoutListGroup's
    // parameters, where backToDefault precedes the colour widgets, so the call names each field.
    struct ListGroup {
        QGroupBox* group;
        QWidget* panel;
        QLabel* shownHeading;
        QTreeWidget* shown;
        QLabel* availableHeading;
        QTreeWidget* available;
        std::array<QToolButton*, 5> moves;
        QLabel* colourHeading;
        QLabel* sample;
        QToolButton* modify;
        QToolButton* backToDefault;
    };
    const ListGroup groups[] = {
        {mgbItmGrpShow,
         mpnItmGrpShow,
         mlbItmSelLine,
         mlvItmSelLine,
         mlbItmSelList,
         mlvItmSelList,
         {msbtItmUp, msbtItmDw, msbtItmLShift, msbtItmRShift, msbtItmAShift},
         mlbItmColSamp,
         mstItmColSamp,
         msbtItmColCng,
         msbtItmShowDef},
        {mgbCmpGrpShow,
         mpnCmpGrpShow,
         mlbCmpSelLine,
         mlvCmpSelLine,
         mlbCmpSelList,
         mlvCmpSelList,
         {msbtCmpUp, msbtCmpDw, msbtCmpLShift, msbtCmpRShift, msbtCmpAShift},
         mlbCmpColSamp,
         mstCmpColSamp,
         msbtCmpColCng,
         msbtCmpShowDef},
    };
    // k is the group's slot: 0 at the top of the sheet, 1 from half the sheet height.
    for (int k = 0; k < 2; ++k) {
        const ListGroup& g = groups[k];
        mfLayoutListGroup(mtsGrpShow, k, g.group, g.panel, g.shownHeading, g.shown, g.availableHeading,
                          g.available, g.moves, g.backToDefault, g.colourHeading, g.sample, g.modify);
    }
}

void TKsWin_Setup::mfLayoutStsShow()
{
    // These lists have no colour column, so the three colour widgets are null and
    // mfLayoutListGroup skips them.
    mfLayoutListGroup(mtsStsShow, 0, mgbNowStsShow, mpnNowStsShow, mlbNowSelData, mlvNowSelData,
                      mlbNowSelList, mlvNowSelList,
                      {msbtNowUp, msbtNowDw, msbtNowLShift, msbtNowRShift, msbtNowAShift}, msbtNowShowDef,
                      nullptr, nullptr, nullptr);
    mfLayoutListGroup(mtsStsShow, 1, mgbSetStsShow, mpnSetStsShow, mlbSetSelData, mlvSetSelData,
                      mlbSetSelList, mlvSetSelList,
                      {msbtSetUp, msbtSetDw, msbtSetLShift, msbtSetRShift, msbtSetAShift}, msbtSetShowDef,
                      nullptr, nullptr, nullptr);

    const int b = mFrame.boxSide;
    const int u = static_cast<int>(b * 0.3);
    mgbSelMode->setFont(mfFont(mFrame.groupTitle));
    // Reads mgbNowStsShow's final width, so it must follow that group's mfLayoutListGroup call,
    // whose last step resizes the group.
    const int left = right(mgbNowStsShow) + u;
    // 90% of the width the lists leave, plus a gap: page 800 and left 500 give 270 + u.
    const int width = static_cast<int>((mPageWidth - left) * 0.9 + u);
    const int buttonHeight = b;
    mgbSelMode->setGeometry(left, mgbNowStsShow->y(), width, 6 * buttonHeight);
    const int panelHeight = static_cast<int>(buttonHeight * 4.7);
    // The panel is 4.7 buttons tall and pinned 2 pixels above the group's bottom, leaving the
    // upper 1.3 buttons for the title.
    pnSelMode->setGeometry(2, mgbSelMode->height() - panelHeight - 2, width - 4, panelHeight);
    const QFont text = mfFont(mFrame.textHeight);
    int top = 0;
    for (QToolButton* mode : {msbtStandard, msbtJet, msbtAug, msbtVantor}) {
        // The four buttons stack with no gap from the panel's top, each 90% of the group's width.
        mode->setGeometry(u, top, static_cast<int>(width * 0.9), buttonHeight);
        top += buttonHeight;
    }
    // The group takes what the lists leave; its longest mode name sets the
    // size all four are shown in.
    fitCaptions({msbtStandard, msbtJet, msbtAug, msbtVantor}, text);
}

// colourHeading and sample are tested separately; modify is used only when sample is non-null.
void TKsWin_Setup::mfLayoutListGroup(QWidget* sheet, int k, QGroupBox* group, QWidget* panel,
                                     QLabel* shownHeading, QTreeWidget* shown, QLabel* availableHeading,
                                     QTreeWidget* available, const std::array<QToolButton*, 5>& moves,
                                     QToolButton* backToDefault, QLabel* colourHeading, QLabel* sample,
                                     QToolButton* modify)
{
    const int b = mFrame.boxSide;
    const int t = mFrame.textHeight;
    const int title = mFrame.groupTitle;
    const double f = mfFontFactor();
    const int u = static_cast<int>(b * 0.3);
    // L, a quarter of the page width, is each list's width and the unit for the columns after
    // them.
    const int L = static_cast<int>(mPageWidth * 0.25);
    const int sheetHeight = sheet->height();
    const QFont text = mfFont(t);

    group->setFont(mfFont(title));
    // Group k starts k half-sheets down, shifted by (1 - f) * b / 2, at 48% of the sheet's height:
    // sheet 500 and k = 1 give top 250 plus the shift and height 240.
    group->setGeometry(0, static_cast<int>((1 - f) * b / 2 + sheetHeight * 0.5 * k), sheet->width(),
                       static_cast<int>(sheetHeight * 0.48));
    // Below the group's title also where the title is taller than a row.
    const int panelTop = std::max(b, QFontMetrics(group->font()).height()) + 2;
    panel->setGeometry(2, panelTop, group->width() - 4, std::max(0, group->height() - panelTop - 2));
    const int headingTop = static_cast<int>((1 - f) * b / 2);
    for (QWidget* w : std::initializer_list<QWidget*>{shownHeading, shown, availableHeading, available})
        w->setFont(text);
    // The move column lies between and before the lists: shown list at b + 2u, move buttons 2 to 4
    // at 3u + b + L, available list at 2b + L + 4u.
    placeLabel(shownHeading, b + 2 * u, headingTop, t + 4);
    placeLabel(availableHeading, b + L + b + 4 * u, headingTop, t + 4);
    if (colourHeading) {
        colourHeading->setFont(text);
        placeLabel(colourHeading, 2 * b + 2 * L + 5 * u, headingTop, t + 4);
    }
    // Lists start at y = b and fill the panel below the heading less two gaps, clamped at zero.
    const int listHeight = std::max(0, panel->height() - shownHeading->height() - 2 * u);
    shown->setGeometry(shownHeading->x(), b, L, listHeight);
    available->setGeometry(availableHeading->x(), b, L, listHeight);

    int side = b;
    // Three stacked buttons plus four gaps must fit the list height; if not, they shrink: b = 20,
    // u = 6 needs 84, so listHeight 60 gives side (60 - 24) / 3 = 12, and centre 4 keeps them
    // centred in the b-wide column.
    if (listHeight < 4 * u + 3 * b)
        side = std::max(1, (listHeight - 4 * u) / 3);
    const int centre = (b - side) / 2;
    for (int i = 0; i < 5; ++i) {
        moves[static_cast<std::size_t>(i)]->setFont(text);
        const int left = i < 2 ? u : 3 * u + b + L;
        // Buttons 0 and 1 fill rows 0 and 1 before the shown list; buttons 2 to 4 fill rows 0 to 2
        // between the lists, side apart with no gap.
        const int row = i < 2 ? i : i - 2;
        moves[static_cast<std::size_t>(i)]->setGeometry(left + centre, b + row * side, side, side);
    }
    const int afterList = right(available) + u;
    backToDefault->setFont(text);
    if (sample) {
        sample->setGeometry(afterList, b, static_cast<int>(L * 0.3), b);
        modify->setFont(text);
        modify->setGeometry(right(sample) + u, b, static_cast<int>(L * 0.5), b);
        // With a colour sample, back-to-default drops two rows, under the sample and modify;
        // without one it takes the first row.
        backToDefault->setGeometry(afterList, b + 2 * b, static_cast<int>(L * 0.8 + u), b);
        fitCaptions({modify}, text);
    } else {
        backToDefault->setGeometry(afterList, b, static_cast<int>(L * 0.8 + u), b);
    }
    fitCaptions({backToDefault}, text);
    // The panel wraps back-to-default's right edge, which is the rightmost widget in either
    // branch; the group then adds its insets.
    panel->resize(right(backToDefault) + u, b + listHeight + u);
    group->resize(panel->width() + 4, panelTop + panel->height() + 2);
}

void TKsWin_Setup::mfLayoutBaCData()
{
    // The scroll box fills the page; the content widget is sized at the end, and the box scrolls
    // when content is larger.
    msbBCData->setGeometry(0, 0, mPageWidth, mPageHeight);
    QWidget* content = msbBCData->widget();
    const int clientWidth = scrollClientWidth(msbBCData);
    const int clientHeight = mPageHeight;
    const int t = mFrame.textHeight;
    const int b = mFrame.boxSide;
    const int title = mFrame.groupTitle;
    const QFont text = mfFont(t);
    // Every label and line edit below the content widget takes the text font; the buttons get
    // theirs as caption fonts below.
    for (QWidget* w : content->findChildren<QWidget*>()) {
        if (qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w))
            w->setFont(text);
    }
    for (TKsBtn* button : {mkbOpenBase1, mkbClearBase1, mkbOpenBase2, mkbClearBase2}) {
        QFont captionFont = mfFont(t);
        button->SetCaptionFont(captionFont);
    }
    for (int i = 0; i < 5; ++i) {
        mkbOpenComp[static_cast<std::size_t>(i)]->SetCaptionFont(text);
        mkbClearComp[static_cast<std::size_t>(i)]->SetCaptionFont(text);
    }

    // C is the path edit's preferred height, o the button height of at least one box side, F =
    // 0.3C the gap; Lw fits the widest label, the alert label counting its box and a gap.
    const int C = medBasePath1->sizeHint().height();
    const int o = std::max(b, C);
    const int F = static_cast<int>(C * 0.3);
    const int Lw = std::max({textWidth(mlbBaseData1, mlbBaseData1->text()),
                             textWidth(mlbAlert1, mlbAlert1->text()) + C + F,
                             textWidth(mlbCompData1, mlbCompData1->text())})
                   + 4;

    // Label, path box, Open and Clear of one row.
    const auto pathRow = [&](QLabel* name, QLineEdit* path, TKsBtn* open, TKsBtn* clear, int top,
                             int groupWidth) {
        name->setGeometry(F, top, Lw, C);
        path->setGeometry(F + F + Lw, top, static_cast<int>(groupWidth * 0.8), o);
        // Buttons keep a 182:57 width-to-height ratio in integer arithmetic: o = 30 gives 5460 /
        // 57 = 95.
        const int buttonWidth = o * 182 / 57;
        // Both buttons are placed from the path box's full 80% right edge before it shrinks; the
        // shrink by two buttons and two gaps then leaves a gap F before Open and between Open and
        // Clear.
        placeButton(clear, right(path) - buttonWidth, top, buttonWidth, o);
        clear->GetCaptionLabel()->setGeometry(0, 0, buttonWidth, o);
        placeButton(open, clear->Left() - buttonWidth - F, top, buttonWidth, o);
        // Clear's caption fills its button, while Open's starts a quarter of the way in.
        open->GetCaptionLabel()->setGeometry(static_cast<int>(buttonWidth * 0.25), 0,
                                             buttonWidth - static_cast<int>(buttonWidth * 0.25), o);
        path->resize(std::max(0, path->width() - 2 * F - 2 * buttonWidth), o);
    };

    mgbBaseData->setFont(mfFont(title));
    mgbBaseData->setGeometry(F, 0, clientWidth, clientHeight / 2 - 2 * F);
    placePanel(mgbBaseData, mpnBaseData, title);
    struct Reference {
        QLabel* name;
        QLineEdit* path;
        TKsBtn* open;
        TKsBtn* clear;
        TKsBtn* alert;
        QLabel* alertLabel;
        QLabel* force;
        QLineEdit* forceValue;
        QLabel* forceUnit;
        QLabel* torque;
        QLineEdit* torqueValue;
        QLabel* torqueUnit;
    };
    const Reference references[] = {
        {mlbBaseData1, medBasePath1, mkbOpenBase1, mkbClearBase1, mkcAlert1, mlbAlert1, mlbAlert1P,
         medAlert1P, mlbAlert1Pu, mlbAlert1T, medAlert1T, mlbAlert1Tu},
        {mlbBaseData2, medBasePath2, mkbOpenBase2, mkbClearBase2, mkcAlert2, mlbAlert2, mlbAlert2P,
         medAlert2P, mlbAlert2Pu, mlbAlert2T, medAlert2T, mlbAlert2Tu},
    };
    // G is the running top; each reference takes three rows: path, alert with force, and torque.
    int G = 0;
    const int valueLabelWidth =
        std::max(textWidth(mlbAlert1P, mlbAlert1P->text()), textWidth(mlbAlert1T, mlbAlert1T->text())) + 4;
    for (const Reference& r : references) {
        pathRow(r.name, r.path, r.open, r.clear, G, mgbBaseData->width());
        const int rowB = G + C + F;
        // The alert box, t on a side, is centred in the C-high row by (C - t) / 2.
        const int boxLeft = F + (C - t) / 2;
        placeButton(r.alert, boxLeft, rowB + (C - t) / 2, t, t);
        placeLabel(r.alertLabel, boxLeft + F + C, rowB, C);
        // The force column starts 3F after the alert label, whose width follows its own text, so
        // the two references' force columns can differ.
        r.force->setGeometry(right(r.alertLabel) + 3 * F, rowB, valueLabelWidth, C);
        r.forceValue->setGeometry(right(r.force) + F, rowB, 3 * C, C);
        placeLabel(r.forceUnit, right(r.forceValue) + F, rowB, C);
        const int rowC = G + 2 * C + 2 * F;
        r.torque->setGeometry(r.force->x(), rowC, valueLabelWidth, C);
        r.torqueValue->setGeometry(r.forceValue->x(), rowC, 3 * C, C);
        placeLabel(r.torqueUnit, r.forceUnit->x(), rowC, C);
        G = rowC + C + F;
    }
    // Width and height come from the second reference's Clear button and torque unit label.
    mpnBaseData->resize(right(mkbClearBase2) + F, bottom(mlbAlert2Tu) + F);
    mgbBaseData->resize(mpnBaseData->width() + 4, mpnBaseData->height() + title + 4);

    mgbCompData->setFont(mfFont(title));
    // The comparison group sits directly under the base group, starting at half the client height
    // less two gaps.
    mgbCompData->setGeometry(F, bottom(mgbBaseData), clientWidth, clientHeight / 2 - 2 * F);
    placePanel(mgbCompData, mpnCompData, title);
    mpnCompData->resize(mpnCompData->width(), static_cast<int>(mgbCompData->height() - 4 - title * 0.75));
    const std::array<QLabel*, 5> names{mlbCompData1, mlbCompData2, mlbCompData3, mlbCompData4, mlbCompData5};
    const std::array<QLineEdit*, 5> paths{medCompPath1, medCompPath2, medCompPath3, medCompPath4,
                                          medCompPath5};
    for (int k = 0; k < 5; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // The five comparison rows are C + F apart from the panel's top.
        pathRow(names[i], paths[i], mkbOpenComp[i], mkbClearComp[i], (C + F) * k, mgbCompData->width());
    }
    mpnCompData->resize(right(mkbClearComp[4]) + F, mkbClearComp[4]->Top() + mkbClearComp[4]->Height() + F);
    mgbCompData->resize(mpnCompData->width() + 4, mpnCompData->height() + title + 4);
    // The content covers the wider group and ends a gap under the comparison group.
    content->resize(std::max(right(mgbBaseData), right(mgbCompData)), bottom(mgbCompData) + F);
}

void TKsWin_Setup::mfLayoutPjSetup()
{
    msbPjSetup->setGeometry(0, 0, mPageWidth, mPageHeight);
    QWidget* content = msbPjSetup->widget();
    const int t = mFrame.textHeight;
    // h, the box side plus 4, is the row height and q = 0.3h the gap.
    const int h = mFrame.boxSide + 4;
    const int q = static_cast<int>(h * 0.3);
    mtsPjSetup->setFont(mfFont(mFrame.groupTitle));
    const QFont text = mfFont(t);
    for (QWidget* w : content->findChildren<QWidget*>())
        w->setFont(text);

    const std::array<QLabel*, 12> captions{mpnPjName,  mpnCOName,  mpnMcnNum,  mpnWeather,
                                           mpnGndCut,  mpnTitle,   mpnProcess, mpnPileType,
                                           mpnPileLen, mpnPrInLen, mpnInitDep, mpnNotes};
    const std::array<QWidget*, 12> inputs{mcbPjName,     mcbCOName,     mcbMcnNum,     mcbWeather,
                                          mcbGndCut,     medTitle,      mcbProcess,    mcbPileType,
                                          medPileLenBox, medPrInLenBox, medInitDepBox, medNotes};
    // P covers every caption including the two weight captions placed elsewhere, so both caption
    // columns share one width; an underscore's width is added as spacing.
    int P = 0;
    for (QLabel* caption : captions)
        P = std::max(P, textWidth(caption, caption->text()));
    for (QLabel* caption : {mpnPileWei, mpnChuckWei})
        P = std::max(P, textWidth(caption, caption->text()));
    P += textWidth(mpnPjName, QStringLiteral("_"));

    const int clientWidth = scrollClientWidth(msbPjSetup);
    for (int n = 1; n <= 12; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        // Row n starts after n gaps and n - 1 rows: h = 24, q = 7 gives 7, 38, 69.
        const int top = n * q + (n - 1) * h;
        captions[i]->setGeometry(q, top, P, h);
        // Inputs stretch to the client width minus three gaps and the caption column.
        inputs[i]->setGeometry(P + 2 * q, top, std::max(0, clientWidth - 3 * q - P), h);
    }
    const std::array<std::array<QWidget*, 3>, 3> lengths{{{medPileLenBox, medPileLen, mlbPileLen},
                                                          {medPrInLenBox, medPrInLen, mlbPrInLen},
                                                          {medInitDepBox, medInitDep, mlbInitDep}}};
    for (const auto& row : lengths) {
        // Reads the top set by the loop above, so these rows must come after it; box and inner
        // edit share one 3h-wide rectangle.
        const int top = row[0]->y();
        row[0]->setGeometry(P + 2 * q, top, 3 * h, h);
        row[1]->setGeometry(P + 2 * q, top, 3 * h, h);
        placeLabel(static_cast<QLabel*>(row[2]), P + 2 * q + 3 * h + q, top, h);
    }
    const int half = clientWidth / 2;
    const std::array<std::array<QWidget*, 3>, 2> weights{
        {{mpnPileWei, medPileWei, mlbPileWei}, {mpnChuckWei, medChuckWei, mlbChuckWei}}};
    for (int k = 0; k < 2; ++k) {
        // The weight rows sit in the right half on the same tops as the pile-length and
        // press-in-length rows.
        const int top = (k == 0 ? mpnPileLen : mpnPrInLen)->y();
        weights[static_cast<std::size_t>(k)][0]->setGeometry(half, top, P, h);
        weights[static_cast<std::size_t>(k)][1]->setGeometry(half + q + P, top, 3 * h, h);
        placeLabel(static_cast<QLabel*>(weights[static_cast<std::size_t>(k)][2]), half + P + 2 * q + 3 * h,
                   top, h);
    }
    // The content is exactly the client width, so only vertical scrolling can occur.
    content->resize(clientWidth, bottom(mpnNotes) + q);
    for (QComboBox* combo : content->findChildren<QComboBox*>())
        deselect(combo);
}

void TKsWin_Setup::mfLayoutPPTAnal()
{
    msbPPTAnal->setGeometry(0, 0, mPageWidth, mPageHeight);
    QWidget* content = msbPPTAnal->widget();
    // S is the client width beside the bar less 5; the content is resized to S + 5 at the end.
    const int S = std::max(0, scrollClientWidth(msbPPTAnal) - 5);
    const int t = mFrame.textHeight;
    const int b = mFrame.boxSide;
    const int title = mFrame.groupTitle;
    const QFont text = mfFont(t);
    for (QWidget* w : mpnRangePPT->findChildren<QWidget*>())
        w->setFont(text);

    // The range group, built like the range group of the first page.
    mgbRangePPT->setFont(mfFont(title));
    const int e = mcbVertAxisSTPPT->sizeHint().height();
    const int g = e * 3;
    const int w = static_cast<int>(e * 0.3);
    const std::array<QLabel*, 6> names{mlbVertAxisPPT, mlbHoriAxisPPT,  mlbHoriAxisPrs,
                                       mlbHoriAxisTrq, mlbHoriAxisTime, mlbHoriAxisSPT};
    int R = 0;
    for (int i = 0; i < 6; ++i) {
        // The first three rows are e apart, the rest e + w apart: e = 24, w = 7 gives 0, 24, 48,
        // 79, 110, 141.
        const int top = i < 3 ? i * e : (i - 2) * (e + w) + 2 * e;
        placeLabel(names[static_cast<std::size_t>(i)], i < 2 ? w : 2 * w, top, e);
        R = std::max(R, right(names[static_cast<std::size_t>(i)]));
    }
    const std::array<std::array<QWidget*, 3>, 5> rows{
        {{mcbVertAxisSTPPT, mlbVertAxisToPPT, mcbVertAxisEDPPT},
         {mcbHoriAxisPrsST, mlbHoriAxisPrsTo, mcbHoriAxisPrsED},
         {mcbHoriAxisTrqST, mlbHoriAxisTrqTo, mcbHoriAxisTrqED},
         {mcbHoriAxisTimeST, mlbHoriAxisTimeTo, mcbHoriAxisTimeED},
         {mcbHoriAxisSPTST, mlbHoriAxisSPTTo, mcbHoriAxisSPTED}}};
    const std::array<QLabel*, 5> rowNames{mlbVertAxisPPT, mlbHoriAxisPrs, mlbHoriAxisTrq, mlbHoriAxisTime,
                                          mlbHoriAxisSPT};
    // Label 1 has no combos; each of the five rows takes its top from its label.
    for (std::size_t i = 0; i < 5; ++i) {
        const int top = rowNames[i]->y();
        rows[i][0]->setGeometry(R + w, top, g, e);
        rows[i][1]->setGeometry(right(rows[i][0]) + w, top, textWidth(rows[i][1], QStringLiteral("～")) + 4,
                                e);
        rows[i][2]->setGeometry(right(rows[i][1]) + w, top, g, e);
        deselect(static_cast<QComboBox*>(rows[i][0]));
        deselect(static_cast<QComboBox*>(rows[i][2]));
    }
    const std::pair<TKsBtn*, QLabel*> autos[] = {{mkcAutoScrPPT, mlbAutoScrPPT},
                                                 {mkcAutoRngPPT, mlbAutoRngPPT}};
    for (int i = 0; i < 2; ++i) {
        // The check rows continue under the last combo row at its own height plus a gap.
        const int top = (i + 1) * (mcbHoriAxisSPTST->height() + w) + mcbHoriAxisSPTST->y();
        placeButton(autos[i].first, mlbHoriAxisSPT->x(), top, b, b);
        placeLabel(autos[i].second, right(autos[i].first) + w, top, e);
    }
    // The group reaches two box sides and two gaps below the last check row's top, plus title and
    // insets.
    const int rangeHeight = 2 * b + mkcAutoRngPPT->Top() + 2 * w + title + 4;
    const int rangeWidth = std::max(right(mcbHoriAxisSPTED), right(mlbAutoRngPPT)) + 2 * w + 4;
    mgbRangePPT->setGeometry(0, 0, rangeWidth, rangeHeight);
    placePanel(mgbRangePPT, mpnRangePPT, title);

    // The soil group on the right, the unit group between.
    const int soilTitle = mLangBase == kLangPortuguese ? static_cast<int>(title * 0.85) : title;
    mgbGSoilPPT->setFont(mfFont(soilTitle));
    const int soilWidth = static_cast<int>(S * 0.32 - 2 * w);
    // The soil group, 32% of S less two gaps, ends one gap before S.
    mgbGSoilPPT->setGeometry(S - soilWidth - w, 0, soilWidth, rangeHeight);
    mgbHUnitPPT->setFont(mfFont(title));
    // The unit group fills between the range and soil groups less three gaps, at 70% of the range
    // group's height.
    mgbHUnitPPT->setGeometry(rangeWidth + w, 0, std::max(0, S - rangeWidth - soilWidth - 3 * w),
                             static_cast<int>(rangeHeight * 0.7));
    placePanel(mgbHUnitPPT, mpnHUnitPPT, title);
    // Each of the two lists takes half the panel less two gaps, clamped at zero.
    const int listWidth = std::max(0, static_cast<int>(mpnHUnitPPT->width() * 0.5 - 2 * w));
    mlbScalFactPPT->setFont(text);
    mlvUnitNamePPT->setFont(text);
    mlbScalFactPPT->setGeometry(w, 0, listWidth, std::max(0, mpnHUnitPPT->height() - w));
    mlvUnitNamePPT->setGeometry(right(mlbScalFactPPT) + w, 0, listWidth,
                                std::max(0, mpnHUnitPPT->height() - w));

    // The rows below.
    const int h = t + 4;
    const int q = static_cast<int>(h * 0.3);
    for (QWidget* row :
         std::initializer_list<QWidget*>{mpnHoleOpeAlt, medHoleOpeAlt, mlbHoleOpeAlt, mpnWatLv, medWatLv,
                                         mlbWatLv, mpnTestNo, mcbTestNo, mpnPileName, mcbPileName})
        row->setFont(text);
    int P = 0;
    for (QLabel* caption : {mpnTestNo, mpnPileName, mpnHoleOpeAlt, mpnWatLv})
        P = std::max(P, textWidth(caption, caption->text()));
    P += textWidth(mpnTestNo, QStringLiteral("_"));
    const int editLeft = rangeWidth + q + P + q;
    // Boxes start after the caption column and take 70% of the room up to the soil group.
    const int editWidth = std::max(0, static_cast<int>((mgbGSoilPPT->x() - (rangeWidth + q + P) - q) * 0.7));
    // The altitude and water-level rows stack under the unit group, in the column right of the
    // range group.
    int top = bottom(mgbHUnitPPT) + q;
    for (const auto& [caption, box, unit] : {std::tuple{mpnHoleOpeAlt, medHoleOpeAlt, mlbHoleOpeAlt},
                                             std::tuple{mpnWatLv, medWatLv, mlbWatLv}}) {
        caption->setGeometry(rangeWidth + q, top, P, h);
        box->setGeometry(editLeft, top, editWidth, h);
        placeLabel(unit, right(box) + q, top, h);
        top += h + q;
    }
    // The test-number and pile-name rows restart under the range group and span the full width.
    top = rangeHeight + q;
    for (const auto& [caption, combo] :
         {std::pair{mpnTestNo, mcbTestNo}, std::pair{mpnPileName, mcbPileName}}) {
        caption->setGeometry(q, top, P, h);
        combo->setGeometry(P + 2 * q, top, std::max(0, S - 3 * q - P), h);
        top += h + q;
    }
    deselect(mcbTestNo);

    // The tubular-pile panel under the pile names.
    mpnPPData->setGeometry(3 * q, bottom(mcbPileName), std::max(0, S - 4 * q), 2 * h + 2 * q);
    for (QWidget* child : mpnPPData->findChildren<QWidget*>())
        child->setFont(text);
    // P2 is at least 3h before the widest caption and an underscore are counted.
    int P2 = 3 * h;
    for (QLabel* caption : {mpnPPODiam, mpnPPThic, mpnPPDep, mpnPNumBit})
        P2 = std::max(P2, textWidth(caption, caption->text()));
    P2 += textWidth(mpnPPODiam, QStringLiteral("_"));
    // Two rows: one at 5% of the panel height, one a row and half a gap lower; the right pair
    // starts at half the width, boxes are 10% wide, and the last entry has no unit.
    const int firstTop = static_cast<int>(mpnPPData->height() * 0.05);
    const int secondTop = static_cast<int>(firstTop + h + q * 0.5);
    const int halfWidth = static_cast<int>(mpnPPData->width() * 0.5);
    const int boxWidth = static_cast<int>(mpnPPData->width() * 0.1);
    const std::tuple<QLabel*, QLineEdit*, QLabel*, int, int> tubular[] = {
        {mpnPPODiam, medPPODiam, mlbPPODiam, 0, firstTop},
        {mpnPPThic, medPPThic, mlbPPThic, 0, secondTop},
        {mpnPPDep, medPPDep, mlbPPDep, halfWidth, firstTop},
        {mpnPNumBit, medPNumBit, nullptr, halfWidth, secondTop},
    };
    for (const auto& [caption, box, unit, left, rowTop] : tubular) {
        caption->setGeometry(left, rowTop, P2, h);
        box->setGeometry(left + P2 + q, rowTop, boxWidth, h);
        if (unit)
            placeLabel(unit, right(box) + q, rowTop, h);
    }

    // The soil-layer input and grid.
    const int soilTop = soilTitle + 2;
    // The input panel takes the soil group's upper half; its widgets sit at fixed fractions of its
    // width and height.
    mpnGSoilPPTData->setGeometry(2, soilTop, std::max(0, mgbGSoilPPT->width() - 4),
                                 static_cast<int>(mgbGSoilPPT->height() * 0.5));
    const int Wd = mpnGSoilPPTData->width();
    const int Hd = mpnGSoilPPTData->height();
    for (QWidget* child : mpnGSoilPPTData->findChildren<QWidget*>())
        child->setFont(text);
    mlbStartDepth->setGeometry(static_cast<int>(Wd * 0.1), static_cast<int>(Hd * 0.05),
                               static_cast<int>(Wd * 0.3), h);
    mlbEndDepth->setGeometry(static_cast<int>(Wd * 0.5), static_cast<int>(Hd * 0.05),
                             static_cast<int>(Wd * 0.3), h);
    edSoilStart->setGeometry(static_cast<int>(Wd * 0.1), static_cast<int>(Hd * 0.23),
                             static_cast<int>(Wd * 0.3), h);
    edSoilEnd->setGeometry(static_cast<int>(Wd * 0.5), static_cast<int>(Hd * 0.23),
                           static_cast<int>(Wd * 0.3), h);
    Label3->setGeometry(static_cast<int>(Wd * 0.4), static_cast<int>(Hd * 0.23), static_cast<int>(Wd * 0.1),
                        h);
    cbSoilName->setGeometry(static_cast<int>(Wd * 0.1), static_cast<int>(Hd * 0.48),
                            static_cast<int>(Wd * 0.8), h);
    // For kLangPortuguese the add button starts fitting from 60% of the text height.
    const int addFont = mLangBase == kLangPortuguese ? static_cast<int>(t * 0.6) : t;
    mbtAdd->setGeometry(static_cast<int>(Wd * 0.1), static_cast<int>(Hd * 0.75), static_cast<int>(Wd * 0.3),
                        h);
    mbtDelete->setGeometry(static_cast<int>(Wd * 0.5), static_cast<int>(Hd * 0.75),
                           static_cast<int>(Wd * 0.3), h);
    fitCaptions({mbtAdd}, mfFont(addFont));
    fitCaptions({mbtDelete}, text);
    msgGSoilPPT->setFont(text);
    // The grid fills the soil group under the input panel, clamped at zero.
    msgGSoilPPT->setGeometry(2, bottom(mpnGSoilPPTData), std::max(0, mgbGSoilPPT->width() - 4),
                             std::max(0, mgbGSoilPPT->height() - bottom(mpnGSoilPPTData) - 2));
    msgGSoilPPT->verticalHeader()->setDefaultSectionSize(static_cast<int>(t * 1.15));
    // Columns take 20%, 20% and 50% of the input panel width; the fourth is zero-wide and hidden.
    const int columns[] = {static_cast<int>(Wd * 0.2), static_cast<int>(Wd * 0.2), static_cast<int>(Wd * 0.5),
                           0};
    for (int column = 0; column < 4; ++column)
        msgGSoilPPT->setColumnWidth(column, columns[column]);
    msgGSoilPPT->setColumnHidden(3, true);

    // The content spans the client width and ends a gap under the lower of the tubular panel and
    // the soil group.
    content->resize(S + 5, std::max(bottom(mpnPPData), bottom(mgbGSoilPPT)) + q);
}
