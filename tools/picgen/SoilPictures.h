// The borehole-log pictures: one hatch per base soil of the soil pattern
// lists, the quality and admixture overlays laid over them, and the markers
// of the soil column (overlay base, N-value arrow, water level). Black on
// white, so that they stay apart on a black-and-white print.
#pragma once

#include <QImage>
#include <span>

namespace talvero::picgen {

// Size of a pattern tile; overlays are laid over it from the same corner.
inline constexpr int kTileSize = 128;

enum class SoilPictureKind {
    Pattern, // a base soil, tiled down the column
    Overlay, // a quality or admixture symbol on pure red, which is transparent
    Marker,  // a picture of its own size
};

struct SoilPicture {
    const char* file;
    SoilPictureKind kind;
    void (*paint)(QImage& image);
    int width = kTileSize;
    int height = kTileSize;
};

std::span<const SoilPicture> soilPictures();

QImage drawSoilPicture(const SoilPicture& picture);

} // namespace talvero::picgen
