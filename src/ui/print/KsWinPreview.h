// The press-in report preview: one A4 page of one pile snapshot at a time,
// at a zoom, with margins and centring, paged with speed buttons and typed
// numbers. It draws through its own surface onto the page image, tells the
// main window when it opens and closes, and names the pile shown in the
// main window's caption through the graph window that made it.
#pragma once

#include "core/print/PageGeometry.h"
#include "core/print/PreviewPager.h"
#include "core/print/StockData.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QScrollArea;
class QToolButton;
class TDraw_Graph;
class TKsWin_Msg;

namespace talvero {
class DialogProvider;
class Printer;
class RepeatingTimer;

// The main window's caption, reached through the graph window: read, set,
// and set to name a pile's file.
struct PreviewCaption {
    std::function<QString()> get;
    std::function<void(const QString&)> set;
    std::function<void(const QString&)> showFile;
};
} // namespace talvero

class TKsWin_Preview : public QWidget {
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
    void msbParaChangeStart(QToolButton* sender);
    void msbParaChangeEnd(QToolButton* sender);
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

    const talvero::PreviewPager& Pager() const { return mPager; }
    const QImage& PageImage() const { return mPageImage; }
    const talvero::ReportCells& Cells() const { return mCells; }
    const talvero::SidesMm& Margins() const { return mMargins; }
    const talvero::SidesMm& PrinterOffsets() const { return mOffsets; }
    int CentringCode() const { return miCentring; }
    int LanguageBase() const { return miLang; }
    int RedrawCount() const { return miRedrawCount; }
    // The speed buttons' repeat timer; a test may run it on a hand-stepped clock.
    talvero::RepeatingTimer& mtUpDown() { return *mpUpDown; }

    // Form components.
    QWidget* mpnTopBar = nullptr;
    QPushButton* mbtPrint = nullptr;
    QPushButton* mbtClose = nullptr;
    QLabel* mlbMag = nullptr;
    QLineEdit* medMag = nullptr;
    QToolButton* msbMagUP = nullptr;
    QToolButton* msbMagDOWN = nullptr;
    QLabel* mlbPileNum = nullptr;
    QLineEdit* medPileNum = nullptr;
    QToolButton* msbPileNumUP = nullptr;
    QToolButton* msbPileNumDOWN = nullptr;
    QLabel* mlbPageNum = nullptr;
    QLineEdit* medPageNum = nullptr;
    QToolButton* msbPageNumUP = nullptr;
    QToolButton* msbPageNumDOWN = nullptr;
    QLabel* mlbMgn = nullptr;
    QLabel* mlbMgn_T = nullptr;
    QLineEdit* medMgn_T = nullptr;
    QLabel* mlbMgn_B = nullptr;
    QLineEdit* medMgn_B = nullptr;
    QLabel* mlbMgn_L = nullptr;
    QLineEdit* medMgn_L = nullptr;
    QLabel* mlbMgn_R = nullptr;
    QLineEdit* medMgn_R = nullptr;
    QScrollArea* msbPreview = nullptr;
    QWidget* mpnPreview = nullptr;
    QLabel* mimPreview = nullptr;
    QWidget* mpnBotBar = nullptr;
    QCheckBox* mcbScaling = nullptr;
    QLabel* mlbCenter = nullptr;
    QCheckBox* mcbHoriCenter = nullptr;
    QCheckBox* mcbVertCenter = nullptr;
    QCheckBox* mcbLatLon = nullptr;
    QPushButton* mbtBlnClr = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void FormHide();
    void mfSetScrollRanges();
    void mfShowNumbers();
    void mfUpdateButtons();
    talvero::SpeedButton mfButtonOf(QToolButton* button) const;
    void mfBuildForm();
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
    talvero::RepeatingTimer* mpUpDown = nullptr;
    std::unique_ptr<talvero::SpeedRepeat> mpRepeat;
    QPointer<QObject> mhMainWnd;
    QString msSavedCaption;
    QImage mPageImage;
    QImage mLogo;
    QWidget* mpnScrollHost = nullptr;
    talvero::ReportCells mCells{};
    talvero::SidesMm mOffsets;
    talvero::SidesMm mMargins{7, 7, 7, 10};
    int miCentring = 0;
    int miLang = 0;
    int miRedrawCount = 0;
    // The open notice went out and the close notice has not yet.
    bool mbNoticeOpen = false;
};
