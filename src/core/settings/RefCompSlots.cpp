/*
 * Keeps the file lists of the reference and comparison rows free of gaps: rows are 1-based, and
 * clearing a row moves the later files up one.
 */
#include "core/settings/RefCompSlots.h"

namespace talvero {

bool putFileInRow(QStringList& files, int row, const QString& path)
{
    // Example with two files: rows 1 to 3 are accepted, with row 3 appending, while rows 0 and 4
    // are refused.
    if (row < 1 || row > files.size() + 1)
        return false;
    if (row == files.size() + 1)
        files.append(path);
    else
        files[row - 1] = path;
    return true;
}

void clearComparisonRow(QStringList& files, int row)
{
    if (row >= 1 && row <= files.size())
        files.removeAt(row - 1);
}

void clearReferenceRow(QStringList& files, std::array<AlertRowState, kReferenceRows>& alerts, int row)
{
    if (row >= 1 && row <= files.size())
        files.removeAt(row - 1);
    if (row == 1)
        alerts[0] = alerts[1];
    alerts[1] = {false, QStringLiteral("0"), QStringLiteral("0")};
}

} // namespace talvero
