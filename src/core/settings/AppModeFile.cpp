/*
 * Maps language bases to two-letter codes through one table, and reads or writes the four keys of
 * section "Mode". Saving loads the existing file first and writes over it, so keys other than the
 * four are kept in what is saved.
 */
#include "core/settings/AppModeFile.h"

#include "core/platform/IniFile.h"
#include "core/settings/NVOXSetup.h"

#include <QFileInfo>
#include <array>

using namespace talvero;

namespace {

const QString kSection = QStringLiteral("Mode");

struct LanguageCode {
    int base;
    const char* code;
};

constexpr std::array<LanguageCode, 4> kLanguages{{
    {0, "JP"},
    {10000, "EN"},
    {20000, "CH"},
    {30000, "PT"},
}};

} // namespace

QString talvero::appModeLanguageCode(int languageBase)
{
    // Only an exact match counts, so base 10001 falls through to "JP".
    for (const LanguageCode& l : kLanguages) {
        if (l.base == languageBase)
            return QString::fromLatin1(l.code);
    }
    return QStringLiteral("JP");
}

int talvero::appModeLanguageBase(const QString& code)
{
    // The comparison is case-sensitive, so "en" gives 0.
    for (const LanguageCode& l : kLanguages) {
        if (code == QLatin1String(l.code))
            return l.base;
    }
    return 0;
}

static bool loadAppModeFile(TNVOXSetup& setup, const QString& path, QString* error)
{
    // A missing file is not an error; setup keeps its current values.
    if (!QFileInfo::exists(path))
        return true;
    IniFile ini;
    if (!ini.load(path, error))
        return false;
    // Each key is read only when present, so an absent key leaves its field as it was and the
    // readers' defaults never apply.
    if (ini.valueExists(kSection, "LNG"))
        setup.LanguageBase = appModeLanguageBase(ini.readString(kSection, "LNG", "JP"));
    if (ini.valueExists(kSection, "GPS"))
        setup.GPS = ini.readBool(kSection, "GPS", false);
    if (ini.valueExists(kSection, "TCP"))
        setup.TCP = ini.readBool(kSection, "TCP", false);
    if (ini.valueExists(kSection, "COM"))
        setup.COM = ini.readString(kSection, "COM", QString());
    return true;
}

bool talvero::saveAppModeFile(const TNVOXSetup& setup, const QString& path, bool replaceUnreadable,
                              QString* error)
{
    IniFile ini;
    // A file that exists but cannot be read is not replaced: its other keys
    // would be lost, unless they were kept elsewhere.
    if (QFileInfo::exists(path) && !ini.load(path, error)) {
        if (!replaceUnreadable)
            return false;
        // With replaceUnreadable set, the unreadable contents are dropped and only the four keys
        // are saved.
        ini.clear();
    }
    ini.writeString(kSection, "LNG", appModeLanguageCode(setup.LanguageBase));
    ini.writeBool(kSection, "GPS", setup.GPS);
    ini.writeBool(kSection, "TCP", setup.TCP);
    ini.writeString(kSection, "COM", setup.COM);
    return ini.save(path, error);
}

bool TNVOXSetup::SaveAppMode(const QString& path, QString* error) const
{
    // Passing false means the member save refuses to replace a file it cannot read.
    return saveAppModeFile(*this, path, false, error);
}

bool TNVOXSetup::LoadAppMode(const QString& path, QString* error)
{
    return loadAppModeFile(*this, path, error);
}
