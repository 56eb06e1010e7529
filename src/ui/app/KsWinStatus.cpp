/*
 * Builds the status panel's widgets once, then keeps them in step with two status lists and the
 * settings record. mfSelectItems gathers captions, mfUpdateValues gathers values, the lit row and
 * the posture, and mfLayOut passes both to StatusLayout and applies the places it returns to every
 * cell. The cells live in one flat array indexed by kind and row, so the accessors cast back to
 * StatusLabel where a label was stored. A layout key made of size, language, mode and top unit
 * lets repeated caption refreshes skip the layout when nothing it reads has changed. Resizes,
 * shows, language changes and mode changes all end in FormResize, and swipe gestures go to the two
 * bound callbacks.
 */
#include "ui/app/KsWinStatus.h"

#include "core/app/StatusTables.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Folders.h"
#include "core/settings/NVOXSetup.h"
#include "ui/widgets/StatusLabel.h"

#include <QGestureEvent>
#include <QLabel>
#include <QPixmap>

using namespace talvero;

namespace {

// The panel's starting size. Later layouts read the actual client size, so these values set only
// the first geometry.
constexpr int kDesignWidth = 904;
constexpr int kDesignHeight = 666;
const QColor kTitleBand(0, 128, 255);
const QColor kModeNamePanel(0, 104, 55);
const QColor kActiveModeNamePanel(0, 255, 0);
// Catalogue id of the text handed to the layout as setMark.
constexpr int kSetMarkId = 3147;

// Sets only the Window role. That colour shows as background only because every panel, the title
// and the form have autoFillBackground set.
void fillWith(QWidget* w, const QColor& colour)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, colour);
    w->setPalette(palette);
}

QWidget* makePanel(QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setAutoFillBackground(true);
    return panel;
}

// Loads a picture from the resource folder's bmp subfolder, scaled to whatever geometry the layout
// gives it. If the file is missing, the label shows no pixmap.
QLabel* makePicture(QWidget* parent, const char* file, bool visible)
{
    auto* picture = new QLabel(parent);
    picture->setScaledContents(true);
    picture->setPixmap(QPixmap(pathBeside(resourceFolder(), QStringLiteral("bmp/") + QLatin1String(file))));
    picture->setVisible(visible);
    return picture;
}

} // namespace

TKsWin_Status::TKsWin_Status(QWidget* owner, StatusList* setSts, StatusList* nowSts, TNVOXSetup* setup)
    : QWidget(owner), mSetupData(setup), mNowSts(nowSts), mSetSts(setSts)
{
    resize(kDesignWidth, kDesignHeight);
    QFont formFont(QStringLiteral("ＭＳ ゴシック"));
    setFontHeight(formFont, -11);
    setFont(formFont);
    setAutoFillBackground(true);

    mpnBigLabel = new QLabel(this);
    mpnBigLabel->setAutoFillBackground(true);
    mpnBigLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fillWith(mpnBigLabel, kTitleBand);
    QPalette title = mpnBigLabel->palette();
    title.setColor(QPalette::WindowText, Qt::white);
    mpnBigLabel->setPalette(title);
    // The title starts at a fixed Japanese-language height. Every later layout replaces it with
    // the height StatusLayout computes for the current language.
    mpnBigLabel->setFont(mLayout.font(kLangJapanese, 89));
    mpnBigLabel->setGeometry(0, 0, kDesignWidth, 89);

    mpnBorder = makePanel(this);
    // Only the neutral picture of each trio starts visible; after that, mfUpdateValues decides
    // which one shows.
    mimFB_F = makePicture(mpnBorder, "PostureFB_F.png", false);
    mimFB_N = makePicture(mpnBorder, "PostureFB_N.png", true);
    mimFB_B = makePicture(mpnBorder, "PostureFB_B.png", false);
    mimLR_L = makePicture(mpnBorder, "PostureLR_L.png", false);
    mimLR_N = makePicture(mpnBorder, "PostureLR_N.png", true);
    mimLR_R = makePicture(mpnBorder, "PostureLR_R.png", false);

    mfCreateCells();
    mfBuildSetSts();
    mfBuildNowSts();
    // Set only now: until this point, resizeEvent must not run FormResize, because the cells,
    // lists and captions it reads are not built yet.
    mResizeHandler = true;
    mfLoadOpeNames(QString::fromLatin1(OpeModeNames::kFileName));
    // Setting the mode runs the first caption selection, the first value fill and the first
    // layout.
    mfSetMode(kStatusCurrentValues);
    // Swipes then arrive in event() as QEvent::Gesture.
    grabGesture(Qt::SwipeGesture);
}

