// Finding a comet of a catalogue by what a user types.
#pragma once

#include <cstddef>
#include <string>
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
// - A query that names no comet so is read loosely: every run of characters
//   that are neither letters nor digits counts as one blank, so that
//   "Pons Brooks", "pons_brooks" and "12P Pons-Brooks" find 12P/Pons-Brooks.
// An empty query names no comet.
std::vector<std::size_t> matchComets(const std::vector<CatalogueComet>& comets, std::string_view query);

// When a query names no comet: up to `limit` comets whose designation, name
// or words of the name are a few typing slips from it ("Encek", "ponsbrooks",
// "Tsuchinshan Atlas"), nearest first, then in catalogue order.
std::vector<std::size_t> nearestComets(const std::vector<CatalogueComet>& comets, std::string_view query,
                                       std::size_t limit = 3);

// Whether matchComets or nearestComets could give a comet of this entry
// for the query: the comets of a file worth holding when a query is
// answered from a file too large to hold whole.
bool mayMatchComet(const CatalogueEntry& entry, std::string_view query);
bool mayBeNearComet(const CatalogueEntry& entry, std::string_view query);

// "Tsuchinshan-ATLAS" of "C/2023 A3 (Tsuchinshan-ATLAS)", "Pons-Brooks" of
// "12P/Pons-Brooks": the name without the designation that heads it.
std::string nameWithoutDesignation(const std::string& name, const std::string& designation);

// "C/2023 A3 (Tsuchinshan-ATLAS)", "12P (Pons-Brooks)", "A/2019 T1": a comet
// named once in a list, its designation and the rest of its name.
std::string designationWithName(const CatalogueEntry& entry);

// What follows "no comet of the file matches ...": the nearest comets and
// the lines that were skipped, where there are any, for example
// "; did you mean 2P (Encke)? (2 lines of the file are not comet lines and
// were skipped)".  Empty when there are neither.
std::string noMatchHints(const Catalogue& catalogue, std::string_view query);

}  // namespace elements
