// A dialog provider for window tests: each modal dialog is answered by the
// next scripted step instead of a user, and every dialog shown is recorded.
#pragma once

#include "ui/app/DialogProvider.h"

#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

class ScriptedDialogs : public talvero::DialogProvider {
public:
    using Answer = std::function<void(QDialog&)>;

    // Answers the next dialog; an answer that presses nothing leaves result 0.
    void then(Answer answer) { mAnswers.push_back(std::move(answer)); }
    // Answers every later dialog the same way once the script has run out.
    void always(Answer answer) { mAlways = std::move(answer); }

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

    QStringList titles;
    std::vector<talvero::OpenFileRequest> fileRequests;

private:
    std::deque<Answer> mAnswers;
    Answer mAlways;
    std::deque<QString> mFiles;
};
