/*
 * Edits the communication settings file in a dialog of line edits. The constructor builds the USB,
 * relay-server and database-server sections. It then loads the file's texts into the edits, or the
 * built-in texts when the file cannot be read. mfEdits fixes the order in which the edits match
 * the fields of CommFileTexts, and mfEditsToBytes turns them into the file image mImage. Set saves
 * that image atomically and accepts; if the save fails, an error box appears and the dialog stays
 * open. Cancel only rejects and writes nothing.
 */
#include "ui/comm/TcpSetWin.h"

#include "core/app/MsgBoxLayout.h"
#include "core/platform/AtomicSave.h"
#include "core/platform/Catalogue.h"
#include "ui/widgets/KsWinMsg.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace talvero;

namespace {

// "The file could not be saved."
constexpr int kTextSaveFailed = 60;

// The database name: at most 64 bytes of UTF-8, so that it and its zero byte
// fit the 65-byte field whatever characters it holds.
class Utf8LengthValidator : public QValidator {
public:
    Utf8LengthValidator(int maxBytes, QObject* parent) : QValidator(parent), mMax(maxBytes) {}
    // Returning Invalid rather than Intermediate refuses any typing or paste that would pass the
    // limit. For example, a character of three UTF-8 bytes counts as 3, so 21 of them (63 bytes)
    // pass and a 22nd (66) is refused.
    State validate(QString& input, int&) const override
    {
        return input.toUtf8().size() <= mMax ? Acceptable : Invalid;
    }

private:
    int mMax;
};

// Makes a boxed, centred grid cell; a heading cell also gets a filled light background.
QLabel* cell(const QString& text, QWidget* parent, bool heading = false)
{
    auto* label = new QLabel(text, parent);
    label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(4);
    if (heading) {
        label->setAutoFillBackground(true);
        QPalette p = label->palette();
        p.setColor(QPalette::Window, QColor(0xDD, 0xE6, 0xF0));
        label->setPalette(p);
    }
    return label;
}

QLabel* unit(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// Digits-only edits also accept the empty text. maxLength caps the digit count, e.g. 3 digits
// allow at most 999.
QLineEdit* edit(QWidget* parent, int maxLength, bool digitsOnly = true)
{
    auto* e = new QLineEdit(parent);
    e->setMaxLength(maxLength);
    if (digitsOnly)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

// An edit with its unit label to the right.
QWidget* withUnit(QLineEdit* e, const QString& unitText, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(e);
    row->addWidget(unit(unitText, box));
    row->addStretch(1);
    return box;
}

// Four octet edits with "." between them.
QWidget* address(const std::array<QLineEdit*, 4>& octets, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(4, 2, 4, 2);
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            row->addWidget(unit(QStringLiteral("."), box));
        // The fixed width keeps four octets and their dots on one row.
        octets[static_cast<std::size_t>(i)]->setFixedWidth(44);
        row->addWidget(octets[static_cast<std::size_t>(i)]);
    }
    row->addStretch(1);
    return box;
}

// Returns the framed section and hands its grid back through grid for the caller to fill. Columns
// 1 and 2 share the spare width, and column 0 keeps its natural width.
QFrame* section(const QString& title, QGridLayout** grid, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::Box);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(cell(title, frame, true));
    *grid = new QGridLayout();
    (*grid)->setSpacing(0);
    (*grid)->setColumnStretch(1, 1);
    (*grid)->setColumnStretch(2, 1);
    column->addLayout(*grid);
    return frame;
}

} // namespace

