// Any text as a zone name and as the rule at the end of a zone file: a name
// is either refused with a reason or a zone of the database; a rule that
// reads gives every date of a year a clock of one of its two offsets.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "checks.hpp"
#include "tz/later_rule.hpp"
#include "tz/named_zone.hpp"

namespace {

void check(bool holds, const char* what, std::string_view text) {
    if (!holds) fuzzcheck::fail(what, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const tz::ZoneLookup found = tz::findZone(text);
    check(found.zone.has_value() == found.reason.empty(), "a zone or a reason", text);
    if (found.zone) {
        check(found.zone->name == text, "the zone keeps its name", text);
        check(text.find("..") == std::string_view::npos && text.front() != '/', "a zone inside the database", text);
        check(tz::zoneAtNoon(*found.zone, 2061, 7, 1).has_value(), "a zone has a clock", text);
    }

    if (const auto rule = tz::parseLaterRule(text)) {
        const int year = 1900 + int(size % 300);
        for (unsigned month = 1; month <= 12; ++month) {
            const tz::LaterClock clock = tz::laterClockAtNoon(*rule, year, month, 28);
            check(clock.offsetSeconds == (clock.daylightSaving ? rule->daylightOffset : rule->standardOffset),
                  "the clock is one of the rule's two", text);
        }
    }
    return 0;
}
