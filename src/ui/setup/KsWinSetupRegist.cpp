// The working copy of the settings window: taken at showing, shown in the
// pages, checked and written back at registration, abandoned by Cancel.
#include "ui/setup/KsWinSetup.h"

#include "core/app/MsgBoxLayout.h"
#include "core/data/PInData.h"
#include "core/platform/Catalogue.h"
#include "core/settings/SetupEntries.h"
#include "ui/graph/KsWinGraph.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace talvero;

namespace {

// Catalogue text asking whether to go on when the balloons must be rearranged (mBalloonState 2).
constexpr int kTextRearrange = 2065;
// Index in the pile combo that mfFillPPTPage selects for a tubular name in any language, and that
// triggers SetPipePile on write back.
constexpr int kPipePileIndex = 16;
// The result of mfShowModal that mfConfirm counts as Yes.
constexpr int kAnswerYes = 6;
// Tab indices of mpgSetupPage that mfBuildInvalidMessage switches to when a page fails its check.
constexpr int kPageGraph = 0;
constexpr int kPageRefComp = 2;
constexpr int kPageProject = 3;
constexpr int kPagePpt = 5;

// The decimal text of an integer, as the range boxes show it.
QString integerText(int value)
{
    // Plain decimal digits without grouping, so the range boxes read back with parseSetupInteger.
    return QString::number(value);
}

// Shows a path with its end in view.
void showPath(QLineEdit* box, const QString& path)
{
    box->setText(path);
    // With the cursor at the end, a long path shows its file name rather than its drive.
    box->setCursorPosition(path.size());
}

} // namespace

void TKsWin_Setup::FormShow()
{
    // All editing works on this copy; the shared settings change only in mfWriteBack, so Cancel
    // needs to undo only the colours of the shared lines.
    mSetup = *mpSetup;

    // The Open and Clear rows work on plain path lists, and mfWriteBack turns them back into
    // records.
    mBaseFiles.clear();
    for (const auto& record : mSetup.BaseData)
        mBaseFiles << record->mFilePath;
    medAlert1P->setText(integerText(mSetup.BaseAL[0].AL1));
    medAlert1T->setText(integerText(mSetup.BaseAL[0].AL2));
    medAlert2P->setText(integerText(mSetup.BaseAL[1].AL1));
    medAlert2T->setText(integerText(mSetup.BaseAL[1].AL2));
    mCompFiles.clear();
    for (const auto& record : mSetup.CompData)
        mCompFiles << record->mFilePath;
    // Add starts usable only if both soil depth boxes already hold text and the start box is
    // enabled.
    mbtAdd->setEnabled(!edSoilStart->text().isEmpty() && !edSoilEnd->text().isEmpty()
                       && edSoilStart->isEnabled());

    // The pages are filled from mSetup, except where a fill reads mpSetup itself.
    mfFillGraphPage();
    mfFillGraphLists();
    mfFillRefCompPage();
    mfFillProjectPage();
    mfFillStatusLists();
    // Must come before the Delete state below, because it loads mSoilList from the shared
    // settings.
    mfFillPPTPage();
    // Row 0 of the grid is its heading.
    mbtDelete->setEnabled(mSoilList.size() >= msgGSoilPPT->currentRow() && msgGSoilPPT->currentRow() >= 1
                          && edSoilStart->isEnabled());

    // Stays false unless mfRegist completes, so closing the window any other way counts as not
    // registered.
    mRegistered = false;
    // FormResize runs first so that mfShowPathEnds measures the boxes at their final widths.
    FormResize();
    mfShowPathEnds();
}

