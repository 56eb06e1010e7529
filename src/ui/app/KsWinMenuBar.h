// The program's menu: a column of eleven picture buttons along the left edge
// of the main window, and the connect drop-down with one button per kind of
// link. It builds, lays out and labels the buttons; the main window binds the
// handlers and drives the layout.
#pragma once

#include "ui/app/KsBtn.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

constexpr int kMenuSlotCount = 11;
constexpr int kMenuDropCount = 3;

// Positions of the slots for a client height; all pixel values truncated.
struct TMenuBarGeometry {
    double margin = 0;       // m = H x 0.005
    double buttonHeight = 0; // h = (H - 12 m) / 11
    double buttonWidth = 0;  // w = h x 167 / 102
    std::array<QRect, kMenuSlotCount> slotRects;
    int clientWidth = 0;  // 2 m + w
    int dropHeight = 0;   // t0 + (t0 + h0) k, k = 3 with the relay shown, else 2
};
TMenuBarGeometry MenuBarLayout(int clientHeight, bool relayShown);

// Fits a caption into a button: from 24 points down to 5 while the text is
// wider than 0.9 of the button; then, when the text is taller than
// scale x 0.35 x button height, that height in pixels.
void FitMenuCaptionFont(QFont& font, const QString& text, double buttonWidth, int buttonHeight, double scale);

// The drop-down stays open only while the point lies strictly inside it.
bool MenuDropKeepsOpen(const QRect& panel, QPoint point);

class TKsWin_MenuBar : public QWidget {
    Q_OBJECT

public:
    explicit TKsWin_MenuBar(QWidget* owner);
    ~TKsWin_MenuBar() override;

    void mfLayout();
    void mfSetLanguage(int languageBase);
    void mfSetConnectState(int state);
    void mfOnDropMouseLeave();

    int ConnectState() const { return mConnectState; }
    int LanguageBase() const { return mLanguageBase; }
    const QString& ImageBase(int slot) const { return mImageBases[slot]; }

    // The main window binds their OnClick, enables slot 0, shows and hides
    // the drop-down; it copies the settings record's relay flag here.
    std::array<std::unique_ptr<TKsBtn>, kMenuSlotCount> mBtns;
    std::array<std::unique_ptr<TKsBtn>, kMenuDropCount> mDropBtns;
    QWidget* mpnDrop = nullptr;
    bool RelayShown = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mfMakeButtons();
    void SetUpButton(TKsBtn& btn, const QString& caption, const QString& imageBase);

    int mConnectState = 0;
    int mLanguageBase = 0;
    std::array<QString, kMenuSlotCount> mImageBases;
};
