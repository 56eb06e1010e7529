// The settings window's estimation page: display units of the estimation
// graph, the tubular-pile panel and the grid of ground layers.
#include "ui/setup/KsWinSetup.h"

#include "core/platform/Catalogue.h"
#include "core/settings/SoilLayerGrid.h"
#include "core/settings/UnitScaleEntries.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

using namespace talvero;

namespace {

// The estimation graph shows the first three of its four stored units; the
// fourth keeps its scale.
constexpr int kShownPptUnits = 3;

// Returns the first selected top-level row, or -1 when none is selected.
int selectedUnitRow(const QTreeWidget* list)
{
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        if (list->topLevelItem(row)->isSelected())
            return row;
    }
    return -1;
}

} // namespace

void TKsWin_Setup::mfFillPPTUnitNames()
{
    // Rebuilt from scratch, so each call drops the current selection; new items are owned by the
    // tree.
    mlvUnitNamePPT->clear();
    // Only indices 0 to 2 of Units_PA are listed, so a row number here is also the index into
    // Units_PA.
    for (int i = 0; i < kShownPptUnits; ++i)
        new QTreeWidgetItem(mlvUnitNamePPT,
                            QStringList{mSetup.Units_PA[static_cast<std::size_t>(i)].GetLabel()});
}

void TKsWin_Setup::mlvUnitNamePPTSelectItem()
{
    // With no unit selected, the scale list keeps its current row.
    const int row = selectedUnitRow(mlvUnitNamePPT);
    if (row >= 0)
        mlbScalFactPPT->setCurrentRow(
            scaleEntryOfExponent(mSetup.Units_PA[static_cast<std::size_t>(row)].mExponent));
}

void TKsWin_Setup::mlbScalFactPPTClick(int entry)
{
    const int row = selectedUnitRow(mlvUnitNamePPT);
    // Ignored when no unit is selected or the clicked entry falls outside the kScaleEntries scale
    // rows.
    if (row < 0 || entry < 0 || entry >= kScaleEntries)
        return;
    mSetup.Units_PA[static_cast<std::size_t>(row)].mExponent = exponentOfScaleEntry(entry);
    // The label of a unit is rebuilt after its exponent changes. The refill clears the selection,
    // so the row is selected again, which in turn fires mlvUnitNamePPTSelectItem and sets the
    // scale row from the new exponent.
    mfFillPPTUnitNames();
    mlvUnitNamePPT->topLevelItem(row)->setSelected(true);
}

void TKsWin_Setup::mcbPileNameSelect(int index)
{
    // The tubular-pile panel shows only for the last entry of the pile list, which mfFillPPTPage
    // names as the tubular pile. An index of -1 hides it.
    mpnPPData->setVisible(index >= 0 && index == mcbPileName->count() - 1);
    // Called after the visibility change so the layout accounts for the panel being shown or
    // hidden.
    mfLayoutPPTAnal();
}

void TKsWin_Setup::mfShowSoilLayers()
{
    // Row 0 is the heading, so only the rows from 1 on are emptied.
    for (int row = 1; row < msgGSoilPPT->rowCount(); ++row) {
        for (int column = 0; column < msgGSoilPPT->columnCount(); ++column)
            msgGSoilPPT->setItem(row, column, nullptr);
    }
    const int layers = static_cast<int>(mSoilList.size());
    // The grid grows to one row per layer plus the heading but never shrinks. Example: 4 layers in
    // a 3-row grid give 5 rows, and leftover rows stay blank.
    if (layers >= msgGSoilPPT->rowCount())
        msgGSoilPPT->setRowCount(layers + 1);
    // The kind names are read from the soil combo so that each layer's kind index can be shown as
    // a name.
    QStringList kinds;
    for (int i = 0; i < cbSoilName->count(); ++i)
        kinds << cbSoilName->itemText(i);
    for (int i = 0; i < layers; ++i) {
        // Layer i goes in grid row i+1, below the heading.
        const std::array<QString, 3> texts = soilLayerRowTexts(mSoilList[i], kinds, mDecimalSep);
        for (int column = 0; column < 3; ++column)
            msgGSoilPPT->setItem(i + 1, column,
                                 new QTableWidgetItem(texts[static_cast<std::size_t>(column)]));
    }
}