TKsWin_Status::~TKsWin_Status() = default;

// The boxes first, then row by row the five cells of each row; later cells
// lie above earlier ones.
void TKsWin_Status::mfCreateCells()
{
    // With three boxes, the box panels take slots 100-102 and their labels 103-105, matching the
    // header's index map. The offsets hold only for at most three boxes and twenty rows.
    for (int box = 0; box < kStatusBoxes; ++box) {
        mCells[100 + box] = makePanel(this);
        auto* label = new StatusLabel(mCells[100 + box]);
        label->setAlignment(Qt::AlignHCenter);
        mCells[103 + box] = label;
    }
    for (int row = 0; row < kStatusRows; ++row) {
        // For row 5, the name panel is slot 5 and its label 25, the value panel 45 and its label
        // 65. The unit label sits on the form itself at 85, so it is placed independently of the
        // value panel.
        mCells[row] = makePanel(this);
        mCells[20 + row] = new StatusLabel(mCells[row]);
        mCells[40 + row] = makePanel(this);
        mCells[60 + row] = new StatusLabel(mCells[40 + row]);
        mCells[80 + row] = new StatusLabel(this);
    }
}

// The cast holds because mfCreateCells stores a StatusLabel in every slot from 20 to 39. The same
// holds for the value, unit and box accessors.
StatusLabel* TKsWin_Status::NameLabel(int row) const
{
    return static_cast<StatusLabel*>(mCells[20 + row]);
}

StatusLabel* TKsWin_Status::ValueLabel(int row) const
{
    return static_cast<StatusLabel*>(mCells[60 + row]);
}

StatusLabel* TKsWin_Status::UnitLabel(int row) const
{
    return static_cast<StatusLabel*>(mCells[80 + row]);
}

StatusLabel* TKsWin_Status::BoxLabel(int box) const
{
    return static_cast<StatusLabel*>(mCells[103 + box]);
}

// The front-back trio comes first, then the left-right trio. Callers hide all six before showing
// one of each.
std::array<QLabel*, 6> TKsWin_Status::Pictures() const
{
    return {mimFB_F, mimFB_N, mimFB_B, mimLR_L, mimLR_N, mimLR_R};
}

void TKsWin_Status::mfBuildSetSts()
{
    // Rebuilds the main window's set-value list in place, from the record's selected items in the
    // current language, so every holder of the list sees the new entries.
    buildSetSts(*mSetSts, mLangBase, mSetupData->SetItems);
}

void TKsWin_Status::mfBuildNowSts()
{
    buildNowSts(*mNowSts, mLangBase, mSetupData->NowItems);
}

void TKsWin_Status::mfLoadOpeNames(const QString& fileName)
{
    mOpeNames.loadOpeNames(pathBeside(resourceFolder(), fileName));
}

// The title is looked up with the new language before mLangBase changes, and a missing title keeps
// the old text. The lists are rebuilt after the change because their texts depend on the language.
void TKsWin_Status::mfSetLanguage(int languageBase)
{
    if (const std::optional<QString> title = statusTitle(languageBase, mMode))
        mpnBigLabel->setText(*title);
    mLangBase = languageBase;
    mfBuildSetSts();
    mfBuildNowSts();
    mfSelectItems();
    FormResize();
}

void TKsWin_Status::mfSetMode(int mode)
{
    // All pictures are hidden first, so a mode whose values carry no posture shows none.
    // mfUpdateValues shows them again when a posture is present.
    mMode = mode;
    for (QLabel* picture : Pictures())
        picture->setVisible(false);
    if (const std::optional<QString> title = statusTitle(mLangBase, mMode))
        mpnBigLabel->setText(*title);
    mfSelectItems();
    mfUpdateValues();
    FormResize();
}

void TKsWin_Status::mfSelectItems()
{
    // The main window asks at every live frame; the captions seldom change,
    // and a layout of the same texts in the same panel places nothing anew.
    StatusCellTexts captions = statusCaptions(mMode, *mSetupData, *mNowSts, *mSetSts);
    // Skips only when both the captions and the layout key match. Any mode other than current
    // values is compared against the set-value key, as FormResize chooses that layout for it.
    if (captions == mCaptions
        && mLaidOut == mfLayoutKey(mMode == kStatusCurrentValues ? kStatusCurrentValues : kStatusSetValues))
        return;
    mCaptions = std::move(captions);
    FormResize();
}

