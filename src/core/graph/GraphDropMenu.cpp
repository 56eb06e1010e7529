/*
 * Computes the drop menu's enables from the link and the record file, and a strict
 * point-in-rectangle test.
 */
#include "core/graph/GraphDropMenu.h"

#include <QFileInfo>

namespace talvero {

namespace {

constexpr int kLinkUsb = 1;
constexpr int kLinkRelay = 2;

} // namespace

DropMenuEnables dropMenuEnables(int linkMode, const QString* recordFile, bool ownName)
{
    DropMenuEnables enables;
    enables.download = linkMode == kLinkUsb || linkMode == kLinkRelay;
    const bool fileExists = recordFile != nullptr && !recordFile->isEmpty() && QFileInfo::exists(*recordFile);
    // ownName counts only when there is a current record: a null recordFile disables Save whatever
    // ownName says.
    enables.save = fileExists || (recordFile != nullptr && ownName);
    enables.binding = fileExists && recordFile->toUpper().endsWith(QLatin1String(".PILX"));
    return enables;
}

bool strictlyInside(const QRect& rect, const QPoint& point)
{
    // left + width is one past QRect::right(), so the right-most pixel column and the bottom pixel
    // row still count as inside.
    return rect.left() < point.x() && point.x() < rect.left() + rect.width() && rect.top() < point.y()
           && point.y() < rect.top() + rect.height();
}

} // namespace talvero
