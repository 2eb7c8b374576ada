#pragma once
// Qt-free key and character codes the windows' key handlers take: the system's virtual key
// numbers for the KeyDown handlers, character codes for the KeyPress handlers. Backspace and
// Enter are the same number as a key and as a character.
namespace velmora::core {

inline constexpr int kKeyBack = 8;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyPageUp = 33;
inline constexpr int kKeyPageDown = 34;
inline constexpr int kKeyEnd = 35;
inline constexpr int kKeyHome = 36;
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDown = 40;

}  // namespace velmora::core