// The key is width, height, language, layout mode and the third current-value item's unit, the
// first four each followed by a space. For example, 904×666 with language base 0 and mode 0 gives
// a key starting "904 666 0 0 ". A list shorter than three items adds no unit.
QString TKsWin_Status::mfLayoutKey(int layoutMode) const
{
    // Everything a layout reads besides the captions and the values, whose
    // changes lay the panel out where they are made.
    const QString topUnit = mNowSts->size() > 2 ? (*mNowSts)[2].UnitText : QString();
    return QStringLiteral("%1 %2 %3 %4 ").arg(width()).arg(height()).arg(mLangBase).arg(layoutMode) + topUnit;
}

// Values go straight to their labels, except rows 0-3 on any screen but current values.
// StatusLayout must fit those rows, so they are only stored here and shown by the layout that runs
// below when any of them changed.
void TKsWin_Status::mfUpdateValues()
{
    const StatusCellValues cells = statusValues(mMode, mLangBase, *mSetupData, *mNowSts, *mSetSts, mOpeNames);
    const bool setScreen = mMode != kStatusCurrentValues;
    // The mode rows fit their values into the cells: a changed value is laid
    // out again at once rather than at the next frame.
    bool modeRowsChanged = false;
    for (int row = 0; row < kStatusRows; ++row) {
        const bool modeRow = setScreen && row <= 3;
        if (modeRow && cells.values[row] != mValues[row])
            modeRowsChanged = true;
        mValues[row] = cells.values[row];
        if (!modeRow)
            ValueLabel(row)->setText(mValues[row]);
    }
    // Boxes are written only when the values carry them; otherwise they keep their earlier text.
    if (cells.boxes) {
        for (int box = 0; box < kStatusBoxes; ++box)
            BoxLabel(box)->setText((*cells.boxes)[box]);
    }
    // The lit row is taken only in the set-values mode. Other modes keep the last one, and
    // mfShowHighlight does nothing for them.
    if (mMode == kStatusSetValues) {
        mActiveRow = cells.activeRow;
        mfShowHighlight();
    }
    for (QLabel* picture : Pictures())
        picture->setVisible(false);
    // Each trio shows exactly one picture: -1 picks back or left, 1 picks front or right, and any
    // other value picks the neutral one. For example, frontBack 1 with leftRight 0 shows mimFB_F
    // and mimLR_N.
    if (cells.posture) {
        const int fb = cells.posture->frontBack;
        const int lr = cells.posture->leftRight;
        (fb == -1 ? mimFB_B : fb == 1 ? mimFB_F : mimFB_N)->setVisible(true);
        (lr == -1 ? mimLR_L : lr == 1 ? mimLR_R : mimLR_N)->setVisible(true);
    }
    if (modeRowsChanged)
        FormResize();
}

void TKsWin_Status::mfShowHighlight()
{
    // Only rows 1-3 are recoloured; row 0's name panel keeps the colour the layout gave it.
    if (mMode != kStatusSetValues)
        return;
    for (int row = 1; row <= 3; ++row)
        fillWith(NamePanel(row), row == mActiveRow ? kActiveModeNamePanel : kModeNamePanel);
}

void TKsWin_Status::FormShow()
{
    mfSelectItems();
}

void TKsWin_Status::FormResize()
{
    // Every mode other than current values uses the set-value layout.
    if (mMode == kStatusCurrentValues)
        mfLayoutNow();
    else
        mfLayoutSet();
}

void TKsWin_Status::mfLayoutNow()
{
    mfLayOut(kStatusCurrentValues);
}

void TKsWin_Status::mfLayoutSet()
{
    mfLayOut(kStatusSetValues);
}

