// Layout of the manuals window: title bar, list box and the two buttons, all
// proportional to the client size; fonts scaled per language.
#pragma once

#include <QRect>
#include <QSize>

namespace talvero {

struct DownloadGeometry {
    QRect title;
    int titleFont = 0; // font heights after the language factor
    int buttonFont = 0;
    QRect list;
    int labelStep = 0; // distance of the list labels: label i at top i x labelStep
    int labelFont = 0;
    QRect downloadButton;
    QRect openButton;
};

DownloadGeometry downloadLayout(QSize client, int languageBase);

} // namespace talvero
