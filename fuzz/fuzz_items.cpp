// Site files and element files as they may be found on disk: whatever the
// bytes, reading the five site items and the ten element items in their
// types ends, gives values of the type asked for (finite numbers), and never
// reads past the file.  A site written in record form reads back as itself.
// Opened as the source of a comet's elements, the file is an element file
// exactly when its ten items read, holds comet lines only with a comet
// among them, and is otherwise refused with a short printable reason.
// The site file reader as the dialogue uses it gives a site or the reason
// there is none for whatever file is there.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "checks.hpp"
#include "console/items.hpp"
#include "console/values.hpp"
#include "elements/element_source.hpp"
#include "site/site_file.hpp"

using console::Value;
using console::ValueType;

namespace {

const ValueType SITE_ITEMS[] = {ValueType::Single, ValueType::Single, ValueType::Single,
                                ValueType::Text, ValueType::Single};
const ValueType ELEMENT_ITEMS[] = {ValueType::Text,   ValueType::Single, ValueType::Single,
                                   ValueType::Single, ValueType::Double, ValueType::Double,
                                   ValueType::Double, ValueType::Double, ValueType::Double,
                                   ValueType::Double};

std::string scratchFile() {
    static const std::string name = [] {
        char path[] = "/tmp/cometeph-fuzz-items-XXXXXX";
        const int fd = ::mkstemp(path);
        if (fd >= 0) ::close(fd);
        // The scratch file goes with the fuzzing process.
        static std::string made;
        made = path;
        std::atexit([] { ::unlink(made.c_str()); });
        return std::string(path);
    }();
    return name;
}

void putFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

std::size_t indexOf(ValueType type) {
    return type == ValueType::Text ? 0 : type == ValueType::Single ? 1 : 2;
}

// Every item read as a separate step, as the site file is; a failed read
// leaves the rest to go on.
std::vector<std::optional<Value>> readAll(std::string_view text, const ValueType* types, std::size_t count,
                                          std::size_t fileSize) {
    std::vector<std::optional<Value>> values;
    console::ItemReader items(text);
    std::size_t textBytes = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const console::ItemRead read = items.next(types[k]);
        std::optional<Value> v;
        if (const auto* value = std::get_if<Value>(&read)) v = *value;
        if (v) {
            if (v->index() != indexOf(types[k])) fuzzcheck::fail("item of the wrong type", "");
            if (const auto* s = std::get_if<float>(&*v); s && !std::isfinite(*s))
                fuzzcheck::fail("non-finite 32-bit item", "");
            if (const auto* d = std::get_if<double>(&*v); d && !std::isfinite(*d))
                fuzzcheck::fail("non-finite 64-bit item", "");
            if (const auto* t = std::get_if<std::string>(&*v)) textBytes += t->size();
        }
        values.push_back(std::move(v));
    }
    if (textBytes > fileSize) fuzzcheck::fail("texts longer than the file", "");
    return values;
}

// The record the site step writes, from values taken out of the input.
void siteRoundTrip(const std::uint8_t* data, std::size_t size) {
    if (size < 12) return;
    float numbers[3];
    std::memcpy(numbers, data, 12);
    for (float& n : numbers)
        if (!std::isfinite(n)) n = 0;
    std::string name(reinterpret_cast<const char*>(data + 12), size - 12);
    // A name as the entry dialogue can give it: one line, no double quote
    // (the record form has no way to write one).
    for (char& c : name)
        if (c == '"' || c == '\r' || c == '\n') c = '_';
    const float dst = float(data[0] & 1);
    const std::string record =
        console::recordText({Value(numbers[0]), Value(numbers[1]), Value(numbers[2]), Value(name), Value(dst)}) + "\r\n";
    const auto back = readAll(record, SITE_ITEMS, 5, size + 64);
    for (int k = 0; k < 3; ++k) {
        if (!back[std::size_t(k)]) fuzzcheck::fail("site number did not read back", name);
        const float got = std::get<float>(*back[std::size_t(k)]);
        // The record keeps 7 significant digits.
        const double allowed = std::fabs(double(numbers[k])) * 1e-6 + 1e-44;
        if (std::fabs(double(got) - double(numbers[k])) > allowed)
            fuzzcheck::fail("site number changed in the file", console::plainNumberText(numbers[k]));
    }
    if (!back[3] || std::get<std::string>(*back[3]) != name) fuzzcheck::fail("location name changed in the file", name);
    if (!back[4] || std::get<float>(*back[4]) != dst) fuzzcheck::fail("daylight-saving flag changed in the file", name);
}

bool printable(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

void checkElementSource(const std::string& path, const std::vector<std::optional<Value>>& tenItems) {
    const bool itemsRead = std::all_of(tenItems.begin(), tenItems.end(), [](const auto& v) { return v.has_value(); });
    const elements::ElementSource source = elements::openElementSource(path);
    if (itemsRead != (source.kind == elements::ElementSource::ElementFile))
        fuzzcheck::fail("element file not told by its ten items", source.reason);
    switch (source.kind) {
        case elements::ElementSource::NotFound:
            fuzzcheck::fail("a file that is there not found", path);
        case elements::ElementSource::ElementFile:
            if (!printable(source.elements.cometName)) fuzzcheck::fail("name not printable", source.elements.cometName);
            if (source.elements.absoluteMagnitude.has_value() != source.elements.slopeParameter.has_value())
                fuzzcheck::fail("H without k", source.elements.cometName);
            break;
        case elements::ElementSource::CometLines:
            if (source.catalogue.comets.empty()) fuzzcheck::fail("comet lines without a comet", path);
            break;
        case elements::ElementSource::Unusable:
            // One line: a file of broken comet lines names its first broken
            // field, quoted, after the count and the line number.
            if (source.reason.empty() || source.reason.size() > 200 || !printable(source.reason))
                fuzzcheck::fail("reason", source.reason);
            break;
    }
}

// The site file itself, read in a folder of the fuzzing process's own; the
// fuzzer's own folder (its corpus paths are relative) is the current one
// again before the next input.
void siteFile(const std::uint8_t* data, std::size_t size) {
    static char folder[] = "/tmp/cometeph-fuzz-site-XXXXXX";
    static const std::string sitePath = [] {
        if (::mkdtemp(folder) == nullptr) std::abort();
        std::atexit([] {
            ::unlink((std::string(folder) + "/" + site::SITE_FILE_NAME).c_str());
            ::rmdir(folder);
        });
        return std::string(folder) + "/" + site::SITE_FILE_NAME;
    }();
    putFile(sitePath, data, size);
    const int home = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (home < 0 || ::chdir(folder) != 0) std::abort();
    const site::StoredSite stored = site::readSiteFile();
    if (::fchdir(home) != 0) std::abort();
    ::close(home);
    if (stored.site.has_value() == !stored.problem.empty())
        fuzzcheck::fail("a site file that is there gives neither a site nor a reason, or both", stored.problem);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = scratchFile();
    putFile(path, data, size);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    readAll(text, SITE_ITEMS, 5, size);
    checkElementSource(path, readAll(text, ELEMENT_ITEMS, 10, size));
    siteRoundTrip(data, size);
    siteFile(data, size);
    return 0;
}
