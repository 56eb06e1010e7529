// The message catalogue: every text the user sees, in four languages, looked
// up as language base + id; and the language rules every window follows
// (language order, font family, size factors, font heights).
#pragma once

#include <QFont>
#include <QHash>
#include <QString>

namespace talvero {

// Language bases: a text is the catalogue entry at base + id.
constexpr int kLangJapanese = 0;
constexpr int kLangEnglish = 10000;
constexpr int kLangChinese = 20000;
constexpr int kLangPortuguese = 30000;

// The file name of the catalogue beside the program.
inline constexpr const char* kCatalogueFileName = "catalogue.tsv";

// Catalogue entries keyed by base + id.
class Catalogue {
public:
    // Replaces the entries by those of a catalogue file. On failure (file
    // missing, undecodable or with a malformed row) the catalogue is left
    // empty and the reason names the file and line.
    [[nodiscard]] bool load(const QString& path, QString* error = nullptr);

    // The text of base + id; empty when there is no entry.
    QString text(int baseAndId) const;
    QString text(int base, int id) const { return text(base + id); }
    bool contains(int baseAndId) const { return mTexts.contains(baseAndId); }
    int size() const { return static_cast<int>(mTexts.size()); }

private:
    QHash<int, QString> mTexts;
};

// The program's catalogue, read once from kCatalogueFileName in the resource
// folder on first use and never changed afterwards, so that any thread may
// read it. Empty when the file could not be read; the program checks
// programCatalogueError() at start and refuses to run without texts.
const Catalogue& programCatalogue();

// Why the program's catalogue could not be read; empty when it was.
QString programCatalogueError();

// Text of base + id from the program's catalogue; empty when absent.
QString catalogueText(int base, int id);

// The language of the sentences core code puts into its reasons (why a file
// could not be saved or read), which windows show as they are: the language
// the user chose, once the main window sets it; English until then. Any
// thread may read it.
void setCoreLanguage(int base);
int coreLanguage();

// One of those sentences: text id in the core language, else the English
// given, which is the catalogue's English text (while the catalogue is read,
// and when it could not be).
QString coreText(int id, const char* english);

// The Language button's order: Japanese -> English -> Chinese -> Portuguese
// -> Japanese; any other base gives Japanese.
int nextLanguageBase(int base);

// 0 Japanese, 1 English, 2 Chinese, 3 Portuguese; -1 for any other base.
int languageIndex(int base);

// Font family of a language: "Segoe UI" for English and Portuguese, "SimSun"
// for Chinese, "メイリオ" for Japanese and any other base.
QString languageFontFamily(int base);

// Sets the language's font family on a font; size and style stay.
void applyLanguageFont(QFont& font, int base);

// A window's size factors per language; any other base takes the Japanese one.
struct LanguageFactors {
    double japanese;
    double english;
    double chinese;
    double portuguese;
    double forBase(int base) const;
};

// factor x value formed in extended precision and truncated toward zero, the
// way the window sizes are computed: 0.7 x 60 gives 41 and 0.95 x 60 gives 56
// (double arithmetic would round both products up to a whole number first).
int scaledPixels(double factor, long double value);

// Sets a font height the way window fonts are sized: a negative height is the
// character (em) height in pixels, a positive one the cell height (ascent +
// descent), met by the largest pixel size whose metrics fit in it; 0 keeps
// the font's size.
void setFontHeight(QFont& font, int height);

// Maps the font families the windows ask for onto fonts installed here, so
// that every language renders with a font that has its characters. Safe to
// call more than once.
void registerFontSubstitutions();

} // namespace talvero
