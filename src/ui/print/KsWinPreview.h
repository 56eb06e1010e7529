// The press-in report preview: one A4 page of one pile snapshot at a time,
// at a zoom, with margins and centring, paged with speed buttons and typed
// numbers. It draws through its own surface onto the page image, tells the
// main window when it opens and closes, and names the pile shown in the
// main window's caption through the graph window that made it.
#pragma once

#include "core/print/BalloonHandles.h"
#include "core/print/PageGeometry.h"
#include "core/print/PreviewPager.h"
#include "core/print/StockData.h"
#include "ui/print/PreviewForm.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QMouseEvent;
class QPainter;
class TDraw_Graph;
class TKsWin_Msg;

namespace talvero {
class DialogProvider;
class Printer;

// The main window's caption, reached through the graph window: read, set,
// and set to name a pile's file.
struct PreviewCaption {
    std::function<QString()> get;
    std::function<void(const QString&)> set;
    std::function<void(const QString&)> showFile;
};
} // namespace talvero

class TKsWin_Preview : public QWidget, public talvero::PreviewForm {
    Q_OBJECT

public:
    // owner: the graph window, also the parent. The snapshots belong to it and
    // outlive the preview; mainWnd receives the open and close notices. The
    // printer's offsets are measured here; without a printer they are 0.
    TKsWin_Preview(QWidget* owner, std::uint8_t hasData, talvero::StockList* snapshots, QObject* mainWnd,
                   talvero::DialogProvider& dialogs, talvero::PreviewCaption caption,
                   std::unique_ptr<talvero::Printer> printer);
    ~TKsWin_Preview() override;

    void mfSetHasData(std::uint8_t flag);
    void mfSetLanguage(int languageBase);
    // Draws the current page anew at the zoom.
    void mfRedraw();

    // Lays out the bars and the page area for the size and language, then
    // redraws.
    void FormResize();
    void mbtCloseClick();
    // Print: every page of every pile in one job, with a busy box that shows
    // the progress and can cancel. A job that fails is abandoned and its
    // reason shown; the view goes back to the pile and page the boxes name.
    // Without a printer the user is told there is none.
    void mbtPrintClick();
    // Enter in the zoom or the pile box.
    void medMagChange(QLineEdit* sender);
    // Enter in one of the margin boxes.
    void medMgnChange(QLineEdit* sender);
    void mcbHoriCenterClick();
    void mcbLatLonMouseDown();
    void mfParaChangeStep(talvero::SpeedButton button);

    int mfPileDepth(int pile) const;
    int mfPageCount() const;
    double mfFontFactor() const;
    int mfMsgBox(TKsWin_Msg* box, unsigned flags, const QString& detail, const QString& message);

    // Draws the current page onto the canvas the surface draws on; width and
    // height in device pixels; print selects the printer's soil patterns.
    void mfDrawPage(QPainter& canvas, int width, int height, bool print);
    void mfInitHeaderCells();
    void mfFitCellsToMargins(const talvero::SidesMm& margins, const talvero::SidesMm& offsets, int centring);
    void mfApplyMargins(const talvero::SidesMm& margins, const talvero::SidesMm& offsets, int centring);

    // Balloons. Drawn last on the page, placed on their first drawing.
    static std::int32_t mfBalloonColour(int kind, int index);
    void mfDrawBalloons(QPainter& canvas);
    void mfShowBalloonHandles(bool show);
    // Empties the balloons of every pile and hides the handles: balloons are
    // then placed afresh at the next drawing.
    void mfClearBalloons();
    void mbtBlnClrClick();
    void mcbScalingMouseDown();
    // Mouse on the page image (positions in its coordinates).
    void mimPreviewMouseDown(QMouseEvent* event);
    void mimPreviewMouseMove(QMouseEvent* event);
    void mimPreviewMouseUp();
    // Mouse on a drag handle (positions in the handle's coordinates).
    void mfDotMoveStart(QWidget* handle, QPoint pos);
    void mfDotMove(QWidget* handle, QPoint pos);
    void mfDotMoveEnd();
    int SelectedBalloon() const { return miBalloon; }

    const talvero::PreviewPager& Pager() const { return mPager; }
    // The page image and the surface the page is drawn with.
    using PreviewForm::PageImage;
    QImage& PageImage() { return mPageImage; }
    TDraw_Graph& Surface() { return *mpDraw; }

    // The balloons' controls on the page panel: the leader overlay while a
    // handle is dragged, and the five drag handles.
    QLabel* mimBalloonEdit = nullptr;
    QWidget* mpnDot0 = nullptr;
    QWidget* mpnDot1 = nullptr;
    QWidget* mpnDot2 = nullptr;
    QWidget* mpnLine0 = nullptr;
    QWidget* mpnLine1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void FormHide();
    void mfShowNumbers();
    void mfUpdateButtons();
    void mfBuildBalloonControls();
    // Mouse events of the page image, the handles and "View the entire";
    // true when the event was used up.
    bool mfBalloonEvent(QObject* watched, QEvent* event);
    // The selected balloon of the current page; null without one.
    TBalloon* mfSelectedBalloon();
    QWidget* mfHandleWidget(talvero::BalloonHandle handle) const;
    void mfPlaceHandles();
    void mfDrawBalloonOverlay();
    // One sheet of the print run on the printer's canvas, fitted with the
    // printer's offsets.
    void mfPrintSheet(const talvero::ReportSheet& sheet, QPainter& canvas);

    talvero::DialogProvider& mDialogs;
    talvero::PreviewCaption mCaption;
    std::unique_ptr<talvero::Printer> mpPrinter;
    // Not owned; the graph window refills it before each opening.
    talvero::StockList* mpStock;
    talvero::PreviewPager mPager;
    std::unique_ptr<TDraw_Graph> mpDraw;
    QPointer<QObject> mhMainWnd;
    QString msSavedCaption;
    // The open notice went out and the close notice has not yet.
    bool mbNoticeOpen = false;
    talvero::BalloonHandles mHandles;
    int miBalloon = 0;
    // Pointer (screen) and scroll positions where the page drag began; x -1
    // while the page is not dragged.
    QPoint mPanStart{-1, -1};
    QPoint mPanScroll;
    QImage mBalloonOverlay;
};
