// The graph window's image: its layout into columns and bands, the redraw
// of every part of it, the data lines and alerts, the legend and the layer
// buttons.
#include "ui/graph/KsWinGraph.h"

#include "core/data/PInData.h"
#include "core/graph/DataLines.h"
#include "core/graph/DepthLabelDrawing.h"
#include "core/graph/GraphAxes.h"
#include "core/graph/GraphLegend.h"
#include "core/graph/GraphTexts.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Colour.h"
#include "core/platform/RepeatingTimer.h"
#include "ui/graph/GraphImage.h"
#include "ui/print/KsWinPreview.h"
#include "ui/widgets/FitLabel.h"
#include "ui/widgets/KsBtn.h"

#include <QLabel>
#include <QMetaObject>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace talvero;

namespace {

constexpr int kSoilTitleWidening = 30;
// Read in mfUpdateLegend as five consecutive catalogue ids, 2938 to 2942, one for each entry of
// kComparisonCaptions.
constexpr int kFirstComparisonCaption = 2938; // "COMP. 1" to "COMP. 5"
constexpr int kComparisonCaptions = 5;
constexpr int kNValueCircleRadius = 4;
constexpr int kNValueLineWidth = 2;
constexpr int kAlignRight = 1;
constexpr int kAlignCentre = 2;

// Used to make a title or unit caption's text as tall as its cell, so a band 24 high gets a text
// size of 24.
int heightOf(const EdgeRect& r)
{
    return r.bottom - r.top;
}

const QColor kLineDrawnText(Qt::black);
const QColor kLineHiddenText(150, 150, 150);

// Returns early when the label already has this colour, so the legend refresh on every full redraw
// does not call setPalette again for a caption that stays the same.
void setTextColour(QWidget* label, const QColor& colour)
{
    if (label->palette().color(QPalette::WindowText) == colour)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// Takes the colour as a packed value and turns it into a QColor through colourOf, and leaves the
// palette alone when that colour is already set.
void setPanelColour(QWidget* panel, std::int32_t colour)
{
    const QColor c = colourOf(colour);
    if (panel->palette().color(QPalette::Window) == c)
        return;
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, c);
    panel->setPalette(palette);
}

// Reads back what setPanelColour stored, so mfLayerMove can swap the colours of two samples
// without going back to the setup.
std::int32_t panelColour(const QWidget* panel)
{
    return colourValue(panel->palette().color(QPalette::Window));
}

} // namespace

// Marks the request as a whole redraw, so the queued call skips the live-rows path and always runs
// mfRedraw.
void TKsWin_Graph::mfScheduleRedraw()
{
    mbWholeRedrawAsked = true;
    mfScheduleLiveRedraw();
}

void TKsWin_Graph::mfScheduleLiveRedraw()
{
    // Only one queued call stands at a time: later requests while it waits add nothing but the
    // whole-redraw flag, which the single call then honours.
    if (mbRedrawPending)
        return;
    mbRedrawPending = true;
    // A redraw that runs before this turn comes clears the request, so the
    // queued call then finds nothing left to do.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!mbRedrawPending)
                return;
            // The cheap path is tried only when nothing asked for a whole redraw; a false return
            // from mfRedrawLiveRows means it could not redraw just the changed rows, and the full
            // redraw runs instead.
            if (mbWholeRedrawAsked || !mfRedrawLiveRows())
                mfRedraw();
        },
        Qt::QueuedConnection);
}

// Every value in this list is recorded by mfRedraw; mfRedrawLiveRows compares a fresh list with
// it, and any difference forces a full redraw. The pile's address is included so that a new record
// counts as a change. The resolution is rounded to thousandths, so 1.25 becomes 1250.
std::vector<long long> TKsWin_Graph::mfLiveRowsKey()
{
    // What the layout of the columns reads: the line captions' height and
    // the depth axis's width through their fonts.
    const TNVOXSetup& s = *mpSetup;
    const TPIn_Data* pile = mpPileData.get();
    return {mpnGraph->width(),
            mpnGraph->height(),
            miDepthStart,
            miDepthEnd,
            static_cast<long long>(qHash(mpLineBtns[0]->CaptionFont().key())),
            miCaptionHeight,
            static_cast<long long>(qHash(mimGraph->font().key())),
            mpBtnGram->IsDown() ? 1 : 0,
            mpBtnNGrp->IsDown() ? 1 : 0,
            miGraphMode,
            mpGraph->ExternalCanvas(),
            std::llround(mpGraph->Resolution() * 1000),
            mpGraph->GetBackColor(),
            mcArea,
            mcPlot,
            mcGridMajor,
            mcGridMinor,
            s.XSt_It,
            s.XEn_It,
            s.LineWidth,
            s.Average ? 1 : 0,
            s.SampNum,
            s.ShowTimeAxis ? 1 : 0,
            s.ShowWaterAxis ? 1 : 0,
            static_cast<long long>(reinterpret_cast<std::uintptr_t>(pile)),
            pile != nullptr ? pile->mStartDepth : 0,
            s.StartDepth};
}

