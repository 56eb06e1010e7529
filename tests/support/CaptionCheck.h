// Looks at the captions of a window as a user sees them: every visible label,
// button and group title with its text where it is drawn, in the font it is
// drawn in. A caption is at fault when it is wider or higher than the room its
// control (and the controls around it) leave it, when it runs into another
// caption, or when its letters are smaller than a floor.
#pragma once

#include "ui/widgets/FitLabel.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

namespace caption_check {

struct Caption {
    const QWidget* widget = nullptr;
    QString text;
    QRect room;        // where the control lets it be seen, in the window
    QRect drawn;       // where its text is drawn, in the window
    int inkHeight = 0; // from the top of its first line's letters to the bottom of its last's
    int pixels = 0;
    bool cut = false; // drawn shortened by its control
};

// The height the letters of lines take, without the empty part of the line
// cells above and below them (a row may be as high as its font's cell).
inline int inkHeight(const QFont& font, const QString& shown)
{
    const QFontMetrics metrics(font);
    const QStringList lines = shown.split(QLatin1Char('\n'));
    int top = 0;
    int bottom = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRect ink = metrics.tightBoundingRect(lines[i]);
        const int baseline = static_cast<int>(i) * metrics.lineSpacing();
        top = i == 0 ? baseline + ink.top() : std::min(top, baseline + ink.top());
        bottom = std::max(bottom, baseline + ink.bottom());
    }
    return bottom - top + 1;
}

// Buttons keep this much of their width free on each side for their frame.
inline constexpr int kButtonPadding = 4;

// The part of a control's rectangle that its parents leave visible, in the
// window. Inside a scroll area the content widget's own rectangle clips, not
// the viewport: what lies beyond the viewport is scrolled to, not cut.
inline QRect visibleRoom(const QWidget* widget, QRect room, const QWidget* window)
{
    QRect inWindow(widget->mapTo(window, room.topLeft()), room.size());
    for (const QWidget* w = widget->parentWidget(); w && w != window; w = w->parentWidget()) {
        inWindow &= QRect(w->mapTo(window, QPoint(0, 0)), w->size());
        const QWidget* parent = w->parentWidget();
        if (parent && parent->parentWidget()
            && qobject_cast<const QAbstractScrollArea*>(parent->parentWidget())
            && static_cast<const QAbstractScrollArea*>(parent->parentWidget())->viewport() == parent)
            break;
    }
    return inWindow;
}

inline Caption labelCaption(const QLabel* label, const QWidget* window)
{
    Caption c;
    c.widget = label;
    c.text = label->text();
    const auto* fit = dynamic_cast<const FitLabel*>(label);
    QFont font = label->font();
    QString shown = label->text();
    QRect area = label->contentsRect();
    int flags = static_cast<int>(label->alignment());
    if (fit && fit->fitFloor() > 0) {
        const talvero::CaptionFit f = fit->shownText();
        font = f.font;
        shown = f.shownText();
        area = fit->fitArea();
        c.cut = f.cut;
    } else if (label->wordWrap()) {
        flags |= Qt::TextWordWrap;
    }
    const QRect drawn = QFontMetrics(font).boundingRect(area, flags, shown);
    c.room = visibleRoom(label, area, window);
    c.drawn = QRect(label->mapTo(window, drawn.topLeft()), drawn.size());
    c.inkHeight = label->wordWrap() ? drawn.height() : inkHeight(font, shown);
    c.pixels = QFontInfo(font).pixelSize();
    return c;
}

inline Caption buttonCaption(const QAbstractButton* button, const QWidget* window)
{
    Caption c;
    c.widget = button;
    c.text = button->text();
    const QRect area = button->rect().adjusted(kButtonPadding, 0, -kButtonPadding, 0);
    const QRect drawn = button->fontMetrics().boundingRect(area, Qt::AlignCenter, button->text());
    c.room = visibleRoom(button, area, window);
    c.drawn = QRect(button->mapTo(window, drawn.topLeft()), drawn.size());
    c.inkHeight = inkHeight(button->font(), button->text());
    c.pixels = QFontInfo(button->font()).pixelSize();
    return c;
}

inline Caption groupCaption(const QGroupBox* group, const QWidget* window)
{
    Caption c;
    c.widget = group;
    c.text = group->title();
    const QFontMetrics metrics(group->font());
    const QRect drawn(0, 0, metrics.horizontalAdvance(group->title()), metrics.height());
    c.room = visibleRoom(group, group->rect(), window);
    c.drawn = QRect(group->mapTo(window, QPoint(0, 0)), drawn.size());
    c.inkHeight = inkHeight(group->font(), group->title());
    c.pixels = QFontInfo(group->font()).pixelSize();
    return c;
}

// Whether a caption lies wholly under a filled control stacked above its own
// (the editor's drop menu over its Menu button).
inline bool covered(const Caption& c, const QWidget* window)
{
    for (const QWidget* w = c.widget; w && w != window; w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        if (!parent)
            break;
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
            const auto* above = qobject_cast<const QWidget*>(siblings[i]);
            if (above && above->isVisibleTo(window) && above->autoFillBackground()
                && QRect(above->mapTo(window, QPoint(0, 0)), above->size()).contains(c.drawn & c.room))
                return true;
        }
    }
    return false;
}

// The visible captions of a window, apart from covered ones (texts of edits, combo boxes and lists
// are the user's data and not captions).
inline std::vector<Caption> captions(const QWidget* window)
{
    std::vector<Caption> out;
    for (const QWidget* w : window->findChildren<const QWidget*>()) {
        if (!w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0)
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            if (!label->text().trimmed().isEmpty())
                out.push_back(labelCaption(label, window));
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            if (!button->text().trimmed().isEmpty())
                out.push_back(buttonCaption(button, window));
        } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
            if (!group->title().trimmed().isEmpty())
                out.push_back(groupCaption(group, window));
        }
    }
    std::erase_if(out, [window](const Caption& c) { return covered(c, window); });
    return out;
}

inline std::string describe(const Caption& c)
{
    const auto rect = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
               + std::to_string(r.height());
    };
    return std::string(c.widget->metaObject()->className()) + " \"" + c.text.toStdString() + "\" drawn "
           + rect(c.drawn) + " room " + rect(c.room) + " at " + std::to_string(c.pixels) + " px";
}

// Every fault of the window's visible captions, one line each.
inline std::vector<std::string> faults(const QWidget* window, int floorPixels)
{
    std::vector<std::string> out;
    const std::vector<Caption> all = captions(window);
    for (const Caption& c : all) {
        if (c.cut)
            out.push_back("cut: " + describe(c));
        else if (c.drawn.width() > c.room.width() || c.drawn.left() < c.room.left()
                 || c.drawn.right() > c.room.right())
            out.push_back("wider than its control: " + describe(c));
        else if (c.inkHeight > c.room.height())
            out.push_back("higher than its control: " + describe(c));
        if (c.pixels < floorPixels)
            out.push_back("too small: " + describe(c));
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            const QRect a = all[i].drawn & all[i].room;
            const QRect b = all[j].drawn & all[j].room;
            if (a.intersects(b))
                out.push_back("runs into " + describe(all[j]) + ": " + describe(all[i]));
        }
    }
    return out;
}

} // namespace caption_check
