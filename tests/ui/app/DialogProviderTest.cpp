/*
 * Checks that fileDialogNameFilters turns a filter text of names and patterns separated by '|'
 * into one file-dialog name filter per named pair, written as the name with its patterns in
 * brackets, in the text's order.
 */
#include "ui/app/DialogProvider.h"

#include "core/platform/Catalogue.h"

#include <gtest/gtest.h>

using namespace talvero;

TEST(DialogProvider, CatalogueFiltersBecomeNameFilters)
{
    EXPECT_EQ(fileDialogNameFilters(catalogueText(kLangEnglish, 6505)),
              (QStringList{QStringLiteral("Press-in data (*.pilx *.pil *.gdt)"),
                           QStringLiteral("Discription data (*.pild)"),
                           QStringLiteral("Initial press-in data (*.rap)")}));
    EXPECT_EQ(fileDialogNameFilters(catalogueText(kLangEnglish, 2209)),
              QStringList{QStringLiteral("Press-in data (*.pilx)")});
    // A name without its patterns in brackets, and entries without patterns.
    EXPECT_EQ(fileDialogNameFilters(QStringLiteral("Logs|*.dps|Nothing||Half")),
              QStringList{QStringLiteral("Logs (*.dps)")});
    // Empty input yields an empty list, not a single blank filter.
    EXPECT_TRUE(fileDialogNameFilters(QString()).isEmpty());
}
