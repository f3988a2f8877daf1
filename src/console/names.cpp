#include "console/names.hpp"

namespace console {

std::string printableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 32 || byte == 127) {
            out += '?';
        } else if (byte == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // A terminal takes these as controls too (0x9B starts a sequence).
            out += '?';
            ++i;
        } else {
            out += char(byte);
        }
    }
    return out;
}

}  // namespace console
