// The estimation graphs drawn for a generated 40 m pile after the graph
// window's full estimation pass, probed by pixel: the soil-class bands, the
// red estimate polylines, the grids, and what stays empty.
#include "core/ppt/PptGraphDrawing.h"

#include "PptFixture.h"
#include "core/platform/Colour.h"
#include "core/ppt/PptGraphAxes.h"
#include "core/ppt/PptPasses.h"
#include "core/soil/FigureList.h"
#include "support/EstimationPile.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <set>

using namespace talvero;

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 800;
const QRgb kRed = qRgb(255, 0, 0);

struct DrawWorld : PptWorld {
    std::unique_ptr<TPIn_Data> pile = estimation_pile::makePile(4000);
    PptDrawState state;
    PptGraphRects rects{};
    QImage image{kWidth, kHeight, QImage::Format_RGB32};

    DrawWorld()
    {
        estimation_pile::setTubularPile(settings, 4000);
        settings.YEn_PA = 4000;
        settings.XEn_Pr = 600;
        settings.XEn_Tr = 100;
        EXPECT_TRUE(LoadFigureList(soil, figureListFileName(10000)));
        for (const auto& line : main->mLines) {
            if (line->ItemId() < 600)
                line->Build(*pile);
        }
        runFullPptPass(PptPassCause::FileOpened, *pile, settings, soil, *main, *ppt, works);
        updatePptTickSteps(settings);
        ppt->SetExternalCanvas(1);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        rects = pptGraphRects(kWidth, kHeight, measurePptText(font, 16));
        state.depthStart = 0;
        state.depthEnd = 4000;
        state.titles = {QStringLiteral("Force"), QStringLiteral("Time"), QStringLiteral("Soil"),
                        QStringLiteral("N")};
        state.titleHeight = 20;
        state.hasPile = true;
    }

    void draw()
    {
        image.fill(Qt::gray);
        QPainter painter(&image);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        painter.setFont(font);
        ppt->mCanvas = &painter;
        drawPptGraphs(*ppt, kWidth, kHeight, rects, settings, soil, state);
        ppt->mCanvas = nullptr;
    }

    // Pixels inside a rectangle, frames left out.
    int count(PptRect which, const std::function<bool(QRgb)>& match) const
    {
        const EdgeRect& r = rects[which];
        int n = 0;
        for (int y = r.top + 3; y < r.bottom - 3; ++y)
            for (int x = r.left + 3; x < r.right - 3; ++x)
                n += match(image.pixel(x, y)) ? 1 : 0;
        return n;
    }

    int countColour(PptRect which, QRgb colour) const
    {
        return count(which, [colour](QRgb p) { return p == colour; });
    }

    std::set<QRgb> classColours() const
    {
        std::set<QRgb> out;
        for (const TPIn_Figure& f : soil.figures) {
            if (f.kind == TPIn_Figure::PptColourClass)
                out.insert(colourOf(f.colour).rgb());
        }
        return out;
    }

    int bandPixels(PptRect which) const
    {
        const std::set<QRgb> classes = classColours();
        return count(which, [&](QRgb p) { return classes.count(p) != 0; });
    }

    // The lowest row of red in a column.
    int deepestRed(PptRect which) const
    {
        const EdgeRect& r = rects[which];
        for (int y = r.bottom - 3; y > r.top; --y)
            for (int x = r.left + 3; x < r.right - 3; ++x)
                if (image.pixel(x, y) == kRed)
                    return y;
        return -1;
    }
};

} // namespace

TEST(PptGraphDrawing, EachDisplayModeDrawsItsColumns)
{
    DrawWorld w;
    ASSERT_FALSE(w.ppt->mLines[kPptSoilIndexLine]->mPoints.empty());
    ASSERT_FALSE(w.soil.blocks[kStandardNBlock].second.empty());

    w.state.displayMode = kPptStandard;
    w.draw();
    // The whole image is painted, bands fill the soil-class column, the N
    // line is red in the fourth column only.
    EXPECT_EQ(w.image.pixel(kWidth - 1, kHeight - 1), qRgb(255, 255, 255));
    EXPECT_GT(w.bandPixels(kColumn3), 1000);
    EXPECT_EQ(w.bandPixels(kColumn4), 0);
    EXPECT_GT(w.countColour(kColumn4, kRed), 100);
    EXPECT_EQ(w.countColour(kColumn3, kRed), 0);
    // The force line in its own colour in column 1.
    const QRgb force = colourOf(w.ppt->mLines[kPptForceLine]->Def().mColour).rgb();
    EXPECT_GT(w.countColour(kColumn1, force), 100);

    w.state.valueSel = kPptShowQc;
    w.draw();
    EXPECT_GT(w.countColour(kColumn4, kRed), 100);

    w.state.displayMode = kPptBrisant;
    w.draw();
    EXPECT_EQ(w.bandPixels(kColumn3), 0);
    for (int line : {kPptAugerTorqueLine, kPptBrisantTimeLine}) {
        const QRgb colour = colourOf(w.ppt->mLines[line]->Def().mColour).rgb();
        EXPECT_GT(w.countColour(line == kPptAugerTorqueLine ? kColumn2 : kColumn3, colour), 100) << line;
    }

    // Vantor draws the N line only inside the ground layers (0 .. 10 m of 40).
    w.state.displayMode = kPptVantor;
    w.settings.GSoil_Data = {{0, 1000, QString(), 0, 25.0}};
    w.draw();
    EXPECT_EQ(w.bandPixels(kColumn3), 0);
    const EdgeRect& c4 = w.rects[kColumn4];
    const int tenMetres = c4.top + (c4.bottom - c4.top) / 4;
    ASSERT_FALSE(w.soil.blocks[kVantorNBlock].second.empty());
    EXPECT_GE(w.deepestRed(kColumn4), c4.top);
    EXPECT_LE(w.deepestRed(kColumn4), tenMetres + 3);
}

