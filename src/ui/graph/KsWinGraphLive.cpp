// Live acquisition in the graph window: frames, the record around them and
// the temporary log.
#include "ui/graph/KsWinGraph.h"

#include "core/app/MsgBoxLayout.h"
#include "core/app/PileLoad.h"
#include "core/data/LiveFrame.h"
#include "core/data/LiveStatus.h"
#include "core/data/PInData.h"
#include "core/files/AutoFileName.h"
#include "core/files/PildWriter.h"
#include "core/files/TemporaryLog.h"
#include "core/graph/CompareData.h"
#include "core/platform/Catalogue.h"
#include "core/platform/FileRestore.h"
#include "core/platform/MessageIds.h"
#include "core/platform/MsgEvent.h"
#include "core/ppt/PptPasses.h"
#include "ui/widgets/KsWinMsg.h"
#include "ui/widgets/KsWinMsgStatus.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScopedValueRollback>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

using namespace talvero;

namespace {

constexpr int kTextClampsOpen = 2062;
constexpr int kTextChuckOpen = 2063;
constexpr int kTextReceiving = 2064;
constexpr int kTextNotPressInData = 2003;
constexpr int kTextStopAcquiring = 2155;
// "The pile could not be saved. Every sample of it is kept in this file:"
constexpr int kTextPileKeptInLog = 62;

constexpr unsigned kNotPressInFlags = KS_MSG_ERROR | KS_MSG_CLOSE; // 528
constexpr unsigned kPileKeptFlags = KS_MSG_ERROR | KS_MSG_OK;
constexpr int kTextSaveFailed = 60; // "The file could not be saved."
// "The temporary log could not be written. Until the pile is saved, its
// samples are kept only in memory."
constexpr int kTextLogFailed = 75;
constexpr unsigned kLogFailedFlags = KS_MSG_ALERT | KS_MSG_OK;
// "The pile could not be saved, and its temporary log does not hold every
// sample. Until the pile is saved, its samples are kept only in memory."
constexpr int kTextPileOnlyInMemory = 76;
// "The pile shown could not be saved. It is kept in memory and saved when
// the disk takes it; Exit asks what to do with it until then."
constexpr int kTextPileHeld = 84;
// "The pile before this one could not be saved. It is kept in memory and
// saved as soon as the disk takes it; until then Exit asks what to do with
// it:"
constexpr int kTextEarlierPileHeld = 89;
// "A pile that could not be saved before was saved as: %1"
constexpr int kTextHeldPileSaved = 92;
// "A pile that could not be saved before has been saved in this file:", and
// the same of several piles.
constexpr int kTextHeldPileWritten = 93;
constexpr int kTextHeldPilesWritten = 94;
constexpr unsigned kHeldWrittenFlags = KS_MSG_INFO | KS_MSG_OK;
// "The pile was saved, but this temporary log could not be deleted. Please
// delete it yourself:"
constexpr int kTextLogStays = 64;
constexpr unsigned kLogStaysFlags = KS_MSG_ALERT | KS_MSG_OK;

constexpr int kFirstCompareItem = 600;
constexpr int kMeasuredPptLines = 6;

int statusTextId(const TPIn_Unit& u)
{
    if (u.mSts.mFlags[0] == 0)
        return kTextClampsOpen;
    if (u.mSts.mFlags[1] == 0 && u.mSts.mFlags[3] == 0)
        return kTextChuckOpen;
    return kTextReceiving;
}

} // namespace

int TKsWin_Graph::mfFrameBit(unsigned char byte, int bit)
{
    return frameBit(byte, bit);
}

int TKsWin_Graph::mfFrameValue(const unsigned char* bytes, int width, bool isSigned)
{
    return frameValue(bytes, width, isSigned);
}

