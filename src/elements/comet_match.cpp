#include "elements/comet_match.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace elements {

namespace {

char foldCase(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool isWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Lower case, each run of separators one blank, none at the ends.
std::string folded(std::string_view text, bool (*separates)(char)) {
    std::string out;
    bool gap = false;
    for (char c : text) {
        if (separates(c)) {
            gap = !out.empty();
            continue;
        }
        if (gap) out += ' ';
        gap = false;
        out += foldCase(c);
    }
    return out;
}

// Blanks and tabs the separators: "C/2023   a3" is "c/2023 a3".
std::string normalised(std::string_view text) {
    return folded(text, [](char c) { return c == ' ' || c == '\t'; });
}

bool startsAWord(const std::string& text, const std::string& query) {
    for (auto at = text.find(query); at != std::string::npos; at = text.find(query, at + 1))
        if (at == 0 || !isWordCharacter(text[at - 1])) return true;
    return false;
}

// Everything but letters and digits a separator: "12P/Pons-Brooks" is
// "12p pons brooks".
std::string loose(std::string_view text) {
    return folded(text, [](char c) { return !isWordCharacter(c); });
}

// The comets a query names, with the text forms given to `form`.
enum class Naming { none, partly, exactly };

// How an entry's name or designation in one text form names the query in that form.
template <typename Form>
Naming namingOf(const CatalogueEntry& entry, const std::string& q, Form form) {
    const std::string designation = form(entry.designation);
    const std::string name = form(entry.elements.cometName);
    if (q == designation || q == name) return Naming::exactly;
    return startsAWord(name, q) || startsAWord(designation, q) ? Naming::partly : Naming::none;
}

template <typename Form>
std::vector<std::size_t> matchedBy(const std::vector<CatalogueComet>& comets, std::string_view query, Form form) {
    const std::string q = form(query);
    std::vector<std::size_t> exact;
    std::vector<std::size_t> partial;
    if (q.empty()) return exact;
    for (std::size_t k = 0; k < comets.size(); ++k) {
        const Naming naming = namingOf(comets[k].entry, q, form);
        if (naming == Naming::exactly)
            exact.push_back(k);
        else if (exact.empty() && naming == Naming::partly)
            partial.push_back(k);
    }
    return exact.empty() ? partial : exact;
}

// Edits (a letter added, dropped, changed, or two swapped) from one text to
// the other, counted up to `cap`.
std::size_t editDistance(const std::string& a, const std::string& b, std::size_t cap) {
    const std::size_t n = a.size(), m = b.size();
    if ((n > m ? n - m : m - n) > cap) return cap + 1;
    std::vector<std::size_t> before2(m + 1), before(m + 1), row(m + 1);
    for (std::size_t j = 0; j <= m; ++j) before[j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t change = before[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            row[j] = std::min({before[j] + 1, row[j - 1] + 1, change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                row[j] = std::min(row[j], before2[j - 2] + 1);
        }
        before2.swap(before);
        before.swap(row);
    }
    return before[m];
}

// The texts a query is held against: the designation, the name, the name
// without its designation, and each run of as many of the name's words as
// the query has.
std::vector<std::string> textsOf(const CatalogueEntry& entry, std::size_t queryWords) {
    std::vector<std::string> texts = {loose(entry.designation), loose(entry.elements.cometName),
                                      loose(nameWithoutDesignation(entry.elements.cometName, entry.designation))};
    std::vector<std::string> words;
    const std::string name = texts[1];
    for (std::size_t start = 0; start < name.size();) {
        const std::size_t end = std::min(name.find(' ', start), name.size());
        words.push_back(name.substr(start, end - start));
        start = end + 1;
    }
    for (std::size_t w = 0; w + queryWords <= words.size(); ++w) {
        std::string run = words[w];
        for (std::size_t k = 1; k < queryWords; ++k) run += ' ' + words[w + k];
        texts.push_back(run);
    }
    return texts;
}

// A loose query, and how near an entry must come to it.
struct NearQuery {
    std::string q;
    std::size_t allowed = 0;
    std::size_t words = 1;

    explicit NearQuery(std::string_view query) : q(loose(query)) {
        // A slip a few letters long: one edit in a short word, a third of a long one.
        allowed = std::max<std::size_t>(1, q.size() / 3);
        for (char c : q) words += c == ' ' ? 1 : 0;
    }

    // The fewest edits from the query to one of the entry's texts; past `allowed`, allowed + 1.
    std::size_t edits(const CatalogueEntry& entry) const {
        std::size_t best = allowed + 1;
        for (const std::string& text : textsOf(entry, words)) best = std::min(best, editDistance(q, text, allowed));
        return best;
    }
};

}  // namespace

std::vector<std::size_t> matchComets(const std::vector<CatalogueComet>& comets, std::string_view query) {
    std::vector<std::size_t> found = matchedBy(comets, query, normalised);
    if (found.empty()) found = matchedBy(comets, query, loose);
    return found;
}

bool mayMatchComet(const CatalogueEntry& entry, std::string_view query) {
    const std::string normal = normalised(query);
    const std::string free = loose(query);
    return (!normal.empty() && namingOf(entry, normal, normalised) != Naming::none) ||
           (!free.empty() && namingOf(entry, free, loose) != Naming::none);
}

bool mayBeNearComet(const CatalogueEntry& entry, std::string_view query) {
    const NearQuery near(query);
    return !near.q.empty() && near.edits(entry) <= near.allowed;
}

std::vector<std::size_t> nearestComets(const std::vector<CatalogueComet>& comets, std::string_view query,
                                       std::size_t limit) {
    const NearQuery asked(query);
    if (asked.q.empty()) return {};
    std::vector<std::pair<std::size_t, std::size_t>> near;  // (edits, place)
    for (std::size_t k = 0; k < comets.size(); ++k)
        if (const std::size_t edits = asked.edits(comets[k].entry); edits <= asked.allowed) near.push_back({edits, k});
    std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::size_t> nearest;
    for (std::size_t i = 0; i < near.size() && i < limit; ++i) nearest.push_back(near[i].second);
    return nearest;
}

std::string nameWithoutDesignation(const std::string& name, const std::string& designation) {
    std::string rest = name;
    if (!designation.empty() && rest.compare(0, designation.size(), designation) == 0) rest = rest.substr(designation.size());
    std::size_t from = rest.find_first_not_of(" /");
    if (from == std::string::npos) return {};
    rest = rest.substr(from);
    if (rest.size() >= 2 && rest.front() == '(' && rest.back() == ')') rest = rest.substr(1, rest.size() - 2);
    return rest;
}

std::string designationWithName(const CatalogueEntry& entry) {
    const std::string rest = nameWithoutDesignation(entry.elements.cometName, entry.designation);
    return rest.empty() ? entry.designation : entry.designation + " (" + rest + ")";
}

std::string noMatchHints(const Catalogue& catalogue, std::string_view query) {
    std::string hints;
    const std::vector<std::size_t> nearest = nearestComets(catalogue.comets, query);
    for (std::size_t i = 0; i < nearest.size(); ++i) {
        hints += i == 0 ? "; did you mean " : i + 1 == nearest.size() ? " or " : ", ";
        hints += designationWithName(catalogue.comets[nearest[i]].entry);
        if (i + 1 == nearest.size()) hints += "?";
    }
    const std::size_t skipped = catalogue.counts.malformed;
    if (skipped > 0)
        hints += " (" + (skipped == 1 ? std::string("1 line of the file is not a comet line and was")
                                      : std::to_string(skipped) + " lines of the file are not comet lines and were") +
                 " skipped)";
    return hints;
}

}  // namespace elements
