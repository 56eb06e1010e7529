/*
 * Exercises the manuals window TKsWin_Download through a ManualsWindow fixture that gives each
 * test a scoped user folder, scripted dialogs and a recording launcher, so no real dialog or
 * desktop program is involved. Tests create PDF files with touch, build the window with the
 * fixture's dialogs and launcher, then check the listed labels, their link colours, what the
 * launcher received and the layout per language. The launcher's opened list and answer flag, and
 * the dialogs' queued replies, are the state through which the window's behaviour is observed. The
 * last tests check the filter conversion on its own and the window embedded in TKsWin_Main.
 */
#include "ui/app/KsWinDownload.h"

#include "core/platform/Catalogue.h"
#include "core/platform/Folders.h"
#include "support/EventWait.h"
#include "support/RecordingLauncher.h"
#include "support/ScopedEnvironment.h"
#include "support/ScriptedDialogs.h"
#include "support/UserFolder.h"
#include "ui/app/KsWinMain.h"
#include "ui/app/KsWinMenuBar.h"
#include "ui/widgets/KsBtn.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

class ManualsWindow : public ::testing::Test {
protected:
    // Makes the folder first, since mkpath also succeeds when it already exists, then writes a
    // short PDF header so the file is not empty; an ASSERT failure here only returns from this
    // helper.
    void touch(const QString& folder, const char* name)
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile f(QDir(folder).filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
    }

    // Keeps the window's own label order, so comparing with an expected list also checks the
    // sorting.
    static QStringList labelTexts(const TKsWin_Download& w)
    {
        QStringList texts;
        for (const auto& label : w.FileLabels())
            texts << label->text();
        return texts;
    }

    // Sends a synthetic left double-click straight to the label at local point (2, 2) with the
    // matching global position, so the window does not need to be shown.
    static void doubleClick(QLabel* label)
    {
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(label, &event);
    }

    // The link state is read from the WindowText palette role.
    static QColor textColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

    ScopedUserFolder mUser;
    ScriptedDialogs mDialogs;
    RecordingLauncher mLauncher;
};

// Link colours: blue before a file has been opened, purple after.
const QColor kBlue(0, 0, 255);
const QColor kPurple(128, 0, 128);

} // namespace

TEST_F(ManualsWindow, ListsThePdfFilesOfTheDocumentsFolderInAnyCase)
{
    const QString docs = manualsFolder();
    for (const char* name : {"b.pdf", "a.PDF", "Parts List.Pdf", "notes.txt", "pdf", "x.pdf.bak"})
        touch(docs, name);
    ASSERT_TRUE(QDir().mkpath(QDir(docs).filePath(QStringLiteral("x.pdf"))));

    TKsWin_Download w(nullptr, mDialogs, mLauncher);
    EXPECT_EQ(w.InitialFolder(), docs);
    EXPECT_EQ(labelTexts(w), (QStringList{"a.PDF", "b.pdf", "Parts List.Pdf"}));
    // Index 1 is b.pdf after the case-insensitive sort.
    QLabel* b = w.FileLabels()[1].get();
    EXPECT_EQ(textColour(b), kBlue);
    EXPECT_TRUE(b->font().underline());

    doubleClick(b);
    EXPECT_EQ(mLauncher.opened,
              QList<QUrl>{QUrl::fromLocalFile(QDir(docs).filePath(QStringLiteral("b.pdf")))});
    // Opening b.pdf turns only its label purple; a.PDF at index 0 stays blue.
    EXPECT_EQ(textColour(b), kPurple);
    EXPECT_EQ(textColour(w.FileLabels()[0].get()), kBlue);
}

