// The manuals window: the PDF manuals and parts lists of the documents
// folder, each opened by a double click and listed again whenever the folder
// changes; a button that opens another PDF
// through a file dialog (the list then shows that PDF's folder) and a button
// that opens the maker's web page.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class QFileSystemWatcher;
class QLabel;
class QScrollArea;
class TKsBtn;

namespace talvero {
class DialogProvider;
class Launcher;
} // namespace talvero

class TKsWin_Download : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 857;
    static constexpr int kClientHeight = 480;

    // dialogs runs the file dialog, launcher opens the PDFs and the web page;
    // both must outlive the window.
    TKsWin_Download(QWidget* owner, talvero::DialogProvider& dialogs, talvero::Launcher& launcher);
    ~TKsWin_Download() override;

    void mfSetLanguage(int languageBase);
    void FormResize();
    void mfListFiles();

    void DLClick(TKsBtn* sender);
    void OPClick(TKsBtn* sender);
    void msbFileListDblClick(QLabel* sender);

    int LanguageBase() const { return mLanguageBase; }
    // The folder the list shows and the file dialog starts in.
    QString InitialFolder() const { return mInitialFolder; }
    const std::vector<std::unique_ptr<QLabel>>& FileLabels() const { return mFileLabels; }

    QLabel* mpnBigLabel = nullptr;
    QScrollArea* msbFileList = nullptr;
    std::unique_ptr<TKsBtn> mBtnDownload;
    std::unique_ptr<TKsBtn> mBtnOpen;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeBtn_Download();
    void mfPrepareFolder();
    // link: a PDF the user can open, drawn as a link.
    void mfMakeFileLabel(const QString& text, bool link);
    // Opens a PDF on the desktop; tells the user when it cannot be opened.
    void mfOpenPdf(const QString& path);

    talvero::DialogProvider& mDialogs;
    talvero::Launcher& mLauncher;
    QWidget* mListContent = nullptr;
    QFileSystemWatcher* mWatcher = nullptr; // the listed folder
    std::vector<std::unique_ptr<QLabel>> mFileLabels;
    QString mInitialFolder;
    QString mFileName; // the file last picked in the dialog
    QString mDialogTitle;
    QString mDialogFilter;
    int mLanguageBase = 0;
    bool mLayoutReady = false;
};
