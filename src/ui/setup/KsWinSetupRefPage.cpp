// The settings window's reference and comparison data page: Open and Clear
// of the file rows and the display of long paths.
#include "ui/setup/KsWinSetup.h"

#include "core/settings/RefCompSlots.h"
#include "ui/widgets/KsBtn.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

using namespace talvero;

namespace {

// Which list and row (1-based) a button of the page stands for.
struct FileRow {
    bool reference = false;
    int row = 0;
};

FileRow fileRowOf(const TKsWin_Setup& w, const TKsBtn* button)
{
    if (button == w.mkbOpenBase1 || button == w.mkbClearBase1)
        return {true, 1};
    if (button == w.mkbOpenBase2 || button == w.mkbClearBase2)
        return {true, 2};
    for (int i = 0; i < kComparisonRows; ++i) {
        if (button == w.mkbOpenComp[i] || button == w.mkbClearComp[i])
            return {false, i + 1};
    }
    return {};
}

} // namespace

void TKsWin_Setup::mfOpenClick(TKsBtn* sender)
{
    const FileRow slot = fileRowOf(*this, sender);
    if (slot.row == 0)
        return;
    const QString path = mDialogs.openFileName(this, modOpen);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // A row below the first empty one is never usable, so a refusal changes
    // nothing the page shows.
    static_cast<void>(putFileInRow(slot.reference ? mBaseFiles : mCompFiles, slot.row, path));
    mfFillRefCompPage();
    mfShowPathEnds();
}

void TKsWin_Setup::mfClearClick(TKsBtn* sender)
{
    const FileRow slot = fileRowOf(*this, sender);
    if (slot.row == 0)
        return;
    if (!slot.reference) {
        clearComparisonRow(mCompFiles, slot.row);
    } else {
        std::array<AlertRowState, kReferenceRows> alerts{
            AlertRowState{mkcAlert1->IsDown(), medAlert1P->text(), medAlert1T->text()},
            AlertRowState{mkcAlert2->IsDown(), medAlert2P->text(), medAlert2T->text()}};
        clearReferenceRow(mBaseFiles, alerts, slot.row);
        mSetup.BaseA[0] = alerts[0].on;
        mSetup.BaseA[1] = alerts[1].on;
        medAlert1P->setText(alerts[0].force);
        medAlert1T->setText(alerts[0].torque);
        medAlert2P->setText(alerts[1].force);
        medAlert2T->setText(alerts[1].torque);
    }
    mfFillRefCompPage();
    mfShowPathEnds();
}

void TKsWin_Setup::mfAlertSwitchClick(TKsBtn* sender)
{
    if (sender == mkcAlert1 || sender == mkcAlert2)
        mSetup.BaseA[sender == mkcAlert1 ? 0 : 1] = sender->IsDown();
}

void TKsWin_Setup::mfShowPathEnd(QLineEdit* box)
{
    Label1->setFont(box->font());
    Label1->setText(box->text());
    const int width = Label1->fontMetrics().horizontalAdvance(box->text());
    box->setCursorPosition(width < box->contentsRect().width() ? 0 : static_cast<int>(box->text().size()));
}

void TKsWin_Setup::mfShowPathEnds()
{
    for (QLineEdit* box :
         {medBasePath1, medBasePath2, medCompPath1, medCompPath2, medCompPath3, medCompPath4, medCompPath5})
        mfShowPathEnd(box);
}
