// What the settings window's pages do while the user edits: the signals of
// their controls, the drags between paired lists, the key filters and the
// typing checks of the numeric boxes.
#include "ui/setup/KsWinSetup.h"

#include "core/settings/NumberBoxChecks.h"
#include "core/settings/SetupItemLists.h"
#include "ui/widgets/KsBtn.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

using namespace talvero;

namespace {

// Stands for "no acceptable number": mfCheckNumber returns it when checkNumber yields no value,
// and callers compare against it rather than against any real reading.
constexpr double kNotAcceptable = -9999999.0;

// Boxes whose key filter lets a leading minus through.
bool minusAllowed(const TKsWin_Setup& w, const QWidget* box)
{
    // These are the same three boxes that get the SignedDecimal key filter in mfConnectPages, so
    // the typing check and the key filter agree on where a minus may lead.
    return box == w.medPrInLenBox || box == w.medInitDepBox || box == w.medHoleOpeAlt;
}

// Watches the list views for drags and the boxes for typed keys, and hands
// both to the window.
class SetupPageEvents : public QObject {
public:
    // Holds a reference to the window, so the window must outlive this filter; mfConnectPages
    // keeps it in the window's own mPageEvents.
    explicit SetupPageEvents(TKsWin_Setup& window) : mWindow(window) {}

    void watchList(QTreeWidget* list)
    {
        // Mouse events of a tree widget arrive at its viewport, not at the tree itself, so the
        // filter has to sit on the viewport.
        list->viewport()->installEventFilter(this);
        // Hover events are turned off for the viewport.
        list->viewport()->setAttribute(Qt::WA_Hover, false);
    }

    void watchKeys(QWidget* box, KeyFilter filter)
    {
        QWidget* target = box;
        // An editable combo takes its typed keys in its line edit. The filter is installed there,
        // and the map is keyed by the line edit rather than by the combo.
        if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
            target = combo->lineEdit();
        target->installEventFilter(this);
        mFilters.insert(target, filter);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A nonzero code from mfListCode marks a watched list viewport, and that event goes to the
        // drag handling. Anything else is handled only if it is a key press on a box in mFilters.
        if (const int list = mWindow.mfListCode(watched); list != 0)
            return listEvent(list, event);
        if (event->type() == QEvent::KeyPress && mFilters.contains(watched))
            return keyEvent(static_cast<QWidget*>(watched), *static_cast<QKeyEvent*>(event));
        return false;
    }

private:
    bool listEvent(int list, QEvent* event)
    {
        switch (event->type()) {
        // Returning false lets the list handle the press as usual (selecting the row) after the
        // window notes where a drag could start.
        case QEvent::MouseButtonPress: mWindow.mfMoveStart(list); return false;
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A move counts as a drag only while the window has a drag source (mDragSource above
            // zero) and a button is still held.
            if (mWindow.mDragSource <= 0 || mouse->buttons() == Qt::NoButton)
                return false;
            mWindow.mfMoving(mouse->globalPosition().toPoint());
            // A drag moves rows between lists; it does not widen the selection.
            return true;
        }
        case QEvent::MouseButtonRelease:
            // A release ends a drag only if one is under way; either way the list still gets the
            // release.
            if (mWindow.mDragSource > 0)
                mWindow.mfMoveEnd(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return false;
        case QEvent::Enter:
            // Entering a list's viewport tells the window whether the left button is held down at
            // that moment.
            mWindow.mfMoveIn(QApplication::mouseButtons().testFlag(Qt::LeftButton));
            return false;
        default: return false;
        }
    }

    bool keyEvent(QWidget* box, const QKeyEvent& key)
    {
        // The box here is the widget the filter sits on, which is the line edit for an editable
        // combo.
        const KeyFilter filter = mFilters.value(box);
        // The range combos give Enter no meaning of their own.
        const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
        // Enter on any box other than AxisInput is swallowed and becomes a focus step or a
        // soil-layer add through mfEnterIn. On AxisInput boxes it goes through the character check
        // like any other key.
        if (enter && filter != KeyFilter::AxisInput) {
            mWindow.mfEnterIn(box);
            return true;
        }
        // Each character the key would type goes through filterKey with the window's decimal
        // separator. If any character is not passed, the whole press is dropped. Keys that type no
        // text, such as arrows, skip the loop and pass.
        for (QChar typed : key.text()) {
            if (filterKey(filter, typed, mWindow.mDecimalSep) != KeyAction::Pass)
                return true;
        }
        return false;
    }

    // Not owned; the window owns this filter.
    TKsWin_Setup& mWindow;
    // Keyed by the object that actually receives the key events (a combo's line edit where there
    // is one), which is why eventFilter can look up the watched object directly.
    QHash<QObject*, KeyFilter> mFilters;
};

// Gives the text the number checks read: a line edit's text or a combo's current text. Any other
// widget yields an empty string.
QString boxText(const QWidget* box)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(box))
        return edit->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(box))
        return combo->currentText();
    return {};
}

} // namespace

