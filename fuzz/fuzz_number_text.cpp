// Any number through any picture the program prints with, and through the
// plain form: every field is either exactly its width (blanks, an optional
// "-", the digits with the field's decimals) or the full number behind "%",
// and it reads back as the value rounded to the field's decimals.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "checks.hpp"
#include "console/values.hpp"

namespace {

const char* const PICTURES[] = {
    "####d ##m ##s", "####d##m##s", "###d##m##s", "#####.#######", "####", "##",
    "##.#####", "##.#######", "#.#######", "###.#####", "#### ## ##.#####", "#####.###",
    "  ##### ## ##.### UT      ( ##h ##m UT )", "##h##.#", "####d##m", "###.##", "###.#", "###",
};

struct Field {
    std::size_t start, length;
    int decimals;
};

std::vector<Field> fieldsOf(std::string_view picture) {
    std::vector<Field> fields;
    for (std::size_t i = 0; i < picture.size();) {
        if (picture[i] != '#') {
            ++i;
            continue;
        }
        Field f{i, 0, -1};
        while (i < picture.size() &&
               (picture[i] == '#' ||
                (picture[i] == '.' && f.decimals < 0 && i + 1 < picture.size() && picture[i + 1] == '#'))) {
            if (picture[i] == '.') f.decimals = 0;
            else if (f.decimals >= 0) ++f.decimals;
            ++i;
        }
        f.length = i - f.start;
        if (f.decimals < 0) f.decimals = 0;
        fields.push_back(f);
    }
    return fields;
}

// Reads one field's number at `pos` of the output and checks its form.
void checkField(const std::string& out, std::size_t& pos, const Field& f, double value,
                std::string_view picture) {
    const bool wide = pos < out.size() && out[pos] == '%';
    std::size_t i = pos + (wide ? 1 : 0);
    if (!wide) {
        if (pos + f.length > out.size()) fuzzcheck::fail("field cut short", out);
        while (i < pos + f.length && out[i] == ' ') ++i;
    }
    const std::size_t numberStart = i;
    if (i < out.size() && out[i] == '-') ++i;
    std::size_t whole = 0, decimals = 0;
    while (i < out.size() && fuzzcheck::isDigit(out[i])) ++i, ++whole;
    if (i < out.size() && out[i] == '.' && f.decimals > 0) {
        ++i;
        while (i < out.size() && fuzzcheck::isDigit(out[i])) ++i, ++decimals;
    }
    if (whole == 0) fuzzcheck::fail("no digit before the point", out);
    if (int(decimals) != f.decimals) fuzzcheck::fail("wrong number of decimals", out);
    if (!wide && i != pos + f.length) fuzzcheck::fail("field not right-aligned to its width", out);
    if (wide && i - pos - 1 <= f.length) fuzzcheck::fail("\"%\" before a number that fits", out);
    const bool negative = out[numberStart] == '-';
    if (negative != std::signbit(value)) fuzzcheck::fail("sign of the field", out);
    const double back = std::strtod(out.substr(numberStart, i - numberStart).c_str(), nullptr);
    const double unit = std::pow(10.0, -f.decimals);
    if (std::fabs(back - value) > 0.5 * unit * (1 + 1e-9) + std::fabs(value) * 1e-15)
        fuzzcheck::fail("field does not read back as the rounded value", out);
    (void)picture;
    pos = i;
}

void checkPicture(std::string_view picture, const std::vector<double>& values) {
    const std::string out = console::formatPicture(picture, values);
    const std::vector<Field> fields = fieldsOf(picture);
    std::size_t pos = 0, literal = 0, next = 0;
    for (const Field& f : fields) {
        const std::string_view text = picture.substr(literal, f.start - literal);
        if (out.compare(pos, text.size(), text) != 0) fuzzcheck::fail("literal text of the picture", out);
        pos += text.size();
        if (next >= values.size()) {
            if (pos != out.size()) fuzzcheck::fail("text after the last value", out);
            return;
        }
        checkField(out, pos, f, values[next++], picture);
        literal = f.start + f.length;
    }
    const std::string_view tail = picture.substr(literal);
    if (out.compare(pos, tail.size(), tail) != 0) fuzzcheck::fail("literal text after the last field", out);
    pos += tail.size();
    // More values than fields use the picture again from its start.
    if (next < values.size()) {
        if (pos >= out.size()) fuzzcheck::fail("values left unprinted", out);
        return;
    }
    if (pos != out.size()) fuzzcheck::fail("text after the picture", out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view picture = PICTURES[data[0] % (sizeof PICTURES / sizeof PICTURES[0])];
    ++data;
    --size;
    std::vector<double> values;
    bool allFinite = true;
    while (size >= 8 && values.size() < 6) {
        double v;
        std::memcpy(&v, data, 8);
        data += 8;
        size -= 8;
        values.push_back(v);
        allFinite = allFinite && std::isfinite(v) && std::fabs(v) < 1e300;
    }
    // Whatever the values, formatting must not crash or hang.
    const std::string any = console::formatPicture(picture, values);
    if (allFinite && values.size() <= fieldsOf(picture).size()) checkPicture(picture, values);
    for (double v : values) {
        fuzzcheck::checkPlainText(console::plainNumberText(v), v, 16);
        if (std::isfinite(v) && std::fabs(v) > 3.4e38) continue;  // no 32-bit value
        const float single = float(v);
        fuzzcheck::checkPlainText(console::plainNumberText(single), single, 7);
    }
    (void)any;
    return 0;
}
