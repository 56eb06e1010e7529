/*
 * Installs Qt's own translation for the program's language, one at a time: qtTranslationName names
 * the file and apply replaces the installed translator with a newly loaded one.
 */
#include "core/platform/QtTranslations.h"

#include "core/platform/Catalogue.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace talvero {

QString qtTranslationName(int languageBase)
{
    // Only these three have a file; any other value, English included, gives an empty name.
    switch (languageBase) {
    case kLangJapanese: return QStringLiteral("qtbase_ja");
    case kLangChinese: return QStringLiteral("qtbase_zh_CN");
    case kLangPortuguese: return QStringLiteral("qtbase_pt_BR");
    default: return {};
    }
}

QtTranslations::QtTranslations() = default;

QtTranslations::~QtTranslations()
{
    if (mTranslator)
        QCoreApplication::removeTranslator(mTranslator.get());
}

bool QtTranslations::apply(int languageBase)
{
    // Removed first, so a failed load leaves none installed and Qt speaks English.
    if (mTranslator) {
        QCoreApplication::removeTranslator(mTranslator.get());
        mTranslator.reset();
    }
    const QString name = qtTranslationName(languageBase);
    if (name.isEmpty())
        return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    mTranslator = std::move(translator);
    return true;
}

} // namespace talvero
