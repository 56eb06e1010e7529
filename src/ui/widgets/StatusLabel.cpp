#include "ui/widgets/StatusLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

namespace talvero {

StatusLabel::StatusLabel(QWidget* parent) : QWidget(parent) {}

void StatusLabel::setText(const QString& text)
{
    if (text == mText)
        return;
    mText = text;
    update();
}

void StatusLabel::setAlignment(Qt::Alignment alignment)
{
    mAlignment = alignment & Qt::AlignHorizontal_Mask;
    update();
}

void StatusLabel::setWordWrap(bool wrap)
{
    mWordWrap = wrap;
    update();
}

void StatusLabel::setEndEllipsis(bool ellipsis)
{
    mEndEllipsis = ellipsis;
    update();
}

void StatusLabel::setTextColour(const QColor& colour)
{
    mColour = colour;
    update();
}

QString StatusLabel::shownText() const
{
    QString text = mText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (mWordWrap || !mEndEllipsis)
        return text;
    const QFontMetrics metrics(font());
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = metrics.elidedText(line, Qt::ElideRight, width());
    return lines.join(QLatin1Char('\n'));
}

void StatusLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(mColour);
    // Centred on the capitals rather than on the font's line box: the fonts
    // standing in for the program's faces differ in how far their line box
    // reaches above and below the letters, and the cells are laid out for
    // letters that sit in the middle.
    const QFontMetricsF metrics(font());
    painter.translate(0, metrics.capHeight() / 2 - (metrics.ascent() - metrics.descent()) / 2);
    int flags = static_cast<int>(mAlignment) | Qt::AlignVCenter;
    if (mWordWrap)
        flags |= Qt::TextWordWrap;
    painter.drawText(rect(), flags, shownText());
}

} // namespace talvero
