// The communication settings dialog (Ctrl+Alt+S in the main window): edits of
// every field of "qev.cnf", saved by Set. The owner reloads the settings after
// it closes, whichever way.
#pragma once

#include "core/comm/CommConfig.h"

#include <QByteArray>
#include <QDialog>
#include <array>

class QLineEdit;
class QPushButton;

namespace talvero {
class DialogProvider;
}

class TfrmTcpSet : public QDialog {
    Q_OBJECT
public:
    // dialogs: runs the message box of a failed save.
    TfrmTcpSet(QWidget* owner, talvero::DialogProvider& dialogs, int languageBase);
    ~TfrmTcpSet() override;

    // The edits from "qev.cnf" when it exists, else the built-in values the
    // program uses without it; then the field image from the edits.
    void mfLoadEdits();
    void mfEditsToBytes();
    // Writes the field image to "qev.cnf"; false, with the reason, when the
    // file could not be written (the old file is then unchanged).
    [[nodiscard]] bool mfSaveConfig(QString* error = nullptr);
    void mBtnSetClick();
    void mBtnCloseClick();

    // The 139-byte image laid out like the file.
    const QByteArray& FieldImage() const { return mImage; }

    QLineEdit* mEdtUsbTmOut = nullptr;
    QLineEdit* mEdtUsbTimer = nullptr;
    QLineEdit* mEdtRlyIP1 = nullptr;
    QLineEdit* mEdtRlyIP2 = nullptr;
    QLineEdit* mEdtRlyIP3 = nullptr;
    QLineEdit* mEdtRlyIP4 = nullptr;
    QLineEdit* mEdtRlyPort = nullptr;
    QLineEdit* mEdtRlyBuff = nullptr;
    QLineEdit* mEdtSMSTmOut = nullptr;
    QLineEdit* mEdtConTmOut = nullptr;
    QLineEdit* mEdtRlyTmOut = nullptr;
    QLineEdit* mEdtRlyTimer = nullptr;
    QLineEdit* mEdtDbIP1 = nullptr;
    QLineEdit* mEdtDbIP2 = nullptr;
    QLineEdit* mEdtDbIP3 = nullptr;
    QLineEdit* mEdtDbIP4 = nullptr;
    QLineEdit* mEdtDbPort = nullptr;
    QLineEdit* mEdtDbNm = nullptr;
    QPushButton* mBtnSet = nullptr;
    QPushButton* mBtnClose = nullptr;

private:
    // The edits in the order of the file's fields.
    std::array<QLineEdit*, talvero::kCommFieldCount> mfEdits() const;

    talvero::DialogProvider& mDialogs;
    int mLanguageBase;
    QByteArray mImage;
};
