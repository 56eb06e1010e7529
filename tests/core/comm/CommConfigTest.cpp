// The communication settings record, its file "qev.cnf" and the numbers a
// link takes from it.
#include "core/comm/CommConfig.h"
#include "core/comm/LinkParameters.h"
#include "core/platform/CodePage.h"
#include "support/UserFolder.h"

#include <QDir>
#include <QFile>
#include <cstring>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

// Views the record as its raw bytes, all 139 of them, so that tests can compare whole records or
// look at padding that the text reader would stop short of.
QByteArray bytesOf(const TCommConfig& c)
{
    return QByteArray(reinterpret_cast<const char*>(&c), sizeof c);
}

// A record field as raw bytes, zeros included.
QByteArray rawField(const TCommConfig& c, int offset, int width)
{
    return bytesOf(c).mid(offset, width);
}

// The eighteen file texts in field order: USB time-out and retries, the four relay address octets,
// relay port, ring size, the three relay time-outs, relay retries, the four database octets,
// database port and name.
CommFileTexts defaultTexts()
{
    return {"150", "5",  "192", "168", "1", "20", "8082", "36000", "120",
            "60",  "10", "5",   "10",  "0", "0",  "7",    "3306",  "VLNX_DB"};
}

// Starts from the built-in record and overwrites the single field whose key matches. An unknown
// key leaves the record as built in. The keys are this table's own, so "ring", "sms", "con" and
// "normal" stand for the buffer and the three relay time-outs.
TCommConfig recordWith(const char* field, const char* text)
{
    TCommConfig c = builtInCommConfig();
    const std::pair<const char*, char*> fields[] = {
        {"usbTimeOut", c.mUsbTimeOut}, {"usbRetry", c.mUsbRetry},     {"relayPort", c.mRelayPort},
        {"ring", c.mRelayBuffer},      {"sms", c.mSmsTimeOut},        {"con", c.mConTimeOut},
        {"normal", c.mRelayTimeOut},   {"relayRetry", c.mRelayRetry}, {"dbPort", c.mDbPort},
    };
    for (const auto& [name, bytes] : fields) {
        if (std::strcmp(name, field) == 0)
            std::strcpy(bytes, text);
    }
    return c;
}

} // namespace

TEST(CommConfigLayout, FileFieldsTileTheRecordAndRecordFieldsKeepTheirOffsets)
{
    // Each field must begin exactly where the one before it ended, so the fields leave no gap and
    // no overlap. The last end must then equal the file size.
    int next = 0;
    for (const CommFileField& f : kCommFileFields) {
        EXPECT_EQ(f.offset, next);
        next = f.offset + f.width;
    }
    EXPECT_EQ(next, kCommFileSize);
    EXPECT_EQ(sizeof(TCommConfig), 139u);

    // Each text of the image lands at its offset, cut to leave its zero byte.
    CommFileTexts texts = defaultTexts();
    // 80 characters go into the 65-byte name field at offset 74. Only 64 of them fit, leaving room
    // for the zero byte.
    texts[kFieldDbName] = QString(80, QLatin1Char('d'));
    // The relay port field is 6 bytes, so the nine digits are cut to "12345" plus its zero.
    texts[kFieldRelayPort] = QStringLiteral("123456789");
    const QByteArray image = commFileImage(texts);
    ASSERT_EQ(image.size(), 139);
    EXPECT_EQ(image.mid(0, 4), QByteArray("150\0", 4));
    EXPECT_EQ(image.mid(8, 4), QByteArray("192\0", 4));
    EXPECT_EQ(image.mid(24, 6), QByteArray("12345\0", 6));
    EXPECT_EQ(image.mid(74, 65), QByteArray(64, 'd') + QByteArray(1, '\0'));
}