TEST_F(ManualsWindow, AMissingFolderIsMadeAndShowsNotFound)
{
    // The fixture's fresh user folder starts without the manuals folder, so its existence
    // afterwards proves the constructor made it.
    EXPECT_FALSE(QDir(manualsFolder()).exists());
    TKsWin_Download w(nullptr, mDialogs, mLauncher);
    EXPECT_TRUE(QDir(manualsFolder()).exists());
    EXPECT_EQ(labelTexts(w), QStringList{"Not Found"});
    // A note in plain text, not a link.
    EXPECT_EQ(textColour(w.FileLabels()[0].get()), QColor(Qt::black));
    EXPECT_FALSE(w.FileLabels()[0]->font().underline());
    // Double-clicking the placeholder must neither reach the launcher nor change its colour.
    doubleClick(w.FileLabels()[0].get());
    EXPECT_EQ(mLauncher.opened, QList<QUrl>{});
    EXPECT_EQ(textColour(w.FileLabels()[0].get()), QColor(Qt::black));
}

TEST_F(ManualsWindow, PdfsAddedLaterAreListedWithoutARestart)
{
    TKsWin_Download w(nullptr, mDialogs, mLauncher);
    EXPECT_EQ(labelTexts(w), QStringList{"Not Found"});

    // Added while the window is open: the folder is watched.
    w.show();
    touch(manualsFolder(), "new.pdf");
    // The listing updates through the event loop, so the test waits until the new label appears
    // instead of checking at once.
    EXPECT_TRUE(event_wait::waitUntil([&] { return labelTexts(w) == QStringList{"new.pdf"}; }));
    EXPECT_EQ(textColour(w.FileLabels()[0].get()), kBlue);

    // Added while it was hidden: showing it lists the folder again.
    w.hide();
    touch(manualsFolder(), "another.pdf");
    w.show();
    // No waiting here: showing the window re-reads the folder at once, giving both names sorted.
    EXPECT_EQ(labelTexts(w), (QStringList{"another.pdf", "new.pdf"}));
}

TEST_F(ManualsWindow, APdfThatCannotBeOpenedIsReported)
{
    touch(manualsFolder(), "a.pdf");
    TKsWin_Download w(nullptr, mDialogs, mLauncher);
    w.mfSetLanguage(kLangEnglish);
    // Setting answer to false makes the recording launcher report a failed open, which should
    // raise exactly one dialog.
    mLauncher.answer = false;
    QString shown;
    // The scripted handler gathers the text of every label in the box, then closes it with done(1)
    // so the modal box does not block the test.
    mDialogs.then([&](QDialog& box) {
        for (const QLabel* label : box.findChildren<QLabel*>())
            shown += label->text() + QLatin1Char('\n');
        box.done(1);
    });
    doubleClick(w.FileLabels()[0].get());
    EXPECT_EQ(mDialogs.shown(), 1);
    // The message must hold both the generic text and the file's full path.
    EXPECT_TRUE(shown.contains(QStringLiteral("The file could not be opened."))) << qPrintable(shown);
    EXPECT_TRUE(shown.contains(QDir(manualsFolder()).filePath(QStringLiteral("a.pdf")))) << qPrintable(shown);

    // One the desktop opens is not reported.
    mLauncher.answer = true;
    doubleClick(w.FileLabels()[0].get());
    EXPECT_EQ(mDialogs.shown(), 1);
}