int TKsWin_Graph::mfRecvPressInData(const unsigned char* frame, int length)
{
    // The link admits only whole frames; anything shorter is not read, and
    // neither is a frame whose depth is out of reach (result 0 for both).
    if (frame == nullptr || length < kLiveFrameLength)
        return 0;
    if (!liveFrameRecording(frame)) {
        if (mbRecording) {
            mfEndPile();
            mbRecording = false;
        }
        return -1;
    }
    // A frame before any begin still has a record to go to.
    if (!mpPileData) {
        mpPileData = std::make_unique<TPIn_Data>();
        mpPileData->mStartDepth = mpSetup->StartDepth;
    }
    TPIn_Data& record = *mpPileData;
    // A depth no pile reaches is a damaged frame: the lines would take a
    // point per centimetre down to it.
    const std::int64_t depth = std::int64_t{liveFrameDepth(frame)} + record.mResumeDepth;
    if (depth < INT32_MIN || depth > INT32_MAX || !isPlausibleDepth(static_cast<std::int32_t>(depth))) {
        qWarning("live frame with the depth %lld mm ignored", static_cast<long long>(depth));
        return 0;
    }
    record.AddUnit(liveFrameTime(frame) + record.mResumeTime, static_cast<std::int32_t>(depth));
    const std::int32_t count = record.GetCount();
    TPIn_Unit& newest = *record.GetLastUnit();
    storeLiveFrame(frame, newest);
    const QDateTime now = QDateTime::currentDateTime();
    newest.mCur.mAcqTime = now.toSecsSinceEpoch();
    if (!mbRecording) {
        mbRecording = true;
        record.mRunStartDateTime = dateTimeDays(now);
    }
    record.ApplyLiveUnit(true);

    mfShowReceivingPopup();
    const int statusId = statusTextId(newest);
    mfSetStatusText(statusId);
    // A new popup's label is empty: it takes the first status; after that
    // only a change of language refreshes it.
    const bool popupCurrent = mpPopup && !mpPopup->mLbl1->text().isEmpty()
                              && mpPopup->LanguageBase() == miLang
                              && mpPopup->mLbl1->text() == catalogueText(miLang, miPopupTextId);
    if (mpPopup && !popupCurrent) {
        mfSetPopupText(statusId);
        mpPopup->mfSetMsgId(statusId);
        mpPopup->mfSetLanguage(miLang);
        mfShowStatusPopup(mpPopup.get(), catalogueText(miLang, statusId));
    }

    mfWriteLogLine(count - 1);

    const TPIn_Unit* previous =
        count > 1 ? record.mUnits[static_cast<std::size_t>(count - 2)].get() : nullptr;
    bool changed = false;
    for (const auto& line : mpGraph->mLines) {
        if (line && line->ItemId() < kFirstCompareItem)
            changed |= line->Append(newest, previous);
    }
    changed |= runLivePptPass(newest, previous, *mpSetup, *mpSoilColumn, *mpPPTGraph, mvPPTValues);

    if (mpSetItems) {
        const int mode = writeSetStatus(*mpSetItems, newest, miLang);
        mbModeChanged = mode != miWorkMode;
        miWorkMode = mode;
    }
    if (mpNowItems)
        writeNowStatus(*mpNowItems, newest, record, mpSetup->StartDepth);
    mlbTime->setText(elapsedTimeText(&record));

    changed |= record.UpdateDepthLabels(record.mTimeLabels, 0) != 0;
    changed |= record.UpdateDepthLabels(record.mWaterLabels, 1) != 0;
    if (changed) {
        mfUpdateDepthRange();
        mfScheduleLiveRedraw();
    }
    return 1;
}

void TKsWin_Graph::mfShowReceivingPopup()
{
    if (!mbPopupShown && mpPopup)
        mpPopup.reset();
    if (mpPopup || mbPopupShown)
        return;
    mbPopupShown = true;
    mpPopup = std::make_unique<TKsWin_MsgSta>(this);
    mpPopup->mfSetLanguage(miLang);
    mpPopup->mfPlaceTopRight(mfPopupArea());
    mpPopup->mLbl1->clear();
    mpPopup->mfRestartCloseTimer();
}

