/*
 * Converts an old fixed-column text pile file into a record and writes that record out as a .pilx
 * file. mfReadTextFormat first turns the code page 932 source into a UTF-8 copy and reads the copy
 * line by line. headLine takes each line until the head ends. Every later line is cut into columns
 * by field and gives two samples at the same time and depth, one for each force. The press-in
 * samples are appended in file order and the extraction samples in reverse, and the record is then
 * written under a name that may be moved to a writable folder.
 */
#include "core/files/TextFormatReader.h"

#include "core/data/PInData.h"
#include "core/files/FormatDetect.h"
#include "core/files/PilxWriter.h"
#include "core/files/PressInLines.h"
#include "core/platform/CodePage.h"
#include "core/platform/Numbers.h"
#include "core/platform/TextFile.h"
#include "core/settings/NVOXSetup.h"

#include <QFileInfo>
#include <QStringList>
#include <string_view>
#include <vector>

using namespace talvero;

namespace {

// The text is trimmed first, and text that does not parse as a whole number gives the fallback, so
// a blank field reads as the fallback.
int integer(QStringView text, int fallback)
{
    return parseInt(text.trimmed()).value_or(fallback);
}

// Text that does not parse reads as 0.0, so a blank force or depth column gives 0.
double real(QStringView text)
{
    return parseDouble(text.trimmed()).value_or(0.0);
}

// Head keys in the order they are looked for; the first found anywhere in
// the line decides.
const char* const kHeadKeys[] = {"title", "ptype", "ytype",  "y_length", "aug_type", "depth", "tys",
                                 "tye",   "up_n",  "down_n", "open_n",   "close_n",  "end"};

// False once the line ends the head.
bool headLine(const QString& line, TNVOXSetup& s, TPIn_Data& r, int& startDepth)
{
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    // Everything after the first colon is the value; a line without a colon is its own value.
    const QStringView value = colon < 0 ? QStringView(line) : QStringView(line).sliced(colon + 1);
    // Keys are matched anywhere in the whole line, value included, so a title line whose value
    // holds a later key still counts as a title, because title is tried first.
    for (const char* key : kHeadKeys) {
        if (!line.contains(QLatin1StringView(key)))
            continue;
        const QLatin1StringView k(key);
        if (k == "title") {
            s.Title = value.toString();
        } else if (k == "ptype") {
            s.McnName = value.toString();
        } else if (k == "ytype") {
            s.PileType = value.toString();
        } else if (k == "y_length") {
            s.PileLength = integer(value, 0);
        } else if (k == "aug_type") {
            s.AugHead = value.toString();
        } else if (k == "depth") {
            // Truncated like the row depths it is subtracted from.
            startDepth = truncToInt(real(value) * 100);
            // The start depth goes to the settings and the record, and also back to the caller,
            // which subtracts it from every row: a head depth of 1.5 gives 150.
            s.StartDepth = startDepth;
            r.mStartDepth = startDepth;
        } else if (k == "tys") {
            s.YSt = integer(value, 0);
        } else if (k == "tye") {
            // A missing or unreadable tye reads as 2000, while the other numbers fall back to 0.
            s.YEn = integer(value, 2000);
        } else if (k == "up_n") {
            r.mChuckUpCount = integer(value, 0);
        } else if (k == "down_n") {
            r.mChuckDownCount = integer(value, 0);
        } else if (k == "open_n") {
            r.mChuckOpenCount = integer(value, 0);
        } else if (k == "close_n") {
            r.mChuckCloseCount = integer(value, 0);
        } else {
            // The end key closes the head, and the caller does not read the end line itself as a
            // row.
            return false;
        }
        return true;
    }
    return true;
}

// Characters first to last (from 1) of a fixed-column row; short rows give
// empty fields.
QStringView field(const QString& line, int first, int last)
{
    // first and last count from 1 and both are included: field(line, 45, 46) on a 45-character
    // line gives only its last character, and on a shorter line an empty view.
    const qsizetype start = first - 1;
    if (start >= line.size())
        return {};
    return QStringView(line).sliced(start, std::min<qsizetype>(last - first + 1, line.size() - start));
}

} // namespace

