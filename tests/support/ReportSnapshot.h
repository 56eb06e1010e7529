// A print snapshot of a generated pile for the report tests and benchmarks:
// the record, the default settings with the project texts filled in, the
// borehole log of its ground and the first page's depth window.
#pragma once

#include "core/print/StockData.h"
#include "core/soil/FigureList.h"

#include "GeneratedPile.h"

#include <QDateTime>
#include <memory>

namespace report_snapshot {

inline std::unique_ptr<TStockData> makeSnapshot(int depthCm,
                                                const QString& path = QStringLiteral("/piles/P-12.pilx"))
{
    auto shot = std::make_unique<TStockData>();
    shot->mpPileData = generated_pile::makePile(depthCm);
    TPIn_Data& record = *shot->mpPileData;
    record.mFilePath = path;
    record.mStartDateTime = 46368.375; // 12 December 2026, 09:00
    record.mChuckUpCount = 7;
    record.mChuckDownCount = 12;
    record.mLatitude = 35.5;
    record.mLongitude = 139.75;
    TNVOXSetup& setup = shot->mrSetup;
    setup.SetDefault(0);
    setup.XSt_It = 0;
    setup.XEn_It = 1000;
    setup.XSc_It = 100;
    setup.LineWidth = 2;
    setup.Title = QStringLiteral("Press-in Report");
    setup.OpeName = QStringLiteral("North Piling Ltd / J. Smith");
    setup.McnName = QStringLiteral("SP-150 / 0421");
    setup.PrjName = QStringLiteral("Harbour wall, section B");
    setup.Weather = QStringLiteral("Fine");
    setup.Remarks = QStringLiteral("Trial pile");
    setup.Proc = QStringLiteral("Water jet");
    setup.AugHead = QStringLiteral("Type 2");
    setup.PileType = QStringLiteral("Steel pipe 800");
    setup.PileLength = depthCm + 200;
    setup.PInLength = depthCm;
    setup.StartDepth = 0;
    setup.ShowTimeAxis = true;
    setup.ShowWaterAxis = true;
    // The English soil patterns beside the program; without them the log
    // draws its layers empty.
    static_cast<void>(LoadFigureList(shot->mrSoilColumn, QStringLiteral("bmplist_en.txt")));
    generated_pile::addBoreholeLog(shot->mrSoilColumn);
    auto& layers = shot->mrSoilColumn.Layers();
    const char* groups[] = {"Made ground (fill)", "Soft clay", "Sand", "Silt", "Dense gravel"};
    const char* notes[] = {"Brown, loose, with brick pieces", "Grey, soft, high water content",
                           "Fine to medium, dense", "Dark grey, firm", "Well graded, very dense"};
    for (std::size_t i = 0; i < layers.size() && i < 5; ++i) {
        layers[i].descriptionLines = {QString::fromLatin1(groups[i])};
        layers[i].commentLines = {QString::fromLatin1(notes[i])};
    }
    shot->miDepthStart = 0;
    shot->miDepthEnd = 2000;
    return shot;
}

} // namespace report_snapshot
