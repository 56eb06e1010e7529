// What the TCP and COM links share: a pump thread with its two rings. Frames
// go into the send ring whole or not at all; replies are read out of the
// receive ring.
#pragma once

#include "core/comm/MachineLink.h"
#include "core/comm/Pumps.h"

#include <memory>

namespace talvero {

class PumpLink : public MachineLink {
public:
    ~PumpLink() override;

    void close() override;
    bool isOpen() const override { return mPump != nullptr; }
    [[nodiscard]] int write(std::span<const std::uint8_t> frame) override;
    [[nodiscard]] int read(std::span<std::uint8_t> buffer, std::size_t& received,
                           std::chrono::milliseconds timeout) override;
    [[nodiscard]] bool present() override;

protected:
    // Takes over a pump that is running.
    void adoptPump(std::unique_ptr<TRead> pump) { mPump = std::move(pump); }

private:
    std::unique_ptr<TRead> mPump;
};

} // namespace talvero