bool TKsWin_Graph::mfRedrawLiveRows()
{
    // Live rows need a previous full redraw in item mode on the widget's own canvas, a pile, and
    // no visible preview.
    if (!mbLiveRowsValid || !mpPileData || (mpPreview && mpPreview->isVisible()))
        return false;
    // The label columns show the newest sample's time and water at every
    // frame, and frame the smallest and largest of them anew.
    if ((mpSetup->ShowTimeAxis && !mpPileData->mTimeLabels.empty())
        || (mpSetup->ShowWaterAxis && !mpPileData->mWaterLabels.empty()))
        return false;
    // The depth range is brought up to date first because miDepthStart and miDepthEnd are part of
    // the key, so a range that moved shows up as a key mismatch on the next line.
    mbInRedraw = true;
    mfUpdateDepthRange();
    mbInRedraw = false;
    if (mfLiveRowsKey() != mvLiveRowsKey)
        return false;
    // The plot box saved by the last full redraw; the key check above ensures that the layout it
    // came from has not changed.
    const EdgeRect plot = mrLiveRowsPlot;
    const LinePlots plots{plot, {}, miDepthStart, miDepthEnd};
    TDraw_Graph& g = *mpGraph;
    // Passing the previous frame's lines lets itemLinesToDraw build on them, and changedLineRows
    // then gives the pixel row span where the old and new lines differ.
    std::vector<DrawnLine> lines = itemLinesToDraw(g, *mpSetup, mpPileData.get(), plots, &mvLiveRowsLines);
    const std::optional<std::pair<int, int>> changed =
        changedLineRows(g, *mpSetup, *mpPileData, plots, mvLiveRowsLines, lines);
    // When no row span comes back, the whole image is redrawn instead.
    if (!changed)
        return false;
    // The request is cleared here, so a queued call that runs after this finds nothing to do.
    mbRedrawPending = false;
    ++miRedrawCount;
    ++miLiveRowsCount;
    // The lines' box as DrawLine clips them.
    const QRect box(g.Scale(plot.left + 1), g.Scale(plot.top), g.Scale(plot.right) - g.Scale(plot.left + 1),
                    g.Scale(plot.bottom) - g.Scale(plot.top));
    // The changed span is clamped to the line box: changed rows 40 to 900 in a box from 30 to 800
    // give 40 to 800.
    const int first = std::max(changed->first, box.top());
    const int last = std::min(changed->second, box.bottom());
    if (first <= last) {
        // Only this band is cleared. The rows limit is set before drawing and lifted right after,
        // because a limit left in place would clip the next full redraw's lines.
        g.ClearLineBox(QRect(box.left(), first, box.width(), last - first + 1));
        g.SetLineRows(std::pair{first, last});
        drawItemLines(g, *mpSetup, mpPileData.get(), plots, lines);
        g.SetLineRows(std::nullopt);
        // Only the redrawn rows are copied into the bitmap and repainted on screen.
        g.Compose(mimGraph->bitmap(), first, last);
        mimGraph->update(QRect(0, first, mimGraph->width(), last - first + 1));
    }
    // The new lines become the base for the next comparison, even when the clamped span was empty
    // and nothing was drawn.
    mvLiveRowsLines = std::move(lines);
    return true;
}

GraphColours TKsWin_Graph::mfColours() const
{
    return {mcArea, mcPlot, mcPlotP, mcPlotT, mcGridMinor, mcGridMajor, mcText};
}

GraphLayoutInput TKsWin_Graph::mfLayoutInput() const
{
    GraphLayoutInput in;
    in.width = mpnGraph->width();
    in.height = mpnGraph->height();
    in.lineCaption = captionFontHeight(mpLineBtns[0]->CaptionFont());
    in.caption = miCaptionHeight;
    in.w999 = depthAxisWidth(mimGraph->font(), miCaptionHeight);
    in.soil = mpBtnGram->IsDown();
    in.nValue = mpBtnNGrp->IsDown();
    in.graphMode = miGraphMode;
    return in;
}

