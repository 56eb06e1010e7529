// The program's menu: a column of eleven picture buttons along the left edge
// of the main window, and the connect drop-down with one button per kind of
// link. It builds, lays out and labels the buttons; the main window binds the
// handlers and drives the layout.
#pragma once

#include "core/app/MenuBarLayout.h"
#include "ui/widgets/KsBtn.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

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
    std::array<std::unique_ptr<TKsBtn>, talvero::kMenuSlotCount> mBtns;
    std::array<std::unique_ptr<TKsBtn>, talvero::kMenuDropCount> mDropBtns;
    QWidget* mpnDrop = nullptr;
    bool RelayShown = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mfMakeButtons();
    void SetUpButton(TKsBtn& btn, const QString& caption, const QString& imageBase);

    int mConnectState = 0;
    int mLanguageBase = 0;
    std::array<QString, talvero::kMenuSlotCount> mImageBases;
};
