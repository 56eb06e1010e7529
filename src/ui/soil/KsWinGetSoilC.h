// The colour-class picker: chooses the colour class of a new layer of a
// colour-coded borehole log and lets the user rename a class in place and
// change its colour. Names and colours act on the soil column at once,
// whatever button closes the picker; the chosen id and name reach the owner,
// which reads them when the picker hides.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QListWidget;
class QStyle;
class QPushButton;
class TPIn_Histogram;
struct TPIn_Figure;

namespace talvero {
class DialogProvider;
}

class TKsWin_GetSoilC : public QWidget {
    Q_OBJECT

public:
    // column: the soil column whose colour classes are shown and edited; not owned.
    TKsWin_GetSoilC(QWidget* owner, TPIn_Histogram* column, talvero::DialogProvider& dialogs);
    ~TKsWin_GetSoilC() override;

    // Fills both lists from the colour classes among the figures.
    void mfSetColorList(const std::vector<TPIn_Figure>& figures);
    void mfSetLanguage(int languageBase);
    void mfSetColorId(int id) { mColorId = id; }
    void mfSetResultText(const QString& text) { mResultText = text; }

    int ColorId() const { return mColorId; }
    const QString& ResultText() const { return mResultText; }
    int LanguageBase() const { return mLangBase; }
    const std::vector<std::int32_t>& Colors() const { return mColors; }

    // Runs whenever the picker is hidden, by its buttons or by its owner.
    std::function<void()> OnHide;
    // Told when a rename or a new colour changed a colour class of the
    // column, whatever button then closes the picker: every pile's file
    // carries the names and colours of its classes.
    std::function<void()> OnColumnEdited;

    // A legend row's check mark changed: at most one row is checked, and the
    // chosen id, the name shown and the Select button follow it.
    void mlvLegendItemChecked(int row, bool checked);
    // A click on a legend row turns its check mark.
    void mlvLegendSelectItem(int row);
    // A legend row's name was edited in place.
    void mlvLegendEdited(int row, const QString& text);
    // A swatch was pressed: its legend row is chosen, and the release opens
    // the colour dialog for it.
    void mlvClListSelectItem(int row);
    void mlvClListMouseUp();
    void mfDecisionClick();
    void mfCancelClick();

    QWidget* mpnBase = nullptr;
    QListWidget* mlvClList = nullptr;
    QListWidget* mlvLegend = nullptr;
    QWidget* mpnConsole = nullptr;
    QWidget* mpnSample = nullptr;
    QLabel* mlbInfo = nullptr;
    QPushButton* mbbtDecision = nullptr;
    QPushButton* mbbtCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void FormResize();
    void mfLegendChanged(int row);
    void mfSetSampleColour(std::int32_t colour);
    void mfPaintSwatches();
    bool mfIsChecked(int row) const;
    void mfSetChecked(int row, bool checked);

    talvero::DialogProvider& mDialogs;
    int mLangBase = 0;
    TPIn_Histogram* mHist = nullptr;
    int mRecolorRow = -1;
    std::vector<std::int32_t> mColors;
    int mColorId = -1;
    QString mResultText;
    // The swatch pressed last, until its release; -1 when none.
    int mPressedSwatch = -1;
    // Of every class's swatch and name, as the layout shares the page out.
    int mRowHeight = 0;
    // The legend's style, whose tick boxes grow with the names (owned by the list).
    QStyle* mTickBoxes = nullptr;
    // Each legend row's name and check mark as last seen, which tells a
    // rename from a check change.
    std::vector<QString> mLegendNames;
    std::vector<bool> mLegendChecks;
};
