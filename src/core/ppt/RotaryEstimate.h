// The rotary estimation for a tubular pile driven with rotation: the work
// that the chuck's torque, speed and force do on the ground, summed per depth
// step and compared with the energy of a standard penetration test.
#pragma once

#include <vector>

class TPIn_Data;
class TPIn_Histogram;
class TPIn_Unit;
struct TNVOXSetup;

// Work of one sample step from torque T, rotation speed Nr (per minute), time
// step dt (s), depth step dz (m), force F, soil and press-in lengths Ls and
// Lp (m) and the ground angle theta (radians), with the pile geometry of the
// settings. 0 when the pile did not advance, when the pile pushes no work
// into the ground, and when degenerate geometry leaves no finite work.
double mfPowerMethodN(const TNVOXSetup& settings, double T, double Nr, double dt, double dz, double F,
                      double Ls, double Lp, double theta);

// SPT-N of one depth step of length dz (m) from its summed work Wk.
double mfMwdMethodN(const TNVOXSetup& settings, double Wk, double Ls, double Lp, double dz);

// Recomputes the step works of the whole record into mvPPTValues and the soil
// column's block 4 from them. Only for the tubular pile; a tubular pile
// without pipe data, ground layers or a depth step gets an empty block 4.
void mfCalcRotaryPPT(const TPIn_Data& record, const TNVOXSetup& settings, TPIn_Histogram& soil,
                     std::vector<double>& mvPPTValues);

// Adds the newest live sample to mvPPTValues (begun anew when there is no
// previous sample) and rebuilds block 4 from them.
void mfCalcRotaryPPTLive(const TPIn_Unit& newest, const TPIn_Unit* previous, const TNVOXSetup& settings,
                         TPIn_Histogram& soil, std::vector<double>& mvPPTValues);
