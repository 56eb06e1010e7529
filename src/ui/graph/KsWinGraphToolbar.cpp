// The graph window's controls around the image: the tool bar and its drop
// menu, the line panel with its line, notes, layer and curve buttons, the
// legend, and the layout of the whole window for its size and language.
#include "ui/graph/KsWinGraph.h"

#include "core/app/MsgBoxLayout.h"
#include "core/data/PInData.h"
#include "core/graph/GraphDropMenu.h"
#include "core/graph/GraphLegend.h"
#include "core/graph/GraphTexts.h"
#include "core/graph/GraphWindowLayout.h"
#include "core/platform/CaptionFit.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Folders.h"
#include "core/platform/MessageIds.h"
#include "core/platform/MsgEvent.h"
#include "ui/comm/PinFileDownLoad.h"
#include "ui/graph/GraphImage.h"
#include "ui/print/KsWinPreview.h"
#include "ui/widgets/DialogProvider.h"
#include "ui/widgets/FitLabel.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsgStatus.h"

#include <QCursor>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>

using namespace talvero;

namespace {

// Tool bar pictures, left to right.
constexpr const char* kToolBarPictures[] = {"Start", "Stop", "Change", "Gram",
                                            "NGrp",  "Time", "WatQ",   "Menu"};
// Buttons 3 to 6 (Soil, SPT-N, Elapsed Time, Water Flow) are toggles.
constexpr int kFirstToolBarToggle = 3;
constexpr int kLastToolBarToggle = 6;

constexpr int kDropMenu = 0;
constexpr int kDropInitialize = 4;
constexpr int kDropDownload = 6;
constexpr int kDropBinding = 7;
constexpr int kDropSave = 2;

// "Do you want to initialize the press-in data?"
constexpr int kTextInitialize = 674;
constexpr int kTextSaveFailed = 60;                                        // "The file could not be saved."
constexpr unsigned kQuestionYesNo = KS_MSG_QUEST | KS_MSG_YES | KS_MSG_NO; // 2060
// Project information and PPT parameters go back to their defaults.
constexpr int kProjectGroup = 6;
constexpr int kPptGroup = 15;

// A popup that would stand outside the main window is moved this far inside.
constexpr int kPopupTopMargin = 8;
constexpr int kPopupEdgeMargin = 5;

QString picture(const char* name)
{
    return pathBeside(resourceFolder(), QStringLiteral("bmp/") + QLatin1String(name));
}

void setWidgetFontHeight(QWidget* w, int height)
{
    QFont font = w->font();
    setFontHeight(font, height);
    w->setFont(font);
}

} // namespace

// ---- Making the buttons ---------------------------------------------------

TKsBtn* TKsWin_Graph::mfNewButton(QWidget* parent, const QString& pictureBase, bool toggle, int index)
{
    auto& button = mOwnedButtons.emplace_back(std::make_unique<TKsBtn>(parent));
    button->ToggleMode = toggle;
    button->SetEnabled(true);
    button->SetVisible(true);
    button->SetHeight(10);
    button->SetWidth(10);
    button->SetTop(0);
    button->SetLeft(0);
    button->SetCaption(QString::number(index));
    QFont font = button->CaptionFont();
    font.setBold(true);
    button->SetCaptionFont(font);
    // A caption is made smaller, then broken, before it is cut, so that
    // captions that begin alike stay told apart.
    button->SetCaptionFit(kCaptionFloorPixels);
    button->LoadPictures(pictureBase);
    return button.get();
}

void TKsWin_Graph::mfMakeToolBar()
{
    std::array<TKsBtn*, kToolBarButtons> bar{};
    for (int i = 0; i < kToolBarButtons; ++i) {
        const bool toggle = i >= kFirstToolBarToggle && i <= kLastToolBarToggle;
        bar[i] = mfNewButton(mpnToolBar, picture(kToolBarPictures[i]), toggle, i);
    }
    mpBtnStart = bar[0];
    mpBtnStop = bar[1];
    mpBtnChange = bar[2];
    mpBtnGram = bar[3];
    mpBtnNGrp = bar[4];
    mpBtnTime = bar[5];
    mpBtnWatQ = bar[6];
    mpBtnMenu = bar[7];
    mpBtnStart->SetOnClick(this, &TKsWin_Graph::mfStartClick);
    mpBtnStop->SetOnClick(this, &TKsWin_Graph::mfStopClick);
    mpBtnChange->SetOnClick(this, &TKsWin_Graph::mfChangeClick);
    mpBtnGram->SetOnClick(this, &TKsWin_Graph::mfGramClick);
    mpBtnNGrp->SetOnClick(this, &TKsWin_Graph::mfNGrpClick);
    mpBtnTime->SetOnClick(this, &TKsWin_Graph::mfTimeClick);
    mpBtnWatQ->SetOnClick(this, &TKsWin_Graph::mfWatQClick);
    mpBtnMenu->SetOnClick(this, &TKsWin_Graph::mfMenuClick);
    mpnToolBar->installEventFilter(this);
    mfMakeDropMenu();
}

