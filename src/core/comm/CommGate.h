// The request gate of the communication thread: which posted request may
// start, given whether a link is open and which request is in progress.
#pragma once

#include <cstdint>
#include <map>

namespace mac_comm {

// One gate entry: the rule (0 only while no link is open, 1 only while one is
// open, 2 always), the five request types it may replace (16: any; an unused
// slot holds 0, the idle state), and the request type and phase it starts.
struct CommMsgState {
    std::int32_t rule;
    std::int32_t allowed[5];
    std::int32_t newType;
    std::int32_t newPhase;
};

} // namespace mac_comm

namespace talvero {

// Request types of the communication thread.
inline constexpr int kRequestIdle = 0;
inline constexpr int kRequestConnect = 1;
inline constexpr int kRequestDisconnect = 2;
inline constexpr int kRequestStartComm = 3;
inline constexpr int kRequestEndComm = 4;
inline constexpr int kRequestRelayLogin = 5;
inline constexpr int kRequestLocation = 6;
inline constexpr int kRequestLive = 7;
inline constexpr int kRequestButton = 8;
inline constexpr int kRequestLiveStop = 10;
inline constexpr int kRequestCancel = 11;
inline constexpr int kRequestIndexInfo = 12;
inline constexpr int kRequestDataInfo = 13;
inline constexpr int kRequestIndexBlock = 14;
inline constexpr int kRequestDataBlock = 15;

// Phases of a request: built and sent, sent again, its reply awaited.
inline constexpr int kPhaseBuild = 1;
inline constexpr int kPhaseResend = 2;
inline constexpr int kPhaseAwait = 5;

// The allowed value that admits any request in progress.
inline constexpr std::int32_t kGateAny = 16;

// The gate, keyed by request message id.
std::map<unsigned, mac_comm::CommMsgState> commGate();

enum class GateVerdict {
    Admit,
    NotConnected, // the request needs a link and none is open: say so
    Drop,         // dropped without a word
};

GateVerdict gateVerdict(const mac_comm::CommMsgState& entry, bool connected, int currentType);

} // namespace talvero
