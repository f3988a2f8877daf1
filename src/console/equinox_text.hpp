// An equinox as the user writes it, at a question or an option.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace console {

// A year with or without decimals (2000, 1950.5), alone or after J or B in
// either case (J2000, b1950), blanks around it allowed, from 1000 to 3000,
// as far as the precession of the coordinates holds.  The year, or why the
// text is none (a few words for "Redo from start (...)" or an option's line).
inline constexpr double MIN_EQUINOX = 1000.0, MAX_EQUINOX = 3000.0;
struct EquinoxText {
    std::optional<float> year;
    std::string problem;  // when there is no year
};
EquinoxText equinoxOfText(std::string_view text);

}  // namespace console
