/*
 * Builds the main window's row of menu buttons and a drop panel of connect choices that overlays
 * its top. Each button gets a picture set and a catalogue caption, and slot 0 switches between a
 * connect and a disconnect picture and caption. mfSetLanguage sets every caption and font and then
 * calls mfLayout, which places the buttons by menuBarLayout and fits each caption into the lower
 * part of its picture. The drop panel hides itself when the cursor leaves it, unless
 * menuDropKeepsOpen says the cursor is still in the zone that keeps it open.
 */
#include "ui/app/KsWinMenuBar.h"

#include "core/platform/Catalogue.h"
#include "core/platform/Folders.h"
#include "core/platform/Numbers.h"

#include <QCursor>
#include <QEvent>
#include <QLabel>

using namespace talvero;

namespace {

const QColor kFormColour(240, 240, 240);
const QColor kDropColour(0, 128, 255);
const QColor kCaptionGrey(102, 102, 102);

// One picture base per slot, in slot order. The spacer slots and slot 8 reuse the same picture.
const char* const kSlotPictures[kMenuSlotCount] = {
    "MenuBar00_Comm", "MenuBar01_PrsIN",   "MenuBar02_Status", "MenuBar03_Gram",
    "MenuBar10_Lang", "MenuBar06_Analyze", "MenuBar07_Parts",  "MenuBar08_Setup",
    "MenuBar10_Lang", "MenuBar10_Lang",    "MenuBar09_Exit",
};
const char* const kConnectPicture = "MenuBar00_Comm";
const char* const kDisconnectPicture = "MenuBar00_Disc";

// Caption ids; 0 leaves the slot empty (the spacers).
constexpr int kSlotCaptions[kMenuSlotCount] = {5800, 5810, 5820, 5830, 0, 6010, 5870, 5880, 5910, 0, 5890};
constexpr int kDisconnectCaption = 5801;
constexpr int kDropCaptions[kMenuDropCount] = {327, 326, 5800};
constexpr int kSpacerSlots[] = {4, 9};

// Scales the caption height per language. mfLayout uses it for every button, the drop buttons
// included.
const LanguageFactors kCaptionHeightScale{1.0, 0.9, 0.7, 0.9};

QString pictureBase(const char* name)
{
    return pathBeside(resourceFolder(), QStringLiteral("bmp/") + QLatin1String(name));
}

// The caption sits in the lower part of the picture; the Japanese captions a
// little lower than the others.
double captionOffset(int base)
{
    const int index = languageIndex(base);
    // The top factor becomes 0.65 - 0.05 = 0.60 for language indices 1 to 3 and stays 0.65
    // otherwise. The drop buttons always use 0.65.
    return index >= 1 && index <= 3 ? -0.05 : 0.0;
}

// The label covers the caption's band and shows the caption in the lines the
// fitting chose; the button keeps the caption itself.
void fitCaption(TKsBtn& btn, double buttonWidth, double topFactor, double scale)
{
    const MenuCaptionFit fit =
        fitMenuCaption(btn.CaptionFont(), btn.Caption(), buttonWidth, btn.Height(), topFactor, scale);
    QLabel* label = btn.GetCaptionLabel();
    label->setGeometry(fit.band);
    btn.SetCaptionFont(fit.font);
    label->setText(fit.shownText());
}

} // namespace

TKsWin_MenuBar::TKsWin_MenuBar(QWidget* owner) : QWidget(owner)
{
    setWindowTitle(QStringLiteral("メニューバー"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kFormColour);
    setPalette(palette);
    setAutoFillBackground(true);
    QFont formFont(QStringLiteral("Tahoma"));
    setFontHeight(formFont, -11);
    setFont(formFont);

    for (int i = 0; i < kMenuSlotCount; ++i)
        mImageBases[i] = pictureBase(kSlotPictures[i]);
    mfMakeButtons();

    // The panel starts at 50×50 and is sized by mfLayout. The event filter lets leaving the panel
    // itself close it, as well as leaving a drop button.
    mpnDrop = new QWidget(this);
    mpnDrop->setGeometry(0, 0, 50, 50);
    QPalette dropPalette = mpnDrop->palette();
    dropPalette.setColor(QPalette::Window, kDropColour);
    mpnDrop->setPalette(dropPalette);
    mpnDrop->setAutoFillBackground(true);
    mpnDrop->installEventFilter(this);
    for (int i = 0; i < kMenuDropCount; ++i) {
        mDropBtns[i] = std::make_unique<TKsBtn>(mpnDrop);
        // Until mfSetLanguage runs, the captions are just the index numbers, and every drop button
        // shows the connect picture.
        SetUpButton(*mDropBtns[i], QString::number(i), pictureBase(kConnectPicture));
        mDropBtns[i]->OnMouseLeave = [this](TKsBtn*) { mfOnDropMouseLeave(); };
    }
    mpnDrop->hide();
}

// The buttons go before the panels they sit in.
TKsWin_MenuBar::~TKsWin_MenuBar()
{
    for (auto& b : mDropBtns)
        b.reset();
    for (auto& b : mBtns)
        b.reset();
}

void TKsWin_MenuBar::SetUpButton(TKsBtn& btn, const QString& caption, const QString& imageBase)
{
    btn.ToggleMode = false;
    btn.StateColorsOn = true;
    btn.StateColors = {kCaptionGrey, QColor(Qt::white), kCaptionGrey, kCaptionGrey};
    btn.SetEnabled(true);
    btn.SetVisible(true);
    btn.SetCaption(caption);
    // This placeholder geometry holds only until mfLayout places the button.
    btn.SetHeight(10);
    btn.SetWidth(10);
    btn.SetTop(0);
    btn.SetLeft(0);
    QFont font = btn.CaptionFont();
    font.setBold(true);
    btn.SetCaptionFont(font);
    QLabel* label = btn.GetCaptionLabel();
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kCaptionGrey);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignCenter);
    btn.LoadPictures(imageBase);
}

