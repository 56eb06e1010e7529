/*
 * Message box that shows one of four icons, word-wrapped text and up to seven buttons. The
 * buttons' visibility, positions, focus and Escape target come from msgBoxLayout. A modal box ends
 * with the pressed button's result code through done. A modeless box instead posts that button's
 * notice to the notify object and disables the button. Callers set language, then flags, then
 * texts; FitText resizes the box to the text each time the language or texts change.
 */
#include "ui/widgets/KsWinMsg.h"

#include "core/platform/Catalogue.h"
#include "core/platform/Folders.h"
#include "core/platform/MessageIds.h"
#include "core/platform/MsgEvent.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QHideEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

using namespace talvero;

namespace {

constexpr int kClientWidth = 571;
constexpr int kClientHeight = 131;
constexpr int kButtonPanelHeight = 50;
constexpr int kBevelHeight = 2;
constexpr int kButtonTop = 12;
constexpr int kButtonWidth = 140;
constexpr int kButtonHeight = 29;
constexpr int kFontHeight = -13;
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

struct ButtonInfo {
    int captionId;
    int modalResult;
    unsigned notice;
    int noticeWParam;
    const char* glyph; // picture in bmp/, or null
};

// In flag-bit order.
constexpr ButtonInfo kButtonInfo[kMsgButtonCount] = {
    {1400, KS_RESULT_OK, WM_KS_MSG_OK, 1, "MsgGlyphOk"},
    {1401, KS_RESULT_CANCEL, WM_KS_MSG_CANCEL, 0, "MsgGlyphCancel"},
    {1402, KS_RESULT_YES, WM_KS_MSG_YES, 0, "MsgGlyphYes"},
    {1403, KS_RESULT_NO, WM_KS_MSG_NO, 0, "MsgGlyphNo"},
    {1404, KS_RESULT_CLOSE, WM_KS_MSG_CLOSE, 0, "MsgGlyphClose"},
    {1405, KS_RESULT_YES, WM_KS_MSG_REF1, 0, nullptr},
    {1406, KS_RESULT_NO, WM_KS_MSG_REF2, 0, nullptr},
};

// In the order of mIcons, whose visibility mfSetFlags takes from layout.icons.
const char* const kIconPictures[kMsgIconCount] = {"MsgAlert", "MsgError", "MsgInfo", "MsgQuest"};

QString picturePath(const char* name)
{
    return pathBeside(resourceFolder(),
                      QStringLiteral("bmp/") + QLatin1String(name) + QStringLiteral(".png"));
}

} // namespace

TKsWin_Msg::TKsWin_Msg(QWidget* owner, bool modal, QObject* notify)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      mNotify(notify), mModal(modal)
{
    setWindowTitle(QApplication::applicationName());
    setFixedSize(kClientWidth, kClientHeight);
    QFont font(QStringLiteral("メイリオ"));
    setFontHeight(font, kFontHeight);
    setFont(font);

    mPnlMsg = new QWidget(this);
    mPnlMsg->setAutoFillBackground(true);
    mImgAlert = new QLabel(mPnlMsg);
    mImgErr = new QLabel(mPnlMsg);
    mImgInfo = new QLabel(mPnlMsg);
    mImgQuest = new QLabel(mPnlMsg);
    mIcons = {mImgAlert, mImgErr, mImgInfo, mImgQuest};
    for (int i = 0; i < kMsgIconCount; ++i) {
        mIcons[i]->setGeometry(16, mIcons[i] == mImgErr ? 15 : 16, 48, 48);
        mIcons[i]->setScaledContents(true);
        mIcons[i]->setPixmap(QPixmap(picturePath(kIconPictures[i])));
        mIcons[i]->hide();
    }
    mLbl1 = new QLabel(mPnlMsg);
    mLbl1->setGeometry(70, 16, 484, 59);
    mLbl1->setWordWrap(true);
    mLbl1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mLbl2 = new QLabel(mPnlMsg);
    mLbl2->move(76, 43);
    mLbl2->setWordWrap(true);
    mLbl2->hide();

    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);

    mPnlBtn = new QWidget(this);
    mPnlBtn->setAutoFillBackground(true);
    // Made in this order, so Tab walks them in it.
    mBtnNo = new QPushButton(mPnlBtn);
    mBtnCancel = new QPushButton(mPnlBtn);
    mBtnClose = new QPushButton(mPnlBtn);
    mBtnOk = new QPushButton(mPnlBtn);
    mBtnYes = new QPushButton(mPnlBtn);
    mBtnRef2 = new QPushButton(mPnlBtn);
    mBtnRef1 = new QPushButton(mPnlBtn);
    // In MsgButton order, the same order as the rows of kButtonInfo, so one index serves both.
    mButtons = {mBtnOk, mBtnCancel, mBtnYes, mBtnNo, mBtnClose, mBtnRef1, mBtnRef2};
    // Buttons start where the layout for no flags puts them; mfSetFlags moves and shows them
    // later.
    const MsgBoxLayout design = msgBoxLayout(0, false);
    for (int i = 0; i < kMsgButtonCount; ++i) {
        QPushButton* b = mButtons[i];
        b->setGeometry(design.left[i], kButtonTop, kButtonWidth, kButtonHeight);
        if (kButtonInfo[i].glyph) {
            b->setIcon(QIcon(picturePath(kButtonInfo[i].glyph)));
            b->setIconSize(QSize(16, 16));
        }
        // autoDefault lets Enter press whichever button has focus.
        b->setAutoDefault(true);
        const auto which = static_cast<MsgButton>(i);
        connect(b, &QPushButton::clicked, this, [this, which] { ButtonPressed(which); });
    }
}

