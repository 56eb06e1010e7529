// Settings files beside the program, in any encoding a user may leave there.
// Every name, as written and with its case changed, must be found as a scan
// of the file's lines in order with the case-insensitive comparison finds it.
#include "core/platform/IniFile.h"
#include "core/platform/TextFile.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace talvero;

namespace {

struct Line {
    QString section;
    QString key;
    QString value;
};

// The key lines of the file as lines() writes them: sections in order, and
// "key=value" lines inside them.
std::vector<Line> keyLines(const IniFile& ini)
{
    std::vector<Line> out;
    QString section;
    const QStringList lines = ini.lines();
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
            section = line.mid(1, line.size() - 2);
        else if (const qsizetype eq = line.indexOf(QLatin1Char('=')); eq >= 0)
            out.push_back({section, line.left(eq), line.mid(eq + 1)});
    }
    return out;
}

bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

std::optional<QString> scan(const std::vector<Line>& lines, const QString& section, const QString& key)
{
    for (const Line& line : lines) {
        if (same(line.section, section) && same(line.key, key))
            return line.value;
    }
    return std::nullopt;
}

void check(const IniFile& ini, const std::vector<Line>& lines, const QString& section, const QString& key)
{
    if (ini.value(section, key) != scan(lines, section, key)) {
        std::fprintf(stderr, "look-up of [%s] %s differs from a scan\n", qPrintable(section),
                     qPrintable(key));
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QString text;
    if (!decodeText(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
                    TextFallback::Auto, &text))
        return 0;
    IniFile ini;
    ini.parse(text);
    const std::vector<Line> lines = keyLines(ini);
    for (const Line& line : lines) {
        check(ini, lines, line.section, line.key);
        check(ini, lines, line.section.toUpper(), line.key.toLower());
        check(ini, lines, line.section.toCaseFolded(), line.key.toUpper());
    }
    IniFile copy;
    copy.parse(ini.lines().join(QStringLiteral("\r\n")));
    if (copy.lines() != ini.lines()) {
        std::fprintf(stderr, "the written lines do not read back\n");
        std::abort();
    }
    return 0;
}
