// Ids of the window messages the program's windows post to each other.
#pragma once

#include "core/platform/MsgEvent.h"

// A modeless message box tells its notify window which button was pressed,
// and that it was hidden.
constexpr unsigned WM_KS_MSG_OK = WM_USER + 136;
constexpr unsigned WM_KS_MSG_CANCEL = WM_USER + 137;
constexpr unsigned WM_KS_MSG_YES = WM_USER + 138;
constexpr unsigned WM_KS_MSG_NO = WM_USER + 139;
constexpr unsigned WM_KS_MSG_CLOSE = WM_USER + 140;
constexpr unsigned WM_KS_MSG_HIDDEN = WM_USER + 141;
constexpr unsigned WM_KS_MSG_REF1 = WM_USER + 143;
constexpr unsigned WM_KS_MSG_REF2 = WM_USER + 144;

// The print previews tell the main window that they opened and closed.
constexpr unsigned WM_KS_PREVIEW_SHOWN = WM_USER + 345;
constexpr unsigned WM_KS_PREVIEW_CLOSED = WM_USER + 346;

// Live data on and off: the graph window's Start and Stop buttons ask the
// main window, which passes them on to the communication thread.
constexpr unsigned WM_MC_LIVE_START = WM_USER + 224;
constexpr unsigned WM_MC_LIVE_STOP = WM_USER + 227;

// Communication results that the main window passes on to the graph window,
// which re-posts them to the stored-data download dialog while it is shown.
constexpr unsigned WM_MC_DISCONNECTED = WM_USER + 251;
constexpr unsigned WM_MC_CANCELLED = WM_USER + 280;
constexpr unsigned WM_MC_INDEX_PROGRESS = WM_USER + 352;
constexpr unsigned WM_MC_DATA_PROGRESS = WM_USER + 353;

// The update downloads tell the main window that they ended; the main window
// posts itself WM_KS_UPDATE_NEXT when a downloaded list is to be processed.
constexpr unsigned WM_KS_UPDATE_LIST_DONE = WM_USER + 50;
constexpr unsigned WM_KS_UPDATE_NEXT = WM_USER + 51;
constexpr unsigned WM_KS_UPDATE_INI_DONE = WM_USER + 52;
constexpr unsigned WM_KS_UPDATE_FILE_DONE = WM_USER + 53;