void TKsWin_Setup::mfFillGraphPage()
{
    // The vertical range is stored in hundredths and shown as whole units; integer division drops
    // the remainder. Example: YSt 5050 shows "50", which is written back as 5000.
    mfSelectComboText(mcbVertAxisST, integerText(mSetup.YSt / 100));
    mfSelectComboText(mcbVertAxisED, integerText(mSetup.YEn / 100));
    mcbHoriAxisItemST->setEditText(integerText(mSetup.XSt_It));
    mcbHoriAxisItemED->setEditText(integerText(mSetup.XEn_It));
    mcbHoriAxisCmpPST->setEditText(integerText(mSetup.XSt_CA));
    mcbHoriAxisCmpPED->setEditText(integerText(mSetup.XEn_CA));
    mcbHoriAxisCmpTST->setEditText(integerText(mSetup.XSt_CB));
    mcbHoriAxisCmpTED->setEditText(integerText(mSetup.XEn_CB));
    mfSetChecked(mkcAutoScr, mSetup.AutoScr);
    mfSetChecked(mkcAutoRng, mSetup.AutoRng);
    mfSetChecked(mkcAverage, mSetup.Average);
    // The sample count can be edited only while averaging is on.
    mcbSampCnt->setEnabled(mSetup.Average);
    mcbSampCnt->setEditText(integerText(mSetup.SampNum));
    // The two width switches act as a pair: stored width 1 is thin and any other width is thick.
    // Write back stores 1 or 2.
    mfSetChecked(mkcThinWidth, mSetup.LineWidth == 1);
    mfSetChecked(mkcThickWidth, mSetup.LineWidth != 1);
    mfFillUnitNames();
}

void TKsWin_Setup::mfFillGraphLists()
{
    // The colours are taken from the shared settings (mpSetup), not from the copy.
    // mfRestoreColours puts them back by position.
    mfFillGraphListRows();
    // Cancel gives the shared lines these colours back.
    mItmColors.clear();
    for (const auto& line : mpSetup->LinesI)
        mItmColors << line->mColour;
    mCmpColors.clear();
    for (const auto& line : mpSetup->LinesC)
        mCmpColors << line->mColour;
}

void TKsWin_Setup::mfFillRefCompPage()
{
    const bool edit = mDataEdit;
    // The first reference row can always be used while data editing is allowed; later rows depend
    // on the rows before them.
    mkbOpenBase1->SetEnabled(edit);
    mkbClearBase1->SetEnabled(edit);
    const std::array<QLineEdit*, 2> basePaths{medBasePath1, medBasePath2};
    const std::array<TKsBtn*, 2> alerts{mkcAlert1, mkcAlert2};
    const std::array<QLabel*, 2> alertLabels{mlbAlert1, mlbAlert2};
    const int references = static_cast<int>(mBaseFiles.size());
    for (int k = 1; k <= 2; ++k) {
        const bool used = k <= references;
        // Each alert switch is usable only for a reference row that holds a file.
        alerts[k - 1]->SetEnabled(used && edit);
        alertLabels[k - 1]->setEnabled(used && edit);
        if (used)
            showPath(basePaths[k - 1], mBaseFiles[k - 1]);
        else
            basePaths[k - 1]->clear();
        // The second reference row's buttons follow whether the first row holds a file.
        if (k == 1) {
            mkbOpenBase2->SetEnabled(used && edit);
            mkbClearBase2->SetEnabled(used && edit);
        }
        mfSetChecked(alerts[k - 1], mSetup.BaseA[k - 1]);
        // The alert margins can be edited only while their alert is on and data editing is
        // allowed.
        const bool values = mSetup.BaseA[k - 1] && edit;
        for (QLineEdit* box :
             k == 1 ? std::array{medAlert1P, medAlert1T} : std::array{medAlert2P, medAlert2T})
            box->setEnabled(values);
    }

    mkbOpenComp[0]->SetEnabled(edit);
    mkbClearComp[0]->SetEnabled(edit);
    const std::array<QLineEdit*, 5> compPaths{medCompPath1, medCompPath2, medCompPath3, medCompPath4,
                                              medCompPath5};
    // Row k's file enables the buttons of row k+1. The first empty row keeps the state given by
    // the row before it, and later rows are disabled. Example: with 2 files, rows 1 to 3 are
    // usable and rows 4 and 5 are disabled; with 0 files, only row 1 is usable.
    const int comparisons = static_cast<int>(mCompFiles.size());
    for (int k = 1; k <= 5; ++k) {
        if (k <= comparisons) {
            showPath(compPaths[k - 1], mCompFiles[k - 1]);
            // No row follows the fifth, so the guard keeps the index inside the five buttons.
            if (k < 5) {
                mkbOpenComp[k]->SetEnabled(edit);
                mkbClearComp[k]->SetEnabled(edit);
            }
        } else {
            compPaths[k - 1]->clear();
            // Row 1 keeps its always-usable state from above, and the first empty row keeps the
            // state the previous filled row gave it.
            if (k > 1 && k != comparisons + 1) {
                mkbOpenComp[k - 1]->SetEnabled(false);
                mkbClearComp[k - 1]->SetEnabled(false);
            }
        }
    }
}

