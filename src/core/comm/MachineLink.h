// The one interface through which the communication thread drives a link to
// the machine set, whichever it is: USB to the power unit, TCP to the relay
// server, or a COM port to the piler.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

class QString;

namespace talvero {

struct LinkParameters;

enum class LinkKind : int {
    Usb = 0,
    Relay = 1,
    Com = 2,
};

// Results of link operations, as the communication thread posts them.
inline constexpr int kLinkOk = 0;
inline constexpr int kLinkNotOpen = 1;     // not opened, lost, or the USB device is gone
inline constexpr int kLinkTimeout = 2;     // nothing came or went within the time-out
inline constexpr int kLinkDeviceError = 7; // device or write error; the send ring had no room
inline constexpr int kLinkIncomplete = 9;  // a USB transfer moved fewer bytes than asked
inline constexpr int kLinkNoPump = 12;     // TCP or COM: no pump thread to send through
// Results of a request that only the communication thread posts.
inline constexpr int kLinkBadLength = 4;       // the last reply had a length the request cannot have
inline constexpr int kLinkRelayRefused = 10;   // the relay server closed the connection on the login
inline constexpr int kLinkMachineRefused = 11; // the machine refused start of communication

class MachineLink {
public:
    virtual ~MachineLink() = default;

    virtual LinkKind kind() const = 0;
    // Opens the link with the parameters of the communication settings;
    // false, with the reason, when it did not open. An open link is closed
    // first.
    [[nodiscard]] virtual bool open(const LinkParameters& parameters, QString* error = nullptr) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Sends one frame whole: kLinkOk, or kLinkTimeout, kLinkDeviceError,
    // kLinkIncomplete (USB) or kLinkNoPump, kLinkDeviceError (TCP, COM: the
    // frame did not fit the send ring and nothing of it was queued).
    [[nodiscard]] virtual int write(std::span<const std::uint8_t> frame) = 0;
    // Waits up to the time-out for bytes and takes what came, at most the
    // buffer's size: on USB one transfer of the IN pipe, on TCP and COM what
    // the pump has received so far. kLinkOk with received > 0; kLinkTimeout
    // when nothing came; kLinkNotOpen when the link is gone and nothing is
    // left; on USB also kLinkDeviceError or kLinkIncomplete.
    [[nodiscard]] virtual int read(std::span<std::uint8_t> buffer, std::size_t& received,
                                   std::chrono::milliseconds timeout) = 0;
    // True while the other end is there: the USB device answers, the relay
    // server has not closed the connection, the COM port has not hung up.
    [[nodiscard]] virtual bool present() = 0;
    // Drops what is in flight before a new conversation: USB resets both
    // pipes; TCP and COM have nothing to drop.
    virtual void resetPipes() {}
};

} // namespace talvero
