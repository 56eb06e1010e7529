// The application-mode file beside the program: the language, the GPS and
// TCP switches and the COM port last used, in section "Mode". It is updated
// in place, so keys the program does not use survive a save.
#pragma once

#include <QString>

struct TNVOXSetup;

inline constexpr const char* kAppModeFileName = "4150504D4F4445";

// "JP" for base 0, "EN" for 10000, "CH" for 20000, "PT" for 30000, "JP" for
// any other base.
QString AppModeLanguageCode(int languageBase);
// The inverse, letter case included; any other text gives 0 (Japanese).
int AppModeLanguageBase(const QString& code);

// Sets LanguageBase, GPS, TCP and COM from the keys present; a missing file
// or key leaves its member unchanged. False, with a reason and nothing
// changed, when the file exists but cannot be read.
bool LoadAppModeFile(TNVOXSetup& setup, const QString& path, QString* error = nullptr);

// Sets the four keys in the file's present contents (a missing file starts
// empty) and replaces the file atomically. False, with a reason, when the
// present file cannot be read or the new one cannot be written; the file is
// then left as it was.
bool SaveAppModeFile(const TNVOXSetup& setup, const QString& path, QString* error = nullptr);
