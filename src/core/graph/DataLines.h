// The data lines of the graph window's plots and the alerts raised against
// reference piles: which lines are drawn in which order and from which
// record, the smoothing applied for a drawing only, the alert lines shifted
// by their margins, the alert test of the pile being recorded and the blink
// of an alerted plot's background.
#pragma once

#include "core/graph/DrawGraph.h"

#include <QList>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class TPIn_Data;
struct TNVOXSetup;

namespace talvero {

inline constexpr std::int32_t kAlertColour = 0xD0A0FF; // light pink
inline constexpr std::int32_t kPlainPlotColour = 0xFFFFFF;
// Ticks a blink sequence lasts after its alert last arose anew.
inline constexpr int kBlinkTicks = 10;

// The item graph smooths every line but mode and set values.
bool smoothsInItemGraph(int itemId);

// While it lives, the line holds the points of one drawing: those that can
// show between two depths (of the line's own depths) when its points ascend
// by depth, all of them otherwise, averaged over the window when the window
// is above 0. The stored points come back when it ends.
class LineForDrawing {
public:
    LineForDrawing(TDraw_Line& line, int window, int depthFrom, int depthTo);
    // All points, averaged over the window.
    LineForDrawing(TDraw_Line& line, int window);
    ~LineForDrawing();
    LineForDrawing(const LineForDrawing&) = delete;
    LineForDrawing& operator=(const LineForDrawing&) = delete;

private:
    TDraw_Line* mLine = nullptr;
    std::vector<TLineData> mStored;
};

// The points from..to (index, to excluded) of the line's points as
// TDraw_Line::Smooth over the whole line would leave them.
std::vector<TLineData> smoothedPoints(const std::vector<TLineData>& points, std::size_t from, std::size_t to,
                                      int window);

// The comparison layout's curve toggles and the torque kind of the pile.
struct CurveChoice {
    bool force = true;
    bool torque = true;
    bool time = true;
    bool chuck = false; // chuck torque instead of auger torque
};

// Chuck torque is watched when the newest sample of the record is in one of
// the two rotary press-in modes (status flags 9 and 13).
bool usesChuckTorque(const TPIn_Data* current);

// The lines to draw in the comparison layout, in order: each shown id
// expanded into the reference or comparison pile's curves (time, torque,
// force, then the alert lines of a reference pile whose alert is on), then
// the current pile's curves on top. ids: the shown selected ids, last
// selected first.
QList<int> comparisonDrawList(const QList<int>& ids, int referenceCount, int comparisonCount,
                              const std::array<bool, 2>& alertOn, const CurveChoice& curves);

// The record a line of the comparison layout is drawn from: the current
// pile, a reference pile or a comparison pile; null when there is none.
const TPIn_Data* lineSource(int itemId, const TNVOXSetup& setup, const TPIn_Data* current);

// The margin an alert line is drawn and tested with, in the units of its
// values; 0 for any other line.
int alertMargin(int itemId, const TNVOXSetup& setup);

// Surface positions of the lines the alert test reads; -1 when not drawn.
struct WatchedLines {
    int force = -1;
    int torque = -1;
    std::array<int, 2> alertForce{-1, -1};
    std::array<int, 2> alertTorque{-1, -1};
};

// The plots and depth window a drawing goes to.
struct LinePlots {
    EdgeRect first;  // the item graph, or the force graph
    EdgeRect second; // the torque graph
    int depthStart = 0;
    int depthEnd = 2000;
};

// The current pile's shown item lines in the first plot, the first selected
// on top. Nothing without a record.
void drawItemLines(TDraw_Graph& surface, const TNVOXSetup& setup, const TPIn_Data* current,
                   const LinePlots& plots);

// Whether a line's points ascended by depth when it was last drawn, and
// where they were: a line that only took samples since (values change,
// points are added at the deep end) is checked from its old end on.
struct LineOrder {
    const TLineData* data = nullptr;
    std::size_t size = 0;
    std::int32_t front = 0;
    bool ascending = false;

    bool operator==(const LineOrder&) const = default;
};

// One item line as drawItemLines draws it: its place on the surface, its
// pen and the points of the drawing (those that can show, smoothed).
struct DrawnLine {
    int index = 0;
    std::int32_t colour = 0;
    double factor = 1.0;
    long double multiplier = 1.0;
    std::vector<TLineData> points;
    LineOrder order;

    bool operator==(const DrawnLine&) const = default;
};

// The item lines drawItemLines would draw now, in drawing order; none
// without a record. Sets each line's pen colour, as drawing does. before:
// the lines as last drawn, when nothing but live samples reached them since.
std::vector<DrawnLine> itemLinesToDraw(TDraw_Graph& surface, const TNVOXSetup& setup,
                                       const TPIn_Data* current, const LinePlots& plots,
                                       const std::vector<DrawnLine>* before = nullptr);
// Draws lines of itemLinesToDraw; their points are lent to the surface's
// lines for the drawing and come back.
void drawItemLines(TDraw_Graph& surface, const TNVOXSetup& setup, const TPIn_Data* current,
                   const LinePlots& plots, std::vector<DrawnLine>& lines);

// The device rows (first and last) where a drawing of the lines `after`
// differs from one of `before`, both of the same plots and settings: the
// rows of the points that differ and of the points before them, widened by
// the reach of the pen. Empty rows (first > last) when both draw the same;
// none when the lines drawn or their pens differ.
std::optional<std::pair<int, int>> changedLineRows(const TDraw_Graph& surface, const TNVOXSetup& setup,
                                                   const TPIn_Data& current, const LinePlots& plots,
                                                   const std::vector<DrawnLine>& before,
                                                   const std::vector<DrawnLine>& after);

// Reference, comparison and current lines in the force and torque plots, a
// line going to the torque plot when its unit is the torque unit. Returns
// where the lines the alert test reads are.
WatchedLines drawComparisonLines(TDraw_Graph& surface, const TNVOXSetup& setup, const TPIn_Data* current,
                                 const LinePlots& plots, const CurveChoice& curves);

struct AlertConditions {
    bool force = false;
    bool torque = false;
};

// Whether the newest value of the current force (torque) line lies above a
// reference pile's alert line at the same depth plus its margin. A missing
// value never raises an alert.
AlertConditions evaluateAlerts(const TDraw_Graph& surface, const TNVOXSetup& setup,
                               const WatchedLines& watched);

// The blink state of one plot: the condition held at the last evaluation,
// the ticks since it last arose anew and the plot's background.
struct AlertBlink {
    bool& alert;
    int& blink;
    std::int32_t& plotColour;
};

// After an evaluation while recording. An alert arising anew restarts the
// count of ticks and turns the plot pink unless a blink sequence still runs.
// True when the plot's timer is to run.
bool applyAlertCondition(AlertBlink state, bool condition);

// One timer tick while recording: pink on odd, white on even counts while
// the alert holds or its sequence runs; white and quiet after it.
void alertTick(AlertBlink state);

// Recording over: no alert and a white plot.
void clearAlert(AlertBlink state);

// A line of its own for each line the settings define, in the places the
// graph code addresses them by: on the main surface the item lines, then
// the comparison lines; on the PPT surface the PPT lines.
void addMainLines(TDraw_Graph& mainGraph, const TNVOXSetup& setup);
void addPptLines(TDraw_Graph& pptGraph, const TNVOXSetup& setup);

} // namespace talvero
