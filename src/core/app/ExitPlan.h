// What the Exit command does, decided from the acquisition flags. A pile
// whose data arrived is never closed away unsaved: it is stopped and saved as
// the end of a pile saves it before the program closes. Whatever the plan,
// the machine is told to stop its live data when the link ends at the close.
#pragma once

#include "core/app/AcquisitionState.h"

namespace talvero {

enum class ExitAnswer {
    None,
    Yes,
    No,
    Other
};

struct ExitPlan {
    bool ask = false;              // ask "Receiving data.Do you want to quit the application?"
    bool stopAcquisition = false;  // click the Stop button now (a pile is being recorded)
    bool suppressEndPopup = false; // the graph window shows no end-of-acquisition popup
    bool saveRecord = false;       // save the current record as at the end of a pile
    bool close = false;            // allow the close and close the main window
};

// The plan before any question is asked; when it says Ask, call again with
// the user's answer and the flags as they stand when it comes: Yes then
// closes whatever happened meanwhile, stopping and saving what runs.
ExitPlan planExit(const AcquisitionState& flags, ExitAnswer answer = ExitAnswer::None);

} // namespace talvero
