// The standard ground estimation from the press-in force alone: soil
// behaviour index Ic, SPT-N and qc against depth, taken from the difference
// between the force of first penetration and of re-penetration at one depth.
#pragma once

#include "core/data/LinePoint.h"
#include "core/soil/PInHistogram.h"

#include <vector>

class TDraw_Graph;
class TDraw_Line;
class TPIn_Data;
struct TNVOXSetup;

namespace talvero {

// Result points of the estimation in stroke order (ascending depth): depth
// in metres and Ic, SPT-N and qc at that depth.
struct StandardSeries {
    std::vector<double> z;
    std::vector<double> ic;
    std::vector<double> n;
    std::vector<double> qc;
};

// Writes the series, interpolated, at every point of the force line: one
// point each on line 714 (qc x 100 at depth x 100), 706 (Ic x 100) and 707
// (N x 100, valid when positive), and one block-1 entry in `nValues`. Depths
// outside the series get 0. Nothing is written for an empty series.
void writeStandardSeries(const StandardSeries& series, const std::vector<TLineData>& forcePoints,
                         TDraw_Line& line706, TDraw_Line& line707, TDraw_Line& line714, HGUnitList& nValues);

} // namespace talvero

// Appends the standard estimation of the record to PPT lines 706, 707 and 714
// and to the soil column's block-1 N values, at the depths of the main
// surface's force line (500). A pile name not in the pile table changes
// nothing; a tubular pile without its pipe dimensions only empties block 1.
void mfEstimateSoil(const TPIn_Data& record, const TNVOXSetup& settings, const TDraw_Graph& mainGraph,
                    TDraw_Graph& pptGraph, TPIn_Histogram& soil);
