// Which page of the estimation report the preview shows, at which zoom and
// over which depth window, and the steps of its speed buttons. The record's
// depth is handed in at every call, since the record is read afresh each
// time; the window is the preview's own.
#pragma once

#include "core/print/PptReportPage.h"
#include "core/print/PreviewPager.h"

#include <QString>

namespace talvero {

class PptPreviewPager {
public:
    int zoom() const { return mZoom; }
    int page() const { return mPage; }
    const DepthSpan& window() const { return mWindow; }
    // "View the entire": the whole record on one page.
    bool wholePile() const { return mWholePile; }

    int pageCount(int depth) const { return pptReportPageCount(depth, mWholePile); }
    bool pageButtonsEnabled(int depth) const { return !mWholePile && pageCount(depth) > 1; }

    // Opening: the first page, its window or the whole record's.
    void open(int depth);
    // Hiding: back to the first page.
    void close() { mPage = 0; }
    // "View the entire" on or off: the first page, its window or the whole
    // record's.
    void setWholePile(bool wholePile, int depth);
    // Page i with its window (the whole record's while "View the entire").
    void showPage(int page, int depth);
    // After printing: the page the page box names, or the one shown before
    // when the box holds no number; kept within the record's pages.
    void restorePage(const QString& pageText, int pageBefore, int depth);

    // One step of a zoom or page button; true when the page is to be
    // redrawn. Steps past the first or last page or the zoom limits stop at
    // the limit without a redraw; pile buttons do nothing.
    bool step(SpeedButton button, int depth);
    // A typed zoom, clamped.
    void setZoom(int zoom);

private:
    int mZoom = 100;
    int mPage = 0;
    DepthSpan mWindow{0, kDepthPerPage};
    bool mWholePile = false;
};

} // namespace talvero
