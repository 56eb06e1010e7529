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

// Requests to the communication thread (posted to the thread, not to a window).
constexpr unsigned WM_MC_CONNECT = WM_USER + 200; // payload: the 139-byte communication settings
constexpr unsigned WM_MC_DISCONNECT = WM_USER + 201;
constexpr unsigned WM_MC_START_COMM = WM_USER + 204;
constexpr unsigned WM_MC_END_COMM = WM_USER + 205;
constexpr unsigned WM_MC_RELAY_LOGIN = WM_USER + 206;   // payload: the power unit's login fields
constexpr unsigned WM_MC_READ_LOCATION = WM_USER + 207; // wParam, lParam: the two selector bytes
// Live data on and off; also posted to the main window by the graph
// window's Start and Stop buttons.
constexpr unsigned WM_MC_LIVE_START = WM_USER + 224;
constexpr unsigned WM_MC_BUTTON_CHECK = WM_USER + 225;
constexpr unsigned WM_MC_LIVE_STOP = WM_USER + 227;
constexpr unsigned WM_MC_CANCEL = WM_USER + 230;
constexpr unsigned WM_MC_READ_INDEX = WM_USER + 350; // wParam: block-size choice
constexpr unsigned WM_MC_READ_DATA = WM_USER + 351;  // wParam: record number, lParam: block-size choice

// Results of the communication thread: wParam is the result code; where data
// come with a result, the payload is the thread's copy of them.
constexpr unsigned WM_MC_CONNECTED = WM_USER + 250;
constexpr unsigned WM_MC_DISCONNECTED = WM_USER + 251;
constexpr unsigned WM_MC_START_COMM_REPLY = WM_USER + 254; // lParam: bit 4 of the machine's status
constexpr unsigned WM_MC_END_COMM_REPLY = WM_USER + 255;
constexpr unsigned WM_MC_RELAY_LOGIN_REPLY = WM_USER + 256;
constexpr unsigned WM_MC_LOCATION_REPLY = WM_USER + 257; // payload: the 40-byte location frame
constexpr unsigned WM_MC_LIVE_DATA = WM_USER + 274;      // payload: the 138-byte live frame
constexpr unsigned WM_MC_BUTTON_REPLY = WM_USER + 275;   // lParam: 1 when the data button was pressed
constexpr unsigned WM_MC_LIVE_STOPPED = WM_USER + 277;
// The main window passes WM_MC_DISCONNECTED, WM_MC_CANCELLED and the two
// progress messages on to the graph window, which re-posts them to the
// stored-data download dialog while it is shown.
constexpr unsigned WM_MC_CANCELLED = WM_USER + 280;
constexpr unsigned WM_MC_NOT_CONNECTED = WM_USER + 340; // a request that needs a link came without one
constexpr unsigned WM_MC_WAKE = WM_USER + 341;          // the thread wakes itself; no other effect
constexpr unsigned WM_MC_INDEX_PROGRESS = WM_USER + 352;
constexpr unsigned WM_MC_DATA_PROGRESS = WM_USER + 353;

// The update downloads tell the main window that they ended; the main window
// posts itself WM_KS_UPDATE_NEXT when a downloaded list is to be processed.
constexpr unsigned WM_KS_UPDATE_LIST_DONE = WM_USER + 50;
constexpr unsigned WM_KS_UPDATE_NEXT = WM_USER + 51;
constexpr unsigned WM_KS_UPDATE_INI_DONE = WM_USER + 52;
constexpr unsigned WM_KS_UPDATE_FILE_DONE = WM_USER + 53;