void TKsWin_Setup::mfConnectPages()
{
    // The window takes ownership through mPageEvents. The raw pointer stays usable below because
    // the object lives as long as the window keeps it.
    auto owned = std::make_unique<SetupPageEvents>(*this);
    SetupPageEvents* events = owned.get();
    mPageEvents = std::move(owned);

    // Page 1 and page 4: paired lists.
    for (QToolButton* button : {msbtItmLShift, msbtItmRShift, msbtItmAShift, msbtItmUp, msbtItmDw,
                                msbtCmpLShift, msbtCmpRShift, msbtCmpAShift, msbtCmpUp, msbtCmpDw,
                                msbtNowLShift, msbtNowRShift, msbtNowAShift, msbtNowUp, msbtNowDw,
                                msbtSetLShift, msbtSetRShift, msbtSetAShift, msbtSetUp, msbtSetDw})
        connect(button, &QToolButton::clicked, this, [this, button] { mfShiftItems(button); });
    // Each lambda captures its own button, so one handler serves every list pair and learns from
    // its argument which one was pressed.
    for (QToolButton* button : {msbtItmShowDef, msbtCmpShowDef, msbtNowShowDef, msbtSetShowDef})
        connect(button, &QToolButton::clicked, this, [this, button] { mfShowDefClick(button); });
    for (QToolButton* button : {msbtItmColCng, msbtCmpColCng})
        connect(button, &QToolButton::clicked, this, [this, button] { mfChangeColor(button); });
    for (QTreeWidget* list : {mlvItmSelLine, mlvItmSelList, mlvCmpSelLine, mlvCmpSelList})
        connect(list, &QTreeWidget::itemSelectionChanged, this, [this, list] { mfSelectLine(list); });
    for (QTreeWidget* list : {mlvItmSelLine, mlvItmSelList, mlvCmpSelLine, mlvCmpSelList, mlvNowSelData,
                              mlvNowSelList, mlvSetSelData, mlvSetSelList})
        events->watchList(list);
    // The array index becomes the mode number passed to mfDataSetClick, so the order of the four
    // buttons sets their modes 0 to kPressInModes-1.
    const QToolButton* modes[] = {msbtStandard, msbtJet, msbtAug, msbtVantor};
    for (int mode = 0; mode < kPressInModes; ++mode)
        connect(modes[mode], &QToolButton::clicked, this, [this, mode] { mfDataSetClick(mode); });

    // Page 0: units and the boxes whose change moves the balloons.
    connect(mlvUnitName, &QTreeWidget::itemSelectionChanged, this, [this] { mfSelectUnit(); });
    // The handler gets the row of the clicked entry, not the item itself.
    connect(mlbScalFact, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { mfChangeMag(mlbScalFact->row(item)); });
    for (QComboBox* combo : {mcbSampCnt, mcbHoriAxisItemST, mcbHoriAxisItemED}) {
        // Only the user's changes count, not the filling of the page.
        if (combo->lineEdit())
            connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this] { mfBlnClearTrue(); });
        // textEdited and activated fire only on user action, unlike editTextChanged, so the
        // setEditText calls made while filling the page do not clear the balloons.
        connect(combo, &QComboBox::activated, this, [this] { mfBlnClearTrue(); });
    }

    // Page 2: file rows.
    for (TKsBtn* button : {mkbOpenBase1, mkbOpenBase2})
        button->SetOnClick(this, &TKsWin_Setup::mfOpenClick);
    // Open and Clear of both reference rows share one handler each, which tells the rows apart by
    // the sender.
    for (TKsBtn* button : {mkbClearBase1, mkbClearBase2})
        button->SetOnClick(this, &TKsWin_Setup::mfClearClick);
    // The five comparison rows are wired the same way as the reference rows.
    for (int i = 0; i < 5; ++i) {
        mkbOpenComp[i]->SetOnClick(this, &TKsWin_Setup::mfOpenClick);
        mkbClearComp[i]->SetOnClick(this, &TKsWin_Setup::mfClearClick);
    }

    // Page 5: units, pile type, ground layers.
    connect(mlvUnitNamePPT, &QTreeWidget::itemSelectionChanged, this, [this] { mlvUnitNamePPTSelectItem(); });
    connect(mlbScalFactPPT, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { mlbScalFactPPTClick(mlbScalFactPPT->row(item)); });
    // activated carries the chosen index, which mcbPileNameSelect compares with the last entry.
    connect(mcbPileName, &QComboBox::activated, this, [this](int index) { mcbPileNameSelect(index); });
    connect(mbtAdd, &QPushButton::clicked, this, [this] { mbtAddClick(); });
    connect(mbtDelete, &QPushButton::clicked, this, [this] { mbtDeleteClick(); });
    // Only the new row of currentCellChanged is used; the column and the previous cell are
    // ignored.
    connect(msgGSoilPPT, &QTableWidget::currentCellChanged, this,
            [this](int row) { msgGSoilPPTSelectCell(row); });
    // textChanged also fires when code sets the text, for example when mbtAddClick moves the end
    // depth into the start box, so the Add button is re-evaluated then too.
    for (QLineEdit* box : {edSoilStart, edSoilEnd})
        connect(box, &QLineEdit::textChanged, this, [this, box] { edSoilDataChange(box); });

    // Typing checks: the change checks cut a text back, the key filters
    // drop what cannot belong to a number.
    for (QLineEdit* box : {medPileWei, medChuckWei})
        connect(box, &QLineEdit::textChanged, this, [this, box] { mfGramCheck(box); });
    // Meter boxes keep two decimals within -100 to 100. Setting the cut-back text raises
    // textChanged again, which runs the check on the new text.
    for (QLineEdit* box : {medHoleOpeAlt, medWatLv, medPPDep})
        connect(box, &QLineEdit::textChanged, this, [this, box] { mfMeterCheck(box); });
    // Millimeter boxes are checked with three decimals in the same -100 to 100 range.
    for (QLineEdit* box : {medPPODiam, medPPThic})
        connect(box, &QLineEdit::textChanged, this, [this, box] { mfMMeterCheck(box); });
    // The combo boxes are watched through editTextChanged so that both typed and selected text are
    // checked.
    for (QComboBox* box : {medPileLenBox, medPrInLenBox, medInitDepBox})
        connect(box, &QComboBox::editTextChanged, this, [this, box] { mfMeterCheckBox(box); });
    // An accepted change of the initial depth by the user moves the balloons.
    const auto initialDepthEdited = [this] {
        // Uses the same rule as mfMeterCheckBox, so the balloons are marked only for a depth that
        // this check would keep unchanged.
        if (mfCheckNumber(medInitDepBox, 2, 100, -100) != kNotAcceptable)
            mfMarkBalloons();
    };
    if (medInitDepBox->lineEdit())
        connect(medInitDepBox->lineEdit(), &QLineEdit::textEdited, this, initialDepthEdited);
    connect(medInitDepBox, &QComboBox::activated, this, initialDepthEdited);

    // Decimal boxes get the unsigned number filter. medPNumBit and the soil boxes have no change
    // check here, only this key filter.
    for (QWidget* box :
         std::initializer_list<QWidget*>{medPileWei, medChuckWei, medPileLenBox, medWatLv, medPPDep,
                                         medPPODiam, medPPThic, medPNumBit, edSoilStart, edSoilEnd})
        events->watchKeys(box, KeyFilter::Decimal);
    // Signed decimal boxes; this list must match minusAllowed.
    for (QWidget* box : std::initializer_list<QWidget*>{medPrInLenBox, medInitDepBox, medHoleOpeAlt})
        events->watchKeys(box, KeyFilter::SignedDecimal);
    // The axis range combos and the sample count: on these Enter does not move focus.
    for (QWidget* box : std::initializer_list<QWidget*>{
             mcbHoriAxisItemST, mcbHoriAxisItemED, mcbHoriAxisCmpPST, mcbHoriAxisCmpPED, mcbHoriAxisCmpTST,
             mcbHoriAxisCmpTED, mcbHoriAxisPrsST, mcbHoriAxisPrsED, mcbHoriAxisTrqST, mcbHoriAxisTrqED,
             mcbHoriAxisTimeST, mcbHoriAxisTimeED, mcbHoriAxisSPTST, mcbHoriAxisSPTED, mcbVertAxisST,
             mcbVertAxisSTPPT, mcbSampCnt})
        events->watchKeys(box, KeyFilter::AxisInput);
    // Free-text boxes get the Text filter.
    for (QWidget* box :
         std::initializer_list<QWidget*>{mcbPjName, mcbCOName, mcbMcnNum, mcbWeather, mcbGndCut, mcbProcess,
                                         mcbPileType, mcbTestNo, mcbPileName, medTitle, cbSoilName})
        events->watchKeys(box, KeyFilter::Text);
}

