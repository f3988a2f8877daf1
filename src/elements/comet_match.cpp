#include "elements/comet_match.hpp"

#include <string>

namespace elements {

namespace {

char foldCase(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool isWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Lower case, no blanks at the ends, one blank between words.
std::string normalised(std::string_view text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += foldCase(c);
    }
    return out;
}

bool startsAWord(const std::string& text, const std::string& query) {
    for (auto at = text.find(query); at != std::string::npos; at = text.find(query, at + 1))
        if (at == 0 || !isWordCharacter(text[at - 1])) return true;
    return false;
}

}  // namespace

std::vector<std::size_t> matchComets(const std::vector<CatalogueComet>& comets, std::string_view query) {
    const std::string q = normalised(query);
    std::vector<std::size_t> exact;
    std::vector<std::size_t> partial;
    if (q.empty()) return exact;
    for (std::size_t k = 0; k < comets.size(); ++k) {
        const std::string designation = normalised(comets[k].entry.designation);
        const std::string name = normalised(comets[k].entry.elements.cometName);
        if (q == designation || q == name)
            exact.push_back(k);
        else if (exact.empty() && (startsAWord(name, q) || startsAWord(designation, q)))
            partial.push_back(k);
    }
    return exact.empty() ? partial : exact;
}

}  // namespace elements
