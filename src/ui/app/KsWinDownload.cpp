/*
 * A window that lists the PDF files of the manuals folder as underlined link labels, offers a link
 * button to the maker's page and a button that opens a file chooser, and opens a PDF on
 * double-click or pick. mInitialFolder is shared state: it is the folder the list shows, the
 * folder the file system watcher follows and the chooser's starting folder, and a pick moves it to
 * the picked file's folder. mfListFiles rebuilds the labels and FormResize then lays out every
 * widget from the client size; FormResize does nothing until the constructor has made all the
 * widgets. Modal dialogs and the opening of files and pages go through the injected DialogProvider
 * and Launcher.
 */
#include "ui/app/KsWinDownload.h"

#include "core/app/DownloadLayout.h"
#include "core/app/MakerAddresses.h"
#include "core/app/MsgBoxLayout.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Folders.h"
#include "core/platform/Launcher.h"
#include "ui/widgets/DialogProvider.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QScrollArea>
#include <QUrl>
#include <algorithm>

using namespace talvero;

namespace {

const QColor kTitleColour(0, 128, 255);
const QColor kLinkColour(0, 0, 255);
const QColor kVisitedColour(128, 0, 128);

constexpr int kTextTitle = 5870;
constexpr int kTextDownload = 6000;
constexpr int kTextOpen = 6001;
constexpr int kTextOpenFailed = 6002;
constexpr int kTextFilter = 6003;
// Left offset of every list label inside the scrolled content.
constexpr int kLabelLeft = 3;

// Label text of the empty list; a PDF name always ends in its suffix, so only the placeholder can
// carry this text, and the double-click handler relies on that.
const QString kNotFound = QStringLiteral("Not Found");

// The palette is copied, changed in one role and set back, so the widget's other colours stay.
void setColour(QWidget* w, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = w->palette();
    palette.setColor(role, colour);
    w->setPalette(palette);
}

} // namespace

TKsWin_Download::TKsWin_Download(QWidget* owner, DialogProvider& dialogs, Launcher& launcher)
    : QWidget(owner), mDialogs(dialogs), mLauncher(launcher)
{
    setWindowTitle(QStringLiteral("- 取説/パーツリスト -"));
    setAutoFillBackground(true);
    setColour(this, QPalette::Window, Qt::white);
    QFont formFont(QStringLiteral("Tahoma"));
    setFontHeight(formFont, -11);
    setFont(formFont);
    resize(kClientWidth, kClientHeight);

    mpnBigLabel = new QLabel(QStringLiteral(" 取説・パーツリスト"), this);
    mpnBigLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mpnBigLabel->setAutoFillBackground(true);
    setColour(mpnBigLabel, QPalette::Window, kTitleColour);
    setColour(mpnBigLabel, QPalette::WindowText, Qt::white);
    mpnBigLabel->setFont(QFont(QStringLiteral("メイリオ")));

    msbFileList = new QScrollArea(this);
    msbFileList->setFrameShape(QFrame::NoFrame);
    // The content keeps the size FormResize gives it, so scroll bars appear only when the labels
    // outgrow the viewport.
    msbFileList->setWidgetResizable(false);
    mListContent = new QWidget;
    mListContent->setAutoFillBackground(true);
    setColour(mListContent, QPalette::Window, Qt::white);
    msbFileList->setWidget(mListContent);
    msbFileList->viewport()->setAutoFillBackground(true);
    setColour(msbFileList->viewport(), QPalette::Window, Qt::white);

    // PDFs copied into the folder or removed from it show at once.
    mWatcher = new QFileSystemWatcher(this);
    // Any change in the watched folder rebuilds the labels and then lays them out again.
    connect(mWatcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        mfListFiles();
        FormResize();
    });

    // The buttons must exist before FormResize, and mfPrepareFolder must set mInitialFolder before
    // mfListFiles reads it; the flag comes last so FormResize runs only on complete widgets.
    MakeBtn_Download();
    mfPrepareFolder();
    mfListFiles();
    mLayoutReady = true;
    FormResize();
}

// The list labels and the buttons go before the widgets they sit in.
TKsWin_Download::~TKsWin_Download()
{
    mFileLabels.clear();
    mBtnDownload.reset();
    mBtnOpen.reset();
}

