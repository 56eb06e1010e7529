// The five user-interface states of the program and what each one enables
// across the windows: 0 idle, 1 busy (a connection step runs), 2 connected,
// 3 receiving, 4 a print preview is open.
#pragma once

#include <optional>

enum TUiState : int {
    kUiIdle = 0,
    kUiBusy = 1,
    kUiConnected = 2,
    kUiReceiving = 3,
    kUiPreview = 4,
};

struct TUiStateRules {
    bool GraphEnabled;
    bool GraphAcceptsDrops;
    bool StatusAndGramEnabled;    // status panel, borehole-log editor
    bool DownloadAndSetupEnabled; // manuals window, settings window
    bool StartButton;             // graph window Start
    bool StopButton;              // graph window Stop
    bool MenuButtons;             // Menu buttons of graph window, log editor, PPT window
    bool SetupRegistButton;       // settings registration
    bool SetupDataEditable;       // reference/comparison data page
    bool CompareEnabled;          // graph window comparison button
    bool MenuConnectSlot;         // slot 0, Connect / Disconnect
    bool MenuScreenSlots;         // slots 1, 2, 3, 5, 6, 7, 8
    bool MenuExitSlot;            // slot 10
};

// The rules of a state; none for a state outside 0 to 4 (then only the
// common closing steps apply).
std::optional<TUiStateRules> UiStateRules(int state);

// The menu slots that the screen rule covers.
inline constexpr int kMenuScreenSlots[] = {1, 2, 3, 5, 6, 7, 8};
