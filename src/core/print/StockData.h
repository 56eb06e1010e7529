// One print snapshot: a pile record with the settings and the borehole log it
// is drawn under, and the depth window its report page shows. The graph
// window makes and owns the snapshots; the report preview reads them and
// moves their depth windows page by page.
#pragma once

#include "core/data/PInData.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"

#include <memory>
#include <vector>

struct TStockData {
    int miDepthStart = 0;
    int miDepthEnd = 2000;
    // Absent only when the snapshot was made without a record.
    std::unique_ptr<TPIn_Data> mpPileData;
    // A copy of the settings record: its lists share the line definitions and
    // pile records of the record it was copied from.
    TNVOXSetup mrSetup;
    TPIn_Histogram mrSoilColumn;
};

namespace talvero {

// Snapshots in printing order.
using StockList = std::vector<std::unique_ptr<TStockData>>;

} // namespace talvero
