#include "console/items.hpp"

#include <string>

namespace console {

namespace detail {
std::string readTextField(std::string_view line, std::size_t& pos, bool skipLineEnds);
bool readNumberField(std::string_view line, std::size_t& pos, ValueType type, Value& out);
}  // namespace detail

namespace {

// A file that runs on for ever without an item or a separator is a failed
// read, not a hang.
constexpr std::size_t MAX_ITEM_SCAN = 65536;

}  // namespace

std::string_view itemFailureText(ItemFailure failure) {
    switch (failure) {
        case ItemFailure::EndOfText: return "end of file";
        case ItemFailure::NotANumber: return "not a number";
        case ItemFailure::NoItem: return "no item";
        case ItemFailure::TooLong: return "item too long";
    }
    return "no item";
}

ItemRead ItemReader::next(ValueType type) {
    const auto peek = [&]() -> int { return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : -1; };
    std::size_t scanned = 0;
    int c;
    while ((c = peek()) == ' ' || c == '\t' || c == '\r' || c == '\n') {
        ++pos_;
        if (++scanned > MAX_ITEM_SCAN) return ItemFailure::NoItem;
    }
    if (c < 0) return ItemFailure::EndOfText;
    std::string raw;
    bool inQuotes = false;
    while ((c = peek()) >= 0) {
        ++pos_;
        if (c == '"' && type == ValueType::Text && (raw.empty() || inQuotes)) {
            inQuotes = !inQuotes;
            raw += char(c);
            continue;
        }
        if (!inQuotes && (c == ',' || c == '\n' || c == '\r')) {
            if (c == '\r' && peek() == '\n') ++pos_;
            break;
        }
        if (raw.size() >= MAX_ITEM_SCAN) return ItemFailure::TooLong;
        raw += char(c);
    }
    std::size_t at = 0;
    if (type == ValueType::Text) return Value(detail::readTextField(raw, at, false));
    if (!raw.empty() && raw[0] == '%') at = 1;
    Value value;
    if (!detail::readNumberField(raw, at, type, value) || at != raw.size()) return ItemFailure::NotANumber;
    return value;
}

}  // namespace console