TEST(PptGraphDrawing, GridLinesFallOnTheSteps)
{
    DrawWorld w;
    w.state.hasPile = false;
    w.draw();
    // Lines crossing a row (or column) of a column, by colour: each line is a
    // run of one colour among white.
    auto runs = [&](bool across, PptRect which, int at, QRgb colour) {
        const EdgeRect& r = w.rects[which];
        int n = 0;
        bool inside = false;
        const int from = across ? r.left + 2 : r.top + 2;
        const int to = across ? r.right - 2 : r.bottom - 2;
        for (int i = from; i < to; ++i) {
            const bool hit = (across ? w.image.pixel(i, at) : w.image.pixel(at, i)) == colour;
            n += hit && !inside ? 1 : 0;
            inside = hit;
        }
        return n;
    };
    const QRgb grey = qRgb(0x80, 0x80, 0x80);
    const QRgb black = qRgb(0, 0, 0);
    // Force 0 .. 600 in steps of 100, black at 500.
    const int row = w.rects[kColumn1].top + 4;
    EXPECT_EQ(runs(true, kColumn1, row, grey), 4);
    EXPECT_EQ(runs(true, kColumn1, row, black), 1);
    // Time 0 .. 100 minutes: every 10 minutes, black at 50.
    EXPECT_EQ(runs(true, kColumn2, row, grey), 8);
    EXPECT_EQ(runs(true, kColumn2, row, black), 1);
    // N 0 .. 50 every 10, no major line inside.
    EXPECT_EQ(runs(true, kColumn4, row, grey), 4);
    // Depth 0 .. 40 m every metre, black every 5 m; the soil-class column has
    // no vertical lines.
    const int x = (w.rects[kColumn3].left + w.rects[kColumn3].right) / 2;
    EXPECT_EQ(runs(false, kColumn3, x, grey), 32);
    EXPECT_EQ(runs(false, kColumn3, x, black), 7);
    EXPECT_EQ(runs(true, kColumn3, row, grey) + runs(true, kColumn3, row, black), 0);
    // Without a pile the columns stay empty apart from the grids.
    EXPECT_EQ(w.bandPixels(kColumn3), 0);
    EXPECT_EQ(w.countColour(kColumn4, kRed), 0);
}

TEST(PptGraphDrawing, BandsTakeTheClassColoursOfTheSoilColumn)
{
    DrawWorld w;
    w.draw();
    std::map<int, int> before;
    for (const TPIn_Figure& f : w.soil.figures)
        if (f.kind == TPIn_Figure::PptColourClass)
            before[f.id] = w.countColour(kColumn3, colourOf(f.colour).rgb());
    const auto most = std::max_element(before.begin(), before.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    ASSERT_GT(most->second, 0);
    const int index = w.soil.FindFigure(most->first, TPIn_Figure::PptColourClass);
    const QRgb old = colourOf(w.soil.figures[static_cast<std::size_t>(index)].colour).rgb();
    w.soil.figures[static_cast<std::size_t>(index)].colour = 0x00FF00;
    w.draw();
    EXPECT_EQ(w.countColour(kColumn3, old), 0);
    EXPECT_EQ(w.countColour(kColumn3, qRgb(0, 255, 0)), most->second);
}

TEST(PptGraphDrawing, BadStepsMissingLinesAndClassesDrawWhatTheyCan)
{
    DrawWorld w;
    // Steps a settings file may hold: none draws a grid line or loops.
    for (int step : {0, -1, -100, 1}) {
        w.settings.XSc_Pr = w.settings.XSc_PT = w.settings.XSc_Sp = step;
        w.settings.YSc_PA = step;
        w.settings.XEn_Pr = step == 1 ? std::numeric_limits<int>::max() : 600;
        w.state.hasPile = false;
        w.draw();
        EXPECT_EQ(w.countColour(kColumn1, qRgb(0x80, 0x80, 0x80)), 0) << step;
        EXPECT_EQ(w.countColour(kColumn3, qRgb(0, 0, 0)), 0) << step;
    }
    // A class missing from the list leaves its bands empty; the others draw.
    DrawWorld v;
    v.draw();
    const int all = v.bandPixels(kColumn3);
    std::erase_if(v.soil.figures, [](const TPIn_Figure& f) {
        return f.kind == TPIn_Figure::PptColourClass && f.id != 1010 && f.id != 1011;
    });
    v.draw();
    EXPECT_LE(v.bandPixels(kColumn3), all);
    // Lines the surface does not hold and a settings list without the unit
    // lines draw nothing and no unit.
    v.ppt->mLines.resize(3);
    v.settings.LinesPPT.clear();
    v.state.valueSel = kPptShowQc;
    v.draw();
    EXPECT_EQ(v.countColour(kColumn4, kRed), 0);
    EXPECT_TRUE(pptUnitCaption(v.settings, 700).isEmpty());
}
