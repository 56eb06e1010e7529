#include "core/comm/CommGate.h"

#include "core/platform/MessageIds.h"

namespace talvero {

std::map<unsigned, mac_comm::CommMsgState> commGate()
{
    return {
        {WM_MC_CONNECT, {0, {0, 0, 0, 0, 0}, kRequestConnect, kPhaseBuild}},
        {WM_MC_DISCONNECT, {2, {kGateAny, 0, 0, 0, 0}, kRequestDisconnect, kPhaseBuild}},
        {WM_MC_START_COMM, {1, {0, 0, 0, 0, 0}, kRequestStartComm, kPhaseBuild}},
        // The owner awaits the answer to an end of communication and to a stop
        // of live data: a stop still unanswered (the one that follows a
        // connection, or a download's cancel) does not swallow them.
        {WM_MC_END_COMM, {1, {kRequestCancel, 0, 0, 0, 0}, kRequestEndComm, kPhaseBuild}},
        {WM_MC_RELAY_LOGIN, {1, {0, 0, 0, 0, 0}, kRequestRelayLogin, kPhaseBuild}},
        {WM_MC_READ_LOCATION,
         {1, {kRequestLive, kRequestButton, kRequestLiveStop, 0, 0}, kRequestLocation, kPhaseBuild}},
        {WM_MC_LIVE_START, {1, {0, 0, 0, 0, 0}, kRequestLive, kPhaseBuild}},
        {WM_MC_BUTTON_CHECK, {1, {kRequestLive, kRequestLocation, 0, 0, 0}, kRequestButton, kPhaseBuild}},
        {WM_MC_LIVE_STOP,
         {1,
          {kRequestLive, kRequestButton, kRequestLocation, kRequestCancel, 0},
          kRequestLiveStop,
          kPhaseBuild}},
        {WM_MC_CANCEL, {1, {kGateAny, 0, 0, 0, 0}, kRequestCancel, kPhaseBuild}},
        {WM_MC_READ_INDEX, {1, {0, 0, 0, 0, 0}, kRequestIndexInfo, kPhaseBuild}},
        {WM_MC_READ_DATA, {1, {0, 0, 0, 0, 0}, kRequestDataInfo, kPhaseBuild}},
    };
}

GateVerdict gateVerdict(const mac_comm::CommMsgState& entry, bool connected, int currentType)
{
    if (entry.rule != 2 && entry.rule != (connected ? 1 : 0))
        return entry.rule == 1 ? GateVerdict::NotConnected : GateVerdict::Drop;
    for (std::int32_t allowed : entry.allowed) {
        if (allowed == kGateAny || allowed == currentType)
            return GateVerdict::Admit;
    }
    return GateVerdict::Drop;
}

} // namespace talvero
