/*
 * Builds a composite button from plain widgets: a panel holding four stacked state pictures, a
 * fitted caption label, and a transparent HitLabel on top that forwards mouse events to the
 * TKsBtn. The state number 1 to 4 selects which picture shows. The mouse handlers move the button
 * between states and call the owner's std::function closures. The geometry setters keep the
 * panel's children sized to the button, and a shared alive flag lets mouse handling stop once a
 * closure has deleted the button.
 */
#include "ui/widgets/KsBtn.h"

#include "core/graph/GraphWindowLayout.h"
#include "core/platform/Catalogue.h"
#include "ui/widgets/FitLabel.h"

#include <QEnterEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <chrono>

using namespace talvero;

namespace {

constexpr int kPanelMargin = 5;
constexpr double kLongPressSeconds = 2.0;

// Default MsClock: steady-clock milliseconds cut to 32 bits. Spans are taken as unsigned
// differences, so a wrap between press and release still gives the right small span.
std::uint32_t steadyMilliseconds()
{
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The transparent top layer of the button; hands the mouse to the button.
class HitLabel : public QLabel {
public:
    HitLabel(QWidget* parent, TKsBtn* button) : QLabel(parent), mButton(button) {}

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        const QPoint p = e->position().toPoint();
        mButton->OnHitMouseDown(e->button(), e->modifiers(), p.x(), p.y());
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const QPoint p = e->position().toPoint();
        mButton->OnHitMouseUp(e->button(), e->modifiers(), p.x(), p.y());
    }
    void enterEvent(QEnterEvent*) override { mButton->OnHitMouseEnter(); }
    void leaveEvent(QEvent*) override { mButton->OnHitMouseLeave(); }

private:
    TKsBtn* mButton;
};

} // namespace

// The panel is made first because the pictures and labels are its children. SetState(1) takes
// effect because mState starts at 0, showing the released picture.
TKsBtn::TKsBtn(QWidget* owner) : MsClock(steadyMilliseconds)
{
    MakePanel(owner);
    MakePictures();
    MakeLabels();
    SetState(1);
}

TKsBtn::~TKsBtn()
{
    *mAlive = false;
    delete mPanel.data();
}

void TKsBtn::MakePanel(QWidget* owner)
{
    mPanel = new QWidget(owner);
    // Starts with no size; SetWidth and SetHeight give it one.
    mPanel->setGeometry(0, 0, 0, 0);
    mPanel->show();
}

void TKsBtn::MakePictures()
{
    for (QLabel*& picture : mPictures) {
        picture = new QLabel(mPanel);
        picture->setScaledContents(true);
        picture->setAlignment(Qt::AlignCenter);
        // Pictures, and the caption below, let the mouse through, so only the hit label receives
        // it.
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        picture->hide();
    }
    mCurrentPicture = mPictures[0];
}

void TKsBtn::MakeLabels()
{
    mCaptionLabel = new FitLabel(mPanel);
    mCaptionLabel->setAlignment(Qt::AlignCenter);
    mCaptionLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = mCaptionLabel->font();
    font.setFamily(QStringLiteral("メイリオ"));
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    mCaptionLabel->setFont(font);
    mCaptionLabel->show();

    mHitLabel = new HitLabel(mPanel, this);
    mHitLabel->setGeometry(0, 0, 0, 0);
    mHitLabel->show();
    // Raised above the pictures and the caption, so it takes every click over the button.
    mHitLabel->raise();
}

bool TKsBtn::LoadPicture(int kind, const QString& fileName)
{
    // Kind 1..4 maps to mPictures[kind - 1]; a failed load leaves that picture's earlier pixmap in
    // place.
    if (kind < 1 || kind > 4 || !QFileInfo::exists(fileName))
        return false;
    QPixmap pixmap;
    if (!pixmap.load(fileName))
        return false;
    mPictures[kind - 1]->setPixmap(pixmap);
    return true;
}