TKsWin_Msg::~TKsWin_Msg() = default;

void TKsWin_Msg::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    const int w = width();
    const int h = height();
    // Stacked from the bottom: buttons take the last 50 pixels, the bevel the 2 above, the message
    // the rest. Example: at height 131 the message panel is 79 high.
    mPnlBtn->setGeometry(0, h - kButtonPanelHeight, w, kButtonPanelHeight);
    Bevel1->setGeometry(0, h - kButtonPanelHeight - kBevelHeight, w, kBevelHeight);
    mPnlMsg->setGeometry(0, 0, w, h - kButtonPanelHeight - kBevelHeight);
}

void TKsWin_Msg::mfSetLanguage(int languageBase)
{
    for (int i = 0; i < kMsgButtonCount; ++i)
        mButtons[i]->setText(catalogueText(languageBase, kButtonInfo[i].captionId));
    mLanguageBase = languageBase;
    for (QWidget* w : std::initializer_list<QWidget*>{mLbl1, mLbl2}) {
        QFont f = w->font();
        applyLanguageFont(f, languageBase);
        w->setFont(f);
    }
    for (QPushButton* b : mButtons) {
        QFont f = b->font();
        applyLanguageFont(f, languageBase);
        b->setFont(f);
    }
    // Refitted here because the language font can change the text's height.
    FitText();
}

void TKsWin_Msg::mfSetFlags(unsigned flags, bool sideBySide, bool extraBesideCancel)
{
    const MsgBoxLayout layout = msgBoxLayout(flags, sideBySide, extraBesideCancel);
    for (int i = 0; i < kMsgButtonCount; ++i) {
        mButtons[i]->setVisible(layout.shown[i]);
        // A hidden button is also disabled, so Escape and the keyboard cannot reach it.
        mButtons[i]->setEnabled(layout.shown[i]);
        mButtons[i]->move(layout.left[i], kButtonTop);
    }
    for (int i = 0; i < kMsgIconCount; ++i)
        mIcons[i]->setVisible(layout.icons[i]);
    mFocusButton = layout.focus;
    mEscapeButton = layout.escape;
    // A negative focus or escape index means the layout names none.
    if (mFocusButton >= 0)
        mButtons[mFocusButton]->setFocus();
}

void TKsWin_Msg::mfSetTexts(const QString& first, const QString& second)
{
    // The first label carries both texts one line apart, and mLbl2 only keeps the second. With a
    // trailing newline in the first text, as mfShowColourInUse adds, a blank line separates them.
    mLbl1->setText(first + QLatin1Char('\n') + second);
    mLbl2->setText(second);
    FitText();
}

void TKsWin_Msg::FitText()
{
    // Measured as the label draws it: word-wrapped within its width.
    const QRect room(0, 0, mLbl1->width(), QWIDGETSIZE_MAX);
    // Unlimited height, so the result is the full wrapped height; msgBoxHeights turns it into the
    // label's and the box's heights.
    const int textHeight = QFontMetrics(mLbl1->font()).boundingRect(room, kTextFlags, mLbl1->text()).height();
    const MsgBoxHeights heights = msgBoxHeights(textHeight);
    mLbl1->resize(mLbl1->width(), heights.label);
    // A new fixed size brings resizeEvent, which stacks the panels again.
    setFixedSize(kClientWidth, heights.client);
}

QString TKsWin_Msg::mfErrorText(int resultCode) const
{
    return catalogueText(mLanguageBase, msgErrorTextId(resultCode));
}

