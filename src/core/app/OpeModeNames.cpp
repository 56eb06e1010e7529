/*
 * Keeps one flat table of names, indexed by language, group, press-in mode and number. The table
 * is filled either from an INI file, with one section per entry and one key per language, or from
 * the catalogue. loadOpeNames picks the source: a missing or unreadable file falls back to the
 * catalogue. A readable file overwrites every entry, and missing keys become empty. name() maps a
 * language base to its table row and clamps the mode and the number.
 */
#include "core/app/OpeModeNames.h"

#include "core/platform/Catalogue.h"
#include "core/platform/Folders.h"
#include "core/platform/IniFile.h"

#include <QFileInfo>
#include <algorithm>

namespace talvero {

namespace {
constexpr std::array<const char*, OpeModeNames::kGroups> kGroupPrefixes{"OPE", "ATD", "ATU"};
constexpr std::array<const char*, OpeModeNames::kPressInModes> kModeCodes{"_SS", "_SJ", "_SA", "_CV",
                                                                          "_PS", "_PJ", "_PA", "_VN"};
constexpr std::array<const char*, OpeModeNames::kLanguages> kLanguageKeys{"JP", "EN", "CH", "PT"};
constexpr std::array<int, OpeModeNames::kLanguages> kLanguageBases{kLangJapanese, kLangEnglish, kLangChinese,
                                                                   kLangPortuguese};
constexpr int kFirstCatalogueId = 5500;
} // namespace

int OpeModeNames::index(int language, int group, int pressInMode, int number)
{
    // Number varies fastest. For example, language 1, group 2, mode 3 and number 4 give
    // ((1*3+2)*8+3)*10+4 = 434, within the 960 entries.
    return ((language * kGroups + group) * kPressInModes + pressInMode) * kNumbers + number;
}

QString OpeModeNames::sectionName(int group, int pressInMode, int number)
{
    // std::array::at throws std::out_of_range for a group or mode outside the prefix and code
    // arrays.
    return QString::fromLatin1(kGroupPrefixes.at(group)) + QString::fromLatin1(kModeCodes.at(pressInMode))
           + QString::number(number);
}

int OpeModeNames::catalogueId(int group, int pressInMode, int number)
{
    // For example, group 2, mode 3 and number 4 give 5500+90+20+4 = 5614. Each mode spans 30 ids
    // and each group 10, so numbers 0 to 9 never collide.
    return kFirstCatalogueId + 30 * pressInMode + 10 * group + number;
}

void OpeModeNames::loadOpeNames()
{
    loadOpeNames(pathBeside(resourceFolder(), QString::fromLatin1(kFileName)));
}

void OpeModeNames::loadOpeNames(const QString& path)
{
    if (!QFileInfo(path).isFile()) {
        defaultOpeNames();
        return;
    }
    QString error;
    if (!loadFile(path, &error)) {
        // A file that cannot be read at all would leave every mode nameless;
        // the catalogue's names serve better.
        qWarning("Operation-mode names not read, using the catalogue: %s", qUtf8Printable(error));
        defaultOpeNames();
    }
}

bool OpeModeNames::loadFile(const QString& path, QString* error)
{
    IniFile ini;
    // Returning before the loop leaves the table as it was when the load fails.
    if (!ini.load(path, error))
        return false;
    for (int g = 0; g < kGroups; ++g) {
        for (int c = 0; c < kPressInModes; ++c) {
            for (int n = 0; n < kNumbers; ++n) {
                const QString section = sectionName(g, c, n);
                for (int l = 0; l < kLanguages; ++l) {
                    mNames[index(l, g, c, n)] =
                        ini.readString(section, QString::fromLatin1(kLanguageKeys[l]), QString());
                }
            }
        }
    }
    return true;
}

void OpeModeNames::defaultOpeNames()
{
    defaultOpeNames(programCatalogue());
}

void OpeModeNames::defaultOpeNames(const Catalogue& catalogue)
{
    for (int g = 0; g < kGroups; ++g) {
        for (int c = 0; c < kPressInModes; ++c) {
            for (int n = 0; n < kNumbers; ++n) {
                for (int l = 0; l < kLanguages; ++l)
                    mNames[index(l, g, c, n)] = catalogue.text(kLanguageBases[l], catalogueId(g, c, n));
            }
        }
    }
}

QString OpeModeNames::name(int languageBase, int group, int pressInMode, int number) const
{
    const int language = languageIndex(languageBase);
    // A negative language index from languageIndex, a group out of range either way, or a negative
    // mode or number gives an empty name. Values above the range are clamped further down instead.
    if (language < 0 || group < 0 || group >= kGroups || pressInMode < 0 || number < 0)
        return QString();
    return mNames[index(language, group, std::min(pressInMode, kPressInModes - 1),
                        std::min(number, kNumbers - 1))];
}

} // namespace talvero
