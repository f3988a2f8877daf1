// The example comets the tests share, as published: one definition each,
// so that a test's comet is the comet of the files it is compared with.
#pragma once

#include <array>
#include <string>

#include "orbit/comet_elements.hpp"

namespace test_comets {

// 2P/Encke, 1990 return (Minor Planet Center): perihelion 1990 October
// 28.54502 TT, the angles for J2000.0, as tests/e2e/accuracy/comets/
// encke_1990.txt holds them.
inline orbit::CometElements encke1990() {
    orbit::CometElements e;
    e.cometName = "2P/Encke 1990";
    e.elementEquinox = 2000.0f;
    e.periYear = 1990;
    e.periMonth = 10;
    e.periDay = 28.54502;
    e.periDistance = 0.3308859;
    e.eccentricity = 0.8502196;
    e.periArgument = 186.23352;
    e.ascNode = 334.75006;
    e.inclination = 11.94524;
    return e;
}

// The same orbit's angles for B1950.0, as published beside them.
struct AnglesDeg {
    double inclination, periArgument, ascNode;
};
inline constexpr AnglesDeg ENCKE_1990_B1950{11.93911, 186.24444, 334.04096};

// The ten lines of that return's element file, and the file, its lines
// ended by CR LF.
inline const std::array<std::string, 10> ENCKE_1990_LINES = {
    "2P/Encke 1990", " 2000.0000000", "1990", "10", "28.54502", " 0.3308859", "0.8502196", "186.23352",
    "334.75006",     " 11.94524"};
inline std::string elementFileOf(const std::array<std::string, 10>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}
inline const std::string ENCKE_1990_FILE = elementFileOf(ENCKE_1990_LINES);

}  // namespace test_comets