void TKsWin_Graph::mfRecvLocation(const unsigned char* frame, int length)
{
    if (!mpPileData || frame == nullptr || length < kLocationFrameLength)
        return;
    const std::optional<GeoPosition> position = decodeLocationFrame(frame);
    if (!position)
        return;
    const bool moved =
        mpPileData->mLatitude != position->latitude || mpPileData->mLongitude != position->longitude;
    mpPileData->mLatitude = position->latitude;
    mpPileData->mLongitude = position->longitude;
    // Asked at the end of the pile, the position is part of how it ended.
    if (mpEndedPile && !mbRecordOpen) {
        mpEndedPile->record->mLatitude = position->latitude;
        mpEndedPile->record->mLongitude = position->longitude;
    }
    // A pile ended by its last frame was saved before the machine was asked
    // where it stands: its files take the position too, or it would only
    // ever be in memory.
    if (!moved || !mbSaved || mbRecordOpen || mpPileData->GetCount() == 0)
        return;
    QString error;
    if (!mfWriteRecordFiles(&error)) {
        mfSetSaved(false);
        // Its files hold every sample, not where it stands: the pile is kept
        // as it ended with its position, and every write that retries a
        // pile the disk refused writes it so, over its own files.
        mbLiveUnwritten = true;
        mfKeepEndedPile(true);
        mfTellPile(kPileKeptFlags, error, catalogueText(miLang, kTextSaveFailed), miPileId);
    }
}

void TKsWin_Graph::mfStartClick(TKsBtn*)
{
    int flag = 1;
    mfBeginLog(flag);
    // The main window decides whether the request reaches the machine.
    if (flag == 1)
        static_cast<void>(PostMessage(mhMainWnd, WM_MC_LIVE_START, 0, 0));
}

void TKsWin_Graph::mfBeginLog(int& flag)
{
    const bool continued = mpPileData && flag == 1 && mfAskAddToGraph();
    if (continued) {
        const QString& name = mpPileData->mFilePath;
        if (name != QLatin1String("0") && isDescriptionFileName(name)) {
            mfMsgBox(nullptr, kNotPressInFlags, name, catalogueText(miLang, kTextNotPressInData));
            flag = 0;
            return;
        }
    } else {
        // "No" saves the graph shown before a new one is made: a pile the
        // disk refused is written now (or kept), a record changed since it
        // was read gets the save-changes question.
        if (mpPileData && !mbLiveUnwritten && mfAskSave() == KS_RESULT_CANCEL) {
            flag = 0;
            return;
        }
        mfNewLiveRecord(true, HeldNotice::Now);
    }
    mfPrepareLiveRecord(continued);
}

int TKsWin_Graph::mfStartRecord(int buttonState)
{
    if (buttonState != 1) {
        mfRedraw();
        return -1;
    }
    if (!mbRecordOpen)
        mfOpenRecord();
    mfRedraw();
    return 1;
}

void TKsWin_Graph::mfOpenRecord()
{
    // The machine's data button starts the next pile at once, with no
    // question. The ended pile's files stay as they were written: what was
    // registered or edited since (text still being typed into a layer
    // included) is for the next pile. A pile the disk refused is written as
    // it ended; one that still could not be saved is told once the next is
    // under way.
    mfCommitSoilEdits();
    mfNewLiveRecord(false, HeldNotice::Later);
    mfPrepareLiveRecord(false);
}

void TKsWin_Graph::mfNewLiveRecord(bool restartRotary, HeldNotice notice)
{
    if (mpPileData)
        keepFinishedPile(*mpSetup, *mpGraph, mfReleaseRecord(notice));
    mpSoilColumn->Clear(4);
    mpSoilColumn->Clear(5);
    if (restartRotary)
        mvPPTValues.clear();
    mpGraph->ClearDataLines();
    mpPPTGraph->ClearDataLines();
    mpPileData = std::make_unique<TPIn_Data>();
    mpPileData->mStartDepth = mpSetup->StartDepth;
}

