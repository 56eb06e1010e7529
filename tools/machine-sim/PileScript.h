// The piles the simulated machine drives: one live sample per frame, kept as
// the 128 payload bytes of the live press-in frame (frame bytes 7 to 134, the
// layout the machine also uses for its stored records), with setters by the
// program's item and flag ids.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace talvero {

class LiveSample {
public:
    // Frame byte k is payload byte k - 7.
    static constexpr int kFirstFrameByte = 7;
    static constexpr int kPayloadSize = 128;

    // Status flags 0-28, 50-81, 100-163, 200-263; false for other ids.
    [[nodiscard]] bool setFlag(int id, bool on);
    bool flag(int id) const;
    // Items of the frame by id (302-329, 400-422, 427, 428), as the frame
    // carries them: before the x10 of the force items. False for other ids.
    [[nodiscard]] bool setItem(int id, int value);
    int item(int id) const;
    void setTime(int tenths);
    int time() const;
    void setDepth(int millimetres);
    int depth() const;
    void setLowestTorque(int value);
    int lowestTorque() const;
    bool recording() const { return flag(14); }

    std::array<std::uint8_t, kPayloadSize> bytes{};

private:
    void setField(int frameByte, int width, bool isSigned, int value);
    int field(int frameByte, int width, bool isSigned) const;
};

using Pile = std::vector<LiveSample>;

// A plausible pile of a standard sheet pile: strokes of the chuck down and up
// at 0.1 s per sample until the depth is reached, the force growing with
// depth, the clamp and chuck flags set and the recording bit on.
Pile generatedPile(int depthMm, int strokeMm = 500);

// A tubular pile that gives each of the program's three ground estimations
// its inputs, over layered ground: every stroke lifts the pile 300 mm, presses
// it again over those depths without turning (the re-penetration that the
// standard estimation compares with the first penetration), then presses it
// 500 mm into new ground with the chuck and the auger turning (the chuck's
// torque and speed for the rotary estimation, the auger's for the power
// method). A sample every 0.1 s; the same pile for the same depth, every time.
Pile estimationPile(int depthMm);

// Piles from a CSV script: a header naming the columns ("pile", "time",
// "depth", "lowest-torque", "flag:<id>", "item:<id>"), then one row per
// sample; a new value in the "pile" column starts the next pile, and lines
// starting with "#" are comments. False, with the line at fault, on any error.
[[nodiscard]] bool loadPileScript(const QString& path, std::vector<Pile>* piles, QString* error);

} // namespace talvero
