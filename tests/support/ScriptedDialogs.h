// A dialog provider for window tests: each modal dialog is answered by the
// next scripted step instead of a user, and every dialog shown is recorded.
#pragma once

#include "core/platform/FileDialogSettings.h"
#include "ui/widgets/DialogProvider.h"

#include <QColor>
#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

class ScriptedDialogs : public talvero::DialogProvider {
public:
    using Answer = std::function<void(QDialog&)>;

    // Answers the next dialog; an answer that presses nothing leaves result 0.
    void then(Answer answer) { mAnswers.push_back(std::move(answer)); }
    // Answers every later dialog the same way once the script has run out.
    void always(Answer answer) { mAlways = std::move(answer); }
    // Answers the next file chooser with these files (none: cancelled);
    // meanwhile runs while it is open, as whatever else the program does
    // then.
    void thenFiles(QStringList files, std::function<void()> meanwhile = {})
    {
        mFileAnswers.push_back({std::move(files), std::move(meanwhile)});
    }
    void thenFile(const QString& file, std::function<void()> meanwhile = {})
    {
        thenFiles(file.isEmpty() ? QStringList() : QStringList{file}, std::move(meanwhile));
    }
    // Answers every file chooser once the scripted answers have run out:
    // save tells a save dialog from an open dialog.
    using FileAnswerFunction = std::function<QStringList(bool save, const talvero::FileDialogSettings&)>;
    void filesAlways(FileAnswerFunction answer) { mFilesAlways = std::move(answer); }

    int exec(QDialog& dialog) override
    {
        titles << dialog.windowTitle();
        dialog.setResult(0);
        if (!mAnswers.empty()) {
            Answer answer = std::move(mAnswers.front());
            mAnswers.pop_front();
            answer(dialog);
        } else if (mAlways) {
            mAlways(dialog);
        } else {
            ADD_FAILURE() << "unexpected dialog \"" << dialog.windowTitle().toStdString() << "\"";
        }
        return dialog.result();
    }

    QStringList openFileNames(QWidget*, const talvero::FileDialogSettings& settings) override
    {
        return nextFiles(settings, false);
    }

    QString saveFileName(QWidget*, const talvero::FileDialogSettings& settings) override
    {
        return nextFiles(settings, true).value(0);
    }

    int shown() const { return static_cast<int>(titles.size()); }

    // Answers the next open-file dialog with a path; an empty path cancels it.
    void thenOpenFile(const QString& path) { mFiles.push_back(path); }

    QString openFileName(QWidget*, const talvero::OpenFileRequest& request) override
    {
        fileRequests.push_back(request);
        if (mFiles.empty()) {
            ADD_FAILURE() << "unexpected open-file dialog \"" << request.title.toStdString() << "\"";
            return {};
        }
        QString path = mFiles.front();
        mFiles.pop_front();
        return path;
    }

    // Answers the next colour dialog with this colour (none: cancelled).
    void thenColour(std::optional<QColor> colour) { mColours.push_back(colour); }

    std::optional<QColor> chooseColour(QWidget*, const QColor& initial) override
    {
        colourRequests.push_back(initial);
        if (mColours.empty()) {
            ADD_FAILURE() << "unexpected colour dialog";
            return std::nullopt;
        }
        const std::optional<QColor> colour = mColours.front();
        mColours.pop_front();
        return colour;
    }

    QStringList titles;
    std::vector<talvero::OpenFileRequest> fileRequests;
    // The colour every colour dialog started at, in order.
    std::vector<QColor> colourRequests;
    // The settings of every file chooser shown through openFileNames and
    // saveFileName, in order.
    std::vector<talvero::FileDialogSettings> fileDialogs;

private:
    QStringList nextFiles(const talvero::FileDialogSettings& settings, bool save)
    {
        fileDialogs.push_back(settings);
        if (mFileAnswers.empty() && mFilesAlways)
            return mFilesAlways(save, settings);
        if (mFileAnswers.empty()) {
            ADD_FAILURE() << "unexpected file dialog \"" << settings.title.toStdString() << "\"";
            return {};
        }
        FileAnswer answer = std::move(mFileAnswers.front());
        mFileAnswers.pop_front();
        if (answer.meanwhile)
            answer.meanwhile();
        return answer.files;
    }

    struct FileAnswer {
        QStringList files;
        std::function<void()> meanwhile;
    };
    std::deque<Answer> mAnswers;
    std::deque<FileAnswer> mFileAnswers;
    Answer mAlways;
    FileAnswerFunction mFilesAlways;
    std::deque<QString> mFiles;
    std::deque<std::optional<QColor>> mColours;
};
