// The texts and thread settings of each step of a link to the machine set,
// by link mode, and the choices of the live acquisition between piles: what
// the main window's connection and acquisition control look up rather than
// decide inline.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace talvero {

// The main window's link modes.
enum LinkMode : int {
    kLinkModeNone = 0,
    kLinkModeUsb = 1,
    kLinkModeRelay = 2,
    kLinkModeCom = 3,
};

// The communication thread a link mode needs: the port it opens ("0" for
// the USB and relay links), its link kind (0 USB, 1 relay TCP, 2 COM), the
// pause of its loop, and the text the status box shows while it opens.
struct LinkThreadSetup {
    QString portName;
    int linkKind = 0;
    int loopPauseMs = 10;
    int textId = 0;
};

// None for a link mode outside 1 to 3.
std::optional<LinkThreadSetup> linkThreadSetup(int linkMode, const QString& comName);

// The steps whose status-box text depends on the link.
enum class LinkStep {
    ConnectFailed,       // the link did not open
    StartFailed,         // start of communication failed
    StartSucceeded,      // the link is up
    Disconnecting,       // the user's disconnect began
    EndFailed,           // end of communication failed
    EndSucceeded,        // end of communication succeeded
    Disconnected,        // the expected disconnection came, result 0
    DisconnectedFailure, // the expected disconnection came with a failure
    AcquisitionFailed,   // live data or their stop had no answer
};

// Catalogue text id of the step on the link; 0 for link mode 0 (the box
// keeps its text then) and for a mode outside 1 to 3.
int linkStepTextId(LinkStep step, int linkMode);

// Selector bytes of the machine's location request.
struct LocationSelector {
    int first = 0;
    int second = 0;
};

// Whether the location is asked for before the next button check or stop:
// only once since the last live frame, with the GPS switch on, and on the
// COM link only when the machine said at the start of communication that it
// answers it.
std::optional<LocationSelector> locationRequest(int linkMode, bool gps, bool locationReceived,
                                                bool locationSupported);

// A reply frame as the main window hands it on: at most this many bytes.
inline constexpr int kReplyFrameCapacity = 512;

struct ReplyFrame {
    std::array<unsigned char, kReplyFrameCapacity> bytes{};
    int length = 0;
};

// Copies a reply block by its own length field (bytes 1 and 2, big-endian),
// at most kReplyFrameCapacity bytes. The length handed on is the field's
// (capped); bytes the block does not have stay zero, so a decoder reading up
// to the length never reads outside the copy. A block too short to hold the
// field gives length 0.
ReplyFrame copyReplyFrame(const QByteArray& block);

} // namespace talvero
