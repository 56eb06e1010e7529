// The texts of the borehole-log editor and its colour-class picker as a user
// sees them on the common screens, in every language: whole, apart from each
// other and large enough to read.
#include "core/platform/CaptionFit.h"
#include "core/platform/Catalogue.h"
#include "core/soil/PInHistogram.h"
#include "support/CaptionCheck.h"
#include "support/ScriptedDialogs.h"
#include "support/UserFolder.h"
#include "ui/soil/KsWinGetSoilC.h"
#include "ui/soil/KsWinMakeGram.h"
#include "ui/widgets/FitLabel.h"
#include "ui/widgets/KsBtn.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

constexpr int kLanguages[] = {kLangJapanese, kLangEnglish, kLangChinese, kLangPortuguese};

// The editor as the main window gives it on the common screens, right of the
// menu bar: the whole height of a 1920 x 1080 screen (a window without a
// frame), or what a maximized window's frame and a task bar leave of it.
struct Screen {
    QSize screen;
    QSize client;
    bool large() const { return screen.height() >= 1080; }
};
constexpr Screen kScreens[] = {
    {QSize(1920, 1080), QSize(1760, 1080)},
    {QSize(1920, 1080), QSize(1770, 1020)},
    {QSize(1366, 768), QSize(1216, 708)},
};

// Text read at a glance on a 1920 x 1080 screen beside the editor's 50 to
// 60 pixel headings: the letters' em at least this many pixels.
constexpr int kReadableOnLargeScreen = 16;

class SoilWindowTexts : public ::testing::Test {
protected:
    SoilWindowTexts() : mEditor(nullptr, &mColumn, mDialogs) { registerFontSubstitutions(); }

    void open(const Screen& screen, int language)
    {
        mEditor.mfSetLanguage(language);
        mEditor.resize(screen.client);
        mEditor.show();
        QApplication::processEvents();
    }

    std::string where(const Screen& screen, int language) const
    {
        return std::to_string(screen.client.width()) + "x" + std::to_string(screen.client.height())
               + " language " + std::to_string(language);
    }

    ScopedUserFolder mUser;
    ScriptedDialogs mDialogs;
    TPIn_Histogram mColumn;
    TKsWin_MakeGram mEditor;
};

} // namespace

// Every caption of the editor, with its drop menu open and closed, shows
// whole inside its control and apart from the others; the header's title
// stops before the zoom controls.
TEST_F(SoilWindowTexts, EditorCaptionsShowWholeAndApart)
{
    for (const Screen& screen : kScreens) {
        for (const int language : kLanguages) {
            open(screen, language);
            for (const bool menuOpen : {false, true}) {
                if (menuOpen)
                    mEditor.MenuClick(mEditor.mkbMenu);
                for (const std::string& fault : caption_check::faults(&mEditor, kCaptionFloorPixels))
                    ADD_FAILURE() << where(screen, language) << " menu " << menuOpen << ": " << fault;
            }
            mEditor.MenuClick(mEditor.mkbMenu);
            EXPECT_FALSE(mEditor.mpnDropBar->isVisible());
        }
    }
}

// The input groups and the lists under them read at a glance in every
// language, Chinese included, and never fall under the caption floor.
TEST_F(SoilWindowTexts, EditorPanelTextsAreReadable)
{
    for (const Screen& screen : kScreens) {
        const int least = screen.large() ? kReadableOnLargeScreen : kCaptionFloorPixels;
        for (const int language : kLanguages) {
            open(screen, language);
            const TKsWin_MakeGram& e = mEditor;
            for (const QWidget* w : std::initializer_list<const QWidget*>{
                     e.mlbSoilST_Edit, e.mlbSoilED_Edit, e.mlbSoilTo, e.medSoilST, e.medSoilED,
                     e.mlbNValDep_Edit, e.mlbNVal_Edit, e.medNValDep, e.medNVal, e.mlbWatL, e.medWatL,
                     e.mlbWatLNow, e.mlbSoilST_List, e.mlbSoilED_List, e.mlbSoil, e.mlbNValDep_List,
                     e.mlbNVal_List, e.msgSoilList, e.msgNValList})
                EXPECT_GE(QFontInfo(w->font()).pixelSize(), least)
                    << where(screen, language) << " " << w->metaObject()->className() << " "
                    << (qobject_cast<const QLabel*>(w) ? qobject_cast<const QLabel*>(w)->text().toStdString()
                                                       : std::string());
            for (const TKsBtn* b : e.mkbButtons) {
                if (b->IsVisible() && !b->Caption().isEmpty()) {
                    EXPECT_GE(QFontInfo(b->ShownCaption().font).pixelSize(), kCaptionFloorPixels)
                        << where(screen, language) << " " << b->Caption().toStdString();
                }
            }
        }
    }
}

// The colour-class picker shown over the editor's page: its classes share
// the page's height, swatch beside name, each name whole on its row in a
// size that reads, and every caption of its console whole.
TEST_F(SoilWindowTexts, ColourClassesUseThePageInAReadableSize)
{
    for (const Screen& screen : kScreens) {
        const int least = screen.large() ? kReadableOnLargeScreen : kCaptionFloorPixels;
        for (const int language : kLanguages) {
            open(screen, language);
            TKsWin_GetSoilC& picker = *mEditor.mGetSoilC;
            picker.show();
            QApplication::processEvents();
            for (const std::string& fault : caption_check::faults(&picker, kCaptionFloorPixels))
                ADD_FAILURE() << where(screen, language) << ": " << fault;

            const QListWidget* legend = picker.mlvLegend;
            ASSERT_EQ(legend->count(), 6) << where(screen, language);
            const int page = legend->viewport()->height();
            const QRect last = legend->visualItemRect(legend->item(5));
            // All six in view without scrolling, together taking most of the page.
            EXPECT_LE(last.bottom(), page) << where(screen, language);
            EXPECT_GE(last.bottom(), page * 9 / 10) << where(screen, language);
            EXPECT_GE(QFontInfo(legend->font()).pixelSize(), least) << where(screen, language);
            const QFontMetrics metrics(legend->font());
            for (int row = 0; row < legend->count(); ++row) {
                const QRect place = legend->visualItemRect(legend->item(row));
                const QString name = legend->item(row)->text();
                // The tick box as the list's style lays it out beside the
                // name: left of it, about as high as its letters, and the
                // name whole on the row.
                QStyleOptionViewItem option;
                option.initFrom(legend->viewport());
                option.rect = place;
                option.font = legend->font();
                option.fontMetrics = metrics;
                option.text = name;
                option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
                option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
                const QRect tick =
                    legend->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, legend);
                const QRect text =
                    legend->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, legend);
                EXPECT_LT(tick.right(), text.left()) << where(screen, language) << " " << name.toStdString();
                EXPECT_GE(tick.height(), metrics.ascent() * 3 / 4) << where(screen, language);
                EXPECT_LE(metrics.horizontalAdvance(name), text.width())
                    << where(screen, language) << " " << name.toStdString();
                EXPECT_GE(place.height(), metrics.height()) << where(screen, language);
                const QRect swatch = picker.mlvClList->visualItemRect(picker.mlvClList->item(row));
                EXPECT_EQ(swatch.top(), place.top()) << where(screen, language) << " row " << row;
                EXPECT_EQ(swatch.height(), place.height()) << where(screen, language) << " row " << row;
            }
            picker.hide();
        }
    }
}
