#include "ui/app/KsWinMain.h"
#include "core/app/UiState.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Folders.h"
#include "core/platform/IniFile.h"
#include "core/platform/MessageIds.h"
#include "core/platform/Version.h"
#include "ui/app/KsBtn.h"
#include "ui/app/KsWinMenuBar.h"
#include "ui/app/KsWinMsg.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace talvero;

namespace {
// A program folder of its own with the catalogue, so the settings files the
// window writes land in a temporary folder.
class MainWindowFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(TALVERO_BIN_DIR "/catalogue.tsv"), path("catalogue.tsv")));
        setProgramFolder(mDir.path());
        ASSERT_TRUE(reloadProgramCatalogue());
    }
    void TearDown() override
    {
        setProgramFolder(QString());
        reloadProgramCatalogue();
    }

    QString path(const char* name) const { return mDir.filePath(QString::fromLatin1(name)); }

    void writeAppMode(const char* language)
    {
        QFile f(path("4150504D4F4445"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("[Mode]\r\nLNG=") + language + "\r\nCOM=ttyS3\r\n");
    }

    QString storedLanguage() const
    {
        IniFile ini;
        if (!ini.load(path("4150504D4F4445")))
            return QStringLiteral("<unreadable>");
        return ini.readString(QStringLiteral("Mode"), QStringLiteral("LNG"), QString());
    }

    QTemporaryDir mDir;
};

// Answers the next modal dialog as soon as it shows; records whether one came.
struct ModalAnswer {
    explicit ModalAnswer(std::function<void(QDialog*)> answer)
    {
        QObject::connect(&poll, &QTimer::timeout, [this, answer]() {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                poll.stop();
                shown = true;
                title = d->windowTitle();
                answer(d);
            }
        });
        poll.start(10);
    }
    QTimer poll;
    bool shown = false;
    QString title;
};
} // namespace

TEST_F(MainWindowFolder, FirstStartAsksForTheLanguage)
{
    QStringList items;
    ModalAnswer answer([&](QDialog* d) {
        auto* combo = d->findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr);
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        combo->setCurrentIndex(2);
        auto* ok = d->findChild<QPushButton*>();
        ASSERT_NE(ok, nullptr);
        ok->click();
    });
    TKsWin_Main w({QStringLiteral("x.txt")});
    EXPECT_TRUE(answer.shown);
    EXPECT_EQ(answer.title, QStringLiteral("Select Language"));
    EXPECT_EQ(items, (QStringList{QStringLiteral("日本語"), QStringLiteral("English"), QStringLiteral("中文"),
                                  QStringLiteral("Português")}));
    EXPECT_TRUE(w.StartAccepted());
    EXPECT_EQ(w.LanguageBase(), 20000);
    EXPECT_EQ(w.SetupData().LanguageBase, 20000);

    // The choice reaches the application-mode file at close, which also ends
    // the first start.
    w.mfExit();
    EXPECT_EQ(storedLanguage(), QStringLiteral("CH"));
}

TEST_F(MainWindowFolder, FirstStartCancelledEndsWithoutWritingAnything)
{
    ModalAnswer answer([](QDialog* d) { d->reject(); });
    {
        TKsWin_Main w({QStringLiteral("x.txt")});
        EXPECT_TRUE(answer.shown);
        EXPECT_FALSE(w.StartAccepted());
    }
    EXPECT_EQ(QDir(mDir.path()).entryList(QDir::Files), QStringList{QStringLiteral("catalogue.tsv")});
}

TEST_F(MainWindowFolder, LaterStartsTakeTheStoredLanguageWithoutAsking)
{
    writeAppMode("PT");
    ModalAnswer answer([](QDialog* d) { d->reject(); });
    TKsWin_Main w({QStringLiteral("x.txt")});
    EXPECT_TRUE(w.StartAccepted());
    EXPECT_EQ(w.LanguageBase(), 30000);
    QApplication::processEvents();
    EXPECT_FALSE(answer.shown);
    w.mfExit();
}

TEST_F(MainWindowFolder, OnlyExitCloses)
{
    writeAppMode("EN");
    const QDateTime before = QFileInfo(path("4150504D4F4445")).lastModified();
    TKsWin_Main w({QStringLiteral("x.txt")});
    w.show();
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(QFileInfo(path("4150504D4F4445")).lastModified(), before);

    w.mfExit();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(storedLanguage(), QStringLiteral("EN"));
    for (const char* name : {"5365747570", "505054736575", "536F696C"})
        EXPECT_TRUE(QFile::exists(path(name))) << name;
}

TEST_F(MainWindowFolder, LanguageButtonCyclesThroughTheFourLanguages)
{
    writeAppMode("JP");
    TKsWin_Main w({QStringLiteral("x.txt")});
    const int expected[] = {10000, 20000, 30000, 0, 10000};
    for (int base : expected) {
        w.mfNextLanguage();
        EXPECT_EQ(w.LanguageBase(), base);
        EXPECT_EQ(w.SetupData().LanguageBase, base);
    }
    w.mfExit();
    EXPECT_EQ(storedLanguage(), QStringLiteral("EN"));
}

