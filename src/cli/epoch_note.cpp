#include "cli/epoch_note.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "civil/julian_day.hpp"
#include "console/names.hpp"

namespace cli {

std::optional<double> daysFromEpoch(const orbit::CometElements& elements, const civil::Date& first,
                                    double dayCount) {
    if (!elements.osculationEpoch) return std::nullopt;
    const double epoch = civil::dateToJulianDay(*elements.osculationEpoch);
    const double start = civil::dateToJulianDay(first);
    const double end = start + std::max(dayCount, 1.0) - 1.0;
    return std::max(std::fabs(start - epoch), std::fabs(end - epoch));
}

std::string epochText(const civil::Date& epoch) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", int(epoch.year), int(epoch.month), int(epoch.day));
    return text;
}

std::optional<std::string> farFromEpochLine(const orbit::CometElements& elements, const civil::Date& first,
                                            double dayCount, const std::string& remedy) {
    const auto days = daysFromEpoch(elements, first, dayCount);
    if (!days || *days <= FAR_FROM_EPOCH_DAYS) return std::nullopt;
    char years[32];
    std::snprintf(years, sizeof years, "%.1f", *days / 365.25);
    std::string line = "the elements of " + console::printableText(elements.cometName) + " are osculating on " +
                       epochText(*elements.osculationEpoch) +
                       " and describe its orbit near that date; these dates lie up to " + years +
                       " years from it, where the planets' pull may have moved the comet off that orbit";
    if (!remedy.empty()) line += " (" + remedy + " follows that pull)";
    return line;
}

}  // namespace cli
