// The legend of the estimated-ground-condition window: the six colour
// classes of the soil column with their colours and names, which the user
// recolours by double-clicking a square and renames by clicking a name.
#include "core/app/MsgBoxLayout.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Colour.h"
#include "core/ppt/PptWindowLayout.h"
#include "core/soil/PInHistogram.h"
#include "ui/soil/KsWinPPTAnal.h"
#include "ui/widgets/DialogProvider.h"
#include "ui/widgets/KsWinMsg.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace talvero;

namespace {

constexpr int kFirstClass = 1010;
constexpr int kTextColourInUse = 2527;
constexpr int kKeyEnter = 13;

} // namespace

// Fills each legend square and name from the soil column's colour-class figures, then gives every
// name one common font height. Only as many entries as there are class figures, up to
// kLegendEntries, are visited. An entry whose class id has no figure keeps the colour and name it
// already showed.
void TKsWin_PPTAnalyze::mfLoadLegend()
{
    // Items of the class kind are counted in list order; each count k names
    // the class 1010 + k, looked up by id, so classes stored out of order
    // still land on their own entry.
    int k = 0;
    for (const TPIn_Figure& item : SoilColumn->figures) {
        if (item.kind != TPIn_Figure::PptColourClass)
            continue;
        // More class figures than kLegendEntries are ignored.
        if (k >= kLegendEntries)
            break;
        const int found = SoilColumn->FindFigure(kFirstClass + k, TPIn_Figure::PptColourClass);
        if (found >= 0) {
            const TPIn_Figure& cls = SoilColumn->figures[static_cast<std::size_t>(found)];
            mfSetLegendColour(k, cls.colour);
            mlbLgdName[static_cast<std::size_t>(k)]->setText(cls.name);
        }
        ++k;
    }
    mfFitLegendNames();
}

void TKsWin_PPTAnalyze::mfFitLegendNames()
{
    // The height never grows past mLegendFontHeight. Each label can only lower it, and all labels
    // then get that single height. Example: if one name needs 9 and the rest fit at 12, all are
    // drawn at 9.
    int height = mLegendFontHeight;
    for (QLabel* label : mlbLgdName)
        height = std::min(height, fitFontHeight(label->font(), height, label->text(), label->width()));
    for (QLabel* label : mlbLgdName) {
        QFont font = label->font();
        setFontHeight(font, height);
        label->setFont(font);
    }
}

void TKsWin_PPTAnalyze::mfSetLegendColour(int index, std::int32_t colour)
{
    // The square keeps its colour in its palette's Window role, and mfLegendColour reads it back
    // from there.
    QWidget* square = mpnLgdCol[static_cast<std::size_t>(index)];
    QPalette palette = square->palette();
    palette.setColor(QPalette::Window, colourOf(colour));
    square->setPalette(palette);
}

std::int32_t TKsWin_PPTAnalyze::mfLegendColour(int index) const
{
    return colourValue(mpnLgdCol[static_cast<std::size_t>(index)]->palette().color(QPalette::Window));
}

void TKsWin_PPTAnalyze::mpnLgdColDblClick(QWidget* sender)
{
    // Finds the double-clicked square and lets the user choose a new colour starting from its
    // current one. A colour another entry already has is refused, so every square keeps a distinct
    // colour.
    int index = -1;
    for (int i = 0; i < kLegendEntries; ++i) {
        if (mpnLgdCol[static_cast<std::size_t>(i)] == sender)
            index = i;
    }
    // A sender that is not a legend square changes nothing and draws nothing.
    if (index < 0)
        return;
    const std::optional<QColor> chosen = mDialogs.chooseColour(this, colourOf(mfLegendColour(index)));
    if (chosen) {
        const std::int32_t c = colourValue(*chosen);
        bool inUse = false;
        for (int i = 0; i < kLegendEntries; ++i) {
            if (i != index && mfLegendColour(i) == c)
                inUse = true;
        }
        // When refused, the square and figure keep their old colour and only the alert appears.
        if (inUse) {
            mfShowColourInUse(catalogueText(LanguageBase, kTextColourInUse), QString());
        } else {
            mfSetLegendColour(index, c);
            // The figure is updated too, so the colour survives the next mfLoadLegend; without a
            // matching figure only the square changes.
            const int found = SoilColumn->FindFigure(kFirstClass + index, TPIn_Figure::PptColourClass);
            if (found >= 0)
                SoilColumn->figures[static_cast<std::size_t>(found)].colour = c;
        }
    }
    // Redraws even when the dialog was cancelled or the colour refused.
    mfDraw();
}

