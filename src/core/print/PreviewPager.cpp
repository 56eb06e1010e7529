/*
 * Tracks which pile snapshot, page and zoom the preview shows. Navigation also writes the current
 * snapshot's depth window, which the page drawing reads, so the view state lives partly in the
 * snapshots. `open` selects the last pile and resets every window; `step` and `goToPile` move and
 * return whether anything changed. `sheets` lists every pile and page for printing. `SpeedRepeat`
 * turns a held speed button into one step on a quick release, or into steps repeated on a timer.
 */
#include "core/print/PreviewPager.h"

#include "core/platform/RepeatingTimer.h"
#include "core/print/PageGeometry.h"

#include <algorithm>

namespace talvero {

int PreviewPager::count() const
{
    return mSnapshots ? static_cast<int>(mSnapshots->size()) : 0;
}

TStockData* PreviewPager::current() const
{
    // Also null when there are no snapshots, since `count` is then 0.
    if (mPile < 0 || mPile >= count())
        return nullptr;
    return (*mSnapshots)[static_cast<std::size_t>(mPile)].get();
}

bool PreviewPager::currentHasRecord() const
{
    const TStockData* snapshot = current();
    return snapshot && snapshot->mpPileData;
}

bool PreviewPager::anyRecord() const
{
    if (!mSnapshots)
        return false;
    return std::any_of(mSnapshots->begin(), mSnapshots->end(),
                       [](const auto& s) { return s && s->mpPileData; });
}

int PreviewPager::pileDepth(int pile) const
{
    if (pile < 0 || pile >= count())
        return 0;
    return snapshotDepth((*mSnapshots)[static_cast<std::size_t>(pile)].get(), mHasData);
}

int PreviewPager::pageCount() const
{
    // A pile without a record shows the empty page only.
    if (!currentHasRecord())
        return 1;
    // Whole-pile mode is passed through, since it changes how the pile's depth splits into pages.
    return reportPageCount(pileDepth(mPile), mWholePile);
}

void PreviewPager::resetWindows()
{
    for (int i = 0; i < count(); ++i) {
        TStockData* s = (*mSnapshots)[static_cast<std::size_t>(i)].get();
        if (!s)
            continue;
        // Each snapshot shows either its whole pile or the first page's window.
        const DepthSpan w = mWholePile ? wholePileWindow(pileDepth(i)) : pageDepthWindow(0);
        s->miDepthStart = w.start;
        s->miDepthEnd = w.end;
    }
}

void PreviewPager::open()
{
    // The last pile, or 0 when the list is empty.
    mPile = std::max(count() - 1, 0);
    resetWindows();
    mPage = 0;
}

void PreviewPager::close()
{
    mPile = 0;
    mPage = 0;
}

void PreviewPager::showPileStart()
{
    mPage = 0;
    TStockData* s = current();
    // In whole-pile mode the window set by `resetWindows` is kept.
    if (s && !mWholePile) {
        s->miDepthStart = 0;
        s->miDepthEnd = kDepthPerPage;
    }
}

// Returns false when the view did not change, so the caller can skip redrawing.
bool PreviewPager::step(SpeedButton button)
{
    switch (button) {
    case SpeedButton::PileUp:
    case SpeedButton::PileDown: {
        const int old = mPile;
        if (button == SpeedButton::PileUp)
            ++mPile;
        else if (mPile > 0)
            --mPile;
        // Going up past the last pile clamps back and reports no change. With one pile, PileUp
        // yields 1, which clamps to 0.
        if (mPile > count() - 1) {
            mPile = std::max(count() - 1, 0);
            return false;
        }
        // PileDown at the first pile changes nothing.
        if (old == 0 && mPile == 0)
            return false;
        showPileStart();
        return true;
    }
    case SpeedButton::ZoomUp:
    case SpeedButton::ZoomDown: {
        const int zoom = mZoom + (button == SpeedButton::ZoomUp ? 1 : -1);
        // A step past either limit only clamps.
        if (zoom > kMaxZoom || zoom < kMinZoom) {
            mZoom = std::clamp(zoom, kMinZoom, kMaxZoom);
            return false;
        }
        mZoom = zoom;
        return true;
    }
    case SpeedButton::PageUp:
    case SpeedButton::PageDown: {
        const int old = mPage;
        if (button == SpeedButton::PageUp)
            ++mPage;
        else if (mPage > 0)
            --mPage;
        if (mPage > pageCount() - 1) {
            mPage = pageCount() - 1;
            return false;
        }
        if (old == 0 && mPage == 0)
            return false;
        // The new page's window is written into the snapshot, so the next drawing shows it.
        if (TStockData* s = current()) {
            const DepthSpan w = pageDepthWindow(mPage);
            s->miDepthStart = w.start;
            s->miDepthEnd = w.end;
        }
        return true;
    }
    }
    return false;
}

void PreviewPager::setZoom(int zoom)
{
    mZoom = std::clamp(zoom, kMinZoom, kMaxZoom);
}

bool PreviewPager::goToPile(int number)
{
    // The number is 1-based and clamped. With 4 piles, 9 selects index 3.
    const int pile = std::clamp(number, 1, std::max(count(), 1)) - 1;
    if (pile == mPile || count() == 0)
        return false;
    mPile = pile;
    showPileStart();
    return true;
}

std::vector<ReportSheet> PreviewPager::sheets() const
{
    std::vector<ReportSheet> list;
    for (int pile = 0; pile < count(); ++pile) {
        const TStockData* s = (*mSnapshots)[static_cast<std::size_t>(pile)].get();
        // A pile without a record still yields its one empty page.
        const int pages = s && s->mpPileData ? reportPageCount(pileDepth(pile), mWholePile) : 1;
        for (int page = 0; page < pages; ++page)
            list.push_back({pile, page});
    }
    return list;
}

void PreviewPager::showPage(int pile, int page)
{
    // The pile is set first because `pageCount` reads `mPile`.
    mPile = std::clamp(pile, 0, std::max(count() - 1, 0));
    mPage = std::clamp(page, 0, pageCount() - 1);
    TStockData* s = current();
    if (!s)
        return;
    const DepthSpan w = mWholePile ? wholePileWindow(pileDepth(mPile)) : pageDepthWindow(mPage);
    s->miDepthStart = w.start;
    s->miDepthEnd = w.end;
}

void PreviewPager::restoreView(const QString& pileText, const QString& pageText, int fallbackPile,
                               int fallbackPage)
{
    bool pileOk = false;
    bool pageOk = false;
    const int pile = pileText.trimmed().toInt(&pileOk);
    const int page = pageText.trimmed().toInt(&pageOk);
    // Texts hold 1-based numbers. When a text does not parse, the 0-based fallback is used as
    // given.
    showPage(pileOk ? pile - 1 : fallbackPile, pageOk ? page - 1 : fallbackPage);
}

SpeedRepeat::SpeedRepeat(RepeatingTimer& timer, std::function<void(SpeedButton)> step)
    : mTimer(timer), mStep(std::move(step))
{
    // The first tick fires after `kFirstDelayMs` and steps. Switching to `kRepeatMs` then marks
    // that repetition has begun.
    mTimer.setOnTimer([this](RepeatingTimer*) {
        mStep(mHeld);
        mTimer.setInterval(kRepeatMs);
    });
}

void SpeedRepeat::press(SpeedButton button)
{
    mHeld = button;
    // Pressing only arms the timer; no step happens until release or the first tick.
    mTimer.setInterval(kFirstDelayMs);
    mTimer.setEnabled(true);
}

void SpeedRepeat::release(SpeedButton button)
{
    // Still armed with the first delay means the timer never fired, so the press counts as a click
    // and steps once. After repeats began, release only stops them.
    const bool click = mTimer.isEnabled() && mTimer.interval() == kFirstDelayMs;
    mTimer.setEnabled(false);
    if (click)
        mStep(button);
}

} // namespace talvero
