#include "elements/mpc_line.hpp"

#include "elements/designation.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace elements {

namespace {

// A field's columns, 1-based and inclusive.
struct Field {
    const char* name;
    std::size_t first;
    std::size_t last;
};

constexpr Field NUMBER{"periodic number", 1, 4};
constexpr Field ORBIT_TYPE{"orbit type", 5, 5};
constexpr Field PROVISIONAL{"provisional designation", 6, 12};
constexpr Field PERI_YEAR{"perihelion year", 15, 18};
constexpr Field PERI_MONTH{"perihelion month", 20, 21};
constexpr Field PERI_DAY{"perihelion day", 23, 29};
constexpr Field PERI_DISTANCE{"perihelion distance", 31, 39};
constexpr Field ECCENTRICITY{"eccentricity", 42, 49};
constexpr Field PERI_ARGUMENT{"argument of perihelion", 52, 59};
constexpr Field ASC_NODE{"ascending node", 62, 69};
constexpr Field INCLINATION{"inclination", 72, 79};
constexpr Field EPOCH{"epoch", 82, 89};
constexpr Field MAGNITUDE{"absolute magnitude", 92, 95};
constexpr Field SLOPE{"slope parameter", 97, 100};
constexpr Field NAME{"name", 103, 158};
constexpr std::size_t REFERENCE_FIRST = 160;

// Columns between the fields; anything there means the line is shifted or
// is not in this format.
constexpr Field GAPS[] = {{"", 13, 14}, {"", 19, 19}, {"", 22, 22}, {"", 30, 30},
                          {"", 40, 41}, {"", 50, 51}, {"", 60, 61}, {"", 70, 71},
                          {"", 80, 81}, {"", 90, 91}, {"", 96, 96}, {"", 101, 102}};

constexpr std::size_t MAX_FOUND = 24;

std::string columnsText(std::size_t first, std::size_t last) {
    return first == last ? "column " + std::to_string(first)
                         : "columns " + std::to_string(first) + "-" + std::to_string(last);
}

std::string fieldTitle(const Field& f) {
    return std::string(f.name) + " (" + columnsText(f.first, f.last) + ")";
}

// The text as it can be shown on one line of a message.
std::string printable(std::string_view text) {
    std::string out;
    for (std::size_t k = 0; k < text.size() && k < MAX_FOUND; ++k) {
        const auto c = static_cast<unsigned char>(text[k]);
        if (c < 0x20 || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", unsigned(c));
            out += hex;
        } else {
            out += char(c);
        }
    }
    if (text.size() > MAX_FOUND) out += "...";
    return out;
}

// The part of the line in the field's columns; shorter (or empty) where the
// line ends inside the field.
std::string_view cut(std::string_view line, std::size_t first, std::size_t last) {
    if (line.size() < first) return {};
    return line.substr(first - 1, std::min(last, line.size()) - first + 1);
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

bool isBlank(std::string_view text) { return trimmed(text).empty(); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }

// The line's fields read one after another; the first fault stops the reading.
class LineFields {
public:
    explicit LineFields(std::string_view line) : line_(line) {}

    bool failed() const { return failed_; }
    const LineFault& fault() const { return fault_; }

    bool refuse(const Field& f, std::string reason, std::string_view found) {
        return refuseWith(fieldTitle(f), std::move(reason), found);
    }
    bool refuseWith(std::string field, std::string reason, std::string_view found) {
        if (!failed_) fault_ = {std::move(field), std::move(reason), printable(trimmed(found))};
        failed_ = true;
        return false;
    }

    // The field's text; a field the line does not reach in full is refused.
    std::optional<std::string_view> required(const Field& f) {
        if (failed_) return std::nullopt;
        if (line_.size() < f.last) {
            refuse(f, "is cut off: the line ends at column " + std::to_string(line_.size()),
                   cut(line_, f.first, f.last));
            return std::nullopt;
        }
        return cut(line_, f.first, f.last);
    }

    // The field's text, empty when blank or past the end of the line; a
    // field cut off by the end of the line inside its text is refused.
    std::optional<std::string_view> optionalField(const Field& f) {
        if (failed_) return std::nullopt;
        const std::string_view text = cut(line_, f.first, f.last);
        if (isBlank(text)) return std::string_view{};
        if (line_.size() < f.last) {
            refuse(f, "is cut off: the line ends at column " + std::to_string(line_.size()), text);
            return std::nullopt;
        }
        return text;
    }

    // A whole number (blanks around it allowed) within [low, high].
    std::optional<int> whole(const Field& f, std::string_view text, int low, int high) {
        const std::string_view t = trimmed(text);
        int value = 0;
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
        if (t.empty() || ec != std::errc() || end != t.data() + t.size()) {
            refuse(f, t.empty() ? "is blank" : "is not a whole number", text);
            return std::nullopt;
        }
        if (value < low || value > high) {
            refuse(f, "is out of range", text);
            return std::nullopt;
        }
        return value;
    }

    std::optional<int> requiredWhole(const Field& f, int low, int high) {
        const auto text = required(f);
        return text ? whole(f, *text, low, high) : std::nullopt;
    }

    // A decimal number without exponent (blanks around it allowed), finite
    // and within [low, high].
    std::optional<double> decimal(const Field& f, std::string_view text, double low, double high,
                                  bool lowIncluded = true) {
        const std::string_view t = trimmed(text);
        double value = 0;
        const auto [end, ec] =
            std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::fixed);
        if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value)) {
            refuse(f, t.empty() ? "is blank" : "is not a number", text);
            return std::nullopt;
        }
        if (value > high || value < low || (!lowIncluded && value == low)) {
            refuse(f, "is out of range", text);
            return std::nullopt;
        }
        return value;
    }

    std::optional<double> requiredDecimal(const Field& f, double low, double high,
                                          bool lowIncluded = true) {
        const auto text = required(f);
        return text ? decimal(f, *text, low, high, lowIncluded) : std::nullopt;
    }

    // Absent when blank; a fault (and absent) when not a number.
    std::optional<double> optionalDecimal(const Field& f, double low, double high) {
        const auto text = optionalField(f);
        if (!text || text->empty()) return std::nullopt;
        return decimal(f, *text, low, high);
    }

