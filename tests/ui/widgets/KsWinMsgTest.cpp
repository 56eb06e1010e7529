/*
 * Tests TKsWin_Msg, the message box whose visible buttons, icon and size follow a flag word. It is
 * checked in its modal form, which returns a result, and its modeless form, which posts notices to
 * a receiver object. Receiver gathers the ids and parameters of posted TMsgEvents. answering
 * builds ScriptedDialogs that run fixed steps on every box a run opens, so runMsgBox and
 * mfShowModal finish without a user. The layout checks compare exact geometries of the designed
 * 571 by 131 box and of how it grows for long text.
 */
#include "ui/widgets/KsWinMsg.h"

#include "core/platform/Catalogue.h"
#include "core/platform/MessageIds.h"
#include "core/platform/MsgEvent.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowInput.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace talvero;

namespace {

using Notice = std::pair<unsigned, qintptr>;

struct Receiver : QObject {
    std::vector<Notice> notices;
    void customEvent(QEvent* e) override
    {
        if (const TMsgEvent* m = asMsgEvent(e))
            notices.emplace_back(m->Id(), m->WParam());
    }
    std::vector<Notice> Take()
    {
        // Posted events arrive only through the event loop; flushing those for this object first
        // lets Take see every notice posted so far.
        QCoreApplication::sendPostedEvents(this);
        // exchange returns the gathered notices and empties the list, so each Take sees only new
        // ones.
        return std::exchange(notices, {});
    }
};

// Answers every message box with the same steps on the box.
ScriptedDialogs answering(std::function<void(TKsWin_Msg&)> steps)
{
    ScriptedDialogs dialogs;
    dialogs.always([steps](QDialog& d) {
        auto* box = qobject_cast<TKsWin_Msg*>(&d);
        // Any dialog other than a TKsWin_Msg fails the test here.
        ASSERT_NE(box, nullptr);
        steps(*box);
    });
    return dialogs;
}

TEST(KsWinMsg, FrameErrorsAreNotReportedAsNoError)
{
    TKsWin_Msg box(nullptr, true, nullptr);
    box.mfSetLanguage(kLangEnglish);
    EXPECT_EQ(box.mfErrorText(3), "ERROR:Start or end mark.");
    EXPECT_EQ(box.mfErrorText(4), "ERROR:Length.");
    EXPECT_EQ(box.mfErrorText(5), "ERROR:Checksum.");
    // An unknown code such as 99 falls back to the no-error text, while 3, 4 and 5 each have their
    // own text.
    EXPECT_EQ(box.mfErrorText(99), "ERROR:None.");
    box.mfSetLanguage(kLangJapanese);
    EXPECT_EQ(box.mfErrorText(5), catalogueText(kLangJapanese, 59));
    // In Japanese too, the checksum text differs from the text for code 0.
    EXPECT_NE(box.mfErrorText(5), box.mfErrorText(0));
}

TEST(KsWinMsg, ShowingAFlagWordSetsTheWidgets)
{
    TKsWin_Msg box(nullptr, false, nullptr);
    box.mfSetFlags(0x7F | 0xF00);
    // The second word replaces the first: after it only Yes and No are shown, and the hidden
    // buttons are disabled as well.
    box.mfSetFlags(2060);
    for (int i = 0; i < kMsgButtonCount; ++i) {
        const auto b = static_cast<MsgButton>(i);
        const bool shown = b == MsgButton::Yes || b == MsgButton::No;
        EXPECT_EQ(box.Button(b)->isVisibleTo(&box), shown) << i;
        EXPECT_EQ(box.Button(b)->isEnabled(), shown) << i;
    }
    // Yes and No are each 140 wide and sit 10 pixels apart: 270 + 140 + 10 = 420.
    EXPECT_EQ(box.mBtnYes->geometry(), QRect(270, 12, 140, 29));
    EXPECT_EQ(box.mBtnNo->geometry(), QRect(420, 12, 140, 29));
    EXPECT_TRUE(box.mImgQuest->isVisibleTo(&box));
    EXPECT_FALSE(box.mImgAlert->isVisibleTo(&box));
    EXPECT_FALSE(box.mImgQuest->pixmap().isNull()) << "icons come from the generated pictures";

    box.mfSetTexts("Exit?", "Data are being received.");
    // Lbl1 shows both texts joined by a newline, and Lbl2 holds only the second.
    EXPECT_EQ(box.mLbl1->text(), "Exit?\nData are being received.");
    EXPECT_EQ(box.mLbl2->text(), "Data are being received.");
    EXPECT_EQ(box.size(), QSize(571, 131));
}

// Where the label draws its text, word-wrapped within its width.
QRect drawnText(const QLabel& label)
{
    return QFontMetrics(label.font())
        .boundingRect(QRect(0, 0, label.width(), QWIDGETSIZE_MAX),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, label.text())
        .translated(label.pos());
}

TEST(KsWinMsg, ALongTextGrowsTheBoxSoThatEveryLineShows)
{
    // A 60-character file name gives a long path with no spaces, which needs several lines when
    // wrapped.
    const QString path = QStringLiteral("/home/user/Documents/TORVA/N-VOX/Data/")
                         + QString(60, QLatin1Char('p')) + QStringLiteral(".pilx");
    const QString reason = QStringLiteral("No space left on device");
    for (int language : {kLangJapanese, kLangEnglish, kLangChinese}) {
        TKsWin_Msg box(nullptr, true, nullptr);
        box.mfSetLanguage(language);
        box.mfSetFlags(KS_MSG_ERROR | KS_MSG_OK);
        box.mfSetTexts(catalogueText(language, 60), path + QLatin1Char('\n') + reason);
        box.show(); // lays the panels out
        const QRect text = drawnText(*box.mLbl1);
        EXPECT_LE(text.bottom(), box.mLbl1->geometry().bottom()) << language;
        EXPECT_LE(box.mLbl1->geometry().bottom(), box.mPnlMsg->geometry().bottom()) << language;
        EXPECT_LT(box.mPnlMsg->geometry().bottom(), box.mPnlBtn->geometry().top()) << language;
        // The button panel ends on the box's last row, so the growth goes into the message area.
        EXPECT_EQ(box.mPnlBtn->geometry().bottom(), box.height() - 1) << "buttons stay at the bottom";
        EXPECT_GT(box.height(), 131) << "four lines and more need more than the designed box";
        EXPECT_EQ(box.width(), 571);

        // Reused for a short text, the box is its designed size again.
        box.mfSetTexts(QStringLiteral("Exit?"), QString());
        // Reused, the box shrinks back: the panel starts at row 81 and is 50 high, ending at 130,
        // and the label ends at row 74, above it.
        EXPECT_EQ(box.size(), QSize(571, 131));
        EXPECT_EQ(box.mLbl1->geometry(), QRect(70, 16, 484, 59));
        EXPECT_EQ(box.mPnlBtn->geometry(), QRect(0, 81, 571, 50));
        box.hide();
    }
}

TEST(KsWinMsg, LanguageSetsCaptionsAndFonts)
{
    TKsWin_Msg box(nullptr, true, nullptr);
    box.mfSetLanguage(kLangEnglish);
    EXPECT_EQ(box.mBtnOk->text(), "OK");
    EXPECT_EQ(box.mBtnCancel->text(), "CANCEL");
    EXPECT_EQ(box.mBtnRef2->text(), "REF. Line2");
    EXPECT_EQ(box.mBtnNo->font().family(), "Segoe UI");
    EXPECT_EQ(box.mLbl1->font().family(), "Segoe UI");
    box.mfSetLanguage(kLangChinese);
    EXPECT_EQ(box.mBtnYes->text(), catalogueText(kLangChinese, 1402));
    EXPECT_EQ(box.mLbl2->font().family(), "SimSun");
    // A language switch changes the font family but keeps the pixel size.
    EXPECT_EQ(box.mLbl2->font().pixelSize(), 13) << "sizes stay";
}

TEST(KsWinMsg, ModalBoxReturnsThePressedButtonsResult)
{
    // Ref1 and Ref2 return the same results as Yes and No.
    const std::pair<unsigned, int> cases[] = {
        {KS_MSG_OK, 1},    {KS_MSG_CANCEL, 2}, {KS_MSG_YES, 6},  {KS_MSG_NO, 7},
        {KS_MSG_CLOSE, 8}, {KS_MSG_REF1, 6},   {KS_MSG_REF2, 7},
    };
    for (auto [flag, result] : cases) {
        unsigned seen = 0;
        ScriptedDialogs dialogs = answering([&](TKsWin_Msg& box) {
            for (int i = 0; i < kMsgButtonCount; ++i) {
                QPushButton* b = box.Button(static_cast<MsgButton>(i));
                if (b->isVisibleTo(&box)) {
                    // Bit i of seen marks button i as visible. Equality with flag below means each
                    // flag bit shows exactly the button with that index.
                    seen |= 1u << i;
                    b->click();
                }
            }
        });
        EXPECT_EQ(runMsgBox(dialogs, nullptr, kLangEnglish, flag, "second", "first"), result) << flag;
        EXPECT_EQ(seen, flag);
    }
}

TEST(KsWinMsg, ModalBoxRunsItsOwnEventLoop)
{
    TKsWin_Msg box(nullptr, true, nullptr);
    box.mfSetFlags(2060);
    // A zero-delay timer fires inside the modal loop after the box is shown and clicks No.
    QTimer::singleShot(0, &box, [&box] { box.mBtnNo->click(); });
    DialogProvider user;
    EXPECT_EQ(box.mfShowModal(user), KS_RESULT_NO);
    EXPECT_FALSE(box.isVisible());
}

TEST(KsWinMsg, EscapePressesTheFirstShownOfOkYesAndFirstExtra)
{
    auto pressEscape = [](TKsWin_Msg& box) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&box, &key);
    };
    ScriptedDialogs dialogs = answering(pressEscape);
    EXPECT_EQ(runMsgBox(dialogs, nullptr, kLangEnglish, 0x80E, "", ""), KS_RESULT_YES);
    EXPECT_EQ(runMsgBox(dialogs, nullptr, kLangEnglish, KS_MSG_OK | KS_MSG_REF1, "", ""), KS_RESULT_OK);
    // Close alone offers no button for Escape, so the run returns 0.
    EXPECT_EQ(runMsgBox(dialogs, nullptr, kLangEnglish, KS_MSG_CLOSE, "", ""), 0) << "no button for Escape";
}

