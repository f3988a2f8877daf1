// Provisional designations as the Minor Planet Center packs them into seven
// columns, both ways.  Comets first found as comets: "K23A030" is 2023 A3,
// "K19Y04b" fragment B of 2019 Y4.  Comets first designated as minor
// planets keep that style, its second letter in the last column: "K14UR1N"
// is 2014 UN271, "J97B00A" 1997 BA.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace elements {

// "2023 A3", "2019 Y4-B", "2014 UN271"; empty when the seven characters
// are not a packed provisional designation.
std::optional<std::string> unpackProvisional(std::string_view packed);

// The seven characters of a designation written as unpackProvisional
// writes it; empty when it cannot be packed (a year outside 1000-2199, a
// cycle count over 619, a letter I where none is given out).
std::optional<std::string> packProvisional(std::string_view designation);

}  // namespace elements
