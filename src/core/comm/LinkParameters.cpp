/*
 * Turns the text fields of the communication settings into the numbers a link opens with. Each
 * field is parsed as an integer and replaced by its fallback when empty, not a number or out of
 * range, and time-outs stored in seconds become milliseconds.
 */
#include "core/comm/LinkParameters.h"

#include "core/comm/CommConfig.h"
#include "core/platform/Numbers.h"

#include <climits>
#include <optional>

namespace talvero {

namespace {

template <std::size_t N>
std::optional<int> number(const char (&field)[N])
{
    return parseInt(QStringView(commFieldText(field)));
}

template <std::size_t N>
int count(const char (&field)[N], int fallback)
{
    const std::optional<int> v = number(field);
    // Zero is kept, while a negative value such as -3 takes the fallback.
    return v && *v >= 0 ? *v : fallback;
}

// Seconds as stored, milliseconds as used.
template <std::size_t N>
int secondsToMs(const char (&field)[N], int fallbackSeconds)
{
    const int seconds = count(field, fallbackSeconds);
    // Above INT_MAX / 1000 (2147483 seconds) the product would overflow, so for example 3000000
    // seconds gives the fallback in milliseconds.
    return seconds > INT_MAX / 1000 ? fallbackSeconds * 1000 : seconds * 1000;
}

template <std::size_t N>
int port(const char (&field)[N], int fallback)
{
    const std::optional<int> v = number(field);
    if (!v)
        return fallback;
    // A parsed value out of range gives 0 rather than the fallback: "70000" becomes 0, while "abc"
    // becomes the fallback.
    return *v >= 1 && *v <= 65535 ? *v : 0;
}

} // namespace

LinkParameters linkParameters(const TCommConfig& config)
{
    LinkParameters p;
    p.directTimeoutMs = count(config.mUsbTimeOut, 150);
    p.directRetries = count(config.mUsbRetry, 5);
    p.relayAddress = commFieldText(config.mRelayIp);
    p.relayPort = port(config.mRelayPort, 8082);
    const std::optional<int> ring = number(config.mRelayBuffer);
    // A stored 10240 is below the minimum and becomes kDefaultRingSize.
    p.ringSize = ring && *ring >= kMinRingSize ? *ring : kDefaultRingSize;
    p.startEndTimeoutMs = secondsToMs(config.mSmsTimeOut, 120);
    p.loginTimeoutMs = secondsToMs(config.mConTimeOut, 60);
    p.normalTimeoutMs = secondsToMs(config.mRelayTimeOut, 10);
    p.relayRetries = count(config.mRelayRetry, 5);
    p.dbAddress = commFieldText(config.mDbIp);
    p.dbPort = port(config.mDbPort, 3306);
    p.dbName = commFieldText(config.mDbName);
    return p;
}

} // namespace talvero
