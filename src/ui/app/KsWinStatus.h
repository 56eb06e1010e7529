// The "Machine Condition" screen: the machine's current values (screen 0) or
// set values (screen 1) in large cells of caption, value and unit, chosen for
// the machine's press-in mode, with the operation-mode names, the lit mode
// and the machine's posture. The main window owns it and the two status
// lists it builds; the live decoding fills the lists, and the main window
// refreshes the panel after every live frame.
#pragma once

#include "core/app/OpeModeNames.h"
#include "core/app/StatusCells.h"
#include "core/app/StatusLayout.h"
#include "core/data/StsData.h"

#include <QSwipeGesture>
#include <QWidget>
#include <array>
#include <functional>

class QLabel;
struct TNVOXSetup;

namespace talvero {
class StatusLabel;
}

class TKsWin_Status : public QWidget {
    Q_OBJECT
public:
    // Cells: name panels 0-19, name labels 20-39, value panels 40-59, value
    // labels 60-79, unit labels 80-99, box panels 100-102, box labels 103-105.
    static constexpr int kCellCount = 106;

    // The lists and the settings record belong to the main window and must
    // outlive the panel.
    TKsWin_Status(QWidget* owner, talvero::StatusList* setSts, talvero::StatusList* nowSts,
                  TNVOXSetup* setup);
    ~TKsWin_Status() override;

    void mfBuildSetSts();
    void mfBuildNowSts();
    void mfLoadOpeNames(const QString& fileName);
    void mfSetLanguage(int languageBase);
    void mfSetMode(int mode);
    // Captions and units of the items the press-in mode selects, then a full layout.
    void mfSelectItems();
    // Values, operation-mode names, the lit mode and the posture pictures.
    void mfUpdateValues();

    void FormShow();
    void FormResize();
    void mfLayoutNow();
    void mfLayoutSet();

    int Mode() const { return mMode; }
    int LanguageBase() const { return mLangBase; }
    const talvero::OpeModeNames& OpeNames() const { return mOpeNames; }

    QWidget* NamePanel(int row) const { return mCells[row]; }
    talvero::StatusLabel* NameLabel(int row) const;
    QWidget* ValuePanel(int row) const { return mCells[40 + row]; }
    talvero::StatusLabel* ValueLabel(int row) const;
    talvero::StatusLabel* UnitLabel(int row) const;
    QWidget* BoxPanel(int box) const { return mCells[100 + box]; }
    talvero::StatusLabel* BoxLabel(int box) const;

    // Swipes on the panel: up and down run the mode change, left and right the
    // window change. The main window binds both.
    std::function<void()> acChangeMode;
    std::function<void()> acChangeWindow;
    void mfOnSwipe(QSwipeGesture::SwipeDirection horizontal, QSwipeGesture::SwipeDirection vertical);

    QLabel* mpnBigLabel = nullptr;
    QWidget* mpnBorder = nullptr;
    QLabel* mimFB_F = nullptr;
    QLabel* mimFB_N = nullptr;
    QLabel* mimFB_B = nullptr;
    QLabel* mimLR_L = nullptr;
    QLabel* mimLR_N = nullptr;
    QLabel* mimLR_R = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void mfCreateCells();
    void mfLayOut(int mode);
    void mfShowHighlight();
    std::array<QLabel*, 6> Pictures() const;

    std::array<QWidget*, kCellCount> mCells{};
    int mLangBase = 0;
    int mMode = 0;
    TNVOXSetup* mSetupData;
    talvero::StatusList* mNowSts;
    talvero::StatusList* mSetSts;
    talvero::OpeModeNames mOpeNames;
    talvero::StatusLayout mLayout;
    // The texts the cells show before fitting; every layout starts from them.
    talvero::StatusCellTexts mCaptions;
    std::array<QString, talvero::kStatusRows> mValues;
    // The mode row lit by the last refresh; kept through later layouts.
    int mActiveRow = -1;
    bool mResizeHandler = false;
    // What the last layout was made for, besides captions and values.
    QString mfLayoutKey(int layoutMode) const;
    QString mLaidOut;
};
