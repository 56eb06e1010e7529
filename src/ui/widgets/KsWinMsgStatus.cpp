#include "ui/widgets/KsWinMsgStatus.h"

#include "core/platform/Catalogue.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

using namespace talvero;

// A frameless tool window stands in for a child form over the main window:
// it stays above it without taking the focus. It only shows a text, and
// lets every click through to what lies below it, such as the buttons of a
// question that was open when a pile ended.
TKsWin_MsgSta::TKsWin_MsgSta(QWidget* owner)
    : QWidget(owner,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QApplication::applicationName());
    QFont formFont(QStringLiteral("Tahoma"));
    setFontHeight(formFont, -11);
    setFont(formFont);
    resize(kMsgStaMinWidth, kMsgStaHeight);

    mLbl1 = new QLabel(this);
    mLbl1->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("メイリオ"));
    setFontHeight(font, kMsgStaFontHeight);
    mLbl1->setFont(font);
    QPalette palette = mLbl1->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    mLbl1->setPalette(palette);
    LayOut();

    mtmCloseTimer = new QTimer(this);
    mtmCloseTimer->setInterval(kCloseMs);
    connect(mtmCloseTimer, &QTimer::timeout, this, &TKsWin_MsgSta::mtmCloseTimerTimer);
}

TKsWin_MsgSta::~TKsWin_MsgSta() = default;

void TKsWin_MsgSta::mfSetMsgId(int id)
{
    mMsgId = id;
}

void TKsWin_MsgSta::mfSetLanguage(int languageBase)
{
    mLanguageBase = languageBase;
    QFont font = mLbl1->font();
    applyLanguageFont(font, languageBase);
    mLbl1->setFont(font);
    mfShowText(catalogueText(languageBase, mMsgId));
}

void TKsWin_MsgSta::mfShowText(const QString& text)
{
    mLbl1->setText(text);
    FitToText();
}

// The popup grows with its text up to its largest width; a text wider than
// that is shown smaller. The corner or the centre it was placed by stays.
void TKsWin_MsgSta::FitToText()
{
    const MsgStaFit fit = fitMsgSta(mLbl1->font(), mLbl1->text(), mLanguageBase);
    mLbl1->setFont(fit.font);
    const QPoint keptRight(x() + width(), y());
    const QPoint keptCentre = geometry().center();
    resize(fit.width, kMsgStaHeight);
    if (mAnchor == Anchor::TopRight)
        move(keptRight.x() - width(), keptRight.y());
    else if (mAnchor == Anchor::Centre)
        move(keptCentre - QPoint(width() / 2, height() / 2));
    LayOut();
}

// Also called directly: a hidden window gets its resize event only when shown.
void TKsWin_MsgSta::LayOut()
{
    mLbl1->setGeometry(kMsgStaSideMargin, 0, width() - 2 * kMsgStaSideMargin, height());
}

void TKsWin_MsgSta::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    LayOut();
}

void TKsWin_MsgSta::mfPlaceTopRight(const QRect& area)
{
    move(msgStaTopRight(area, width()));
    mAnchor = Anchor::TopRight;
}

void TKsWin_MsgSta::mfPlaceCentred(const QRect& ownerFrame)
{
    move(msgStaCentred(ownerFrame, size()));
    mAnchor = Anchor::Centre;
}

void TKsWin_MsgSta::mfRestartCloseTimer()
{
    mtmCloseTimer->stop();
    mtmCloseTimer->start();
}

void TKsWin_MsgSta::mtmCloseTimerTimer()
{
    mtmCloseTimer->stop();
    close();
}