void TKsWin_PPTAnalyze::mfShowColourInUse(const QString& text, const QString& secondText)
{
    // A modal alert with a close button, run through mDialogs, so the window's dialog provider
    // decides how it is shown.
    TKsWin_Msg box(this, true, this);
    box.mfSetLanguage(LanguageBase);
    box.mfSetFlags(KS_MSG_ALERT | KS_MSG_CLOSE);
    box.mfSetTexts(text + QLatin1Char('\n'), secondText);
    box.mfShowModal(mDialogs);
}

void TKsWin_PPTAnalyze::mfCloseNameEdit(int index)
{
    // Commits an edit: the text, even an empty one, replaces the label's, the label comes back in
    // place of the edit, and the names are refitted. The matching figure takes the new name.
    const auto k = static_cast<std::size_t>(index);
    QLineEdit* edit = medLgdName[k];
    const QString name = edit->text();
    edit->hide();
    mlbLgdName[k]->setText(name);
    mlbLgdName[k]->show();
    mfFitLegendNames();
    const int found = SoilColumn->FindFigure(kFirstClass + index, TPIn_Figure::PptColourClass);
    if (found >= 0)
        SoilColumn->figures[static_cast<std::size_t>(found)].name = name;
}

void TKsWin_PPTAnalyze::mlbLgdNameClick(QLabel* sender)
{
    // Any open edit is committed first, so at most one name is edited at a time and clicking a
    // second name saves the first.
    for (int i = 0; i < kLegendEntries; ++i) {
        if (medLgdName[static_cast<std::size_t>(i)]->isVisible())
            mfCloseNameEdit(i);
    }
    for (int i = 0; i < kLegendEntries; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (mlbLgdName[k] != sender)
            continue;
        // The label and its edit swap places; the edit starts from the label's current text.
        sender->hide();
        medLgdName[k]->setText(sender->text());
        medLgdName[k]->show();
        medLgdName[k]->setFocus();
    }
}

void TKsWin_PPTAnalyze::medLgdNameExit(QLineEdit* sender)
{
    // A sender that is not one of the name edits does nothing.
    for (int i = 0; i < kLegendEntries; ++i) {
        if (medLgdName[static_cast<std::size_t>(i)] == sender)
            mfCloseNameEdit(i);
    }
}

bool TKsWin_PPTAnalyze::medLgdNameKeyPress(QLineEdit* sender, int key)
{
    // Returns true only for kKeyEnter, so eventFilter consumes just that key and the edit gets all
    // others.
    if (key != kKeyEnter)
        return false;
    medLgdNameExit(sender);
    return true;
}

bool TKsWin_PPTAnalyze::eventFilter(QObject* watched, QEvent* event)
{
    // Routes double-clicks on squares, presses on name labels, Return or Enter in name edits, and
    // the pointer leaving mpnDropBar. Handled legend events return true so the widget does not
    // process them as well; all else goes on to QWidget's filter.
    auto* widget = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        for (QWidget* square : mpnLgdCol) {
            if (square == widget) {
                mpnLgdColDblClick(square);
                return true;
            }
        }
        break;
    case QEvent::MouseButtonPress:
        for (QLabel* label : mlbLgdName) {
            if (label == widget) {
                mlbLgdNameClick(label);
                return true;
            }
        }
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Both Return and keypad Enter count, mapped to the one kKeyEnter code the key handler
        // takes.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        for (QLineEdit* edit : medLgdName) {
            if (edit == widget && enter)
                return medLgdNameKeyPress(edit, kKeyEnter);
        }
        break;
    }
    case QEvent::Leave:
        // Leave is not consumed: after DropMenuMouseLeave it still goes on to
        // QWidget::eventFilter.
        if (watched == mpnDropBar)
            DropMenuMouseLeave();
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}
