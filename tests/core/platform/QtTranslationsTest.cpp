// Qt's own texts follow the program's language.
#include "core/platform/QtTranslations.h"

#include "core/platform/Catalogue.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

// Looks up a text in Qt's QFileDialog context. With no matching translator installed, translate
// returns the source text unchanged.
QString lookIn()
{
    return QCoreApplication::translate("QFileDialog", "Look in:");
}

QString cancel()
{
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

} // namespace

TEST(QtTranslations, FileDialogTextsSwitchWithTheLanguageAndEnglishHasNone)
{
    const struct {
        int base;
        const char* lookIn;
        const char* cancel;
    } cases[] = {
        {kLangJapanese, "アドレス:", "キャンセル"},
        {kLangChinese, "查找范围：", "取消"},
        {kLangPortuguese, "Procurar em:", "Cancelar"},
        {kLangEnglish, "Look in:", "Cancel"},
        // Back from English to a translation: the switch works both ways.
        {kLangJapanese, "アドレス:", "キャンセル"},
    };
    // One object serves every case, so apply must replace the previous language's translation.
    // Applying English must remove it so that the source texts come back.
    QtTranslations translations;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        ASSERT_TRUE(translations.apply(c.base));
        EXPECT_EQ(lookIn(), QString::fromUtf8(c.lookIn));
        EXPECT_EQ(cancel(), QString::fromUtf8(c.cancel));
    }
}

TEST(QtTranslations, LeavingRemovesTheTranslation)
{
    {
        QtTranslations translations;
        ASSERT_TRUE(translations.apply(kLangChinese));
        EXPECT_NE(lookIn(), QStringLiteral("Look in:"));
    }
    // Destroying the object removed the translator it had installed, so the source text is back.
    EXPECT_EQ(lookIn(), QStringLiteral("Look in:"));
}
