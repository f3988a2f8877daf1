// Whole files of one-line comet elements, read line by line: malformed
// lines are skipped and counted, several solutions for one comet give the
// last one.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "elements/mpc_line.hpp"

namespace elements {

struct CatalogueCounts {
    std::size_t lines = 0;               // all lines, blank ones included
    std::size_t cometLines = 0;          // lines read as comets
    std::size_t malformed = 0;           // lines skipped as no comet line
    std::size_t firstMalformedLine = 0;  // its number from 1; 0 when none
    LineFault firstFault;                // why that line was skipped
};

// Reads the stream to its end (or until onComet returns false), holding
// one line at a time, so memory stays flat whatever the size of the file;
// a line is stored up to just past MAX_LINE_LENGTH and the rest of it
// skipped.  Blank lines are ignored.  Every comet line is given in file
// order with its line number, solutions for the same comet included.
CatalogueCounts forEachCometLine(std::istream& in,
                                 const std::function<bool(CatalogueEntry&&, std::size_t)>& onComet);

struct CatalogueComet {
    CatalogueEntry entry;        // from the last line of its designation
    std::size_t lineNumber = 0;  // of that line
    std::size_t solutions = 1;   // lines of the file with this designation
};

struct Catalogue {
    // In the order the designations first appear.
    std::vector<CatalogueComet> comets;
    CatalogueCounts counts;
};

Catalogue readCatalogue(std::istream& in);

// The comets of readCatalogue (the last solution of each designation),
// handed over a batch of at most batchSize at a time, in the order of those
// last lines, without holding the catalogue: a first reading of the stream
// keeps each designation's last line number and its count of solutions, a
// second hands over the comets of those lines.  The stream must be able to
// go back to its start; the counts are those of the first reading.
CatalogueCounts forEachCatalogueBatch(std::istream& in, std::size_t batchSize,
                                      const std::function<void(std::vector<CatalogueComet>&)>& onBatch);

// Empty when the file cannot be opened for reading or is not a regular
// file (a directory, a device, a pipe).
std::optional<Catalogue> readCatalogueFile(const std::string& path);

// The same of a file: empty when it cannot be opened for reading or is not
// a regular file.
std::optional<CatalogueCounts> forEachCatalogueBatchOfFile(
    const std::string& path, std::size_t batchSize, const std::function<void(std::vector<CatalogueComet>&)>& onBatch);

// The counts of readCatalogueFile, the comets only counted.
std::optional<CatalogueCounts> countCatalogueFile(const std::string& path);

// Whether the file holds at least one comet line; reading stops at the
// first.  False for a file that cannot be opened.
bool holdsCometLines(const std::string& path);

// "3 lines are not comet lines; the first, line 7: perihelion day ... is not a number".
// Empty when no line was skipped.
std::string malformedSummary(const CatalogueCounts& counts);

}  // namespace elements