TEST(CommConfigFile, WithoutAFileTheBuiltInValuesApply)
{
    ScopedUserFolder user;
    TCommConfig c;
    // Fills the record with non-zero bytes first, so that the checks below show that loading
    // rewrote every byte, padding included.
    std::memset(&c, 0x55, sizeof c);
    // The fresh user folder holds no file, and that case counts as success.
    ASSERT_TRUE(LoadCommConfig(c));
    EXPECT_EQ(commFieldText(c.mUsbTimeOut), QStringLiteral("150"));
    EXPECT_EQ(commFieldText(c.mUsbRetry), QStringLiteral("5"));
    EXPECT_EQ(commFieldText(c.mRelayIp), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(commFieldText(c.mRelayPort), QStringLiteral("8082"));
    EXPECT_EQ(commFieldText(c.mRelayBuffer), QStringLiteral("36000"));
    EXPECT_EQ(commFieldText(c.mSmsTimeOut), QStringLiteral("120"));
    EXPECT_EQ(commFieldText(c.mConTimeOut), QStringLiteral("60"));
    EXPECT_EQ(commFieldText(c.mRelayTimeOut), QStringLiteral("10"));
    EXPECT_EQ(commFieldText(c.mRelayRetry), QStringLiteral("5"));
    EXPECT_EQ(commFieldText(c.mDbIp), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(commFieldText(c.mDbPort), QStringLiteral("3306"));
    EXPECT_EQ(commFieldText(c.mDbName), QStringLiteral("TORVA_LANTERNIX"));
    // Nothing of the old contents survives: every byte after a text is zero.
    EXPECT_EQ(rawField(c, 0, 4), QByteArray("150\0", 4));
    // The 15-character name plus 50 zeros fills the 65-byte field.
    EXPECT_EQ(rawField(c, 74, 65), QByteArray("TORVA_LANTERNIX") + QByteArray(50, '\0'));
    // Loading without a file does not create one.
    EXPECT_FALSE(QFile::exists(user.filePath(QStringLiteral("qev.cnf"))));
}

TEST(CommConfigFile, SavedOctetsComeBackAsDottedAddresses)
{
    ScopedUserFolder user;
    CommFileTexts texts = defaultTexts();
    // The file keeps each octet in its own 4-byte field, which gives the 16 bytes checked at
    // offset 8.
    texts[kFieldRelayIp1] = QStringLiteral("10");
    texts[kFieldRelayIp2] = QStringLiteral("1");
    texts[kFieldRelayIp3] = QStringLiteral("1");
    texts[kFieldRelayIp4] = QStringLiteral("1");
    ASSERT_TRUE(writeCommFile(commConfigPath(), texts));

    QFile f(user.filePath(QStringLiteral("qev.cnf")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray image = f.readAll();
    ASSERT_EQ(image.size(), 139);
    EXPECT_EQ(image.mid(8, 16), QByteArray("10\0\0"
                                           "1\0\0\0"
                                           "1\0\0\0"
                                           "1\0\0\0",
                                           16));

    TCommConfig c;
    ASSERT_TRUE(LoadCommConfig(c));
    EXPECT_EQ(rawField(c, 8, 16), QByteArray("10.1.1.1") + QByteArray(8, '\0'));
    // The database address comes from the default octets "10", "0", "0" and "7".
    EXPECT_EQ(commFieldText(c.mDbIp), QStringLiteral("10.0.0.7"));
    EXPECT_EQ(commFieldText(c.mUsbTimeOut), QStringLiteral("150"));
    EXPECT_EQ(commFieldText(c.mDbName), QStringLiteral("VLNX_DB"));

    // The file's texts read back as they were written.
    std::optional<CommFileTexts> back;
    // The optional lets the reader report "no texts" separately from the boolean result.
    ASSERT_TRUE(readCommFile(commConfigPath(), &back));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, texts);
}

TEST(CommConfigFile, ShortFilesAndFieldsWithoutZeroReadAsEmpty)
{
    QByteArray image = commFileImage(defaultTexts());
    // Bytes 4 to 7 are the whole retry field. With no zero byte in it, the field reads as empty
    // rather than running into the next field.
    image.replace(4, 4, "9999"); // no zero byte within the retry field
    // The first 36 bytes reach to the end of the ring field at offset 30 to 36. Every field from
    // the SMS time-out on is then missing and reads as empty.
    const CommFileTexts cut = commFileTexts(image.left(36));
    EXPECT_EQ(cut[kFieldUsbTimeOut], QStringLiteral("150"));
    EXPECT_EQ(cut[kFieldUsbRetry], QString());
    EXPECT_EQ(cut[kFieldRelayBuffer], QStringLiteral("36000"));
    for (int i = kFieldSmsTimeOut; i < kCommFieldCount; ++i)
        EXPECT_EQ(cut[static_cast<std::size_t>(i)], QString()) << i;

    const TCommConfig c = commConfigFromTexts(cut);
    // Four empty octets are still joined with dots, which gives "...".
    EXPECT_EQ(commFieldText(c.mDbIp), QStringLiteral("..."));
    EXPECT_EQ(commFieldText(c.mDbName), QString());
}

TEST(CommConfigFile, DatabaseNamesInUtf8OrTheLegacyCodePage)
{
    const QString name = QStringLiteral("現場データ");
    CommFileTexts texts = defaultTexts();
    texts[kFieldDbName] = name;
    EXPECT_EQ(commFileTexts(commFileImage(texts))[kFieldDbName], name);

    QByteArray legacy = commFileImage(texts);
    const std::optional<QByteArray> cp932 = encodeCp932(name);
    ASSERT_TRUE(cp932.has_value());
    // The CP932 bytes are padded with zeros to the full 65-byte width, so the field still carries
    // its terminating zero.
    legacy.replace(74, 65, *cp932 + QByteArray(65 - cp932->size(), '\0'));
    EXPECT_EQ(commFileTexts(legacy)[kFieldDbName], name);

    // A long name is cut at a character boundary, never inside one.
    texts[kFieldDbName] = QString(30, QChar(0x3042));
    const QByteArray image = commFileImage(texts);
    EXPECT_EQ(image.mid(74, 65), QString(21, QChar(0x3042)).toUtf8() + QByteArray(2, '\0'));
    EXPECT_EQ(commFileTexts(image)[kFieldDbName], QString(21, QChar(0x3042)));
}

TEST(CommConfigFile, AnUnreadableFileIsReportedAndTheBuiltInValuesApply)
{
    ScopedUserFolder user;
    // A directory named like the file makes the path exist but impossible to read as a file.
    ASSERT_TRUE(QDir().mkpath(user.filePath(QStringLiteral("qev.cnf"))));
    TCommConfig c;
    QString error;
    EXPECT_FALSE(LoadCommConfig(c, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("qev.cnf"))) << qPrintable(error);
    // Even when loading fails, the record holds the built-in values.
    EXPECT_EQ(commFieldText(c.mRelayPort), QStringLiteral("8082"));
}

// A file the settings dialog cannot have written is not taken field by
// field: cut short or too long, a field without its zero byte, a text that
// is no text. Reading it fails with the reason and the built-in values apply.
TEST(CommConfigFile, AFileThatCannotBeDecodedIsReportedAndTheBuiltInValuesApply)
{
    ScopedUserFolder user;
    CommFileTexts texts = defaultTexts();
    texts[kFieldDbName] = QStringLiteral("現場");
    const QByteArray whole = commFileImage(texts);
    QByteArray noZero = whole;
    // Six digits fill the 6-byte port field, leaving no room for its zero.
    noZero.replace(24, 6, "808280"); // the relay port fills its field
    QByteArray notText = whole;
    notText.replace(74, 3, QByteArray("\x82\xff\0", 3)); // a lead byte without its second byte
    QByteArray random(kCommFileSize, '\0');
    // Values run from 1 to 255 and are never zero, so no field is terminated. For example, i = 0
    // gives 8, and i = 1 gives 159.
    for (int i = 0; i < kCommFileSize; ++i)
        random[i] = static_cast<char>((i * 151 + 7) % 255 + 1);

    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"cut short", whole.left(100)},
        {"too long", whole + "x"},
        {"a field without its zero byte", noZero},
        {"a field that is no text", notText},
        {"random bytes", random},
        {"empty", QByteArray()},
    };
    const QString path = user.filePath(QStringLiteral("qev.cnf"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(commFileDamage(c.bytes).isEmpty());
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(c.bytes), c.bytes.size());
        }
        // Seeded with texts so that a failed read can be seen to reset it.
        std::optional<CommFileTexts> read = texts;
        QString error;
        EXPECT_FALSE(readCommFile(path, &read, &error));
        EXPECT_FALSE(read.has_value());
        TCommConfig config;
        error.clear();
        EXPECT_FALSE(LoadCommConfig(config, &error));
        EXPECT_TRUE(error.contains(path)) << qPrintable(error);
        // The record must match the built-in one byte for byte, not just in its texts.
        EXPECT_EQ(bytesOf(config), bytesOf(builtInCommConfig()));
    }

    // The whole image, with a name in UTF-8 or in the legacy code page, is no damage.
    EXPECT_EQ(commFileDamage(whole), QString());
    // The same CP932 name that decoded above must also pass the damage check.
    QByteArray legacy = whole;
    const std::optional<QByteArray> cp932 = encodeCp932(QStringLiteral("現場"));
    ASSERT_TRUE(cp932.has_value());
    legacy.replace(74, 65, *cp932 + QByteArray(65 - cp932->size(), '\0'));
    EXPECT_EQ(commFileDamage(legacy), QString());
}

