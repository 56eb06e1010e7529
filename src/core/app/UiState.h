// The five user-interface states of the program and what each one enables
// across the windows: 0 idle, 1 busy (a connection step runs), 2 connected,
// 3 receiving, 4 a print preview is open.
#pragma once

#include <optional>

namespace talvero {

enum UiState : int {
    kUiIdle = 0,
    kUiBusy = 1,
    kUiConnected = 2,
    kUiReceiving = 3,
    kUiPreview = 4,
};

struct UiStateRules {
    bool graphEnabled;
    bool graphAcceptsDrops;
    bool statusAndGramEnabled;    // status panel, borehole-log editor
    bool downloadAndSetupEnabled; // manuals window, settings window
    bool startButton;             // graph window Start
    bool stopButton;              // graph window Stop
    bool menuButtons;             // Menu buttons of graph window, log editor, PPT window
    bool setupRegistButton;       // settings registration
    bool setupDataEditable;       // reference/comparison data page
    bool compareEnabled;          // graph window comparison button
    bool menuConnectSlot;         // slot 0, Connect / Disconnect
    bool menuScreenSlots;         // slots 1, 2, 3, 5, 6, 7, 8
    bool menuExitSlot;            // slot 10
};

// The rules of a state; none for a state outside 0 to 4 (then only the
// common closing steps apply).
std::optional<UiStateRules> uiStateRules(int state);

// The menu slots that the screen rule covers.
inline constexpr int kMenuScreenSlots[] = {1, 2, 3, 5, 6, 7, 8};

} // namespace talvero
