// The application-mode file beside the program: the language, the GPS and
// TCP switches and the COM port last used, in section "Mode". It is updated
// in place, so keys the program does not use survive a save.
#pragma once

#include <QString>

struct TNVOXSetup;

namespace talvero {

inline constexpr const char* kAppModeFileName = "4150504D4F4445";

// "JP" for base 0, "EN" for 10000, "CH" for 20000, "PT" for 30000, "JP" for
// any other base.
QString appModeLanguageCode(int languageBase);
// The inverse, letter case included; any other text gives 0 (Japanese).
int appModeLanguageBase(const QString& code);

// TNVOXSetup::SaveAppMode; with replaceUnreadable a file that exists but
// cannot be read is replaced by the four keys alone instead of being refused
// (for a file whose bytes were kept elsewhere first).
[[nodiscard]] bool saveAppModeFile(const TNVOXSetup& setup, const QString& path, bool replaceUnreadable,
                                   QString* error = nullptr);

} // namespace talvero