void TKsWin_Setup::mfPageCheckBoxClick(TKsBtn* sender)
{
    // Switching averaging changes the graph, so the balloons are marked. The sender is also passed
    // on, because mfAlertSwitchClick ignores every switch except the two alert switches.
    if (sender == mkcAverage)
        mfMarkBalloons();
    mfAlertSwitchClick(sender);
}

void TKsWin_Setup::mfEnterIn(QWidget* box)
{
    // The soil boxes lead from start to end to kind, and Enter on the kind
    // adds the layer.
    if (box == edSoilStart) {
        // Enter in the start box moves to the end box.
        edSoilEnd->setFocus();
    } else if (box == edSoilEnd) {
        cbSoilName->setFocus();
    } else if (box == cbSoilName) {
        cbSoilKeyDown();
    } else {
        // Any other box moves focus to the next widget, as Tab would.
        focusNextPrevChild(true);
    }
}

double TKsWin_Setup::mfCheckNumber(QWidget* box, int decimals, double upper, double lower)
{
    // The rule carries the decimals, the upper and lower bounds, and whether a minus may lead,
    // taken from minusAllowed. Example: medInitDepBox with 2, 100, -100 gives a signed two-decimal
    // rule.
    return checkNumber(boxText(box), NumberBoxRule{decimals, upper, lower, minusAllowed(*this, box)},
                       mDecimalSep)
        .value_or(kNotAcceptable);
}

