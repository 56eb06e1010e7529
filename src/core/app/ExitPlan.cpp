#include "core/app/ExitPlan.h"

TExitPlan PlanExit(const TExitFlags& flags, TExitAnswer answer)
{
    TExitPlan plan;
    if (!flags.Acquiring) {
        plan.Close = true;
        return plan;
    }
    if (!flags.Receiving || flags.Pausing || flags.Stopping) {
        // Between piles or already stopping: the record of a pile that is
        // still being stopped is saved here rather than left to the
        // asynchronous stop, which would not run once the window is gone.
        plan.StopAcquisition = true;
        plan.SaveRecord = true;
        plan.Close = true;
        return plan;
    }
    if (!flags.DataReceived) {
        plan.Close = true;
        return plan;
    }
    switch (answer) {
    case TExitAnswer::None:
        plan.Ask = true;
        return plan;
    case TExitAnswer::Yes:
        plan.SuppressEndPopup = true;
        plan.StopAcquisition = true;
        plan.SaveRecord = true;
        plan.Close = true;
        return plan;
    case TExitAnswer::No:
        return plan;
    case TExitAnswer::Other:
        plan.Close = true;
        return plan;
    }
    return plan;
}
