/*
 * Tests TKsWin_MenuBar inside a bare parent widget, checking exact pixel layout, caption placement
 * and size, captions and fonts per language, button pictures and caption colours, and click
 * callbacks. Each test gets a new parent and a bar of height 1000. mfSetLanguage lays the bar out
 * and sets its width to 149, so only the height shapes the layout. The caption-fit test sweeps
 * heights, connect states and languages, and checks every non-empty caption against the button's
 * border and label.
 */
#include "ui/app/KsWinMenuBar.h"

#include "core/platform/Catalogue.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace talvero;

namespace {

class KsWinMenuBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        main = std::make_unique<QWidget>();
        bar = new TKsWin_MenuBar(main.get());
        // The width 10 is a placeholder: mfSetLanguage replaces it with 149, so only the height of
        // 1000 matters.
        bar->resize(10, 1000);
    }
    std::unique_ptr<QWidget> main;
    TKsWin_MenuBar* bar = nullptr; // owned by main
};

TEST_F(KsWinMenuBarTest, LanguageLaysOutTheButtonsAndTheDropDown)
{
    bar->mfSetLanguage(kLangEnglish);
    EXPECT_EQ(bar->width(), 149);
    EXPECT_EQ(bar->mBtns[3]->Top(), 276);
    EXPECT_EQ(bar->mBtns[10]->Top(), 909);
    // The panel is inset 5 px on each side, so its width is 149 − 2 × 5 = 139.
    EXPECT_EQ(bar->mBtns[10]->GetPanel()->geometry(), QRect(5, 909, 139, 85));
    EXPECT_EQ(bar->mpnDrop->geometry(), QRect(0, 0, 149, 185));
    EXPECT_FALSE(bar->mpnDrop->isVisibleTo(bar));
    // Drop buttons occupy the same rectangles as the first kMenuDropCount slot buttons.
    for (int i = 0; i < kMenuDropCount; ++i)
        EXPECT_EQ(bar->mDropBtns[i]->GetPanel()->geometry(), bar->mBtns[i]->GetPanel()->geometry());

    // English captions sit 0.05 of the height higher than Japanese ones; a
    // caption band ends 4 pixels (0.05 of the height) above the lower edge.
    EXPECT_EQ(bar->mBtns[1]->GetCaptionLabel()->geometry(), QRect(0, 51, 139, 30));
    // Both bands end at y 81 (51 + 30 and 55 + 26), which leaves 85 − 81 = 4 px below them. The
    // drop button uses the lower start of 55 even in English.
    EXPECT_EQ(bar->mDropBtns[0]->GetCaptionLabel()->geometry(), QRect(0, 55, 139, 26));
    bar->mfSetLanguage(kLangJapanese);
    EXPECT_EQ(bar->mBtns[1]->GetCaptionLabel()->geometry(), QRect(0, 55, 139, 26));

    // With RelayShown set, a new layout makes the drop panel 90 px taller than the 185 seen above.
    bar->RelayShown = true;
    bar->mfLayout();
    EXPECT_EQ(bar->mpnDrop->height(), 275);
}

