#pragma once
// Rounding as the window's arithmetic rounds: to the nearest integer, an exact half going to the
// even neighbour (2.5 -> 2, 3.5 -> 4). Plain C++, for the cell formatter as well as the layout.
#include <cmath>

namespace velmora::core {

inline double roundHalfEven(double value) {
    const double lower = std::floor(value);
    const double diff = value - lower;
    if (diff < 0.5) return lower;
    if (diff > 0.5) return lower + 1;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

}  // namespace velmora::core
