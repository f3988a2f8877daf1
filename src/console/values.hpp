// Values of answers, file items and printed numbers, and their text forms.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace console {

enum class ValueType { Text, Single, Double };

// Text, a 32-bit number or a 64-bit number.
using Value = std::variant<std::string, float, double>;

// True when the answer is exactly the letter in upper or lower case.
bool isLetter(std::string_view answer, char letter);

// The number the text begins with (leading blanks skipped), 0 when none.
double valueOfText(std::string_view text);

// valueOfText held at 32 bits; nothing when the number is too large for them.
std::optional<float> singleValueOfText(std::string_view text);

// " 1992", "-5", " .5", "-.25": sign position, then at most 7 (32-bit) or
// 16 (64-bit) significant digits, whole values without a point.
std::string plainNumberText(float value);
std::string plainNumberText(double value);

// As a print item a plain number is followed by one blank.
std::string plainItem(float value);
std::string plainItem(double value);

// Fills the "#" fields of the picture from left to right; literal text after
// a field follows its value.  A value too wide for its field is written in
// full behind "%".
std::string formatPicture(std::string_view picture, std::initializer_list<double> values);
std::string formatPicture(std::string_view picture, const std::vector<double>& values);

// A picture read once, for text written over and over (the lines of a
// table): the same text as formatPicture, without reading the picture again.
class Picture {
public:
    explicit Picture(std::string_view picture);

    // Appends the picture filled with the values to `out`.
    void appendTo(std::string& out, std::span<const double> values) const;
    void appendTo(std::string& out, std::initializer_list<double> values) const {
        appendTo(out, std::span<const double>(values.begin(), values.size()));
    }

    // The picture with every digit place a dash: a figure that is unknown
    // keeps its field's width.
    std::string dashes() const;

private:
    // One numeric field: where it stands, and its digits before and after
    // the point.
    struct Field {
        std::size_t start = 0;
        std::size_t length = 0;
        int before = 0;
        int decimals = 0;
    };
    std::string text_;
    std::vector<Field> fields_;
};

// The digits "%.*f" writes under the C locale: rounded to the nearest, an
// exact tie to the even digit, the sign of a negative value or a negative
// zero kept.  Infinities and NaN as "inf", "-inf", "nan".
void appendFixed(std::string& out, double value, int decimals);

// column - 1 blanks, for the start of a line.
std::string tabTo(int column);

// Record form: items joined by single commas, numbers without blanks, texts
// in double quotes.  No line end.
std::string recordText(const std::vector<Value>& items);

// Parses an answer line into the requested values; empty when refused.
std::vector<Value> parseAnswer(std::string_view line, const std::vector<ValueType>& types,
                               bool& accepted);

}  // namespace console
