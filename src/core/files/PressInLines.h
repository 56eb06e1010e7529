// The lines of a press-in file as the readers take them. The writer ends
// every line of a current file with a line end, the last one being the
// borehole log's end marker; a file that ends otherwise was cut short.
#pragma once

#include <QString>
#include <QStringList>

namespace talvero {

struct PressInLines {
    QStringList lines;
    // A current file whose last line (blank lines aside) is not the end marker.
    bool cutShort = false;
};

// Splits the text at its line ends. For a current file a last line without
// its line end was cut inside, and a cut value is no value: it is left out,
// unless it is the end marker itself.
PressInLines splitPressInLines(const QString& text, bool currentLayout);

} // namespace talvero