void TKsWin_Graph::mfMakeDropMenu()
{
    for (int i = 0; i < kDropButtonCount; ++i) {
        mpDropBtns[i] = mfNewButton(mpnDropBar, picture(i == 0 ? "Menu" : "Default"), false, i);
        mpDropBtns[i]->OnMouseLeave = [this](TKsBtn*) { DropMenuMouseLeave(); };
    }
    mpDropBtns[kDropMenu]->SetOnClick(this, &TKsWin_Graph::mfMenuClick);
    mpDropBtns[kDropInitialize]->SetOnClick(this, &TKsWin_Graph::mfInitializeClick);
    mpDropBtns[kDropDownload]->SetOnClick(this, &TKsWin_Graph::mfDownloadClick);
    mpDropBtns[kDropBinding]->SetOnClick(this, &TKsWin_Graph::mfBindingClick);
    mpnDropBar->installEventFilter(this);
    mpnDropBar->hide();
}

void TKsWin_Graph::mfMakeLinePanel()
{
    for (int i = 0; i < kLineButtonCount; ++i) {
        TKsBtn* button = mfNewButton(mpnGrpShow, picture("Default"), true, i);
        button->GetCaptionLabel()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        button->SetOnClick(this, &TKsWin_Graph::mfLineButtonClick);
        button->SetOnMouseUp([this](TKsBtn* sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            mfCompareButtonUp(sender);
        });
        mpLineBtns[i] = button;
    }
    // Each colour sample stays in front of its line button.
    for (QWidget* sample : mpColorSamples) {
        sample->installEventFilter(this);
        sample->raise();
    }
    mpBtnNotes = mfNewButton(mpnGrpShow, picture("Default"), true, 0);
    mpBtnNotes->SetOnClick(this, &TKsWin_Graph::mfNotesClick);
    mpBtnLayerL = mfNewButton(mpnGrpShow, picture("LayerL"), false, 0);
    mpBtnLayerR = mfNewButton(mpnGrpShow, picture("LayerR"), false, 1);
    mpBtnLayerL->SetOnClick(this, &TKsWin_Graph::mfLayerLClick);
    mpBtnLayerR->SetOnClick(this, &TKsWin_Graph::mfLayerRClick);
    for (TKsBtn* layer : {mpBtnLayerL, mpBtnLayerR}) {
        layer->SetCaption(QString());
        QFont font = layer->CaptionFont();
        font.setBold(false);
        layer->SetCaptionFont(font);
    }
    mpBtnCurveForce = mfNewButton(mpnGrpShow, picture("Default"), true, 0);
    mpBtnCurveTorque = mfNewButton(mpnGrpShow, picture("Default"), true, 1);
    mpBtnCurveTime = mfNewButton(mpnGrpShow, picture("Default"), true, 2);
    for (TKsBtn* curve : {mpBtnCurveForce, mpBtnCurveTorque, mpBtnCurveTime}) {
        curve->SetDown(true);
        curve->SetOnClick(this, &TKsWin_Graph::mfCurveToggleClick);
    }

    // A press on the image, the panels or the time label closes the legend;
    // a press on the legend itself does not.
    for (QObject* watched : std::initializer_list<QObject*>{mimGraph, mpnGrpShow, mlbTime, mpnMsg, mpnLegend})
        watched->installEventFilter(this);
}

// ---- Layout --------------------------------------------------------------