void TKsWin_MenuBar::mfMakeButtons()
{
    for (int i = 0; i < kMenuSlotCount; ++i) {
        mBtns[i] = std::make_unique<TKsBtn>(this);
        SetUpButton(*mBtns[i], QString::number(i), mImageBases[i]);
    }
    // The spacer slots keep their button objects, so every index of mBtns stays valid; they are
    // only hidden.
    for (int slot : kSpacerSlots)
        mBtns[slot]->SetVisible(false);
}

void TKsWin_MenuBar::mfLayout()
{
    const MenuBarGeometry g = menuBarLayout(height(), RelayShown);
    const double scale = kCaptionHeightScale.forBase(mLanguageBase);
    const double offset = captionOffset(mLanguageBase);

    for (int i = 0; i < kMenuSlotCount; ++i) {
        TKsBtn& btn = *mBtns[i];
        const QRect& r = g.slotRects[i];
        btn.SetTop(r.top());
        btn.SetLeft(r.left());
        btn.SetHeight(r.height());
        btn.SetWidth(r.width());
        btn.SetCaption(btn.Caption());
        fitCaption(btn, g.buttonWidth, offset + 0.65, scale);
    }
    // Each drop button covers the menu slot with the same index, so kMenuDropCount must not exceed
    // kMenuSlotCount.
    for (int i = 0; i < kMenuDropCount; ++i) {
        TKsBtn& drop = *mDropBtns[i];
        const TKsBtn& slot = *mBtns[i];
        drop.SetTop(slot.Top());
        drop.SetLeft(slot.Left());
        drop.SetHeight(slot.Height());
        drop.SetWidth(slot.Width());
        drop.GetCaptionLabel()->setWordWrap(true);
        fitCaption(drop, g.buttonWidth, 0.65, scale);
    }
    // Only the width comes from the layout; the height stays as the owner set it.
    resize(g.clientWidth, height());
    mpnDrop->setGeometry(0, 0, width(), g.dropHeight);
}

void TKsWin_MenuBar::mfSetLanguage(int languageBase)
{
    for (int i = 0; i < kMenuSlotCount; ++i) {
        int id = kSlotCaptions[i];
        // While connected (any state other than 0), slot 0 shows the disconnect caption.
        if (i == 0 && mConnectState != 0)
            id = kDisconnectCaption;
        mBtns[i]->SetCaption(id == 0 ? QString() : catalogueText(languageBase, id));
    }
    for (int i = 0; i < kMenuDropCount; ++i)
        mDropBtns[i]->SetCaption(catalogueText(languageBase, kDropCaptions[i]));
    mLanguageBase = languageBase;
    auto setFamily = [languageBase](TKsBtn& btn) {
        QFont font = btn.CaptionFont();
        applyLanguageFont(font, languageBase);
        btn.SetCaptionFont(font);
    };
    for (auto& b : mBtns)
        setFamily(*b);
    for (auto& b : mDropBtns)
        setFamily(*b);
    mfLayout();
}

void TKsWin_MenuBar::mfSetConnectState(int state)
{
    // State 0 loads the connect pictures, and any other value loads the disconnect pictures.
    mImageBases[0] = pictureBase(state == 0 ? kConnectPicture : kDisconnectPicture);
    mBtns[0]->LoadPictures(mImageBases[0]);
    mConnectState = state;
    // Applying the current language again refreshes slot 0's caption for the new state and lays
    // the buttons out again.
    mfSetLanguage(mLanguageBase);
}

void TKsWin_MenuBar::mfOnDropMouseLeave()
{
    // The panel's geometry is in this widget's coordinates, so the cursor is mapped into the same
    // space before the test.
    if (!menuDropKeepsOpen(mpnDrop->geometry(), mapFromGlobal(QCursor::pos())))
        mpnDrop->hide();
}

bool TKsWin_MenuBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mpnDrop && event->type() == QEvent::Leave)
        mfOnDropMouseLeave();
    // The event is passed on, never consumed.
    return QWidget::eventFilter(watched, event);
}
