// An estimation report to draw in tests: a generated pile, settings with
// known axes, the estimation's lines on a surface, soil-class values at
// known depths and the estimated N values of the three methods.
#pragma once

#include "core/graph/DataLines.h"
#include "core/graph/DrawGraph.h"
#include "core/platform/Folders.h"
#include "core/print/PptReportPage.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/FigureList.h"
#include "core/soil/PInHistogram.h"
#include "support/GeneratedPile.h"

#include <QPainter>
#include <gtest/gtest.h>

struct PptReportFixture {
    // Soil behaviour index x 100 of the class bands, from 2 m to 6 m: class
    // 0 (up to 130), then 2 (up to 259), then 5 (above 359).
    static constexpr int kBandTop = 200;
    static constexpr int kBandBottom = 600;

    PptReportFixture()
    {
        setup.SetDefault(0);
        setup.XSt_Pr = 0;
        setup.XEn_Pr = 1000;
        setup.XSc_Pr = 20;
        setup.XSt_Tr = 0;
        setup.XEn_Tr = 100;
        setup.XSc_Tr = 5;
        setup.XSt_PT = 0;
        setup.XEn_PT = 60000;
        setup.XSc_PT = 1200;
        setup.XSt_Sp = 0;
        setup.XEn_Sp = 50;
        setup.XSc_Sp = 5;
        setup.LineWidth = 2;
        setup.StartDepth = 0;
        setup.Survey = QStringLiteral("Harbour wall");
        setup.TestNo = QStringLiteral("T-7");
        setup.TrialistsName = QStringLiteral("Ito");
        setup.McnName = QStringLiteral("Unit 4");
        setup.Proc = QStringLiteral("Standard");
        setup.HoleOpeAlt = 150;
        record = generated_pile::makePile(2500);
        record->mLatitude = 35.5;
        record->mLongitude = -139.25;
        record->mStartDateTime = 45000.5;
        EXPECT_TRUE(LoadFigureList(soil, QStringLiteral("bmplist_en.txt")));
        talvero::addPptLines(surface, setup);
        TDraw_Line& classes = *surface.mLines[6];
        for (int depth = kBandTop; depth < kBandBottom; ++depth) {
            const int value = depth < 300 ? 100 : depth < 450 ? 250 : 400;
            classes.mPoints.push_back({1, depth, value});
        }
        // N values x 100 at depths in hundredths of a centimetre: a line
        // from 5 at 1 m to 40 at 15 m, for each method.
        for (int block : {1, 2, 4}) {
            for (int m = 1; m <= 15; ++m)
                soil.blocks[static_cast<std::size_t>(block)].second.push_back(
                    {0, 0, m * 10000, (5 + (m - 1) * 35 / 14) * 100, 0, 0, 0, {}, {}});
        }
        surface.SetResolution(96);
        surface.SetBackColor(0xFFFFFF);
        surface.SetExternalCanvas(1);
    }

    talvero::PptReportSource source(bool withRecord = true) const
    {
        talvero::PptReportSource s;
        s.setup = &setup;
        s.record = withRecord ? record.get() : nullptr;
        s.soil = &soil;
        s.languageBase = 10000;
        s.logo = QImage(talvero::pathBeside(talvero::resourceFolder(), QStringLiteral("bmp/RLOGO1.png")));
        s.page = 0;
        s.pageCount = talvero::pptReportPageCount(talvero::pptRecordDepth(s.record), false);
        return s;
    }

    // The cells as the preview fits them with the default margins.
    talvero::ReportCells cells() const
    {
        talvero::ReportCells c = talvero::pptReportCells();
        talvero::shiftPptGraphCells(c, talvero::pptDisplayMode(setup));
        talvero::fitCellsToMargins(c, {7, 7, 7, 10}, {}, talvero::kCentreNone);
        return c;
    }

    // One page at 96 dpi.
    QImage render(const talvero::PptReportSource& s)
    {
        QImage page(talvero::kReportPageWidth + 1, talvero::kReportPageHeight + 1, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter canvas(&page);
        surface.mCanvas = &canvas;
        talvero::drawPptReportPage(surface, cells(), s, page.size());
        surface.mCanvas = nullptr;
        return page;
    }

    TNVOXSetup setup;
    std::unique_ptr<TPIn_Data> record;
    TPIn_Histogram soil;
    TDraw_Graph surface;
};
