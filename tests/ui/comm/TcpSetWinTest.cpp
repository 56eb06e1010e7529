// The communication settings dialog.
#include "ui/comm/TcpSetWin.h"

#include "core/comm/LinkParameters.h"
#include "support/ScriptedDialogs.h"
#include "support/UserFolder.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <cstring>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

// gtest builds this fixture anew for each test, so every test starts with its own mUser folder and
// mDialogs script; fileBytes reads qev.cnf from that folder.
class SettingsDialog : public ::testing::Test {
protected:
    QByteArray fileBytes() const
    {
        QFile f(mUser.filePath(QStringLiteral("qev.cnf")));
        // A file that cannot be opened gives an empty array, so a missing file and an empty one
        // compare alike.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    ScopedUserFolder mUser;
    ScriptedDialogs mDialogs;
};

} // namespace

TEST_F(SettingsDialog, WithoutAFileTheValuesInUseShowAndSetChangesOnlyWhatWasEdited)
{
    TfrmTcpSet dialog(nullptr, mDialogs, 10000);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Parameter Setting"));
    EXPECT_EQ(dialog.mBtnSet->text(), QStringLiteral("Set(&S)"));
    EXPECT_EQ(dialog.mBtnClose->text(), QStringLiteral("Cancel(&C)"));
    // With no qev.cnf in the user folder, these are the texts the edits start with; only some of
    // the edits are checked here.
    const std::pair<QLineEdit*, const char*> shown[] = {
        {dialog.mEdtUsbTmOut, "150"},
        {dialog.mEdtUsbTimer, "5"},
        {dialog.mEdtRlyIP1, "127"},
        {dialog.mEdtRlyIP4, "1"},
        {dialog.mEdtRlyPort, "8082"},
        {dialog.mEdtRlyBuff, "36000"},
        {dialog.mEdtSMSTmOut, "120"},
        {dialog.mEdtConTmOut, "60"},
        {dialog.mEdtRlyTmOut, "10"},
        {dialog.mEdtRlyTimer, "5"},
        {dialog.mEdtDbIP1, "127"},
        {dialog.mEdtDbPort, "3306"},
        {dialog.mEdtDbNm, "TORVA_LANTERNIX"},
    };
    for (const auto& [e, text] : shown)
        EXPECT_EQ(e->text(), QString::fromLatin1(text));

    // The program without a file and the dialog agree field for field.
    TCommConfig inUse;
    ASSERT_TRUE(LoadCommConfig(inUse));
    // The dialog's fields, encoded, equal byte for byte the file image built from the built-in
    // texts.
    EXPECT_EQ(dialog.FieldImage(), commFileImage(builtInCommFileTexts()));

    // Only the relay port is changed: every other field of the record the
    // program then loads is the one it used before.
    dialog.mEdtRlyPort->setText(QStringLiteral("8090"));
    dialog.mBtnSet->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    TCommConfig saved;
    ASSERT_TRUE(LoadCommConfig(saved));
    EXPECT_EQ(commFieldText(saved.mRelayPort), QStringLiteral("8090"));
    // Copying the old port back into saved makes the whole-record byte comparison below fail if
    // any other field differs from the one loaded before the edit.
    std::memcpy(saved.mRelayPort, inUse.mRelayPort, sizeof saved.mRelayPort);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&saved), sizeof saved),
              QByteArray(reinterpret_cast<const char*>(&inUse), sizeof inUse));
    EXPECT_EQ(commFieldText(saved.mDbName), QStringLiteral("TORVA_LANTERNIX"));
    // 150 is the same value the dialog showed in mEdtUsbTmOut, now read back through
    // linkParameters.
    EXPECT_EQ(linkParameters(saved).directTimeoutMs, 150);
}

TEST_F(SettingsDialog, EditsAcceptDigitsOnlyAndKeepEveryTextInItsField)
{
    TfrmTcpSet dialog(nullptr, mDialogs, 10000);
    // Each edit's maxLength caps its text; the database name takes up to 64.
    const std::pair<QLineEdit*, int> lengths[] = {
        {dialog.mEdtUsbTmOut, 3}, {dialog.mEdtRlyIP2, 3}, {dialog.mEdtRlyPort, 5},
        {dialog.mEdtRlyBuff, 5},  {dialog.mEdtDbPort, 5}, {dialog.mEdtDbNm, 64},
    };
    for (const auto& [e, length] : lengths)
        EXPECT_EQ(e->maxLength(), length);

    QString text = QStringLiteral("12a");
    int pos = 0;
    // The port edit's validator rejects the letter in "12a" and accepts the all-digit "8080"; pos
    // stays 0 for each call.
    EXPECT_EQ(dialog.mEdtRlyPort->validator()->validate(text, pos), QValidator::Invalid);
    text = QStringLiteral("8080");
    EXPECT_EQ(dialog.mEdtRlyPort->validator()->validate(text, pos), QValidator::Acceptable);
    // Any character in the name, as long as its UTF-8 fits the field.
    text = QStringLiteral("site_db-2");
    EXPECT_EQ(dialog.mEdtDbNm->validator()->validate(text, pos), QValidator::Acceptable);
    // U+3042 takes three bytes in UTF-8, so 22 of them make 66 bytes, more than the 64 the name
    // field holds, and the text is rejected although it has only 22 characters.
    text = QString(22, QChar(0x3042)); // 66 bytes
    EXPECT_EQ(dialog.mEdtDbNm->validator()->validate(text, pos), QValidator::Invalid);
}

