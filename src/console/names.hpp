// Names typed or read from a file (a comet's, a site's) as they may be kept
// and shown: text only, never a terminal control sequence.
#pragma once

#include <string>
#include <string_view>

namespace console {

// Every control character (codes below 32, tab included, and 127, and the
// UTF-8 forms of codes 128 to 159) becomes "?".  Everything else, other
// UTF-8 text included, stays as it is.
std::string printableText(std::string_view text);

}  // namespace console
