// The graph window's file commands: opening, dropping and binding press-in
// files, loads for comparison and printing, the save commands, the
// save-changes and add-to-graph questions and the automatic file names.
#include "ui/graph/KsWinGraph.h"

#include "core/app/DamagedFileText.h"
#include "core/app/MsgBoxLayout.h"
#include "core/app/PileLoad.h"
#include "core/data/PInData.h"
#include "core/files/AutoFileName.h"
#include "core/files/FormatDetect.h"
#include "core/files/PildWriter.h"
#include "core/files/PilxWriter.h"
#include "core/files/SectionReader.h"
#include "core/files/TemporaryLog.h"
#include "core/files/TextFormatReader.h"
#include "core/graph/GraphTexts.h"
#include "core/platform/AtomicSave.h"
#include "core/platform/Catalogue.h"
#include "core/platform/FileDialogSettings.h"
#include "core/platform/FileRestore.h"
#include "core/platform/Folders.h"
#include "core/platform/MessageIds.h"
#include "core/platform/MsgEvent.h"
#include "core/platform/TextFile.h"
#include "ui/widgets/DialogProvider.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <algorithm>
#include <optional>
#include <utility>

using namespace talvero;

namespace {

constexpr int kTextSaveFailed = 60;
constexpr int kTextOpeningFile = 2001;
// "The converted files were saved in this folder:"
constexpr int kTextWrittenElsewhere = 61;
// "The file was not found:"
constexpr int kTextNotFound = 71;
constexpr int kTextDamaged = 2002;
constexpr int kTextAddToGraph = 2050;
constexpr int kTextSavePressIn = 2202;
constexpr int kFilterSave = 2205;
constexpr int kTextSaveDescription = 2207;
constexpr int kFilterSaveDescription = 2208;
constexpr int kFilterSavePressIn = 2209;
constexpr int kFilterOpenWhileLinked = 6505;
// "Temporary log (*TMPDATA)|*TMPDATA;"
constexpr int kFilterTemporaryLog = 83;
// "These piles could not be saved. Do you want to save them in another
// place? Select 'No' to quit without them."
constexpr int kTextUnsavedAtExit = 85;
// "This pile could not be saved. Do you want to save it in another place?
// Select 'No' to quit without it."
constexpr int kTextUnsavedPileAtExit = 90;
// "The log is not deleted and stays where it is: the rows from that line on
// are not in the pile shown."
constexpr int kTextDamagedLogStays = 63;
// "The file was saved, but the disk did not confirm it: it may be lost if
// the power is cut."
constexpr int kTextSavedUnconfirmed = 99;
// The rows of a temporary log are those of the current layout.
constexpr int kCurrentDataMode = 11;

constexpr int kDropOpen = 1;
constexpr int kDropSave = 2;
constexpr int kDropSaveAs = 3;

constexpr unsigned kProgressFlags = KS_MSG_INFO | KS_MSG_CANCEL;       // 0x402
constexpr unsigned kDamagedFlags = KS_MSG_ERROR | KS_MSG_CLOSE;        // 0x210
constexpr unsigned kBindFlags = KS_MSG_ALERT | KS_MSG_YES | KS_MSG_NO; // 0x10C
constexpr unsigned kSaveQuestionFlags = 2062; // question, Yes, No, Cancel side by side
constexpr unsigned kAddToGraphFlags = KS_MSG_INFO | KS_MSG_YES | KS_MSG_NO;
constexpr unsigned kSaveFailedFlags = KS_MSG_ERROR | KS_MSG_OK;
constexpr unsigned kSaveWarnedFlags = KS_MSG_ALERT | KS_MSG_OK;

// While a file loads the window takes no dropped files and the wait cursor
// shows; both come back however the load ends.
class LoadScope {
public:
    explicit LoadScope(QWidget* window) : mWindow(window), mAcceptedDrops(window->acceptDrops())
    {
        mWindow->setAcceptDrops(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~LoadScope()
    {
        QApplication::restoreOverrideCursor();
        mWindow->setAcceptDrops(mAcceptedDrops);
    }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

private:
    QWidget* mWindow;
    bool mAcceptedDrops;
};

// The progress box's Cancel button and its closing, passed to the window.
class ProgressNotices : public QObject {
public:
    explicit ProgressNotices(TKsWin_Graph& window) : mWindow(window) {}

protected:
    void customEvent(QEvent* event) override
    {
        const TMsgEvent* msg = asMsgEvent(event);
        if (msg && msg->Id() == WM_KS_MSG_CANCEL)
            mWindow.mfLoadCancelClick();
        else if (msg && msg->Id() == WM_KS_MSG_HIDDEN)
            mWindow.mfLoadCancel_Close();
    }

private:
    TKsWin_Graph& mWindow;
};

QString localFileOf(const QUrl& url)
{
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

} // namespace

void TKsWin_Graph::mfBindFileCommands()
{
    mpDropBtns[kDropOpen]->SetOnClick([this](TKsBtn*) { mfOpenClick(); });
    mpDropBtns[kDropSave]->SetOnClick([this](TKsBtn* b) { mfSaveClick(b); });
    mpDropBtns[kDropSaveAs]->SetOnClick([this](TKsBtn* b) { mfSaveClick(b); });
}

// ---- Opening -------------------------------------------------------------

void TKsWin_Graph::mfOpenClick()
{
    mpnDropBar->hide();
    if (mpLinkMode && *mpLinkMode != 0)
        modOpen.filter = catalogueText(miLang, kFilterOpenWhileLinked);
    if (mfAskSave() == KS_RESULT_CANCEL)
        return;
    // A temporary log left by an earlier run opens as a pile, to be saved.
    FileDialogSettings dialog = modOpen;
    dialog.filter += QLatin1Char('|') + catalogueText(miLang, kFilterTemporaryLog);
    const QString fileName = mDialogs.openFileNames(this, dialog).value(0);
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return;
    mfOpenPileFile(fileName);
}

void TKsWin_Graph::mfDropFiles(const QStringList& files)
{
    mfHidePreview();
    if (files.isEmpty() || files.first().isEmpty())
        return;
    const QString fileName = files.first();
    if (mfAskSave() == KS_RESULT_CANCEL)
        return;
    mfOpenPileFile(fileName);
}

void TKsWin_Graph::mfOpenStartupFile(const QString& fileName)
{
    mfOpenPileFile(fileName);
}

void TKsWin_Graph::mfOpenTemporaryLog()
{
    if (mfAskSave() == KS_RESULT_CANCEL)
        return;
    FileDialogSettings dialog = modOpen;
    dialog.filter = catalogueText(miLang, kFilterTemporaryLog);
    dialog.folder = userFolder();
    const QString fileName = mDialogs.openFileNames(this, dialog).value(0);
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return;
    mfOpenPileFile(fileName);
}

void TKsWin_Graph::mfOpenPileFile(const QString& fileName)
{
    // A dropped file that is gone, or a start-up argument naming none: the
    // window keeps what it shows.
    if (mfFileMissing(fileName, true))
        return;
    // A pile the disk refused is kept, not dropped, when another takes its place.
    static_cast<void>(mfReleaseRecord());
    mpPileData = std::make_unique<TPIn_Data>();
    const bool loaded = mfLoadFile(fileName, *mpSetup, *mpSoilColumn, mpPileData, true);
    // A record read from a file is what the file holds; one that could not
    // be read is dropped, and with it anything to save. A temporary log's
    // pile is in no press-in file yet.
    mfSetSaved(!(loaded && isTemporaryLogName(fileName)));
    if (!loaded)
        DeletePileData(mpPileData);
}

void TKsWin_Graph::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (data->hasUrls() && !data->urls().isEmpty() && !localFileOf(data->urls().first()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TKsWin_Graph::dropEvent(QDropEvent* event)
{
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        files << localFileOf(url);
    event->acceptProposedAction();
    mfDropFiles(files);
}

// ---- Loading -------------------------------------------------------------

bool TKsWin_Graph::mfLoadFile(const QString& fileName, TNVOXSetup& settings, TPIn_Histogram& soil,
                              std::unique_ptr<TPIn_Data>& slot, bool show)
{
    if (mfFileMissing(fileName, show))
        return false;
    const LoadScope scope(this);
    const bool own = &slot == &mpPileData;
    if (!slot)
        slot = std::make_unique<TPIn_Data>();
    if (own && isTemporaryLogName(fileName))
        return mfLoadTemporaryLog(fileName, settings, soil, show);
    // A comparison pile brings its settings and borehole log along; they are
    // read aside so that the user's own stay as they are.
    std::optional<TNVOXSetup> asideSettings;
    std::optional<TPIn_Histogram> asideSoil;
    TNVOXSetup* readSettings = &settings;
    TPIn_Histogram* readSoil = &soil;
    if (!own) {
        readSettings = &asideSettings.emplace(settings);
        readSoil = &asideSoil.emplace();
    } else {
        // The lines of the record being replaced go with it.
        mpGraph->ClearDataLines();
        mpPPTGraph->ClearDataLines();
    }

    const PressInFormat format = DetectPressInFormat(fileName);
    bool loaded = false;
    switch (pileFileKind(format)) {
    case PileFileKind::OldText:
        msWrittenElsewhere.clear();
        loaded = mfReadTextFormat(format.fileToRead, *readSettings, *readSoil, *slot, fileName, {},
                                  [this](const QString& folder) { msWrittenElsewhere = folder; });
        if (show)
            mfShowWrittenElsewhere();
        if (loaded && own) {
            mfUpdateTitle(slot->mFilePath);
            mlbTime->setText(elapsedTimeText(slot.get()));
            rebuildRecordLines(*mpGraph, *slot, false);
        } else if (!loaded) {
            if (show)
                mfShowDamaged(fileName);
            if (own)
                mfShowNoRecord();
        }
        break;
    case PileFileKind::NotPressIn:
        if (show)
            mfShowDamaged(fileName);
        // Only a load into the window's own record empties the window; a
        // comparison pile's slot keeps its empty record.
        if (own) {
            DeletePileData(slot);
            resetProjectInformation(settings, soil);
            mfShowNoRecord();
            mfSetSaved(true);
        }
        break;
    case PileFileKind::Sectioned: {
        if (show)
            mfShowProgressBox();
        bool cutShort = false;
        long long stoppedAt = 0;
        SectionReadHooks hooks = mfReadHooks();
        hooks.cutShort = [&cutShort] { cutShort = true; };
        hooks.stoppedAt = [&stoppedAt](long long line) { stoppedAt = line; };
        loaded = mfReadSectionFormat(format.fileToRead, format.dataMode, format.formatVersion, *readSettings,
                                     *readSoil, slot, fileName, true, hooks);
        if (show) {
            mfCloseProgressBox();
            mfShowWrittenElsewhere();
            const bool cancelled = !loaded && mbLoadCancel;
            if (cancelled)
                DeletePileData(slot);
            else if (!loaded)
                mfShowDamaged(fileName, stoppedAt);
            if (cancelled && own) {
                resetProjectInformation(settings, soil);
                mfSetSaved(true);
            }
            if (!loaded && own)
                mfShowNoRecord();
        }
        if (loaded && own) {
            refreshReadRecord(*slot, isDescriptionFileName(fileName), format.dataMode,
                              PptPassCause::FileOpened, settings, soil, *mpGraph, *mpPPTGraph, mvPPTValues);
            mfShowLoadedRecord(*slot);
        }
        // What the file held up to its damage is shown; the user must know
        // that it is not the whole pile.
        if (loaded && cutShort && show)
            mfShowDamaged(fileName, stoppedAt);
        break;
    }
    }
    mfUpdateTickSteps();
    mfUpdateDepthRange();
    FormResize();
    return loaded;
}

bool TKsWin_Graph::mfBindFile(const QString& fileName, TNVOXSetup& settings, TPIn_Histogram& soil,
                              std::unique_ptr<TPIn_Data>& slot, bool show)
{
    if (!slot || mfFileMissing(fileName, show))
        return false;
    const LoadScope scope(this);
    const PressInFormat format = DetectPressInFormat(fileName);
    const BindLayout layout = bindLayoutOf(format.dataMode, format.formatVersion);
    bool bound = false;
    if (pileFileKind(format) == PileFileKind::NotPressIn || layout == BindLayout::Refused) {
        // Rows of another layout would land in the wrong columns: such a file
        // is refused and the record stays as it was.
        if (show)
            mfShowDamaged(fileName);
    } else {
        if (show)
            mfShowProgressBox();
        bool cutShort = false;
        bound = mfReadBindSections(format.fileToRead, layout, slot, &cutShort);
        if (show)
            mfCloseProgressBox();
        if (bound && &slot == &mpPileData) {
            refreshReadRecord(*slot, isDescriptionFileName(fileName), format.dataMode,
                              PptPassCause::FileBound, settings, soil, *mpGraph, *mpPPTGraph, mvPPTValues);
            mfShowLoadedRecord(*slot);
        }
        // Rows up to the damage are bound, if any were reached: the user
        // must know that the file held more.
        if (cutShort && show)
            mfShowDamaged(fileName);
    }
    mfUpdateTickSteps();
    mfUpdateDepthRange();
    FormResize();
    return bound;
}

bool TKsWin_Graph::mfReadBindSections(const QString& fileToRead, BindLayout layout,
                                      std::unique_ptr<TPIn_Data>& slot, bool* cutShort)
{
    mbLoadCancel = false;
    BindHooks hooks;
    hooks.cancelled = [this] { return mbLoadCancel; };
    hooks.yield = [this] { mfLoadYield(); };
    hooks.confirm = [this](const BindNames& names) {
        return mfMsgBox(nullptr, kBindFlags, QString(), bindQuestionText(miLang, names)) == KS_RESULT_YES;
    };
    if (cutShort)
        hooks.cutShort = [cutShort] { *cutShort = true; };
    BoundRows rows;
    if (!::mfReadBindSections(fileToRead, layout, *slot, hooks, rows))
        return false;
    appendBoundRows(*slot, rows);
    return true;
}

QString TKsWin_Graph::mfPilerNameText(const QString& text, int languageBase)
{
    return pilerNameText(text, languageBase);
}

bool TKsWin_Graph::mfLoadForPrint(const QString& fileName, TNVOXSetup& settings, TPIn_Histogram& soil,
                                  std::unique_ptr<TPIn_Data>& slot, bool show, bool useWindowStartDepth)
{
    if (mfFileMissing(fileName, show))
        return false;
    if (!slot)
        slot = std::make_unique<TPIn_Data>();
    const PressInFormat format = DetectPressInFormat(fileName);
    bool loaded = false;
    switch (pileFileKind(format)) {
    case PileFileKind::OldText:
        // Written out as when it is opened, but without touching the caption.
        msWrittenElsewhere.clear();
        loaded = mfReadTextFormat(format.fileToRead, settings, soil, *slot, fileName, {},
                                  [this](const QString& folder) { msWrittenElsewhere = folder; });
        if (show)
            mfShowWrittenElsewhere();
        if (!loaded && show)
            mfShowDamaged(fileName);
        break;
    case PileFileKind::NotPressIn:
        // Nothing to print: never a page for it.
        if (show)
            mfShowDamaged(fileName);
        break;
    case PileFileKind::Sectioned: {
        bool cutShort = false;
        long long stoppedAt = 0;
        SectionReadHooks hooks = mfReadHooks();
        hooks.cutShort = [&cutShort] { cutShort = true; };
        hooks.stoppedAt = [&stoppedAt](long long line) { stoppedAt = line; };
        loaded = mfReadSectionFormat(format.fileToRead, format.dataMode, format.formatVersion, settings, soil,
                                     slot, fileName, false, hooks);
        if (!show)
            break;
        if (cutShort)
            mfShowDamaged(fileName, stoppedAt);
        if (loaded) {
            if (useWindowStartDepth)
                slot->mStartDepth = mpSetup->StartDepth;
            slot->BuildDepthLabels(slot->mTimeLabels, 0);
            slot->BuildDepthLabels(slot->mWaterLabels, 1);
        } else if (mbLoadCancel) {
            DeletePileData(slot);
        } else {
            // The window's own pile was not touched: it keeps its graph.
            mfShowDamaged(fileName, stoppedAt);
        }
        break;
    }
    }
    return loaded;
}

bool TKsWin_Graph::mfLoadTemporaryLog(const QString& fileName, TNVOXSetup& settings, TPIn_Histogram& soil,
                                      bool show)
{
    mpGraph->ClearDataLines();
    mpPPTGraph->ClearDataLines();
    TPIn_Data& record = *mpPileData;
    const TemporaryLogRead read = readTemporaryLog(fileName, record);
    // Where reading stopped, or why the file could not be read.
    QString where = read.stoppedAt > 0 ? damagedFileDetail(miLang, fileName, read.stoppedAt)
                                       : QDir::toNativeSeparators(fileName) + QLatin1Char('\n') + read.error;
    bool loaded = read.rows > 0;
    if (loaded) {
        // The rows are those of a live record: it is saved under the names
        // of its start time, and its log goes once that is done, unless it
        // holds rows after its damage, which only it has: it is never
        // deleted by the program.
        record.mStartDepth = settings.StartDepth;
        refreshReadRecord(record, false, kCurrentDataMode, PptPassCause::FileOpened, settings, soil, *mpGraph,
                          *mpPPTGraph, mvPPTValues);
        mfUpdateTitle(fileName);
        mlbTime->setText(elapsedTimeText(&record));
        if (!read.unreadRows)
            mvRecordLogs = {fileName};
        msRecoveredLog = fileName;
        mbLogsWhole = true;
    } else {
        mfShowNoRecord();
    }
    if (read.unreadRows)
        where += QLatin1Char('\n') + catalogueText(miLang, kTextDamagedLogStays);
    if (show && (!loaded || read.stoppedAt > 0))
        mfMsgBox(nullptr, kDamagedFlags, where, catalogueText(miLang, kTextDamaged));
    mfUpdateTickSteps();
    mfUpdateDepthRange();
    FormResize();
    return loaded;
}

SectionReadHooks TKsWin_Graph::mfReadHooks()
{
    // Each read starts uncancelled; the progress box sets the flag.
    mbLoadCancel = false;
    msWrittenElsewhere.clear();
    SectionReadHooks hooks;
    hooks.cancelled = [this] { return mbLoadCancel; };
    hooks.yield = [this] { mfLoadYield(); };
    // The box counts the piles of an older file as they are written out.
    hooks.pilesWritten = [this](int written, int total) {
        if (mpProgressBox)
            mpProgressBox->mfSetTexts(
                catalogueText(miLang, kTextOpeningFile)
                    .replace(QStringLiteral("%d"), QStringLiteral("%1 / %2").arg(written).arg(total)),
                QString());
    };
    hooks.writingElsewhere = [this](const QString& folder) { msWrittenElsewhere = folder; };
    return hooks;
}

void TKsWin_Graph::mfShowWrittenElsewhere()
{
    // The piles of an older file whose own folder could not be written went
    // to the data folder: the user must learn where to find them.
    if (msWrittenElsewhere.isEmpty())
        return;
    const QString folder = std::exchange(msWrittenElsewhere, QString());
    mfMsgBox(nullptr, KS_MSG_INFO | KS_MSG_OK, QDir::toNativeSeparators(folder),
             catalogueText(miLang, kTextWrittenElsewhere));
}

void TKsWin_Graph::mfLoadYield()
{
    // Only the progress box answers while the user interface runs: the main
    // window is disabled, and with it every window it owns but the box. With
    // the box up that holds from its showing to its closing, so the windows
    // are not repainted as disabled and enabled again at every turn.
    if (mpProgressBox) {
        QCoreApplication::processEvents();
        return;
    }
    QWidget* parent = mfProgressOwner();
    const bool wasEnabled = parent->isEnabled();
    parent->setEnabled(false);
    QCoreApplication::processEvents();
    parent->setEnabled(wasEnabled);
}

QWidget* TKsWin_Graph::mfProgressOwner()
{
    return parentWidget() ? parentWidget() : window();
}

void TKsWin_Graph::mfShowProgressBox()
{
    mpProgressNotices = std::make_unique<ProgressNotices>(*this);
    mpProgressBox = std::make_unique<TKsWin_Msg>(this, false, mpProgressNotices.get());
    mpProgressBox->mfSetLanguage(miLang);
    mfMsgBox(mpProgressBox.get(), kProgressFlags, QString(),
             catalogueText(miLang, kTextOpeningFile).replace(QStringLiteral("%d"), QStringLiteral("0")));
    mpProgressOwner = mfProgressOwner();
    mbProgressOwnerEnabled = mpProgressOwner->isEnabled();
    mpProgressOwner->setEnabled(false);
    mpProgressBox->setEnabled(true);
    // The read yields only every thousand rows: the box is drawn now, so that
    // it shows from the start of a long read.
    QCoreApplication::processEvents();
    mpProgressBox->repaint();
}

void TKsWin_Graph::mfCloseProgressBox()
{
    if (!mpProgressBox)
        return;
    mpProgressBox->hide();
    if (mpProgressOwner)
        mpProgressOwner->setEnabled(mbProgressOwnerEnabled);
    mpProgressOwner = nullptr;
    if (isVisible() && parentWidget())
        parentWidget()->activateWindow();
    mpProgressBox.reset();
    mpProgressNotices.reset();
}

void TKsWin_Graph::mfLoadCancelClick()
{
    mbLoadCancel = true;
    if (mpProgressBox)
        mpProgressBox->hide();
}

void TKsWin_Graph::mfLoadCancel_Close()
{
    mbLoadCancel = true;
}

void TKsWin_Graph::mfShowLoadedRecord(TPIn_Data& record)
{
    mfUpdateTitle(record.mFilePath);
    mlbTime->setText(elapsedTimeText(&record));
}

void TKsWin_Graph::mfShowNoRecord()
{
    mfUpdateTitle(QString());
    mlbTime->setText(elapsedTimeText(nullptr));
    mpGraph->ClearDataLines();
    mpPPTGraph->ClearDataLines();
}

void TKsWin_Graph::mfShowDamaged(const QString& fileName, long long line)
{
    mfMsgBox(nullptr, kDamagedFlags, damagedFileDetail(miLang, fileName, line),
             catalogueText(miLang, kTextDamaged));
}

bool TKsWin_Graph::mfFileMissing(const QString& fileName, bool show)
{
    if (QFileInfo::exists(fileName))
        return false;
    if (show)
        mfMsgBox(nullptr, kDamagedFlags, QDir::toNativeSeparators(fileName),
                 catalogueText(miLang, kTextNotFound));
    return true;
}

// ---- Saving --------------------------------------------------------------

void TKsWin_Graph::mfMakePilxFileName(int kind, QString& name) const
{
    if (takesAutomaticName(kind, name, msLogName))
        name = mfAutomaticFileName(QStringLiteral(".pilx"));
}

void TKsWin_Graph::mfMakePildFileName(int kind, QString& name) const
{
    if (takesAutomaticName(kind, name, msLogName))
        name = mfAutomaticFileName(QStringLiteral(".pild"));
}

bool TKsWin_Graph::mfAskAddToGraph()
{
    return mfMsgBox(nullptr, kAddToGraphFlags, QString(), catalogueText(miLang, kTextAddToGraph))
           == KS_RESULT_YES;
}

void TKsWin_Graph::mfSaveClick(TKsBtn* sender)
{
    mpnDropBar->hide();
    const bool descriptionOnly = mpPileData && isDescriptionFileName(mpPileData->mFilePath);
    if (sender == mpDropBtns[kDropSave]) {
        // Save needs a record; without one there is nothing to write.
        if (mpPileData)
            static_cast<void>(mfSaveRecord());
    } else if (sender == mpDropBtns[kDropSaveAs]) {
        FileDialogSettings dialog = msdSave;
        dialog.filter = catalogueText(miLang, descriptionOnly ? kFilterSaveDescription : kFilterSavePressIn);
        // A record in no file of its own yet starts from the name Save would
        // give it.
        const QString proposal = mfOwnFileName();
        if (!proposal.isEmpty()) {
            const QFileInfo proposed(proposal);
            dialog.folder = proposed.absolutePath();
            dialog.fileName = proposed.fileName();
        }
        const QString fileName = mDialogs.saveFileName(this, dialog);
        if (!fileName.isEmpty())
            static_cast<void>(mfSavePileFiles(fileName, mpPileData.get(), descriptionOnly));
    }
    // A failed save was shown by mfSavePileFiles; the record stays unsaved.
    mpnDropBar->hide();
}

bool TKsWin_Graph::mfSaveRecord()
{
    if (!mpPileData)
        return false;
    // Never over the file the rows were bound to.
    if (mbBound)
        return mfSaveBoundRecord();
    const QString first = mfFirstOwnFileName();
    if (first.isEmpty())
        return mfSavePileFiles(mpPileData->mFilePath, mpPileData.get(),
                               isDescriptionFileName(mpPileData->mFilePath));
    // Never over a pile's file that exists: the user then chooses, a free
    // name proposed.
    const QString own = freePileFileName(first);
    if (own == first)
        return mfSavePileFiles(own, mpPileData.get(), false);
    return mfSaveAsProposing(own);
}

QString TKsWin_Graph::mfOwnFileName() const
{
    if (mpPileData && mbBound)
        return mfBoundFileName();
    const QString first = mfFirstOwnFileName();
    return first.isEmpty() ? QString() : freePileFileName(first);
}

QString TKsWin_Graph::mfFirstOwnFileName() const
{
    if (!mpPileData)
        return QString();
    if (!msRecoveredLog.isEmpty())
        return temporaryLogPileFileName(msRecoveredLog);
    // A pile recorded live: the name its files took when the disk refused
    // them, else the automatic one.
    if (takesAutomaticName(1, mpPileData->mFilePath, msLogName))
        return msUnwrittenName.isEmpty() ? mfAutomaticFileName(QStringLiteral(".pilx")) : msUnwrittenName;
    return QString();
}

QString TKsWin_Graph::mfAutomaticFileName(const QString& extension) const
{
    return automaticPileFileName(mpPileData ? mpPileData->mStartDateTime : 0.0, extension);
}

int TKsWin_Graph::mfAskSave()
{
    mfCommitSoilEdits();
    if (!mpPileData || mbSaved)
        return 0;
    const bool descriptionOnly = isDescriptionFileName(mpPileData->mFilePath);
    const TPIn_Data* asked = mpPileData.get();
    const int answer =
        mfMsgBox(nullptr, kSaveQuestionFlags, QString(),
                 catalogueText(miLang, descriptionOnly ? kTextSaveDescription : kTextSavePressIn));
    // While the question was open the machine's data button may have begun
    // the next pile: the pile asked about keeps its files as it ended, as at
    // every start by the button, and the new one is written by its own end.
    if (answer == KS_RESULT_YES && (mpPileData.get() != asked || mbRecordOpen))
        return answer;
    if (answer == KS_RESULT_YES) {
        if (!mfSaveRecord())
            return KS_RESULT_CANCEL;
        mfSetSaved(true);
    }
    return answer;
}

void TKsWin_Graph::mfSoilColumnEdited()
{
    if (mpPileData && !mbRecordOpen)
        mfSetSaved(false);
}

void TKsWin_Graph::mfCommitSoilEdits()
{
    if (OnCommitSoilEdits)
        OnCommitSoilEdits();
}

QString TKsWin_Graph::mfBoundFileName() const
{
    const QString first = mpPileData ? mpPileData->mFilePath : QString();
    if (takesAutomaticName(1, first, msLogName))
        return mfAutomaticFileName(QStringLiteral(".pilx"));
    return boundPileFileName(first);
}

bool TKsWin_Graph::mfSaveAsProposing(const QString& proposal)
{
    if (!mpPileData)
        return false;
    FileDialogSettings dialog = msdSave;
    dialog.filter = catalogueText(miLang, kFilterSavePressIn);
    const QFileInfo proposed(proposal);
    dialog.folder = proposed.absolutePath();
    dialog.fileName = proposed.fileName();
    const QString fileName = mDialogs.saveFileName(this, dialog);
    return !fileName.isEmpty() && mfSavePileFiles(fileName, mpPileData.get(), false);
}

bool TKsWin_Graph::mfSaveBoundRecord()
{
    return mfSaveAsProposing(mfBoundFileName());
}

bool TKsWin_Graph::mfCloseQuery()
{
    // A record changed since it was read: the save-changes question.
    if (!mbLiveUnwritten && mfAskSave() == KS_RESULT_CANCEL)
        return false;
    // The piles the disk refused are tried once more: it may have room now.
    // The current one's success tries the others too. A pile being recorded
    // is neither tried nor named: its own end writes it.
    QString error;
    if (!mfHoldsRefusedPile() || !mfWriteRecordFiles(&error))
        mfRetryUnsavedPiles();
    if (!mfHoldsRefusedPile() && mvUnsavedPiles.empty())
        return true;
    QStringList piles;
    if (mfHoldsRefusedPile())
        piles << mfUnwrittenPileText(msUnwrittenReason);
    for (const UnsavedPile& pile : mvUnsavedPiles)
        piles << unsavedPileText(miLang, pile);
    const int answer =
        mfMsgBox(nullptr, kSaveQuestionFlags, piles.join(QLatin1Char('\n')),
                 catalogueText(miLang, piles.size() == 1 ? kTextUnsavedPileAtExit : kTextUnsavedAtExit));
    if (answer == KS_RESULT_YES)
        return mfSaveUnsavedPilesElsewhere();
    // No quits without them; their logs stay for the next start.
    return answer == KS_RESULT_NO;
}

bool TKsWin_Graph::mfSaveUnsavedPilesElsewhere()
{
    FileDialogSettings dialog = msdSave;
    dialog.filter = catalogueText(miLang, kFilterSavePressIn);
    const auto chooseName = [&](const QString& proposal) {
        dialog.fileName = QFileInfo(proposal).fileName();
        return pilxFileNameOf(mDialogs.saveFileName(this, dialog));
    };
    // While a dialog is open the session may be saved, which writes the piles
    // it can and takes them off the list, and the machine's data button may
    // put the pile shown aside among them: each pile is looked up again
    // after its dialog, and one written meanwhile is saved already. A pile
    // being recorded is not among them: its own end writes it.
    // Writes a held pile, found by its number, where the user chose; false
    // when it was not written (shown). One saved meanwhile is saved already.
    const auto saveHeldPile = [this](std::uint64_t id, const QString& fileName) {
        const auto pile = std::find_if(mvUnsavedPiles.begin(), mvUnsavedPiles.end(),
                                       [id](const UnsavedPile& p) { return p.pileId == id; });
        if (pile == mvUnsavedPiles.end())
            return true;
        QStringList staying;
        if (!writeUnsavedPile(*pile, fileName, &pile->error, &staying)) {
            const QString reason = pile->error;
            mfMsgBox(nullptr, kSaveFailedFlags, reason, catalogueText(miLang, kTextSaveFailed));
            return false;
        }
        mvUnsavedPiles.erase(pile);
        mfClosePileBoxes();
        mfTellStayingLogs(staying);
        return true;
    };
    if (mfHoldsRefusedPile()) {
        const std::uint64_t shown = miPileId;
        const QString fileName = chooseName(mfUnwrittenFileName());
        if (fileName.isEmpty())
            return false;
        // Written as every other write that asks nothing writes it: as it
        // ended when the disk refused it then. A failure is shown; the
        // record stays unsaved.
        const SaveWarnings warnings;
        QString error;
        if (shown == miPileId && mfHoldsRefusedPile()) {
            if (!mfWriteRecordFilesAs(fileName, &error)) {
                mfMsgBox(nullptr, kSaveFailedFlags, error, catalogueText(miLang, kTextSaveFailed));
                return false;
            }
        } else if (!saveHeldPile(shown, fileName)) {
            return false;
        }
        mfShowSaveWarnings(warnings);
    }
    while (!mvUnsavedPiles.empty()) {
        const std::uint64_t id = mvUnsavedPiles.front().pileId;
        const QString fileName = chooseName(unsavedPileFileName(mvUnsavedPiles.front()));
        if (fileName.isEmpty() || !saveHeldPile(id, fileName))
            return false;
    }
    return true;
}

bool TKsWin_Graph::mfSavePileFiles(const QString& fileName, TPIn_Data* record, bool descriptionOnly)
{
    // A failure leaves the record named and unsaved as it was.
    const QString currentPath = mpPileData ? mpPileData->mFilePath : QString();
    const QString recordPath = record ? record->mFilePath : QString();
    QString error;
    bool written = false;
    const SaveWarnings warnings;
    if (descriptionOnly) {
        written = mfWritePild(fileName, record, true, &error);
    } else {
        // The .pilx follows under the same base name; it, not the .pild,
        // names the record afterwards. A name chosen with the extension .pild
        // still gets a .pilx beside its .pild, never over it. Both files or
        // neither: a description file alone would look like a pile.
        QString name = fileName;
        mfMakePilxFileName(1, name);
        written = writeFilePair(
            pildFileName(name), [&](QString* reason) { return mfWritePild(name, record, false, reason); },
            [&](QString* reason) { return mfWritePilx(pilxFileNameOf(name), record, true, reason); }, &error);
    }
    if (written) {
        mfShowSaveWarnings(warnings);
        return true;
    }
    if (mpPileData)
        mpPileData->mFilePath = currentPath;
    if (record)
        record->mFilePath = recordPath;
    mfMsgBox(nullptr, kSaveFailedFlags, error, catalogueText(miLang, kTextSaveFailed));
    return false;
}

void TKsWin_Graph::mfShowSaveWarnings(const SaveWarnings& warnings)
{
    // In place, but maybe not for good.
    if (!warnings.lines().isEmpty())
        mfMsgBox(nullptr, kSaveWarnedFlags, warnings.lines().join(QLatin1Char('\n')),
                 catalogueText(miLang, kTextSavedUnconfirmed));
}

bool TKsWin_Graph::mfWritePilx(const QString& fileName, TPIn_Data* record, bool updateTitle, QString* error)
{
    QString name = fileName;
    if (takesAutomaticName(1, name, msLogName)) {
        mfMakePilxFileName(1, name);
        if (mpPileData)
            mpPileData->mFilePath = name;
    }
    if (!::mfWritePilx(name, record, *mpSetup, mpSoilColumn, error))
        return false;
    if (updateTitle) {
        mfUpdateTitle(name);
        if (record)
            record->mFilePath = name;
        mfSetSaved(true);
        if (record && record == mpPileData.get())
            mfPileWritten();
    }
    return true;
}

bool TKsWin_Graph::mfWritePild(const QString& fileName, TPIn_Data* record, bool updateTitle, QString* error)
{
    QString name = fileName;
    if (takesAutomaticName(1, name, msLogName)) {
        mfMakePildFileName(1, name);
        if (mpPileData)
            mpPileData->mFilePath = name;
    } else {
        name = pildFileName(name);
    }
    std::unique_ptr<TPIn_Data> empty;
    if (!record) {
        empty = std::make_unique<TPIn_Data>();
        record = empty.get();
    }
    TextWriter out;
    writePildText(
        out, *mpSetup, *record, [this](int itemId) { return mfLinePoints(itemId); }, mpSoilColumn);
    if (!out.save(name, error))
        return false;
    if (updateTitle && isDescriptionFileName(fileName)) {
        mfUpdateTitle(name);
        if (!empty)
            record->mFilePath = name;
        mfSetSaved(true);
    }
    return true;
}

QString TKsWin_Graph::mfPildCell(int index, bool hasLine, int itemId) const
{
    return pildCell([this](int id) { return mfLinePoints(id); }, index, hasLine, itemId);
}

const std::vector<TLineData>* TKsWin_Graph::mfLinePoints(int itemId) const
{
    // The main graph's lines follow the item-line definitions in their order,
    // so the first line of an item is the one its definition gives.
    for (const auto& line : mpGraph->mLines) {
        if (line && line->ItemId() == itemId)
            return &line->mPoints;
    }
    return nullptr;
}
