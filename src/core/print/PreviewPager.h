// Which pile, page and zoom the report preview shows, and the steps of its
// speed buttons and typed values over the snapshots. The snapshots' depth
// windows follow the page; the pager never adds or removes snapshots.
#pragma once

#include "core/print/StockData.h"

#include <QString>
#include <functional>
#include <vector>

namespace talvero {

class RepeatingTimer;

enum class SpeedButton {
    PileUp,
    PileDown,
    ZoomUp,
    ZoomDown,
    PageUp,
    PageDown
};

// One sheet of a printed report: a page of a pile, both from 0.
struct ReportSheet {
    int pile = 0;
    int page = 0;

    bool operator==(const ReportSheet&) const = default;
};

class PreviewPager {
public:
    // The list belongs to the caller and outlives the pager.
    explicit PreviewPager(StockList* snapshots) : mSnapshots(snapshots) {}

    int pile() const { return mPile; }
    int page() const { return mPage; }
    int zoom() const { return mZoom; }
    int count() const;
    // The current pile's snapshot; null when there is none.
    TStockData* current() const;
    // The current snapshot holds a pile record.
    bool currentHasRecord() const;
    // At least one snapshot holds a pile record.
    bool anyRecord() const;

    // Lines, labels, header values and balloons are drawn only with data.
    bool hasData() const { return mHasData; }
    void setHasData(bool hasData) { mHasData = hasData; }
    // "View the entire": each pile on one page scaled to its whole depth.
    bool wholePile() const { return mWholePile; }
    void setWholePile(bool wholePile) { mWholePile = wholePile; }

    int pileDepth(int pile) const;
    // Pages of the current pile; 1 for an empty page.
    int pageCount() const;
    bool pileButtonsEnabled() const { return count() > 1; }
    bool pageButtonsEnabled() const { return pageCount() > 1; }

    // Opening: the last pile, its first page, every snapshot's window reset
    // (whole piles while "View the entire" is on).
    void open();
    // Closing: back to the first pile and page.
    void close();
    // Every snapshot's window for the current "View the entire" state.
    void resetWindows();

    // One step of a speed button; true when the page is to be redrawn.
    // Steps past the first or last pile or page, or past the zoom limits,
    // stop at the limit and redraw nothing.
    bool step(SpeedButton button);
    // A typed zoom (clamped) becomes the zoom.
    void setZoom(int zoom);
    // A typed 1-based pile number (clamped); true when the pile changed.
    bool goToPile(int number);

    // Every page of every pile in printing order: the piles in order, each
    // pile's pages by depth; one page per pile while "View the entire" is on.
    std::vector<ReportSheet> sheets() const;
    // Shows a page of a pile (both clamped): the pile's window becomes the
    // page's, or the whole pile while "View the entire" is on.
    void showPage(int pile, int page);
    // Back to the view the preview's boxes name (1-based pile and page
    // numbers) after the pages were run through; a box that holds no number
    // keeps the pile or page given as fallback (from 0).
    void restoreView(const QString& pileText, const QString& pageText, int fallbackPile, int fallbackPage);

private:
    void showPileStart();

    StockList* mSnapshots;
    int mPile = 0;
    int mPage = 0;
    int mZoom = 100;
    bool mHasData = false;
    bool mWholePile = false;
};

// The speed buttons' repeat: a press arms the timer for 800 ms; each tick
// steps the held button and repeats every 300 ms; a release before the first
// tick makes the one step of a click, a later release none.
class SpeedRepeat {
public:
    SpeedRepeat(RepeatingTimer& timer, std::function<void(SpeedButton)> step);

    void press(SpeedButton button);
    void release(SpeedButton button);

    static constexpr int kFirstDelayMs = 800;
    static constexpr int kRepeatMs = 300;

private:
    RepeatingTimer& mTimer;
    std::function<void(SpeedButton)> mStep;
    SpeedButton mHeld = SpeedButton::PileUp;
};

} // namespace talvero
