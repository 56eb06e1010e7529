// Qt's own texts (the file dialogs' labels, standard buttons) in the
// program's language, from the translations Qt installs with itself.
#pragma once

#include <QString>
#include <memory>

class QTranslator;

namespace talvero {

// The name of Qt's translation of a language ("qtbase_ja", ...); empty for
// English, which Qt speaks without one.
QString qtTranslationName(int languageBase);

// Keeps one of Qt's translations installed in the application at a time.
class QtTranslations {
public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Replaces the installed translation by the language's; English removes
    // it. False when the language's file is missing from Qt's translation
    // folder: Qt's texts are then English.
    [[nodiscard]] bool apply(int languageBase);

private:
    std::unique_ptr<QTranslator> mTranslator;
};

} // namespace talvero
