// Helpers of the link tests: a machine simulator with small piles, and a
// reader that collects reply frames from a link.
#pragma once

#include "MachineSim.h"
#include "core/comm/LinkParameters.h"
#include "core/comm/MachineLink.h"
#include "support/MachineFrames.h"

#include <array>
#include <chrono>
#include <gtest/gtest.h>

namespace linktest {

using namespace std::chrono_literals;

inline std::vector<talvero::Pile> piles(int depthMm = 2000)
{
    return {talvero::generatedPile(depthMm, 500), talvero::generatedPile(depthMm, 500)};
}

// Options of the simulated machine for the link tests: a split frame's
// halves come far enough apart that a reader sees them in two reads even on
// a busy machine.
inline talvero::SimOptions options()
{
    talvero::SimOptions o;
    o.splitPauseMs = 300;
    return o;
}

// Reads from the link until a whole reply frame has come or the time is up;
// what came before the frame counts in skipped, the reads in reads.
struct FrameReader {
    explicit FrameReader(talvero::MachineLink& l) : link(l) {}

    talvero::MachineLink& link;
    machineframes::ReplyStream stream;
    int reads = 0;
    int lastResult = talvero::kLinkOk;

    std::optional<std::vector<std::uint8_t>> next(std::chrono::milliseconds within = 5000ms)
    {
        const auto deadline = std::chrono::steady_clock::now() + within;
        for (;;) {
            if (std::optional<std::vector<std::uint8_t>> f = stream.next())
                return f;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left <= 0ms)
                return std::nullopt;
            std::array<std::uint8_t, 10240> buffer{};
            std::size_t received = 0;
            lastResult = link.read(buffer, received, std::min(left, 200ms));
            if (lastResult == talvero::kLinkOk) {
                ++reads;
                stream.add(std::span(buffer).first(received));
            } else if (lastResult != talvero::kLinkTimeout) {
                return std::nullopt;
            }
        }
    }
};

} // namespace linktest