GraphColumns TKsWin_Graph::mfLayoutColumns()
{
    return layoutGraphColumns(mfLayoutInput());
}

// Only the size and caption heights are set here; the column inputs that mfLayoutInput adds keep
// GraphLayoutInput's defaults.
GraphBands TKsWin_Graph::mfLayoutBands() const
{
    GraphLayoutInput in;
    in.width = mpnGraph->width();
    in.height = mpnGraph->height();
    in.lineCaption = captionFontHeight(mpLineBtns[0]->CaptionFont());
    in.caption = miCaptionHeight;
    return layoutGraphBands(in);
}

void TKsWin_Graph::mfDrawAxes(const EdgeRect& r, int kind)
{
    const GraphAxisState state{miDepthStart, miDepthEnd, miNMin, miNMax, miNStep};
    drawAxes(*mpGraph, r, kind, *mpSetup, state, mfColours());
}

void TKsWin_Graph::mfDrawAxisNumbers(const EdgeRect& r, int kind, int textSize)
{
    const GraphAxisState state{miDepthStart, miDepthEnd, miNMin, miNMax, miNStep};
    drawAxisNumbers(*mpGraph, r, kind, textSize, *mpSetup, state, mfColours());
}

void TKsWin_Graph::mfDrawFrame(const EdgeRect& r)
{
    mpGraph->DrawFrame(r.left, r.top, r.right, r.bottom, mcFrameOuter, mcFrameInner);
}

void TKsWin_Graph::mfDrawCaption(const EdgeRect& r, const QString& text, int alignment, int textSize)
{
    mpGraph->DrawTextBox(r.left, r.top, r.right, r.bottom, text, alignment, mcText, textSize);
}