void TKsWin_Download::MakeBtn_Download()
{
    const QString pictures = pathBeside(resourceFolder(), QStringLiteral("bmp/Default"));
    // Each button starts as a 10 by 10 placeholder at the origin; FormResize gives it its real
    // place and caption size.
    const auto make = [&](void (TKsWin_Download::*onClick)(TKsBtn*)) {
        auto btn = std::make_unique<TKsBtn>(this);
        btn->ToggleMode = false;
        btn->SetEnabled(true);
        btn->SetVisible(true);
        btn->SetCaption(QString());
        btn->SetHeight(10);
        btn->SetWidth(10);
        btn->SetTop(0);
        btn->SetLeft(0);
        btn->SetOnClick(this, onClick);
        btn->LoadPictures(pictures);
        QLabel* caption = btn->GetCaptionLabel();
        caption->setAlignment(Qt::AlignCenter);
        setColour(caption, QPalette::WindowText, kLinkColour);
        QFont font = btn->CaptionFont();
        font.setBold(true);
        font.setUnderline(true);
        btn->SetCaptionFont(font);
        btn->SetCaptionFillsButton(true);
        return btn;
    };
    mBtnDownload = make(&TKsWin_Download::DLClick);
    mBtnOpen = make(&TKsWin_Download::OPClick);
    // A build that knows no maker's page offers no link to it.
    if (makerPageAddress().isEmpty())
        mBtnDownload->SetVisible(false);
}

void TKsWin_Download::mfPrepareFolder()
{
    // A folder that cannot be made shows as an empty list.
    (void)ensureFolder(manualsFolder());
    mDialogTitle = catalogueText(mLanguageBase, kTextOpen);
    // The manuals folder is listed first and is also where the chooser first opens.
    mInitialFolder = manualsFolder();
}

void TKsWin_Download::mfListFiles()
{
    // The old labels are destroyed before the new list is made, so each listing starts from
    // nothing.
    mFileLabels.clear();
    const QDir folder(mInitialFolder);
    // An empty folder path gives no entries at all instead of letting QDir read the current
    // directory.
    const QFileInfoList entries = mInitialFolder.isEmpty()
                                      ? QFileInfoList()
                                      : folder.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        // suffix() is the text after the last dot, so "a.b.PDF" is listed and "pdf.txt" is not.
        if (entry.isFile() && entry.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
            mfMakeFileLabel(entry.fileName(), true);
    }
    // "Not Found" is a note, not a link.
    if (mFileLabels.empty())
        mfMakeFileLabel(kNotFound, false);
    const QStringList watched = mWatcher->directories();
    // The watcher is changed only when it follows some other folder, and a folder that does not
    // exist is not watched.
    if (watched != QStringList{mInitialFolder}) {
        if (!watched.isEmpty())
            mWatcher->removePaths(watched);
        if (!mInitialFolder.isEmpty() && QFileInfo(mInitialFolder).isDir())
            mWatcher->addPath(mInitialFolder);
    }
}

void TKsWin_Download::mfMakeFileLabel(const QString& text, bool link)
{
    // The label is a child of the list content but its lifetime is held by mFileLabels.
    auto label = std::make_unique<QLabel>(text, mListContent);
    label->setAutoFillBackground(true);
    setColour(label.get(), QPalette::Window, Qt::white);
    setColour(label.get(), QPalette::WindowText, link ? kLinkColour : QColor(Qt::black));
    QFont font = label->font();
    font.setFamily(mpnBigLabel->font().family());
    font.setUnderline(link);
    label->setFont(font);
    label->move(kLabelLeft, 0);
    label->adjustSize();
    // Double-clicks on the label reach this window's eventFilter.
    label->installEventFilter(this);
    label->show();
    mFileLabels.push_back(std::move(label));
}

void TKsWin_Download::FormResize()
{
    if (!mLayoutReady)
        return;
    // Every rectangle and font height comes from the current client size and language.
    const DownloadGeometry g = downloadLayout(size(), mLanguageBase);

    mpnBigLabel->setGeometry(g.title);
    QFont titleFont = mpnBigLabel->font();
    setFontHeight(titleFont, g.titleFont);
    mpnBigLabel->setFont(titleFont);

    for (const auto& [btn, area] :
         {std::pair{mBtnDownload.get(), g.downloadButton}, {mBtnOpen.get(), g.openButton}}) {
        btn->SetTop(area.top());
        btn->SetLeft(area.left());
        btn->SetHeight(area.height());
        btn->SetWidth(area.width());
        QFont font = btn->CaptionFont();
        setFontHeight(font, g.buttonFont);
        btn->SetCaptionFont(font);
    }

    msbFileList->setGeometry(g.list);
    int right = 0;
    for (std::size_t i = 0; i < mFileLabels.size(); ++i) {
        QLabel* label = mFileLabels[i].get();
        QFont font = label->font();
        setFontHeight(font, g.labelFont);
        label->setFont(font);
        label->adjustSize();
        label->move(kLabelLeft, static_cast<int>(i) * g.labelStep);
        // geometry().right() is the last pixel column, so adding 1 gives the width needed from the
        // content's left edge.
        right = std::max(right, label->geometry().right() + 1);
    }
    const int bottom = static_cast<int>(mFileLabels.size()) * g.labelStep;
    // The content is at least as large as the viewport so its white background fills it; with 3
    // labels, a step of 20 and a 200-pixel-high viewport, the height is max(60, 200) = 200.
    mListContent->resize(std::max(right, msbFileList->viewport()->width()),
                         std::max(bottom, msbFileList->viewport()->height()));
}