// The rectangle a caption label draws its text in, in button coordinates,
// found the way the label lays it out.
QRect drawnTextRect(const QLabel& label)
{
    // Combines the label's alignment with word wrap, so the bounding rectangle matches how the
    // label breaks and places its text.
    const int flags = static_cast<int>(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
    return QFontMetrics(label.font()).boundingRect(label.rect(), flags, label.text()).translated(label.pos());
}

QString withoutBreaks(QString text)
{
    // Strips newlines and spaces, so a caption wrapped by turning spaces into line breaks still
    // compares equal to its source text.
    return text.remove(QLatin1Char('\n')).remove(QLatin1Char(' '));
}

// Client heights of the main window: restored at its smallest size (720),
// maximized on 1024 x 768 and 1366 x 768 screens under a title bar (740 to
// 748) or without one (768), on 1920 x 1080 (1040 to 1080), and larger.
TEST_F(KsWinMenuBarTest, EveryCaptionShowsWholeInsideItsButton)
{
    registerFontSubstitutions();
    bar->RelayShown = true;
    for (int height : {720, 740, 748, 768, 1040, 1061, 1080, 1440, 2160}) {
        bar->resize(10, height);
        for (int state : {0, 1}) {
            // States 0 and 1 give different captions for slot 0, such as "Connect" and
            // "Disconnect", so both are measured.
            bar->mfSetConnectState(state);
            for (int base : {kLangJapanese, kLangEnglish, kLangChinese, kLangPortuguese}) {
                bar->mfSetLanguage(base);
                for (int i = 0; i < kMenuSlotCount + kMenuDropCount; ++i) {
                    const TKsBtn& btn =
                        i < kMenuSlotCount ? *bar->mBtns[i] : *bar->mDropBtns[i - kMenuSlotCount];
                    // Empty captions belong to the hidden spacer slots 4 and 9.
                    if (btn.Caption().isEmpty())
                        continue;
                    const QLabel& label = *btn.GetCaptionLabel();
                    const QRect text = drawnTextRect(label);
                    // Inside the picture's border, with air below the text.
                    const int border = static_cast<int>(std::ceil(0.02 * btn.Height())) + 1;
                    const QRect inner =
                        QRect(0, 0, btn.Width(), btn.Height()).adjusted(border, border, -border, -border);
                    const auto where = [&] {
                        return QStringLiteral("height %1 base %2 button %3 \"%4\" text %5,%6 %7x%8 px %9")
                            .arg(height)
                            .arg(base)
                            .arg(i)
                            .arg(label.text())
                            .arg(text.x())
                            .arg(text.y())
                            .arg(text.width())
                            .arg(text.height())
                            .arg(QFontInfo(label.font()).pixelSize())
                            .toStdString();
                    };
                    EXPECT_TRUE(inner.contains(text)) << where();
                    EXPECT_TRUE(label.geometry().contains(text)) << where() << " clipped by the label";
                    EXPECT_EQ(withoutBreaks(label.text()), withoutBreaks(btn.Caption())) << where();
                    // Readable: no caption smaller than a sixth of the
                    // picture's height allows for its caption band.
                    EXPECT_GE(QFontInfo(label.font()).pixelSize(), 0.12 * btn.Height()) << where();
                }
            }
        }
    }
}

TEST_F(KsWinMenuBarTest, CaptionsFontsAndSpacers)
{
    bar->mfSetLanguage(kLangEnglish);
    // Slots 4 and 9 have no caption and must be hidden, which the visibility check below confirms.
    const char* const captions[kMenuSlotCount] = {"Connect",
                                                  "Press-in Data",
                                                  "Machine Condition",
                                                  "Borehole Log",
                                                  "",
                                                  "Estimated Ground Condition",
                                                  "Manual/Parts List",
                                                  "Setup",
                                                  "Language",
                                                  "",
                                                  "Exit"};
    for (int i = 0; i < kMenuSlotCount; ++i) {
        EXPECT_EQ(bar->mBtns[i]->Caption(), captions[i]) << i;
        EXPECT_EQ(bar->mBtns[i]->IsVisible(), i != 4 && i != 9) << i;
        EXPECT_EQ(bar->mBtns[i]->CaptionFont().family(), "Segoe UI") << i;
        EXPECT_TRUE(bar->mBtns[i]->CaptionFont().bold()) << i;
    }
    EXPECT_EQ(bar->mDropBtns[0]->Caption(), "Piler Connection");
    EXPECT_EQ(bar->mDropBtns[1]->Caption(), "Power Unit Connection");
    EXPECT_EQ(bar->mDropBtns[2]->Caption(), "Connect");
    bar->mfSetLanguage(kLangChinese);
    EXPECT_EQ(bar->mBtns[7]->CaptionFont().family(), "SimSun");
    EXPECT_EQ(bar->mDropBtns[2]->CaptionFont().family(), "SimSun");
}

TEST_F(KsWinMenuBarTest, ButtonsCarryTheirPicturesAndPressedCaptionIsWhite)
{
    bar->mfSetLanguage(kLangEnglish);
    TKsBtn& exit = *bar->mBtns[10];
    ASSERT_NE(exit.CurrentPicture(), nullptr);
    EXPECT_FALSE(exit.CurrentPicture()->pixmap().isNull());
    // Only states 2 and 4 are checked here: 2 gives white caption text and 4 gives grey (102, 102,
    // 102).
    exit.SetState(2);
    EXPECT_EQ(exit.GetCaptionLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
    exit.SetState(4);
    EXPECT_EQ(exit.GetCaptionLabel()->palette().color(QPalette::WindowText), QColor(102, 102, 102));
}

TEST_F(KsWinMenuBarTest, ConnectedLookSurvivesALanguageSwitch)
{
    bar->mfSetLanguage(kLangEnglish);
    // Kept so the test can show that the connected state swaps the picture and not only the
    // caption.
    const QImage connectPicture = bar->mBtns[0]->CurrentPicture()->pixmap().toImage();
    bar->mfSetConnectState(1);
    EXPECT_TRUE(bar->ImageBase(0).endsWith("bmp/MenuBar00_Disc"));
    EXPECT_EQ(bar->mBtns[0]->Caption(), "Disconnect");
    EXPECT_NE(bar->mBtns[0]->CurrentPicture()->pixmap().toImage(), connectPicture);
    bar->mfSetLanguage(kLangPortuguese);
    // After the language switch the caption must still follow the connected state. Catalogue entry
    // 5801 is used while connected, and 5800 is shared by the disconnected slot 0 and drop button
    // 2.
    EXPECT_EQ(bar->mBtns[0]->Caption(), catalogueText(kLangPortuguese, 5801));
    EXPECT_EQ(bar->mDropBtns[2]->Caption(), catalogueText(kLangPortuguese, 5800));
    bar->mfSetConnectState(0);
    EXPECT_EQ(bar->mBtns[0]->Caption(), catalogueText(kLangPortuguese, 5800));
    EXPECT_TRUE(bar->ImageBase(0).endsWith("bmp/MenuBar00_Comm"));
}

TEST_F(KsWinMenuBarTest, MainWindowBindsTheSlots)
{
    int pressed = -1;
    // The handler is set before mfSetLanguage, which shows that relaying out the buttons keeps
    // their click callbacks.
    bar->mBtns[8]->SetOnClick([&](TKsBtn*) { pressed = 8; });
    bar->mfSetLanguage(kLangEnglish);
    bar->mBtns[8]->Click();
    EXPECT_EQ(pressed, 8);
}

} // namespace
