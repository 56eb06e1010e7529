// The soil-type picker: composes the soil of a new layer of a soil-pattern
// borehole log from one base soil, one quality and one admixture, shows the
// name and a sample of the pattern, and hands the ids and the name to its
// owner, which reads them when the picker hides.
#pragma once

#include "core/soil/PInHistogram.h"
#include "core/soil/SoilPickerLayout.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class TDraw_Graph;

class TKsWin_GetSoilB : public QWidget {
    Q_OBJECT

public:
    explicit TKsWin_GetSoilB(QWidget* owner);
    ~TKsWin_GetSoilB() override;

    // Fills the seven lists from the figures and keeps a copy of them.
    void mfSetSoilList(const std::vector<TPIn_Figure>& figures);
    void mfSetLanguage(int languageBase);
    void mfSetBaseId(int id) { mBaseId = id; }
    void mfSetMixId(int id) { mMixId = id; }
    void mfSetQualityId(int id) { mQualityId = id; }
    void mfSetResultText(const QString& text) { mResultText = text; }

    int BaseId() const { return mBaseId; }
    int MixId() const { return mMixId; }
    int QualityId() const { return mQualityId; }
    const QString& ResultText() const { return mResultText; }
    int SortMode() const { return mSortMode; }
    int BaseCount() const { return mBaseCount; }
    int LanguageBase() const { return mLangBase; }
    const QImage& Sample() const { return mSample; }

    // Runs whenever the picker is hidden, by its buttons or by its owner.
    std::function<void()> OnHide;

    // The sort choice's item changed.
    void mfSoilListUpdate(int index);
    // A row's selection or check mark changed; each follows the other.
    void mfSelSoil(QListWidget* list, int row, bool selected);
    void mfChkSoil(QListWidget* list, int row, bool checked);
    // A click on a row: chooses it, or clears the choice when it was chosen.
    void mfMDwSoil(QListWidget* list, int row);
    // Left and Right in a base list move the choice to the row of the same
    // index in the list beside it.
    void mfReDSelSoil(QListWidget* list, int key);
    void mfDecisionClick();
    void mfCancelClick();

    QWidget* mpnConsole = nullptr;
    QLabel* mimSample = nullptr;
    QLabel* mlbInfo = nullptr;
    QComboBox* mcbSort = nullptr;
    QPushButton* mbbtDecision = nullptr;
    QPushButton* mbbtCancel = nullptr;
    QWidget* mpnBase = nullptr;
    QLabel* mpnBaseTitle = nullptr;
    std::array<QListWidget*, 5> mlvBase{};
    QWidget* mpnMix = nullptr;
    QLabel* mpnMixTitle = nullptr;
    QListWidget* mlvMix = nullptr;
    QLabel* mpnQualityTitle = nullptr;
    QListWidget* mlvQuality = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void FormResize();
    void mfFillLists();
    void mfSetItemColor(QListWidget* list, int row, int position);
    void mfSyncSelection(QListWidget* list);
    void mfChoose(QListWidget* list, int row, bool selected);
    void mfCompose();
    bool mfIsBaseList(const QListWidget* list) const;
    int mfBaseListIndex(const QListWidget* list) const;
    std::vector<QListWidget*> mfLists() const;

    int mSortMode = 0;
    std::vector<TPIn_Figure> mFigures;
    int mLangBase = 0;
    int mBaseCount = 0;
    int mBaseId = -1;
    int mMixId = -1;
    int mQualityId = -1;
    QString mResultText;
    QImage mSample;
    std::unique_ptr<TDraw_Graph> mGraph;
    talvero::SoilPickerPlaces mPlaces;
};