void TKsWin_Download::mfSetLanguage(int languageBase)
{
    mLanguageBase = languageBase;
    mpnBigLabel->setText(QStringLiteral(" ") + catalogueText(languageBase, kTextTitle));
    mBtnDownload->SetCaption(catalogueText(languageBase, kTextDownload));
    mBtnOpen->SetCaption(catalogueText(languageBase, kTextOpen));
    // The chooser's title and filter follow the language, replacing the title set when the folder
    // was prepared.
    mDialogTitle = catalogueText(languageBase, kTextOpen);
    mDialogFilter = catalogueText(languageBase, kTextFilter);

    QFont titleFont = mpnBigLabel->font();
    applyLanguageFont(titleFont, languageBase);
    mpnBigLabel->setFont(titleFont);
    for (TKsBtn* btn : {mBtnDownload.get(), mBtnOpen.get()}) {
        QFont font = btn->CaptionFont();
        applyLanguageFont(font, languageBase);
        btn->SetCaptionFont(font);
    }
    for (const auto& label : mFileLabels) {
        QFont font = label->font();
        applyLanguageFont(font, languageBase);
        label->setFont(font);
    }
    // Language fonts change text widths, so labels and buttons are measured and placed again.
    FormResize();
}

void TKsWin_Download::DLClick(TKsBtn*)
{
    const QString page = makerPageAddress();
    if (!page.isEmpty()) {
        // The desktop's failures to open a page are not reported.
        (void)mLauncher.open(QUrl(page));
    }
    // The caption takes the visited colour even when no address is known.
    setColour(mBtnDownload->GetCaptionLabel(), QPalette::WindowText, kVisitedColour);
}

void TKsWin_Download::OPClick(TKsBtn*)
{
    if (mInitialFolder.isEmpty())
        mInitialFolder = documentsFolder();
    setColour(mBtnOpen->GetCaptionLabel(), QPalette::WindowText, kVisitedColour);
    const QString picked = mDialogs.openFileName(
        this, OpenFileRequest{mDialogTitle, mInitialFolder, mDialogFilter, QStringLiteral("pdf")});
    if (!picked.isEmpty()) {
        mFileName = picked;
        mfOpenPdf(picked);
    }
    // The folder of the last pick, also after a cancelled dialog.
    const QString folder = mFileName.isEmpty() ? QString() : QFileInfo(mFileName).absolutePath();
    if (!folder.isEmpty())
        mInitialFolder = folder;
    mfListFiles();
    FormResize();
}

void TKsWin_Download::msbFileListDblClick(QLabel* sender)
{
    // A null sender or the placeholder label opens nothing.
    if (!sender || sender->text() == kNotFound)
        return;
    setColour(sender, QPalette::WindowText, kVisitedColour);
    mfOpenPdf(pathBeside(mInitialFolder, sender->text()));
}

void TKsWin_Download::mfOpenPdf(const QString& path)
{
    if (mLauncher.open(QUrl::fromLocalFile(path)))
        return;
    // When the launcher cannot open the file, an error box through the window's dialog provider
    // shows the native path and the catalogue's failure text.
    runMsgBox(mDialogs, this, mLanguageBase, KS_MSG_ERROR | KS_MSG_OK, QDir::toNativeSeparators(path),
              catalogueText(mLanguageBase, kTextOpenFailed));
}

void TKsWin_Download::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The folder may have changed while the window was hidden, or be new.
    mfListFiles();
    FormResize();
}

void TKsWin_Download::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Each resize lays the whole window out again.
    FormResize();
}

bool TKsWin_Download::eventFilter(QObject* watched, QEvent* event)
{
    // A double-click on one of the current labels is handled here and consumed; every other event
    // goes on to the base class.
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (const auto& label : mFileLabels) {
            if (label.get() == watched) {
                msbFileListDblClick(label.get());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
