// A text cell of the machine status panel: one or two lines centred
// vertically, aligned left, right or centred, cut with "..." where asked,
// drawn in its own colour over whatever lies behind it.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace talvero {

class StatusLabel : public QWidget {
    Q_OBJECT
public:
    explicit StatusLabel(QWidget* parent);

    void setText(const QString& text);
    QString text() const { return mText; }
    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const { return mAlignment; }
    void setWordWrap(bool wrap);
    bool wordWrap() const { return mWordWrap; }
    void setEndEllipsis(bool ellipsis);
    bool endEllipsis() const { return mEndEllipsis; }
    void setTextColour(const QColor& colour);
    QColor textColour() const { return mColour; }

    // The text as drawn in the current width: cut with "..." when it is too
    // long for one line and the label asks for it.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString mText;
    Qt::Alignment mAlignment = Qt::AlignLeft;
    bool mWordWrap = false;
    bool mEndEllipsis = false;
    QColor mColour = Qt::black;
};

} // namespace talvero