void TKsWin_Status::mfLayOut(int mode)
{
    // Gathers everything the layout reads: client size, language, mode, captions, the stored
    // values and the set mark. As in mfLayoutKey, the top unit comes from the third current-value
    // item when there is one.
    StatusLayoutInput input;
    input.client = size();
    input.languageBase = mLangBase;
    input.mode = mode;
    input.names = mCaptions.names;
    input.units = mCaptions.units;
    input.values = mValues;
    input.setMark = catalogueText(mLangBase, kSetMarkId);
    if (mNowSts->size() > 2)
        input.topUnit = (*mNowSts)[2].UnitText;
    const StatusPanelPlaces places = mLayout.layOut(input);
    // Recorded right after the layout, with the same mode argument, so mfSelectItems can tell
    // whether this layout still matches.
    mLaidOut = mfLayoutKey(mode);

    fillWith(this, places.formColour);
    mpnBigLabel->setGeometry(0, 0, width(), places.metrics.titleHeight);
    mpnBigLabel->setFont(mLayout.font(mLangBase, places.metrics.titleFontHeight));
    mpnBorder->setGeometry(places.border);
    fillWith(mpnBorder, places.borderColour);
    // When the layout places no pictures, they keep their last geometry.
    if (places.picturesPlaced) {
        for (QLabel* picture : {mimFB_F, mimFB_N, mimFB_B})
            picture->setGeometry(places.frontBackPictures);
        for (QLabel* picture : {mimLR_L, mimLR_N, mimLR_R})
            picture->setGeometry(places.leftRightPictures);
    }

    // Text and colour are set on every call. Geometry, font, alignment and wrapping change only
    // when the layout placed the label, so an unplaced label keeps its last position but shows the
    // new text.
    auto apply = [this](StatusLabel* label, const StatusLabelPlace& place) {
        label->setText(place.text);
        label->setTextColour(place.colour);
        if (!place.placed)
            return;
        label->setGeometry(place.rect);
        label->setFont(mLayout.font(mLangBase, place.fontHeight));
        label->setAlignment(place.alignment);
        label->setWordWrap(place.wordWrap);
        label->setEndEllipsis(place.endEllipsis);
    };
    for (int row = 0; row < kStatusRows; ++row) {
        const StatusRowPlace& place = places.rows[row];
        // Panels move only when placed, but their colours and visibility are set on every layout.
        if (place.panelsPlaced) {
            NamePanel(row)->setGeometry(place.namePanel);
            ValuePanel(row)->setGeometry(place.valuePanel);
        }
        fillWith(NamePanel(row), place.nameColour);
        fillWith(ValuePanel(row), place.valueColour);
        apply(NameLabel(row), place.name);
        apply(ValueLabel(row), place.value);
        apply(UnitLabel(row), place.unit);
        NamePanel(row)->setVisible(place.visible);
        ValuePanel(row)->setVisible(place.visible);
        UnitLabel(row)->setVisible(place.unitVisible);
    }
    for (int box = 0; box < kStatusBoxes; ++box) {
        const StatusBoxPlace& place = places.boxes[box];
        if (place.placed)
            BoxPanel(box)->setGeometry(place.panel);
        // An invalid colour leaves the box panel's current background.
        if (place.colour.isValid())
            fillWith(BoxPanel(box), place.colour);
        apply(BoxLabel(box), place.label);
        BoxPanel(box)->setVisible(place.visible);
    }
    // The highlight comes last because the loop above refilled rows 1-3 with the layout's name
    // colour.
    mfShowHighlight();
}

void TKsWin_Status::mfOnSwipe(QSwipeGesture::SwipeDirection horizontal,
                              QSwipeGesture::SwipeDirection vertical)
{
    // In a diagonal swipe the vertical direction wins. An unbound callback makes the swipe do
    // nothing.
    if (vertical == QSwipeGesture::Up || vertical == QSwipeGesture::Down) {
        if (acChangeMode)
            acChangeMode();
    } else if (horizontal == QSwipeGesture::Left || horizontal == QSwipeGesture::Right) {
        if (acChangeWindow)
            acChangeWindow();
    }
}

void TKsWin_Status::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (mResizeHandler)
        FormResize();
}

void TKsWin_Status::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

bool TKsWin_Status::event(QEvent* event)
{
    // Only a finished swipe is consumed. Started or updating gestures and all other events go on
    // to QWidget.
    if (event->type() == QEvent::Gesture) {
        auto* swipe =
            static_cast<QSwipeGesture*>(static_cast<QGestureEvent*>(event)->gesture(Qt::SwipeGesture));
        if (swipe && swipe->state() == Qt::GestureFinished) {
            mfOnSwipe(swipe->horizontalDirection(), swipe->verticalDirection());
            return true;
        }
    }
    return QWidget::event(event);
}
