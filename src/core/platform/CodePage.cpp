/*
 * Converts between code page 932 and Qt strings through iconv, with UTF-8 as the intermediate
 * form, and checks UTF-8 byte validity by hand. convert owns its iconv descriptor through a
 * unique_ptr with a custom closer, so every return path closes it.
 */
#include "core/platform/CodePage.h"

#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <memory>

namespace talvero {

namespace {

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

std::optional<QByteArray> convert(const char* to, const char* from, const QByteArray& in)
{
    iconv_t cd = iconv_open(to, from);
    // iconv_open returns (iconv_t)-1 when an encoding is unavailable; that failure and invalid
    // input both yield std::nullopt.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::unique_ptr<void, IconvCloser> guard(cd);
    QByteArray out;
    // Initial guess of four output bytes per input byte plus slack; the E2BIG branch below doubles
    // the buffer when that is short.
    out.resize(in.size() * 4 + 16);
    char* inPtr = const_cast<char*>(in.constData());
    size_t inLeft = static_cast<size_t>(in.size());
    char* outPtr = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    while (inLeft > 0) {
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
            if (errno == E2BIG) {
                // The offset is kept because resize may move the buffer, which would leave outPtr
                // dangling.
                const auto used = outPtr - out.data();
                out.resize(out.size() * 2);
                outPtr = out.data() + used;
                outLeft = static_cast<size_t>(out.size() - used);
                continue;
            }
            // Any other error, such as an invalid or truncated sequence or an unmappable
            // character, fails the whole conversion.
            return std::nullopt;
        }
    }
    // Shrinks to the bytes actually produced.
    out.resize(outPtr - out.data());
    return out;
}

} // namespace

std::optional<QString> decodeCp932(const QByteArray& bytes)
{
    auto utf8 = convert("UTF-8", "CP932", bytes);
    if (!utf8)
        return std::nullopt;
    return QString::fromUtf8(*utf8);
}

std::optional<QByteArray> encodeCp932(const QString& text)
{
    return convert("CP932", "UTF-8", text.toUtf8());
}

bool isValidUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        int extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte, at i + extra, must lie inside the array.
        if (i + extra >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        static const std::uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms (C0 80 decodes to 0, below 0x80), values past U+10FFFF and UTF-16
        // surrogates.
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

} // namespace talvero
