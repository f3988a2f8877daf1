#include "console/names.hpp"

#include "console/text_cut.hpp"

namespace console {

namespace {

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the UTF-8 sequence that starts at text[i], or 0 when no
// whole, well-formed sequence starts there (a stray continuation byte, a cut
// sequence, an overlong form or a surrogate, a Latin-1 letter).
std::size_t sequenceLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4                                  ? 4
                                                                                               : 0;
    if (length == 0 || i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if (!continuation(static_cast<unsigned char>(text[i + k]))) return 0;
    }
    // The second byte's narrower ranges after these leads.
    const auto second = static_cast<unsigned char>(text[i + 1]);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

}  // namespace

std::string printableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 32 || byte == 127) {
            out += '?';
            continue;
        }
        if (byte < 0x80) {
            out += char(byte);
            continue;
        }
        const std::size_t length = sequenceLength(text, i);
        if (length == 0) {
            // A byte of no sequence is shown as it is (a Latin-1 letter),
            // unless a terminal in its 8-bit mode takes it as a control
            // (0x9B alone starts a sequence there).
            out += byte <= 0x9F ? '?' : char(byte);
        } else if (byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // The UTF-8 forms of the same controls.
            out += '?';
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length - 1;
        }
    }
    return out;
}

std::string shownText(std::string_view text, std::size_t limit) {
    const std::string cut = firstCharacters(text, limit);
    std::string shown = printableText(cut);
    if (cut.size() < text.size()) shown += "...";
    return shown;
}

std::string utf8Text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = byte < 0x80 ? 1 : sequenceLength(text, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
        } else {
            out.append(text.substr(i, length));
            i += length - 1;
        }
    }
    return out;
}

}  // namespace console
