// What a file named as the source of a comet's elements holds: the
// program's own element file, a file of one-line comet elements, or
// neither (with the reason), or nothing at all under the name.
#pragma once

#include <string>

#include "elements/catalogue.hpp"
#include "orbit/comet_elements.hpp"

namespace elements {

struct ElementSource {
    enum Kind {
        ElementFile,  // `elements` holds the file's ten (or twelve) items
        CometLines,   // `catalogue` holds at least one comet; its malformed lines are counted
        Unusable,     // `reason` says why: "is a directory", "is not an element file: ...";
                      // for a file read as comet lines, `catalogue.counts` says why none is one
        NotFound,     // nothing under the name
    };
    Kind kind = NotFound;
    orbit::CometElements elements;
    Catalogue catalogue;
    std::string reason;
};

// Opens the file and decides what it is.  An element file's values are as
// read (its name made printable, not cut); whether they make an orbit is the
// caller's check, as for typed values.  The reasons for an unusable file:
//   "is a directory"
//   "cannot be read: Permission denied"
//   "is not an element file: it is empty"
//   "is not an element file: line 3 is text where a number belongs"
//   "is not an element file: it has 4 items, an element file has 10"
//   "holds no comet: 1 line is not a comet line, line 1: perihelion distance
//    (columns 31-39) "abc" is not a number"  (a file meant as comet lines)
// With `cometLinesFound` a file is only read as comet lines up to its first
// one: `catalogue` stays empty (its counts too) and the caller reads the
// comets itself, for a file too large to hold.
enum class CatalogueReading { whole, cometLinesFound };
ElementSource openElementSource(const std::string& path, CatalogueReading reading = CatalogueReading::whole);

// `File "NAME" REASON`, the line shown for an unusable file.
std::string unusableSourceLine(const std::string& path, const std::string& reason);

}  // namespace elements
