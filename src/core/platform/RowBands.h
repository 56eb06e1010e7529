// Row-by-row image work split into bands that run side by side: a whole
// image is several times the processor's cache, and bands on several cores
// take the memory's speed rather than one core's.
#pragma once

#include <functional>

namespace talvero {

// Calls work(top, bottom) for consecutive bands of rows that together cover
// first..last (both included): one band per `rowsPerBand` rows of at least
// `pixelsPerRow` * rows pixels' worth, at most four, the calling thread
// taking the first. Returns once every band is done. Bands that find no idle
// thread in the program's pool run on the calling thread.
void forRowBands(int first, int last, long long pixelsPerRow, const std::function<void(int, int)>& work);

} // namespace talvero
