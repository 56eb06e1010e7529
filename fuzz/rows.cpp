// Sample rows of the current press-in layout and of the older data modes.
#include "FuzzProcess.h"

#include "core/data/PInData.h"
#include "core/files/OldRows.h"
#include "core/files/SampleRows.h"

#include <QString>
#include <cstddef>
#include <cstdint>

using namespace talvero;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString row = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TPIn_Data record;
    (void)ParseGraphLine(record, row, 11);
    (void)ParseBindGraphLine(record, row);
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
