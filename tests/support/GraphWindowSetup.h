// Shows the graph window at a client size, so that its own layout places its
// controls, and reads back what the graph image is divided by: the tool
// bar's and the line panel's heights, the Start button's caption height (L)
// and the height asked of the line buttons' caption font (c).
#pragma once

#include "core/graph/GraphWindowLayout.h"
#include "ui/graph/KsWinGraph.h"

#include <QScrollBar>
#include <algorithm>

namespace graph_window_setup {

struct Sizes {
    int toolBar = 0;   // T
    int linePanel = 0; // G
    int caption = 0;   // L
    int lineCaption = 0;
};

inline Sizes layOut(TKsWin_Graph& g, int width, int height)
{
    if (QWidget* parent = g.parentWidget()) {
        parent->resize(std::max(parent->width(), width), std::max(parent->height(), height));
        parent->show();
    }
    g.show();
    g.resize(width, height);
    // A window already of that size gets no resize event.
    g.FormResize();
    const talvero::GraphWindowPlaces places = talvero::layoutGraphWindow(
        {width, height, g.mfFontScale(), g.miLang, g.miGraphMode, g.msbGraph->width()});
    Sizes s;
    s.toolBar = g.mpnToolBar->height();
    s.linePanel = g.mpnGrpShow->height();
    s.caption = g.miCaptionHeight;
    s.lineCaption = places.lineButtons[0].fontHeight;
    return s;
}

} // namespace graph_window_setup
