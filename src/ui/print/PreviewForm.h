// The controls a report preview is made of and what both previews do with
// them alike: the top bar with Print, Close, zoom, pile and page boxes and
// the margin row, the scroll box with the page image, the bottom bar with
// its switches; their captions and fonts per language, their places for the
// client size, the page image at a zoom, the margin boxes, the speed
// buttons' repeat, the mouse wheel, the print run with its busy box and the
// message box; and the page both previews draw: its image, logo, cells,
// margins, centring and language. The estimation report's preview has no
// pile group and no re-position button: those pointers stay null.
#pragma once

#include "core/print/PageGeometry.h"
#include "core/print/PreviewPager.h"
#include "core/print/PrintRun.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class QCheckBox;
class QEvent;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QScrollArea;
class QToolButton;
class QWidget;
class TDraw_Graph;
class TKsWin_Msg;

namespace talvero {

class DialogProvider;
class RepeatingTimer;

class PreviewForm {
public:
    // Builds the controls on the white form.
    void mfBuildPreviewForm(QWidget* form, bool pileGroup);
    // The surface draws on an outside canvas at 96 dpi on white; the logo
    // is read, the printer's offsets measured (none without a printer) and
    // the margins shown.
    void mfSetUpPreviewPage(TDraw_Graph& surface, const Printer* printer);
    // Captions at the language base and the language's font on the controls.
    void mfSetPreviewTexts(int languageBase);
    // Places the controls for the client size; the number boxes' font
    // height follows the language.
    void mfPlacePreviewControls(QSize client, int languageBase);
    // The scroll range of the page at a zoom.
    void mfSetPreviewScrollRange(int zoom);
    // The page image into the page panel, one pixel larger than the panel.
    void mfShowPreviewPage(const QImage& page, QSize panel);
    // The four margin boxes: shown, and read (a box that is not a number
    // keeps its margin; all clamped).
    void mfShowMargins(const SidesMm& margins);
    SidesMm mfTypedMargins(const SidesMm& current) const;
    // The mouse wheel over the page scrolls it by 10 pixels; true when the
    // event was the wheel's.
    bool mfWheelScroll(QEvent* event);
    // The speed buttons step their value once on a click and repeatedly
    // while held; step is the window's step of one button. The repeat
    // timer is a child of owner.
    void mfBuildSpeedRepeat(QObject* owner, std::function<void(SpeedButton)> step);
    void msbParaChangeStart(QToolButton* sender);
    void msbParaChangeEnd(QToolButton* sender);
    // The speed buttons' repeat timer; a test may run it on a hand-stepped clock.
    RepeatingTimer& mtUpDown() { return *mpUpDown; }
    // Runs the job on the printer with both bars disabled and a busy box
    // that shows the progress and can cancel; a job without a title is
    // named after the program. Afterwards the bars work again and a preview
    // that still shows hands the focus to its owner.
    [[nodiscard]] PrintRunResult mfRunPrintJob(QWidget* preview, DialogProvider& dialogs, int languageBase,
                                               Printer& printer, PrintJob job);

    // The page shown, its cells and how they are fitted.
    const QImage& PageImage() const { return mPageImage; }
    const ReportCells& Cells() const { return mCells; }
    const SidesMm& Margins() const { return mMargins; }
    const SidesMm& PrinterOffsets() const { return mOffsets; }
    int CentringCode() const { return miCentring; }
    int LanguageBase() const { return miLang; }
    int RedrawCount() const { return miRedrawCount; }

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
    // What the scroll box scrolls: the page panel with room round it.
    QWidget* mpnScrollHost = nullptr;

protected:
    RepeatingTimer* mpUpDown = nullptr;
    std::unique_ptr<SpeedRepeat> mpRepeat;
    QImage mPageImage;
    QImage mLogo;
    ReportCells mCells{};
    SidesMm mOffsets;
    SidesMm mMargins{7, 7, 7, 10};
    int miCentring = 0;
    int miLang = 0;
    int miRedrawCount = 0;
};

// A message box of a preview by flag word: without a box a modal one of the
// preview's language whose result is returned; with a box that box shown
// modeless, and 6.
int previewMsgBox(QWidget* preview, DialogProvider& dialogs, int languageBase, TKsWin_Msg* box,
                  unsigned flags, const QString& detail, const QString& message);

} // namespace talvero