TEST(KsWinMsg, ModelessPressPostsItsNoticeOnceAndHidingIsPosted)
{
    Receiver owner;
    TKsWin_Msg box(nullptr, false, &owner);
    const std::pair<MsgButton, Notice> cases[] = {
        {MsgButton::Ok, {WM_KS_MSG_OK, 1}},       {MsgButton::Cancel, {WM_KS_MSG_CANCEL, 0}},
        {MsgButton::Yes, {WM_KS_MSG_YES, 0}},     {MsgButton::No, {WM_KS_MSG_NO, 0}},
        {MsgButton::Close, {WM_KS_MSG_CLOSE, 0}}, {MsgButton::Ref1, {WM_KS_MSG_REF1, 0}},
        {MsgButton::Ref2, {WM_KS_MSG_REF2, 0}},
    };
    for (auto [button, notice] : cases) {
        box.mfSetFlags(0x7F);
        box.show();
        box.Button(button)->click();
        // The second click hits a button the first click disabled, so each press posts exactly one
        // notice.
        box.Button(button)->click();
        EXPECT_FALSE(box.Button(button)->isEnabled());
        EXPECT_TRUE(box.isVisible()) << "a modeless box stays open";
        // Only Ok carries 1 as its WParam; every other notice carries 0.
        EXPECT_EQ(owner.Take(), std::vector<Notice>{notice});
        box.hide();
        // Hiding posts its own notice, separate from the button's.
        EXPECT_EQ(owner.Take(), (std::vector<Notice>{{WM_KS_MSG_HIDDEN, 0}}));
    }
    box.mfSetFlags(KS_MSG_OK);
    EXPECT_TRUE(box.mBtnOk->isEnabled()) << "the next show enables it again";
    // The message ids are fixed values that the receivers compare against.
    EXPECT_EQ(WM_KS_MSG_OK, 1160u);
    EXPECT_EQ(WM_KS_MSG_HIDDEN, 1165u);
    EXPECT_EQ(WM_KS_MSG_REF2, 1168u);
}

