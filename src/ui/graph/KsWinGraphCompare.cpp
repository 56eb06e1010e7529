// The graph window's reference and comparison piles: loading their files
// into their records and lines, and making a comparison pile a reference
// pile by a long press on its line button.
#include "ui/graph/KsWinGraph.h"

#include "core/app/MsgBoxLayout.h"
#include "core/data/PInData.h"
#include "core/graph/CompareData.h"
#include "core/platform/Catalogue.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"

using namespace talvero;

namespace {

constexpr int kTextOpeningFile = 2001; // "Opening the file. %d"
// "Do you want to extract a Comparison Data as reference line?"
constexpr int kTextExtractReference = 680;
constexpr unsigned kProgressFlags = KS_MSG_INFO;                                // 1024
constexpr unsigned kExtractToLine1 = KS_MSG_INFO | KS_MSG_REF1 | KS_MSG_CANCEL; // 1058
constexpr unsigned kExtractToLine1Or2 = kExtractToLine1 | KS_MSG_REF2;          // 1122
constexpr int kAnswerLine1 = KS_RESULT_YES;                                     // "REF. Line1"
constexpr int kAnswerLine2 = KS_RESULT_NO;                                      // "REF. Line2"

} // namespace

void TKsWin_Graph::mfLoadCompareData()
{
    // The settings and borehole logs stored in these files go here and are
    // dropped with them.
    TNVOXSetup scratchSettings;
    scratchSettings.SetDefault(0);
    TPIn_Histogram scratchSoil;
    std::unique_ptr<TKsWin_Msg> box;

    CompareLoadHooks hooks;
    hooks.read = [&](const QString& fileName, std::unique_ptr<TPIn_Data>& record) {
        return mfLoadFile(fileName, scratchSettings, scratchSoil, record, false);
    };
    hooks.progress = [&](int number) {
        if (!box) {
            box = std::make_unique<TKsWin_Msg>(this, false, nullptr);
            box->mfSetLanguage(miLang);
        }
        mfMsgBox(
            box.get(), kProgressFlags, QString(),
            catalogueText(miLang, kTextOpeningFile).replace(QStringLiteral("%d"), QString::number(number)));
    };
    loadCompareData(*mpSetup, *mpGraph, hooks);
    if (box)
        box->hide();
}

void TKsWin_Graph::mfAddReferenceLine(TDraw_Line& line, int itemId, const TPIn_Data& record)
{
    addReferenceLine(line, itemId, record);
}

void TKsWin_Graph::mfCompareButtonUp(TKsBtn* sender)
{
    if (!mbCompareEnabled || sender == nullptr)
        return;
    const int k = comparisonCaptionNumber(sender->Caption(), miLang);
    if (k == 0)
        return;
    // A short press toggles the line as usual; only a long one gets here.
    if (!sender->ToggleMode || !sender->TimedToggle || !sender->LongPress)
        return;
    if (mpSetup->CompData.size() < k)
        return;

    const QStringList references = pileFileNames(mpSetup->BaseData);
    const unsigned flags = references.isEmpty() ? kExtractToLine1 : kExtractToLine1Or2;
    const int answer = mfMsgBox(nullptr, flags, QString(), catalogueText(miLang, kTextExtractReference));
    int target = 0;
    if (answer == kAnswerLine1)
        target = 0;
    else if (answer == kAnswerLine2 && !references.isEmpty())
        target = 1;
    else
        return;

    QStringList comparisons = pileFileNames(mpSetup->CompData);
    const QStringList newReferences = referencesAfterExtract(references, comparisons.at(k - 1), target);
    comparisons.removeAt(k - 1);
    // Both lists are read again from their files.
    mpSetup->BaseData = namedPiles(newReferences);
    mpSetup->CompData = namedPiles(comparisons);
    mfLoadCompareData();
    FormResize();
}
