// The numbers a link takes from the communication settings when it opens,
// each converted from its text with a fallback to the built-in value.
#pragma once

#include <QString>

struct TCommConfig;

namespace talvero {

inline constexpr int kDefaultRingSize = 36000;
// A ring must hold the largest frame (10240 bytes) with room to spare; a
// smaller size would leave frames that can never be received whole.
inline constexpr int kMinRingSize = 10241;

struct LinkParameters {
    int directTimeoutMs = 150; // USB and COM: each pipe transfer, each reply
    int directRetries = 5;     // USB and COM: sends per request
    QString relayAddress;      // dotted IPv4 text as stored
    int relayPort = 8082;      // 0: the stored port lies outside 1..65535 and the relay link does not open
    int ringSize = kDefaultRingSize;
    int startEndTimeoutMs = 120'000;
    int loginTimeoutMs = 60'000;
    int normalTimeoutMs = 10'000;
    int relayRetries = 5;
    QString dbAddress;
    int dbPort = 3306; // 0: the stored port lies outside 1..65535
    QString dbName;
};

// A time-out or count that is empty, not a number or negative takes its
// built-in value; so does a port that is not a number, while a number outside
// 1..65535 marks the port unusable. A ring size that is not a number or below
// kMinRingSize is kDefaultRingSize.
LinkParameters linkParameters(const TCommConfig& config);

} // namespace talvero
