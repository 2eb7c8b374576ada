/*
 * Translates Qt key presses into the numbers that KeyDown and KeyPress handlers take.
 * characterCodeOf asks virtualKeyOf first, so both give the same number for Backspace and Enter,
 * and otherwise uses the text of the event.
 */
#include <Velmora/widgets/qt_keys.h>

#include <Velmora/core/key_codes.h>

#include <QKeyEvent>

#include <utility>

namespace velmora::widgets {

std::int16_t virtualKeyOf(int qtKey) {
    static constexpr std::pair<int, int> kKeys[] = {
        {Qt::Key_PageUp, core::kKeyPageUp}, {Qt::Key_PageDown, core::kKeyPageDown}, {Qt::Key_End, core::kKeyEnd},
        {Qt::Key_Home, core::kKeyHome},     {Qt::Key_Left, core::kKeyLeft},         {Qt::Key_Up, core::kKeyUp},
        {Qt::Key_Right, core::kKeyRight},   {Qt::Key_Down, core::kKeyDown},         {Qt::Key_Return, core::kKeyEnter},
        {Qt::Key_Enter, core::kKeyEnter},   {Qt::Key_Backspace, core::kKeyBack},
    };
    for (const auto& [qt, virtualCode] : kKeys)
        if (qt == qtKey) return std::int16_t(virtualCode);
    // Qt's codes for letters are the upper-case ASCII ones: Key_A gives 65. Key_F1 lies far above
    // 0x7F and gives 0xFF.
    return qtKey > 0 && qtKey < 0x7F ? std::int16_t(qtKey) : std::int16_t(0xFF);
}

int characterCodeOf(const QKeyEvent& event) {
    // Tested before the modifiers, so Ctrl+Enter still returns Enter's number.
    if (const int key = virtualKeyOf(event.key()); key == core::kKeyBack || key == core::kKeyEnter) return key;
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return -1;
    const QString text = event.text();
    // Control characters are no typed characters; Delete comes with DEL (127) from the display.
    if (text.isEmpty() || text.at(0).unicode() < 32 || text.at(0).unicode() == 0x7F) return -1;
    return text.at(0).unicode();
}

}  // namespace velmora::widgets
