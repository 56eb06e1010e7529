/*
 * Lays out and paints the four-column PPT graph onto a TDraw_Graph surface. pptGraphRects divides
 * the picture into title, unit, number and bottom rows and four pairs of depth strip and value
 * column; fitPptTitleHeight sizes the title font to those columns. drawPptGraphs paints in a fixed
 * order: background, grids, numbers, titles, units, depth captions, frames, data lines, then the
 * column frames again. It reads every axis and step through PptGraphAxes, so the tick steps in the
 * settings should be updated beforehand. The display mode decides what the middle columns and the
 * fourth column show.
 */
#include "core/ppt/PptGraphDrawing.h"

#include "core/platform/Catalogue.h"
#include "core/ppt/PptGraphAxes.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"

#include <QFontMetrics>
#include <algorithm>
#include <limits>
#include <vector>

namespace talvero {

namespace {

constexpr std::int32_t kWhite = 0xFFFFFF;
constexpr int kAlignRight = 1;
constexpr int kAlignCentre = 2;
// Line ids looked up in LinesPPT only for the unit captions.
constexpr int kForceItem = 700;
constexpr int kAugerTorqueItem = 701;
constexpr int kTimeItem = 703;
constexpr int kQcItem = 714;

// The estimated lists keep depths and values x 100; the window's depths and
// axis bounds are scaled up to them without overflowing.
int hundredfold(int v)
{
    // For example, 30,000,000 times 100 is 3e9, which clamps to INT_MAX instead of wrapping.
    const std::int64_t w = std::int64_t{v} * 100;
    return static_cast<int>(
        std::clamp<std::int64_t>(w, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

EdgeRect cell(const EdgeRect& across, const EdgeRect& down)
{
    // Takes left and right from one rectangle and top and bottom from the other: a column crossed
    // with a row.
    return {across.left, down.top, across.right, down.bottom};
}

class Painter {
public:
    // Only references are kept; a Painter must not outlive the surface, settings or state it was
    // given.
    Painter(TDraw_Graph& surface, const TNVOXSetup& settings, const PptDrawState& state)
        : g(surface), s(settings), st(state)
    {}

    void grid(const EdgeRect& r, PptAxis axis)
    {
        const PptColours& c = st.colours;
        // Each column is cleared to white before its lines, so no earlier drawing shows through.
        g.FillRect(r.left, r.top, r.right, r.bottom, kWhite);
        const GridRuns across = pptGridRuns(s, axis);
        const GridRuns down = pptDepthGridRuns(s, st.depthStart, st.depthEnd);
        const int w = r.right - r.left;
        const int h = r.bottom - r.top;
        // Minor lines go first so that major lines are painted over them where they coincide.
        vertical(r, across.minor, w, c.grid);
        horizontal(r, down.minor, h, c.grid);
        vertical(r, across.major, w, c.majorGrid);
        horizontal(r, down.major, h, c.majorGrid);
    }

    void scale(const EdgeRect& r, PptAxis axis, int textHeight)
    {
        const AxisRun run = pptScaleRun(s, axis);
        // Numbers are left out when the step is 0 or there are more numbers than pixels across the
        // cell.
        if (run.step <= 0 || !pptRunFits(run, r.right - r.left))
            return;
        g.DrawScaleX(r.left, r.top, r.right, r.bottom, run.start, run.end, run.step, st.colours.text,
                     textHeight);
    }

    void depthScale(const EdgeRect& r, int textHeight)
    {
        const int step = pptDepthNumberStep(s, st.depthStart, st.depthEnd);
        // For the fit test the window is cut to whole metres, while DrawScaleY gets the exact
        // fractional metres.
        const AxisRun metres{st.depthStart / 100, st.depthEnd / 100, step};
        if (step <= 0 || !pptRunFits(metres, r.bottom - r.top))
            return;
        g.DrawScaleY(r.left, r.top, r.right, r.bottom, st.depthStart / 100.0, st.depthEnd / 100.0, step,
                     st.colours.text, textHeight);
    }

    void frame(const EdgeRect& r)
    {
        g.DrawFrame(r.left, r.top, r.right, r.bottom, st.colours.frameOuter, st.colours.frameInner);
    }

    void text(const EdgeRect& r, const QString& t, int alignment, int height)
    {
        // An empty text, such as a missing unit caption, draws nothing.
        if (!t.isEmpty())
            g.DrawTextBox(r.left, r.top, r.right, r.bottom, t, alignment, st.colours.text, height);
    }

    TDraw_Graph& g;
    const TNVOXSetup& s;
    const PptDrawState& st;

private:
    void vertical(const EdgeRect& r, const AxisRun& run, int pixels, std::int32_t colour)
    {
        // A run denser than one line per pixel is skipped rather than painting the column solid.
        if (pptRunFits(run, pixels))
            g.DrawVertGrid(r.left, r.top, r.right, r.bottom, run.start, run.end, run.step, colour);
    }

    void horizontal(const EdgeRect& r, const AxisRun& run, int pixels, std::int32_t colour)
    {
        if (pptRunFits(run, pixels))
            g.DrawHorzGrid(r.left, r.top, r.right, r.bottom, run.start, run.end, run.step, colour);
    }
};

void drawLines(TDraw_Graph& g, const PptGraphRects& r, const TNVOXSetup& s, const TPIn_Histogram& soil,
               const PptDrawState& st)
{
    const int d = st.depthStart;
    const int e = st.depthEnd;
    const int w = s.LineWidth;
    // StartDepth goes to every line call, scaled by a hundred where the estimate marks are drawn.
    const int off = s.StartDepth;
    auto line = [&](const EdgeRect& c, int index, int from, int to) {
        g.DrawLine(c.left, c.top, c.right, c.bottom, index, from, to, d, e, w, off);
    };
    const EdgeRect& c4 = r[kColumn4];
    // The N axis bounds are scaled by 100 to match the values held in the soil blocks.
    const int nFrom = hundredfold(s.XSt_Sp);
    const int nTo = hundredfold(s.XEn_Sp);
    auto nValues = [&](int block) {
        g.DrawArrowMarks(c4.left, c4.top, c4.right, c4.bottom, soil.blocks[static_cast<std::size_t>(block)],
                         nFrom, nTo, hundredfold(d), hundredfold(e), st.colours.estimate, w,
                         hundredfold(off));
    };

    // Column 1 shows force in every mode; the mode decides the other three.
    line(r[kColumn1], kPptForceLine, s.XSt_Pr, s.XEn_Pr);
    switch (st.displayMode) {
    case kPptStandard: {
        line(r[kColumn2], kPptTimeLine, s.XSt_PT, s.XEn_PT);
        const EdgeRect& c3 = r[kColumn3];
        g.DrawNValueGraph(c3.left, c3.top, c3.right, c3.bottom, soil, kPptSoilIndexLine, d, e, w, off);
        // qc takes the place of the standard N block in column 4 when it is selected.
        if (st.valueSel == kPptShowQc)
            g.DrawArrowMarks3(c4.left, c4.top, c4.right, c4.bottom, kPptQcLine, nFrom, nTo, hundredfold(d),
                              hundredfold(e), st.colours.estimate, w, hundredfold(off));
        else
            nValues(kStandardNBlock);
        break;
    }
    case kPptBrisant:
        line(r[kColumn2], kPptAugerTorqueLine, s.XSt_Tr, s.XEn_Tr);
        line(r[kColumn3], kPptBrisantTimeLine, s.XSt_PT, s.XEn_PT);
        nValues(kBrisantNBlock);
        break;
    case kPptVantor: {
        line(r[kColumn2], kPptChuckTorqueLine, s.XSt_Tr, s.XEn_Tr);
        line(r[kColumn3], kPptVantorTimeLine, s.XSt_PT, s.XEn_PT);
        // One top and one bottom per soil layer of the settings, passed as parallel vectors.
        std::vector<int> tops;
        std::vector<int> bottoms;
        for (const Soil_Data& layer : s.GSoil_Data) {
            tops.push_back(layer.Top);
            bottoms.push_back(layer.Bottom);
        }
        g.DrawArrowMarks2(c4.left, c4.top, c4.right, c4.bottom, soil.blocks[kVantorNBlock], nFrom, nTo,
                          hundredfold(d), hundredfold(e), st.colours.estimate, w, hundredfold(off), tops,
                          bottoms);
        break;
    }
    // An unknown mode draws the force line only.
    default: break;
    }
}

} // namespace

PptGraphRects pptGraphRects(int width, int height, const PptTextMetrics& text)
{
    const int W = width;
    const int H = height;
    const int D = text.depthStrip;
    // Each strip-and-column pair gets a quarter of the width: W 800 with a strip of 40 gives
    // columns 160 wide.
    const int columnWidth = W / 4 - D;
    // The body starts below the title row and the two text rows, each t2 high.
    const int bodyTop = text.t1 + 2 * text.t2;
    const int bodyBottom = H - text.t2;
    PptGraphRects r;
    r[kTitleRow] = {0, 0, W - 1, text.t1};
    r[kUnitRow] = {0, text.t1, W - 1, text.t1 + text.t2};
    r[kNumberRow] = {0, text.t1 + text.t2, W - 1, bodyTop};
    r[kBottomRow] = {0, bodyBottom, W - 1, H};
    int left = 0;
    for (int i = 0; i < 4; ++i) {
        const int strip = kStrip1 + 2 * i;
        r[strip] = {left, bodyTop, left + D, bodyBottom};
        // The last column runs to W - 1 and takes up the rounding left by W / 4: for W 803 it
        // spans 640 to 802.
        const int columnRight = i == 3 ? W - 1 : left + D + columnWidth;
        r[strip + 1] = {left + D, bodyTop, columnRight, bodyBottom};
        left = columnRight;
    }
    return r;
}

int fitPptTitleHeight(const QFont& titleFont, const PptGraphRects& r, const std::array<QString, 4>& titles)
{
    // All four shrink together, each measured against its own column, so
    // that no title wraps down into the unit and number rows.
    int h = r[kTitleRow].bottom - r[kTitleRow].top;
    for (int i = 0; i < 4; ++i) {
        const EdgeRect& column = r[kColumn1 + 2 * i];
        // The smallest height over the four titles wins, so one height serves all titles.
        h = std::min(
            h, fitFontHeight(titleFont, h, titles[static_cast<std::size_t>(i)], column.right - column.left));
    }
    return h;
}

QString pptUnitCaption(const TNVOXSetup& settings, int itemId)
{
    const int index = TNVOXSetup::IndexOfLine(settings.LinesPPT, itemId);
    // A negative or past-the-end index gives an empty caption.
    if (index < 0 || index >= settings.LinesPPT.size())
        return {};
    const auto& line = settings.LinesPPT[index];
    // A missing line or unit also gives an empty caption, which text() then skips.
    if (!line || line->mUnit == nullptr)
        return {};
    return line->mUnit->GetLabel();
}

void drawPptGraphs(TDraw_Graph& surface, int width, int height, const PptGraphRects& r,
                   const TNVOXSetup& settings, const TPIn_Histogram& soil, const PptDrawState& state)
{
    Painter p(surface, settings, state);
    const bool standard = state.displayMode == kPptStandard;
    // The unit row's height also serves as the text height for numbers and captions.
    const int t2 = r[kUnitRow].bottom - r[kUnitRow].top;

    // The whole surface is cleared first, since areas outside the columns get no fill of their
    // own.
    surface.FillRect(0, 0, width, height, kWhite);

    p.grid(r[kColumn1], PptAxis::Force);
    if (standard) {
        // Standard mode shows time in column 2 and soil bands in column 3; the other modes show
        // torque, then time.
        p.grid(r[kColumn2], PptAxis::Time);
        p.grid(r[kColumn3], PptAxis::Bands);
    } else {
        p.grid(r[kColumn2], PptAxis::Torque);
        p.grid(r[kColumn3], PptAxis::Time);
    }
    p.grid(r[kColumn4], PptAxis::NValue);

    p.scale(cell(r[kColumn1], r[kNumberRow]), PptAxis::Force, t2);
    if (standard) {
        p.scale(cell(r[kColumn2], r[kNumberRow]), PptAxis::Time, t2);
    } else {
        p.scale(cell(r[kColumn2], r[kNumberRow]), PptAxis::Torque, t2);
        p.scale(cell(r[kColumn3], r[kNumberRow]), PptAxis::Time, t2);
    }
    p.scale(cell(r[kColumn4], r[kNumberRow]), PptAxis::NValue, t2);
    // Crossing each strip with column 1 gives the strip the body's top and bottom.
    for (int strip : {kStrip1, kStrip2, kStrip3, kStrip4})
        p.depthScale(cell(r[strip], r[kColumn1]), t2);

    for (int i = 0; i < 4; ++i)
        p.text(cell(r[kColumn1 + 2 * i], r[kTitleRow]), state.titles[static_cast<std::size_t>(i)],
               kAlignCentre, state.titleHeight);

    auto unit = [&](int column, int itemId) {
        p.text(cell(r[column], r[kUnitRow]), pptUnitCaption(settings, itemId), kAlignRight, t2);
    };
    unit(kColumn1, kForceItem);
    if (standard) {
        unit(kColumn2, kTimeItem);
        // A qc unit is shown only when qc is displayed; the N column gets no unit caption.
        if (state.valueSel == kPptShowQc)
            unit(kColumn4, kQcItem);
    } else {
        unit(kColumn2, kAugerTorqueItem);
        unit(kColumn3, kTimeItem);
    }

    for (int strip : {kStrip1, kStrip2, kStrip3, kStrip4}) {
        const EdgeRect bottom = cell(r[strip], r[kBottomRow]);
        // The "[m]" caption fills one text row at the top of the bottom row under each depth
        // strip.
        p.text({bottom.left, bottom.top, bottom.right, bottom.top + t2}, QStringLiteral("[m]"), kAlignRight,
               t2);
    }

    for (int i = 0; i < 4; ++i) {
        const EdgeRect& column = r[kColumn1 + 2 * i];
        p.frame(column);
        p.frame(cell(r[kStrip1 + 2 * i], column));
    }

    // Without a pile the grids, numbers and frames are still drawn, but no data.
    if (state.hasPile)
        drawLines(surface, r, settings, soil, state);

    // The columns are framed again after the data so that the frames lie over the data lines.
    for (int column : {kColumn1, kColumn2, kColumn3, kColumn4})
        p.frame(r[column]);
}

} // namespace talvero