bool mfReadTextFormat(const QString& fileToRead, TNVOXSetup& settings, TPIn_Histogram& soil,
                      TPIn_Data& record, const QString& givenName, const PilxWriteFn& writePilx,
                      const std::function<void(const QString& folder)>& writingElsewhere)
{
    // The converted copy is read, not the source, so the source file stays as it was.
    const QString copy = loadConvertPath();
    if (!ConvertCp932FileToUtf8(fileToRead, copy))
        return false;
    PressInLineReader lines(copy, false);
    if (!lines.open())
        return false;

    std::vector<std::unique_ptr<TPIn_Unit>> pressIn;
    std::vector<std::unique_ptr<TPIn_Unit>> extraction;
    bool inHead = true;
    int startDepth = 0;
    std::string_view bytes;
    while (lines.next(bytes)) {
        // The columns count characters, so the line is decoded first.
        const QString line = lines.text(bytes);
        if (inHead) {
            inHead = headLine(line, settings, record, startDepth);
            continue;
        }
        // The depth is stored in the unit the old rows give times 100.
        const int depth = truncToInt(real(field(line, 1, 5)) * 100) - startDepth;
        // A row depth of 3.50 under a head depth of 1.5 gives 350 - 150 = 200. The first
        // implausible depth clears the record's samples and ends the read.
        if (!isPlausibleDepth(depth)) {
            record.mUnits.clear();
            return false;
        }
        const int inForce = truncToInt(real(field(line, 7, 12)));
        const int outForce = truncToInt(real(field(line, 14, 19)));
        // Three two-digit fields weighted 36000, 600 and 10: 01, 02 and 03 give 36000 + 1200 + 30
        // = 37230.
        const int time = integer(field(line, 45, 46), 0) * 36000 + integer(field(line, 48, 49), 0) * 600
                         + integer(field(line, 51, 52), 0) * 10;

        // Each row gives two samples with the same time and depth, one carrying the press-in force
        // and one the extraction force, each flagged only when its force is above 0.
        auto in = std::make_unique<TPIn_Unit>(time, depth);
        in->Clear();
        static_cast<void>(in->SetFlag(20, inForce > 0 ? 1 : 0));
        static_cast<void>(in->SetItemValue(500, inForce));
        auto out = std::make_unique<TPIn_Unit>(time, depth);
        out->Clear();
        static_cast<void>(out->SetFlag(19, outForce > 0 ? 1 : 0));
        static_cast<void>(out->SetItemValue(501, outForce));
        pressIn.push_back(std::move(in));
        extraction.push_back(std::move(out));
    }

    // The reader's failure is checked after the loop so that a failed read does not pass for the
    // end of the file; the record then gets none of the samples.
    if (lines.failed())
        return false;

    // Down the pile with the press-in force, back up with the extraction force.
    for (auto& sample : pressIn)
        record.mUnits.push_back(std::move(sample));
    // Rows A, B, C give A, B, C with the press-in force, then C, B, A with the extraction force.
    for (auto it = extraction.rbegin(); it != extraction.rend(); ++it)
        record.mUnits.push_back(std::move(*it));

    const QString baseName = writableGivenName(givenName);
    if (baseName != givenName && writingElsewhere)
        writingElsewhere(QFileInfo(baseName).absolutePath());
    const QString name = numberedPilxName(baseName, 1);
    record.mFilePath = name;
    // An empty writePilx falls back to mfWritePilx, which also takes the settings and the soil
    // column.
    const bool written = writePilx ? writePilx(name, record) : mfWritePilx(name, &record, settings, &soil);
    if (!written) {
        record.mUnits.clear();
        return false;
    }
    return true;
}