void TKsWin_Graph::mfRedraw()
{
    // Clearing both flags makes a queued call that is still waiting do nothing. The stored lines
    // are emptied, and in item mode mfDrawLines fills them again.
    mbRedrawPending = false;
    mbWholeRedrawAsked = false;
    mvLiveRowsLines.clear();
    ++miRedrawCount;
    TDraw_Graph& g = *mpGraph;
    const int width = mpnGraph->width();
    const int height = mpnGraph->height();
    // The size is set before any Scale or ScaleRect call below, because those cells are scaled.
    g.SetHeight(height);
    g.SetWidth(width);
    mbInRedraw = true;
    mfUpdateDepthRange();
    mbInRedraw = false;

    const GraphLayoutInput layout = mfLayoutInput();
    const GraphColumns col = layoutGraphColumns(layout);
    const GraphBands band = layoutGraphBands(layout);
    // The caption height is the text size for axis numbers and for the depth unit.
    const int L = layout.caption;
    // cell scales a rectangle taken from a column and a band; depthCell passes the depth column
    // twice, so the rectangle covers the column's full height.
    auto cell = [&g](const EdgeRect& column, const EdgeRect& rows) { return g.ScaleRect(column, rows); };
    auto depthCell = [&g](const EdgeRect& column) { return g.ScaleRect(column, column); };
    // Titles and unit captions are as high as their cells.
    auto caption = [&](const EdgeRect& r, const QString& text, int alignment) {
        mfDrawCaption(r, text, alignment, heightOf(r));
    };

    // The background layer needs no clearing of its own: the fill of the
    // whole image below writes every pixel of it.
    g.ClearGridLayer();
    g.ClearLineLayer();
    g.ClearLayer4();
    g.ClearTextLayer();
    // The legend is rebuilt on every full redraw, before any line is drawn.
    mfUpdateLegend();
    g.FillRect(0, 0, width, height, mcArea);

    // "[m]" once, under the first depth axis.
    EdgeRect depthUnit = cell(col.depth1, band.bottom);
    // Trimmed to one caption height at the top of the bottom band.
    depthUnit.bottom = depthUnit.top + L;

    // Item mode has one plot with one depth axis. The other mode has force and torque plots with a
    // depth axis each and draws its lines through mfDrawLinesAlert. In both modes the frames are
    // drawn after the lines.
    if (miGraphMode == kItemGraphMode) {
        mfDrawAxes(col.plot1, kAxisItem);
        mfDrawAxisNumbers(cell(col.plot1, band.number), kAxisItem, L);
        mfDrawAxisNumbers(depthCell(col.depth1), kAxisDepth, L);
        caption(cell(col.plot1, band.title), mfMainGraphTitle(), kAlignCentre);
        caption(cell(col.plot1, band.unit), mfMainUnitCaption(), kAlignRight);
        mfDrawCaption(depthUnit, msDepthUnit, kAlignRight, L);
        mfDrawLines(col.plot1);
        mfDrawFrame(col.plot1);
        mfDrawFrame(depthCell(col.depth1));
    } else {
        mfDrawAxes(col.plot1, kAxisForce);
        mfDrawAxes(col.plot2, kAxisTorque);
        mfDrawAxisNumbers(cell(col.plot1, band.number), kAxisForce, L);
        mfDrawAxisNumbers(cell(col.plot2, band.number), kAxisTorque, L);
        mfDrawAxisNumbers(depthCell(col.depth1), kAxisDepth, L);
        mfDrawAxisNumbers(depthCell(col.depth2), kAxisDepth, L);
        caption(cell(col.plot1, band.title), mfMainGraphTitle(), kAlignCentre);
        caption(cell(col.plot2, band.title), mfTorqueGraphTitle(), kAlignCentre);
        caption(cell(col.plot1, band.unit), mfMainUnitCaption(), kAlignRight);
        caption(cell(col.plot2, band.unit), mfTorqueUnitCaption(), kAlignRight);
        mfDrawCaption(depthUnit, msDepthUnit, kAlignRight, L);
        mfDrawLinesAlert(col.plot1, col.plot2);
        mfDrawFrame(col.plot1);
        mfDrawFrame(col.plot2);
        mfDrawFrame(depthCell(col.depth1));
        mfDrawFrame(depthCell(col.depth2));
    }

    // The soil strip and the N-value strip are drawn only while their tool bar buttons are down.
    if (layout.soil) {
        mfDrawAxes(col.soil, kAxisSoil);
        mfDrawFrame(col.soil);
        EdgeRect title = cell(col.soil, band.title);
        title.left -= kSoilTitleWidening;
        title.right += kSoilTitleWidening;
        // A strip at the right edge keeps its title whole inside the image.
        const int overflow = title.right - g.Scale(width);
        if (overflow > 0) {
            // For example, a title ending at 1020 in an image scaled to 1000 gives an overflow of
            // 20, so the title moves 20 to the left and ends at 1000.
            title.left -= overflow;
            title.right -= overflow;
        }
        caption(title, mfSoilTitle(), kAlignCentre);
        mfDrawSoilColumn(col.soil);
    }
    if (layout.nValue) {
        mfDrawAxes(col.nValue, kAxisNValue);
        mfDrawFrame(col.nValue);
        mfDrawAxisNumbers(cell(col.nValue, band.number), kAxisNValue, L);
        caption(cell(col.nValue, band.title), mfNValueTitle(), kAlignCentre);
        mfDrawNValues(col.nValue);
    }

    // The label columns never leave the item graph's plot.
    if (miGraphMode == kItemGraphMode && mpPileData) {
        // The text layer's clip box is saved and later restored with its own width and height,
        // placed at the origin.
        const EdgeRect kept = g.TextClipBox();
        g.ClipTextLayer(g.ScaleRect(col.plot1, col.plot1));
        if (mpSetup->ShowTimeAxis)
            mfDrawTimeLabels(col.plot1);
        if (mpSetup->ShowWaterAxis)
            mfDrawWaterLabels(col.plot1);
        g.ClipTextLayer({0, 0, kept.right - kept.left, kept.bottom - kept.top});
    }
    // The font is left bold after the full redraw; the time and water label drawers set it to
    // regular before they draw.
    g.mFont.setBold(true);

    // With an external canvas the result is not copied into mimGraph here.
    if (g.ExternalCanvas() == 0) {
        // The image fills the panel.
        mimGraph->setGeometry(mpnGraph->rect());
        mimGraph->fitBitmap(mpnGraph->size());
        g.Compose(mimGraph->bitmap());
        mimGraph->refresh();
    }

    // The scroll bar stands beside the plots, as high as they are.
    const int plotTop = 2 * L + layout.lineCaption;
    const int plotHeight = height - layout.lineCaption - 1 - plotTop;
    msbGraph->setGeometry(mpnGraph->x() + mpnGraph->width(), mpnGraph->y() + plotTop + 1, msbGraph->width(),
                          std::max(plotHeight, 0));

    // A visible preview is redrawn along with the graph, so it matches the new image.
    if (mpPreview && mpPreview->isVisible())
        mpPreview->mfRedraw();

    // The key and plot box are saved only when the next live frame may reuse them: item mode, own
    // canvas, and a pile.
    mbLiveRowsValid = miGraphMode == kItemGraphMode && g.ExternalCanvas() == 0 && mpPileData;
    if (mbLiveRowsValid) {
        mvLiveRowsKey = mfLiveRowsKey();
        mrLiveRowsPlot = col.plot1;
    }
}

