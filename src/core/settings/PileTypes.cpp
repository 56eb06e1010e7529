/*
 * Holds the built-in sheet-pile table and turns a pile row's text into a Pile_Data entry with
 * derived areas. AddPileType reads eight numbers and appends one entry. SetPipePile overwrites the
 * tubular entry at kPipePileIndex from its dimensions.
 */
#include "core/settings/PileTypes.h"

#include "core/platform/IniFile.h"
#include "core/platform/Numbers.h"
#include "core/settings/NVOXSetup.h"

#include <cmath>
#include <numbers>

using namespace talvero;

const std::array<PileTableRow, kPileTableRows>& talvero::builtInPileTable()
{
    // Built once on first use; the last row is the steel pipe pile with all-zero numbers.
    static const std::array<PileTableRow, kPileTableRows> table{{
        {"SP-IA", "400,85,8,4521,30800,1210,35.5,0.68"},
        {"SP-II", "400,100,10.5,6118,36506,1330,48,0.62"},
        {"SP-III", "400,125,13,7642,42854,1440,60,0.6"},
        {"SP-IV", "400,170,15.5,9699,55537,1610,76.1,0.57"},
        {"SP-IIA", "400,120,9.2,5501,40404,1290,43.2,0.61"},
        {"SP-IIIA", "400,150,13.1,7440,47926,1420,58.4,0.6"},
        {"SP-IVA", "400,185,16.1,9421,54646,1520,74,0.6"},
        {"SP-VL", "500,200,24.3,13380,75237,1750,105,0.7"},
        {"SP-VIL", "500,225,27.6,15300,80458,1830,120,0.68"},
        {"SP-IIw", "600,130,10.3,7870,68959,1710,61.8,0.88"},
        {"SP-IIIw", "600,180,13.4,10390,91076,1900,81.6,0.81"},
        {"SP-IVw", "600,210,18,13530,98235,1980,106,0.78"},
        {"SP-10H", "900,230,10.8,11000,106771,2420,86.4,0.95"},
        {"SP-25H", "900,300,13.2,14440,136081,2730,126,0.83"},
        {"SP-45H", "900,368,15,18700,166837,2828,163,0.77"},
        {"SP-50H", "900,370,17,21270,166837,2832,186,0.77"},
        {"Steel Pipe Pile", "0,0,0,0,0,0,0,0"},
    }};
    return table;
}

bool TNVOXSetup::AddPileType(const QString& name, const QString& text)
{
    Pile_Data entry;
    entry.Name = name;
    QString token;
    int index = 0;
    // An empty text never enters the loop and returns true with nothing appended.
    const qsizetype last = text.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        const QChar c = text.at(i);
        const bool separator = c == u',' || c == u'\n' || c == u'\r';
        if (!separator && i != last) {
            token += c;
            continue;
        }
        // The last character always belongs to the final number, whatever it is.
        if (i == last)
            token += c;
        const std::optional<double> number = parseDouble(trimBlanks(token));
        // Any unreadable number returns false before anything is appended.
        if (!number)
            return false;
        switch (index) {
        // The width is truncated to an integer; the other seven numbers stay as doubles.
        case 0: entry.Width = truncToInt(*number); break;
        case 1: entry.Height = *number; break;
        case 2: entry.Thickness = *number; break;
        case 3: entry.SteelArea = *number; break;
        case 4: entry.InnerArea = *number; break;
        case 5: entry.Perimeter = *number; break;
        case 6: entry.MassPerMetre = *number; break;
        default: entry.FillRatio = *number; break;
        }
        if (index == 7) {
            // Numbers after the eighth are ignored: a second entry from the
            // same row would shift the tubular pile off index 16.
            constexpr double pi = std::numbers::pi;
            // Because ratio squared equals InnerArea over TotalArea, BaseArea is TotalArea minus
            // FillRatio times InnerArea. For SP-IA: 4521 + 30800 = 35321, minus 0.68 × 30800 gives
            // about 14377 mm².
            entry.TotalArea = entry.SteelArea + entry.InnerArea;
            entry.EqOuterDiameter = 2.0 * std::sqrt(entry.TotalArea / pi);
            entry.EqInnerDiameter = 2.0 * std::sqrt(entry.InnerArea / pi);
            // The all-zero pipe pile row has a zero diameter; this guard keeps it from dividing by
            // zero.
            if (entry.EqOuterDiameter > 0.0) {
                const double ratio = entry.EqInnerDiameter / entry.EqOuterDiameter;
                entry.BaseArea = (1.0 - ratio * ratio * entry.FillRatio) * entry.TotalArea;
            } else {
                entry.BaseArea = 0.0;
            }
            PileTypes.append(entry);
            return true;
        }
        token.clear();
        ++index;
    }
    return true;
}

bool TNVOXSetup::SetPipePile(double A, double D, double t, double L, const QString& name)
{
    // The entry is overwritten in place, so it must already exist; it is never appended here.
    if (PileTypes.size() <= kPipePileIndex)
        return false;
    constexpr double pi = std::numbers::pi;
    Pile_Data& pipe = PileTypes[kPipePileIndex];
    pipe.Name = name;
    pipe.Width = 0;
    pipe.Height = 0.0;
    pipe.Thickness = t;
    // The annulus area π t (D − t): for D = 500 and t = 10 it is about 15394 mm², and the inner
    // area is 480² π / 4, about 180956 mm².
    pipe.SteelArea = (pi * t) * (D - t);
    pipe.InnerArea = (D - 2.0 * t) * (D - 2.0 * t) * pi / 4.0;
    pipe.Perimeter = pi * D;
    pipe.MassPerMetre = 0.0;
    // For the pipe, TotalArea and EqInnerDiameter stay 0; only EqOuterDiameter carries D.
    pipe.TotalArea = 0.0;
    pipe.EqOuterDiameter = D;
    pipe.EqInnerDiameter = 0.0;
    // The soil level over the penetration length: L = 300 and A = 1200 give 0.25. It is 0 when
    // either value is not positive.
    pipe.FillRatio = (L > 0.0 && A > 0.0) ? L / A : 0.0;
    // The steel area plus the unfilled part of the inner area; the example above gives 15394 +
    // 0.75 × 180956, about 151111 mm².
    pipe.BaseArea =
        (pi * t) * (D - t) + ((D - 2.0 * t) * ((1.0 - pipe.FillRatio) * pi / 4.0)) * (D - 2.0 * t);
    return true;
}
