// The items of the program's own files (the site file, the element file):
// texts and numbers separated by commas or line ends, read from the text of
// a whole file.
#pragma once

#include <string_view>
#include <variant>

#include "console/values.hpp"

namespace console {

// Why no item could be read.
enum class ItemFailure {
    EndOfText,   // nothing but blanks and line ends left
    NotANumber,  // a number was expected
    NoItem,      // blanks and line ends without end (a device, a pipe)
    TooLong,     // an item without a separator in sight
};
// In the words a reader of the file is shown: "end of file", "not a number", ...
std::string_view itemFailureText(ItemFailure failure);

using ItemRead = std::variant<Value, ItemFailure>;

// The items of a text, one after another.  Blanks and line ends before an
// item are skipped; an item runs to the next comma or line end (CR LF or
// LF); a quoted text item may hold commas, and whatever follows its closing
// quote before the separator is dropped.  A number too wide for its picture
// was written in full behind the overflow mark "%"; it reads back as the
// number.
class ItemReader {
public:
    explicit ItemReader(std::string_view text) : text_(text) {}
    ItemRead next(ValueType type);

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace console
