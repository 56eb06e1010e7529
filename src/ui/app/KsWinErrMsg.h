// The error-text window: a red window inside the main window listing the
// error states of the machine set, 64 lines of the piler and 64 of the power
// unit, each a catalogue text starting with its error number. Every line
// exists hidden from the start; a shown line stacks under the shown lines
// before it.
#pragma once

#include "core/app/ErrMsgLayout.h"

#include <QWidget>
#include <array>

class QLabel;
class QPushButton;
class QScrollArea;

class TKsWin_ErrMsg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 690;
    static constexpr int kClientHeight = 400;
    // The frame drawn around the client area: a border and the caption bar.
    static constexpr int kBorder = 1;
    static constexpr int kCaptionHeight = 22;

    TKsWin_ErrMsg(QWidget* owner, bool autoShow);
    ~TKsWin_ErrMsg() override;

    void mfSetLanguage(int languageBase);
    // Errors present or not; shows or hides the window while auto-show is allowed.
    void mfSetErrorShown(bool present);
    void mfSetAutoShow(bool allowed);
    // The user dismisses the window until auto-show is allowed again.
    void mBtnCloseClick();
    void FormClick();

    bool AutoShow() const { return mAutoShow; }
    bool ErrorShown() const { return mErrorShown; }
    int LanguageBase() const { return mLanguageBase; }

    QLabel* mCaption = nullptr;
    QWidget* Panel1 = nullptr;
    QWidget* Panel2 = nullptr;
    QWidget* Panel3 = nullptr;
    QWidget* Panel4 = nullptr;
    QWidget* Panel5 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QScrollArea* ScrollBox2 = nullptr;
    QPushButton* mBtnClose = nullptr;
    // 0..63 piler, 64..127 power unit.
    std::array<QLabel*, talvero::kErrMsgLineCount> mLines{};

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QScrollArea* MakeScrollBox(QWidget* panel);

    QWidget* mClient = nullptr;
    bool mAutoShow = false;
    bool mErrorShown = false;
    int mLanguageBase = 0;
};
