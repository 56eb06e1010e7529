// The estimation report preview: the estimated ground condition of the
// graph window's current pile record on A4 pages of 20 m each, at a zoom,
// with margins and centring, paged with speed buttons, and printed through
// the printer interface. It reads the record and the graph window's
// estimation lines afresh at every drawing and never draws while hidden, so
// a record the graph window has since freed or lines it has since replaced
// are never touched. It tells the main window when it opens and closes.
#pragma once

#include "core/print/PageGeometry.h"
#include "core/print/PptPreviewPager.h"
#include "ui/print/PreviewForm.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class TDraw_Graph;
class TKsWin_Msg;
struct TNVOXSetup;
class TPIn_Data;
class TPIn_Histogram;

namespace talvero {
class DialogProvider;
class Printer;

// What the report shows, asked for at each use: the graph window's
// estimation surface (its lines, index i holding item 700 + i) and the pile
// record of the print list; null when there is none.
struct PptReportFeed {
    std::function<const TDraw_Graph*()> pptGraph;
    std::function<TPIn_Data*()> record;
};
} // namespace talvero

class TKsWin_PPTAnalyzePreview : public QWidget, public talvero::PreviewForm {
    Q_OBJECT

public:
    // owner: the estimation window, also the parent. The soil column and the
    // settings record are the main window's and outlive the preview;
    // mainWnd receives the open and close notices. The printer's offsets
    // are measured here; without a printer they are 0.
    TKsWin_PPTAnalyzePreview(QWidget* owner, talvero::PptReportFeed feed, TPIn_Histogram* soilColumn,
                             TNVOXSetup* setup, QObject* mainWnd, talvero::DialogProvider& dialogs,
                             std::unique_ptr<talvero::Printer> printer);
    ~TKsWin_PPTAnalyzePreview() override;

    void mfSetLanguage(int languageBase);
    // Draws the current page anew at the zoom; nothing while hidden.
    void mfRedraw();

    void FormResize();
    void mbtCloseClick();
    // Print: every page of the record in one job, with a busy box that shows
    // the progress and can cancel. A job that fails is abandoned, its reason
    // shown, and the view goes back to the page the page box names.
    void mbtPrintClick();
    void medMagChange();
    void medMgnChange(QLineEdit* sender);
    void mcbHoriCenterClick();
    void mcbLatLonMouseDown();
    void mcbScalingMouseDown();
    void mfParaChangeStep(talvero::SpeedButton button);

    void mfInitHeaderCells();
    void mfShiftGraphCells();
    void mfFitCellsToMargins(const talvero::SidesMm& margins, const talvero::SidesMm& offsets, int centring);
    // Draws the current page on the surface's canvas.
    void mfDrawPage(int width, int height);
    int mfRecordDepth() const;
    int mfPageCount() const;
    int mfMsgBox(TKsWin_Msg* box, unsigned flags, const QString& detail, const QString& message);

    const talvero::PptPreviewPager& Pager() const { return mPager; }
    // The lines the surface holds between drawings: none.
    std::size_t HeldLineCount() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void FormHide();
    void mfUpdatePageButtons();
    void mfPrepareCells(const talvero::SidesMm& offsets);

    talvero::PptReportFeed mFeed;
    TPIn_Histogram* mpSoil;
    TNVOXSetup* mpSetup;
    talvero::DialogProvider& mDialogs;
    std::unique_ptr<talvero::Printer> mpPrinter;
    talvero::PptPreviewPager mPager;
    std::unique_ptr<TDraw_Graph> mpDraw;
    QPointer<QObject> mhMainWnd;
    // The open notice went out and the close notice has not yet.
    bool mbNoticeOpen = false;
};