void TKsBtn::LoadPictures(const QString& base)
{
    static const char* const kSuffixes[] = {"_Pull.png", "_Push.png", "_Dsbl.png", "_MsOn.png"};
    // A missing picture leaves its state without one; the button still works.
    for (int kind = 1; kind <= 4; ++kind)
        static_cast<void>(LoadPicture(kind, base + QLatin1String(kSuffixes[kind - 1])));
}

void TKsBtn::SetCaption(const QString& text)
{
    mCaptionText = text;
    mCaptionLabel->setText(text);
}

QLabel* TKsBtn::GetCaptionLabel() const
{
    return mCaptionLabel;
}
QWidget* TKsBtn::GetPanel() const
{
    return mPanel;
}
QLabel* TKsBtn::GetHitLabel() const
{
    return mHitLabel;
}
QFont TKsBtn::CaptionFont() const
{
    return mCaptionLabel->font();
}
void TKsBtn::SetCaptionFont(const QFont& font)
{
    mCaptionLabel->setFont(font);
}

QRect TKsBtn::CaptionArea() const
{
    // Example: a 100 x 40 panel gives a 90 x 30 area at (5, 5).
    return QRect(QPoint(0, 0), mPanel->size())
        .adjusted(kPanelMargin, kPanelMargin, -kPanelMargin, -kPanelMargin);
}

void TKsBtn::SetCaptionFit(int floorPixels)
{
    mCaptionLabel->setFitFloor(floorPixels);
}

talvero::CaptionFit TKsBtn::ShownCaption() const
{
    return mCaptionLabel->shownText();
}

void TKsBtn::SetCaptionFillsButton(bool fill)
{
    mCaptionFills = fill;
    if (fill)
        mCaptionLabel->setGeometry(CaptionArea());
}

void TKsBtn::SetHeight(int h)
{
    // Width and height are stored before resizing, so OnPanelResize sizes the children from the
    // values just asked for; negatives become 0 for the panel.
    mHeight = h;
    ResizePanel(mPanel->width(), h);
}

void TKsBtn::SetWidth(int w)
{
    mWidth = w;
    ResizePanel(w, mPanel->height());
}

void TKsBtn::SetTop(int t)
{
    mTop = t;
    mPanel->move(mPanel->x(), t);
}

void TKsBtn::SetLeft(int l)
{
    mLeft = l;
    mPanel->move(l, mPanel->y());
}

// Our own geometry drives the controls, so the resize work runs here and only
// when the size really changed, as a panel's resize event would.
void TKsBtn::ResizePanel(int w, int h)
{
    const QSize size(std::max(0, w), std::max(0, h));
    if (size == mPanel->size())
        return;
    mPanel->resize(size);
    OnPanelResize();
}

void TKsBtn::OnPanelResize()
{
    const QRect area(0, 0, std::max(0, mWidth), std::max(0, mHeight));
    mHitLabel->setGeometry(area);
    for (QLabel* picture : mPictures)
        picture->setGeometry(area);
    if (mCaptionFills)
        mCaptionLabel->setGeometry(CaptionArea());
    // The change callbacks run only on a real size change, height first, each with the stored
    // value.
    if (OnHeightChange)
        OnHeightChange(mHeight);
    if (OnWidthChange)
        OnWidthChange(mWidth);
}

void TKsBtn::SetParent(QWidget* parent)
{
    mPanel->setParent(parent);
    // Qt hides a reparented widget, so the remembered visibility is applied again.
    mPanel->setVisible(mVisible);
}

void TKsBtn::SetVisible(bool visible)
{
    mVisible = visible;
    mPanel->setVisible(visible);
}

void TKsBtn::SetState(int state)
{
    // Nothing changes while disabled or when the state is the same. A state outside 1..4 hides
    // every picture and clears mCurrentPicture but leaves mState as it was. A valid state shows
    // its picture and, with StateColorsOn, colours the caption with StateColors[state - 1].
    if (state == mState || !mEnabled)
        return;
    QLabel* shown = state >= 1 && state <= 4 ? mPictures[state - 1] : nullptr;
    for (QLabel* picture : mPictures)
        picture->setVisible(picture == shown);
    mCurrentPicture = shown;
    if (!shown)
        return;
    mState = state;
    if (StateColorsOn) {
        QPalette palette = mCaptionLabel->palette();
        palette.setColor(QPalette::WindowText, StateColors[state - 1]);
        mCaptionLabel->setPalette(palette);
    }
}

