// The lines of a press-in file as the readers take them. The writer ends
// every line of a current file with a line end, the last one being the
// borehole log's end marker; a file that ends otherwise was cut short.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <string_view>

namespace talvero {

// The bytes PressInLineReader reads at a time (more only for a longer line).
inline constexpr qsizetype kPressInBlock = 256 * 1024;

struct PressInLines {
    QStringList lines;
    // A current file whose last line (blank lines aside) is not the end marker.
    bool cutShort = false;
    // A current file's last line was cut inside and left out.
    bool lastLineLeftOut = false;
};

// Splits the text at its line ends. For a current file a last line without
// its line end was cut inside, and a cut value is no value: it is left out,
// unless it is the end marker itself.
PressInLines splitPressInLines(const QString& text, bool currentLayout);

// The same lines read from the file a block at a time, as UTF-8 bytes, so
// that the file is never held whole: a UTF-8 mark at the start is skipped
// and other bytes are handed on as they are. text() of each line is the line
// that splitPressInLines gives for the decoded file (readTextFile, UTF-8
// fallback). A file with a UTF-16 mark is decoded and split whole; its lines
// are handed out as UTF-8 too.
// True when a line of the file holds a byte that can begin or be part of a
// section marker: "[", "_" (of "_end") or any byte beyond ASCII.
[[nodiscard]] bool hasMarkerCharacter(std::string_view line);

class PressInLineReader {
public:
    PressInLineReader(const QString& path, bool currentLayout);
    PressInLineReader(const PressInLineReader&) = delete;
    PressInLineReader& operator=(const PressInLineReader&) = delete;

    // False when the file cannot be opened or read.
    [[nodiscard]] bool open();
    // The next line without its line end, valid until the next call. False
    // at the end of the file, or when it cannot be read (failed() tells).
    [[nodiscard]] bool next(std::string_view& line);
    // The text of the line next() gave last (line is that line).
    [[nodiscard]] QString text(std::string_view line) const;
    [[nodiscard]] bool failed() const { return mFailed; }
    // Reads the lines still left, only to learn how the file ends.
    void skipRest();
    // Once every line was taken: as PressInLines::cutShort.
    [[nodiscard]] bool cutShort() const { return mCurrentLayout && !mEndsWithMarker; }
    // Once every line was taken: as PressInLines::lastLineLeftOut.
    [[nodiscard]] bool lastLineLeftOut() const { return mLastLineLeftOut; }

private:
    bool fill();
    bool take(std::string_view line);

    QFile mFile;
    const bool mCurrentLayout;
    QByteArray mBuffer;
    qsizetype mStart = 0;   // first byte not yet handed out
    qsizetype mScanned = 0; // bytes from mStart known to hold no line end
    qsizetype mEnd = 0;     // end of the bytes read
    bool mAtEnd = false;    // the file has no more bytes
    bool mFailed = false;
    bool mEndsWithMarker = false; // the last non-empty line taken is the end marker
    bool mLastLineLeftOut = false;
    // A UTF-16 file: its lines, the next one to hand out and the UTF-8 of the last.
    bool mWide = false;
    PressInLines mWideLines;
    qsizetype mWideNext = 0;
    QByteArray mWideLine;
};

} // namespace talvero