// mImage starts as kCommFileSize zero bytes and is rebuilt from the loaded texts before the
// constructor ends.
TfrmTcpSet::TfrmTcpSet(QWidget* owner, DialogProvider& dialogs, int languageBase)
    : QDialog(owner), mDialogs(dialogs), mLanguageBase(languageBase), mImage(kCommFileSize, '\0')
{
    setWindowTitle(QStringLiteral("Parameter Setting"));
    QFont font(QStringLiteral("メイリオ"));
    font.setPixelSize(13);
    setFont(font);
    resize(612, 663);
    setMinimumSize(604, 651);

    mEdtUsbTmOut = edit(this, 3);
    mEdtUsbTimer = edit(this, 3);
    mEdtRlyIP1 = edit(this, 3);
    mEdtRlyIP2 = edit(this, 3);
    mEdtRlyIP3 = edit(this, 3);
    mEdtRlyIP4 = edit(this, 3);
    mEdtRlyPort = edit(this, 5);
    mEdtRlyBuff = edit(this, 5);
    mEdtSMSTmOut = edit(this, 3);
    mEdtConTmOut = edit(this, 3);
    mEdtRlyTmOut = edit(this, 3);
    mEdtRlyTimer = edit(this, 3);
    mEdtDbIP1 = edit(this, 3);
    mEdtDbIP2 = edit(this, 3);
    mEdtDbIP3 = edit(this, 3);
    mEdtDbIP4 = edit(this, 3);
    mEdtDbPort = edit(this, 5);
    // The name is free text, so it gets the byte-count validator instead of the digit one. The
    // 64-character cap alone would not bound the UTF-8 bytes.
    mEdtDbNm = edit(this, 64, false);
    mEdtDbNm->setValidator(new Utf8LengthValidator(64, mEdtDbNm));

    auto* page = new QVBoxLayout(this);
    page->setSpacing(12);

    QGridLayout* g = nullptr;
    page->addWidget(section(QStringLiteral("USB Parameter"), &g, this));
    // Row 0 holds the column headings and row 1 the values, under an empty corner cell.
    g->addWidget(cell(QString(), this), 0, 0);
    g->addWidget(cell(QStringLiteral("Time Out"), this), 0, 1);
    g->addWidget(cell(QStringLiteral("Retry Count"), this), 0, 2);
    g->addWidget(cell(QStringLiteral("USB"), this), 1, 0);
    g->addWidget(withUnit(mEdtUsbTmOut, QStringLiteral("0-999(ms)"), this), 1, 1);
    g->addWidget(withUnit(mEdtUsbTimer, QStringLiteral("0-999(sec)"), this), 1, 2);

    page->addWidget(section(QStringLiteral("Relay server"), &g, this));
    g->addWidget(cell(QString(), this), 0, 0);
    g->addWidget(cell(QStringLiteral("IP Address"), this), 0, 1);
    g->addWidget(cell(QStringLiteral("Port Number"), this), 0, 2);
    g->addWidget(cell(QStringLiteral("TCP/IP"), this), 1, 0);
    g->addWidget(address({mEdtRlyIP1, mEdtRlyIP2, mEdtRlyIP3, mEdtRlyIP4}, this), 1, 1);
    g->addWidget(withUnit(mEdtRlyPort, QStringLiteral("0-65535"), this), 1, 2);
    const std::pair<const char*, std::pair<QLineEdit*, const char*>> relayRows[] = {
        {"Data Buffer Size", {mEdtRlyBuff, "(Byte)"}},
        {"SMS Time Out", {mEdtSMSTmOut, "0-999(sec)"}},
        {"Connection Time Out", {mEdtConTmOut, "0-999(sec)"}},
        {"Normal Time Out", {mEdtRlyTmOut, "0-999(sec)"}},
        {"Retry Count", {mEdtRlyTimer, "0-999(times)"}},
    };
    // These rows start at 2, below the heading and TCP/IP rows. Each value spans columns 1 and 2.
    int row = 2;
    for (const auto& [title, field] : relayRows) {
        g->addWidget(cell(QString::fromLatin1(title), this), row, 0);
        g->addWidget(withUnit(field.first, QString::fromLatin1(field.second), this), row, 1, 1, 2);
        ++row;
    }

    page->addWidget(section(QStringLiteral("Database server"), &g, this));
    g->addWidget(cell(QStringLiteral("IP Address"), this), 0, 0);
    g->addWidget(address({mEdtDbIP1, mEdtDbIP2, mEdtDbIP3, mEdtDbIP4}, this), 0, 1, 1, 2);
    g->addWidget(cell(QStringLiteral("Port Number"), this), 1, 0);
    g->addWidget(withUnit(mEdtDbPort, QStringLiteral("0-65535"), this), 1, 1, 1, 2);
    g->addWidget(cell(QStringLiteral("Database Name"), this), 2, 0);
    auto* name = new QWidget(this);
    auto* nameRow = new QHBoxLayout(name);
    nameRow->setContentsMargins(4, 2, 4, 2);
    nameRow->addWidget(mEdtDbNm);
    g->addWidget(name, 2, 1, 1, 2);

    page->addStretch(1);
    mBtnSet = new QPushButton(QStringLiteral("Set(&S)"), this);
    mBtnClose = new QPushButton(QStringLiteral("Cancel(&C)"), this);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(mBtnSet);
    buttons->addWidget(mBtnClose);
    page->addLayout(buttons);
    connect(mBtnSet, &QPushButton::clicked, this, &TfrmTcpSet::mBtnSetClick);
    connect(mBtnClose, &QPushButton::clicked, this, &TfrmTcpSet::mBtnCloseClick);

    // The owner shows the dialog as soon as it is made: the edits are loaded
    // now rather than when it appears, so that they are right however it is run.
    mfLoadEdits();
}

