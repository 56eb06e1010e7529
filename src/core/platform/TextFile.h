// Text files as the program writes and reads them: UTF-8 with a byte-order
// mark and CR LF line ends on writing, byte-order-mark detection on reading.
// Every whole-file write goes through saveBytesAtomic (AtomicSave.h).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string_view>

namespace talvero {

// What a file without a byte-order mark is read as.
enum class TextFallback {
    Utf8,  // invalid sequences become replacement characters
    Cp932, // the legacy Japanese code page
    Auto,  // UTF-8 when the bytes are valid UTF-8, else code page 932
};

// Reads and decodes a whole file. False, with a reason, when the file cannot
// be opened or its bytes cannot be decoded.
[[nodiscard]] bool readTextFile(const QString& path, TextFallback fallback, QString* text,
                                QString* error = nullptr);

// Decodes bytes as ReadTextFile does.
[[nodiscard]] bool decodeText(const QByteArray& bytes, TextFallback fallback, QString* text);

// Decodes UTF-8 bytes taken out of a text (a line, a token) as the whole
// text's decoding gives them: a byte-order mark at their start stays a
// character, where QString::fromUtf8 would drop it.
QString utf8Piece(std::string_view bytes);

// Splits at CR LF, LF or a lone CR; a final line end adds no empty line.
QStringList splitLines(const QString& text);

// Writes text as UTF-8 with a byte-order mark, converting every line end to CR LF.
[[nodiscard]] bool saveTextFileUtf8Bom(const QString& path, const QString& text, QString* error = nullptr);

// Collects lines in memory and saves them in one atomic write: UTF-8 with a
// byte-order mark and CR LF after every line.
class TextWriter {
public:
    TextWriter();
    void writeLine(const QString& line);
    void writeLine(std::string_view utf8Line);
    void writeLine(const char* utf8Line) { writeLine(std::string_view(utf8Line)); }
    const QByteArray& bytes() const { return mBytes; }
    [[nodiscard]] bool save(const QString& path, QString* error = nullptr) const;

private:
    QByteArray mBytes;
};

} // namespace talvero

// Reads the whole source decoded as code page 932 (a byte-order mark in the
// source selects its own encoding instead) and writes it to the destination
// as UTF-8 with a byte-order mark, replacing an existing file atomically.
// False, with a reason, when the source cannot be read or decoded or the
// destination cannot be written.
[[nodiscard]] bool ConvertCp932FileToUtf8(const QString& source, const QString& destination,
                                          QString* error = nullptr);
