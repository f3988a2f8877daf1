#include "elements/catalogue.hpp"

#include "elements/regular_file.hpp"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace elements {

namespace {

// Lines of a stream, each cut to just past MAX_LINE_LENGTH characters
// (enough for the line reader to refuse it), read in large blocks.
class CappedLines {
public:
    explicit CappedLines(std::istream& in) : in_(in), block_(BLOCK_SIZE) {}

    // The next line without its LF; false at the end of the stream.
    bool next(std::string& line) {
        constexpr std::size_t KEEP = MAX_LINE_LENGTH + 2;  // room for a CR and one too many
        line.clear();
        bool any = false;
        for (;;) {
            if (pos_ == end_ && !refill()) return any;
            any = true;
            const char* start = block_.data() + pos_;
            const auto* lf = static_cast<const char*>(std::memchr(start, '\n', end_ - pos_));
            const std::size_t n = lf ? std::size_t(lf - start) : end_ - pos_;
            if (line.size() < KEEP) line.append(start, std::min(n, KEEP - line.size()));
            pos_ += n;
            if (lf) {
                ++pos_;
                return true;
            }
        }
    }

private:
    static constexpr std::size_t BLOCK_SIZE = 1 << 16;

    bool refill() {
        std::streambuf* buf = in_.rdbuf();
        const std::streamsize got = buf ? buf->sgetn(block_.data(), std::streamsize(block_.size())) : 0;
        pos_ = 0;
        end_ = got > 0 ? std::size_t(got) : 0;
        return end_ > 0;
    }

    std::istream& in_;
    std::vector<char> block_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
};

bool isBlankLine(std::string_view line) {
    for (char c : line)
        if (c != ' ' && c != '\t' && c != '\r') return false;
    return true;
}

// A file saved by an editor that marks UTF-8 may begin with the mark.
std::string_view withoutByteOrderMark(std::string_view line) {
    constexpr std::string_view MARK = "\xEF\xBB\xBF";
    return line.substr(0, MARK.size()) == MARK ? line.substr(MARK.size()) : line;
}

// A line of a comet: a new comet in its place, or the later solution of
// one already listed.
void addSolution(Catalogue& catalogue, std::unordered_map<std::string, std::size_t>& byDesignation,
                 CatalogueEntry&& entry, std::size_t lineNumber) {
    const auto [at, isNew] = byDesignation.try_emplace(entry.designation, catalogue.comets.size());
    if (isNew) {
        catalogue.comets.push_back({std::move(entry), lineNumber, 1});
        return;
    }
    CatalogueComet& comet = catalogue.comets[at->second];
    comet.entry = std::move(entry);
    comet.lineNumber = lineNumber;
    ++comet.solutions;
}

}  // namespace

CatalogueCounts forEachCometLine(std::istream& in,
                                 const std::function<bool(CatalogueEntry&&, std::size_t)>& onComet) {
    CatalogueCounts counts;
    CappedLines lines(in);
    std::string line;
    while (lines.next(line)) {
        ++counts.lines;
        const std::string_view text = counts.lines == 1 ? withoutByteOrderMark(line) : line;
        if (isBlankLine(text)) continue;
        ++counts.nonBlank;
        LineReading reading = readCometLine(text);
        if (reading.entry || looksLikeCometLine(text)) ++counts.cometShaped;
        if (!reading.entry) {
            if (counts.malformed++ == 0) {
                counts.firstMalformedLine = counts.lines;
                counts.firstFault = std::move(reading.fault);
            }
            continue;
        }
        ++counts.cometLines;
        if (!onComet(std::move(*reading.entry), counts.lines)) break;
    }
    return counts;
}

Catalogue readCatalogue(std::istream& in) {
    Catalogue catalogue;
    std::unordered_map<std::string, std::size_t> byDesignation;
    catalogue.counts = forEachCometLine(in, [&](CatalogueEntry&& entry, std::size_t lineNumber) {
        addSolution(catalogue, byDesignation, std::move(entry), lineNumber);
        return true;
    });
    return catalogue;
}

CatalogueCounts forEachCatalogueBatch(
    std::istream& in, std::size_t batchSize,
    const std::function<void(std::vector<CatalogueComet>& batch, const std::vector<std::size_t>& replaced)>& onBatch) {
    struct Seen {
        std::size_t number = 0;  // of its latest line handed over
        std::size_t solutions = 0;
    };
    std::unordered_map<std::string, Seen> seen;
    std::vector<CatalogueComet> batch;
    std::vector<std::size_t> replaced;
    batch.reserve(std::max<std::size_t>(batchSize, 1));
    std::size_t handed = 0;
    const auto handOver = [&] {
        onBatch(batch, replaced);
        handed += batch.size();
        batch.clear();
        replaced.clear();
    };
    const CatalogueCounts counts = forEachCometLine(in, [&](CatalogueEntry&& entry, std::size_t lineNumber) {
        const std::size_t number = handed + batch.size();
        const auto [at, isNew] = seen.try_emplace(entry.designation, Seen{number, 0});
        if (!isNew) replaced.push_back(at->second.number);
        at->second.number = number;
        ++at->second.solutions;
        batch.push_back({std::move(entry), lineNumber, at->second.solutions});
        if (batch.size() >= batchSize) handOver();
        return true;
    });
    if (!batch.empty()) handOver();
    return counts;
}

