/*
 * Holds the replaceable callbacks behind the preview window's buttons, plus the table builder, in
 * one shared record. Each setter moves its callback in and returns the previous one, so a caller
 * can restore it later.
 */
#include "preview/dialog_hooks.h"

namespace velmora::preview {

namespace {
struct Hooks {
    WindowHook font, print, settings;
    TableBuilder builder;
};
// Built on first use, so a hook can be installed even during static initialization elsewhere.
Hooks& hooks() {
    static Hooks h;
    return h;
}
WindowHook swap(WindowHook& slot, WindowHook next) {
    auto previous = std::move(slot);
    slot = std::move(next);
    return previous;
}
// An empty hook does nothing; calling an empty std::function would throw std::bad_function_call.
void run(const WindowHook& hook, PreviewWindow& window) {
    if (hook) hook(window);
}
}  // namespace

WindowHook setFontSettingsHook(WindowHook hook) { return swap(hooks().font, std::move(hook)); }
WindowHook setPrintHook(WindowHook hook) { return swap(hooks().print, std::move(hook)); }
WindowHook setPrintSettingsHook(WindowHook hook) { return swap(hooks().settings, std::move(hook)); }

bool hasPrintHook() { return bool(hooks().print); }
bool hasPrintSettingsHook() { return bool(hooks().settings); }

void openFontSettings(PreviewWindow& window) { run(hooks().font, window); }
void runPrintCommand(PreviewWindow& window) { run(hooks().print, window); }
void runPrintSettings(PreviewWindow& window) { run(hooks().settings, window); }

TableBuilder setTableBuilder(TableBuilder builder) {
    auto previous = std::move(hooks().builder);
    hooks().builder = std::move(builder);
    return previous;
}
const TableBuilder& tableBuilder() { return hooks().builder; }

}  // namespace velmora::preview