TEST_F(ManualsWindow, DesignSizeLayout)
{
    for (const char* name : {"1.pdf", "2.pdf", "3.pdf"})
        touch(manualsFolder(), name);
    TKsWin_Download w(nullptr, mDialogs, mLauncher);
    w.mfSetLanguage(kLangJapanese);
    // At 857 by 480 the big label spans the full width at 38 px high, the list sits at (4, 42),
    // and the two 178 by 34 buttons share y 441, Open at x 487 and Download at 670, 5 px to its
    // right.
    w.resize(857, 480);
    EXPECT_EQ(w.mpnBigLabel->geometry(), QRect(0, 0, 857, 38));
    EXPECT_EQ(w.msbFileList->geometry(), QRect(4, 42, 847, 393));
    EXPECT_EQ(QRect(w.mBtnOpen->Left(), w.mBtnOpen->Top(), w.mBtnOpen->Width(), w.mBtnOpen->Height()),
              QRect(487, 441, 178, 34));
    EXPECT_EQ(QRect(w.mBtnDownload->Left(), w.mBtnDownload->Top(), w.mBtnDownload->Width(),
                    w.mBtnDownload->Height()),
              QRect(670, 441, 178, 34));
    // File labels inside the list start at x 3 and step down 24 px each.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(w.FileLabels()[i]->geometry().topLeft(), QPoint(3, 24 * i));

    // Font heights as the layout gives them, per language.
    QFont expected(QStringLiteral("SimSun"));
    w.mfSetLanguage(kLangChinese);
    setFontHeight(expected, 16);
    EXPECT_EQ(w.FileLabels()[0]->font().family(), "SimSun");
    EXPECT_EQ(w.FileLabels()[0]->font().pixelSize(), expected.pixelSize());
    EXPECT_EQ(w.mpnBigLabel->font().family(), "SimSun");
}

TEST_F(ManualsWindow, TextsFollowTheLanguage)
{
    TKsWin_Download w(nullptr, mDialogs, mLauncher);
    w.mfSetLanguage(kLangEnglish);
    EXPECT_EQ(w.mpnBigLabel->text(), " Manual/Parts List");
    EXPECT_EQ(w.mBtnDownload->Caption(), "Download");
    EXPECT_EQ(w.mBtnOpen->Caption(), "Open");
    EXPECT_EQ(w.mpnBigLabel->font().family(), "Segoe UI");
    EXPECT_EQ(w.mBtnOpen->CaptionFont().family(), "Segoe UI");
    EXPECT_TRUE(w.mBtnOpen->CaptionFont().underline());
    w.mfSetLanguage(kLangPortuguese);
    // The Portuguese caption is compared with catalogue entry 6001 rather than a literal.
    EXPECT_EQ(w.mBtnOpen->Caption(), catalogueText(kLangPortuguese, 6001));
    w.mfSetLanguage(kLangJapanese);
    EXPECT_EQ(w.mpnBigLabel->font().family(), "メイリオ");
}

TEST_F(ManualsWindow, OpenPicksAPdfAndListsItsFolder)
{
    touch(manualsFolder(), "manual.pdf");
    // z.pdf and Y.PDF sit outside the manuals folder, so listing them proves the window followed
    // the picked file's folder.
    const QString other = mUser.filePath(QStringLiteral("elsewhere"));
    touch(other, "z.pdf");
    touch(other, "Y.PDF");

    TKsWin_Download w(nullptr, mDialogs, mLauncher);
    w.mfSetLanguage(kLangEnglish);
    const QString picked = QDir(other).filePath(QStringLiteral("z.pdf"));
    // Queues the path that the next file dialog returns.
    mDialogs.thenOpenFile(picked);
    w.mBtnOpen->Click();
    ASSERT_EQ(mDialogs.fileRequests.size(), 1u);
    const OpenFileRequest& request = mDialogs.fileRequests[0];
    EXPECT_EQ(request.title, "Open");
    EXPECT_EQ(request.folder, manualsFolder());
    // The request carries the catalogue-style filter with | separators; the DialogFilter test
    // shows how qtFileFilter converts it.
    EXPECT_EQ(request.filter, "PDF File (*.pdf) |*.pdf;|All File (*.*) |*.*;");
    EXPECT_EQ(request.defaultSuffix, "pdf");
    EXPECT_EQ(mLauncher.opened, QList<QUrl>{QUrl::fromLocalFile(picked)});
    EXPECT_EQ(w.InitialFolder(), other);
    // After a pick the list shows the picked file's folder, sorted ignoring case so Y.PDF comes
    // before z.pdf, and the Open caption turns purple.
    EXPECT_EQ(labelTexts(w), (QStringList{"Y.PDF", "z.pdf"}));
    EXPECT_EQ(w.mBtnOpen->GetCaptionLabel()->palette().color(QPalette::WindowText), kPurple);

    // Cancelled: the folder of the last pick stays, nothing opens.
    mDialogs.thenOpenFile(QString());
    w.mBtnOpen->Click();
    EXPECT_EQ(mDialogs.fileRequests[1].folder, other);
    EXPECT_EQ(w.InitialFolder(), other);
    EXPECT_EQ(mLauncher.opened.size(), 1);
    // Index 0 is Y.PDF, confirming the list still shows the other folder.
    doubleClick(w.FileLabels()[0].get());
    EXPECT_EQ(mLauncher.opened.last(), QUrl::fromLocalFile(QDir(other).filePath(QStringLiteral("Y.PDF"))));
}

