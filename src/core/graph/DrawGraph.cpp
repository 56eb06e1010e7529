#include "core/graph/DrawGraph.h"

using namespace talvero;

void TDraw_Graph::ClearDataLines()
{
    for (const std::shared_ptr<TDraw_Line>& line : mLines) {
        if (line == nullptr)
            continue;
        const int id = line->ItemId();
        if (id < 600 || (id >= 700 && id <= 713))
            line->ClearPoints();
    }
}
