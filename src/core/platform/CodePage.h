// The legacy Japanese code page 932 (glibc iconv "CP932", which carries the
// NEC and IBM extensions that "SHIFT_JIS" lacks) and UTF-8 checks.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Decodes code page 932 bytes; std::nullopt when a byte sequence is invalid.
std::optional<QString> DecodeCp932(const QByteArray& bytes);

// Encodes to code page 932; std::nullopt when a character has no mapping.
std::optional<QByteArray> EncodeCp932(const QString& text);

bool IsValidUtf8(const QByteArray& bytes);

// Reads the whole source decoded as code page 932 (a byte-order mark in the
// source selects its own encoding instead) and writes it to the destination
// as UTF-8 with a byte-order mark, replacing an existing file atomically.
// False, with a reason, when the source cannot be read or decoded or the
// destination cannot be written.
bool ConvertCp932FileToUtf8(const QString& source, const QString& destination,
                            QString* error = nullptr);
