#include "core/files/PilxWriter.h"

#include "core/data/PInData.h"
#include "core/files/SampleRows.h"
#include "core/platform/Numbers.h"
#include "core/platform/TextFile.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"

#include <QStringList>
#include <memory>

namespace {

QString number(int value)
{
    return QString::number(value);
}

QString real(double value)
{
    return FormatFloatQ(value);
}

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// The one code that stands for both scroll flags: 2 follow only, 1 automatic
// range only, 0 for neither or both.
int scrollCode(bool autoScroll, bool autoRange)
{
    if (autoScroll && !autoRange)
        return 2;
    if (!autoScroll && autoRange)
        return 1;
    return 0;
}

template <typename List>
QString joinedIds(const List& ids)
{
    QStringList parts;
    for (int id : ids)
        parts.append(QString::number(id));
    return parts.join(QLatin1Char(','));
}

QStringList iniValues(const TNVOXSetup& s, const TPIn_Data& r)
{
    return {
        SingleLineText(s.Title),                        // 1
        real(s.StartDepth / 100.0),                     // 2
        SingleLineText(s.PileType),                     // 3
        real(s.PileLength / 100.0),                     // 4
        real(s.PInLength / 100.0),                      // 5
        SingleLineText(s.PrjName),                      // 6
        SingleLineText(s.OpeName),                      // 7
        SingleLineText(s.McnName),                      // 8
        SingleLineText(s.Weather),                      // 9
        SingleLineText(s.Proc),                         // 10
        SingleLineText(s.AugHead),                      // 11
        SingleLineText(s.Remarks),                      // 12
        number(s.YSt),                                  // 13
        number(s.XSt_It),                               // 14
        number(s.YEn),                                  // 15
        number(s.XEn_It),                               // 16
        number(r.mChuckUpCount),                        // 17
        number(r.mChuckDownCount),                      // 18
        number(r.mChuckOpenCount),                      // 19
        number(r.mChuckCloseCount),                     // 20
        real(r.mLatitude),                              // 21
        real(r.mLongitude),                             // 22
        number(r.mLastTime),                            // 23
        real(r.mStartDateTime),                         // 24
        real(r.mRunStartDateTime),                      // 25
        number(r.mLastDepth),                           // 26
        flag(s.Average),                                // 27
        number(TruncToInt(r.mWaterTotal)),              // 28
        QStringLiteral("0"),                            // 29
        QStringLiteral("0"),                            // 30
        number(s.XSt_CA),                               // 31
        number(s.XEn_CA),                               // 32
        number(s.XSt_CB),                               // 33
        number(s.XEn_CB),                               // 34
        QStringLiteral("0"),                            // 35
        number(scrollCode(s.AutoScr, s.AutoRng)),       // 36
        number(s.PileWeight),                           // 37
        number(s.ChuckWeight),                          // 38
        number(s.YSt_PA),                               // 39
        number(s.YEn_PA),                               // 40
        number(s.XSt_Pr),                               // 41
        number(s.XEn_Pr),                               // 42
        number(s.XSt_Tr),                               // 43
        number(s.XEn_Tr),                               // 44
        number(s.XSt_PT),                               // 45
        number(s.XEn_PT),                               // 46
        number(s.XSt_Sp),                               // 47
        number(s.XEn_Sp),                               // 48
        SingleLineText(s.Survey),                       // 49
        SingleLineText(s.TestNo),                       // 50
        SingleLineText(s.Place),                        // 51
        SingleLineText(s.PileName),                     // 52
        SingleLineText(s.TrialistsName),                // 53
        SingleLineText(s.Measurer),                     // 54
        number(s.HoleOpeAlt),                           // 55
        number(s.WatLv),                                // 56
        number(s.SoilLength),                           // 57
        number(s.PileODiameter),                        // 58
        number(s.PileThickness),                        // 59
        number(s.NumBit),                               // 60
        number(s.PipePileSoilLength),                   // 61
        number(s.PipePileODiameter),                    // 62
        number(s.PipePileThickness),                    // 63
        QStringLiteral("0") + number(scrollCode(s.AutoScr_PA, s.AutoRng_PA)), // 64
        QStringLiteral("0"),                            // 65
    };
}

} // namespace

