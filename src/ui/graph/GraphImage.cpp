/*
 * Shows a bitmap that other code draws into. fitBitmap sizes it, keeping its pixels when the size
 * is the same and giving a new white RGB32 image when it is not. refresh asks for a repaint, and
 * paintEvent copies the exposed area from the bitmap.
 */
#include "ui/graph/GraphImage.h"

#include <QPaintEvent>
#include <QPainter>

namespace talvero {

GraphImage::GraphImage(QWidget* parent) : QWidget(parent)
{
    // Every pixel is painted from the bitmap.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GraphImage::fitBitmap(const QSize& size)
{
    if (mBitmap.size() == size)
        return;
    mBitmap = size.isEmpty() ? QImage() : QImage(size, QImage::Format_RGB32);
    if (!mBitmap.isNull())
        mBitmap.fill(Qt::white);
}

void GraphImage::refresh()
{
    update();
}

void GraphImage::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    // Any exposed part that lies outside the bitmap, or all of it when there is no bitmap, is
    // filled white first.
    if (mBitmap.isNull() || !mBitmap.rect().contains(area))
        painter.fillRect(area, Qt::white);
    if (!mBitmap.isNull())
        painter.drawImage(area.topLeft(), mBitmap, area);
}

} // namespace talvero