TEST_F(ManualsWindow, TheMakersPageOpensWhenTheBuildNamesIt)
{
    {
        TKsWin_Download w(nullptr, mDialogs, mLauncher);
        EXPECT_FALSE(w.mBtnDownload->IsVisible()) << "no page known: no link";
    }
    // The variable stays set for the rest of the test, and the window built after it shows the
    // Download button, which opens that exact URL.
    ScopedEnvironment page("TALVERO_MAKER_PAGE", "https://maker.example/en/");
    TKsWin_Download w(nullptr, mDialogs, mLauncher);
    ASSERT_TRUE(w.mBtnDownload->IsVisible());
    w.mBtnDownload->Click();
    EXPECT_EQ(mLauncher.opened, QList<QUrl>{QUrl(QStringLiteral("https://maker.example/en/"))});
    EXPECT_EQ(w.mBtnDownload->GetCaptionLabel()->palette().color(QPalette::WindowText), kPurple);
}

// Each "label|patterns" pair becomes one Qt filter joined by ";;"; a label already holding a
// parenthesised pattern is kept with its trailing space trimmed, otherwise the ";"-separated
// patterns are appended in parentheses with spaces, and an empty input gives an empty result.
TEST(DialogFilter, CatalogueFiltersBecomeQtFilters)
{
    EXPECT_EQ(qtFileFilter(QStringLiteral("PDF File (*.pdf) |*.pdf;|All File (*.*) |*.*;")),
              "PDF File (*.pdf);;All File (*.*)");
    EXPECT_EQ(qtFileFilter(QStringLiteral("Pictures|*.png;*.bmp|Text (*.txt)|*.txt")),
              "Pictures (*.png *.bmp);;Text (*.txt)");
    EXPECT_EQ(qtFileFilter(QString()), QString());
}

TEST_F(ManualsWindow, TheManualsScreenSitsRightOfTheMenuBar)
{
    {
        // The file written into the user folder carries LNG=EN, which is why the Open caption is
        // expected in English.
        QFile mode(mUser.filePath(QStringLiteral("4150504D4F4445")));
        ASSERT_TRUE(mode.open(QIODevice::WriteOnly));
        mode.write("[Mode]\r\nLNG=EN\r\n");
    }
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs, mLauncher);
    w.show();
    w.resize(1200, 800);
    // Processing events lets the show and resize take effect before any geometry is read.
    QApplication::processEvents();
    TKsWin_Download* manuals = w.Download();
    ASSERT_NE(manuals, nullptr);
    EXPECT_FALSE(manuals->isVisible());
    // Menu bar button 6 shows the manuals screen.
    w.MenuBar()->mBtns[6]->Click();
    EXPECT_TRUE(manuals->isVisible());
    // The screen fills the width right of the menu bar at the full 800 px height.
    EXPECT_EQ(manuals->geometry(), QRect(w.MenuBar()->width(), 0, 1200 - w.MenuBar()->width(), 800));
    EXPECT_EQ(manuals->mBtnOpen->Caption(), "Open");
    w.mfExit();
}