void TKsWin_Graph::mfPrepareLiveRecord(bool continued)
{
    TPIn_Data& record = *mpPileData;
    const double now = dateTimeDays(QDateTime::currentDateTime());
    if (record.GetCount() == 0)
        record.mStartDateTime = now;
    mbRecording = false;
    // The log of the record before is closed and left as it is.
    mpLogWriter.reset();
    record.MarkResume();
    mbRecordOpen = true;
    // A continued record stays the pile it was.
    if (miPileId == 0)
        miPileId = ++miLastPileId;
    // A continued pile ends again, and is written as it ends then.
    mpEndedPile.reset();
    mbLiveUnwritten = true;
    // Every record gets a new log: the log of a pile that could not be saved
    // holds its only copy and is never written over. A continued record's
    // older logs stay with it until its files are written.
    mpLogWriter = std::make_unique<TemporaryLog>();
    mpLogWriter->useClock(mpLogClock);
    mbLogFailTold = false;
    // Rows the log cannot take yet are held by it: a log whose file could
    // not be made gets them all once it can be.
    const bool created = mpLogWriter->create(now);
    if (!mpLogWriter->writeRecord(record) || !created)
        mfTellLogFailed();
    msLogName = mpLogWriter->created() ? mpLogWriter->path() : QString();
    if (mpLogWriter->created())
        mvRecordLogs << msLogName;
    mlbTime->setText(elapsedTimeText(&record));
    mfUpdateTitle(continued ? record.mFilePath : QString());
    mfSetSaved(false);
    miBlinkP = 99;
    miBlinkT = 99;
}

void TKsWin_Graph::mfTellLogFailed()
{
    // Told once a log; again when the pile cannot be saved.
    if (std::exchange(mbLogFailTold, true))
        return;
    qWarning("temporary log: %s", qUtf8Printable(mpLogWriter->errorText()));
    mfTellPileLater(kLogFailedFlags, mpLogWriter->errorText(), catalogueText(miLang, kTextLogFailed),
                    miPileId);
}

void TKsWin_Graph::mfWriteLogLine(int sampleIndex)
{
    if (!mpLogWriter || !mpPileData)
        return;
    const bool written = mpLogWriter->writeLine(mpPileData->GetCsvLine(sampleIndex));
    // A log whose file could only be made now holds the record's rows from
    // here on.
    if (mpLogWriter->created() && msLogName.isEmpty()) {
        msLogName = mpLogWriter->path();
        mvRecordLogs << msLogName;
    }
    if (!written)
        mfTellLogFailed();
}

void TKsWin_Graph::mfTellPile(unsigned flags, const QString& detail, const QString& message,
                              std::uint64_t pile)
{
    // Saved meanwhile, the pile needs no box that says it is not.
    if (pile != 0 && !mfPileUnsaved(pile))
        return;
    if (mbHoldPileBoxes) {
        mvHeldBoxes.push_back({flags, detail, message, pile});
        return;
    }
    if (pile == 0)
        mfMsgBox(nullptr, flags, detail, message);
    else
        mfShowPileBox(flags, detail, message, pile);
}

void TKsWin_Graph::mfTellPileLater(unsigned flags, const QString& detail, const QString& message,
                                   std::uint64_t pile)
{
    QMetaObject::invokeMethod(
        this, [this, flags, detail, message, pile] { mfTellPile(flags, detail, message, pile); },
        Qt::QueuedConnection);
}

void TKsWin_Graph::mfShowPileBox(unsigned flags, const QString& detail, const QString& message,
                                 std::uint64_t pile)
{
    if (mbSessionEnding || mbSessionSaving) {
        mfMsgBox(nullptr, flags, detail, message);
        return;
    }
    TKsWin_Msg box(this, true, this);
    box.mfSetLanguage(miLang);
    box.mfSetFlags(flags, true, true);
    box.mfSetTexts(message, detail);
    mvPileBoxes.push_back({&box, pile});
    box.mfShowModal(mDialogs);
    std::erase_if(mvPileBoxes, [&box](const PileBox& open) { return !open.box || open.box == &box; });
}

void TKsWin_Graph::mfClosePileBoxes()
{
    // A box left open would be the last word on a pile that is saved now,
    // naming logs that are gone.
    for (const PileBox& open : std::vector<PileBox>(mvPileBoxes)) {
        if (open.box && !mfPileUnsaved(open.pile))
            open.box->mBtnOkClick();
    }
}

