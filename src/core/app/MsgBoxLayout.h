// The message box's flag word and results, and what a flag word shows: which
// buttons and icons, where the buttons stand, which keys press which button.
#pragma once

#include <array>

// Flag word bits.
constexpr unsigned KS_MSG_OK = 0x001;
constexpr unsigned KS_MSG_CANCEL = 0x002;
constexpr unsigned KS_MSG_YES = 0x004;
constexpr unsigned KS_MSG_NO = 0x008;
constexpr unsigned KS_MSG_CLOSE = 0x010;
constexpr unsigned KS_MSG_REF1 = 0x020;
constexpr unsigned KS_MSG_REF2 = 0x040;
constexpr unsigned KS_MSG_ALERT = 0x100;
constexpr unsigned KS_MSG_ERROR = 0x200;
constexpr unsigned KS_MSG_INFO = 0x400;
constexpr unsigned KS_MSG_QUEST = 0x800;

// Modal results.
constexpr int KS_RESULT_OK = 1;
constexpr int KS_RESULT_CANCEL = 2;
constexpr int KS_RESULT_YES = 6;
constexpr int KS_RESULT_NO = 7;
constexpr int KS_RESULT_CLOSE = 8;

namespace talvero {

// The buttons in flag-bit order.
enum class MsgButton {
    Ok,
    Cancel,
    Yes,
    No,
    Close,
    Ref1,
    Ref2
};
constexpr int kMsgButtonCount = 7;
constexpr int kMsgIconCount = 4; // alert, error, information, question

// Which buttons and icons a flag word shows and where the buttons stand.
struct MsgBoxLayout {
    std::array<bool, kMsgButtonCount> shown{};
    std::array<int, kMsgButtonCount> left{};
    std::array<bool, kMsgIconCount> icons{};
    int focus = -1;  // the last shown button: Enter presses it
    int escape = -1; // the first shown of OK, Yes, first extra: Escape presses it
};

// sideBySide: the modal question box's rule that puts Yes, No and Cancel side
// by side when the flag word's low byte is exactly Cancel + Yes + No.
// extraBesideCancel: the graph window's boxes also move the first extra
// button beside the second when the low byte is exactly Cancel + both extras.
MsgBoxLayout msgBoxLayout(unsigned flags, bool sideBySide, bool extraBesideCancel = false);

// The box's height for its text: the designed text label (59 pixels high)
// and client area (131) when the text fits, else both grown by what the text
// needs beyond the label, so that no line of a long text is cut.
struct MsgBoxHeights {
    int label = 0;
    int client = 0;
};
MsgBoxHeights msgBoxHeights(int textHeight);

// Catalogue id of the detail text for a communication result code.
int msgErrorTextId(int resultCode);

} // namespace talvero
