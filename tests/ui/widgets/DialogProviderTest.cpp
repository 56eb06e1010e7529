#include "ui/widgets/DialogProvider.h"

#include "core/platform/Catalogue.h"
#include "support/ScriptedDialogs.h"

#include <QColorDialog>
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

// The program's colour chooser, run through a provider whose exec stands in
// for the user: the dialog starts at the given colour, and what the user
// confirms comes back; a cancelled dialog gives no colour.
TEST(DialogProvider, ColourDialogStartsAtTheColourAndReturnsTheConfirmedOne)
{
    ScriptedDialogs dialogs;
    QColor shown;
    dialogs.then([&](QDialog& dialog) {
        auto& chooser = dynamic_cast<QColorDialog&>(dialog);
        shown = chooser.currentColor();
        chooser.setCurrentColor(QColor(0x12, 0x34, 0x56));
        chooser.accept();
    });
    dialogs.then([](QDialog& dialog) {
        dynamic_cast<QColorDialog&>(dialog).setCurrentColor(Qt::green);
        dialog.reject();
    });
    DialogProvider& program = dialogs;

    EXPECT_EQ(program.DialogProvider::chooseColour(nullptr, QColor(200, 10, 30)), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(shown, QColor(200, 10, 30));
    EXPECT_EQ(program.DialogProvider::chooseColour(nullptr, Qt::red), std::nullopt);
    EXPECT_EQ(dialogs.shown(), 2);
}

// Window tests answer colour dialogs in the order they come, a cancel among
// them, and see where each dialog started.
TEST(DialogProvider, ScriptedColoursAnswerInOrder)
{
    ScriptedDialogs dialogs;
    dialogs.thenColour(QColor(Qt::blue));
    dialogs.thenColour(std::nullopt);
    dialogs.thenColour(QColor(1, 2, 3));
    DialogProvider& provider = dialogs;

    EXPECT_EQ(provider.chooseColour(nullptr, Qt::black), QColor(Qt::blue));
    EXPECT_EQ(provider.chooseColour(nullptr, Qt::white), std::nullopt);
    EXPECT_EQ(provider.chooseColour(nullptr, Qt::yellow), QColor(1, 2, 3));
    EXPECT_EQ(dialogs.colourRequests, (std::vector<QColor>{Qt::black, Qt::white, Qt::yellow}));
}