void TKsWin_Graph::mfHoldPileBoxes(bool hold)
{
    mbHoldPileBoxes = hold;
    if (hold)
        return;
    // One after the other, each once the one before is answered; then where
    // held piles went, unless a pile is being recorded by then.
    if (!mvHeldBoxes.empty()) {
        QMetaObject::invokeMethod(
            this,
            [this, boxes = std::exchange(mvHeldBoxes, {})] {
                for (const HeldBox& box : boxes)
                    mfTellPile(box.flags, box.detail, box.message, box.pile);
            },
            Qt::QueuedConnection);
    }
    mfTellHeldPilesWritten();
}

void TKsWin_Graph::mfEndPile()
{
    if (!mpLogWriter)
        return;
    mpLogWriter->close();
    mbRecordOpen = false;
    mbRecording = false;

    if (mpPopup) {
        mpPopup->hide();
        mpPopup.reset();
    }
    if (mpPileData && mpPileData->GetCount() > 0 && !mbNoEndPopup) {
        mpPopup = std::make_unique<TKsWin_MsgSta>(this);
        mpPopup->mfSetLanguage(miLang);
        mpPopup->mfPlaceCentred(QRect(mapToGlobal(QPoint(0, 0)), size()));
        mfSetPopupText(kTextStopAcquiring);
        mfShowStatusPopup(mpPopup.get(), catalogueText(miLang, kTextStopAcquiring));
        mpPopup->mfRestartCloseTimer();
    }
    mbPopupShown = false;
    mbNoEndPopup = false;

    mfFinishLiveFiles();

    if (mpPileData) {
        runFullPptPass(PptPassCause::EndOfPile, *mpPileData, *mpSetup, *mpSoilColumn, *mpGraph, *mpPPTGraph,
                       mvPPTValues);
    }
    mfTellHeldPilesWritten();
}

void TKsWin_Graph::mfSaveInterruptedPile()
{
    mbRecordOpen = false;
    mbRecording = false;
    if (mpLogWriter)
        mpLogWriter->close();
    // Only the pile the link interrupted, or one the disk refused, is written
    // without a question: a pile that a file holds keeps its files, whatever
    // was registered or edited on it since for the next pile.
    if (mfHoldsUnwrittenPile()) {
        mfFinishLiveFiles();
        mfTellHeldPilesWritten();
        return;
    }
    mpLogWriter.reset();
    // A live record without a sample holds nothing to save, and its log no
    // row. The logs of a record written hold nothing its files do not; a
    // record read from a log keeps that log until it is saved.
    if (mbLiveUnwritten) {
        mbLiveUnwritten = false;
        mfSetSaved(true);
    }
    if (msRecoveredLog.isEmpty())
        mfRemoveRecordLogs();
    // The piles held before may go to the disk now, as at every other write.
    mfRetryUnsavedPiles();
}

void TKsWin_Graph::mfSaveAtSessionEnd()
{
    mbSessionEnding = true;
    mfCloseLogWriter();
    mpLogWriter.reset();
    mbRecordOpen = false;
    mbRecording = false;
    mbNoEndPopup = true;
    QString error;
    if (mfHoldsUnwrittenPile() && !mfWriteRecordFiles(&error))
        mfSetSaved(false);
    mfRetryUnsavedPiles();
    // What could not be written stays in its logs, named at the next start.
    if (mfHoldsUnwrittenPile())
        std::fprintf(stderr, "%s\n", qUtf8Printable(mfUnwrittenPileText(error)));
    for (const UnsavedPile& pile : mvUnsavedPiles)
        std::fprintf(stderr, "%s\n", qUtf8Printable(unsavedPileText(miLang, pile)));
}

void TKsWin_Graph::mfSaveForSession()
{
    const QScopedValueRollback<bool> quiet(mbSessionSaving, true);
    // The log is written through line by line; the disk gets what the
    // system still holds of it now, not within the next second. A failure
    // stays in the log's state: it is no longer called whole.
    if (mpLogWriter && mpLogWriter->created() && !mpLogWriter->flushNow())
        std::fprintf(stderr, "%s\n", qUtf8Printable(mpLogWriter->errorText()));
    // A pile being recorded is saved at its end; one that ended and could
    // not be saved may go to the disk now.
    QString error;
    if (mfHoldsRefusedPile())
        static_cast<void>(mfWriteRecordFiles(&error)); // not written, it stays held with the reason
    mfRetryUnsavedPiles();
}

