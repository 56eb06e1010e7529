/*
 * Builds the port chooser: two picture buttons and a drop-down, placed by getComLayout from the
 * owner's frame and filled with those candidates that probeComPort can open. The caller's port
 * name preselects an entry and is written back only on OK; Cancel, Escape and closing leave it
 * untouched. The OK button is disabled while the list has no current entry.
 */
#include "ui/comm/KsWinGetCOM.h"

#include "core/comm/ComPortProbe.h"
#include "core/comm/GetComLayout.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Folders.h"
#include "ui/widgets/KsBtn.h"

#include <QComboBox>
#include <QPalette>

using namespace talvero;

namespace {
// The dialog's result codes; the caller tells OK from Cancel by them.
constexpr int kResultOk = 1;
constexpr int kResultCancel = 2;
constexpr int kTextOk = 1400;
constexpr int kTextCancel = 1401;
} // namespace

// Delegates to the main constructor with the probe module's default candidate list.
TKsWin_GetCOM::TKsWin_GetCOM(QWidget* owner, int languageBase, QString* portName)
    : TKsWin_GetCOM(owner, languageBase, portName, comPortCandidates())
{}

TKsWin_GetCOM::TKsWin_GetCOM(QWidget* owner, int languageBase, QString* portName,
                             const QStringList& candidates)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), mPortName(portName)
{
    setWindowTitle(QStringLiteral("COM"));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    mBtnOK = std::make_unique<TKsBtn>(this);
    mBtnCancel = std::make_unique<TKsBtn>(this);
    const QString pictures = pathBeside(resourceFolder(), QStringLiteral("bmp/Default"));
    for (auto [button, text] : {std::pair{mBtnOK.get(), kTextOk}, std::pair{mBtnCancel.get(), kTextCancel}}) {
        button->ToggleMode = false;
        button->SetEnabled(true);
        button->SetVisible(true);
        button->LoadPictures(pictures);
        button->SetCaptionFillsButton(true);
        button->SetCaption(catalogueText(languageBase, text));
    }
    mBtnOK->SetOnClick(this, &TKsWin_GetCOM::OKClick);
    mBtnCancel->SetOnClick(this, &TKsWin_GetCOM::CancelClick);

    cbComGet = new QComboBox(this);
    cbComGet->setEditable(false);

    // Without an owner, the layout is computed from an empty frame.
    const GetComLayout layout = getComLayout(owner ? owner->geometry() : QRect(0, 0, 0, 0));
    setFixedSize(layout.dialog.size());
    move(layout.dialog.topLeft());
    const QString family = languageFontFamily(languageBase);
    QFont listFont(family);
    setFontHeight(listFont, layout.listFontHeight);
    cbComGet->setFont(listFont);
    cbComGet->setGeometry(layout.list);
    for (auto [button, place] :
         {std::pair{mBtnOK.get(), layout.ok}, std::pair{mBtnCancel.get(), layout.cancel}}) {
        button->SetHeight(place.height());
        button->SetWidth(place.width());
        button->SetTop(place.top());
        button->SetLeft(place.left());
        QFont caption(family);
        caption.setBold(true);
        setFontHeight(caption, layout.captionFontHeight);
        button->SetCaptionFont(caption);
    }

    // Candidates are probed in list order, and those that do not open are left out. Comparing by
    // path lets a last port stored as a bare name still match. Without a match the first entry is
    // chosen, and an empty list leaves the index at -1.
    for (const QString& port : candidates) {
        if (!mfProbePort(port))
            continue;
        cbComGet->addItem(port);
        // A port stored by its bare name is the same device as its path.
        if (comPortPath(port) == comPortPath(*mPortName))
            cbComGet->setCurrentIndex(cbComGet->count() - 1);
    }
    if (cbComGet->currentIndex() < 0 && cbComGet->count() > 0)
        cbComGet->setCurrentIndex(0);
    // Called once here so OK starts enabled only when an entry is current; later choices arrive
    // through activated.
    cbComGetSelect(cbComGet->currentIndex());
    connect(cbComGet, &QComboBox::activated, this, &TKsWin_GetCOM::cbComGetSelect);
}

TKsWin_GetCOM::~TKsWin_GetCOM() = default;

bool TKsWin_GetCOM::mfProbePort(const QString& portName)
{
    return probeComPort(portName);
}

void TKsWin_GetCOM::OKClick(TKsBtn*)
{
    *mPortName = cbComGet->currentText();
    done(kResultOk);
}

void TKsWin_GetCOM::CancelClick(TKsBtn*)
{
    done(kResultCancel);
}

void TKsWin_GetCOM::cbComGetSelect(int index)
{
    mBtnOK->SetEnabled(index >= 0);
}

// Gives closing the window the same result as the Cancel button, leaving the port name unchanged.
void TKsWin_GetCOM::reject()
{
    done(kResultCancel);
}
