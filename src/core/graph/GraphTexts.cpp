/*
 * Composes the graph window's captions from the setup's unit labels and the catalogue, and maps
 * text ids and language bases to a popup colour and a font scale.
 */
#include "core/graph/GraphTexts.h"

#include "core/platform/Catalogue.h"
#include "core/settings/NVOXSetup.h"

namespace talvero {

namespace {

// Display units of the settings record the captions name.
constexpr std::size_t kForceUnit = 0;
constexpr std::size_t kTorqueUnit = 1;
constexpr std::size_t kTimeUnit = 8;

// In 0x00BBGGRR red is the lowest byte, so red is 0x0000FF.
constexpr std::int32_t kRed = 0x0000FF;
constexpr std::int32_t kBlack = 0x000000;

} // namespace

QString pileWindowTitle(const QString& baseTitle, const QString& fileName)
{
    if (fileName.isEmpty() || fileName == QLatin1String("0"))
        return baseTitle + QStringLiteral(" - ( *.pilx )");
    return baseTitle + QStringLiteral(" - ( ") + fileName + QStringLiteral(" )");
}

QString mainUnitCaption(const TNVOXSetup& setup, int graphMode, const CurveToggles& toggles)
{
    if (graphMode != kComparisonGraphMode)
        return setup.ItemAxisUnitText();
    QString text = setup.CompareAxisUnitText(0);
    const QString force = setup.Units[kForceUnit].GetLabel();
    // Each label is added only when it is absent, so nothing is doubled; force is checked before
    // time, which fixes their order in the caption.
    if (toggles.force && !text.contains(force))
        text += force;
    const QString time = setup.Units[kTimeUnit].GetLabel();
    if (toggles.time && !text.contains(time))
        text += time;
    return text;
}

QString torqueUnitCaption(const TNVOXSetup& setup, int graphMode, const CurveToggles& toggles)
{
    if (graphMode != kComparisonGraphMode)
        return {};
    QString text = setup.CompareAxisUnitText(1);
    const QString torque = setup.Units[kTorqueUnit].GetLabel();
    // Unlike the force caption, a missing torque label replaces the axis text instead of being
    // appended to it.
    if (toggles.torque && !text.contains(torque))
        text = torque;
    return text;
}

int mainGraphTitleId(int graphMode)
{
    return graphMode == kComparisonGraphMode ? kTextPressInForce : kTextPressInData;
}

QString statusLineText(int languageBase, int textId, const QString& argument)
{
    // Id 0 returns before any catalogue lookup.
    if (textId == 0)
        return {};
    const QString text = catalogueText(languageBase, textId);
    // With an empty argument the catalogue text is returned unformatted, so any place marker it
    // has stays in it.
    return argument.isEmpty() ? text : text.arg(argument);
}

std::int32_t popupTextColour(int textId)
{
    return textId == kTextReceivingData ? kRed : kBlack;
}

double graphFontScale(int languageBase)
{
    return LanguageFactors{1.0, 0.95, 0.7, 0.95}.forBase(languageBase);
}

} // namespace talvero