void TKsBtn::SetEnabled(bool enabled)
{
    // On enabling, mEnabled is set first so SetState can leave the disabled picture. On disabling,
    // SetState(3) runs while mEnabled still holds the old value, so an enabled button shows its
    // disabled picture and a disabled one stays as it is.
    int target = 3;
    if (enabled) {
        mEnabled = true;
        target = ToggleMode && mDown ? 2 : 1;
    }
    SetState(target);
    mEnabled = enabled;
    mPanel->setEnabled(enabled);
    if (mCurrentPicture)
        mCurrentPicture->setEnabled(enabled);
    mCaptionLabel->setEnabled(enabled);
    if (OnEnabledChange)
        OnEnabledChange(enabled);
}

void TKsBtn::SetDown(bool down)
{
    mDown = down;
    if (ToggleMode)
        SetState(down ? 2 : 1);
}

void TKsBtn::Click()
{
    if (!mEnabled)
        return;
    // If a closure deletes the button during the press, the release is skipped. Point (0, 0) lies
    // inside any button of positive size, so a push button's OnClick fires.
    const std::weak_ptr<bool> alive = mAlive;
    OnHitMouseDown(Qt::LeftButton, Qt::NoModifier, 0, 0);
    if (!alive.expired())
        OnHitMouseUp(Qt::LeftButton, Qt::NoModifier, 0, 0);
}

void TKsBtn::OnHitMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    // A toggle changes state only on release; the press records the time, and only when timed.
    if (ToggleMode) {
        if (TimedToggle)
            mPressTime = MsClock();
        return;
    }
    SetState(2);
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

// A closure may delete the button (an owner closing its window), so nothing
// of the button is touched after a closure once it is gone.
void TKsBtn::OnHitMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    const std::weak_ptr<bool> alive = mAlive;
    if (ToggleMode) {
        if (TimedToggle)
            mReleaseTime = MsClock();
        // Without TimedToggle neither time is updated, so from their initial 0 every release
        // counts as a click. With it, a press at 1000 ms and a release at 3500 ms give 2.5 s:
        // LongPress is set and mDown and the state stay as they were.
        const double elapsed = static_cast<std::uint32_t>(mReleaseTime - mPressTime) / 1000.0;
        if (elapsed < kLongPressSeconds) {
            mDown = !mDown;
            if (OnClick)
                OnClick(this);
            if (alive.expired())
                return;
            // The state follows the toggled mDown only after OnClick returns and the button still
            // exists.
            SetState(mDown ? 2 : 1);
            LongPress = false;
        } else {
            LongPress = true;
        }
    } else {
        SetState(1);
        // A push button clicks only when released inside its bounds, so moving off before release
        // cancels the click. OnMouseUp still fires as long as the button exists.
        if (OnClick && x >= 0 && x < mWidth && y >= 0 && y < mHeight) {
            OnClick(this);
            if (alive.expired())
                return;
        }
    }
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TKsBtn::OnHitMouseEnter()
{
    if (!mEnabled)
        return;
    SetState(4);
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TKsBtn::OnHitMouseLeave()
{
    if (!mEnabled)
        return;
    // Leaving brings back the pressed picture of a toggle that is down, otherwise the released
    // one.
    SetState(ToggleMode && mDown ? 2 : 1);
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void talvero::placeButton(TKsBtn* button, const ButtonPlace& where)
{
    button->SetTop(where.button.top());
    button->SetLeft(where.button.left());
    button->SetWidth(where.button.width());
    button->SetHeight(where.button.height());
    // The caption takes the layout's rect after the size setters ran. With caption fill on, a
    // later real resize puts it back to CaptionArea.
    button->GetCaptionLabel()->setGeometry(where.caption);
    QFont font = button->CaptionFont();
    setFontHeight(font, where.fontHeight);
    button->SetCaptionFont(font);
}
