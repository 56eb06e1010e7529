// The legacy Japanese code page 932 (glibc iconv "CP932", which carries the
// NEC and IBM extensions that "SHIFT_JIS" lacks) and UTF-8 checks.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace talvero {

// Decodes code page 932 bytes; std::nullopt when a byte sequence is invalid.
std::optional<QString> decodeCp932(const QByteArray& bytes);

// Encodes to code page 932; std::nullopt when a character has no mapping.
std::optional<QByteArray> encodeCp932(const QString& text);

bool isValidUtf8(const QByteArray& bytes);

} // namespace talvero
