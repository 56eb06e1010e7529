// Draws the program's button, menu and message-box pictures, the report logo
// and the borehole-log pictures into the folder given on the command line.
// Usage: talvero_picgen <output folder>
#include "Glyphs.h"
#include "PictureTable.h"
#include "SoilPictures.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <array>
#include <cstdio>
#include <utility>

namespace {

struct StateLook {
    const char* suffix;
    QColor face;
    QColor border;
    qreal borderWidth;
    QColor ink;
};

struct AccentColours {
    QColor base;
    QColor dark;
};

AccentColours ColoursOf(Accent a)
{
    switch (a) {
    case Accent::Green: return {QColor(46, 139, 62), QColor(29, 98, 41)};
    case Accent::Red: return {QColor(192, 57, 43), QColor(138, 36, 26)};
    case Accent::Blue: break;
    }
    return {QColor(47, 109, 181), QColor(31, 78, 133)};
}

// The four states in file order: released, pressed, disabled, pointer over.
// Menu tiles press to a dark face because the menu bar draws its pressed
// caption in white; other buttons keep dark captions, so their pressed face
// only darkens a little.
std::array<StateLook, 4> LooksOf(const ButtonPicture& pic)
{
    const AccentColours ac = ColoursOf(pic.accent);
    const QColor disabledInk(176, 176, 176);
    StateLook pull{"_Pull.png", QColor(247, 249, 252), QColor(160, 172, 186), 3, ac.base};
    StateLook push{"_Push.png", QColor(192, 210, 232), ac.dark, 4, ac.dark};
    StateLook dsbl{"_Dsbl.png", QColor(232, 232, 232), QColor(200, 200, 200), 3, disabledInk};
    StateLook mson{"_MsOn.png", QColor(221, 235, 250), ac.base, 4, ac.base};
    if (pic.shape == ButtonShape::MenuTile)
        push = {"_Push.png", ac.base, ac.dark, 4, Qt::white};
    if (pic.marked) {
        pull.face = QColor(255, 243, 205);
        pull.border = QColor(230, 150, 30);
        pull.borderWidth = 6;
        mson.face = QColor(255, 232, 170);
        mson.border = QColor(230, 150, 30);
        mson.borderWidth = 6;
        push.face = QColor(245, 205, 120);
        push.border = QColor(190, 110, 10);
        push.borderWidth = 6;
    }
    return {pull, push, dsbl, mson};
}

QSize SizeOf(ButtonShape shape)
{
    switch (shape) {
    case ButtonShape::MenuTile: return {334, 204};
    case ButtonShape::Bar: return {364, 114};
    case ButtonShape::Square: return {160, 114};
    case ButtonShape::Tool: return {64, 64};
    case ButtonShape::CheckBox: return {96, 96};
    }
    return {};
}

// Where the glyph goes, clear of the caption the windows place over the picture.
QRectF GlyphBox(ButtonShape shape, QSize size)
{
    const qreal w = size.width();
    const qreal h = size.height();
    switch (shape) {
    case ButtonShape::MenuTile: {
        // Ends at 0.58 of the height: the menu bar's captions use the space
        // below it (kMenuGlyphBottom).
        const qreal s = 0.5 * h;
        return {(w - s) / 2, 0.08 * h, s, s};
    }
    case ButtonShape::Bar: {
        const qreal s = std::min(0.66 * h, 0.17 * w);
        return {0.1 * w - s / 2, (h - s) / 2, s, s};
    }
    case ButtonShape::Square:
    case ButtonShape::Tool: {
        const qreal s = 0.66 * std::min(w, h);
        return {(w - s) / 2, (h - s) / 2, s, s};
    }
    case ButtonShape::CheckBox: {
        const qreal s = 0.8 * std::min(w, h);
        return {(w - s) / 2, (h - s) / 2, s, s};
    }
    }
    return {};
}

QImage DrawButton(const ButtonPicture& pic, const StateLook& look)
{
    const QSize size = SizeOf(pic.shape);
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (pic.shape != ButtonShape::CheckBox) {
        const qreal inset = look.borderWidth / 2;
        const QRectF tile = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(inset, inset, -inset, -inset);
        const qreal radius = 0.12 * std::min(size.width(), size.height());
        p.setPen(QPen(look.border, look.borderWidth));
        p.setBrush(look.face);
        p.drawRoundedRect(tile, radius, radius);
    }
    PaintGlyph(p, pic.glyph, GlyphBox(pic.shape, size), look.ink, look.face);
    return img;
}

// The palette of the indexed pictures (only the logo): its colours on white
// and the blends between each two of them, so that smoothed edges keep their
// tone in 256 colours.
QList<QRgb> IndexedPalette()
{
    const QRgb colours[] = {qRgb(255, 255, 255), kLogoNavy, kLogoAmber};
    const int steps = 85;
    QList<QRgb> palette{colours[0]};
    for (const std::pair<QRgb, QRgb>& ends :
         {std::pair(colours[0], colours[1]), std::pair(colours[0], colours[2]),
          std::pair(colours[1], colours[2])}) {
        for (int i = 1; i <= steps; ++i) {
            const auto blend = [&](int (*part)(QRgb)) {
                return part(ends.first) + (part(ends.second) - part(ends.first)) * i / steps;
            };
            palette.append(qRgb(blend(qRed), blend(qGreen), blend(qBlue)));
        }
    }
    return palette;
}

QImage DrawSingle(const SinglePicture& pic)
{
    QImage img(pic.width, pic.height, QImage::Format_ARGB32_Premultiplied);
    img.fill(pic.indexed ? Qt::white : Qt::transparent);
    {
        QPainter p(&img);
        PaintGlyph(p, pic.glyph, QRectF(0, 0, pic.width, pic.height), Qt::black, Qt::white);
    }
    if (!pic.indexed)
        return img;
    return img.convertToFormat(QImage::Format_RGB32)
        .convertToFormat(QImage::Format_Indexed8, IndexedPalette(), Qt::ThresholdDither);
}

bool Save(const QImage& img, const QDir& dir, const QString& file)
{
    const QString path = dir.filePath(file);
    if (img.save(path))
        return true;
    std::fprintf(stderr, "talvero_picgen: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: talvero_picgen <output folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "talvero_picgen: cannot create %s\n", argv[1]);
        return 1;
    }
    bool ok = true;
    for (const ButtonPicture& pic : ButtonPictures()) {
        for (const StateLook& look : LooksOf(pic))
            ok = Save(DrawButton(pic, look), dir, QString::fromLatin1(pic.name) + QLatin1String(look.suffix))
                 && ok;
    }
    for (const SinglePicture& pic : SinglePictures())
        ok = Save(DrawSingle(pic), dir, QString::fromLatin1(pic.file)) && ok;
    for (const talvero::picgen::SoilPicture& pic : talvero::picgen::soilPictures())
        ok = Save(talvero::picgen::drawSoilPicture(pic), dir, QString::fromLatin1(pic.file)) && ok;
    return ok ? 0 : 1;
}
