// Borehole-log (DIMG) text as it arrives in .dps files and columnar sections.
#include "FuzzProcess.h"

#include "core/platform/TextFile.h"
#include "core/soil/PInHistogram.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

using namespace talvero;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QString text;
    if (!decodeText(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
                    TextFallback::Auto, &text))
        return 0;
    TPIn_Histogram column;
    // Damaged input fails; only a crash or a sanitizer report is a finding.
    static_cast<void>(column.ParseColumnar(splitLines(text)));
    return 0;
}
