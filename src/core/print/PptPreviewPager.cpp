/*
 * Keeps the preview's zoom, page and depth window; every page change goes through showPage or
 * step, which keep the page within the record's page count for the depth handed in.
 */
#include "core/print/PptPreviewPager.h"

#include "core/platform/Numbers.h"

#include <algorithm>

namespace talvero {

void PptPreviewPager::open(int depth)
{
    showPage(0, depth);
}

void PptPreviewPager::setWholePile(bool wholePile, int depth)
{
    mWholePile = wholePile;
    showPage(0, depth);
}

void PptPreviewPager::showPage(int page, int depth)
{
    // The window is the whole record's while "View the entire" is on, else the clamped page's.
    mPage = std::clamp(page, 0, pageCount(depth) - 1);
    mWindow = mWholePile ? wholePileWindow(depth) : pageDepthWindow(mPage);
}

void PptPreviewPager::restorePage(const QString& pageText, int pageBefore, int depth)
{
    // The page box is 1-based; text that is not a number gives pageBefore + 1 − 1, which keeps the
    // earlier page.
    const int page = parseInt(QStringView(pageText).trimmed()).value_or(pageBefore + 1) - 1;
    showPage(page, depth);
}

bool PptPreviewPager::step(SpeedButton button, int depth)
{
    switch (button) {
    case SpeedButton::ZoomUp:
    case SpeedButton::ZoomDown: {
        const int zoom = mZoom + (button == SpeedButton::ZoomUp ? 1 : -1);
        mZoom = std::clamp(zoom, kMinZoom, kMaxZoom);
        // At zoom 150, ZoomUp computes 151, which is clamped back to 150, so no redraw is asked
        // for.
        return mZoom == zoom;
    }
    case SpeedButton::PageUp:
    case SpeedButton::PageDown: {
        const int old = mPage;
        // PageDown on page 0 stays on 0, which equals the old page, so nothing is redrawn.
        const int page = button == SpeedButton::PageUp ? mPage + 1 : std::max(mPage - 1, 0);
        const int last = pageCount(depth) - 1;
        if (page > last) {
            // A page past the end is pulled back to the last page, which also catches a record
            // that has become shorter.
            mPage = last;
            return false;
        }
        if (page == old)
            return false;
        mPage = page;
        // While the whole record is shown, the window does not depend on the page.
        if (!mWholePile)
            mWindow = pageDepthWindow(mPage);
        return true;
    }
    default: return false;
    }
}

void PptPreviewPager::setZoom(int zoom)
{
    mZoom = std::clamp(zoom, kMinZoom, kMaxZoom);
}

} // namespace talvero
