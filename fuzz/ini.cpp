// Settings files beside the program, in any encoding a user may leave there.
// Every name, as written and with its case changed, must be found as a scan
// of the file's lines in order with the case-insensitive comparison finds it;
// and the lines written must read back as the same lines.
#include "FuzzProcess.h"

#include "core/platform/IniFile.h"
#include "core/platform/TextFile.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <utility>
#include <vector>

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

// Names in the order of the case-insensitive comparison, which is a strict
// weak order: a map in that order finds what a scan in file order finds
// when it keeps the first line of each name.
struct CaseInsensitiveLess {
    bool operator()(const std::pair<QString, QString>& a, const std::pair<QString, QString>& b) const
    {
        if (const int c = a.first.compare(b.first, Qt::CaseInsensitive); c != 0)
            return c < 0;
        return a.second.compare(b.second, Qt::CaseInsensitive) < 0;
    }
};
using FirstLines = std::map<std::pair<QString, QString>, QString, CaseInsensitiveLess>;

void check(const IniFile& ini, const FirstLines& first, const QString& section, const QString& key)
{
    const auto it = first.find({section, key});
    const std::optional<QString> scanned =
        it == first.end() ? std::nullopt : std::optional<QString>(it->second);
    if (ini.value(section, key) != scanned) {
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
    FirstLines first;
    for (const Line& line : lines)
        first.try_emplace({line.section, line.key}, line.value);
    for (const Line& line : lines) {
        check(ini, first, line.section, line.key);
        check(ini, first, line.section.toUpper(), line.key.toLower());
        check(ini, first, line.section.toCaseFolded(), line.key.toUpper());
    }
    IniFile copy;
    copy.parse(ini.lines().join(QStringLiteral("\r\n")));
    if (copy.lines() != ini.lines()) {
        std::fprintf(stderr, "the written lines do not read back\n");
        std::abort();
    }
    return 0;
}
