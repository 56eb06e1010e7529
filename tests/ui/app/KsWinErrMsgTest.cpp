/*
 * Checks TKsWin_ErrMsg: its hidden error lines with their catalogue texts and fonts for each
 * language, the stacking of lines once shown, the close button's effect on automatic showing, and
 * how TKsWin_Main parents it, keeps it inside and passes the language on. Language is set with
 * mfSetLanguage and read back with LanguageBase, while visibility follows mfSetErrorShown combined
 * with the AutoShow flag.
 */
#include "ui/app/KsWinErrMsg.h"

#include "core/platform/Catalogue.h"
#include "support/ScriptedDialogs.h"
#include "support/UserFolder.h"
#include "ui/app/KsWinDownload.h"
#include "ui/app/KsWinMain.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <gtest/gtest.h>

using namespace talvero;

namespace {
// Returns the pixel size setFontHeight gives a family at a height, so expectations come from the
// same conversion rather than fixed numbers.
int pixelSizeFor(const QString& family, int height)
{
    QFont font(family);
    setFontHeight(font, height);
    return font.pixelSize();
}
} // namespace

TEST(ErrorTextWindow, HundredTwentyEightHiddenLinesPerLanguage)
{
    TKsWin_ErrMsg w(nullptr, true);
    // Per language: the expected font family, the height for the heading and close button, and the
    // height for each line.
    struct Case {
        int base;
        const char* family;
        int heading;
        int line;
    };
    const Case cases[] = {
        {kLangJapanese, "メイリオ", 30, 28},
        {kLangEnglish, "Segoe UI", 28, 26},
        {kLangChinese, "SimSun", 20, 19},
        {kLangPortuguese, "Segoe UI", 28, 26},
    };
    for (const Case& c : cases) {
        w.mfSetLanguage(c.base);
        EXPECT_EQ(w.LanguageBase(), c.base);
        EXPECT_EQ(w.Label1->text(), catalogueText(c.base, 3148));
        EXPECT_EQ(w.Label2->text(), catalogueText(c.base, 3149));
        EXPECT_EQ(w.mBtnClose->text(), catalogueText(c.base, 1404));
        const QString family = QString::fromUtf8(c.family);
        EXPECT_EQ(w.Label1->font().family(), family) << c.base;
        EXPECT_TRUE(w.Label1->font().bold());
        EXPECT_EQ(w.Label1->font().pixelSize(), pixelSizeFor(family, c.heading)) << c.base;
        EXPECT_EQ(w.mBtnClose->font().pixelSize(), pixelSizeFor(family, c.heading)) << c.base;
        for (int i = 0; i < kErrMsgLineCount; ++i) {
            QLabel* line = w.mLines[i];
            const int id = i < 64 ? 5000 + i : 5100 + (i - 64);
            EXPECT_EQ(line->text(), catalogueText(c.base, id)) << c.base << " line " << i;
            EXPECT_EQ(line->font().family(), family) << c.base << " line " << i;
            EXPECT_EQ(line->font().pixelSize(), pixelSizeFor(family, c.line)) << c.base << " line " << i;
            EXPECT_TRUE(line->isHidden()) << i;
            EXPECT_TRUE((i < 64 ? w.ScrollBox1 : w.ScrollBox2)->widget()->isAncestorOf(line)) << i;
        }
    }
    EXPECT_EQ(catalogueText(kLangEnglish, 5001),
              "001:Abnormalities occurs in the communication between interfaces.");
    // After the loop the language is Portuguese, the last case.
    EXPECT_EQ(w.mLines[1]->text(), catalogueText(kLangPortuguese, 5001));
    EXPECT_TRUE(w.mLines[64]->text().startsWith("100:"));
    EXPECT_TRUE(w.mLines[127]->text().startsWith("163:"));
}

TEST(ErrorTextWindow, ShownLinesStackInOrder)
{
    TKsWin_ErrMsg w(nullptr, true);
    w.mfSetLanguage(kLangEnglish);
    w.show();
    w.mLines[5]->show();
    w.mLines[2]->show();
    w.ScrollBox1->widget()->layout()->activate();
    EXPECT_EQ(w.mLines[2]->y(), 0);
    EXPECT_EQ(w.mLines[5]->y(), w.mLines[2]->height());
}

TEST(ErrorTextWindow, TheCloseButtonEndsAutoShow)
{
    TKsWin_ErrMsg w(nullptr, true);
    w.mfSetErrorShown(true);
    EXPECT_TRUE(w.isVisible());
    w.mfSetErrorShown(false);
    EXPECT_FALSE(w.isVisible());
    w.mfSetErrorShown(true);
    // Closing hides the window and clears AutoShow; a later error is still recorded in ErrorShown
    // but stays hidden until mfSetAutoShow(true).
    w.mBtnClose->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.AutoShow());
    w.mfSetErrorShown(true);
    EXPECT_FALSE(w.isVisible()) << "dismissed until auto-show is allowed again";
    EXPECT_TRUE(w.ErrorShown());
    w.mfSetAutoShow(true);
    w.mfSetErrorShown(true);
    EXPECT_TRUE(w.isVisible());
}

TEST(ErrorTextWindow, TheMainWindowKeepsItInsideAndPassesTheLanguage)
{
    ScopedUserFolder user;
    {
        // LNG=PT in this file makes the main window start in Portuguese.
        QFile mode(user.filePath(QStringLiteral("4150504D4F4445")));
        ASSERT_TRUE(mode.open(QIODevice::WriteOnly));
        mode.write("[Mode]\r\nLNG=PT\r\n");
    }
    ScriptedDialogs dialogs;
    TKsWin_Main w({QStringLiteral("x.txt")}, dialogs);
    TKsWin_ErrMsg* err = w.ErrMsg();
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(err->parentWidget(), &w);
    EXPECT_TRUE(err->isHidden()) << "no error is shown";
    EXPECT_TRUE(err->AutoShow());
    EXPECT_EQ(err->pos(), QPoint(0, 0));
    EXPECT_EQ(err->LanguageBase(), kLangPortuguese);
    // Moving on from Portuguese gives Japanese, and the main window passes it to both the error
    // and the manuals window.
    w.mfNextLanguage();
    EXPECT_EQ(err->LanguageBase(), kLangJapanese);
    EXPECT_EQ(w.Download()->LanguageBase(), kLangJapanese);

    w.show();
    w.resize(1300, 900);
    QApplication::processEvents();
    // After moving past the corner and shrinking the main window, the error window is pushed back
    // so its right and bottom edges meet the main window's last pixel.
    err->move(1000, 700);
    w.resize(1250, 800);
    QApplication::processEvents();
    EXPECT_EQ(err->geometry().right(), w.width() - 1);
    EXPECT_EQ(err->geometry().bottom(), w.height() - 1);
    // A negative position is brought back to the origin on the next resize.
    err->move(-20, -5);
    w.resize(1260, 810);
    QApplication::processEvents();
    EXPECT_EQ(err->pos(), QPoint(0, 0));
    w.mfExit();
}
