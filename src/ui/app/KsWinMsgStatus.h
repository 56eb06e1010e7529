// A small popup that shows one catalogue text in large red letters and
// closes itself five seconds after it was started.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

class QLabel;
class QTimer;

// Height of the popup's text font for a language (60 scaled per language,
// truncated toward zero).
int MsgStaFontHeight(int languageBase);

// Where the popup goes: at the top right corner of the main window when an
// acquisition starts, centred on its owner when a pile ends. Frames are the
// windows' outer rectangles on the screen.
QPoint MsgStaTopRight(const QRect& mainFrame, int popupWidth);
QPoint MsgStaCentred(const QRect& ownerFrame, QSize popupSize);

class TKsWin_MsgSta : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCloseMs = 5000;

    explicit TKsWin_MsgSta(QWidget* owner);
    ~TKsWin_MsgSta() override;

    // The catalogue id shown from the next language call on.
    void mfSetMsgId(int id);
    int MsgId() const { return mMsgId; }
    void mfSetLanguage(int languageBase);
    int LanguageBase() const { return mLanguageBase; }

    void mfPlaceTopRight(const QRect& mainFrame);
    void mfPlaceCentred(const QRect& ownerFrame);
    // Starts the five seconds again (stopped first when running).
    void mfRestartCloseTimer();

    void mtmCloseTimerTimer();

    QLabel* mLbl1 = nullptr;
    QTimer* mtmCloseTimer = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void FitToText();
    void LayOut();

    int mLanguageBase = 0;
    int mMsgId = 0;
};
