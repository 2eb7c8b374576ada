#pragma once
// The horizontal arms of the box-drawing characters (U+2500–U+254B) that meet their neighbours'
// arms across the cell border, so that a rule drawn as a row of such characters can be joined
// into one stroke. Dashed rules (┄ ┈ ...) are meant to show their breaks and have no arms here.
namespace velmora::output {

enum class Weight : unsigned char { None, Light, Heavy };

struct HorizontalArms {
    Weight left = Weight::None;
    Weight right = Weight::None;
};

// The arms of `c`; both None for any character that is not a box-drawing character with a
// horizontal stroke.
constexpr HorizontalArms horizontalArms(char32_t c) {
    constexpr auto L = Weight::Light, H = Weight::Heavy, N = Weight::None;
    // Left and right arm of U+2500 + i, in code order.
    constexpr HorizontalArms table[] = {
        {L, L}, {H, H}, {N, N}, {N, N}, {N, N}, {N, N}, {N, N}, {N, N},  // ─ ━ │ ┃ ┄ ┅ ┆ ┇
        {N, N}, {N, N}, {N, N}, {N, N}, {N, L}, {N, H}, {N, L}, {N, H},  // ┈ ┉ ┊ ┋ ┌ ┍ ┎ ┏
        {L, N}, {H, N}, {L, N}, {H, N}, {N, L}, {N, H}, {N, L}, {N, H},  // ┐ ┑ ┒ ┓ └ ┕ ┖ ┗
        {L, N}, {H, N}, {L, N}, {H, N}, {N, L}, {N, H}, {N, L}, {N, L},  // ┘ ┙ ┚ ┛ ├ ┝ ┞ ┟
        {N, L}, {N, H}, {N, H}, {N, H}, {L, N}, {H, N}, {L, N}, {L, N},  // ┠ ┡ ┢ ┣ ┤ ┥ ┦ ┧
        {L, N}, {H, N}, {H, N}, {H, N}, {L, L}, {H, L}, {L, H}, {H, H},  // ┨ ┩ ┪ ┫ ┬ ┭ ┮ ┯
        {L, L}, {H, L}, {L, H}, {H, H}, {L, L}, {H, L}, {L, H}, {H, H},  // ┰ ┱ ┲ ┳ ┴ ┵ ┶ ┷
        {L, L}, {H, L}, {L, H}, {H, H}, {L, L}, {H, L}, {L, H}, {H, H},  // ┸ ┹ ┺ ┻ ┼ ┽ ┾ ┿
        {L, L}, {L, L}, {L, L}, {H, L}, {L, H}, {H, L}, {L, H}, {H, H},  // ╀ ╁ ╂ ╃ ╄ ╅ ╆ ╇
        {H, H}, {H, L}, {L, H}, {H, H},                                  // ╈ ╉ ╊ ╋
    };
    if (c < 0x2500 || c > 0x254B) return {};
    return table[c - 0x2500];
}

}  // namespace velmora::output