int TKsWin_Msg::mfShowModal(DialogProvider& dialogs)
{
    // Run through the provider, so a scripted provider can answer without showing the box.
    return dialogs.exec(*this);
}

void TKsWin_Msg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only on shows the program asked for, not ones the system makes.
    if (!e->spontaneous()) {
        if (!mModal)
            StandOverModalDialog();
        // Centred on the desktop, not on the owner.
        if (const QScreen* s = screen())
            move(s->availableGeometry().center() - rect().center());
    }
    // Focus is set on every show, since mfSetFlags may have run while the box was hidden.
    if (mFocusButton >= 0)
        mButtons[mFocusButton]->setFocus();
}

void TKsWin_Msg::StandOverModalDialog()
{
    // A modal dialog open elsewhere (the stored-data download, say) takes
    // the input from every window outside it, and a box made before the
    // dialog lies under it: shown again it keeps its place in the stack. A
    // message raised meanwhile could be neither seen nor answered. While one
    // is open the box belongs to that dialog's window, which keeps it above
    // the dialog and lets it take input; otherwise it belongs to its owner's
    // window again. Either way it comes up on top as it is shown.
    QWindow* window = windowHandle();
    if (!window)
        return;
    QWidget* dialog = QApplication::activeModalWidget();
    // The box itself is passed over, so it never becomes its own transient parent.
    QWidget* over = dialog && dialog != this ? dialog : parentWidget();
    window->setTransientParent(over ? over->window()->windowHandle() : nullptr);
    raise();
}

void TKsWin_Msg::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    // Only a modeless box reports being hidden, and only when the program hid it.
    if (!mModal && !e->spontaneous())
        static_cast<void>(PostMessage(mNotify, WM_KS_MSG_HIDDEN, 0, 0)); // no notify window: nobody to tell
}

void TKsWin_Msg::keyPressEvent(QKeyEvent* e)
{
    // Escape without modifiers clicks the layout's Escape button when it is enabled and is
    // swallowed otherwise; any other key goes to QDialog.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        if (mEscapeButton >= 0 && mButtons[mEscapeButton]->isEnabled())
            mButtons[mEscapeButton]->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Closing the window by other means counts as Cancel, as on any dialog.
void TKsWin_Msg::reject()
{
    // A modeless box only hides, and hideEvent then posts WM_KS_MSG_HIDDEN.
    if (mModal)
        done(KS_RESULT_CANCEL);
    else
        hide();
}

void TKsWin_Msg::ButtonPressed(MsgButton b)
{
    // Example: Ref1 gives KS_RESULT_YES when modal and WM_KS_MSG_REF1 with wParam 0 when not; only
    // Ok's notice carries 1.
    const ButtonInfo& info = kButtonInfo[static_cast<int>(b)];
    if (mModal) {
        done(info.modalResult);
        return;
    }
    static_cast<void>(
        PostMessage(mNotify, info.notice, info.noticeWParam, 0)); // no notify window: nobody to tell
    // One notice per press: the next show enables the button again.
    mButtons[static_cast<int>(b)]->setEnabled(false);
}

// Each click method forwards its own button to ButtonPressed, as the connected lambdas do.
void TKsWin_Msg::mBtnOkClick()
{
    ButtonPressed(MsgButton::Ok);
}
void TKsWin_Msg::mBtnCancelClick()
{
    ButtonPressed(MsgButton::Cancel);
}
void TKsWin_Msg::mBtnYesClick()
{
    ButtonPressed(MsgButton::Yes);
}
void TKsWin_Msg::mBtnNoClick()
{
    ButtonPressed(MsgButton::No);
}
void TKsWin_Msg::mBtnCloseClick()
{
    ButtonPressed(MsgButton::Close);
}
void TKsWin_Msg::mBtnRef1Click()
{
    ButtonPressed(MsgButton::Ref1);
}
void TKsWin_Msg::mBtnRef2Click()
{
    ButtonPressed(MsgButton::Ref2);
}

int talvero::runMsgBox(DialogProvider& dialogs, QWidget* owner, int languageBase, unsigned flags,
                       const QString& secondText, const QString& firstText)
{
    // The owner is also the notify object, though a modal box posts no button notice. secondText
    // comes before firstText in the parameters, but they reach mfSetTexts first-then-second.
    TKsWin_Msg box(owner, true, owner);
    box.mfSetLanguage(languageBase);
    box.mfSetFlags(flags, true);
    box.mfSetTexts(firstText, secondText);
    return box.mfShowModal(dialogs);
}
