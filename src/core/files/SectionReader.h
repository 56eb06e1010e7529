// Reader of the sectioned press-in data files: the current layout (.pilx,
// .pild) and the older data modes 0, 1, 2 and 10. Each pile of an older file
// is written out next to it as a current .pilx file.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class TPIn_Data;
class TPIn_Histogram;
struct TNVOXSetup;

namespace talvero {

// Writes one pile of an older file as a current file at the given name.
using PilxWriteFn = std::function<bool(const QString& fileName, TPIn_Data& record)>;

struct SectionReadHooks {
    // Polled before each line and before each pile is written; true ends the
    // read with false and writes no further pile.
    std::function<bool()> cancelled;
    // Called every 1000 lines and after each pile written, so that the user
    // interface stays alive.
    std::function<void()> yield;
    // Writes one pile of an older file as a current file. Unset: mfWritePilx
    // with the settings and the soil column of the read.
    PilxWriteFn writePilx;
    // Piles written so far and piles to write: told before the first pile is
    // written and after each one, for a progress box that counts piles.
    std::function<void(int written, int total)> pilesWritten;
    // Told once, before the first pile is written, when the folder of the
    // given name cannot be written: the folder the piles go to instead.
    std::function<void(const QString& folder)> writingElsewhere;
    // Told when a file of the current layout ends before its last section
    // (a file cut short): the read keeps what it read and counts as true.
    std::function<void()> cutShort;
    // Told when the read meets damage (a line that cannot be read, a file
    // cut short, a file that ends inside a section that must be closed):
    // the line (from 1) where reading stopped, the cut line itself when the
    // file ends inside it; 0 when the file could not be read at all.
    std::function<void(long long line)> stoppedAt;
};

// The name of the n-th pile (from 1) written out of an older file.
QString numberedPilxName(const QString& givenName, int n);

// The name after which the piles of an older file are named: the given name
// when a file can be created in its folder, else the same file name in the
// documents folder's Data folder (created when missing), so that a file on a
// read-only medium can still be converted.
QString writableGivenName(const QString& givenName);

} // namespace talvero

// Reads fileToRead (from DetectPressInFormat) into the record in the slot,
// the settings and the soil column. The given name is the one the user
// chose; written piles are named after it ("A.pil" gives A_P01.pilx, ...).
// The write-out flag decides whether the display units are read. On return
// the slot holds the last pile read. False when the file cannot be read, a
// value is damaged, a converted pile cannot be written, the read was
// cancelled, or a file of an older layout ends inside a section that must be
// closed. A file of the current layout ends with its borehole log's end
// marker; one that ends before it was cut short: its rows are read up to the
// last whole line, the totals of its head (time and depth of the last sample,
// water) become those of the rows read, hooks.cutShort is told and the
// result is true. A damaged file is only read: no pile of it is written
// (its record takes the given name), so a file cut short or ending inside a
// section never leaves a converted copy that looks whole. Piles written
// before a cancel or a failure of a later write stay written.
[[nodiscard]] bool mfReadSectionFormat(const QString& fileToRead, int dataMode, int formatVersion,
                                       TNVOXSetup& settings, TPIn_Histogram& soil,
                                       std::unique_ptr<TPIn_Data>& slot, const QString& givenName,
                                       bool writeOut, const talvero::SectionReadHooks& hooks = {});