void TKsWin_Graph::mfCloseLogAtExit()
{
    mpLogWriter.reset();
    mbRecordOpen = false;
    mbRecording = false;
    // The logs of a pile that is on no disk stay: the next start names them.
    const bool onlyCopy = mpPileData && !mbSaved && mpPileData->GetCount() > 0;
    if (!onlyCopy)
        mfRemoveRecordLogs();
}

void TKsWin_Graph::mfRemoveRecordLogs()
{
    const QStringList staying = removeTemporaryLogs(mvRecordLogs);
    mvRecordLogs.clear();
    mfTellStayingLogs(staying);
}

void TKsWin_Graph::mfTellStayingLogs(const QStringList& logs)
{
    if (logs.isEmpty())
        return;
    QStringList paths;
    for (const QString& log : logs)
        paths << QDir::toNativeSeparators(log);
    mfTellPile(kLogStaysFlags, paths.join(QLatin1Char('\n')), catalogueText(miLang, kTextLogStays));
}

void TKsWin_Graph::mfCloseLogWriter()
{
    if (!mpLogWriter)
        return;
    mpLogWriter->close();
    mbLogsWhole = mpLogWriter->intact();
}

bool TKsWin_Graph::mfRecordLogsWhole() const
{
    return mpLogWriter ? mpLogWriter->intact() : mbLogsWhole;
}

QString TKsWin_Graph::mfUnwrittenFileName() const
{
    return msUnwrittenName.isEmpty() ? unsavedPileFileName(*mpPileData) : msUnwrittenName;
}

QString TKsWin_Graph::mfUnwrittenPileText(const QString& error) const
{
    return unsavedPileText(miLang, mfUnwrittenFileName(), mvRecordLogs, mfRecordLogsWhole(), error,
                           mpEndedPile && mpEndedPile->samplesInFiles);
}

void TKsWin_Graph::mfRetryUnsavedPiles()
{
    QStringList written;
    const QStringList staying = retryUnsavedPiles(mvUnsavedPiles, &written);
    mvHeldPilesWritten += written;
    mfClosePileBoxes();
    mfTellHeldPilesWritten();
    mfTellStayingLogs(staying);
}

void TKsWin_Graph::mfTellHeldPilesWritten()
{
    if (mvHeldPilesWritten.isEmpty())
        return;
    // Nobody answers a box once the session ends.
    if (mbSessionEnding) {
        mfTellHeldPilesWrittenNow();
        return;
    }
    if (std::exchange(mbHeldWrittenQueued, true))
        return;
    // Once the current call is done, and not while a pile is being recorded
    // (its end tells them) or Exit asks (the close or the last answer does).
    QMetaObject::invokeMethod(
        this,
        [this] {
            mbHeldWrittenQueued = false;
            if (!mbRecordOpen && !mbHoldPileBoxes)
                mfTellHeldPilesWrittenNow();
        },
        Qt::QueuedConnection);
}

void TKsWin_Graph::mfTellHeldPilesWrittenNow()
{
    // The boxes named the piles under the names they had then, and the
    // logs that held their samples: where they went, `_2` included.
    const QStringList files = std::exchange(mvHeldPilesWritten, {});
    if (files.isEmpty())
        return;
    QStringList paths;
    for (const QString& file : files)
        paths << QDir::toNativeSeparators(file);
    mfMsgBox(nullptr, kHeldWrittenFlags, paths.join(QLatin1Char('\n')),
             catalogueText(miLang, files.size() == 1 ? kTextHeldPileWritten : kTextHeldPilesWritten));
}

bool TKsWin_Graph::mfHoldsUnwrittenPile() const
{
    return mpPileData && mbLiveUnwritten && mpPileData->GetCount() > 0;
}

bool TKsWin_Graph::mfHoldsRefusedPile() const
{
    return !mbRecordOpen && mfHoldsUnwrittenPile();
}

