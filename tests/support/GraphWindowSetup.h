// Puts the graph window's controls where the window's own layout puts them
// for a client size: the tool bar's height, the line panel's height, the
// graph panel between them, the Start button's caption height (L) and the
// line buttons' caption height (c), which the graph image is divided by.
#pragma once

#include "core/platform/Catalogue.h"
#include "ui/app/KsBtn.h"
#include "ui/graph/KsWinGraph.h"

#include <QScrollBar>

namespace graph_window_setup {

struct Sizes {
    int toolBar = 0;   // T
    int linePanel = 0; // G
    int caption = 0;   // L
    int lineCaption = 0;
};

inline Sizes sizesFor(int width, int height, double fontScale)
{
    const double W = width;
    const double H = height;
    Sizes s;
    const double u = (W - 0.5 * H) / 8;
    s.toolBar = static_cast<int>(u * 57 / 182 + 0.02 * H);
    const double e = 0.05 * s.toolBar;
    const int buttonHeight = static_cast<int>(s.toolBar - 2 * e);
    s.caption = static_cast<int>(fontScale * 0.5 * buttonHeight);
    const double u2 = (W - 0.12 * H) / 5;
    s.linePanel = static_cast<int>(u2 * 45 / 261 * 3 + 0.012 * H);
    const double m = 0.02 * s.linePanel;
    const int lineButtonHeight = static_cast<int>((s.linePanel - 4 * m) / 3);
    s.lineCaption = static_cast<int>(fontScale * 0.8 * lineButtonHeight);
    return s;
}

// Sizes the window and places the graph panel, its scroll bar and the
// caption fonts the graph image depends on.
inline Sizes layOut(TKsWin_Graph& g, int width, int height)
{
    g.resize(width, height);
    const Sizes s = sizesFor(width, height, g.mfFontScale());
    const int bar = g.msbGraph->sizeHint().width();
    g.mpnGraph->setGeometry(0, s.toolBar, width - bar, height - s.toolBar - s.linePanel);
    g.msbGraph->resize(bar, g.msbGraph->height());
    g.miCaptionHeight = s.caption;
    QFont font = g.mpLineBtns[0]->CaptionFont();
    talvero::setFontHeight(font, s.lineCaption);
    for (TKsBtn* b : g.mpLineBtns)
        b->SetCaptionFont(font);
    return s;
}

} // namespace graph_window_setup
