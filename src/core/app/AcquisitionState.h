// Where the live acquisition stands. The main window's acquisition control
// keeps it up to date; Exit and the windows read it, instead of working it
// out from which buttons happen to be enabled.
#pragma once

namespace talvero {

struct AcquisitionState {
    bool acquiring = false;    // a run is under way: started, and its stop not yet finished
    bool receiving = false;    // the main window's mReceiving: live data is requested
    bool pausing = false;      // the main window's mPausing: between piles, waiting for the data button
    bool stopping = false;     // the main window's mStopping: a stop was asked for
    bool dataReceived = false; // a live frame arrived in the running pile
    // The main window's mLocationReceived: the location was asked for since
    // the last live frame (or none came yet), so it is not asked again.
    bool locationReceived = true;
};

} // namespace talvero