TEST_F(MainWindowFolder, PressInFileOnTheCommandLineAsksForThePortNextTime)
{
    struct Case {
        const char* arg;
        const char* comLine;
        bool askComPort;
    };
    const Case cases[] = {
        {"/data/p1.pilx", "", true},
        {"/data/p1.PILD", "", true},
        {"/data/p1.pilx", "COM=ttyS3\r\n", false},
        {"/data/p1.txt", "", false},
    };
    for (const Case& c : cases) {
        QFile f(path("4150504D4F4445"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("[Mode]\r\nLNG=EN\r\n") + c.comLine);
        f.close();
        TKsWin_Main w({QString::fromLatin1(c.arg)});
        EXPECT_EQ(w.AskComPort(), c.askComPort) << c.arg << " " << c.comLine;
        w.mfExit();
    }
}

TEST_F(MainWindowFolder, CaptionCarriesTheVersion)
{
    writeAppMode("EN");
    TKsWin_Main w({QStringLiteral("x.txt")});
    EXPECT_EQ(TKsWin_Main::mfGetVersion(), QStringLiteral(TALVERO_VERSION));
    EXPECT_EQ(TKsWin_Main::mfGetVersion().split(QLatin1Char('.')).size(), 4);
    EXPECT_EQ(w.windowTitle(),
              QApplication::applicationName() + QStringLiteral(" Version " TALVERO_VERSION " - ( *.pilx )"));
    w.mfExit();
}

TEST_F(MainWindowFolder, LanguageReachesEveryWindow)
{
    writeAppMode("JP");
    TKsWin_Main w({QStringLiteral("x.txt")});
    TKsWin_MenuBar* menu = w.MenuBar();
    EXPECT_EQ(menu->mBtns[10]->Caption(), catalogueText(0, 5890));
    for (int base : {10000, 20000, 30000, 0}) {
        w.mfNextLanguage();
        EXPECT_EQ(menu->LanguageBase(), base);
        EXPECT_EQ(menu->mBtns[10]->Caption(), catalogueText(base, 5890)) << base;
        EXPECT_EQ(w.StatusBox()->LanguageBase(), base);
        EXPECT_EQ(w.SecondBox()->LanguageBase(), base);
    }
    EXPECT_EQ(catalogueText(10000, 5890), QStringLiteral("Exit"));
    w.mfExit();
}

TEST_F(MainWindowFolder, UserInterfaceStatesSwitchTheMenu)
{
    writeAppMode("EN");
    TKsWin_Main w({QStringLiteral("x.txt")});
    TKsWin_MenuBar* menu = w.MenuBar();
    for (int state = 0; state <= 4; ++state) {
        w.mfSetUiState(state);
        const UiStateRules rules = *uiStateRules(state);
        EXPECT_EQ(menu->mBtns[0]->IsEnabled(), rules.menuConnectSlot) << state;
        for (int slot : kMenuScreenSlots)
            EXPECT_EQ(menu->mBtns[slot]->IsEnabled(), rules.menuScreenSlots) << state << " slot " << slot;
        EXPECT_EQ(menu->mBtns[10]->IsEnabled(), rules.menuExitSlot) << state;
    }
    // Only Exit is usable while a preview is open, and its closing brings back
    // the state before it.
    w.mfSetUiState(2);
    PostMessage(&w, WM_KS_PREVIEW_SHOWN);
    QApplication::sendPostedEvents(&w);
    EXPECT_EQ(w.CurrentUiState(), 4);
    EXPECT_FALSE(menu->mBtns[1]->IsEnabled());
    EXPECT_TRUE(menu->mBtns[10]->IsEnabled());
    PostMessage(&w, WM_KS_PREVIEW_CLOSED);
    QApplication::sendPostedEvents(&w);
    EXPECT_EQ(w.CurrentUiState(), 2);
    EXPECT_TRUE(menu->mBtns[1]->IsEnabled());

    // A state outside the table changes no switch.
    w.mfSetUiState(1);
    w.mfSetUiState(9);
    EXPECT_FALSE(menu->mBtns[10]->IsEnabled());
    w.mfSetUiState(0);
    w.mfExit();
}

TEST_F(MainWindowFolder, MenuButtonsRunTheirCommands)
{
    writeAppMode("EN");
    TKsWin_Main w({QStringLiteral("x.txt")});
    w.show();
    TKsWin_MenuBar* menu = w.MenuBar();
    EXPECT_FALSE(menu->mpnDrop->isVisible());
    menu->mBtns[0]->Click();
    EXPECT_TRUE(menu->mpnDrop->isVisible());
    menu->mBtns[8]->Click();
    EXPECT_EQ(w.LanguageBase(), 20000);
    menu->mBtns[10]->Click();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindowFolder, MenuBarTakesTheFullHeightAndResumeLaysOutAgain)
{
    writeAppMode("EN");
    TKsWin_Main w({QStringLiteral("x.txt")});
    w.show();
    w.resize(1200, 1000);
    QApplication::processEvents();
    ASSERT_EQ(w.size(), QSize(1200, 1000));
    TKsWin_MenuBar* menu = w.MenuBar();
    EXPECT_EQ(menu->geometry(), QRect(0, 0, 149, 1000));
    EXPECT_EQ(menu->mBtns[10]->Top(), 909);

    menu->setGeometry(0, 0, 10, 10);
    w.mfOnPowerBroadcast(4); // suspend: nothing
    EXPECT_EQ(menu->height(), 10);
    w.mfOnPowerBroadcast(7); // resume
    EXPECT_EQ(menu->geometry(), QRect(0, 0, 149, 1000));
    w.mfExit();
}