void TKsWin_Setup::mfFillProjectPage()
{
    mcbPjName->setEditText(mSetup.PrjName);
    mcbCOName->setEditText(mSetup.OpeName);
    mcbMcnNum->setEditText(mSetup.McnName);
    mcbWeather->setEditText(mSetup.Weather);
    mcbGndCut->setEditText(mSetup.AugHead);
    medTitle->setText(mSetup.Title);
    mcbProcess->setEditText(mSetup.Proc);
    mcbPileType->setEditText(mSetup.PileType);
    // Lengths are stored in hundredths and weights in thousandths; mfWriteBack parses them back
    // with the same factors.
    medPileLenBox->setEditText(setupDecimalText(mSetup.PileLength, 100, mDecimalSep));
    medPrInLenBox->setEditText(setupDecimalText(mSetup.PInLength, 100, mDecimalSep));
    medInitDepBox->setEditText(setupDecimalText(mSetup.StartDepth, 100, mDecimalSep));
    // The start depth of a description file's pile is its own.
    const TPIn_Data* current = mpGraph ? mpGraph->mpPileData.get() : nullptr;
    // The box is disabled only when the graph has a pile loaded from a real path (not "0") whose
    // suffix, in any case, is PILD. Without a graph or a pile it stays enabled.
    medInitDepBox->setEnabled(
        !(current && current->mFilePath != QLatin1String("0")
          && QFileInfo(current->mFilePath).suffix().toUpper() == QLatin1String("PILD")));
    medPileWei->setText(setupDecimalText(mSetup.PileWeight, 1000, mDecimalSep));
    medChuckWei->setText(setupDecimalText(mSetup.ChuckWeight, 1000, mDecimalSep));
    medNotes->setText(mSetup.Remarks);
    mfSetComboItems(mSetup.PrjNameHistory, mcbPjName);
    mfSetComboItems(mSetup.OpeNameHistory, mcbCOName);
    mfSetComboItems(mSetup.McnNameHistory, mcbMcnNum);
    mfSetComboItems(mSetup.WeatherHistory, mcbWeather);
    mfSetComboItems(mSetup.AugHeadHistory, mcbGndCut);
    mfSetComboItems(mSetup.ProcHistory, mcbProcess);
    mfSetComboItems(mSetup.PileTypeHistory, mcbPileType);
}

