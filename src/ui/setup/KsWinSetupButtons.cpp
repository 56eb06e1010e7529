// The image buttons and image check boxes of the settings window.
#include "ui/setup/KsWinSetup.h"

#include "core/platform/Folders.h"
#include "ui/widgets/KsBtn.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace talvero;

namespace {

// Builds the full path of a picture file in the "bmp" folder under the resource folder, so `name`
// is a bare file name such as "CheckBoxF".
QString picturePath(const QString& name)
{
    return pathBeside(resourceFolder(), QStringLiteral("bmp/") + name);
}

} // namespace

// Creates an image button on `parent` and returns a raw pointer to it. `mOwnedButtons` keeps the
// owning unique_ptr, so the pointer stays valid as long as that list holds the button. A null
// `handler` leaves the click unbound so that the caller can bind it later.
TKsBtn* TKsWin_Setup::mfNewButton(QWidget* parent, const QString& pictureName, bool toggle,
                                  void (TKsWin_Setup::*handler)(TKsBtn*))
{
    auto& button = mOwnedButtons.emplace_back(std::make_unique<TKsBtn>(parent));
    button->ToggleMode = toggle;
    button->SetEnabled(true);
    button->SetVisible(true);
    button->SetCaption({});
    // Placeholder size and position of 10 by 10 at the origin; the real geometry is not set in
    // this function.
    button->SetHeight(10);
    button->SetWidth(10);
    button->SetTop(0);
    button->SetLeft(0);
    // A missing picture leaves that state blank; the button still works.
    button->LoadPictures(picturePath(pictureName));
    if (handler)
        button->SetOnClick(this, handler);
    return button.get();
}

// Creates the Cancel and OK buttons on the big header label and gives both the same bold,
// left-aligned caption.
void TKsWin_Setup::mfMakeRegistButtons()
{
    mkbCancel = mfNewButton(mpnBigLabel, QStringLiteral("Cancel"), false, nullptr);
    mkbRegist = mfNewButton(mpnBigLabel, QStringLiteral("OK"), false, nullptr);
    for (TKsBtn* button : {mkbCancel, mkbRegist}) {
        // The bold font is taken from the setup page, so the captions follow that page's font
        // family and size.
        QFont captionFont = mpgSetupPage->font();
        captionFont.setBold(true);
        button->SetCaptionFont(captionFont);
        QLabel* caption = button->GetCaptionLabel();
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Dark on the button's picture, not the header's white.
        QPalette palette = caption->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        caption->setPalette(palette);
    }
    // Both handlers are bound after styling, because `mfNewButton` was given no handler for these
    // two buttons.
    mkbCancel->SetOnClick(this, &TKsWin_Setup::mfCancel);
    mkbRegist->SetOnClick(this, &TKsWin_Setup::mfRegist);
}

// Check boxes are toggle buttons that start with the unticked picture, and all of them route
// clicks through `CheckBoxClick`.
void TKsWin_Setup::mfMakeGrpDrawCheckBoxes()
{
    const QString unticked = QStringLiteral("CheckBoxF");
    mkcAutoScr = mfNewButton(mpnRange, unticked, true, &TKsWin_Setup::CheckBoxClick);
    mkcAutoRng = mfNewButton(mpnRange, unticked, true, &TKsWin_Setup::CheckBoxClick);
    mkcAverage = mfNewButton(mpnOther, unticked, true, &TKsWin_Setup::CheckBoxClick);
    mkcThinWidth = mfNewButton(mpnOther, unticked, true, &TKsWin_Setup::CheckBoxClick);
    mkcThickWidth = mfNewButton(mpnOther, unticked, true, &TKsWin_Setup::CheckBoxClick);
    // Thick line width is ticked by default, so exactly one of the thin and thick pair starts
    // down.
    mfSetChecked(mkcThickWidth, true);
    // Clicking each caption label acts on its check box, so the label works as part of the
    // control.
    mfBindLabelClick(mlbAutoScr, mkcAutoScr);
    mfBindLabelClick(mlbAutoRng, mkcAutoRng);
    mfBindLabelClick(mlbAveraging, mkcAverage);
    mfBindLabelClick(mlbPenWidthThin, mkcThinWidth);
    mfBindLabelClick(mlbPenWidthThick, mkcThickWidth);
}

