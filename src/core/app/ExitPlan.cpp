#include "core/app/ExitPlan.h"

namespace talvero {

ExitPlan planExit(const AcquisitionState& flags, ExitAnswer answer)
{
    ExitPlan plan;
    // No keeps the program open however things stand; any other answer but
    // Yes closes it as it is.
    if (answer == ExitAnswer::No)
        return plan;
    if (answer == ExitAnswer::Other) {
        plan.close = true;
        return plan;
    }
    if (!flags.acquiring) {
        plan.close = true;
        return plan;
    }
    if (!flags.receiving || flags.pausing || flags.stopping) {
        // Between piles or already stopping: the record of a pile that is
        // still being stopped is saved here rather than left to the
        // asynchronous stop, which would not run once the window is gone.
        // The machine is told to stop as the link ends at the close, after
        // the questions about the piles: one answered Cancel leaves the
        // program acquiring as it was.
        plan.saveRecord = true;
        plan.close = true;
        return plan;
    }
    if (!flags.dataReceived) {
        plan.close = true;
        return plan;
    }
    if (answer == ExitAnswer::None) {
        plan.ask = true;
        return plan;
    }
    plan.suppressEndPopup = true;
    plan.stopAcquisition = true;
    plan.saveRecord = true;
    plan.close = true;
    return plan;
}

} // namespace talvero
