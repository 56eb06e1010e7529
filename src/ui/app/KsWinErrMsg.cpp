/*
 * Builds the error-text window as a frameless child widget: a painted border, a caption label and
 * a red client area holding two heading and list panel pairs and a close button. The constructor
 * creates every error line hidden, with Japanese texts, and mfSetLanguage later replaces the texts
 * and fonts of them all from the catalogue. mfSetErrorShown records whether errors are present
 * and, while auto-show is on, shows or hides the window. The close button turns auto-show off, so
 * the window stays hidden until mfSetAutoShow(true) is followed by another mfSetErrorShown(true).
 */
#include "ui/app/KsWinErrMsg.h"

#include "core/platform/Catalogue.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

using namespace talvero;

namespace {

// Stacked heading, lines, heading, lines and button panels take 38 + 150 + 38 + 150 + 22 = 398
// pixels, which fits inside the client height of 400.
constexpr int kHeadingPanelHeight = 38;
constexpr int kLinesPanelHeight = 150;
constexpr int kButtonPanelHeight = 22;
constexpr int kInnerSpacing = 10;
constexpr int kHeadingTop = 9;
constexpr int kCloseWidth = 140;
constexpr int kCloseHeight = 32;

constexpr int kTextClose = 1404;
constexpr int kTextPiler = 3148;
constexpr int kTextPowerUnit = 3149;

// The colour of the caption bar, and of the one-pixel border that paintEvent leaves showing around
// the caption and client area.
const QColor kFrameColour(64, 0, 0);

void setColour(QWidget* w, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = w->palette();
    palette.setColor(role, colour);
    w->setPalette(palette);
}

// Starts from the widget's current font, so any attribute the language and height steps do not set
// carries over.
QFont languageFont(const QFont& base, int languageBase, int height, bool bold = false)
{
    QFont font = base;
    applyLanguageFont(font, languageBase);
    setFontHeight(font, height);
    font.setBold(bold);
    return font;
}

} // namespace

// A child of the main window, so it stays inside its client area; without a
// frame of the desktop, it draws its own border and caption.
TKsWin_ErrMsg::TKsWin_ErrMsg(QWidget* owner, bool autoShow) : QWidget(owner), mAutoShow(autoShow)
{
    setWindowTitle(QStringLiteral("ERROR"));
    QFont formFont(QStringLiteral("Tahoma"));
    setFontHeight(formFont, -11);
    setFont(formFont);
    // With a border of 1 and a caption of 22, this gives 692 by 424 pixels.
    resize(kClientWidth + 2 * kBorder, kClientHeight + kCaptionHeight + 2 * kBorder);

    mCaption = new QLabel(QStringLiteral(" ERROR"), this);
    mCaption->setGeometry(kBorder, kBorder, kClientWidth, kCaptionHeight);
    mCaption->setAutoFillBackground(true);
    setColour(mCaption, QPalette::Window, kFrameColour);
    setColour(mCaption, QPalette::WindowText, Qt::white);
    // A press on the caption falls through to this window's mousePressEvent, which raises the
    // window.
    mCaption->setAttribute(Qt::WA_TransparentForMouseEvents);

    mClient = new QWidget(this);
    mClient->setGeometry(kBorder, kBorder + kCaptionHeight, kClientWidth, kClientHeight);
    mClient->setAutoFillBackground(true);
    setColour(mClient, QPalette::Window, Qt::red);

    // Top-aligned panels, top to bottom.
    int top = 0;
    // Each call places a panel at the running top and then advances it, so the order of the calls
    // below sets the vertical order.
    const auto panel = [&](int height) {
        auto* p = new QWidget(mClient);
        p->setGeometry(0, top, kClientWidth, height);
        top += height;
        return p;
    };
    Panel2 = panel(kHeadingPanelHeight);
    Panel4 = panel(kLinesPanelHeight);
    Panel3 = panel(kHeadingPanelHeight);
    Panel5 = panel(kLinesPanelHeight);
    Panel1 = panel(kButtonPanelHeight);

    const QRect heading(kInnerSpacing, kHeadingTop, kClientWidth - kInnerSpacing,
                        kHeadingPanelHeight - kHeadingTop);
    Label1 = new QLabel(Panel2);
    Label1->setGeometry(heading);
    Label2 = new QLabel(Panel3);
    Label2->setGeometry(heading);
    ScrollBox1 = MakeScrollBox(Panel4);
    ScrollBox2 = MakeScrollBox(Panel5);

    mBtnClose = new QPushButton(catalogueText(kLangJapanese, kTextClose), mClient);
    // The button sits at x 540, y 368 in the client area, overlapping the button panel and the
    // bottom of the power-unit list. Because it is created after the panels, it is drawn above
    // them.
    mBtnClose->setGeometry(kClientWidth - kInnerSpacing - kCloseWidth, kClientHeight - kCloseHeight,
                           kCloseWidth, kCloseHeight);
    QFont closeFont(QStringLiteral("メイリオ"));
    setFontHeight(closeFont, 30);
    mBtnClose->setFont(closeFont);
    mBtnClose->hide();
    connect(mBtnClose, &QPushButton::clicked, this, &TKsWin_ErrMsg::mBtnCloseClick);
    // Escape presses the close button while it is there to be pressed.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The shortcut fires only while focus is inside this window or one of its children.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (mBtnClose->isVisible() && mBtnClose->isEnabled())
            mBtnClose->click();
    });

    QFont lineFont(QStringLiteral("メイリオ"));
    setFontHeight(lineFont, 28);
    for (int i = 0; i < kErrMsgLineCount; ++i) {
        // Indexes below kErrMsgPilerLines go into the piler list; the rest go into the power-unit
        // list.
        QScrollArea* box = i < kErrMsgPilerLines ? ScrollBox1 : ScrollBox2;
        auto* label = new QLabel(catalogueText(kLangJapanese, errMsgLineTextId(i)), box->widget());
        label->setFont(lineFont);
        label->hide();
        // The layout is top-aligned and gives a hidden label no room, so the lines that are shown
        // pack together from the top.
        box->widget()->layout()->addWidget(label);
        mLines[i] = label;
    }
}

