// One line of the Minor Planet Center's comet element file: fixed columns,
// elements referred to the ecliptic and equinox J2000.0.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "orbit/comet_elements.hpp"

namespace elements {

// Lines longer than this are not comet lines (a real one has 160 to 172
// characters); readers stop storing a line here.
inline constexpr std::size_t MAX_LINE_LENGTH = 512;

// The epoch of osculation, columns 82-89 (YYYYMMDD).
struct EpochDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

struct CatalogueEntry {
    // What users type: "C/2023 A3", "2P", "73P-BT", "C/2019 Y4-B".
    std::string designation;
    // Equinox 2000.0; cometName is columns 103-158 without trailing blanks
    // ("12P/Pons-Brooks"), the designation when those columns are blank.
    orbit::CometElements elements;
    std::string reference;  // columns 160 to the end, blanks trimmed
    std::optional<EpochDate> epoch;
};

// Why a line is not a comet line: the field, what is wrong with it and the
// text found there (printable, shortened).
struct LineFault {
    std::string field;   // "perihelion distance (columns 31-39)", "line"
    std::string reason;  // "is not a number", "is out of range", ...
    std::string found;   // "-1.000000", "\x00"; empty when there is nothing to show
};

struct LineReading {
    std::optional<CatalogueEntry> entry;  // the comet, when the line is one
    LineFault fault;                      // otherwise why it is not
};

// The line without its LF or CR LF.
std::string_view withoutLineEnd(std::string_view line);

// Reads one line, with or without its line end (LF or CR LF).
LineReading readCometLine(std::string_view line);

// Whether a line that may not read is meant as a comet line: the
// designation's columns shaped as one, the perihelion date where it
// belongs, or a row of numbers without commas (an element file separates
// its items with commas or line ends).  A file of such lines that are all
// broken is told as broken comet lines, not as a broken element file.
bool looksLikeCometLine(std::string_view line);

// `perihelion distance (columns 31-39) "-1.000000" is out of range`.
std::string faultText(const LineFault& fault);

}  // namespace elements