void TKsWin_Setup::mfFillPPTPage()
{
    mfSelectComboText(mcbVertAxisSTPPT, integerText(mSetup.YSt_PA / 100));
    mfSelectComboText(mcbVertAxisEDPPT, integerText(mSetup.YEn_PA / 100));
    mcbHoriAxisPrsST->setEditText(integerText(mSetup.XSt_Pr));
    mcbHoriAxisPrsED->setEditText(integerText(mSetup.XEn_Pr));
    mcbHoriAxisTrqST->setEditText(integerText(mSetup.XSt_Tr));
    mcbHoriAxisTrqED->setEditText(integerText(mSetup.XEn_Tr));
    mcbHoriAxisSPTST->setEditText(integerText(mSetup.XSt_Sp));
    mcbHoriAxisSPTED->setEditText(integerText(mSetup.XEn_Sp));
    // Times are stored in units of 600 per shown unit. Example: 1200 shows "2", and write back
    // multiplies by 600 again.
    mcbHoriAxisTimeST->setEditText(integerText(mSetup.XSt_PT / 600));
    mcbHoriAxisTimeED->setEditText(integerText(mSetup.XEn_PT / 600));
    mfSetChecked(mkcAutoScrPPT, mSetup.AutoScr_PA);
    mfSetChecked(mkcAutoRngPPT, mSetup.AutoRng_PA);
    mfFillPPTUnitNames();

    mcbTestNo->setEditText(mSetup.TestNo);
    mfSetComboItems(mSetup.TestNoHistory, mcbTestNo);
    medHoleOpeAlt->setText(setupDecimalText(mSetup.HoleOpeAlt, 100, mDecimalSep));
    medWatLv->setText(setupDecimalText(mSetup.WatLv, 100, mDecimalSep));
    medPPDep->setText(setupDecimalText(mSetup.SoilLength, 100, mDecimalSep));
    medPPODiam->setText(setupDecimalText(mSetup.PileODiameter, 1000, mDecimalSep));
    medPPThic->setText(setupDecimalText(mSetup.PileThickness, 1000, mDecimalSep));
    medPNumBit->setText(integerText(mSetup.NumBit));

    // The tubular pile takes its name in the current language; a stored name
    // of it in any language selects it.
    const QString tubular = catalogueText(mLangBase, 2522);
    // The last pile type in the shared settings is renamed into the current language, and this is
    // what mcbPileNameSelect treats as the tubular entry.
    if (!mpSetup->PileTypes.isEmpty())
        mpSetup->PileTypes.last().Name = tubular;
    mcbPileName->clear();
    for (const Pile_Data& pile : mpSetup->PileTypes)
        mcbPileName->addItem(pile.Name);
    int selected = -1;
    // An exact match of the stored name comes first; -1 means nothing matched, which leaves no
    // selection and hides the panel.
    for (int i = 0; i < mcbPileName->count() && selected < 0; ++i) {
        if (mcbPileName->itemText(i) == mSetup.PileName)
            selected = i;
    }
    for (int base : {kLangJapanese, kLangEnglish, kLangChinese, kLangPortuguese}) {
        // A stored tubular name from any of the four languages overrides the exact match, but only
        // if the combo reaches index kPipePileIndex.
        if (mSetup.PileName == catalogueText(base, 2522) && mcbPileName->count() > kPipePileIndex)
            selected = kPipePileIndex;
    }
    mcbPileName->setCurrentIndex(selected);
    mpnPPData->setVisible(selected >= 0 && selected == mcbPileName->count() - 1);

    cbSoilName->clear();
    // The three soil kinds; a layer's Kind is an index into this order.
    for (int id : {6018, 6019, 6020})
        cbSoilName->addItem(catalogueText(mLangBase, id));
    cbSoilName->setCurrentIndex(0);

    // The grid edits its own copy of the layers; the shared list is replaced only in mfWriteBack.
    mSoilList = mpSetup->GSoil_Data;
    const int layers = static_cast<int>(mSoilList.size());
    for (int row = 1; row < msgGSoilPPT->rowCount(); ++row) {
        for (int column = 0; column < msgGSoilPPT->columnCount(); ++column)
            msgGSoilPPT->setItem(row, column, nullptr);
    }
    if (layers >= msgGSoilPPT->rowCount())
        msgGSoilPPT->setRowCount(layers + 1);
    // The default locale sets the decimal separator of the grid's depths.
    const QLocale locale;
    for (int i = 0; i < layers; ++i) {
        const Soil_Data& layer = mSoilList[i];
        // A kind outside the list shows no name.
        const QString kind = layer.Kind >= 0 && layer.Kind < cbSoilName->count()
                                 ? cbSoilName->itemText(layer.Kind)
                                 : QString();
        // Depths are stored in hundredths and shown with two decimals. Example: Top 250 shows as
        // 2.50, with the locale's separator.
        msgGSoilPPT->setItem(i + 1, 0, new QTableWidgetItem(locale.toString(layer.Top / 100.0, 'f', 2)));
        msgGSoilPPT->setItem(i + 1, 1, new QTableWidgetItem(locale.toString(layer.Bottom / 100.0, 'f', 2)));
        msgGSoilPPT->setItem(i + 1, 2, new QTableWidgetItem(kind));
    }
}