TEST(LinkParametersFromSettings, BuiltInValuesInTheUnitsOfUse)
{
    // The SMS, connection and normal time-outs are stored in seconds and become milliseconds here
    // (120 becomes 120000). The USB time-out is already in milliseconds and is taken as it is.
    const LinkParameters p = linkParameters(builtInCommConfig());
    EXPECT_EQ(p.directTimeoutMs, 150);
    EXPECT_EQ(p.directRetries, 5);
    EXPECT_EQ(p.relayAddress, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(p.relayPort, 8082);
    EXPECT_EQ(p.ringSize, 36000);
    EXPECT_EQ(p.startEndTimeoutMs, 120000);
    EXPECT_EQ(p.loginTimeoutMs, 60000);
    EXPECT_EQ(p.normalTimeoutMs, 10000);
    EXPECT_EQ(p.relayRetries, 5);
    EXPECT_EQ(p.dbAddress, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(p.dbPort, 3306);
    EXPECT_EQ(p.dbName, QStringLiteral("TORVA_LANTERNIX"));
}

TEST(LinkParametersFromSettings, FieldsThatDoNotConvertTakeTheirBuiltInValue)
{
    struct Case {
        const char* field;
        const char* text;
        // A pointer to a member lets one table check a different LinkParameters field in each row.
        int LinkParameters::*member;
        int expected;
    };
    // The rows show the rules. A text that is empty, negative or not purely digits falls back to
    // the built-in value, while 0 is kept for the USB time-out. A port that converts but falls
    // outside 1 to 65535 becomes 0. The ring falls back at 10240 or less and is kept from 10241
    // up.
    const Case cases[] = {
        {"usbTimeOut", "", &LinkParameters::directTimeoutMs, 150},
        {"usbTimeOut", "x5", &LinkParameters::directTimeoutMs, 150},
        {"usbTimeOut", "-1", &LinkParameters::directTimeoutMs, 150},
        {"usbTimeOut", "0", &LinkParameters::directTimeoutMs, 0},
        {"usbTimeOut", "999", &LinkParameters::directTimeoutMs, 999},
        {"usbRetry", "abc", &LinkParameters::directRetries, 5},
        {"usbRetry", "1", &LinkParameters::directRetries, 1},
        {"sms", "7", &LinkParameters::startEndTimeoutMs, 7000},
        {"sms", "7s", &LinkParameters::startEndTimeoutMs, 120000},
        {"con", "", &LinkParameters::loginTimeoutMs, 60000},
        {"normal", "3", &LinkParameters::normalTimeoutMs, 3000},
        {"relayRetry", "-2", &LinkParameters::relayRetries, 5},
        // A port that does not convert falls back; one that converts but lies
        // outside 1..65535 makes the link fail to open.
        {"relayPort", "abc", &LinkParameters::relayPort, 8082},
        {"relayPort", "", &LinkParameters::relayPort, 8082},
        {"relayPort", "0", &LinkParameters::relayPort, 0},
        {"relayPort", "65536", &LinkParameters::relayPort, 0},
        {"relayPort", "-5", &LinkParameters::relayPort, 0},
        {"relayPort", "1", &LinkParameters::relayPort, 1},
        {"relayPort", "65535", &LinkParameters::relayPort, 65535},
        {"dbPort", "99999", &LinkParameters::dbPort, 0},
        // The ring must hold a whole frame: 0 would divide by zero and a small
        // ring could never receive the largest frame.
        {"ring", "0", &LinkParameters::ringSize, 36000},
        {"ring", "16", &LinkParameters::ringSize, 36000},
        {"ring", "10240", &LinkParameters::ringSize, 36000},
        {"ring", "10241", &LinkParameters::ringSize, 10241},
        {"ring", "99999", &LinkParameters::ringSize, 99999},
        {"ring", "big", &LinkParameters::ringSize, 36000},
        {"ring", "-36000", &LinkParameters::ringSize, 36000},
    };
    // Each row builds a fresh built-in record with just one field changed, so the rows cannot
    // affect one another.
    for (const Case& c : cases)
        EXPECT_EQ(linkParameters(recordWith(c.field, c.text)).*c.member, c.expected)
            << c.field << " " << c.text;
}