// Base data gets two sets of open, clear and alert buttons; comparison data gets five open and
// clear pairs (indices 0 to 4), with no alert boxes.
void TKsWin_Setup::mfMakeBaCDataButtons()
{
    const QString open = QStringLiteral("Open");
    const QString clear = QStringLiteral("Default");
    const QString unticked = QStringLiteral("CheckBoxF");
    mkbOpenBase1 = mfNewButton(mpnBaseData, open, false, nullptr);
    mkbClearBase1 = mfNewButton(mpnBaseData, clear, false, nullptr);
    mkcAlert1 = mfNewButton(mpnBaseData, unticked, true, &TKsWin_Setup::CheckBoxClick);
    mkbOpenBase2 = mfNewButton(mpnBaseData, open, false, nullptr);
    mkbClearBase2 = mfNewButton(mpnBaseData, clear, false, nullptr);
    mkcAlert2 = mfNewButton(mpnBaseData, unticked, true, &TKsWin_Setup::CheckBoxClick);
    for (int i = 0; i < 5; ++i) {
        mkbOpenComp[i] = mfNewButton(mpnCompData, open, false, nullptr);
        mkbClearComp[i] = mfNewButton(mpnCompData, clear, false, nullptr);
    }
    mfBindLabelClick(mlbAlert1, mkcAlert1);
    mfBindLabelClick(mlbAlert2, mkcAlert2);
}

void TKsWin_Setup::mfMakePPTAnalCheckBoxes()
{
    const QString unticked = QStringLiteral("CheckBoxF");
    mkcAutoScrPPT = mfNewButton(mpnRangePPT, unticked, true, &TKsWin_Setup::CheckBoxClick);
    mkcAutoRngPPT = mfNewButton(mpnRangePPT, unticked, true, &TKsWin_Setup::CheckBoxClick);
    mfBindLabelClick(mlbAutoScrPPT, mkcAutoScrPPT);
    mfBindLabelClick(mlbAutoRngPPT, mkcAutoRngPPT);
}

// Shows the ticked or unticked picture for the state the button holds now; it has to be called
// after every change of that state.
void TKsWin_Setup::mfSetCheckPictures(TKsBtn* box)
{
    box->LoadPictures(picturePath(box->IsDown() ? QStringLiteral("CheckBoxT") : QStringLiteral("CheckBoxF")));
}

void TKsWin_Setup::mfSetChecked(TKsBtn* box, bool down)
{
    // The state is set first, because `mfSetCheckPictures` reads it to choose the picture.
    box->SetDown(down);
    mfSetCheckPictures(box);
}

// Runs when a check box is clicked, with `sender` already in its new state. It updates the
// picture, keeps the exclusive pairs consistent, enables the dependent controls and then passes
// the click on to `mfPageCheckBoxClick`.
void TKsWin_Setup::CheckBoxClick(TKsBtn* sender)
{
    mfSetCheckPictures(sender);
    const bool down = sender->IsDown();
    // Auto scroll and automatic Y range exclude each other; the two line
    // widths are a radio pair.
    const std::pair<TKsBtn*, TKsBtn*> exclusive[] = {{mkcAutoScr, mkcAutoRng},
                                                     {mkcAutoRng, mkcAutoScr},
                                                     {mkcAutoScrPPT, mkcAutoRngPPT},
                                                     {mkcAutoRngPPT, mkcAutoScrPPT}};
    // Only ticking clears the partner; unticking either box leaves both unticked.
    for (const auto& [box, partner] : exclusive) {
        if (sender == box && down)
            mfSetChecked(partner, false);
    }
    // Clicking thin down forces thick up; clicking thin up forces thick down. One of the two is
    // therefore always down.
    if (sender == mkcThinWidth || sender == mkcThickWidth)
        mfSetChecked(sender == mkcThinWidth ? mkcThickWidth : mkcThinWidth, !down);
    if (sender == mkcAverage)
        mcbSampCnt->setEnabled(down);
    if (sender == mkcAlert1 || sender == mkcAlert2) {
        // The alert value fields are enabled only when the box is ticked and `mDataEdit` is set as
        // well.
        const bool enabled = down && mDataEdit;
        for (QLineEdit* value :
             sender == mkcAlert1 ? std::array{medAlert1P, medAlert1T} : std::array{medAlert2P, medAlert2T})
            value->setEnabled(enabled);
    }
    mfPageCheckBoxClick(sender);
}