void TKsWin_Setup::mfRegist(TKsBtn*)
{
    bool stillValid = true;
    // Only the first failing page reports. After it, stillValid is false and every later report
    // returns at once, so a single message and a single focus result.
    const auto report = [this, &stillValid](const PageCheck& check, int page,
                                            const std::vector<QWidget*>& boxes) {
        if (!check.failed() || !stillValid)
            return;
        // check.focus indexes the boxes list, so each list must follow the order in which its
        // page's entries are passed to the check.
        QWidget* focus = check.focus >= 0 ? boxes[static_cast<std::size_t>(check.focus)] : nullptr;
        mfShowInvalidMessage(mfBuildInvalidMessage(focus, page, check.names, stillValid), QString());
    };

    GraphPageEntries graph;
    graph.ranges = {RangeEntry{mcbVertAxisST->currentText(), mcbVertAxisED->currentText()},
                    RangeEntry{mcbHoriAxisItemST->currentText(), mcbHoriAxisItemED->currentText()},
                    RangeEntry{mcbHoriAxisCmpPST->currentText(), mcbHoriAxisCmpPED->currentText()},
                    RangeEntry{mcbHoriAxisCmpTST->currentText(), mcbHoriAxisCmpTED->currentText()}};
    graph.sampleCount = mcbSampCnt->currentText();
    report(checkGraphPage(graph, mLangBase), kPageGraph,
           {mcbVertAxisST, mcbVertAxisED, mcbHoriAxisItemST, mcbHoriAxisItemED, mcbHoriAxisCmpPST,
            mcbHoriAxisCmpPED, mcbHoriAxisCmpTST, mcbHoriAxisCmpTED, mcbSampCnt});
    // The reference page is checked only when data editing is allowed, because only then is it
    // written back.
    if (stillValid && mDataEdit) {
        RefCompPageEntries refComp;
        refComp.alertOn = {mkcAlert1->IsDown(), mkcAlert2->IsDown()};
        refComp.alertValues = {medAlert1P->text(), medAlert1T->text(), medAlert2P->text(),
                               medAlert2T->text()};
        report(checkRefCompPage(refComp, mLangBase), kPageRefComp,
               {medAlert1P, medAlert1T, medAlert2P, medAlert2T});
    }
    if (stillValid) {
        const ProjectPageEntries project{medPileLenBox->currentText(), medPrInLenBox->currentText(),
                                         medInitDepBox->currentText(), medPileWei->text(),
                                         medChuckWei->text()};
        report(checkProjectPage(project, mDecimalSep, mLangBase), kPageProject,
               {medPileLenBox, medPrInLenBox, medInitDepBox, medPileWei, medChuckWei});
    }
    if (stillValid) {
        PptPageEntries ppt;
        ppt.ranges = {RangeEntry{mcbVertAxisSTPPT->currentText(), mcbVertAxisEDPPT->currentText()},
                      RangeEntry{mcbHoriAxisPrsST->currentText(), mcbHoriAxisPrsED->currentText()},
                      RangeEntry{mcbHoriAxisTrqST->currentText(), mcbHoriAxisTrqED->currentText()},
                      RangeEntry{mcbHoriAxisTimeST->currentText(), mcbHoriAxisTimeED->currentText()},
                      RangeEntry{mcbHoriAxisSPTST->currentText(), mcbHoriAxisSPTED->currentText()}};
        ppt.holeTopAltitude = medHoleOpeAlt->text();
        ppt.waterLevel = medWatLv->text();
        ppt.outerDiameter = medPPODiam->text();
        ppt.thickness = medPPThic->text();
        ppt.soilLength = medPPDep->text();
        ppt.bitCount = medPNumBit->text();
        report(checkPptPage(ppt, mDecimalSep, mLangBase), kPagePpt,
               {mcbVertAxisSTPPT, mcbVertAxisEDPPT, mcbHoriAxisPrsST, mcbHoriAxisPrsED, mcbHoriAxisTrqST,
                mcbHoriAxisTrqED, mcbHoriAxisTimeST, mcbHoriAxisTimeED, mcbHoriAxisSPTST, mcbHoriAxisSPTED,
                medHoleOpeAlt, medWatLv, medPPODiam, medPPThic, medPPDep, medPNumBit});
    }
    // A failure leaves the window open with nothing written back.
    if (!stillValid)
        return;
    // When the balloons must be rearranged, registration also needs the user's Yes.
    if (mBalloonState == 2 && !mfConfirm(catalogueText(mLangBase, kTextRearrange), QString()))
        return;
    mfWriteBack();
    // Set only after write back, then the window hides.
    mRegistered = true;
    hide();
}

