// The image button every window builds its buttons from: four state pictures
// (released, pressed, disabled, pointer over) in a panel, a caption over them
// and a transparent hit label on top that takes the mouse. Push button, toggle,
// or timed toggle that tells a long press (2 s or more) from a click.
#pragma once

#include "core/platform/CaptionFit.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class FitLabel;
class QLabel;
class QWidget;
class TKsBtn;

namespace talvero {

using KsNotifyEvent = std::function<void(TKsBtn* sender)>;
using KsMouseEvent =
    std::function<void(TKsBtn* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)>;
using KsIntEvent = std::function<void(int value)>;
using KsBoolEvent = std::function<void(bool value)>;

} // namespace talvero

class TKsBtn {
public:
    // Builds the button inside owner; the panel becomes owner's child.
    explicit TKsBtn(QWidget* owner);
    ~TKsBtn();
    TKsBtn(const TKsBtn&) = delete;
    TKsBtn& operator=(const TKsBtn&) = delete;

    // Loads picture kind 1..4 (released, pressed, disabled, pointer over);
    // false when the file is missing or unreadable or the kind is outside 1..4.
    [[nodiscard]] bool LoadPicture(int kind, const QString& fileName);
    // Loads base + "_Pull.png", "_Push.png", "_Dsbl.png", "_MsOn.png".
    void LoadPictures(const QString& base);

    void SetCaption(const QString& text);
    QString Caption() const { return mCaptionText; }
    QLabel* GetCaptionLabel() const;
    QFont CaptionFont() const;
    void SetCaptionFont(const QFont& font);
    // A caption too long for its label is drawn smaller, down to
    // floorPixels, then on two lines, and cut with an ellipsis only where
    // that fails (0: drawn as set).
    void SetCaptionFit(int floorPixels);
    // The caption as its label draws it.
    talvero::CaptionFit ShownCaption() const;
    // Keeps the caption label over the whole button, inside the panel's
    // 5-pixel margins, whenever the button is resized.
    void SetCaptionFillsButton(bool fill);

    void SetHeight(int h);
    void SetWidth(int w);
    void SetTop(int t);
    void SetLeft(int l);
    int Height() const { return mHeight; }
    int Width() const { return mWidth; }
    int Top() const { return mTop; }
    int Left() const { return mLeft; }

    void SetParent(QWidget* parent);
    void SetVisible(bool visible);
    bool IsVisible() const { return mVisible; }
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return mEnabled; }
    void SetDown(bool down);
    bool IsDown() const { return ToggleMode && mDown; }
    int State() const { return mState; }

    void SetOnClick(talvero::KsNotifyEvent handler) { OnClick = std::move(handler); }
    void SetOnMouseUp(talvero::KsMouseEvent handler) { OnMouseUp = std::move(handler); }
    // Binds an object's method, the usual way owners attach their handlers.
    template <class T>
    void SetOnClick(T* object, void (T::*method)(TKsBtn*))
    {
        OnClick = [object, method](TKsBtn* sender) { (object->*method)(sender); };
    }

    void SetState(int state);
    // A click as if the left button were pressed and released at (0, 0).
    void Click();

    // Mouse handling of the hit label; public so the label can forward to it.
    void OnHitMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void OnHitMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void OnHitMouseEnter();
    void OnHitMouseLeave();

    QWidget* GetPanel() const;
    QLabel* GetHitLabel() const;
    // The picture now shown, or null.
    QLabel* CurrentPicture() const { return mCurrentPicture; }

    bool ToggleMode = false;
    bool StateColorsOn = false;
    bool TimedToggle = false;
    bool LongPress = false;
    std::array<QColor, 4> StateColors{QColor(Qt::black), QColor(Qt::black), QColor(Qt::black),
                                      QColor(Qt::black)};
    int Tag = 0;

    talvero::KsNotifyEvent OnClick;
    talvero::KsNotifyEvent OnMouseEnter;
    talvero::KsNotifyEvent OnMouseLeave;
    talvero::KsMouseEvent OnMouseDown;
    talvero::KsMouseEvent OnMouseUp;
    talvero::KsIntEvent OnHeightChange;
    talvero::KsIntEvent OnWidthChange;
    talvero::KsBoolEvent OnEnabledChange;

    // Millisecond clock of the timed toggle; tests replace it.
    std::function<std::uint32_t()> MsClock;

private:
    void MakePanel(QWidget* owner);
    void MakePictures();
    void MakeLabels();
    void ResizePanel(int w, int h);
    void OnPanelResize();
    QRect CaptionArea() const;

    // The panel is a child of the owner and deletes the other controls with it.
    // QPointer: the owner window may already have deleted it.
    QPointer<QWidget> mPanel;
    FitLabel* mCaptionLabel = nullptr;
    QLabel* mHitLabel = nullptr;
    std::array<QLabel*, 4> mPictures{};
    QLabel* mCurrentPicture = nullptr;

    int mState = 0;
    int mHeight = 0;
    int mWidth = 0;
    int mTop = 0;
    int mLeft = 0;
    bool mEnabled = true;
    bool mVisible = true;
    bool mDown = false;
    bool mCaptionFills = false;
    std::uint32_t mPressTime = 0;
    std::uint32_t mReleaseTime = 0;
    QString mCaptionText;
    // Lets the mouse handlers notice that a closure deleted the button.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

namespace talvero {

struct ButtonPlace;

// Puts a button, its caption and the caption's font height where a window
// layout placed them.
void placeButton(TKsBtn* button, const ButtonPlace& where);

} // namespace talvero