void TKsWin_Graph::FormResize()
{
    if (!isVisible())
        return;
    const int scrollBarWidth = msbGraph->sizeHint().width();
    const GraphWindowSize size{width(), height(), mfFontScale(), miLang, miGraphMode, scrollBarWidth};
    const GraphWindowPlaces places = layoutGraphWindow(size);

    mpnToolBar->setGeometry(places.toolBar);
    mfLayoutToolBar(places);
    mfLayoutDropMenu(places);
    mpnGrpShow->setGeometry(places.linePanel);
    mfLayoutLinePanel(places);
    mpnGraph->setGeometry(places.graphPanel);
    msbGraph->resize(scrollBarWidth, msbGraph->height());

    // The caption line height of the graph image is the Start button's.
    miCaptionHeight = places.toolButtons[0].fontHeight;
    const GraphColumns columns = mfLayoutColumns();

    // Over the graph image's bottom band.
    mpnMsg->setGeometry(statusLineRect(size, places, columns.depth1.right));
    mpnMsg->raise();
    mlbMsg->setGeometry(mpnMsg->rect());
    setWidgetFontHeight(mlbMsg, mpnMsg->height());
    mlbMsg->setText(mfStatusLineText());

    mfKeepPopupInside();
    if (mpPreview && mpPreview->isVisible()) {
        // Over the status line raised above.
        mpPreview->setGeometry(rect());
        mpPreview->raise();
    }
    mfRedraw();
}

void TKsWin_Graph::FormShow()
{
    FormResize();
    mfUpdateLegendButtons();
}

void TKsWin_Graph::mfLayoutToolBar(const GraphWindowPlaces& places)
{
    const std::array<TKsBtn*, kToolBarButtons> bar = {mpBtnStart, mpBtnStop, mpBtnChange, mpBtnGram,
                                                      mpBtnNGrp,  mpBtnTime, mpBtnWatQ,   mpBtnMenu};
    for (std::size_t i = 0; i < bar.size(); ++i)
        placeButton(bar[i], places.toolButtons[i]);
}

void TKsWin_Graph::mfLayoutDropMenu(const GraphWindowPlaces& places)
{
    mpnDropBar->setGeometry(places.dropPanel);
    mpnDropBar->raise();
    for (int i = 0; i < kDropButtonCount; ++i)
        placeButton(mpDropBtns[i], places.dropButtons[static_cast<std::size_t>(i)]);
}

void TKsWin_Graph::mfLayoutLinePanel(const GraphWindowPlaces& places)
{
    for (int i = 0; i < kLineButtonCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        placeButton(mpLineBtns[i], places.lineButtons[k]);
        mpColorSamples[i]->setGeometry(places.colourSamples[k]);
    }
    mlbTime->setGeometry(places.timeLabel);
    setWidgetFontHeight(mlbTime, places.timeFontHeight);
    placeButton(mpBtnNotes, places.notes);

    if (mpnLegend->isVisible()) {
        const LegendPlaces& legend = places.legend;
        mpnLegend->setGeometry(legend.panel);
        mpnLegend->raise();
        for (int i = 0; i < kLineButtonCount; ++i) {
            const auto k = static_cast<std::size_t>(i);
            mpnLgdCol[i]->setGeometry(legend.colours[k]);
            QPalette palette = mpnLgdCol[i]->palette();
            palette.setColor(QPalette::Window, mpColorSamples[i]->palette().color(QPalette::Window));
            mpnLgdCol[i]->setPalette(palette);
            mlbLgdName[i]->setGeometry(legend.labels[k]);
            setWidgetFontHeight(mlbLgdName[i], legend.fontHeight);
            // The legend builder shows the entries of the lines in use.
            mlbLgdName[i]->hide();
        }
    }

    for (std::size_t j = 0; j < places.layerButtons.size(); ++j) {
        TKsBtn* layer = j == 0 ? mpBtnLayerL : mpBtnLayerR;
        const QRect& r = places.layerButtons[j];
        layer->SetTop(r.top());
        layer->SetLeft(r.left());
        layer->SetWidth(r.width());
        layer->SetHeight(r.height());
    }

    if (miGraphMode == kComparisonGraphMode) {
        const std::array<TKsBtn*, kCurveToggles> curves = {mpBtnCurveForce, mpBtnCurveTorque, mpBtnCurveTime};
        for (std::size_t j = 0; j < curves.size(); ++j)
            placeButton(curves[j], places.curveToggles[j]);
    }
}

QRect TKsWin_Graph::mfPopupArea() const
{
    // The graph panel, below the tool bar: a popup there covers no button.
    return QRect(mpnGraph->mapToGlobal(QPoint(0, 0)), mpnGraph->size());
}

