// The printer setup dialog: the user picks the printer and its paper for the
// system printer. It runs through the dialog provider, so tests answer it.
#pragma once

class QWidget;

namespace talvero {

class DialogProvider;
class SystemPrinter;

// True when the user confirmed the dialog; the printer then prints as set up.
[[nodiscard]] bool setUpPrinter(DialogProvider& dialogs, QWidget* parent, SystemPrinter& printer);

} // namespace talvero
