#include "core/graph/DrawGraph.h"

void TDraw_Graph::ClearDataLines()
{
    for (const std::shared_ptr<TDraw_Line>& line : mLines) {
        if (line == nullptr)
            continue;
        const int id = line->mItemId;
        if (id < 600 || (id >= 700 && id <= 713)) {
            line->mPoints.clear();
            line->mLowerExtent = 0;
            line->mUpperExtent = 0;
            line->mAccumulatedTime = 0;
        }
    }
}