void TKsWin_Setup::mfCutBack(QWidget* box, int decimals, double upper, double lower)
{
    // An acceptable text is left untouched, so a valid edit never moves the cursor.
    if (mfCheckNumber(box, decimals, upper, lower) != kNotAcceptable)
        return;
    const NumberBoxRule rule{decimals, upper, lower, minusAllowed(*this, box)};
    // cutBackNumber shortens the text according to the same rule and the decimal separator.
    const QString kept = cutBackNumber(boxText(box), rule, mDecimalSep);
    QLineEdit* edit = qobject_cast<QLineEdit*>(box);
    // A combo's text is set through setEditText, and its cursor lives in its line edit. A plain
    // line edit is set directly.
    if (auto* combo = qobject_cast<QComboBox*>(box)) {
        combo->setEditText(kept);
        edit = combo->lineEdit();
    } else if (edit) {
        edit->setText(kept);
    }
    // The cursor goes to the end of the kept text so typing carries on after it. A widget that is
    // neither kind is left alone.
    if (edit)
        edit->setCursorPosition(static_cast<int>(kept.size()));
}

void TKsWin_Setup::mfGramCheck(QLineEdit* box)
{
    // Weights: three decimals between 0 and 1000000.
    mfCutBack(box, 3, 1000000, 0);
}
void TKsWin_Setup::mfMeterCheck(QLineEdit* box)
{
    // Meters: two decimals between -100 and 100.
    mfCutBack(box, 2, 100, -100);
}
void TKsWin_Setup::mfMMeterCheck(QLineEdit* box)
{
    // Same range as meters but with three decimals.
    mfCutBack(box, 3, 100, -100);
}
void TKsWin_Setup::mfMeterCheckBox(QComboBox* box)
{
    // Combo form of the meter check.
    mfCutBack(box, 2, 100, -100);
}