void TKsWin_Setup::mfWriteBack()
{
    // Every box was checked: a value that does not parse cannot reach here.
    const auto integer = [](const QString& text) { return parseSetupInteger(text).value_or(0); };
    const auto decimal = [this](const QString& text, int factor) {
        return parseSetupDecimal(text, factor, mDecimalSep).value_or(0);
    };

    // Each factor here mirrors the division used when the page was filled.
    mSetup.YSt = integer(mcbVertAxisST->currentText()) * 100;
    mSetup.YEn = integer(mcbVertAxisED->currentText()) * 100;
    mSetup.XSt_It = integer(mcbHoriAxisItemST->currentText());
    mSetup.XEn_It = integer(mcbHoriAxisItemED->currentText());
    mSetup.XSt_CA = integer(mcbHoriAxisCmpPST->currentText());
    mSetup.XEn_CA = integer(mcbHoriAxisCmpPED->currentText());
    mSetup.XSt_CB = integer(mcbHoriAxisCmpTST->currentText());
    mSetup.XEn_CB = integer(mcbHoriAxisCmpTED->currentText());
    mSetup.AutoScr = mkcAutoScr->IsDown();
    mSetup.AutoRng = mkcAutoRng->IsDown();
    mSetup.Average = mkcAverage->IsDown();
    mSetup.SampNum = integer(mcbSampCnt->currentText());
    mSetup.LineWidth = mkcThinWidth->IsDown() ? 1 : 2;

    if (mDataEdit) {
        // Records that other copies of the settings still hold stay alive
        // with them; the shared record takes new, unloaded ones.
        mSetup.BaseData.clear();
        const std::array<TKsBtn*, 2> alerts{mkcAlert1, mkcAlert2};
        const std::array<std::pair<QLineEdit*, QLineEdit*>, 2> margins{std::pair{medAlert1P, medAlert1T},
                                                                       std::pair{medAlert2P, medAlert2T}};
        for (int n = 0; n < 2; ++n) {
            const bool on = alerts[n]->IsDown();
            mSetup.BaseA[n] = on;
            // A margin is stored only while its alert is on; otherwise it becomes 0.
            mSetup.BaseAL[n].AL1 = on ? integer(margins[n].first->text()) : 0;
            mSetup.BaseAL[n].AL2 = on ? integer(margins[n].second->text()) : 0;
            // At most two reference records are made, one for each filled row.
            if (n < mBaseFiles.size()) {
                auto record = std::make_shared<TPIn_Data>();
                record->mFilePath = mBaseFiles[n];
                mSetup.BaseData.append(record);
            }
        }
        // Every filled comparison row becomes a new record holding only its path.
        mSetup.CompData.clear();
        for (const QString& path : mCompFiles) {
            auto record = std::make_shared<TPIn_Data>();
            record->mFilePath = path;
            mSetup.CompData.append(record);
        }
    }

    mSetup.PrjName = mcbPjName->currentText();
    mSetup.OpeName = mcbCOName->currentText();
    mSetup.McnName = mcbMcnNum->currentText();
    mSetup.Weather = mcbWeather->currentText();
    mSetup.AugHead = mcbGndCut->currentText();
    mSetup.Title = medTitle->text();
    mSetup.Proc = mcbProcess->currentText();
    mSetup.PileType = mcbPileType->currentText();
    mSetup.PileLength = decimal(medPileLenBox->currentText(), 100);
    mSetup.PInLength = decimal(medPrInLenBox->currentText(), 100);
    mSetup.StartDepth = decimal(medInitDepBox->currentText(), 100);
    mSetup.Remarks = medNotes->text();
    mSetup.PileWeight = decimal(medPileWei->text(), 1000);
    mSetup.ChuckWeight = decimal(medChuckWei->text(), 1000);

    mfAddComboHistory(mcbPjName, mSetup.PrjNameHistory);
    mfAddComboHistory(mcbCOName, mSetup.OpeNameHistory);
    mfAddComboHistory(mcbMcnNum, mSetup.McnNameHistory);
    mfAddComboHistory(mcbWeather, mSetup.WeatherHistory);
    mfAddComboHistory(mcbGndCut, mSetup.AugHeadHistory);
    mfAddComboHistory(mcbProcess, mSetup.ProcHistory);
    mfAddComboHistory(mcbPileType, mSetup.PileTypeHistory);

    if (mDataEdit) {
        // After a data edit the files may have changed, so the first three cached lines of every
        // reference file are emptied.
        for (auto& file : mSetup.BaseLineCache) {
            for (int line = 0; line < 3; ++line)
                file[static_cast<std::size_t>(line)].clear();
        }
    }

    mSetup.YSt_PA = integer(mcbVertAxisSTPPT->currentText()) * 100;
    mSetup.YEn_PA = integer(mcbVertAxisEDPPT->currentText()) * 100;
    mSetup.XSt_Pr = integer(mcbHoriAxisPrsST->currentText());
    mSetup.XEn_Pr = integer(mcbHoriAxisPrsED->currentText());
    mSetup.XSt_Tr = integer(mcbHoriAxisTrqST->currentText());
    mSetup.XEn_Tr = integer(mcbHoriAxisTrqED->currentText());
    mSetup.XSt_PT = integer(mcbHoriAxisTimeST->currentText()) * 600;
    mSetup.XEn_PT = integer(mcbHoriAxisTimeED->currentText()) * 600;
    mSetup.XSt_Sp = integer(mcbHoriAxisSPTST->currentText());
    mSetup.XEn_Sp = integer(mcbHoriAxisSPTED->currentText());
    mSetup.AutoScr_PA = mkcAutoScrPPT->IsDown();
    mSetup.AutoRng_PA = mkcAutoRngPPT->IsDown();
    // The estimation page has no boxes of its own for these: Survey and TrialistsName take the
    // project and operator names, and Place and Measurer are emptied.
    mSetup.Survey = mcbPjName->currentText();
    mSetup.Place.clear();
    mSetup.TrialistsName = mcbCOName->currentText();
    mSetup.Measurer.clear();
    mSetup.TestNo = mcbTestNo->currentText();
    mSetup.PileName = mcbPileName->currentText();
    mSetup.HoleOpeAlt = decimal(medHoleOpeAlt->text(), 100);
    mSetup.WatLv = decimal(medWatLv->text(), 100);
    // The tubular values are stored twice, in the general fields and in the PipePile fields that
    // SetPipePile is passed.
    mSetup.SoilLength = mSetup.PipePileSoilLength = decimal(medPPDep->text(), 100);
    mSetup.PileODiameter = mSetup.PipePileODiameter = decimal(medPPODiam->text(), 1000);
    mSetup.PileThickness = mSetup.PipePileThickness = decimal(medPPThic->text(), 1000);
    mSetup.NumBit = integer(medPNumBit->text());

    // Only the tubular entry updates the pile table, from the entered length, diameter, thickness
    // and soil length.
    if (mcbPileName->currentIndex() == kPipePileIndex) {
        // The table is checked to hold the tubular row by the index test above.
        static_cast<void>(mSetup.SetPipePile(mSetup.PInLength, mSetup.PipePileODiameter,
                                             mSetup.PipePileThickness, mSetup.PipePileSoilLength,
                                             mSetup.PileName));
    }
    mfAddComboHistory(mcbTestNo, mSetup.TestNoHistory);
    mfAddComboHistory(mcbPileName, mSetup.PileNameHistory);

    // The layer list from the grid reaches the settings only here, so a cancelled session's adds
    // and deletes are lost.
    mSetup.GSoil_Data = mSoilList;
    *mpSetup = mSetup;
    // Lines made in the working copy (Back to default) follow the shared
    // record's units from now on, not the working copy's.
    mpSetup->AdoptLineUnits(mSetup);
}

