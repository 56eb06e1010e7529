/*
 * Converts the communication settings between three forms: the 139-byte file image, an array of 18
 * field texts, and the TCommConfig record. Reading goes from image through the commFileDamage
 * check to commFileTexts, then to commConfigFromTexts, which joins the octet fields into dotted
 * addresses. Writing goes from texts through commFileImage to an atomic save. Each field is stored
 * as UTF-8 cut at a character boundary with room for its zero byte; text in code page 932 is still
 * read. Without a file, the built-in texts are used.
 */
#include "core/comm/CommConfig.h"

#include "core/platform/AtomicSave.h"
#include "core/platform/CodePage.h"
#include "core/platform/Folders.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace talvero {

// Offsets and widths within the image. The fields follow each other without gaps, and the last
// runs from 74 to 139, so this table and kCommFileSize must change together.
const std::array<CommFileField, kCommFieldCount> kCommFileFields = {{
    {0, 4},
    {4, 4},
    {8, 4},
    {12, 4},
    {16, 4},
    {20, 4},
    {24, 6},
    {30, 6},
    {36, 4},
    {40, 4},
    {44, 4},
    {48, 4},
    {52, 4},
    {56, 4},
    {60, 4},
    {64, 4},
    {68, 6},
    {74, 65},
}};

