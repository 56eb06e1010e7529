// Catalogue file form: UTF-8 text (a byte-order mark is allowed), one row per
// id with five tab-separated cells: id, Japanese, English, Chinese, Portuguese.
// Blank lines, lines starting with '#' and a first row starting with "id" are
// skipped. An empty cell means the id has no entry in that language. Inside a
// cell "\n" is a line break, "\t" a tab and "\\" a backslash; any other
// backslash sequence makes the row malformed, so that a slip in the file is
// reported instead of shown.
#include "core/platform/Catalogue.h"

#include "core/platform/Folders.h"
#include "core/platform/Numbers.h"
#include "core/platform/TextFile.h"

#include <QFontMetrics>
#include <QLoggingCategory>
#include <array>
#include <atomic>
#include <cmath>
#include <optional>

namespace talvero {

namespace {

constexpr int kLanguageCount = 4;
constexpr std::array<int, kLanguageCount> kBases{kLangJapanese, kLangEnglish, kLangChinese, kLangPortuguese};
// Ids without base lie below the distance between two bases.
constexpr int kMaxId = kLangEnglish - 1;

std::optional<QString> unescapeCell(QStringView cell)
{
    QString out;
    out.reserve(cell.size());
    for (qsizetype i = 0; i < cell.size(); ++i) {
        const QChar c = cell.at(i);
        if (c != QLatin1Char('\\')) {
            out.append(c);
            continue;
        }
        if (i + 1 >= cell.size())
            return std::nullopt;
        const QChar e = cell.at(++i);
        if (e == QLatin1Char('n'))
            out.append(QLatin1Char('\n'));
        else if (e == QLatin1Char('t'))
            out.append(QLatin1Char('\t'));
        else if (e == QLatin1Char('\\'))
            out.append(QLatin1Char('\\'));
        else
            return std::nullopt;
    }
    return out;
}

std::atomic<int> gCoreLanguage{kLangEnglish};
// Set on the thread that reads the program's catalogue while it does: a
// reason of that reading cannot come from the catalogue.
thread_local bool tReadingCatalogue = false;

struct ProgramCatalogue {
    Catalogue catalogue;
    QString error;
};

// Loaded by the first caller; the initialisation of a function-local static
// is thread-safe, and nothing writes to it afterwards.
const ProgramCatalogue& programState()
{
    static const ProgramCatalogue state = [] {
        ProgramCatalogue loaded;
        tReadingCatalogue = true;
        const bool read = loaded.catalogue.load(
            pathBeside(resourceFolder(), QString::fromLatin1(kCatalogueFileName)), &loaded.error);
        tReadingCatalogue = false;
        if (!read)
            qWarning("Message catalogue not loaded: %s", qUtf8Printable(loaded.error));
        return loaded;
    }();
    return state;
}

} // namespace

bool Catalogue::load(const QString& path, QString* error)
{
    mTexts.clear();
    auto fail = [&](int line, const QString& reason) {
        mTexts.clear();
        if (error)
            *error = QStringLiteral("%1, line %2: %3").arg(path).arg(line).arg(reason);
        return false;
    };

    QString content;
    QString readError;
    if (!readTextFile(path, TextFallback::Utf8, &content, &readError)) {
        if (error)
            *error = readError;
        return false;
    }
    const QStringList lines = splitLines(content);
    QHash<int, QString> texts;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& line = lines.at(n);
        const int lineNo = static_cast<int>(n) + 1;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (n == 0 && cells.first() == QLatin1String("id"))
            continue;
        if (cells.size() != 1 + kLanguageCount)
            return fail(
                lineNo,
                QStringLiteral("expected %1 cells, found %2").arg(1 + kLanguageCount).arg(cells.size()));
        const std::optional<int> id = parseInt(QStringView(cells.first()));
        if (!id || *id < 0 || *id > kMaxId)
            return fail(lineNo, QStringLiteral("bad id \"%1\"").arg(cells.first()));
        for (int lang = 0; lang < kLanguageCount; ++lang) {
            const QString& cell = cells.at(lang + 1);
            if (cell.isEmpty())
                continue;
            const std::optional<QString> text = unescapeCell(cell);
            if (!text)
                return fail(lineNo, QStringLiteral("bad escape in id %1").arg(*id));
            const int key = kBases[lang] + *id;
            if (texts.contains(key))
                return fail(lineNo, QStringLiteral("id %1 given twice").arg(*id));
            texts.insert(key, *text);
        }
    }
    mTexts = std::move(texts);
    return true;
}

QString Catalogue::text(int baseAndId) const
{
    return mTexts.value(baseAndId);
}

const Catalogue& programCatalogue()
{
    return programState().catalogue;
}

QString programCatalogueError()
{
    return programState().error;
}

QString catalogueText(int base, int id)
{
    return programCatalogue().text(base + id);
}

void setCoreLanguage(int base)
{
    gCoreLanguage.store(base);
}

int coreLanguage()
{
    return gCoreLanguage.load();
}

QString coreText(int id, const char* english)
{
    if (!tReadingCatalogue) {
        QString text = catalogueText(coreLanguage(), id);
        if (!text.isEmpty())
            return text;
    }
    return QString::fromUtf8(english);
}

int nextLanguageBase(int base)
{
    switch (base) {
    case kLangJapanese: return kLangEnglish;
    case kLangEnglish: return kLangChinese;
    case kLangChinese: return kLangPortuguese;
    default: return kLangJapanese;
    }
}

int languageIndex(int base)
{
    for (int i = 0; i < kLanguageCount; ++i) {
        if (kBases[i] == base)
            return i;
    }
    return -1;
}

QString languageFontFamily(int base)
{
    switch (base) {
    case kLangEnglish:
    case kLangPortuguese: return QStringLiteral("Segoe UI");
    case kLangChinese: return QStringLiteral("SimSun");
    default: return QStringLiteral("メイリオ");
    }
}

void applyLanguageFont(QFont& font, int base)
{
    font.setFamily(languageFontFamily(base));
}

double LanguageFactors::forBase(int base) const
{
    switch (base) {
    case kLangEnglish: return english;
    case kLangChinese: return chinese;
    case kLangPortuguese: return portuguese;
    default: return japanese;
    }
}

int scaledPixels(double factor, long double value)
{
    const long double product = static_cast<long double>(factor) * value;
    if (std::isnan(product))
        return 0;
    return truncToInt(static_cast<double>(std::trunc(product)));
}

void setFontHeight(QFont& font, int height)
{
    if (height < 0) {
        font.setPixelSize(-height);
        return;
    }
    if (height == 0)
        return;
    // Cell heights exceed the em size, so the fitting pixel size lies at or
    // below the height; search downward from it.
    for (int pixels = height; pixels > 1; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).height() <= height)
            return;
    }
    font.setPixelSize(1);
}

void registerFontSubstitutions()
{
    const QString japanese = QStringLiteral("Noto Sans CJK JP");
    QFont::insertSubstitutions(QStringLiteral("メイリオ"), {japanese});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), {japanese});
    QFont::insertSubstitutions(QStringLiteral("SimSun"), {QStringLiteral("Noto Sans CJK SC")});
    // Roboto runs within a few percent of the widths of the family the
    // windows ask for and has its line height and cap height, so captions
    // sized for that family fit; DejaVu Sans, much wider, only stands in when
    // Roboto is missing.
    QFont::insertSubstitutions(QStringLiteral("Segoe UI"),
                               {QStringLiteral("Roboto"), QStringLiteral("DejaVu Sans")});
}

} // namespace talvero
