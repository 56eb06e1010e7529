/*
 * Table lookups for the link to the machine: the thread settings and status texts per link mode,
 * the choice of location request, and copying a reply block into a fixed-size frame. Link modes 1
 * to 3 index the three columns of the text table, so modes are checked before any indexing.
 */
#include "core/app/LinkSteps.h"

#include <algorithm>
#include <cstring>

namespace talvero {

namespace {

// Text ids by step, for USB, relay and COM.
struct StepTexts {
    LinkStep step;
    std::array<int, 3> ids;
};

constexpr StepTexts kStepTexts[] = {
    {LinkStep::ConnectFailed, {3, 102, 6}},     {LinkStep::StartFailed, {6, 105, 6}},
    {LinkStep::StartSucceeded, {5, 104, 5}},    {LinkStep::Disconnecting, {14, 116, 17}},
    {LinkStep::EndFailed, {19, 118, 19}},       {LinkStep::EndSucceeded, {18, 117, 18}},
    {LinkStep::Disconnected, {15, 114, 18}},    {LinkStep::DisconnectedFailure, {15, 121, 18}},
    {LinkStep::AcquisitionFailed, {6, 105, 6}},
};

} // namespace

std::optional<LinkThreadSetup> linkThreadSetup(int linkMode, const QString& comName)
{
    switch (linkMode) {
    case kLinkModeUsb: return LinkThreadSetup{QStringLiteral("0"), 0, 10, 1};
    case kLinkModeRelay: return LinkThreadSetup{QStringLiteral("0"), 1, 100, 100};
    case kLinkModeCom: return LinkThreadSetup{comName, 2, 10, 4};
    default: return std::nullopt;
    }
}

int linkStepTextId(LinkStep step, int linkMode)
{
    if (linkMode < kLinkModeUsb || linkMode > kLinkModeCom)
        return 0;
    for (const StepTexts& texts : kStepTexts) {
        if (texts.step == step)
            return texts.ids[static_cast<std::size_t>(linkMode - 1)];
    }
    return 0;
}

std::optional<LocationSelector> locationRequest(int linkMode, bool gps, bool locationReceived,
                                                bool locationSupported)
{
    // Once asked since the last frame, or with GPS off, nothing is sent.
    if (locationReceived || !gps)
        return std::nullopt;
    if (linkMode != kLinkModeCom)
        return LocationSelector{17, 64};
    if (locationSupported)
        return LocationSelector{18, 16};
    return std::nullopt;
}

ReplyFrame copyReplyFrame(const QByteArray& block)
{
    ReplyFrame frame;
    if (block.size() < 3)
        return frame;
    const auto* bytes = reinterpret_cast<const unsigned char*>(block.constData());
    // Bytes 0x01 and 0x2C in positions 1 and 2 give a field of 300; a field of 600 is cut to 512.
    const int field = (bytes[1] << 8) | bytes[2];
    frame.length = std::min(field, kReplyFrameCapacity);
    // Only the bytes the block holds are copied; the rest of the array stays zero from its
    // initialiser.
    const int available = std::min<int>(frame.length, static_cast<int>(block.size()));
    std::memcpy(frame.bytes.data(), bytes, static_cast<std::size_t>(available));
    return frame;
}

} // namespace talvero
