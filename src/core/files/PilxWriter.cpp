/*
 * Writes the .pilx press-in data text. writePressInHead lays down the marker lines, the numbered
 * INI values taken from the settings and the record, the unit exponents and the ground layers.
 * writeItemList then adds the column header, the record's samples follow as CSV rows between the
 * graph markers, and writeColumnar adds the borehole log. The head, item list and columnar writers
 * are shared with the .pild writer, so both files have the same frame and differ only in their
 * rows. mfWritePilx builds the whole text in a TextWriter and writes it with one save.
 */
#include "core/files/PilxWriter.h"

#include "core/data/PInData.h"
#include "core/files/SampleRows.h"
#include "core/platform/Numbers.h"
#include "core/platform/TextFile.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"

#include <QStringList>
#include <memory>

using namespace talvero;

namespace {

QString number(int value)
{
    return QString::number(value);
}

QString real(double value)
{
    // Every real INI value goes through formatFloatQ, so all of them share one text form.
    return formatFloatQ(value);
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

// Used for the graph selection lines; an empty list leaves nothing after its marker.
template <typename List>
QString joinedIds(const List& ids)
{
    QStringList parts;
    for (int id : ids)
        parts.append(QString::number(id));
    return parts.join(QLatin1Char(','));
}

// The position in this list is the INI number: writePressInHead writes entry n as INIn=, so
// inserting or moving an entry renumbers every later key. Entries 29, 30, 35 and 65 are fixed
// zeros that only hold their places.
QStringList iniValues(const TNVOXSetup& s, const TPIn_Data& r)
{
    // User texts pass through singleLineText so none can break its INI line. StartDepth,
    // PileLength and PInLength are divided by 100 before being written as reals, so 1250 becomes
    // 12.5. The water total is truncated to an int. Entry 64 prefixes a 0 to the scroll code, so
    // "follow only" is written as "02".
    return {
        singleLineText(s.Title),                                              // 1
        real(s.StartDepth / 100.0),                                           // 2
        singleLineText(s.PileType),                                           // 3
        real(s.PileLength / 100.0),                                           // 4
        real(s.PInLength / 100.0),                                            // 5
        singleLineText(s.PrjName),                                            // 6
        singleLineText(s.OpeName),                                            // 7
        singleLineText(s.McnName),                                            // 8
        singleLineText(s.Weather),                                            // 9
        singleLineText(s.Proc),                                               // 10
        singleLineText(s.AugHead),                                            // 11
        singleLineText(s.Remarks),                                            // 12
        number(s.YSt),                                                        // 13
        number(s.XSt_It),                                                     // 14
        number(s.YEn),                                                        // 15
        number(s.XEn_It),                                                     // 16
        number(r.mChuckUpCount),                                              // 17
        number(r.mChuckDownCount),                                            // 18
        number(r.mChuckOpenCount),                                            // 19
        number(r.mChuckCloseCount),                                           // 20
        real(r.mLatitude),                                                    // 21
        real(r.mLongitude),                                                   // 22
        number(r.mLastTime),                                                  // 23
        real(r.mStartDateTime),                                               // 24
        real(r.mRunStartDateTime),                                            // 25
        number(r.mLastDepth),                                                 // 26
        flag(s.Average),                                                      // 27
        number(truncToInt(r.mWaterTotal)),                                    // 28
        QStringLiteral("0"),                                                  // 29
        QStringLiteral("0"),                                                  // 30
        number(s.XSt_CA),                                                     // 31
        number(s.XEn_CA),                                                     // 32
        number(s.XSt_CB),                                                     // 33
        number(s.XEn_CB),                                                     // 34
        QStringLiteral("0"),                                                  // 35
        number(scrollCode(s.AutoScr, s.AutoRng)),                             // 36
        number(s.PileWeight),                                                 // 37
        number(s.ChuckWeight),                                                // 38
        number(s.YSt_PA),                                                     // 39
        number(s.YEn_PA),                                                     // 40
        number(s.XSt_Pr),                                                     // 41
        number(s.XEn_Pr),                                                     // 42
        number(s.XSt_Tr),                                                     // 43
        number(s.XEn_Tr),                                                     // 44
        number(s.XSt_PT),                                                     // 45
        number(s.XEn_PT),                                                     // 46
        number(s.XSt_Sp),                                                     // 47
        number(s.XEn_Sp),                                                     // 48
        singleLineText(s.Survey),                                             // 49
        singleLineText(s.TestNo),                                             // 50
        singleLineText(s.Place),                                              // 51
        singleLineText(s.PileName),                                           // 52
        singleLineText(s.TrialistsName),                                      // 53
        singleLineText(s.Measurer),                                           // 54
        number(s.HoleOpeAlt),                                                 // 55
        number(s.WatLv),                                                      // 56
        number(s.SoilLength),                                                 // 57
        number(s.PileODiameter),                                              // 58
        number(s.PileThickness),                                              // 59
        number(s.NumBit),                                                     // 60
        number(s.PipePileSoilLength),                                         // 61
        number(s.PipePileODiameter),                                          // 62
        number(s.PipePileThickness),                                          // 63
        QStringLiteral("0") + number(scrollCode(s.AutoScr_PA, s.AutoRng_PA)), // 64
        QStringLiteral("0"),                                                  // 65
    };
}

} // namespace

// CR LF is replaced first so the pair becomes one blank, not two; lone CRs and LFs each become one
// blank afterwards. Example: "a\r\nb\rc" gives "a b c".
QString talvero::singleLineText(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

void talvero::writePressInHead(TextWriter& out, const TNVOXSetup& s, const TPIn_Data& r)
{
    out.writeLine("[ATUNYU_DATA_MODE]11");
    out.writeLine("[FILE FORMAT VERSION]0");
    // Four id lists, each comma-joined straight after its marker, with no trailing comma.
    out.writeLine(QStringLiteral("[SELECT GRAPH]") + joinedIds(s.SelI));
    out.writeLine(QStringLiteral("[VISIBLE GRAPH]") + joinedIds(s.ChkI));
    out.writeLine(QStringLiteral("[SELECT GRAPH C]") + joinedIds(s.SelC));
    out.writeLine(QStringLiteral("[VISIBLE GRAPH C]") + joinedIds(s.ChkC));
    out.writeLine(QStringLiteral("[PILE_NUM]") + number(r.mPileNum));
    out.writeLine(QStringLiteral("[PILER NAME]") + singleLineText(r.mPilerName));
    out.writeLine(QStringLiteral("[PILER NUMBER]") + singleLineText(r.mPilerNumber));

    out.writeLine("[INI_START]");
    // Keys are numbered from 1, so INI1= holds the title and INI65= the last fixed zero.
    const QStringList values = iniValues(s, r);
    for (int n = 1; n <= values.size(); ++n)
        out.writeLine(QStringLiteral("INI%1=").arg(n) + values.at(n - 1));
    out.writeLine("[INI_END]");
    // These six sections are written empty, as start and end marker pairs only.
    for (const char* marker : {"[NUM_OBJ_START]", "[NUM_OBJ_END]", "[SET_INF_START]", "[SET_INF_END]",
                               "[SET_RDEP_START]", "[SET_RDEP_END]"})
        out.writeLine(marker);

    out.writeLine("[SET_UNIT_START]");
    QStringList units;
    // All exponents go on one comma-separated line; with no units, that line is empty.
    for (const TScaleUnit& unit : s.Units)
        units.append(number(unit.mExponent));
    out.writeLine(units.join(QLatin1Char(',')));
    out.writeLine("[SET_UNIT_END]");

    // Every PPT unit but the last, each with its comma: the reader stops
    // there and the last unit keeps its built-in scale.
    out.writeLine("[SET_PPTUNIT_START]");
    QString pptUnits;
    // The qsizetype comparison stays correct for an empty list. Example: four PPT units give three
    // exponents, each followed by a comma; one unit or none gives an empty line.
    for (qsizetype i = 0; i + 1 < qsizetype(s.Units_PA.size()); ++i)
        pptUnits += number(s.Units_PA[i].mExponent) + QLatin1Char(',');
    out.writeLine(pptUnits);
    out.writeLine("[SET_PPTUNIT_END]");

    out.writeLine("[GSOIL_DATA_START]");
    // One line per ground layer: top, bottom and kind as plain numbers, then the value as
    // formatFixed gives it with 6.
    for (const Soil_Data& layer : s.GSoil_Data) {
        out.writeLine(QStringLiteral("%1,%2,%3,").arg(layer.Top).arg(layer.Bottom).arg(layer.Kind)
                      + QString::fromStdString(formatFixed(layer.Value, 6)));
    }
    out.writeLine("[GSOIL_DATA_END]");
}

void talvero::writeItemList(TextWriter& out, const QString& header)
{
    out.writeLine("[ITEMLIST_START]");
    out.writeLine(header);
    out.writeLine("[ITEMLIST_END]");
}

void talvero::writeColumnar(TextWriter& out, TPIn_Histogram* boreholeLog)
{
    out.writeLine("[COLUMNAR START]");
    // A null log still writes both markers, so the file ends with "[COLUMNAR END]", the marker
    // PressInLines looks for to tell a complete file.
    if (boreholeLog)
        boreholeLog->WriteDimg(&out);
    out.writeLine("[COLUMNAR END]");
}

void talvero::writePilxText(TextWriter& out, const TNVOXSetup& settings, const TPIn_Data& record,
                            TPIn_Histogram* boreholeLog)
{
    writePressInHead(out, settings, record);
    // Only the names of the last two header fields change with mTimeColumn; GetCsvLine writes the
    // same columns either way.
    writeItemList(out, sampleRowHeader(record.mTimeColumn != 0));
    out.writeLine("[GRAPH_START]");
    // One CSV line per sample, in stored order.
    for (int i = 0; i < record.GetCount(); ++i)
        out.writeLine(record.GetCsvLine(i));
    out.writeLine("[GRAPH_END]");
    writeColumnar(out, boreholeLog);
}

bool mfWritePilx(const QString& fileName, const TPIn_Data* record, const TNVOXSetup& settings,
                 TPIn_Histogram* boreholeLog, QString* error)
{
    std::unique_ptr<TPIn_Data> empty;
    if (!record) {
        empty = std::make_unique<TPIn_Data>();
        record = empty.get();
    }
    // The text is built whole in memory and reaches the file only through the one save call.
    TextWriter out;
    writePilxText(out, settings, *record, boreholeLog);
    return out.save(fileName, error);
}
