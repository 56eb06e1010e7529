// The communication settings: the fixed 139-byte record of link parameters
// and the file "qev.cnf" that keeps them in the user folder.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstddef>
#include <optional>

// Every field holds a decimal or dotted text ended by a zero byte within the
// field; the numbers are converted only when a link opens.
struct TCommConfig {
    char mUsbTimeOut[4];   // direct-link (USB and COM) time-out, ms
    char mUsbRetry[4];     // direct-link sends per request
    char mRelayIp[16];     // relay server, dotted IPv4
    char mRelayPort[6];    // relay server port
    char mRelayBuffer[6];  // ring size of the relay link, bytes
    char mSmsTimeOut[4];   // start/end communication time-out, s
    char mConTimeOut[4];   // relay login time-out, s
    char mRelayTimeOut[4]; // time-out of the other relay requests, s
    char mRelayRetry[4];   // relay sends per request
    char mDbIp[16];        // database server, dotted IPv4
    char mDbPort[6];       // database port
    char mDbName[65];      // database name
};
static_assert(sizeof(TCommConfig) == 139, "TCommConfig is the 139-byte record");
static_assert(offsetof(TCommConfig, mRelayIp) == 8 && offsetof(TCommConfig, mRelayPort) == 24
                  && offsetof(TCommConfig, mRelayBuffer) == 30 && offsetof(TCommConfig, mSmsTimeOut) == 36
                  && offsetof(TCommConfig, mRelayRetry) == 48 && offsetof(TCommConfig, mDbIp) == 52
                  && offsetof(TCommConfig, mDbPort) == 68 && offsetof(TCommConfig, mDbName) == 74,
              "TCommConfig keeps the offsets of its file");

// Fills the record from "qev.cnf" in the user folder, or with the built-in
// values when the file does not exist. False, with the reason, when the file
// exists but cannot be read or decoded (commFileDamage); the record then
// holds the built-in values.
[[nodiscard]] bool LoadCommConfig(TCommConfig& config, QString* error = nullptr);

namespace talvero {

inline constexpr const char* kCommConfigFileName = "qev.cnf";
inline constexpr int kCommFileSize = 139;
inline constexpr int kCommFieldCount = 18;

// The file's fields in order: like the record, except that each IPv4 address
// is four 4-byte octet fields (8, 12, 16, 20 and 52, 56, 60, 64).
struct CommFileField {
    int offset;
    int width;
};
extern const std::array<CommFileField, kCommFieldCount> kCommFileFields;

// Indexes of the file fields.
enum CommField : int {
    kFieldUsbTimeOut,
    kFieldUsbRetry,
    kFieldRelayIp1,
    kFieldRelayIp2,
    kFieldRelayIp3,
    kFieldRelayIp4,
    kFieldRelayPort,
    kFieldRelayBuffer,
    kFieldSmsTimeOut,
    kFieldConTimeOut,
    kFieldRelayTimeOut,
    kFieldRelayRetry,
    kFieldDbIp1,
    kFieldDbIp2,
    kFieldDbIp3,
    kFieldDbIp4,
    kFieldDbPort,
    kFieldDbName,
};

using CommFileTexts = std::array<QString, kCommFieldCount>;

// The file in the user folder.
QString commConfigPath();

// The texts of a file image. A field reads as the text before its first zero
// byte (UTF-8, or code page 932 when the bytes are not UTF-8); a field without
// a zero byte, or beyond the end of a short image, reads as empty.
CommFileTexts commFileTexts(const QByteArray& image);
// The 139-byte image of the texts, each as UTF-8 cut at a character boundary
// so that it and its zero byte fit its field.
QByteArray commFileImage(const CommFileTexts& texts);
// Why an image is not one the settings dialog writes, so that its fields
// cannot be taken as settings: not 139 bytes long, a field without its zero
// byte, or a field whose text is neither UTF-8 nor code page 932. Empty for
// an image that decodes whole.
QString commFileDamage(const QByteArray& image);

// Reads the file: no texts when it does not exist; false, with the reason,
// when it exists but cannot be read or decoded (commFileDamage).
[[nodiscard]] bool readCommFile(const QString& path, std::optional<CommFileTexts>* texts,
                                QString* error = nullptr);
// Writes the image of the texts, replacing the file atomically.
[[nodiscard]] bool writeCommFile(const QString& path, const CommFileTexts& texts, QString* error = nullptr);

// The file texts of the values used without a file: "150", "5", 127.0.0.1,
// "8082", "36000", "120", "60", "10", "5", 127.0.0.1, "3306", "TORVA_LANTERNIX".
CommFileTexts builtInCommFileTexts();
// The record without a file: the record of those texts.
TCommConfig builtInCommConfig();
// The record of file texts: the octets joined into dotted addresses.
TCommConfig commConfigFromTexts(const CommFileTexts& texts);

// The text of a record field: its bytes up to the first zero, as UTF-8.
QString commFieldText(const char* field, std::size_t width);
template <std::size_t N>
QString commFieldText(const char (&field)[N])
{
    return commFieldText(field, N);
}

} // namespace talvero