private:
    std::string_view line_;
    bool failed_ = false;
    LineFault fault_;
};

std::string fragmentSuffix(std::string_view letters) {
    std::string out;
    for (char c : letters) out += char(c - 'a' + 'A');
    return out.empty() ? out : "-" + out;
}

// Columns 1-12 in the form users type: "2P", "73P-BT", "C/2023 A3", "C/2019 Y4-B".
std::optional<std::string> designationOf(LineFields& fields) {
    const auto numberText = fields.required(NUMBER);
    const auto typeText = fields.required(ORBIT_TYPE);
    const auto packed = fields.required(PROVISIONAL);
    if (!numberText || !typeText || !packed) return std::nullopt;
    const char type = (*typeText)[0];
    if (std::string_view("CPDXIA").find(type) == std::string_view::npos) {
        fields.refuse(ORBIT_TYPE, "is not one of C, P, D, X, I, A", *typeText);
        return std::nullopt;
    }
    const std::string_view p = *packed;
    if (!isBlank(*numberText)) {
        const auto number = fields.whole(NUMBER, *numberText, 1, 9999);
        if (!number) return std::nullopt;
        // A numbered comet: only a fragment's one or two lower-case letters,
        // at the right of the provisional columns.
        const std::string_view fragment = trimmed(p.substr(5));
        const bool fragmentOk = isBlank(p.substr(0, 5)) && (p[5] == ' ' || isLower(p[5])) &&
                                (isLower(p[6]) || isBlank(p.substr(5)));
        if (!fragmentOk) {
            fields.refuse(PROVISIONAL, "is not blank or a fragment", p);
            return std::nullopt;
        }
        return std::to_string(*number) + type + fragmentSuffix(fragment);
    }
    // "K23A030" (2023 A3), "K19Y04b" (2019 Y4-B), "K14UR1N" (2014 UN271).
    const auto provisional = unpackProvisional(p);
    if (!provisional) {
        fields.refuse(PROVISIONAL, "is not a packed designation", p);
        return std::nullopt;
    }
    return std::string(1, type) + "/" + *provisional;
}

std::optional<EpochDate> epochOf(LineFields& fields) {
    const auto text = fields.optionalField(EPOCH);
    if (!text || text->empty()) return std::nullopt;
    bool digits = true;
    for (char c : *text) digits = digits && isDigit(c);
    if (!digits) {
        fields.refuse(EPOCH, "is not a date YYYYMMDD", *text);
        return std::nullopt;
    }
    const auto part = [&](std::size_t at, std::size_t n) {
        int v = 0;
        for (std::size_t k = at; k < at + n; ++k) v = v * 10 + ((*text)[k] - '0');
        return v;
    };
    const EpochDate epoch{part(0, 4), part(4, 2), part(6, 2)};
    if (epoch.month < 1 || epoch.month > 12 || epoch.day < 1 || epoch.day > 31) {
        fields.refuse(EPOCH, "is out of range", *text);
        return std::nullopt;
    }
    return epoch;
}

// The line without its line end; a fault for a line too long, holding a
// character no comet line holds, or with text between the fields.
std::optional<LineFault> bodyFault(std::string_view line) {
    if (line.size() > MAX_LINE_LENGTH)
        return LineFault{"line", "is longer than " + std::to_string(MAX_LINE_LENGTH) + " characters",
                         printable(trimmed(line))};
    for (std::size_t k = 0; k < line.size(); ++k) {
        const auto c = static_cast<unsigned char>(line[k]);
        if (c < 0x20 || c == 0x7f)
            return LineFault{columnsText(k + 1, k + 1),
                             c == 0 ? "holds a NUL byte" : "holds a control character",
                             printable(line.substr(k, 1))};
    }
    for (const Field& gap : GAPS) {
        const std::string_view text = cut(line, gap.first, gap.last);
        if (!isBlank(text))
            return LineFault{columnsText(gap.first, gap.last), "should be blank", printable(trimmed(text))};
    }
    return std::nullopt;
}

}  // namespace

