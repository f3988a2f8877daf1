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
    std::size_t nonBlank = 0;            // lines that are not blank
    std::size_t cometShaped = 0;         // lines read as comets or meant as comet lines (looksLikeCometLine)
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

// Every comet line of the stream, handed over a batch of at most batchSize
// at a time in file order, without holding the catalogue: the comets are
// numbered from 0 in the order they are handed over, and with each batch
// come the numbers of earlier comets that a line of the batch replaces (a
// later solution of the same designation), so that what the caller keeps
// of the last solutions is what readCatalogue gives.  Only the designations
// seen and their numbers are kept from one batch to the next.
CatalogueCounts forEachCatalogueBatch(
    std::istream& in, std::size_t batchSize,
    const std::function<void(std::vector<CatalogueComet>& batch, const std::vector<std::size_t>& replaced)>& onBatch);

// Empty when the file cannot be opened for reading or is not a regular
// file (a directory, a device, a pipe).
std::optional<Catalogue> readCatalogueFile(const std::string& path);

// The same of a file: empty when it cannot be opened for reading or is not
// a regular file.
std::optional<CatalogueCounts> forEachCatalogueBatchOfFile(
    const std::string& path, std::size_t batchSize,
    const std::function<void(std::vector<CatalogueComet>& batch, const std::vector<std::size_t>& replaced)>& onBatch);

// Each comet of the file once, as readCatalogue lists it (in the order of
// its first line, with its last solution and their number), without holding
// the file: it is read three times (each designation's number of solutions;
// the last solution of each designation given more than once; then each
// comet in order), and only the designations and the solutions of those
// given more than once are kept.  `onComet` returns false to stop.  The
// counts of the file; empty when it cannot be opened or read, or is not a
// regular file.
std::optional<CatalogueCounts> forEachListedCometOfFile(const std::string& path,
                                                        const std::function<bool(const CatalogueComet&)>& onComet);

// The comets of the file of which at least one line is `wanted`, as
// readCatalogue lists them (in the order of their first line, with their
// last solution and their number), holding no other comet: the file is read
// twice, the designations of the wanted lines kept from the first reading,
// their lines from the second.  The counts are the whole file's.  Empty
// when it cannot be opened or read, or is not a regular file.
std::optional<Catalogue> readWantedCometsOfFile(const std::string& path,
                                                const std::function<bool(const CatalogueEntry&)>& wanted);

// Whether the file holds at least one comet line; reading stops at the
// first.  False for a file that cannot be opened.
bool holdsCometLines(const std::string& path);

// Whether a file in which no comet could be read was meant as comet lines:
// at least half of its lines look like them.
bool meantAsCometLines(const CatalogueCounts& counts);

// "3 lines are not comet lines; the first, line 7: perihelion day ... is not a number".
// Empty when no line was skipped.
std::string malformedSummary(const CatalogueCounts& counts);

}  // namespace elements
