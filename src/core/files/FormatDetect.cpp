#include "core/files/FormatDetect.h"

#include "core/platform/CodePage.h"
#include "core/platform/Folders.h"
#include "core/platform/IniFile.h"
#include "core/platform/Numbers.h"
#include "core/platform/TextFile.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <optional>

using namespace talvero;

namespace {

const QString kFirstSettingsMarker = QStringLiteral(u"初期設定:");
const QString kModeMarker = QStringLiteral("[ATUNYU_DATA_MODE]");
const QString kVersionMarker = QStringLiteral("[FILE FORMAT VERSION]");

struct HeadLines {
    QString first;
    std::optional<QString> second;
};

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Counts the line breaks of a text that grows block by block; only the new
// part is looked at, so a file without line breaks is read in linear time.
class LineBreakCounter {
public:
    int count(const QString& text)
    {
        for (; mScanned < text.size(); ++mScanned) {
            const QChar c = text.at(mScanned);
            const bool secondHalfOfCrLf = mAfterCr && c == QLatin1Char('\n');
            mAfterCr = c == QLatin1Char('\r');
            if (isLineEnd(c) && !secondHalfOfCrLf)
                ++mCount;
        }
        return mCount;
    }

private:
    qsizetype mScanned = 0;
    int mCount = 0;
    bool mAfterCr = false;
};

// The size of the first block a strict UTF-8 reader decodes.
constexpr qsizetype kFirstBlock = 4096;

// Valid UTF-8, allowing a sequence cut off at the end: more bytes follow,
// or the file itself was cut inside a character. A file cut short is damaged
// UTF-8, not the legacy code page: converting it would garble its texts and
// make a copy to be written out as a new file.
bool validUtf8Prefix(QByteArrayView bytes)
{
    if (isValidUtf8(bytes.toByteArray()))
        return true;
    for (qsizetype k = 1; k <= 3 && k < bytes.size(); ++k) {
        if (static_cast<unsigned char>(bytes[bytes.size() - k]) >= 0xC0)
            return isValidUtf8(bytes.first(bytes.size() - k).toByteArray());
    }
    return false;
}

// Reads no further than the first two lines (and the first block). Fails,
// like a strict UTF-8 reader does, when the file cannot be read or, without
// a UTF-16 mark, its first line or first block is not valid UTF-8: a code
// page 932 file, whose marker lines alone would pass for UTF-8 while the
// texts of its head would not.
std::optional<HeadLines> readHeadLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;

    QByteArray raw;
    auto readMore = [&]() -> bool {
        const QByteArray chunk = file.read(kFirstBlock);
        if (file.error() != QFile::NoError)
            return false;
        raw.append(chunk);
        return true;
    };
    while (raw.size() < 3 && !file.atEnd()) {
        if (!readMore())
            return std::nullopt;
    }

    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    qsizetype bomLength = 0;
    if (raw.startsWith("\xEF\xBB\xBF")) {
        bomLength = 3;
    } else if (raw.startsWith("\xFF\xFE")) {
        encoding = QStringConverter::Utf16LE;
        bomLength = 2;
    } else if (raw.startsWith("\xFE\xFF")) {
        encoding = QStringConverter::Utf16BE;
        bomLength = 2;
    }

    QStringDecoder decoder(encoding);
    QString text;
    LineBreakCounter lineBreaks;
    qsizetype decoded = bomLength;
    for (;;) {
        if (decoded < raw.size()) {
            text.append(decoder.decode(QByteArrayView(raw).sliced(decoded)));
            decoded = raw.size();
        }
        if (lineBreaks.count(text) >= 2 || file.atEnd())
            break;
        if (!readMore())
            return std::nullopt;
    }

    if (encoding == QStringConverter::Utf8) {
        const QByteArrayView body = QByteArrayView(raw).sliced(bomLength);
        qsizetype end = 0;
        while (end < body.size() && body[end] != '\r' && body[end] != '\n')
            ++end;
        const qsizetype checked = std::max(end, std::min(body.size(), kFirstBlock));
        if (!validUtf8Prefix(body.first(checked)))
            return std::nullopt;
    }

    HeadLines head;
    qsizetype i = 0;
    auto takeLine = [&]() -> std::optional<QString> {
        if (i >= text.size())
            return std::nullopt;
        const qsizetype start = i;
        while (i < text.size() && !isLineEnd(text.at(i)))
            ++i;
        QString line = text.mid(start, i - start);
        if (i < text.size()) {
            if (text.at(i) == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            ++i;
        }
        return line;
    };
    head.first = takeLine().value_or(QString());
    head.second = takeLine();
    return head;
}

// The number that remains when the marker is cut out where it stands; text
// before the marker stays part of the number (and so spoils it).
int numberAfterRemoving(QString line, const QString& marker)
{
    const qsizetype at = line.indexOf(marker);
    if (at >= 0)
        line.remove(at, marker.size());
    return parseInt(QStringView(trimBlanks(line))).value_or(-1);
}

enum class FirstLine {
    Mode0,
    Marked,
    Unknown
};

FirstLine classify(const QString& line)
{
    if (line.contains(kFirstSettingsMarker))
        return FirstLine::Mode0;
    if (line.contains(kModeMarker))
        return FirstLine::Marked;
    return FirstLine::Unknown;
}

void readNumbers(const HeadLines& head, PressInFormat* format)
{
    format->dataMode = numberAfterRemoving(head.first, kModeMarker);
    format->formatVersion = head.second ? numberAfterRemoving(*head.second, kVersionMarker) : -1;
}

// Classifies the head lines; false when the first line holds no marker.
bool classifyHead(const HeadLines& head, PressInFormat* format)
{
    switch (classify(head.first)) {
    case FirstLine::Mode0:
        format->dataMode = 0;
        format->formatVersion = 1;
        return true;
    case FirstLine::Marked: readNumbers(head, format); return true;
    case FirstLine::Unknown: break;
    }
    return false;
}

} // namespace

QString talvero::loadConvertPath()
{
    return pathBeside(userFolder(), QString::fromLatin1(kLoadConvertName));
}

PressInFormat DetectPressInFormat(const QString& fileName)
{
    PressInFormat format;
    format.fileToRead = fileName;

    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString extension = (dot >= 0 ? fileName.mid(dot + 1) : fileName).toUpper();
    if (extension == QLatin1String("GDT")) {
        format.dataMode = 0;
        format.formatVersion = 0;
        return format;
    }
    if (extension != QLatin1String("PIL") && extension != QLatin1String("RAP")
        && extension != QLatin1String("PILX") && extension != QLatin1String("PILD"))
        return format;

    if (auto head = readHeadLines(fileName); head && classifyHead(*head, &format))
        return format;

    // Not recognisable as UTF-8: read it again as a code page 932 file.
    const QString copy = loadConvertPath();
    if (!ConvertCp932FileToUtf8(fileName, copy))
        return format;
    format.fileToRead = copy;
    if (auto head = readHeadLines(copy))
        classifyHead(*head, &format);
    return format;
}
