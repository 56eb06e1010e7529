// The auger-torque estimation: two SPT-N profiles from the auger's torque,
// speed and press-in force, averaged over the half metre above each
// centimetre: a power law of penetration per revolution, and drilling
// energy per depth.
#pragma once

class TDraw_Graph;
class TPIn_Data;
class TPIn_Histogram;
struct TNVOXSetup;

// Empties the estimation lines 706 to 709 and 714 of the PPT surface, then
// appends the power-method estimate to the soil column's block 2 and the
// drilling-energy estimate to block 3.
void mfCalcPPTLines(const TPIn_Data& record, const TNVOXSetup& settings, TDraw_Graph& pptGraph,
                    TPIn_Histogram& soil);
