// Sample rows of the current press-in layout and of the older data modes. A
// current row read from its bytes must give what the decoded row gives.
#include "FuzzProcess.h"

#include "core/data/PInData.h"
#include "core/files/OldRows.h"
#include "core/files/SampleRows.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace talvero;

// Each row is parsed both as decoded text and as raw bytes, once as a graph line and once as a
// bind graph line. The two must agree on success, on the CSV line they render, on the water total
// and on the time column. Afterwards, the older-mode parsers run on the row only to find crashes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Invalid UTF-8 is decoded here with replacements, while the byte path sees the raw bytes, and
    // both must still give the same result.
    const QString row = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const bool bind : {false, true}) {
        TPIn_Data fromText;
        TPIn_Data fromBytes;
        // Both records start from the same resume values and the same empty unit, so any
        // difference can only come from the two parse paths.
        fromText.mResumeTime = fromBytes.mResumeTime = 1234;
        fromText.mResumeDepth = fromBytes.mResumeDepth = 567;
        fromText.mUnits.push_back(std::make_unique<TPIn_Unit>(0, 0));
        fromBytes.mUnits.push_back(std::make_unique<TPIn_Unit>(0, 0));
        const bool textOk = bind ? ParseBindGraphLine(fromText, *fromText.mUnits[0], row, 11)
                                 : ParseGraphLine(fromText, *fromText.mUnits[0], row, 11);
        const bool bytesOk = bind ? ParseBindGraphLine(fromBytes, *fromBytes.mUnits[0], bytes, 11)
                                  : ParseGraphLine(fromBytes, *fromBytes.mUnits[0], bytes, 11);
        FuzzProcess::require(textOk == bytesOk, "a row's bytes parse as its text does");
        FuzzProcess::require(fromText.GetCsvLine(0) == fromBytes.GetCsvLine(0)
                                 && fromText.mUnits[0]->mCur.mWaterTotal
                                        == fromBytes.mUnits[0]->mCur.mWaterTotal
                                 && fromText.mTimeColumn == fromBytes.mTimeColumn,
                             "a row's bytes give the sample its text gives");
    }
    // All the older parsers write into one sample, and their results are ignored.
    TPIn_Unit sample(0, 0);
    (void)ParseGraphLineM2V6(sample, row);
    (void)ParseGraphLineM2V5(sample, row);
    (void)ParseGraphLineM2V4(sample, row);
    (void)ParseGraphLineM1(sample, row, 0, 0);
    (void)ParseGraphLineM0(sample, row, 0);
    ParseRdepLine(sample, row);
    ParseRdepLineX10(sample, row);
    return 0;
}
