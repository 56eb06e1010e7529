// The link to the relay server: a TCP connection whose pump thread moves the
// bytes between the socket and the rings.
#pragma once

#include "core/comm/PumpLink.h"

namespace talvero {

class TcpLink : public PumpLink {
public:
    LinkKind kind() const override { return LinkKind::Relay; }
    // Connects to the relay address and port of the parameters, with rings of
    // their ring size. A port marked unusable, an address that is not dotted
    // IPv4, a refused or unanswered connection: not opened.
    [[nodiscard]] bool open(const LinkParameters& parameters, QString* error = nullptr) override;
};

} // namespace talvero
