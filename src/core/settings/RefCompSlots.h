// The file rows of the reference and comparison data page: two reference
// rows, each with an alert line, and five comparison rows, filled from the
// top without gaps.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace talvero {

inline constexpr int kReferenceRows = 2;
inline constexpr int kComparisonRows = 5;

// An alert line as the page shows it: the switch and the texts of its two
// margin boxes (press-in force, torque).
struct AlertRowState {
    bool on = false;
    QString force;
    QString torque;

    bool operator==(const AlertRowState&) const = default;
};

// Puts a chosen file into row `row` (1-based) of a list: a filled row is
// replaced, the first empty row below the filled ones takes it; a row further
// down is refused so that the list never holds a gap. False when nothing
// changed.
[[nodiscard]] bool putFileInRow(QStringList& files, int row, const QString& path);

// Clears comparison row `row` (1-based): the rows below move up one.
void clearComparisonRow(QStringList& files, int row);

// Clears reference row `row` (1-based): the second file moves up when the
// first is cleared, and with it its alert line; alert line 2 is then off
// with margins "0". A row without a file still resets the alert lines.
void clearReferenceRow(QStringList& files, std::array<AlertRowState, kReferenceRows>& alerts, int row);

} // namespace talvero
