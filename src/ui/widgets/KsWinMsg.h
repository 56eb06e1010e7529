// The program's message box: a text, icons and up to seven buttons chosen by
// a flag word. Modal, it returns the pressed button's result; modeless, it
// posts each press (and its hiding) to a notify window.
#pragma once

#include "core/app/MsgBoxLayout.h"
#include "ui/widgets/DialogProvider.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

class TKsWin_Msg : public QDialog {
    Q_OBJECT

public:
    // notify receives the posted notices of a modeless box.
    TKsWin_Msg(QWidget* owner, bool modal, QObject* notify);
    ~TKsWin_Msg() override;

    void mfSetLanguage(int languageBase);
    int LanguageBase() const { return mLanguageBase; }
    bool IsModalBox() const { return mModal; }

    // Shows and enables the flag word's buttons and icons; the two rules of
    // buttons side by side are msgBoxLayout's.
    void mfSetFlags(unsigned flags, bool sideBySide = false, bool extraBesideCancel = false);
    // mLbl1 shows both texts on two lines, mLbl2 the second alone. A text
    // longer than the designed label makes the box taller.
    void mfSetTexts(const QString& first, const QString& second);
    QString mfErrorText(int resultCode) const;

    // Runs the modal box through the provider and returns its result (0
    // when it was closed otherwise).
    int mfShowModal(talvero::DialogProvider& dialogs);

    QPushButton* Button(talvero::MsgButton b) const { return mButtons[static_cast<int>(b)]; }
    QLabel* Icon(int index) const { return mIcons[index]; }

    QWidget* mPnlMsg = nullptr;
    QLabel* mImgAlert = nullptr;
    QLabel* mImgErr = nullptr;
    QLabel* mImgInfo = nullptr;
    QLabel* mImgQuest = nullptr;
    QLabel* mLbl1 = nullptr;
    QLabel* mLbl2 = nullptr;
    QFrame* Bevel1 = nullptr;
    QWidget* mPnlBtn = nullptr;
    QPushButton* mBtnOk = nullptr;
    QPushButton* mBtnCancel = nullptr;
    QPushButton* mBtnYes = nullptr;
    QPushButton* mBtnNo = nullptr;
    QPushButton* mBtnClose = nullptr;
    QPushButton* mBtnRef1 = nullptr;
    QPushButton* mBtnRef2 = nullptr;

    void mBtnOkClick();
    void mBtnCancelClick();
    void mBtnYesClick();
    void mBtnNoClick();
    void mBtnCloseClick();
    void mBtnRef1Click();
    void mBtnRef2Click();

public slots:
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void ButtonPressed(talvero::MsgButton b);
    // A modeless box shown while a modal dialog is open stands over that
    // dialog, so that it can be seen and answered.
    void StandOverModalDialog();
    // Grows or shrinks the box so that every line of the text shows.
    void FitText();

    std::array<QPushButton*, talvero::kMsgButtonCount> mButtons{};
    std::array<QLabel*, talvero::kMsgIconCount> mIcons{};
    int mLanguageBase = 0;
    QPointer<QObject> mNotify;
    bool mModal = false;
    int mFocusButton = -1;
    int mEscapeButton = -1;
};

namespace talvero {

// The modal question the main window asks (its mfMsgBox): a new modal box in
// the given language, the flag word with Yes, No and Cancel side by side,
// first text over second; returns the result (6 Yes, 7 No and so on).
int runMsgBox(DialogProvider& dialogs, QWidget* owner, int languageBase, unsigned flags,
              const QString& secondText, const QString& firstText);

} // namespace talvero