void TKsWin_Graph::mfUpdateLegend()
{
    // The number of entries decides how many line buttons, colour samples and legend rows are
    // shown; those beyond it are hidden and skipped.
    const std::vector<LegendEntry> entries = legendEntries(*mpSetup, miGraphMode);
    QStringList comparisonCaptions;
    for (int i = 0; i < kComparisonCaptions; ++i)
        comparisonCaptions.append(catalogueText(miLang, kFirstComparisonCaption + i));
    for (int i = 0; i < kLineButtonCount; ++i) {
        TKsBtn* button = mpLineBtns[i];
        const bool used = i < static_cast<int>(entries.size());
        button->SetVisible(used);
        mpColorSamples[i]->setVisible(used);
        mpnLgdCol[i]->setVisible(used);
        mlbLgdName[i]->setVisible(used);
        if (!used)
            continue;
        const LegendEntry& entry = entries[static_cast<std::size_t>(i)];
        // The item id placed in Tag is what mfLineButtonClick writes into the setup's checked
        // list.
        button->Tag = entry.itemId;
        // The button state is changed only when it differs from the entry's, and the caption below
        // is replaced only when its text changed.
        if (button->IsDown() != entry.shown)
            button->SetDown(entry.shown);
        // The caption of a line that is not drawn is greyed, whatever the
        // button's picture.
        setTextColour(button->GetCaptionLabel(), entry.shown ? kLineDrawnText : kLineHiddenText);
        const QString text = catalogueText(miLang, entry.captionId);
        if (button->Caption() != text)
            button->SetCaption(text);
        mlbLgdName[i]->setText(text);
        setPanelColour(mpColorSamples[i], entry.colour);
        // A long press on a comparison pile's button makes it a reference pile.
        button->TimedToggle = comparisonCaptions.contains(text);
    }
}

DepthLabelPlacement TKsWin_Graph::mfLabelPlacement(const EdgeRect& plot) const
{
    // Every label kind gets the same placement, with the plot colour behind its text.
    DepthLabelPlacement at{plot, mpSetup->StartDepth, miDepthStart, miDepthEnd, miDepthSpan, mfFontScale()};
    at.textBackground = mcPlot;
    return at;
}

void TKsWin_Graph::mfDrawTimeLabels(const EdgeRect& plot)
{
    if (!mpPileData || mpPileData->mTimeLabels.empty())
        return;
    mpGraph->mFont.setBold(false);
    drawDepthLabels(*mpGraph, mpPileData->mTimeLabels, DepthLabelKind::ElapsedTime, mfLabelPlacement(plot));
}

void TKsWin_Graph::mfDrawWaterLabels(const EdgeRect& plot)
{
    if (!mpPileData || mpPileData->mWaterLabels.empty())
        return;
    mpGraph->mFont.setBold(false);
    DepthLabelPlacement at = mfLabelPlacement(plot);
    // A text is taller than the half metre between a time label and a water
    // label: with both shown the water column stands left of the time column.
    if (mpSetup->ShowTimeAxis && !mpPileData->mTimeLabels.empty())
        at.rightInset = depthLabelColumnWidth(*mpGraph, mpPileData->mTimeLabels, at);
    drawDepthLabels(*mpGraph, mpPileData->mWaterLabels, DepthLabelKind::WaterVolume, at);
}

// Draws one layer per call, from index 0 to the layer count minus one; the result of each call is
// discarded.
void TKsWin_Graph::mfDrawSoilColumn(const EdgeRect& strip)
{
    if (mpSoilColumn == nullptr)
        return;
    const int layers = static_cast<int>(mpSoilColumn->Layers().size());
    for (int i = 0; i < layers; ++i)
        static_cast<void>(mpGraph->DrawSoilColumn(strip.left, strip.top, strip.right, strip.bottom,
                                                  *mpSoilColumn, i, miDepthStart, miDepthEnd,
                                                  mpGraph->GetBackColor()));
}

