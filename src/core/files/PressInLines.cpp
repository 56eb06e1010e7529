#include "core/files/PressInLines.h"

#include "core/platform/TextFile.h"

namespace talvero {

PressInLines splitPressInLines(const QString& text, bool currentLayout)
{
    const QLatin1StringView lastMarker("[COLUMNAR END]");
    PressInLines result;
    result.lines = splitLines(text);
    if (!currentLayout)
        return result;
    QStringList& lines = result.lines;
    const bool lastLineEnded = text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'));
    if (!lastLineEnded && !lines.isEmpty() && lines.constLast() != lastMarker)
        lines.removeLast();
    result.cutShort = true;
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (!it->isEmpty()) {
            result.cutShort = *it != lastMarker;
            break;
        }
    }
    return result;
}

} // namespace talvero
