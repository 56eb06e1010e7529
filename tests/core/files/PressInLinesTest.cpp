/*
 * Checks that PressInLineReader, which reads a file block by block, yields the same lines and the
 * same cut-short verdict as splitPressInLines applied to the whole file decoded by readTextFile.
 * The fixture writes each case's bytes to a temporary file, and expectSameLines compares both ways
 * of reading it for both values of the current flag. Cases cover every kind of line end,
 * byte-order marks, broken and NUL bytes, UTF-16, and lines that straddle or exceed kPressInBlock.
 * A last test checks that a missing file neither opens nor yields a line.
 */
#include "core/files/PressInLines.h"
#include "core/platform/TextFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string_view>

using namespace talvero;

namespace {

class PressInLinesRead : public ::testing::Test {
protected:
    // Each call truncates the same lines.pilx, so a case never sees the bytes of the one before;
    // EXPECT rather than ASSERT is used because gtest's ASSERT macros only work in functions
    // returning void.
    QString write(const QByteArray& bytes)
    {
        const QString name = mDir.filePath(QStringLiteral("lines.pilx"));
        QFile f(name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(f.write(bytes), bytes.size());
        return name;
    }

    // The reader's lines must be those of the decoded whole file.
    void expectSameLines(const QByteArray& bytes, const char* what)
    {
        const QString name = write(bytes);
        // The same file is read twice, once per value of the current flag, since the split and the
        // reader both take it.
        for (const bool current : {false, true}) {
            QString text;
            // The whole file decoded in one piece, with UTF-8 as the fallback, is the reference
            // the block reader must match.
            ASSERT_TRUE(readTextFile(name, TextFallback::Utf8, &text));
            const PressInLines whole = splitPressInLines(text, current);
            PressInLineReader reader(name, current);
            ASSERT_TRUE(reader.open()) << what;
            QStringList lines;
            std::string_view line;
            // next hands back bytes; turning them into text is left to the reader, so marks,
            // UTF-16 and broken bytes are decoded by its own rules.
            while (reader.next(line))
                lines << reader.text(line);
            EXPECT_FALSE(reader.failed()) << what;
            EXPECT_EQ(lines, whole.lines) << what << " current " << current;
            // For "last line cut" ("a\r\n1,2,3") the file ends without a line end, and both sides
            // must agree on that.
            EXPECT_EQ(reader.cutShort(), whole.cutShort) << what << " current " << current;
        }
    }

    // Owned by the fixture, so every test starts in a fresh, empty folder.
    QTemporaryDir mDir;
};

// The encoder writes no byte-order mark by itself, so the two-byte mark passed in is put in front
// by hand.
QByteArray utf16(const QString& text, QStringConverter::Encoding encoding, const char* mark)
{
    QStringEncoder encoder(encoding);
    return QByteArray(mark, 2) + QByteArray(encoder.encode(text));
}

} // namespace

TEST_F(PressInLinesRead, LinesAreThoseOfTheWholeFile)
{
    // A UTF-8 body with Japanese text and the end marker, reused below with a UTF-8 mark and in
    // both UTF-16 byte orders.
    const QByteArray marked =
        QString::fromUtf16(u"[ATUNYU_DATA_MODE]11\r\n試験杭\r\n1,2\r\n[COLUMNAR END]\r\n").toUtf8();
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", ""},
        {"every kind of line end", "a\r\nb\nc\rd\r\n\r\n\n"},
        {"last line cut", "a\r\n1,2,3"},
        {"end marker without its line end", "a\r\n[COLUMNAR END]"},
        {"end marker then blank lines", "a\r\n[COLUMNAR END]\r\n\r\n"},
        {"only blank lines", "\r\n\r\n"},
        {"UTF-8 mark", QByteArray("\xEF\xBB\xBF") + marked},
        {"UTF-8 mark alone", "\xEF\xBB\xBF"},
        {"two marks", "\xEF\xBB\xBF\xEF\xBB\xBF"
                      "a\r\n"},
        {"three marks", "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF"
                        "a\r\n"},
        {"a mark starting a line", "a\r\n\xEF\xBB\xBF\xEF\xBB\xBF"
                                   "b\r\n\xEF\xBB\xBF"},
        {"mark not at the start", QByteArray("a\r\n\xEF\xBB\xBF"
                                             "b\r\n")},
        {"broken bytes", "a\xE3\x81\r\n\xFF\xFE\r\nb\xC2"},
        {"NUL bytes", QByteArray("a\0b\r\n\0\r\n", 8)},
        {"UTF-16 LE", utf16(QString::fromUtf8(marked), QStringConverter::Utf16LE, "\xFF\xFE")},
        {"UTF-16 BE", utf16(QString::fromUtf8(marked), QStringConverter::Utf16BE, "\xFE\xFF")},
        {"UTF-16 LE cut", utf16(QStringLiteral("a\r\n1,2"), QStringConverter::Utf16LE, "\xFF\xFE")},
        {"UTF-16 with a lone surrogate", QByteArray("\xFF\xFE"
                                                    "a\0\0\xD8\r\0\n\0"
                                                    "1\0",
                                                    12)},
    };
    for (const auto& c : cases)
        expectSameLines(c.bytes, c.what);
}

// Line ends that fall on the edge of a block, and lines longer than a block.
TEST_F(PressInLinesRead, LinesAcrossBlocks)
{
    // With block - 1 filler bytes, the CR of a following "\r\n" is the last byte of the first
    // block and the LF the first byte of the next.
    const qsizetype block = kPressInBlock;
    auto filled = [](qsizetype size) { return QByteArray(size, 'x'); };
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"CR LF split by the block edge", filled(block - 1) + "\r\nnext\r\n"},
        {"lone CR at the block edge", filled(block - 1) + "\rnext\r\n"},
        {"CR last byte of the file at the block edge", filled(block - 1) + "\r"},
        {"LF first byte of the next block", filled(block) + "\nnext"},
        {"line of three blocks", "a\r\n" + filled(3 * block + 7) + "\r\nb\r\n"},
        {"cut line of two blocks", "a\r\n" + filled(2 * block)},
        {"many short lines", QByteArray("1,2,3\r\n").repeated(100000) + "[COLUMNAR END]\r\n"},
        {"UTF-8 mark before a long line", "\xEF\xBB\xBF" + filled(block + 5) + "\r\n"},
    };
    for (const auto& c : cases)
        expectSameLines(c.bytes, c.what);
}

TEST_F(PressInLinesRead, AMissingFileDoesNotOpen)
{
    // A missing file must leave the reader failed, and next must still return false rather than
    // read anything.
    PressInLineReader reader(mDir.filePath(QStringLiteral("missing.pilx")), true);
    EXPECT_FALSE(reader.open());
    EXPECT_TRUE(reader.failed());
    std::string_view line;
    EXPECT_FALSE(reader.next(line));
}
