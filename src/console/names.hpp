// Names typed or read from a file (a comet's, a site's) as they may be kept
// and shown: text only, never a terminal control sequence.
#pragma once

#include <string>
#include <string_view>

namespace console {

// Every control character (codes below 32, tab included, and 127, the
// UTF-8 forms of codes 128 to 159, and a byte of 128 to 159 that belongs to
// no UTF-8 sequence) becomes "?".  Everything else, other UTF-8 text and
// bytes of other encodings included, stays as it is.  Every name, value and
// reason shown on a screen passes through here.
std::string printableText(std::string_view text);

// A name or value quoted back in a line: printable as above and cut to
// `limit` characters (never inside one), "..." after a cut, so that a hostile
// one cannot flood the line.
std::string shownText(std::string_view text, std::size_t limit);

// A file name quoted back is cut only when absurdly long.
inline constexpr std::size_t SHOWN_PATH_LENGTH = 300;

// The text as valid UTF-8, for what must be (a chart's text): each byte that
// belongs to no UTF-8 sequence (a Latin-1 letter) becomes U+FFFD, the
// replacement character.
std::string utf8Text(std::string_view text);

}  // namespace console
