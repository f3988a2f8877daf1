// Cutting a typed name to a number of characters for a fixed-width line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace console {

// The first `count` characters of the text.  A character is counted as the
// terminal shows it: a multi-byte UTF-8 sequence is one character and is never
// split, so a cut name stays valid text in the files and on the screen.
inline std::string firstCharacters(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool continuation = (byte & 0xC0) == 0x80;
        if (!continuation) {
            if (seen == count) return std::string(text.substr(0, i));
            ++seen;
        }
    }
    return std::string(text);
}

}  // namespace console