void TKsWin_Graph::mfDrawNValues(const EdgeRect& strip)
{
    if (mpSoilColumn == nullptr)
        return;
    mpGraph->DrawNValues(strip.left, strip.top, strip.right, strip.bottom, *mpSoilColumn, miDepthStart,
                         miDepthEnd, mpGraph->GetBackColor(), kNValueCircleRadius, kNValueLineWidth);
}

void TKsWin_Graph::mfLayerLClick(TKsBtn*)
{
    mfLayerMove(-1);
}

void TKsWin_Graph::mfLayerRClick(TKsBtn*)
{
    mfLayerMove(1);
}

// The left layer button's Tag holds the index of the selected line. moveSelectedId shifts it one
// place in the given direction and reports whether it moved. Tracking is turned off for the move,
// so a line-button click handled during it does not overwrite Tag.
void TKsWin_Graph::mfLayerMove(int direction)
{
    int k = mpBtnLayerL->Tag;
    const int before = k;
    mbTrackSelection = false;
    if (moveSelectedId(selectedIds(*mpSetup, miGraphMode), k, direction)) {
        mpBtnLayerL->Tag = k;
        // The two colour samples are swapped only when both the old and the new index name a line
        // button.
        if (std::max(before, k) < kLineButtonCount) {
            QWidget* a = mpColorSamples[before];
            QWidget* b = mpColorSamples[k];
            const std::int32_t colourA = panelColour(a);
            setPanelColour(a, panelColour(b));
            setPanelColour(b, colourA);
        }
    }
    // The balloons are cleared on every move, including one that did not happen, and the layout
    // and button pictures are then refreshed.
    if (mpPileData)
        mpPileData->ClearBalloons();
    FormResize();
    mfUpdateLegendButtons();
    mbTrackSelection = true;
}

void TKsWin_Graph::mfDrawLines(const EdgeRect& plot)
{
    // Kept for the live frames that follow.
    const LinePlots plots{plot, {}, miDepthStart, miDepthEnd};
    mvLiveRowsLines = itemLinesToDraw(*mpGraph, *mpSetup, mpPileData.get(), plots);
    drawItemLines(*mpGraph, *mpSetup, mpPileData.get(), plots, mvLiveRowsLines);
}

void TKsWin_Graph::mfDrawLinesAlert(const EdgeRect& forcePlot, const EdgeRect& torquePlot)
{
    CurveChoice curves{mpBtnCurveForce->IsDown(), mpBtnCurveTorque->IsDown(), mpBtnCurveTime->IsDown(),
                       false};
    // The chuck torque curve is used only when the torque curve is on and the pile uses chuck
    // torque.
    curves.chuck = curves.torque && usesChuckTorque(mpPileData.get());
    const WatchedLines watched = drawComparisonLines(
        *mpGraph, *mpSetup, mpPileData.get(), {forcePlot, torquePlot, miDepthStart, miDepthEnd}, curves);
    // The lines are always drawn, but alerts are checked only while recording; a condition that
    // applyAlertCondition accepts starts that curve's blink timer.
    if (!mbRecording)
        return;
    const AlertConditions alert = evaluateAlerts(*mpGraph, *mpSetup, watched);
    if (applyAlertCondition({mbAlertP, miBlinkP, mcPlotP}, alert.force))
        mtmAlertP->setEnabled(true);
    if (applyAlertCondition({mbAlertT, miBlinkT, mcPlotT}, alert.torque))
        mtmAlertT->setEnabled(true);
}

void TKsWin_Graph::mfChangeBackColor(RepeatingTimer* sender)
{
    if (sender == nullptr)
        return;
    if (mbRecording && mpBtnStop->IsEnabled()) {
        // Tag 0 is the force timer and tag 1 the torque timer; any other tag returns without a
        // redraw.
        if (sender->tag() == 0)
            alertTick({mbAlertP, miBlinkP, mcPlotP});
        else if (sender->tag() == 1)
            alertTick({mbAlertT, miBlinkT, mcPlotT});
        else
            return;
        mfRedraw();
        return;
    }
    // Once recording has ended or Stop is disabled, both timers stop, both alerts are cleared, and
    // the graph is redrawn in its normal colours.
    mtmAlertP->setEnabled(false);
    mtmAlertT->setEnabled(false);
    clearAlert({mbAlertP, miBlinkP, mcPlotP});
    clearAlert({mbAlertT, miBlinkT, mcPlotT});
    mfRedraw();
}
