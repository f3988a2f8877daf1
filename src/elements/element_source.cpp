#include "elements/element_source.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "console/names.hpp"
#include "console/values.hpp"
#include "elements/element_file.hpp"
#include "elements/regular_file.hpp"

namespace elements {

namespace {

constexpr int ELEMENT_ITEMS = 10;
// As far as the element reader looks for an item, and as long as an item
// it takes; the scan below stops where the reader gives up.
constexpr std::size_t MAX_ITEM_SCAN = 65536;

// Walks the items of an element file by the reader's rules (commas and line
// ends separate them, blanks and line ends before an item are skipped, the
// name may be quoted) to say where a file that is not one stops being one.
class ItemScan {
public:
    explicit ItemScan(std::istream& in) : in_(in) {}

    // Skips to the next item; false at the end of the file or when no item
    // follows within the reader's reach.
    bool toItem() {
        for (std::size_t scanned = 0; scanned <= MAX_ITEM_SCAN; ++scanned) {
            const int c = in_.peek();
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return c != std::char_traits<char>::eof();
            take();
        }
        return false;
    }

    // The item's text up to its separator, which is taken too; nothing for
    // an item longer than the reader takes.
    std::optional<std::string> item(bool isText) {
        std::string raw;
        bool inQuotes = false;
        for (;;) {
            const int c = in_.peek();
            if (c == std::char_traits<char>::eof()) return raw;
            take();
            if (c == '"' && isText && (raw.empty() || inQuotes)) {
                inQuotes = !inQuotes;
            } else if (!inQuotes && (c == ',' || c == '\n' || c == '\r')) {
                return raw;
            } else if (raw.size() >= MAX_ITEM_SCAN) {
                return std::nullopt;
            } else {
                raw += char(c);
            }
        }
    }

    std::size_t line() const { return line_; }

private:
    // One character; a LF, a CR LF or a CR alone ends a line.
    void take() {
        const int c = in_.get();
        if (c == '\n') ++line_;
        if (c == '\r') {
            if (in_.peek() == '\n') in_.get();
            ++line_;
        }
    }

    std::istream& in_;
    std::size_t line_ = 1;
};

bool isNumberItem(std::string_view raw, console::ValueType type) {
    // A number too wide for its picture is written behind the overflow mark.
    if (!raw.empty() && raw.front() == '%') raw.remove_prefix(1);
    bool accepted = false;
    (void)console::parseAnswer(raw, {type}, accepted);
    return accepted;
}

// Why the file does not read as an element file.
std::string elementFileFault(std::istream& in) {
    ItemScan scan(in);
    for (int k = 0; k < ELEMENT_ITEMS; ++k) {
        if (!scan.toItem()) {
            if (k == 0) return "it is empty";
            return "it has " + std::to_string(k) + (k == 1 ? " item" : " items") + ", an element file has " +
                   std::to_string(ELEMENT_ITEMS);
        }
        const std::size_t line = scan.line();
        // The name, then the equinox, year and month held in 32 bits, then the rest.
        const auto type = k == 0 ? console::ValueType::Text
                          : k < 4 ? console::ValueType::Single
                                  : console::ValueType::Double;
        const auto raw = scan.item(type == console::ValueType::Text);
        if (!raw) return "line " + std::to_string(line) + " is longer than any item";
        if (type != console::ValueType::Text && !isNumberItem(*raw, type))
            return "line " + std::to_string(line) + " is text where a number belongs";
    }
    return "its ten items cannot be read";
}

ElementSource unusable(std::string reason) {
    ElementSource source;
    source.kind = ElementSource::Unusable;
    source.reason = std::move(reason);
    return source;
}

ElementSource cannotRead(int error) {
    return unusable(std::string("cannot be read: ") + std::strerror(error));
}

}  // namespace

ElementSource openElementSource(const std::string& path, CatalogueReading reading) {
    struct stat info {};
    if (path.empty()) return {};
    if (::stat(path.c_str(), &info) != 0) {
        // A folder on the way that is a file hides the name just as a missing one does.
        if (errno == ENOENT || errno == ENOTDIR) return {};
        return cannotRead(errno);
    }
    if (S_ISDIR(info.st_mode)) return unusable("is a directory");
    if (::access(path.c_str(), R_OK) != 0) return cannotRead(errno);

    ElementSource source;
    if (auto read = readElementFile(path)) {
        source.kind = ElementSource::ElementFile;
        source.elements = std::move(*read);
        return source;
    }
    // A device or a pipe is read once, as an element file; it cannot be read again.
    if (!S_ISREG(info.st_mode)) return unusable("is not an element file: it is not a regular file");
    if (reading == CatalogueReading::cometLinesFound && holdsCometLines(path)) {
        source.kind = ElementSource::CometLines;
        return source;
    }
    auto catalogue = readCatalogueFile(path);
    if (catalogue && !catalogue->comets.empty()) {
        source.kind = ElementSource::CometLines;
        source.catalogue = std::move(*catalogue);
        return source;
    }
    // Comet lines, every one of them broken: the first one's reason, not
    // the element file's.
    if (catalogue && meantAsCometLines(catalogue->counts)) {
        source = unusable("holds no comet: " + malformedSummary(catalogue->counts));
        source.catalogue = std::move(*catalogue);
        return source;
    }
    const auto file = RegularFile::open(path);
    if (!file) return cannotRead(errno);
    const std::string fault = elementFileFault(file->stream());
    if (file->failed()) return cannotRead(EAGAIN);
    source = unusable("is not an element file: " + fault);
    if (catalogue) source.catalogue = std::move(*catalogue);
    return source;
}

std::string unusableSourceLine(const std::string& path, const std::string& reason) {
    return "File \"" + console::shownText(path, console::SHOWN_PATH_LENGTH) + "\" " + reason;
}

}  // namespace elements
