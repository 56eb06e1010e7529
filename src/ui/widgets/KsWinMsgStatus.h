// A small popup that shows one catalogue text in large red letters and
// closes itself five seconds after it was started.
#pragma once

#include "core/app/MsgStaLayout.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

class QLabel;
class QTimer;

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

    // Shows a text whole: the popup widens with it, and a text too wide for
    // the widest popup is drawn smaller; the placement's corner or centre stays.
    void mfShowText(const QString& text);

    // area: where the popup may stand, its top right corner taken.
    void mfPlaceTopRight(const QRect& area);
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

    enum class Anchor {
        None,
        TopRight,
        Centre
    };

    int mLanguageBase = 0;
    int mMsgId = 0;
    Anchor mAnchor = Anchor::None;
};
