// What a file held before one of a pair of files is written, so that the
// pair can be left as it was when the other file of it cannot be written:
// a file that did not exist goes again, one that did gets its bytes back.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace talvero {

class FileRestore {
public:
    // Reads the file as it is now; a file that cannot be read is taken as
    // one that cannot be restored either, and restore then leaves it.
    explicit FileRestore(const QString& path);

    // Puts the file back as it was. False, with the reason, when it could
    // not be.
    [[nodiscard]] bool restore(QString* error = nullptr) const;

private:
    QString mPath;
    bool mExisted = false;
    bool mRead = false;
    QByteArray mBytes;
};

// Writes the first file of a pair, then the second; when the second cannot be
// written, the first is put back as it was, so that the pair is written
// whole or not at all. False, with the reasons, when the pair was not
// written.
using FileWrite = std::function<bool(QString* error)>;
[[nodiscard]] bool writeFilePair(const QString& firstPath, const FileWrite& writeFirst,
                                 const FileWrite& writeSecond, QString* error);

} // namespace talvero