TEST_F(SettingsDialog, SetWritesTheFileAndItLoadsBack)
{
    {
        // The dialog lives in its own block so it is gone before the file is read.
        TfrmTcpSet dialog(nullptr, mDialogs, 10000);
        dialog.mEdtRlyIP1->setText(QStringLiteral("10"));
        dialog.mEdtRlyIP2->setText(QStringLiteral("1"));
        dialog.mEdtRlyIP3->setText(QStringLiteral("1"));
        dialog.mEdtRlyIP4->setText(QStringLiteral("1"));
        dialog.mEdtRlyPort->setText(QStringLiteral("9000"));
        dialog.mEdtDbNm->setText(QStringLiteral("site"));
        dialog.mBtnSet->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    const QByteArray image = fileBytes();
    // The file image is 139 bytes; the relay address starts at offset 8 as four 4-byte slots, each
    // octet text padded with zeros, so "10" becomes "10\0\0".
    ASSERT_EQ(image.size(), 139);
    EXPECT_EQ(image.mid(8, 16), QByteArray("10\0\0"
                                           "1\0\0\0"
                                           "1\0\0\0"
                                           "1\0\0\0",
                                           16));
    // The port takes 6 bytes at offset 24: "9000" plus two zeros.
    EXPECT_EQ(image.mid(24, 6), QByteArray("9000\0\0", 6));
    // The first 4 bytes keep the unedited "150".
    EXPECT_EQ(image.mid(0, 4), QByteArray("150\0", 4));

    TCommConfig c;
    ASSERT_TRUE(LoadCommConfig(c));
    EXPECT_EQ(commFieldText(c.mRelayIp), QStringLiteral("10.1.1.1"));
    EXPECT_EQ(linkParameters(c).relayPort, 9000);
    EXPECT_EQ(linkParameters(c).directTimeoutMs, 150);

    // The next dialog shows what the file holds.
    TfrmTcpSet again(nullptr, mDialogs, 10000);
    EXPECT_EQ(again.mEdtRlyIP1->text(), QStringLiteral("10"));
    EXPECT_EQ(again.mEdtRlyPort->text(), QStringLiteral("9000"));
    EXPECT_EQ(again.mEdtDbNm->text(), QStringLiteral("site"));
    // A dialog opened on the saved file encodes back to exactly the bytes written.
    EXPECT_EQ(again.FieldImage(), image);
}

TEST_F(SettingsDialog, CancelWritesNothingAndAFailedSaveIsShown)
{
    {
        TfrmTcpSet dialog(nullptr, mDialogs, 10000);
        dialog.mEdtRlyPort->setText(QStringLiteral("9000"));
        dialog.mBtnClose->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // Cancel leaves the user folder without a qev.cnf.
    EXPECT_FALSE(QFile::exists(mUser.filePath(QStringLiteral("qev.cnf"))));

    // A folder in the file's place: the save fails, the user is told, and the
    // dialog stays open.
    ASSERT_TRUE(QDir().mkpath(mUser.filePath(QStringLiteral("qev.cnf"))));
    TfrmTcpSet dialog(nullptr, mDialogs, 10000);
    // The scripted answer closes the error box with done(1), so the click returns and shown()
    // counts one box.
    mDialogs.then([](QDialog& box) { box.done(1); });
    dialog.mBtnSet->click();
    EXPECT_EQ(mDialogs.shown(), 1);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

// A file that cannot be decoded is not taken field by field: the dialog
// shows the values the program uses in its place, the built-in ones. Cancel
// leaves the file as it is; Set replaces it by a whole one.
TEST_F(SettingsDialog, ADamagedFileShowsTheBuiltInValuesInUse)
{
    CommFileTexts texts = builtInCommFileTexts();
    texts[kFieldRelayPort] = QStringLiteral("9100");
    // Keeping only the first 100 bytes leaves the port, at offset 24, inside the cut, yet the file
    // cannot be decoded.
    const QByteArray cut = commFileImage(texts).left(100);
    {
        QFile f(mUser.filePath(QStringLiteral("qev.cnf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(cut), cut.size());
    }
    {
        TfrmTcpSet dialog(nullptr, mDialogs, 10000);
        // The dialog shows 8082, not the 9100 written into the damaged file.
        EXPECT_EQ(dialog.mEdtRlyPort->text(), QStringLiteral("8082"));
        EXPECT_EQ(dialog.mEdtDbNm->text(), QStringLiteral("TORVA_LANTERNIX"));
        EXPECT_EQ(dialog.FieldImage(), commFileImage(builtInCommFileTexts()));
        dialog.mBtnClose->click();
    }
    // After Cancel the damaged file keeps exactly its 100 bytes.
    EXPECT_EQ(fileBytes(), cut);

    TfrmTcpSet dialog(nullptr, mDialogs, 10000);
    dialog.mBtnSet->click();
    // Set writes the whole built-in image in place of the cut file, which then loads again.
    EXPECT_EQ(fileBytes(), commFileImage(builtInCommFileTexts()));
    TCommConfig inUse;
    EXPECT_TRUE(LoadCommConfig(inUse));
}