bool TKsWin_Graph::mfPileUnsaved(std::uint64_t pile) const
{
    if (pile == miPileId && mpPileData && mbLiveUnwritten)
        return true;
    return std::any_of(mvUnsavedPiles.begin(), mvUnsavedPiles.end(),
                       [pile](const UnsavedPile& unsaved) { return unsaved.pileId == pile; });
}

int TKsWin_Graph::mfUnsavedPileCount() const
{
    return static_cast<int>(mvUnsavedPiles.size()) + (mfHoldsUnwrittenPile() ? 1 : 0);
}

std::shared_ptr<TPIn_Data> TKsWin_Graph::mfReleaseRecord(HeldNotice notice)
{
    if (!mpPileData)
        return nullptr;
    mfCloseLogWriter();
    mpLogWriter.reset();
    mbRecordOpen = false;
    mbRecording = false;
    QString error;
    // The disk may have room now.
    if (mfHoldsUnwrittenPile() && !mfWriteRecordFiles(&error)) {
        // The box names the pile, where its samples are and why it was not
        // written: told later, another pile is on the screen by then.
        const QString pile = mfUnwrittenPileText(error);
        if (notice == HeldNotice::Now)
            mfShowPileBox(kPileKeptFlags, pile, catalogueText(miLang, kTextPileHeld), miPileId);
        else if (notice == HeldNotice::Later)
            mfTellPileLater(kPileKeptFlags, pile, catalogueText(miLang, kTextEarlierPileHeld), miPileId);
    }
    // Judged after the box: a session save while it was open may have
    // written the pile, which is then held no more.
    const bool held = mfHoldsUnwrittenPile();
    // A log without a row holds nothing to keep.
    if (mpPileData->GetCount() == 0)
        mfRemoveRecordLogs();
    std::shared_ptr<TPIn_Data> record(std::move(mpPileData));
    // A pile the disk refused at its end goes on as it ended, with the
    // settings and borehole log of then.
    std::unique_ptr<UnsavedPile> ended = std::move(mpEndedPile);
    if (ended)
        record = ended->record;
    if (held) {
        UnsavedPile pile = ended ? std::move(*ended)
                                 : UnsavedPile{record, *mpSetup, *mpSoilColumn, {}, false, {}, {}, false, {}};
        pile.logs = mvRecordLogs;
        pile.logsWhole = mbLogsWhole;
        pile.error = msUnwrittenReason;
        pile.fileName = msUnwrittenName;
        pile.fileDigest = msUnwrittenDigest;
        // Every held pile has a number: the boxes and Exit's choosers find it by it.
        pile.pileId = miPileId != 0 ? miPileId : ++miLastPileId;
        mvUnsavedPiles.push_back(std::move(pile));
    }
    miPileId = 0;
    mvRecordLogs.clear();
    mbLiveUnwritten = false;
    mbBound = false;
    msRecoveredLog.clear();
    mbLogsWhole = false;
    msUnwrittenReason.clear();
    msUnwrittenName.clear();
    msUnwrittenDigest.clear();
    return record;
}

void TKsWin_Graph::mfKeepEndedPile(bool samplesInFiles)
{
    mpEndedPile = std::make_unique<UnsavedPile>(UnsavedPile{
        clonePileRecord(*mpPileData), *mpSetup, *mpSoilColumn, {}, false, {}, {}, samplesInFiles, {}});
}

void TKsWin_Graph::mfPileWritten()
{
    // A pile the disk refused before is named where it went.
    if (!msUnwrittenName.isEmpty())
        mfSetStatusText(kTextHeldPileSaved, QFileInfo(mpPileData->mFilePath).fileName());
    mbLiveUnwritten = false;
    mpEndedPile.reset();
    mbBound = false;
    msRecoveredLog.clear();
    msUnwrittenReason.clear();
    msUnwrittenName.clear();
    msUnwrittenDigest.clear();
    // While the pile is recorded its log goes on.
    if (!mbRecordOpen)
        mfRemoveRecordLogs();
    // The piles held before may go to the disk now.
    mfRetryUnsavedPiles();
}

