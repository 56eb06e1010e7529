// Keeps talvero_ui a valid library while no window sources exist in a folder.
namespace talvero::ui_anchor {
int anchor() { return 0; }
}
