/*
 * Reads, decodes, splits and writes text. decodeText chooses UTF-8 or UTF-16 from a byte-order
 * mark and otherwise follows the fallback. readTextFile reads the whole file, passes its bytes to
 * decodeText and turns each failure into a catalogue message. splitLines breaks text into lines,
 * which TextWriter joins again with CR LF after a UTF-8 mark. Every save hands the finished bytes
 * to saveBytesAtomic in a single call.
 */
#include "core/platform/TextFile.h"

#include "core/platform/AtomicSave.h"
#include "core/platform/Catalogue.h"
#include "core/platform/CodePage.h"

#include <QFile>
#include <QStringDecoder>

using namespace talvero;

namespace {
// Stripped from the front when decoding, and the first three bytes of every TextWriter buffer.
const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);
// Catalogue ids of the reasons.
constexpr int kTextCannotOpen = 81;
constexpr int kTextCannotRead = 70;
constexpr int kTextCannotDecode = 98;
} // namespace

bool talvero::decodeText(const QByteArray& bytes, TextFallback fallback, QString* text)
{
    // A mark decides before the fallback is consulted, so a UTF-8 mark wins even with
    // TextFallback::Cp932.
    if (bytes.startsWith(kUtf8Bom)) {
        *text = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
        return true;
    }
    // FF FE marks little-endian UTF-16 and FE FF marks big-endian; both succeed whatever the
    // fallback.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool le = bytes.startsWith("\xFF\xFE");
        QStringDecoder decoder(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        *text = decoder.decode(QByteArrayView(bytes).sliced(2));
        return true;
    }
    switch (fallback) {
    // The Utf8 fallback cannot fail; only the code-page path returns false.
    case TextFallback::Utf8: *text = QString::fromUtf8(bytes); return true;
    case TextFallback::Auto:
        // Valid UTF-8 wins; anything else falls through to code page 932, which can still fail.
        if (isValidUtf8(bytes)) {
            *text = QString::fromUtf8(bytes);
            return true;
        }
        [[fallthrough]];
    case TextFallback::Cp932: {
        auto decoded = decodeCp932(bytes);
        // An empty optional means the bytes are not valid code page 932; text is left as it was.
        if (!decoded)
            return false;
        *text = std::move(*decoded);
        return true;
    }
    }
    // Reached only by a fallback value outside the enum.
    return false;
}

bool talvero::readTextFile(const QString& path, TextFallback fallback, QString* text, QString* error)
{
    QFile file(path);
    // error may be null; the message is built only when a caller asks for it.
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = coreText(kTextCannotOpen, "Cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    // A read failure is told apart from an empty file this way; an empty file decodes to empty
    // text and succeeds.
    if (file.error() != QFile::NoError) {
        if (error)
            *error = coreText(kTextCannotRead, "Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    if (!decodeText(bytes, fallback, text)) {
        if (error)
            *error = coreText(kTextCannotDecode, "Cannot decode %1").arg(path);
        return false;
    }
    return true;
}

QString talvero::utf8Piece(std::string_view bytes)
{
    // Stateless: each call decodes its bytes alone, with no partial sequence carried over from a
    // previous call.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

QStringList talvero::splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // Trace: "a\r\nb\rc" gives "a", "b", "c"; "\n\n" gives two empty lines.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            // CR followed by LF is one line end, so the LF is skipped rather than producing an
            // empty line.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    // Text after the last line end is the final line; "a\n" gives only "a", and empty text gives
    // an empty list.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

bool talvero::saveTextFileUtf8Bom(const QString& path, const QString& text, QString* error)
{
    TextWriter writer;
    // Splitting first and writing each line turns any mix of line ends into CR LF and adds one
    // after the last line, even if the text had none.
    const QStringList lines = splitLines(text);
    for (const QString& line : lines)
        writer.writeLine(line);
    return writer.save(path, error);
}

// Even a writer with no lines holds the three mark bytes.
TextWriter::TextWriter() : mBytes(kUtf8Bom) {}

void TextWriter::writeLine(const QString& line)
{
    mBytes.append(line.toUtf8());
    mBytes.append("\r\n", 2);
}

void TextWriter::writeLine(std::string_view utf8Line)
{
    // The bytes are appended as given; nothing checks that they are UTF-8.
    mBytes.append(utf8Line.data(), static_cast<qsizetype>(utf8Line.size()));
    mBytes.append("\r\n", 2);
}

bool TextWriter::save(const QString& path, QString* error) const
{
    // The buffer is left untouched, so the same content can be saved again.
    return saveBytesAtomic(path, mBytes, error);
}

bool ConvertCp932FileToUtf8(const QString& source, const QString& destination, QString* error)
{
    QString text;
    // error is filled in by readTextFile; a mark in the source overrides the Cp932 fallback.
    if (!readTextFile(source, TextFallback::Cp932, &text, error))
        return false;
    // Unlike saveTextFileUtf8Bom, line ends are kept exactly as decoded.
    QByteArray bytes("\xEF\xBB\xBF", 3);
    bytes.append(text.toUtf8());
    return saveBytesAtomic(destination, bytes, error);
}
