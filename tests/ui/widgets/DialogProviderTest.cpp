#include "ui/widgets/DialogProvider.h"

#include "core/platform/Catalogue.h"

#include <gtest/gtest.h>

using namespace talvero;

TEST(DialogProvider, CatalogueFiltersWhoseNamesShowTheirPatternsTheirOwnWay)
{
    EXPECT_EQ(qtFileFilter(catalogueText(kLangEnglish, 6505)),
              QStringLiteral("Press-in data (*.pilx *.pil *.gdt);;Discription data (*.pild);;"
                             "Initial press-in data (*.rap)"));
    EXPECT_EQ(qtFileFilter(catalogueText(kLangEnglish, 2209)), QStringLiteral("Press-in data (*.pilx)"));
    // Entries without patterns are left out.
    EXPECT_EQ(qtFileFilter(QStringLiteral("Logs|*.dps|Nothing||Half")), QStringLiteral("Logs (*.dps)"));
}
