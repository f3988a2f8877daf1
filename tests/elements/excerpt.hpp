// The real lines of the comet element file kept beside these tests, and
// hostile variants of them made by overwriting columns.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace excerpt {

inline std::string path() { return COMETEPH_SOURCE_DIR "/tests/elements/CometEls-excerpt.txt"; }

// Lines in the same columns for four comets first designated in the
// minor-planet style (C/2014 UN271, C/2022 QE78, P/2017 TW13, P/1999 XN120);
// their elements are rounded, their designation columns as the file has them.
inline std::string minorPlanetStylePath() { return COMETEPH_SOURCE_DIR "/tests/elements/minor-planet-style.txt"; }

inline std::string fileText() {
    std::ifstream in(path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines without their LF.
inline std::vector<std::string> lines(const std::string& file = path()) {
    std::vector<std::string> out;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The line with `text` written from column `first` on (1-based).
inline std::string withColumns(std::string line, std::size_t first, const std::string& text) {
    if (line.size() < first - 1 + text.size()) line.resize(first - 1 + text.size(), ' ');
    line.replace(first - 1, text.size(), text);
    return line;
}

}  // namespace excerpt
