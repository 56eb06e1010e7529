// The graph window's drop menu: which of its commands the link and the
// current record allow, and where the pointer may leave it open.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

namespace talvero {

// Open, Save as, Initialize and Print are always offered.
struct DropMenuEnables {
    bool download = false; // a USB or relay link is up
    bool save = false;     // the current record's file exists, or it has a name of its own to take
    bool binding = false;  // ... and is a press-in data file (.pilx)

    bool operator==(const DropMenuEnables&) const = default;
};

// linkMode: 0 none, 1 USB, 2 relay, 3 COM. recordFile: the current record's
// file name, null when there is no current record. ownName: the record is in
// no file yet but Save knows the name it takes (a pile read from a temporary
// log, a pile recorded live whose files could not be written).
DropMenuEnables dropMenuEnables(int linkMode, const QString* recordFile, bool ownName = false);

// Whether the point lies strictly inside the rectangle (its edges are
// outside): leaving the drop panel closes it unless the pointer went onto one
// of its buttons.
bool strictlyInside(const QRect& rect, const QPoint& point);

} // namespace talvero