std::string_view withoutLineEnd(std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

LineReading readCometLine(std::string_view rawLine) {
    const std::string_view line = withoutLineEnd(rawLine);
    if (auto fault = bodyFault(line)) return {std::nullopt, std::move(*fault)};
    LineFields fields(line);
    CatalogueEntry entry;
    auto designation = designationOf(fields);
    orbit::CometElements& e = entry.elements;
    e.elementEquinox = 2000.0f;
    const auto year = fields.requiredWhole(PERI_YEAR, -999, 9999);
    const auto month = fields.requiredWhole(PERI_MONTH, 1, 12);
    const auto day = fields.requiredDecimal(PERI_DAY, 0, 32);
    const auto q = fields.requiredDecimal(PERI_DISTANCE, 0, HUGE_VAL, false);
    const auto ecc = fields.requiredDecimal(ECCENTRICITY, 0, HUGE_VAL);
    const auto argument = fields.requiredDecimal(PERI_ARGUMENT, 0, 360);
    const auto node = fields.requiredDecimal(ASC_NODE, 0, 360);
    const auto incl = fields.requiredDecimal(INCLINATION, 0, 180);
    entry.epoch = epochOf(fields);
    if (entry.epoch) e.osculationEpoch = civil::Date{float(entry.epoch->year), float(entry.epoch->month), double(entry.epoch->day)};
    e.absoluteMagnitude = fields.optionalDecimal(MAGNITUDE, -HUGE_VAL, HUGE_VAL);
    e.slopeParameter = fields.optionalDecimal(SLOPE, -HUGE_VAL, HUGE_VAL);
    if (fields.failed()) return {std::nullopt, fields.fault()};

    entry.designation = std::move(*designation);
    e.periYear = float(*year);
    e.periMonth = float(*month);
    e.periDay = *day;
    e.periDistance = *q;
    e.eccentricity = *ecc;
    e.periArgument = *argument;
    e.ascNode = *node;
    e.inclination = *incl;
    std::string_view name = cut(line, NAME.first, NAME.last);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    e.cometName = name.empty() ? entry.designation : std::string(name);
    entry.reference = std::string(trimmed(cut(line, REFERENCE_FIRST, line.size())));
    return {std::move(entry), {}};
}

bool looksLikeCometLine(std::string_view rawLine) {
    const std::string_view line = withoutLineEnd(rawLine);
    const auto blankOrDigits = [](std::string_view text) {
        for (char c : text)
            if (c != ' ' && !isDigit(c)) return false;
        return true;
    };
    const auto digits = [](std::string_view text) {
        for (char c : text)
            if (!isDigit(c)) return false;
        return !text.empty();
    };
    // "    CK23A030" or "0012P       ".
    if (line.size() >= PROVISIONAL.last && blankOrDigits(cut(line, NUMBER.first, NUMBER.last)) &&
        std::string_view("CPDXIA").find(line[ORBIT_TYPE.first - 1]) != std::string_view::npos)
        return true;
    // "  1997 03 " from column 13.
    if (line.size() >= PERI_MONTH.last && isBlank(cut(line, 13, 14)) &&
        digits(trimmed(cut(line, PERI_YEAR.first, PERI_YEAR.last))) && cut(line, 19, 19) == " " &&
        digits(trimmed(cut(line, PERI_MONTH.first, PERI_MONTH.last))))
        return true;
    // Shifted or damaged columns: still a row of numbers.
    constexpr std::size_t NUMBERS_OF_A_COMET_LINE = 5;
    if (line.substr(0, NAME.first).find(',') != std::string_view::npos) return false;
    std::size_t numbers = 0;
    std::string_view rest = line.substr(0, NAME.first - 1);
    while (!rest.empty()) {
        const std::size_t start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        rest.remove_prefix(start);
        const std::size_t end = std::min(rest.find(' '), rest.size());
        const std::string_view word = rest.substr(0, end);
        double value = 0;
        const auto [at, ec] = std::from_chars(word.data(), word.data() + word.size(), value, std::chars_format::fixed);
        if (ec == std::errc() && at == word.data() + word.size()) ++numbers;
        rest.remove_prefix(end);
    }
    return numbers >= NUMBERS_OF_A_COMET_LINE;
}

std::string faultText(const LineFault& fault) {
    std::string text = fault.field;
    if (!fault.found.empty()) text += " \"" + fault.found + "\"";
    return text + " " + fault.reason;
}

}  // namespace elements
