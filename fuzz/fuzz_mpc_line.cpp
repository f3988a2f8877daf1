// Any bytes as one comet line and as a whole catalogue: a line either reads
// as a comet whose values an orbit can have, or gives a short printable
// reason; a catalogue counts its lines consistently, every comet in it is
// found by its own designation, and its element file is ten or eleven
// lines ended by CR LF.  Any seven bytes that unpack as a provisional
// designation pack back to the same seven.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "checks.hpp"
#include "elements/catalogue.hpp"
#include "elements/comet_match.hpp"
#include "elements/conversion.hpp"
#include "elements/designation.hpp"
#include "elements/mpc_line.hpp"

namespace {

bool printable(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7f;
    });
}

bool within(double value, double low, double high) { return std::isfinite(value) && value >= low && value <= high; }

void checkEntry(const elements::CatalogueEntry& entry) {
    const orbit::CometElements& e = entry.elements;
    if (entry.designation.empty() || !printable(entry.designation)) fuzzcheck::fail("designation", entry.designation);
    if (e.cometName.empty() || !printable(e.cometName)) fuzzcheck::fail("name", e.cometName);
    if (e.elementEquinox != 2000.0f) fuzzcheck::fail("equinox not 2000.0", e.cometName);
    if (!within(e.periMonth, 1, 12) || e.periMonth != std::floor(e.periMonth)) fuzzcheck::fail("month", e.cometName);
    if (!within(e.periYear, -999, 9999) || e.periYear != std::floor(e.periYear)) fuzzcheck::fail("year", e.cometName);
    if (!within(e.periDay, 0, 32)) fuzzcheck::fail("day", e.cometName);
    if (!(e.periDistance > 0) || !std::isfinite(e.periDistance)) fuzzcheck::fail("q", e.cometName);
    if (!(e.eccentricity >= 0) || !std::isfinite(e.eccentricity)) fuzzcheck::fail("e", e.cometName);
    if (!within(e.periArgument, 0, 360) || !within(e.ascNode, 0, 360) || !within(e.inclination, 0, 180))
        fuzzcheck::fail("angle", e.cometName);
    for (const auto& p : {e.absoluteMagnitude, e.slopeParameter})
        if (p && !std::isfinite(*p)) fuzzcheck::fail("magnitude parameter", e.cometName);
    if (!printable(entry.reference)) fuzzcheck::fail("reference", entry.reference);

    const std::string file = elements::elementFileText(e);
    const std::size_t lineEnds = std::size_t(std::count(file.begin(), file.end(), '\n'));
    const std::size_t wanted = e.absoluteMagnitude && e.slopeParameter ? 11 : 10;
    if (lineEnds != wanted || std::size_t(std::count(file.begin(), file.end(), '\r')) != wanted ||
        file.size() < 2 || file.substr(file.size() - 2) != "\r\n")
        fuzzcheck::fail("element file lines", file);
}

void checkFault(const elements::LineFault& fault) {
    const std::string text = elements::faultText(fault);
    if (fault.field.empty() || fault.reason.empty() || !printable(text) || text.size() > 240)
        fuzzcheck::fail("fault text", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    for (std::size_t at = 0; at + 7 <= bytes.size() && at < 64; ++at) {
        const std::string packed = bytes.substr(at, 7);
        if (const auto unpacked = elements::unpackProvisional(packed)) {
            if (elements::packProvisional(*unpacked) != packed) fuzzcheck::fail("designation round trip", packed);
            if (!printable(*unpacked)) fuzzcheck::fail("designation text", *unpacked);
        }
    }

    const elements::LineReading reading = elements::readCometLine(bytes);
    if (reading.entry)
        checkEntry(*reading.entry);
    else
        checkFault(reading.fault);

    std::istringstream in(bytes);
    const elements::Catalogue catalogue = elements::readCatalogue(in);
    const elements::CatalogueCounts& counts = catalogue.counts;
    if (counts.cometLines + counts.malformed > counts.lines || catalogue.comets.size() > counts.cometLines ||
        counts.lines > size + 1)
        fuzzcheck::fail("line counts", bytes);
    if ((counts.malformed == 0) != (counts.firstMalformedLine == 0)) fuzzcheck::fail("first malformed line", bytes);
    if (counts.malformed > 0) checkFault(counts.firstFault);
    for (std::size_t k = 0; k < catalogue.comets.size() && k < 64; ++k) {
        const elements::CatalogueComet& comet = catalogue.comets[k];
        checkEntry(comet.entry);
        if (!printable(elements::listLine(comet))) fuzzcheck::fail("list line", comet.entry.designation);
        const auto found = elements::matchComets(catalogue.comets, comet.entry.designation);
        if (std::find(found.begin(), found.end(), k) == found.end())
            fuzzcheck::fail("comet not found by its designation", comet.entry.designation);
    }
    // Read in batches of two, with the replaced solutions dropped: the same
    // comets, designation for designation and line for line.
    std::istringstream again(bytes);
    std::vector<elements::CatalogueComet> given;
    std::vector<bool> dropped;
    const elements::CatalogueCounts batchCounts = elements::forEachCatalogueBatch(
        again, 2, [&](std::vector<elements::CatalogueComet>& batch, const std::vector<std::size_t>& replaced) {
            if (batch.empty() || batch.size() > 2) fuzzcheck::fail("batch size", bytes);
            given.insert(given.end(), batch.begin(), batch.end());
            dropped.resize(given.size());
            for (const std::size_t n : replaced) {
                if (n >= given.size() || dropped[n]) fuzzcheck::fail("replaced comet", bytes);
                dropped[n] = true;
            }
        });
    if (batchCounts.cometLines != counts.cometLines || batchCounts.malformed != counts.malformed)
        fuzzcheck::fail("batch counts", bytes);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (dropped[i]) continue;
        const auto same = std::find_if(catalogue.comets.begin(), catalogue.comets.end(), [&](const auto& c) {
            return c.entry.designation == given[i].entry.designation;
        });
        if (same == catalogue.comets.end() || same->lineNumber != given[i].lineNumber)
            fuzzcheck::fail("batch comet", given[i].entry.designation);
        ++kept;
    }
    if (kept != catalogue.comets.size()) fuzzcheck::fail("batch comets", bytes);

    // The first bytes as a query: places in range, in catalogue order.
    const auto found = elements::matchComets(catalogue.comets, std::string_view(bytes).substr(0, 16));
    if (!std::is_sorted(found.begin(), found.end()) ||
        (!found.empty() && found.back() >= catalogue.comets.size()))
        fuzzcheck::fail("matches", bytes.substr(0, 16));
    return 0;
}
