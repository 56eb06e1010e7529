/*
 * Turns a message box's flag word into what the box shows. The low bits pick buttons, each
 * standing at its designed column, and the bits from 0x100 up pick icons. Two exact button
 * combinations shift columns left. Enter goes to the shown button with the highest bit and Escape
 * to the first shown of a fixed list. The height helper grows the label and the client area by the
 * same amount, and the error helper maps a result code to a catalogue id.
 */
#include "core/app/MsgBoxLayout.h"

namespace talvero {

namespace {

constexpr int kLeftColumn = 270;
constexpr int kRightColumn = 420;
constexpr int kSideBySideShift = 150;
constexpr int kDesignLabelHeight = 59;
constexpr int kDesignClientHeight = 131;

// Where each button stands in the designed box, in flag-bit order.
constexpr int kDesignLeft[kMsgButtonCount] = {
    kLeftColumn, kRightColumn, kLeftColumn, kRightColumn, kRightColumn, kLeftColumn, kLeftColumn,
};

// Escape presses the first shown of these, in the order the buttons were made.
constexpr MsgButton kEscapeButtons[] = {MsgButton::Ok, MsgButton::Yes, MsgButton::Ref1};

} // namespace

MsgBoxLayout msgBoxLayout(unsigned flags, bool sideBySide, bool extraBesideCancel)
{
    MsgBoxLayout layout;
    for (int i = 0; i < kMsgButtonCount; ++i) {
        layout.shown[i] = (flags & (1u << i)) != 0;
        layout.left[i] = kDesignLeft[i];
        // The loop runs in bit order, so focus ends on the highest shown button. With no button
        // shown, focus stays -1.
        if (layout.shown[i])
            layout.focus = i;
    }
    // Only an exact low byte counts, so with OK also set nothing moves. With the shift, Yes goes
    // from 270 to 120 and No from 420 to 270, leaving Cancel alone at 420.
    if (sideBySide && (flags & 0xFF) == (KS_MSG_CANCEL | KS_MSG_YES | KS_MSG_NO)) {
        layout.left[static_cast<int>(MsgButton::Yes)] -= kSideBySideShift;
        layout.left[static_cast<int>(MsgButton::No)] -= kSideBySideShift;
    }
    if (extraBesideCancel && (flags & 0xFF) == (KS_MSG_CANCEL | KS_MSG_REF1 | KS_MSG_REF2))
        layout.left[static_cast<int>(MsgButton::Ref1)] -= kSideBySideShift;
    // When none of the listed buttons is shown, escape stays -1.
    for (MsgButton b : kEscapeButtons) {
        if (layout.shown[static_cast<int>(b)]) {
            layout.escape = static_cast<int>(b);
            break;
        }
    }
    for (int i = 0; i < kMsgIconCount; ++i)
        layout.icons[i] = (flags & (0x100u << i)) != 0;
    return layout;
}

MsgBoxHeights msgBoxHeights(int textHeight)
{
    // For example, text 80 pixels high gives grow 21, a label of 80 and a client area of 152. Text
    // up to 59 pixels high keeps the designed sizes.
    const int grow = textHeight > kDesignLabelHeight ? textHeight - kDesignLabelHeight : 0;
    return {kDesignLabelHeight + grow, kDesignClientHeight + grow};
}

int msgErrorTextId(int resultCode)
{
    switch (resultCode) {
    case 1: return 51;
    case 2: return 52;
    case 3: return 57; // bad start or end mark
    case 4: return 58; // bad length
    case 5: return 59; // bad checksum
    case 7: return 53;
    case 8: return 54;
    case 9: return 55;
    case 10: return 246;
    case 11: return 248;
    case 12: return 56;
    default: return 50;
    }
}

} // namespace talvero
