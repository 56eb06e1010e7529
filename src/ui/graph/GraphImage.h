// The graph window's image: shows the bitmap the main drawing surface
// composes the graph into.
#pragma once

#include <QImage>
#include <QWidget>

namespace talvero {

class GraphImage : public QWidget {
public:
    explicit GraphImage(QWidget* parent);

    // The picture's bitmap. fitBitmap gives it the size (white when it
    // changes size); refresh shows what was composed into it.
    QImage& bitmap() { return mBitmap; }
    const QImage& bitmap() const { return mBitmap; }
    void fitBitmap(const QSize& size);
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage mBitmap;
};

} // namespace talvero