bool TKsWin_Graph::mfFinishLiveFiles()
{
    QString error;
    mfCloseLogWriter();
    const std::unique_ptr<TemporaryLog> log = std::move(mpLogWriter);
    // Written, the record's logs are gone with mfPileWritten.
    if (!mpPileData || mfWriteRecordFiles(&error))
        return true;
    // The record stays in memory, unsaved, and is written as it ended when
    // the disk takes it. The user learns why the files could not be written,
    // and where the samples are kept: in the log only when every one of them
    // reached it.
    mfSetSaved(false);
    if (!mpEndedPile && mbLiveUnwritten && !mbRecordOpen)
        mfKeepEndedPile(false);
    const auto joined = [](const QString& first, const QString& second) {
        return first.isEmpty() || second.isEmpty() ? first + second : first + QLatin1Char('\n') + second;
    };
    if (log && log->intact()) {
        mfTellPile(kPileKeptFlags, joined(QDir::toNativeSeparators(log->path()), error),
                   catalogueText(miLang, kTextPileKeptInLog), miPileId);
    } else if (log) {
        // A log never made was told when the record began.
        mfTellPile(kPileKeptFlags, log->created() ? joined(log->errorText(), error) : error,
                   catalogueText(miLang, kTextPileOnlyInMemory), miPileId);
    } else {
        // No log of this record now, as for a pile ended before, whose box
        // said where its samples are: the reason alone.
        mfTellPile(kPileKeptFlags, error, catalogueText(miLang, kTextSaveFailed), miPileId);
    }
    return false;
}

bool TKsWin_Graph::mfWriteRecordFiles(QString* error)
{
    // The description file, then (unless the record is a description file)
    // the press-in data file, which names the record. A record without a
    // name of its own takes the automatic name of its start time (or a free
    // one beside it); a bound record one beside the file it was read from;
    // a record read from a temporary log its log's name, or a free one
    // beside it. A retry takes the name of the attempt before while no file
    // has it, or while the record's own files still hold what they held
    // then, else a free one beside it.
    // An automatic name never replaces a file that has it already.
    const QString tried = msUnwrittenName;
    QString name = tried.isEmpty() ? QString() : retryPileFileName(tried, *mpPileData, msUnwrittenDigest);
    if (name.isEmpty())
        name = mfOwnFileName();
    if (name.isEmpty())
        name = mpPileData->mFilePath;
    if (mfWriteRecordFilesAs(name, error)) {
        msUnwrittenName.clear();
        msUnwrittenDigest.clear();
        // The boxes of the refused pile named the file it was to go to: a
        // file beside it is named in the box of where held piles went.
        if (!tried.isEmpty() && mpPileData->mFilePath != tried) {
            mvHeldPilesWritten << mpPileData->mFilePath;
            mfTellHeldPilesWritten();
        }
        return true;
    }
    // A refused write leaves the files under the name as they were.
    msUnwrittenName = name;
    msUnwrittenDigest = pileFilesDigest(name);
    if (error)
        msUnwrittenReason = *error;
    return false;
}

bool TKsWin_Graph::mfWriteRecordFilesAs(const QString& name, QString* error)
{
    if (mpEndedPile) {
        // A pile the disk refused at its end is written as it ended.
        if (!writeUnsavedPile(*mpEndedPile, name, error))
            return false;
        mpPileData->mFilePath = name;
        mfUpdateTitle(name);
        mfSetSaved(true);
        mfPileWritten();
        return true;
    }
    const QString before = mpPileData->mFilePath;
    mpPileData->mFilePath = name;
    const bool descriptionOnly = isDescriptionFileName(name);
    const auto writePild = [&](QString* reason) {
        return mfWritePild(name, mpPileData.get(), descriptionOnly, reason);
    };
    const auto writePilx = [&](QString* reason) {
        return descriptionOnly || mfWritePilx(name, mpPileData.get(), true, reason);
    };
    // Both files or neither: a description file alone would look like a pile.
    if (writeFilePair(pildFileName(name), writePild, writePilx, error))
        return true;
    mpPileData->mFilePath = before;
    return false;
}
