// The COM port chooser: a small modal dialog listing the serial ports that
// open now, with the port used last preselected. It writes the chosen name
// into its caller's text and ends with 1 (OK) or 2 (Cancel).
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

class QComboBox;
class TKsBtn;

class TKsWin_GetCOM : public QDialog {
    Q_OBJECT
public:
    // portName: in, the port used last; out, on OK, the chosen port. The
    // ports listed are the candidates that open now (by default the
    // system's serial ports and the extra paths of the environment).
    TKsWin_GetCOM(QWidget* owner, int languageBase, QString* portName, const QStringList& candidates);
    TKsWin_GetCOM(QWidget* owner, int languageBase, QString* portName);
    ~TKsWin_GetCOM() override;

    void OKClick(TKsBtn* sender);
    void CancelClick(TKsBtn* sender);
    void cbComGetSelect(int index);
    // Whether the named port opens now (it is closed again at once).
    [[nodiscard]] static bool mfProbePort(const QString& portName);

    // Escape counts as Cancel.
    void reject() override;

    QComboBox* cbComGet = nullptr;
    std::unique_ptr<TKsBtn> mBtnOK;
    std::unique_ptr<TKsBtn> mBtnCancel;

private:
    QString* mPortName;
};
