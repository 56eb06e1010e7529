// What the Exit command does, decided from the acquisition flags. A pile
// whose data arrived is never closed away unsaved: it is stopped and saved as
// the end of a pile saves it before the program closes.
#pragma once

struct TExitFlags {
    bool Acquiring;    // the graph window's Stop button is enabled (state 3)
    bool Receiving;    // mReceiving
    bool Pausing;      // mPausing
    bool Stopping;     // mStopping
    bool DataReceived; // a live frame arrived in the running pile
};

enum class TExitAnswer { None, Yes, No, Other };

struct TExitPlan {
    bool Ask = false;               // ask "Receiving data.Do you want to quit the application?"
    bool StopAcquisition = false;   // click the Stop button
    bool SuppressEndPopup = false;  // the graph window shows no end-of-acquisition popup
    bool SaveRecord = false;        // save the current record as at the end of a pile
    bool Close = false;             // allow the close and close the main window
};

// The plan before any question is asked; when it says Ask, call again with
// the user's answer.
TExitPlan PlanExit(const TExitFlags& flags, TExitAnswer answer = TExitAnswer::None);