namespace {

// The longest prefix of UTF-8 bytes that ends on a character boundary and
// leaves room for the zero byte in a field of the given width.
QByteArray fitField(const QByteArray& utf8, std::size_t width)
{
    // A zero width leaves no room even for the zero byte.
    if (width == 0)
        return {};
    // At most width − 1 bytes, so the zero byte always fits: for width 4, "1500" is cut to "150".
    qsizetype n = std::min<qsizetype>(utf8.size(), static_cast<qsizetype>(width) - 1);
    // Never end inside a multi-byte sequence: back up over continuation bytes
    // to the start of the cut character.
    if (n < utf8.size()) {
        // utf8[n] is the first byte left out; if it is a continuation byte, the cut splits a
        // character. Example: "abé" is 61 62 C3 A9. Width 4 gives n = 3, utf8[3] = A9 is a
        // continuation byte, so n backs up to 2 and "ab" is kept.
        while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
            --n;
    }
    return utf8.left(n);
}

template <std::size_t N>
void setField(char (&field)[N], const QString& text)
{
    // Zeroing the whole array ends the text and leaves no stale bytes behind it.
    std::memset(field, 0, N);
    const QByteArray bytes = fitField(text.toUtf8(), N);
    std::memcpy(field, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString decodeField(const QByteArray& bytes)
{
    // UTF-8 is tried first. Bytes that are neither UTF-8 nor code page 932 are still decoded as
    // UTF-8, with replacement characters for the bad sequences.
    if (isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    if (const std::optional<QString> text = decodeCp932(bytes))
        return *text;
    return QString::fromUtf8(bytes);
}

QString dotted(const CommFileTexts& texts, int first)
{
    return texts[first] + QLatin1Char('.') + texts[first + 1] + QLatin1Char('.') + texts[first + 2]
           + QLatin1Char('.') + texts[first + 3];
}

// The maker's servers are not known here: both addresses default to this machine.
constexpr const char* kBuiltInAddress[4] = {"127", "0", "0", "1"};

} // namespace

QString commConfigPath()
{
    return userFilePath(QString::fromLatin1(kCommConfigFileName));
}

CommFileTexts commFileTexts(const QByteArray& image)
{
    CommFileTexts texts;
    for (int i = 0; i < kCommFieldCount; ++i) {
        const CommFileField f = kCommFileFields[static_cast<std::size_t>(i)];
        // A field that lies beyond a short image, or that has no zero byte, keeps its empty text;
        // the other fields are still read.
        if (f.offset + f.width > image.size())
            continue;
        const QByteArray field = image.mid(f.offset, f.width);
        const qsizetype zero = field.indexOf('\0');
        if (zero < 0)
            continue;
        // Only the bytes before the first zero count; anything after it within the field is
        // ignored.
        QString text = decodeField(field.left(zero));
        // The text then lives in a buffer of the field's width as UTF-8.
        texts[static_cast<std::size_t>(i)] =
            QString::fromUtf8(fitField(text.toUtf8(), static_cast<std::size_t>(f.width)));
    }
    return texts;
}

QString commFileDamage(const QByteArray& image)
{
    // Exactly 139 bytes. readCommFile reads one byte more than that, so a longer file arrives here
    // as 140 bytes and is rejected.
    if (image.size() != kCommFileSize)
        return QStringLiteral("not %1 bytes long").arg(kCommFileSize);
    for (const CommFileField& f : kCommFileFields) {
        const QByteArray field = image.mid(f.offset, f.width);
        const qsizetype zero = field.indexOf('\0');
        if (zero < 0)
            return QStringLiteral("the field at byte %1 has no end").arg(f.offset);
        const QByteArray text = field.left(zero);
        if (!isValidUtf8(text) && !decodeCp932(text))
            return QStringLiteral("the field at byte %1 holds no text").arg(f.offset);
    }
    return {};
}

QByteArray commFileImage(const CommFileTexts& texts)
{
    // The image starts all zero, so each field's zero byte and unused tail are already in place.
    // Replacing bytes.size() bytes with bytes of the same size only overwrites the text and never
    // changes the image's length.
    QByteArray image(kCommFileSize, '\0');
    for (int i = 0; i < kCommFieldCount; ++i) {
        const CommFileField f = kCommFileFields[static_cast<std::size_t>(i)];
        const QByteArray bytes =
            fitField(texts[static_cast<std::size_t>(i)].toUtf8(), static_cast<std::size_t>(f.width));
        image.replace(f.offset, bytes.size(), bytes);
    }
    return image;
}

bool readCommFile(const QString& path, std::optional<CommFileTexts>* texts, QString* error)
{
    // Cleared first, so on every failure, and when there is no file, the caller sees no texts.
    texts->reset();
    // A missing file is not an error: this returns true with no texts, which LoadCommConfig turns
    // into the built-in values.
    if (!QFileInfo::exists(path))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    // One byte more than the record shows a file that is too long.
    const QByteArray image = file.read(kCommFileSize + 1);
    // This tells a read error apart from a short file; a short read alone passes here and is
    // reported by commFileDamage.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    if (const QString damage = commFileDamage(image); !damage.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, damage);
        return false;
    }
    *texts = commFileTexts(image);
    return true;
}

bool writeCommFile(const QString& path, const CommFileTexts& texts, QString* error)
{
    // The image is always 139 bytes, however long the texts are.
    return saveBytesAtomic(path, commFileImage(texts), error);
}

CommFileTexts builtInCommFileTexts()
{
    CommFileTexts texts;
    const auto set = [&texts](int field, const char* text) {
        // fromLatin1 is enough because every built-in text is ASCII.
        texts[static_cast<std::size_t>(field)] = QString::fromLatin1(text);
    };
    set(kFieldUsbTimeOut, "150");
    set(kFieldUsbRetry, "5");
    // Both addresses get the same four octets, one field per octet.
    for (int octet = 0; octet < 4; ++octet) {
        set(kFieldRelayIp1 + octet, kBuiltInAddress[octet]);
        set(kFieldDbIp1 + octet, kBuiltInAddress[octet]);
    }
    set(kFieldRelayPort, "8082");
    set(kFieldRelayBuffer, "36000");
    set(kFieldSmsTimeOut, "120");
    set(kFieldConTimeOut, "60");
    set(kFieldRelayTimeOut, "10");
    set(kFieldRelayRetry, "5");
    set(kFieldDbPort, "3306");
    set(kFieldDbName, "TORVA_LANTERNIX");
    return texts;
}

TCommConfig builtInCommConfig()
{
    // Built from the texts, so the record matches a file written from builtInCommFileTexts.
    return commConfigFromTexts(builtInCommFileTexts());
}

TCommConfig commConfigFromTexts(const CommFileTexts& texts)
{
    TCommConfig c;
    setField(c.mUsbTimeOut, texts[kFieldUsbTimeOut]);
    setField(c.mUsbRetry, texts[kFieldUsbRetry]);
    setField(c.mRelayIp, dotted(texts, kFieldRelayIp1));
    setField(c.mRelayPort, texts[kFieldRelayPort]);
    setField(c.mRelayBuffer, texts[kFieldRelayBuffer]);
    setField(c.mSmsTimeOut, texts[kFieldSmsTimeOut]);
    setField(c.mConTimeOut, texts[kFieldConTimeOut]);
    setField(c.mRelayTimeOut, texts[kFieldRelayTimeOut]);
    setField(c.mRelayRetry, texts[kFieldRelayRetry]);
    setField(c.mDbIp, dotted(texts, kFieldDbIp1));
    setField(c.mDbPort, texts[kFieldDbPort]);
    setField(c.mDbName, texts[kFieldDbName]);
    return c;
}

QString commFieldText(const char* field, std::size_t width)
{
    const auto* end = static_cast<const char*>(std::memchr(field, '\0', width));
    // Without a zero byte the whole width is taken, so a field filled to its end is read without
    // running past it.
    const std::size_t n = end ? static_cast<std::size_t>(end - field) : width;
    return QString::fromUtf8(field, static_cast<qsizetype>(n));
}

} // namespace talvero

// config is always filled: from the file's texts when they decoded, and otherwise with the
// built-in values. The result only tells whether an existing file could be read.
bool LoadCommConfig(TCommConfig& config, QString* error)
{
    using namespace talvero;
    std::optional<CommFileTexts> texts;
    const bool readable = readCommFile(commConfigPath(), &texts, error);
    config = texts ? commConfigFromTexts(*texts) : builtInCommConfig();
    return readable;
}