TfrmTcpSet::~TfrmTcpSet() = default;

// This order is the field order of CommFileTexts. mfLoadEdits and mfEditsToBytes index both by the
// same position, so changing one side alone puts values into the wrong fields.
std::array<QLineEdit*, kCommFieldCount> TfrmTcpSet::mfEdits() const
{
    return {mEdtUsbTmOut, mEdtUsbTimer, mEdtRlyIP1,   mEdtRlyIP2,   mEdtRlyIP3,   mEdtRlyIP4,
            mEdtRlyPort,  mEdtRlyBuff,  mEdtSMSTmOut, mEdtConTmOut, mEdtRlyTmOut, mEdtRlyTimer,
            mEdtDbIP1,    mEdtDbIP2,    mEdtDbIP3,    mEdtDbIP4,    mEdtDbPort,   mEdtDbNm};
}

void TfrmTcpSet::mfLoadEdits()
{
    std::optional<CommFileTexts> texts;
    QString error;
    // A failed read is only logged; texts then holds no value and the built-in texts are shown.
    if (!readCommFile(commConfigPath(), &texts, &error))
        qWarning("%s", qUtf8Printable(error));
    // Without a file the program runs on its built-in values: the edits show
    // those, so that saving a change to one field leaves the others as they are.
    const CommFileTexts shown = texts ? *texts : builtInCommFileTexts();
    const auto edits = mfEdits();
    for (int i = 0; i < kCommFieldCount; ++i)
        edits[static_cast<std::size_t>(i)]->setText(shown[static_cast<std::size_t>(i)]);
    // Keeps mImage in step with what the edits show right after loading.
    mfEditsToBytes();
}

void TfrmTcpSet::mfEditsToBytes()
{
    CommFileTexts texts;
    const auto edits = mfEdits();
    for (int i = 0; i < kCommFieldCount; ++i)
        texts[static_cast<std::size_t>(i)] = edits[static_cast<std::size_t>(i)]->text();
    mImage = commFileImage(texts);
}

bool TfrmTcpSet::mfSaveConfig(QString* error)
{
    // Rebuilds the image from the edits first, so the bytes saved are what the dialog shows at
    // that moment.
    mfEditsToBytes();
    return saveBytesAtomic(commConfigPath(), mImage, error);
}

void TfrmTcpSet::mBtnSetClick()
{
    QString error;
    if (!mfSaveConfig(&error)) {
        // The dialog stays, so the user can try again or cancel.
        runMsgBox(mDialogs, this, mLanguageBase, KS_MSG_ERROR | KS_MSG_OK, error,
                  catalogueText(mLanguageBase, kTextSaveFailed));
        return;
    }
    // The dialog is accepted only after the file was written.
    accept();
}

void TfrmTcpSet::mBtnCloseClick()
{
    // Cancel writes nothing, and the edits are discarded with the dialog.
    reject();
}
