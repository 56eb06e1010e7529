// What the main window does with the settings window: which inputs stay
// usable while acquiring, and what a registration changes in the other
// windows.
#include "ui/app/KsWinMain.h"

#include "core/data/PInData.h"
#include "core/ppt/PptPasses.h"
#include "ui/app/KsWinStatus.h"
#include "ui/graph/KsWinGraph.h"
#include "ui/setup/KsWinSetup.h"
#include "ui/soil/KsWinPPTAnal.h"
#include "ui/widgets/KsBtn.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

using namespace talvero;

// Toggles the settings window's inputs as one group, and applies a registered change of settings
// to the current pile, the graph window, the estimation window and the status window.
// mfSetSetupInputsEnabled switches off every base and comparison open/clear button and the pile
// and soil entry fields. mfOnSettingsChanged rebuilds the pile's depth labels and the axes. It
// reloads compare data and reruns the estimation pass only when no acquisition is running.
void TKsWin_Main::mfSetSetupInputsEnabled(bool enabled)
{
    TKsWin_Setup& setup = *mSetup;
    for (TKsBtn* button : {setup.mkbOpenBase1, setup.mkbClearBase1, setup.mkbOpenBase2, setup.mkbClearBase2})
        button->SetEnabled(enabled);
    for (int i = 0; i < 5; ++i) {
        setup.mkbOpenComp[static_cast<std::size_t>(i)]->SetEnabled(enabled);
        setup.mkbClearComp[static_cast<std::size_t>(i)]->SetEnabled(enabled);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{
             setup.medPrInLen, setup.medPrInLenBox, setup.medPileWei, setup.medChuckWei, setup.medHoleOpeAlt,
             setup.medWatLv, setup.mcbPileName, setup.medPPODiam, setup.medPPThic, setup.medPPDep,
             setup.medPNumBit, setup.msgGSoilPPT, setup.edSoilStart, setup.edSoilEnd, setup.cbSoilName})
        w->setEnabled(enabled);
}

void TKsWin_Main::mfOnSettingsChanged()
{
    // Nothing happens unless the settings window exists and reports a registration.
    if (!mGraph || !mSetup || !mSetup->Registered())
        return;
    TPIn_Data* current = mGraph->mpPileData.get();
    if (current) {
        current->mStartDepth = mSetupData.StartDepth;
        current->BuildDepthLabels(current->mTimeLabels, 0);
        current->BuildDepthLabels(current->mWaterLabels, 1);
        // New depth labels mark the pile unsaved.
        mGraph->mfSetSaved(false);
        if (mSetup->BalloonState() == 2)
            current->ClearBalloons();
    }
    mGraph->mfUpdateLegendButtons();
    mGraph->mfUpdateTickSteps();
    mGraph->mfUpdateDepthRange();
    mPPTAnalyze->mfTimeAxisStep();
    mPPTAnalyze->mfSetScrollRange();
    // While acquiring, the compare data and the estimation pass are left alone, so only the axes
    // follow the new settings.
    if (!mAcquisition.acquiring)
        mGraph->mfLoadCompareData();
    mGraph->FormResize();
    if (current && !mAcquisition.acquiring) {
        runFullPptPass(PptPassCause::SettingsChanged, *current, mSetupData, mSoilColumn, *mGraph->mpGraph,
                       *mGraph->mpPPTGraph, mGraph->mvPPTValues);
        mPPTAnalyze->FormResize();
    }
    // Setting the status window's current mode again makes it rebuild for the new settings.
    mStatus->mfSetMode(mStatus->Mode());
}
