// Finding a comet of a catalogue by what a user types.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "elements/catalogue.hpp"

namespace elements {

// The comets the query names, by their place in `comets`, in catalogue
// order; the caller takes one, lists several or says there is none.
// Letter case and blanks around the query and between its words do not count.
//
// - A query that is a whole designation ("2P", "c/2023 a3", "73P-BT") or a
//   whole name ("12P/Pons-Brooks") gives the comets it is exactly, and no
//   others: "73P" is 73P alone, not its fragment 73P-BT as well.
// - Otherwise the query names the comets in whose name or designation it
//   appears starting at the beginning of a word (the start of the text or
//   after a character that is neither a letter nor a digit): "pons" and
//   "brooks" find 12P/Pons-Brooks, "2023" finds C/2023 A3, "3D" finds 3D-A.
//   Starting inside a word does not count, so that a number never matches
//   inside a longer one: "2P" does not find 12P or 22P.
// An empty query names no comet.
std::vector<std::size_t> matchComets(const std::vector<CatalogueComet>& comets, std::string_view query);

}  // namespace elements
