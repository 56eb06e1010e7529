// The graph window's print command: the snapshots of the current pile or of
// chosen press-in files, and the report preview that shows them.
#include "ui/graph/KsWinGraph.h"

#include "core/app/MsgBoxLayout.h"
#include "core/data/PInData.h"
#include "core/platform/Catalogue.h"
#include "ui/print/KsWinPreview.h"
#include "ui/print/SystemPrinter.h"
#include "ui/widgets/DialogProvider.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"

#include <QFileInfo>

using namespace talvero;

namespace {

constexpr int kDropPrint = 5;
constexpr int kTextPrintSeveral = 681;
constexpr int kTextTooManyFiles = 685;
constexpr int kTextOpeningFile = 2001;
constexpr unsigned kPrintQuestionFlags = 2062; // question; Yes, No and Cancel side by side
constexpr unsigned kTooManyFlags = KS_MSG_ERROR | KS_MSG_CLOSE;
constexpr unsigned kProgressFlags = KS_MSG_INFO | KS_MSG_CANCEL;

std::unique_ptr<TStockData> newSnapshot(std::unique_ptr<TPIn_Data> record, const TNVOXSetup& settings,
                                        const TPIn_Histogram& soil)
{
    auto s = std::make_unique<TStockData>();
    s->mpPileData = std::move(record);
    s->mrSetup = settings;
    s->mrSoilColumn = soil;
    s->miDepthStart = 0;
    s->miDepthEnd = 2000;
    return s;
}

} // namespace

void TKsWin_Graph::mfBindPrintCommand()
{
    mpDropBtns[kDropPrint]->SetOnClick([this](TKsBtn*) { mfPrintPreview(); });
}

void TKsWin_Graph::mfPrintPreview()
{
    mpnDropBar->setVisible(false);
    const int answer =
        mfMsgBox(nullptr, kPrintQuestionFlags, QString(), catalogueText(miLang, kTextPrintSeveral));
    mvStock.clear();
    mrSoilColumn.Clear(0);
    mrSetup.SetDefault(0);

    bool hasData = false;
    if (answer == KS_RESULT_YES) {
        const QStringList files = mDialogs.openFileNames(this, modPrint);
        if (files.isEmpty())
            return;
        if (files.size() > kMaxPrintFiles) {
            mfMsgBox(nullptr, kTooManyFlags, QString(), catalogueText(miLang, kTextTooManyFiles));
            return;
        }
        mfShowProgressBox();
        mbLoadCancel = false;
        for (int i = 0; i < files.size(); ++i) {
            if (mbLoadCancel) {
                // The snapshots made so far stay for the next command to delete.
                mfCloseProgressBox();
                return;
            }
            if (mpProgressBox)
                mfMsgBox(mpProgressBox.get(), kProgressFlags, QString(),
                         catalogueText(miLang, kTextOpeningFile)
                             .replace(QStringLiteral("%d"), QString::number(i + 1)));
            const QString& file = files[i];
            if (!QFileInfo::exists(file))
                continue;
            auto slot = std::make_unique<TPIn_Data>();
            if (!mfLoadForPrint(file, mrSetup, mrSoilColumn, slot, true, false) || !slot)
                continue;
            hasData = true;
            mvStock.push_back(newSnapshot(std::move(slot), mrSetup, mrSoilColumn));
        }
        mfCloseProgressBox();
    } else if (answer == KS_RESULT_NO) {
        hasData = mpPileData != nullptr;
        std::unique_ptr<TPIn_Data> slot;
        if (mpPileData && mbSaved && QFileInfo::exists(mpPileData->mFilePath)) {
            // The current pile is read again from its file, as it was saved.
            // The snapshot is made whatever the read gives.
            slot = std::make_unique<TPIn_Data>();
            static_cast<void>(mfLoadForPrint(mpPileData->mFilePath, mrSetup, mrSoilColumn, slot, true, true));
        } else if (mpPileData) {
            // No file holds the pile as it is shown (the disk refused it, it
            // came from a log, rows were bound to it, it changed or is being
            // recorded): the page shows a copy of it, whose balloons the
            // preview moves while the pile itself goes on.
            slot = clonePileRecord(*mpPileData);
        }
        if (!slot)
            slot = std::make_unique<TPIn_Data>();
        mvStock.push_back(newSnapshot(std::move(slot), *mpSetup, *mpSoilColumn));
    } else {
        return;
    }

    if (!mpPreview) {
        PreviewCaption caption;
        caption.get = [this] { return mfGetTitle(); };
        caption.set = [this](const QString& title) { mfSetTitle(title); };
        caption.showFile = [this](const QString& path) { mfUpdateTitle(path); };
        mpPreview = std::make_unique<TKsWin_Preview>(this, hasData ? 1 : 0, &mvStock, mhMainWnd.data(),
                                                     mDialogs, std::move(caption), mfMakePrinter());
    }
    mpPreview->mfSetHasData(hasData ? 1 : 0);
    mpPreview->setGeometry(0, 0, width(), height());
    mpPreview->show();
    mpPreview->raise();
    mpPreview->mfSetLanguage(miLang);
}

std::unique_ptr<Printer> TKsWin_Graph::mfMakePrinter()
{
    if (mPrinterFactory)
        return mPrinterFactory();
    return std::make_unique<SystemPrinter>();
}

void TKsWin_Graph::mfHidePreview()
{
    if (mpPreview && mpPreview->isVisible())
        mpPreview->hide();
}