TKsWin_ErrMsg::~TKsWin_ErrMsg() = default;

QScrollArea* TKsWin_ErrMsg::MakeScrollBox(QWidget* panel)
{
    auto* box = new QScrollArea(panel);
    box->setGeometry(kInnerSpacing, 0, kClientWidth - 2 * kInnerSpacing, kLinesPanelHeight);
    box->setFrameShape(QFrame::NoFrame);
    // The content widget stretches to at least the viewport, so the yellow fill reaches the bottom
    // even when few lines are shown.
    box->setWidgetResizable(true);
    auto* lines = new QWidget;
    lines->setAutoFillBackground(true);
    setColour(lines, QPalette::Window, Qt::yellow);
    auto* layout = new QVBoxLayout(lines);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignTop);
    box->setWidget(lines);
    setColour(box->viewport(), QPalette::Window, Qt::yellow);
    box->viewport()->setAutoFillBackground(true);
    return box;
}

void TKsWin_ErrMsg::mfSetLanguage(int languageBase)
{
    mBtnClose->setText(catalogueText(languageBase, kTextClose));
    Label1->setText(catalogueText(languageBase, kTextPiler));
    Label2->setText(catalogueText(languageBase, kTextPowerUnit));
    for (int i = 0; i < kErrMsgLineCount; ++i)
        mLines[i]->setText(catalogueText(languageBase, errMsgLineTextId(i)));
    mLanguageBase = languageBase;

    // The texts are set first; the fonts are then rebuilt for the new language and its heading and
    // line heights.
    const ErrMsgFonts heights = errMsgFontHeights(languageBase);
    mBtnClose->setFont(languageFont(mBtnClose->font(), languageBase, heights.heading));
    Label1->setFont(languageFont(Label1->font(), languageBase, heights.heading, true));
    Label2->setFont(languageFont(Label2->font(), languageBase, heights.heading, true));
    for (QScrollArea* box : {ScrollBox1, ScrollBox2}) {
        box->setFont(languageFont(box->font(), languageBase, heights.line));
        // The content widget takes the font of its scroll box, so its lines start from the same
        // language font.
        box->widget()->setFont(box->font());
    }
    for (QLabel* line : mLines)
        line->setFont(languageFont(line->font(), languageBase, heights.line));
}

void TKsWin_ErrMsg::mfSetErrorShown(bool present)
{
    mErrorShown = present;
    // The error state is recorded even with auto-show off. Turning auto-show back on shows nothing
    // until the next call here.
    if (!mAutoShow)
        return;
    if (present && !isVisible())
        show();
    else if (!present && isVisible())
        hide();
}

void TKsWin_ErrMsg::mfSetAutoShow(bool allowed)
{
    mAutoShow = allowed;
}

void TKsWin_ErrMsg::mBtnCloseClick()
{
    // Turning auto-show off stops the next mfSetErrorShown(true) from showing the window again.
    mAutoShow = false;
    hide();
}

void TKsWin_ErrMsg::FormClick()
{
    raise();
}

void TKsWin_ErrMsg::mousePressEvent(QMouseEvent* event)
{
    FormClick();
    QWidget::mousePressEvent(event);
}

void TKsWin_ErrMsg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The caption and client area cover everything except the border, so only the border shows
    // this fill.
    painter.fillRect(rect(), kFrameColour);
}
