#include "ui/widgets/KsWinMsgStatus.h"

#include "core/platform/Catalogue.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>
#include <algorithm>

using namespace talvero;

namespace {

constexpr int kMinClientWidth = 486;
constexpr int kMaxClientWidth = 794;
constexpr int kClientHeight = 75;
constexpr int kSideMargin = 20;

} // namespace

// A frameless tool window stands in for a child form over the main window:
// it stays above it without taking the focus.
TKsWin_MsgSta::TKsWin_MsgSta(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QApplication::applicationName());
    QFont formFont(QStringLiteral("Tahoma"));
    setFontHeight(formFont, -11);
    setFont(formFont);
    resize(kMinClientWidth, kClientHeight);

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
    mLbl1->setText(catalogueText(languageBase, mMsgId));
    mLanguageBase = languageBase;
    QFont font = mLbl1->font();
    applyLanguageFont(font, languageBase);
    setFontHeight(font, msgStaFontHeight(languageBase));
    mLbl1->setFont(font);
    FitToText();
}

// The popup grows with its text up to its largest width.
void TKsWin_MsgSta::FitToText()
{
    const int textWidth = QFontMetrics(mLbl1->font()).horizontalAdvance(mLbl1->text());
    resize(std::clamp(textWidth + 2 * kSideMargin, kMinClientWidth, kMaxClientWidth), kClientHeight);
    LayOut();
}

// Also called directly: a hidden window gets its resize event only when shown.
void TKsWin_MsgSta::LayOut()
{
    mLbl1->setGeometry(kSideMargin, 0, width() - 2 * kSideMargin, height());
}

void TKsWin_MsgSta::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    LayOut();
}

void TKsWin_MsgSta::mfPlaceTopRight(const QRect& mainFrame)
{
    move(msgStaTopRight(mainFrame, width()));
}

void TKsWin_MsgSta::mfPlaceCentred(const QRect& ownerFrame)
{
    move(msgStaCentred(ownerFrame, size()));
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
