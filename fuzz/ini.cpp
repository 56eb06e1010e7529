// Settings files beside the program, in any encoding a user may leave there.
#include "core/platform/IniFile.h"
#include "core/platform/TextFile.h"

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
    IniFile ini;
    ini.parse(text);
    for (const QString& section : ini.sections())
        for (const QString& key : ini.keys(section))
            (void)ini.valueExists(section, key);
    (void)ini.lines();
    return 0;
}