void TKsWin_Setup::mbtAddClick()
{
    // The depths are read with the window's decimal separator; a text that does not parse gives
    // kNotADepth.
    const double start = readSoilDepth(edSoilStart->text(), mDecimalSep);
    const double end = readSoilDepth(edSoilEnd->text(), mDecimalSep);
    const SoilLayerCheck check = checkSoilLayer(start, end);
    if (!check.ok()) {
        QString names;
        // The message lists the failing boxes in brackets, start before end, followed by the
        // general invalid-entry text.
        if (check.startBad)
            names += catalogueText(mLangBase, 2560);
        if (check.endBad)
            names += catalogueText(mLangBase, 2561);
        mfShowInvalidMessage(QLatin1Char('[') + names + QLatin1Char(']') + catalogueText(mLangBase, 2450),
                             QString());
        // Depths that are numbers but out of order or range: the box to mend.
        if (start != kNotADepth && end != kNotADepth)
            (check.focusStart ? edSoilStart : edSoilEnd)->setFocus();
        return;
    }
    // A kind index outside SOIL_ITEM, including -1 for an empty combo, gives the layer a parameter
    // of 0.0.
    const int kind = cbSoilName->currentIndex();
    const double parameter = kind >= 0 && kind < static_cast<int>(mpSetup->SOIL_ITEM.size())
                                 ? mpSetup->SOIL_ITEM[static_cast<std::size_t>(kind)]
                                 : 0.0;
    const Soil_Data layer = makeSoilLayer(start, end, kind, parameter);
    // A layer that overlaps existing ones needs the user's Yes. The default answer No abandons the
    // add and keeps the boxes as typed.
    if (!overlappingLayers(mSoilList, layer.Top, layer.Bottom).isEmpty()
        && !mfConfirm(catalogueText(mLangBase, 2260), QString()))
        return;
    insertSoilLayer(mSoilList, layer);
    mfShowSoilLayers();
    // After an add the kind returns to the first entry, and the start box takes the old end so the
    // next layer continues below. Example: adding 0.00 to 2.50 leaves 2.50 in the start box and an
    // empty end box.
    cbSoilName->setCurrentIndex(0);
    edSoilStart->setText(edSoilEnd->text());
    edSoilEnd->clear();
}

void TKsWin_Setup::mbtDeleteClick()
{
    // Grid rows are one-based over the layers because row 0 is the heading.
    const int row = msgGSoilPPT->currentRow();
    // A row below the layers deletes nothing; the grid is shown again all the same.
    static_cast<void>(deleteSoilLayerOfRow(mSoilList, row));
    // The grid is refreshed and Delete re-evaluated for the same row, since the row may now be
    // past the last layer.
    mfShowSoilLayers();
    mbtDelete->setEnabled(
        isSoilDeleteUsable(static_cast<int>(mSoilList.size()), row, edSoilStart->isEnabled()));
}

void TKsWin_Setup::msgGSoilPPTSelectCell(int row)
{
    // Delete is usable only per isSoilDeleteUsable, which also depends on the soil boxes being
    // enabled.
    mbtDelete->setEnabled(
        isSoilDeleteUsable(static_cast<int>(mSoilList.size()), row, edSoilStart->isEnabled()));
}

void TKsWin_Setup::edSoilDataChange(QLineEdit* box)
{
    // The depth text is cut to what checkSoilDepthText keeps. The text is set only when it
    // changed, which keeps the textChanged signal this raises from recursing without end.
    const QString kept = checkSoilDepthText(box->text(), mDecimalSep);
    if (kept != box->text()) {
        box->setText(kept);
        box->setCursorPosition(static_cast<int>(kept.size()));
    }
    // Add is offered from both boxes' texts and the enabled state of the start box.
    mbtAdd->setEnabled(isSoilAddUsable(edSoilStart->text(), edSoilEnd->text(), edSoilStart->isEnabled()));
}

void TKsWin_Setup::cbSoilKeyDown()
{
    // Enter on the kind does nothing until both depths hold text.
    if (edSoilStart->text().isEmpty() || edSoilEnd->text().isEmpty())
        return;
    mbtAddClick();
    // Focus goes to the end box, because a successful add has already copied the old end into the
    // start box.
    edSoilEnd->setFocus();
    // Grid row equal to the layer count is the last layer, because row 0 is the heading. This runs
    // whether or not the add was accepted.
    if (!mSoilList.isEmpty())
        msgGSoilPPT->setCurrentCell(static_cast<int>(mSoilList.size()), 0);
}