void TKsWin_Graph::mfKeepPopupInside()
{
    if (!mpPopup)
        return;
    QWidget* main = window();
    const QRect client(main->mapToGlobal(QPoint(0, 0)), main->size());
    QRect popup = mpPopup->frameGeometry();
    if (popup.top() < client.top())
        popup.moveTop(client.top() + kPopupTopMargin);
    if (popup.left() < client.left())
        popup.moveLeft(client.left());
    if (popup.right() > client.right())
        popup.moveLeft(client.right() - popup.width() - kPopupEdgeMargin);
    if (popup.bottom() > client.bottom())
        popup.moveTop(client.bottom() - popup.height() - kPopupEdgeMargin);
    mpPopup->move(popup.topLeft());
}

// ---- Tool bar ------------------------------------------------------------

void TKsWin_Graph::mfStopClick(TKsBtn*)
{
    static_cast<void>(PostMessage(mhMainWnd, WM_MC_LIVE_STOP, 0, 0));
}

void TKsWin_Graph::mfChangeClick(TKsBtn*)
{
    mfSetGraphMode(miGraphMode == kItemGraphMode ? kComparisonGraphMode : kItemGraphMode);
    mpBtnNotes->SetDown(false);
    mpnLegend->hide();
    mfRedraw();
    FormResize();
}

void TKsWin_Graph::mfGramClick(TKsBtn*)
{
    mpBtnNotes->SetDown(false);
    mpnLegend->hide();
    mfRedraw();
}

void TKsWin_Graph::mfNGrpClick(TKsBtn*)
{
    mpBtnNotes->SetDown(false);
    mpnLegend->hide();
    mfRedraw();
}

void TKsWin_Graph::mfTimeClick(TKsBtn*)
{
    mpSetup->ShowTimeAxis = mpBtnTime->IsDown();
    mfRedraw();
}

void TKsWin_Graph::mfWatQClick(TKsBtn*)
{
    mpSetup->ShowWaterAxis = mpBtnWatQ->IsDown();
    mfRedraw();
}

void TKsWin_Graph::mfMenuClick(TKsBtn*)
{
    if (mpnDropBar->isVisible()) {
        mpnDropBar->hide();
        return;
    }
    mpnDropBar->show();
    mpnDropBar->raise();
    const QString* recordFile = mpPileData ? &mpPileData->mFilePath : nullptr;
    // A pile read from a temporary log, or recorded live and refused by the
    // disk, is in no file yet: Save writes it under the name it takes.
    const bool ownName = !msRecoveredLog.isEmpty() || mfHoldsRefusedPile();
    const DropMenuEnables enables = dropMenuEnables(mpLinkMode ? *mpLinkMode : 0, recordFile, ownName);
    for (int i = 0; i < kDropButtonCount; ++i) {
        bool enabled = true;
        if (i == kDropDownload)
            enabled = enables.download;
        else if (i == kDropSave)
            enabled = enables.save;
        else if (i == kDropBinding)
            enabled = enables.binding;
        mpDropBtns[i]->SetEnabled(enabled);
    }
}

void TKsWin_Graph::DropMenuMouseLeave()
{
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    if (!strictlyInside(mpnDropBar->geometry(), cursor))
        mpnDropBar->hide();
}

// ---- Drop menu -----------------------------------------------------------

void TKsWin_Graph::mfInitializeClick(TKsBtn*)
{
    mpnDropBar->hide();
    if (mfMsgBox(nullptr, kQuestionYesNo, QString(), catalogueText(miLang, kTextInitialize)) != KS_RESULT_YES)
        return;
    if (mfAskSave() == KS_RESULT_CANCEL)
        return;
    // A pile the disk refused is kept, not dropped.
    static_cast<void>(mfReleaseRecord());
    mpSetup->SetDefault(kProjectGroup);
    mpSetup->SetDefault(kPptGroup);
    if (mpSoilColumn)
        mpSoilColumn->Clear(0);
    mvPPTValues.clear();
    mfUpdateTitle(QString());
    mlbTime->setText(QStringLiteral("00:00:00"));
    mfSetSaved(true);
    mpGraph->ClearDataLines();
    mpPPTGraph->ClearDataLines();
    FormResize();
}

void TKsWin_Graph::mfDownloadClick(TKsBtn*)
{
    mpnDropBar->hide();
    // The dialog gets the settings as the file holds them now; a file that
    // cannot be read leaves the built-in values, with which the links work.
    QString error;
    if (!LoadCommConfig(mrCommConfig, &error))
        qWarning("%s", qUtf8Printable(error));
    TfrmPinFileDownLoad dialog(this, mpLinkMode, mpSoilColumn, mpSetup, mrCommConfig, miLang, mhMainWnd,
                               mDialogs);
    // The download's messages are passed on to it while it is shown.
    mpDownload = &dialog;
    (void)mDialogs.exec(dialog);
    mpDownload = nullptr;
}

