/*
 * Moves a set of files into place so that either every file arrives or the earlier state comes
 * back. moveAllOrNothing first checks every source and target without touching anything. It then
 * moves each existing target into a fresh backup folder and renames the source onto it, recording
 * each step. When a step fails, it walks the recorded steps backwards to undo them. In both cases
 * it syncs the folders involved.
 */
#include "core/app/UpdateMove.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace talvero {

namespace {

std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// rename(2): replaces an existing file in one step.
bool renameFile(const QString& from, const QString& to, QString* reason)
{
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    if (ec && reason)
        *reason = QString::fromLocal8Bit(ec.message().c_str());
    return !ec;
}

void syncFolder(const QString& folder)
{
    // O_DIRECTORY makes the open fail on anything that is not a folder; fsync on a folder writes
    // out its entries, so the finished renames persist.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // The moves are done either way; a folder that cannot be synced is left
    // to the file system's own writing.
    (void)::fsync(fd);
    ::close(fd);
}

struct Step {
    QString backup; // where the replaced file waits; empty when there was none
    bool moved = false;
};

} // namespace

bool moveAllOrNothing(const QList<FileMove>& moves, const QString& backupFolder, QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };

    QSet<QString> targets;
    for (const FileMove& m : moves) {
        const QFileInfo from(m.from);
        if (!from.isFile())
            return fail(QStringLiteral("%1 is missing.").arg(m.from));
        const QFileInfo to(m.to);
        if (to.isDir())
            return fail(QStringLiteral("%1 is a folder.").arg(m.to));
        // Comparing absolute paths catches one target that is named once relatively and once
        // absolutely.
        const QString target = to.absoluteFilePath();
        if (targets.contains(target))
            return fail(QStringLiteral("%1 is the target of two files.").arg(m.to));
        targets.insert(target);
    }
    if (!QDir().mkpath(backupFolder))
        return fail(QStringLiteral("Cannot create %1.").arg(backupFolder));
    // The XXXXXX pattern gives a new folder on each call, so backups from an earlier run are never
    // overwritten; the folder and its contents are deleted when the function returns unless
    // auto-remove is turned off.
    QTemporaryDir backups(QDir(backupFolder).filePath(QStringLiteral("replaced-XXXXXX")));
    if (!backups.isValid())
        return fail(
            QStringLiteral("Cannot create a folder in %1: %2").arg(backupFolder, backups.errorString()));

    QList<Step> steps;
    QString reason;
    qsizetype failedAt = -1;
    for (qsizetype i = 0; i < moves.size(); ++i) {
        const FileMove& m = moves[i];
        Step step;
        // exists() follows links, so a dangling link reports false; isSymLink catches it, and the
        // link is kept and can be put back.
        if (QFileInfo::exists(m.to) || QFileInfo(m.to).isSymLink()) {
            // Backups are named by move index ("0", "1", …), so two targets with the same file
            // name in different folders do not collide.
            const QString backup = backups.filePath(QString::number(i));
            if (!renameFile(m.to, backup, &reason)) {
                reason = QStringLiteral("Cannot move %1 aside: %2").arg(m.to, reason);
                failedAt = i;
                break;
            }
            step.backup = backup;
        }
        // The step is recorded before the source moves, so when this rename fails the target's
        // backup is still put back.
        steps << step;
        if (!renameFile(m.from, m.to, &reason)) {
            reason = QStringLiteral("Cannot move %1 to %2: %3").arg(m.from, m.to, reason);
            failedAt = i;
            break;
        }
        steps.last().moved = true;
    }

    QSet<QString> folders;
    for (const FileMove& m : moves) {
        folders.insert(QFileInfo(m.to).absolutePath());
        folders.insert(QFileInfo(m.from).absolutePath());
    }

    if (failedAt < 0) {
        for (const QString& folder : folders)
            syncFolder(folder);
        return true;
    }

    // Back to the start, newest step first.
    QStringList stuck;
    for (qsizetype i = steps.size() - 1; i >= 0; --i) {
        const FileMove& m = moves[i];
        QString why;
        if (steps[i].moved && !renameFile(m.to, m.from, &why))
            stuck << QStringLiteral("%1 (%2)").arg(m.to, why);
        if (!steps[i].backup.isEmpty() && !renameFile(steps[i].backup, m.to, &why)) {
            stuck << QStringLiteral("%1 waits in %2 (%3)").arg(m.to, steps[i].backup, why);
            // Keeping the backup folder stops the replaced file from being deleted along with it.
            backups.setAutoRemove(false);
        }
    }
    for (const QString& folder : folders)
        syncFolder(folder);
    if (!stuck.isEmpty())
        reason += QStringLiteral(" Could not put back: ") + stuck.join(QStringLiteral("; "));
    return fail(reason);
}

} // namespace talvero
