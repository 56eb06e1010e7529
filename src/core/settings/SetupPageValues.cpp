/*
 * String rules of the settings pages that need no widget.
 */
#include "core/settings/SetupPageValues.h"

namespace talvero {

QStringList comboHistory(const QStringList& items, const QString& currentText)
{
    QStringList history = items;
    if (!items.contains(currentText))
        history.append(currentText);
    return history;
}

bool isInitialDepthEditable(const QString& pileFilePath)
{
    // A path of exactly "0" is editable, as is any path that does not end in ".PILD" after
    // upper-casing.
    return pileFilePath == QStringLiteral("0") || !pileFilePath.toUpper().endsWith(QStringLiteral(".PILD"));
}

int pileNameIndex(const QStringList& names, const QString& storedName, const QStringList& tubularNames)
{
    const qsizetype index = names.indexOf(storedName);
    if (index >= 0)
        return static_cast<int>(index);
    // A tubular name maps to the last index only when the list is not empty.
    if (!names.isEmpty() && tubularNames.contains(storedName))
        return static_cast<int>(names.size() - 1);
    return -1;
}

} // namespace talvero