std::optional<Catalogue> readCatalogueFile(const std::string& path) {
    const auto file = RegularFile::open(path);
    if (!file) return std::nullopt;
    Catalogue catalogue = readCatalogue(file->stream());
    if (file->failed()) return std::nullopt;
    return catalogue;
}

std::optional<CatalogueCounts> forEachCatalogueBatchOfFile(
    const std::string& path, std::size_t batchSize,
    const std::function<void(std::vector<CatalogueComet>& batch, const std::vector<std::size_t>& replaced)>& onBatch) {
    const auto file = RegularFile::open(path);
    if (!file) return std::nullopt;
    const CatalogueCounts counts = forEachCatalogueBatch(file->stream(), batchSize, onBatch);
    if (file->failed()) return std::nullopt;
    return counts;
}

std::optional<CatalogueCounts> forEachListedCometOfFile(const std::string& path,
                                                        const std::function<bool(const CatalogueComet&)>& onComet) {
    // Each pass opens the file again and reads it whole.
    const auto pass = [&path](const std::function<bool(CatalogueEntry&&, std::size_t)>& onLine)
        -> std::optional<CatalogueCounts> {
        const auto file = RegularFile::open(path);
        if (!file) return std::nullopt;
        const CatalogueCounts counts = forEachCometLine(file->stream(), onLine);
        if (file->failed()) return std::nullopt;
        return counts;
    };
    std::unordered_map<std::string, std::size_t> solutions;
    const auto counts = pass([&](CatalogueEntry&& entry, std::size_t) {
        ++solutions[entry.designation];
        return true;
    });
    if (!counts) return std::nullopt;
    std::unordered_map<std::string, CatalogueComet> lastOfMany;
    std::unordered_map<std::string, std::size_t> seen;
    if (!pass([&](CatalogueEntry&& entry, std::size_t lineNumber) {
            const std::size_t total = solutions[entry.designation];
            if (total > 1 && ++seen[entry.designation] == total) {
                std::string designation = entry.designation;
                lastOfMany[designation] = {std::move(entry), lineNumber, total};
            }
            return true;
        }))
        return std::nullopt;
    bool going = true;
    const auto listed = pass([&](CatalogueEntry&& entry, std::size_t lineNumber) {
        if (solutions[entry.designation] == 1) return going = onComet({std::move(entry), lineNumber, 1});
        // A comet of several solutions: at its first line, with its last.
        const auto last = lastOfMany.find(entry.designation);
        if (last == lastOfMany.end()) return true;
        going = onComet(last->second);
        lastOfMany.erase(last);
        return going;
    });
    if (!listed) return std::nullopt;
    return counts;
}

std::optional<Catalogue> readWantedCometsOfFile(const std::string& path,
                                                const std::function<bool(const CatalogueEntry&)>& wanted) {
    std::unordered_set<std::string> designations;
    std::optional<CatalogueCounts> counts;
    {
        const auto file = RegularFile::open(path);
        if (!file) return std::nullopt;
        counts = forEachCometLine(file->stream(), [&](CatalogueEntry&& entry, std::size_t) {
            if (wanted(entry)) designations.insert(entry.designation);
            return true;
        });
        if (file->failed()) return std::nullopt;
    }
    // A comet is wanted for any of its lines, so that a later solution that
    // is not wanted still replaces the earlier one, as in the whole file.
    Catalogue catalogue;
    std::unordered_map<std::string, std::size_t> byDesignation;
    const auto file = RegularFile::open(path);
    if (!file) return std::nullopt;
    forEachCometLine(file->stream(), [&](CatalogueEntry&& entry, std::size_t lineNumber) {
        if (!designations.contains(entry.designation)) return true;
        addSolution(catalogue, byDesignation, std::move(entry), lineNumber);
        return true;
    });
    if (file->failed()) return std::nullopt;
    catalogue.counts = *counts;
    return catalogue;
}

bool holdsCometLines(const std::string& path) {
    const auto file = RegularFile::open(path);
    if (!file) return false;
    bool found = false;
    forEachCometLine(file->stream(), [&](CatalogueEntry&&, std::size_t) {
        found = true;
        return false;
    });
    return found && !file->failed();
}

bool meantAsCometLines(const CatalogueCounts& counts) {
    return counts.nonBlank > 0 && 2 * counts.cometShaped >= counts.nonBlank;
}

std::string malformedSummary(const CatalogueCounts& counts) {
    if (counts.malformed == 0) return {};
    const std::string where = "line " + std::to_string(counts.firstMalformedLine) + ": " +
                              faultText(counts.firstFault);
    if (counts.malformed == 1) return "1 line is not a comet line, " + where;
    return std::to_string(counts.malformed) + " lines are not comet lines; the first, " + where;
}

}  // namespace elements
