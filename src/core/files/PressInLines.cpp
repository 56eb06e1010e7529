/*
 * Splits press-in file text into lines and tells whether a file of the current layout ended as the
 * writer ends it: the borehole log's end marker on the last non-empty line, followed by a line
 * end. splitPressInLines works on text that is already decoded. PressInLineReader gives the same
 * lines from the file in blocks. open() checks the byte-order mark. Each next() then scans the
 * buffer for CR, LF or CR LF and calls fill() to compact and extend it, while take() tracks
 * whether the last non-empty line was the marker. A UTF-16 file is decoded whole and served from
 * the result of splitPressInLines.
 */
#include "core/files/PressInLines.h"

#include "core/platform/TextFile.h"

#include <algorithm>
#include <cstring>

namespace talvero {

namespace {

constexpr std::string_view kLastMarker = "[COLUMNAR END]";

} // namespace

PressInLines splitPressInLines(const QString& text, bool currentLayout)
{
    // The split and the reader compare against the same marker text.
    const QLatin1StringView lastMarker(kLastMarker.data(), qsizetype(kLastMarker.size()));
    PressInLines result;
    result.lines = splitLines(text);
    if (!currentLayout)
        return result;
    QStringList& lines = result.lines;
    // Only a line followed by a line end is complete, but the end marker itself is kept even
    // without one.
    const bool lastLineEnded = text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'));
    if (!lastLineEnded && !lines.isEmpty() && lines.constLast() != lastMarker) {
        lines.removeLast();
        result.lastLineLeftOut = true;
    }
    // Starts as true so an empty or all-blank text counts as cut short; the last non-empty line
    // decides otherwise.
    result.cutShort = true;
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (!it->isEmpty()) {
            result.cutShort = *it != lastMarker;
            break;
        }
    }
    return result;
}

PressInLineReader::PressInLineReader(const QString& path, bool currentLayout)
    : mFile(path), mCurrentLayout(currentLayout)
{}

bool PressInLineReader::open()
{
    if (!mFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        mFailed = true;
        return false;
    }
    mBuffer.resize(kPressInBlock);
    // Six bytes are enough to see a doubled UTF-8 mark; a shorter file stops at its end.
    while (mEnd < 6 && !mAtEnd) {
        if (!fill())
            return false;
    }
    const QByteArrayView head(mBuffer.constData(), mEnd);
    if (head.startsWith("\xEF\xBB\xBF")) {
        // The whole file's decoding drops a second mark right after the first.
        mStart = head.sliced(3).startsWith("\xEF\xBB\xBF") ? 6 : 3;
    } else if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
        // Rare enough to be decoded whole.
        mFile.close();
        QString text;
        if (!readTextFile(mFile.fileName(), TextFallback::Utf8, &text)) {
            mFailed = true;
            return false;
        }
        // From here on, next() and text() serve mWideLines, and the byte buffer is released.
        mWide = true;
        mWideLines = splitPressInLines(text, mCurrentLayout);
        mEndsWithMarker = !mWideLines.cutShort;
        mLastLineLeftOut = mWideLines.lastLineLeftOut;
        mBuffer = QByteArray();
    }
    return true;
}

// Moves the bytes not yet handed out to the front, grows the buffer when a
// line fills it, and reads the next block.
bool PressInLineReader::fill()
{
    // Compacting first means the buffer grows only when a single unfinished line fills all of it.
    if (mStart > 0) {
        std::memmove(mBuffer.data(), mBuffer.constData() + mStart, std::size_t(mEnd - mStart));
        mEnd -= mStart;
        mStart = 0;
    }
    // Doubling: a line longer than kPressInBlock grows the buffer to 512 KiB, then 1 MiB, and so
    // on.
    if (mEnd == mBuffer.size())
        mBuffer.resize(mBuffer.size() * 2);
    const qint64 read = mFile.read(mBuffer.data() + mEnd, mBuffer.size() - mEnd);
    if (read < 0) {
        mFailed = true;
        return false;
    }
    if (read == 0)
        mAtEnd = true;
    mEnd += qsizetype(read);
    return true;
}

bool PressInLineReader::take(std::string_view line)
{
    // Blank lines leave the flag as it is, matching splitPressInLines, which skips blank lines at
    // the end. Returning true lets next() end with this call.
    if (!line.empty())
        mEndsWithMarker = line == kLastMarker;
    return true;
}

QString PressInLineReader::text(std::string_view line) const
{
    // mWideNext has already moved past the line next() gave, so that line is the one at mWideNext
    // - 1.
    if (mWide)
        return mWideNext > 0 ? mWideLines.lines.at(mWideNext - 1) : QString();
    return utf8Piece(line);
}

bool PressInLineReader::next(std::string_view& line)
{
    if (mFailed)
        return false;
    if (mWide) {
        if (mWideNext >= mWideLines.lines.size())
            return false;
        mWideLine = mWideLines.lines.at(mWideNext++).toUtf8();
        line = std::string_view(mWideLine.constData(), std::size_t(mWideLine.size()));
        return true;
    }
    for (;;) {
        const char* data = mBuffer.constData();
        // Resumes after the bytes already searched, so a fill does not make them be scanned again.
        const char* from = data + mStart + mScanned;
        const char* end = data + mEnd;
        const char* hit = std::find_if(from, end, [](char c) { return c == '\n' || c == '\r'; });
        if (hit != end) {
            // Whether a CR is followed by its LF shows only with the next block.
            if (*hit == '\r' && hit + 1 == end && !mAtEnd) {
                // Stops the scan at the CR, so it is found again once the next block shows whether
                // an LF follows.
                mScanned = hit - (data + mStart);
                if (!fill())
                    return false;
                continue;
            }
            line = std::string_view(data + mStart, std::size_t(hit - (data + mStart)));
            const bool crLf = *hit == '\r' && hit + 1 != end && hit[1] == '\n';
            // Example: for "ab\r\ncd" the line is "ab", and mStart moves past both line-end bytes
            // to 'c'.
            mStart = (hit - data) + (crLf ? 2 : 1);
            mScanned = 0;
            return take(line);
        }
        if (mAtEnd) {
            if (mStart == mEnd)
                return false;
            line = std::string_view(data + mStart, std::size_t(mEnd - mStart));
            mStart = mEnd;
            mScanned = 0;
            // A current file's last line without its line end was cut inside.
            if (mCurrentLayout && line != kLastMarker) {
                mLastLineLeftOut = true;
                return false;
            }
            return take(line);
        }
        // No line end yet: record how far the search went and read more.
        mScanned = mEnd - mStart;
        if (!fill())
            return false;
    }
}

void PressInLineReader::skipRest()
{
    // next() keeps the end flags up to date as it goes, so cutShort() and lastLineLeftOut() hold
    // once this returns.
    std::string_view line;
    while (next(line)) {
    }
}

} // namespace talvero

bool talvero::hasMarkerCharacter(std::string_view line)
{
    // A line with none of these bytes cannot hold a marker, so a caller can skip its marker checks
    // for that line.
    return std::any_of(line.begin(), line.end(),
                       [](char c) { return c == '[' || c == '_' || static_cast<unsigned char>(c) >= 0x80; });
}