void TKsWin_Graph::mfBindingClick(TKsBtn*)
{
    mpnDropBar->hide();
    if (mfAskSave() == KS_RESULT_CANCEL)
        return;
    // Rows are bound only to a pile that is on the disk as it is now.
    if (mfHoldsUnwrittenPile()) {
        QString error;
        if (!mfWriteRecordFiles(&error)) {
            mfMsgBox(nullptr, KS_MSG_ERROR | KS_MSG_OK, error, catalogueText(miLang, kTextSaveFailed));
            return;
        }
    }
    const QString fileName = mDialogs.openFileNames(this, OpenDialog1).value(0);
    if (fileName.isEmpty() || !QFileInfo::exists(fileName) || !mpPileData)
        return;
    mpPileData->MarkResume();
    const std::int32_t before = mpPileData->GetCount();
    // The binding shows its own messages when the file does not bind.
    const bool bound = mfBindFile(fileName, *mpSetup, *mpSoilColumn, mpPileData, true);
    // The record now holds more than the file it was read from: it is saved
    // under a name of its own.
    if (bound && mpPileData && mpPileData->GetCount() > before) {
        mbBound = true;
        mfSetSaved(false);
    }
}

// ---- Line panel ----------------------------------------------------------

void TKsWin_Graph::mfLineButtonClick(TKsBtn* sender)
{
    if (sender == nullptr)
        return;
    const bool comparison = miGraphMode == kComparisonGraphMode;
    TNVOXSetup::SetItemInList(comparison ? mpSetup->ChkC : mpSetup->ChkI, sender->Tag, sender->IsDown());
    if (!comparison && mpPileData)
        mpPileData->ClearBalloons();
    if (mbTrackSelection)
        mpBtnLayerL->Tag = TNVOXSetup::IndexOfItem(selectedIds(*mpSetup, miGraphMode), sender->Tag);
    FormResize();
    mfUpdateLegendButtons();
}

void TKsWin_Graph::mfUpdateLegendButtons()
{
    const int count = static_cast<int>(selectedIds(*mpSetup, miGraphMode).size());
    mpBtnLayerL->Tag = clampSelectedLine(mpBtnLayerL->Tag, count);
    mfSetLineButtonPictures(mpBtnLayerL->Tag);
}

void TKsWin_Graph::mfSetLineButtonPictures(int selected)
{
    const QString selectedPictures = picture("Selected");
    const QString defaultPictures = picture("Default");
    for (int i = 0; i < kLineButtonCount; ++i)
        mpLineBtns[i]->LoadPictures(i == selected ? selectedPictures : defaultPictures);
}

void TKsWin_Graph::mfColorSampleMouseDown(QWidget* sample, Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return;
    for (int i = 0; i < kLineButtonCount; ++i) {
        if (mpColorSamples[i] == sample)
            mpLineBtns[i]->Click();
    }
}

void TKsWin_Graph::mfCurveToggleClick(TKsBtn*)
{
    FormResize();
}

// ---- Legend --------------------------------------------------------------

void TKsWin_Graph::mfNotesClick(TKsBtn*)
{
    const bool shown = mpBtnNotes->IsDown();
    mpnLegend->setVisible(shown);
    if (!shown)
        return;
    FormResize();
    mpnLegend->setFocus();
}

void TKsWin_Graph::mpnLegendExit()
{
    mpnLegend->hide();
    mpBtnNotes->SetDown(false);
}

void TKsWin_Graph::mfLegendHide()
{
    if (mpnLegend->isVisible())
        mpBtnNotes->Click();
}

void TKsWin_Graph::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        mfLegendHide();
    QWidget::mousePressEvent(event);
}

bool TKsWin_Graph::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        for (QWidget* sample : mpColorSamples) {
            if (watched == sample) {
                mfColorSampleMouseDown(sample, press->button());
                return true;
            }
        }
        // The legend keeps its presses from the window below it.
        if (watched == mpnLegend)
            return true;
        if (watched != mpnDropBar)
            mfLegendHide();
    } else if (event->type() == QEvent::Leave && watched == mpnDropBar) {
        DropMenuMouseLeave();
    } else if (event->type() == QEvent::FocusOut && watched == mpnLegend) {
        // Only a move of the focus inside the program closes the legend, not
        // another program or a box coming to the front.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
            mpnLegendExit();
    }
    return QWidget::eventFilter(watched, event);
}
