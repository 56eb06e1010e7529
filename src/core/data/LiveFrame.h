// The machine's live press-in frame and its location frame: field readers,
// the decoding of a live frame into a press-in sample, and the position a
// location frame carries.
#pragma once

#include <cstdint>
#include <optional>

class TPIn_Unit;

namespace talvero {

inline constexpr int kLiveFrameLength = 138;
inline constexpr int kLocationFrameLength = 40;

// 1 when the bit (0 the least significant) is set, else 0; an index outside
// 0..7 gives 0.
int frameBit(unsigned char byte, int bit);
// Big-endian integer of width 1 to 4 (any other width gives 0). A signed
// field is sign and magnitude: the first byte's top bit is the sign.
int frameValue(const unsigned char* bytes, int width, bool isSigned);

// Fields of a whole live frame (kLiveFrameLength bytes).
bool liveFrameRecording(const unsigned char* frame);
std::int32_t liveFrameTime(const unsigned char* frame);  // 0.1 s since the pile began
std::int32_t liveFrameDepth(const unsigned char* frame); // millimetres

// Writes every status flag, set value and measured value of a whole live
// frame into the sample; its time and depth are the caller's.
void storeLiveFrame(const unsigned char* frame, TPIn_Unit& sample);

// The press-in method: the first of status flags 6 to 13 that is set, as
// 0 to 7; kNoWorkMode when none is.
inline constexpr int kNoWorkMode = 9;
int workModeNumber(const TPIn_Unit& sample);

struct GeoPosition {
    double latitude = 0.0;  // degrees, south negative
    double longitude = 0.0; // degrees, west negative
};

// The position of a whole location frame (kLocationFrameLength bytes): ASCII
// digit groups for degrees, minutes and ten-thousandths of a minute, the
// hemisphere letters at bytes 22 ("S" south) and 33 ("W" west). A group that
// is no number counts as 0. None when both coordinates are 0.
std::optional<GeoPosition> decodeLocationFrame(const unsigned char* frame);

} // namespace talvero
