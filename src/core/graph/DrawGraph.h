// A drawing surface of the graph view and the graph lines it draws.
#pragma once

#include "core/graph/DrawLine.h"

#include <memory>
#include <vector>

class TDraw_Graph {
public:
    // Empties the lines that hold the current pile's data before a new pile;
    // comparison and reference lines (600 to 699) and 714 on keep their points.
    void ClearDataLines();

    // Addressed by position. A surface holds its own copies of the line
    // definitions; a print preview's surface may hold the same line objects as
    // the graph window's, so either surface may go first without the other's
    // lines dangling.
    std::vector<std::shared_ptr<TDraw_Line>> mLines;
};