TEST(KsWinMsg, AModelessBoxShownDuringAModalDialogStandsOverItAndIsAnswered)
{
    QWidget owner;
    owner.show();
    Receiver notify;
    TKsWin_Msg box(&owner, false, &notify);
    box.mfSetFlags(KS_MSG_ERROR | KS_MSG_CLOSE);
    // A dialog of another window, modal as a dialog run with exec() is.
    QWidget other;
    QDialog dialog(&other);
    QPushButton* dialogButton = new QPushButton(QStringLiteral("Close"), &dialog);
    QObject::connect(dialogButton, &QPushButton::clicked, &dialog, &QDialog::reject);
    dialog.setWindowModality(Qt::ApplicationModal);
    // ApplicationModal blocks input to every other window, as exec() would.
    dialog.show();

    // Shown while the modal dialog is up, the box takes the dialog as its transient parent, which
    // keeps it above the dialog and able to take clicks.
    box.show();
    ASSERT_NE(box.windowHandle(), nullptr);
    EXPECT_EQ(box.windowHandle()->transientParent(), dialog.windowHandle()) << "kept above the dialog";
    ASSERT_TRUE(window_input::click(box.mBtnClose));
    EXPECT_EQ(notify.Take(), (std::vector<Notice>{{WM_KS_MSG_CLOSE, 0}})) << "answered";
    box.hide();
    EXPECT_EQ(notify.Take(), (std::vector<Notice>{{WM_KS_MSG_HIDDEN, 0}}));
    // The dialog can be closed then.
    ASSERT_TRUE(window_input::click(dialogButton));
    EXPECT_FALSE(dialog.isVisible());

    // Without a modal dialog the box belongs to its owner's window again.
    box.mfSetFlags(KS_MSG_ERROR | KS_MSG_CLOSE);
    box.show();
    // With no modal dialog up, the box's transient parent is its owner's window again.
    EXPECT_EQ(box.windowHandle()->transientParent(), owner.windowHandle());
    // The same click does not pass a modal dialog to a window outside it
    // (here the box, shown before the dialog opened).
    dialog.show();
    ASSERT_TRUE(window_input::click(box.mBtnClose));
    // The dialog blocks the click, so no notice arrives.
    EXPECT_EQ(notify.Take(), std::vector<Notice>{});
    dialog.hide();
}

TEST(KsWinMsg, ModalBoxPostsNothing)
{
    Receiver owner;
    TKsWin_Msg box(nullptr, true, &owner);
    box.mfSetFlags(KS_MSG_OK);
    ScriptedDialogs dialogs = answering([](TKsWin_Msg& b) { b.mBtnOk->click(); });
    // A modal box returns its result instead of posting, so the receiver gets nothing.
    EXPECT_EQ(box.mfShowModal(dialogs), KS_RESULT_OK);
    EXPECT_TRUE(owner.Take().empty());
}

} // namespace
