// The two lists of the machine status panel, built in their fixed order with
// captions in a language and item ids from the settings record's master
// lists; the live decoding fills them by position.
#pragma once

#include "core/data/StsData.h"

#include <QList>
#include <QString>

namespace talvero {

// Unit texts as the lists hold them; the two-line units break with CR LF.
inline const QString kUnitDegree = QStringLiteral("°");
inline const QString kUnitLitresPerMinute = QStringLiteral("L/\r\nmin");
inline const QString kUnitMetresPerMinute = QStringLiteral("m/\r\nmin");

// Empties the list and appends the 28 set-value items: press-in mode,
// operation mode, auto mode and auto extraction mode, then the items of
// master positions 0 to 23 of setItems.
void buildSetSts(StatusList& list, int languageBase, const QList<int>& setItems);

// Empties the list and appends the 32 current-value items: elapsed time,
// depth and the two inclinations, then the items of master positions 0 to 27
// of nowItems.
void buildNowSts(StatusList& list, int languageBase, const QList<int>& nowItems);

} // namespace talvero