QString SingleLineText(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

void WritePressInHead(TextWriter& out, const TNVOXSetup& s, const TPIn_Data& r)
{
    out.WriteLine("[ATUNYU_DATA_MODE]11");
    out.WriteLine("[FILE FORMAT VERSION]0");
    out.WriteLine(QStringLiteral("[SELECT GRAPH]") + joinedIds(s.SelI));
    out.WriteLine(QStringLiteral("[VISIBLE GRAPH]") + joinedIds(s.ChkI));
    out.WriteLine(QStringLiteral("[SELECT GRAPH C]") + joinedIds(s.SelC));
    out.WriteLine(QStringLiteral("[VISIBLE GRAPH C]") + joinedIds(s.ChkC));
    out.WriteLine(QStringLiteral("[PILE_NUM]") + number(r.mPileNum));
    out.WriteLine(QStringLiteral("[PILER NAME]") + SingleLineText(r.mPilerName));
    out.WriteLine(QStringLiteral("[PILER NUMBER]") + SingleLineText(r.mPilerNumber));

    out.WriteLine("[INI_START]");
    const QStringList values = iniValues(s, r);
    for (int n = 1; n <= values.size(); ++n)
        out.WriteLine(QStringLiteral("INI%1=").arg(n) + values.at(n - 1));
    out.WriteLine("[INI_END]");
    for (const char* marker : {"[NUM_OBJ_START]", "[NUM_OBJ_END]", "[SET_INF_START]", "[SET_INF_END]",
                               "[SET_RDEP_START]", "[SET_RDEP_END]"})
        out.WriteLine(marker);

    out.WriteLine("[SET_UNIT_START]");
    QStringList units;
    for (const TScaleUnit& unit : s.Units)
        units.append(number(unit.mExponent));
    out.WriteLine(units.join(QLatin1Char(',')));
    out.WriteLine("[SET_UNIT_END]");

    // Every PPT unit but the last, each with its comma: the reader stops
    // there and the last unit keeps its built-in scale.
    out.WriteLine("[SET_PPTUNIT_START]");
    QString pptUnits;
    for (qsizetype i = 0; i + 1 < qsizetype(s.Units_PA.size()); ++i)
        pptUnits += number(s.Units_PA[i].mExponent) + QLatin1Char(',');
    out.WriteLine(pptUnits);
    out.WriteLine("[SET_PPTUNIT_END]");

    out.WriteLine("[GSOIL_DATA_START]");
    for (const Soil_Data& layer : s.GSoil_Data) {
        out.WriteLine(QStringLiteral("%1,%2,%3,").arg(layer.Top).arg(layer.Bottom).arg(layer.Kind)
                      + QString::fromStdString(FormatFixed(layer.Value, 6)));
    }
    out.WriteLine("[GSOIL_DATA_END]");
}

void WriteItemList(TextWriter& out, const QString& header)
{
    out.WriteLine("[ITEMLIST_START]");
    out.WriteLine(header);
    out.WriteLine("[ITEMLIST_END]");
}

void WriteColumnar(TextWriter& out, TPIn_Histogram* boreholeLog)
{
    out.WriteLine("[COLUMNAR START]");
    if (boreholeLog)
        boreholeLog->WriteDimg(&out);
    out.WriteLine("[COLUMNAR END]");
}

void WritePilxText(TextWriter& out, const TNVOXSetup& settings, const TPIn_Data& record,
                   TPIn_Histogram* boreholeLog)
{
    WritePressInHead(out, settings, record);
    WriteItemList(out, sampleRowHeader(record.mTimeColumn != 0));
    out.WriteLine("[GRAPH_START]");
    for (int i = 0; i < record.GetCount(); ++i)
        out.WriteLine(record.GetCsvLine(i));
    out.WriteLine("[GRAPH_END]");
    WriteColumnar(out, boreholeLog);
}

bool WritePilx(const QString& fileName, const TPIn_Data* record, const TNVOXSetup& settings,
               TPIn_Histogram* boreholeLog, QString* error)
{
    std::unique_ptr<TPIn_Data> empty;
    if (!record) {
        empty = std::make_unique<TPIn_Data>();
        record = empty.get();
    }
    TextWriter out;
    WritePilxText(out, settings, *record, boreholeLog);
    return out.Save(fileName, error);
}