void TKsWin_Setup::mfCancel(TKsBtn*)
{
    // The colours go back before hiding. mSetup is not copied, and the next FormShow takes a fresh
    // copy anyway.
    mfRestoreColours();
    hide();
}

void TKsWin_Setup::mfRestoreColours()
{
    // Colours are restored by position up to the shorter of the two lists, so lines added since
    // FormShow keep their colours.
    for (int i = 0; i < mpSetup->LinesI.size() && i < mItmColors.size(); ++i)
        mpSetup->LinesI[i]->mColour = mItmColors[i];
    for (int i = 0; i < mpSetup->LinesC.size() && i < mCmpColors.size(); ++i)
        mpSetup->LinesC[i]->mColour = mCmpColors[i];
    // Cleared so that a second call restores nothing.
    mItmColors.clear();
    mCmpColors.clear();
}

QString TKsWin_Setup::mfBuildInvalidMessage(QWidget* control, int page, const QStringList& names,
                                            bool& stillValid)
{
    // The failing page is shown first, so the focused box is in view.
    mpgSetupPage->setCurrentIndex(page);
    // A disabled or hidden box, such as an alert margin while its alert is off, does not get the
    // focus.
    if (control && control->isEnabled() && control->isVisible())
        control->setFocus();
    stillValid = false;
    // The message is built from the names of the failing entries in the current language.
    return invalidEntriesMessage(names, mLangBase);
}

void TKsWin_Setup::mfShowInvalidMessage(const QString& text1, const QString& text2)
{
    // The box is modal and shows alert text with only a Close button.
    TKsWin_Msg box(this, true, this);
    box.mfSetLanguage(mLangBase);
    box.mfSetFlags(KS_MSG_ALERT | KS_MSG_CLOSE);
    box.mfSetTexts(text1, text2);
    static_cast<void>(box.mfShowModal(mDialogs)); // the box has only Close
}

bool TKsWin_Setup::mfConfirm(const QString& text1, const QString& text2)
{
    TKsWin_Msg box(this, true, this);
    box.mfSetLanguage(mLangBase);
    box.mfSetFlags(KS_MSG_QUEST | KS_MSG_YES | KS_MSG_NO);
    box.mfSetTexts(text1, text2);
    // No starts focused, so Enter answers No.
    box.mBtnNo->setFocus();
    // Any result other than Yes, including closing the box, counts as No.
    return box.mfShowModal(mDialogs) == kAnswerYes;
}
