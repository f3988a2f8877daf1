// Command-line option values as anyone might type them: every value is
// either refused with a reason that fits on one line (no line end, no
// control character) or accepted as a value that means what it says: a real
// calendar date, a finite number within the range asked for.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "checks.hpp"
#include "cli/option_values.hpp"
#include "cli/site_options.hpp"

namespace {

void oneLine(const std::string& reason) {
    for (char c : reason) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127) fuzzcheck::fail("a refusal holds a control character", reason);
    }
    if (reason.empty()) fuzzcheck::fail("a refusal without a reason", reason);
}

template <typename T>
const T* accepted(const cli::Checked<T>& checked) {
    if (const cli::Refusal* r = cli::refusalOf(checked)) {
        oneLine(r->reason);
        return nullptr;
    }
    return &std::get<T>(checked);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (fields.size() < 8) {
        const std::size_t end = input.find('\n', start);
        fields.push_back(input.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    fields.resize(8);

    const auto dateRead = cli::isoDateOf(fields[0]);
    if (const auto* date = accepted(dateRead)) {
        if (date->month < 1 || date->month > 12 || date->day < 1 ||
            date->day > cli::monthLength(date->year, date->month) || date->year < 1)
            fuzzcheck::fail("an impossible date accepted", fields[0]);
    }
    const auto numberRead = cli::numberIn(fields[1], -90, 90);
    if (const auto* number = accepted(numberRead)) {
        if (!std::isfinite(*number) || *number < -90 || *number > 90) fuzzcheck::fail("a number out of range", fields[1]);
    }
    const auto wholeRead = cli::wholeNumberIn(fields[2], 1, 100000);
    if (const auto* whole = accepted(wholeRead)) {
        if (*whole < 1 || *whole > 100000) fuzzcheck::fail("a count out of range", fields[2]);
    }
    const auto yesNoRead = cli::yesNo(fields[3]);
    (void)accepted(yesNoRead);
    const auto formatRead = cli::oneOf(fields[3], {"text", "csv", "json"});
    (void)accepted(formatRead);

    // The site options without reading any file: with --site or none, the
    // choice is only named; coordinates are checked.
    cli::SiteOptions site;
    site.lat = fields[1];
    site.lon = fields[4];
    site.zone = fields[5];
    site.dst = fields[6];
    site.name = fields[7];
    const auto choice = cli::siteChoiceOf(site);
    if (const auto* refused = std::get_if<cli::SiteRefusal>(&choice)) {
        oneLine(refused->reason);
    } else if (const auto* at = std::get_if<cli::SiteCoordinates>(&std::get<cli::SiteChoice>(choice))) {
        if (!(std::fabs(at->latitudeDeg) <= 90) || !(std::fabs(at->longitudeEastDeg) <= 180))
            fuzzcheck::fail("coordinates off the globe accepted", fields[1] + "," + fields[4]);
    }
    return 0;
}
