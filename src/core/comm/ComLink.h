// The link to the piler over a COM port (an RS-422 line), or any device path
// that opens like one, such as a pseudo-terminal.
#pragma once

#include "core/comm/PumpLink.h"

#include <QString>

namespace talvero {

// What the line carries at 38400 baud, 8N1: ten bits on the wire per byte.
inline constexpr int kComBytesPerSecond = 3840;

class ComLink : public PumpLink {
public:
    explicit ComLink(const QString& portName) : mPortName(portName) {}

    LinkKind kind() const override { return LinkKind::Com; }
    // Opens the port exclusively at 38400 8N1 with rings of the default size
    // (the ring size of the settings serves the relay link only).
    [[nodiscard]] bool open(const LinkParameters& parameters, QString* error = nullptr) override;
    const QString& portName() const { return mPortName; }

private:
    QString mPortName;
};

} // namespace talvero
