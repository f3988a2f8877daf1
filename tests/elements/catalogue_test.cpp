#include "elements/catalogue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <streambuf>
#include <string>

#include "../temp_dir.hpp"
#include "excerpt.hpp"

namespace {

using elements::readCatalogue;

std::vector<std::string> designations(const elements::Catalogue& c) {
    std::vector<std::string> out;
    for (const auto& comet : c.comets) out.push_back(comet.entry.designation);
    return out;
}

std::string withCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The whole excerpt, with LF or CR LF, is 25 comets and nothing skipped.
TEST(Catalogue, ExcerptReadsWhole) {
    for (const std::string& text : {excerpt::fileText(), withCrLf(excerpt::fileText())}) {
        std::istringstream in(text);
        const elements::Catalogue c = readCatalogue(in);
        EXPECT_EQ(c.counts.lines, 25u);
        EXPECT_EQ(c.counts.cometLines, 25u);
        EXPECT_EQ(c.counts.malformed, 0u);
        EXPECT_EQ(c.counts.firstMalformedLine, 0u);
        ASSERT_EQ(c.comets.size(), 25u);
        EXPECT_EQ(c.comets[16].entry.designation, "73P-BT");
        EXPECT_EQ(c.comets[16].lineNumber, 17u);
        EXPECT_EQ(c.comets[24].entry.elements.cometName, "3D-A/Biela");
        EXPECT_EQ(elements::malformedSummary(c.counts), "");
    }
}

// Blank lines are passed over, malformed ones counted with the first one
// named, and a comet given twice keeps its place and takes the later line.
TEST(Catalogue, MalformedBlankAndDuplicateLines) {
    const auto lines = excerpt::lines();
    const std::string encke = lines[10];
    const std::string newerEncke = excerpt::withColumns(encke, 23, "10.2400");
    const std::string text = lines[0] + "\n" + "\n" + "   \r\n" + encke + "\r\n" +
                             excerpt::withColumns(encke, 31, " 0.3x8838") + "\n" + lines[1] + "\n" +
                             "garbage\n" + newerEncke + "\n" + lines[2];  // no line end at the end
    std::istringstream in(text);
    const elements::Catalogue c = readCatalogue(in);
    EXPECT_EQ(c.counts.lines, 9u);
    EXPECT_EQ(c.counts.cometLines, 5u);
    EXPECT_EQ(c.counts.malformed, 2u);
    EXPECT_EQ(c.counts.firstMalformedLine, 5u);
    EXPECT_EQ(designations(c), (std::vector<std::string>{"A/2019 T1", "2P", "C/1995 O1", "C/2017 K2"}));
    EXPECT_EQ(c.comets[1].entry.elements.periDay, 10.24);
    EXPECT_EQ(c.comets[1].lineNumber, 8u);
    EXPECT_EQ(c.comets[1].solutions, 2u);
    EXPECT_EQ(c.comets[0].solutions, 1u);
    EXPECT_EQ(elements::malformedSummary(c.counts),
              "2 lines are not comet lines; the first, line 5: "
              "perihelion distance (columns 31-39) \"0.3x8838\" is not a number");
}

// A stream of `size` bytes of one character, then `tail`, made as it is
// read: a file far larger than anything the reader should hold.
class GeneratedStream : public std::streambuf {
public:
    GeneratedStream(std::size_t size, char fill, std::string tail) : left_(size), tail_(std::move(tail)) {
        block_.assign(1 << 16, fill);
    }

protected:
    int_type underflow() override {
        if (left_ > 0) {
            const std::size_t n = std::min(left_, block_.size());
            left_ -= n;
            setg(block_.data(), block_.data(), block_.data() + n);
        } else if (!tailGiven_) {
            tailGiven_ = true;
            setg(tail_.data(), tail_.data(), tail_.data() + tail_.size());
        } else {
            return traits_type::eof();
        }
        return traits_type::to_int_type(*gptr());
    }

private:
    std::size_t left_;
    std::string tail_;
    std::string block_;
    bool tailGiven_ = false;
};

// Read in batches, with each replaced comet dropped, the catalogue gives
// the same comets as read whole (each designation's last solution, its line
// and its count of solutions), never more than a batch at a time, with the
// same counts of malformed lines, whether the solutions of a designation
// fall in one batch or in several.
TEST(Catalogue, BatchesGiveTheCometsOfTheWholeReading) {
    const auto lines = excerpt::lines();
    const std::string encke = lines[10];
    std::string text;
    for (std::size_t i = 0; i < 8; ++i) text += lines[i] + "\n";
    text += "garbage\n" + excerpt::withColumns(encke, 23, "10.2400") + "\n" + excerpt::withColumns(lines[1], 23, "01.5000") +
            "\n" + lines[1];
    std::istringstream whole(text);
    const elements::Catalogue c = readCatalogue(whole);
    for (const std::size_t size : {1u, 3u, 100u}) {
        SCOPED_TRACE(size);
        std::istringstream in(text);
        std::vector<elements::CatalogueComet> given;
        std::vector<bool> dropped;
        const elements::CatalogueCounts counts = elements::forEachCatalogueBatch(
            in, size, [&](std::vector<elements::CatalogueComet>& batch, const std::vector<std::size_t>& replaced) {
                EXPECT_GE(batch.size(), 1u);
                EXPECT_LE(batch.size(), size);
                given.insert(given.end(), batch.begin(), batch.end());
                dropped.resize(given.size());
                for (const std::size_t n : replaced) {
                    ASSERT_LT(n, given.size());
                    EXPECT_FALSE(dropped[n]);
                    dropped[n] = true;
                }
            });
        EXPECT_EQ(counts.cometLines, c.counts.cometLines);
        EXPECT_EQ(counts.malformed, 1u);
        EXPECT_EQ(counts.firstMalformedLine, 9u);
        std::vector<elements::CatalogueComet> kept;
        for (std::size_t i = 0; i < given.size(); ++i)
            if (!dropped[i]) kept.push_back(given[i]);
        ASSERT_EQ(kept.size(), c.comets.size());
        for (const elements::CatalogueComet& comet : c.comets) {
            const auto same = std::find_if(kept.begin(), kept.end(), [&](const elements::CatalogueComet& g) {
                return g.entry.designation == comet.entry.designation;
            });
            ASSERT_NE(same, kept.end()) << comet.entry.designation;
            EXPECT_EQ(same->lineNumber, comet.lineNumber);
            EXPECT_EQ(same->solutions, comet.solutions);
            EXPECT_EQ(same->entry.elements.periDay, comet.entry.elements.periDay);
        }
    }
}

// A 50 MB line, and 50 MB of NUL bytes, are one malformed line each; the
// comet after them is still read.
TEST(Catalogue, HugeLinesAreOneMalformedLine) {
    const std::string hale = excerpt::lines()[1];
    for (const char fill : {'x', '\0'}) {
        GeneratedStream source(50u << 20, fill, "\n" + hale + "\n");
        std::istream in(&source);
        const elements::Catalogue c = readCatalogue(in);
        EXPECT_EQ(c.counts.lines, 2u);
        EXPECT_EQ(c.counts.malformed, 1u);
        EXPECT_EQ(c.counts.firstMalformedLine, 1u);
        EXPECT_LE(c.counts.firstFault.found.size(), 24u * 4 + 3);  // 24 bytes shown, each at most "\xNN"
        ASSERT_EQ(designations(c), (std::vector<std::string>{"C/1995 O1"}));
    }
}

// Every byte value, over and over: no comet, no crash, a count of lines.
TEST(Catalogue, BinaryBytesHoldNoComet) {
    std::string bytes;
    for (int round = 0; round < 64; ++round)
        for (int b = 0; b < 256; ++b) bytes += char((b * 7 + round) & 0xff);
    std::istringstream in(bytes);
    const elements::Catalogue c = readCatalogue(in);
    EXPECT_TRUE(c.comets.empty());
    EXPECT_GT(c.counts.malformed, 0u);
    EXPECT_EQ(c.counts.cometLines, 0u);
}

class CatalogueFiles : public test_files::InTempDir {};

// A file that cannot be read, or is no regular file, gives no catalogue; a
// ten-line element file holds no comet line, a catalogue does even when
// its first line is malformed.
TEST_F(CatalogueFiles, FilesAndTheCometLineTest) {
    using test_files::writeBytes;
    writeBytes("ten.txt", "Example\r\n 2000.0000000\r\n1992\r\n 4\r\n 1.25000\r\n 0.5000000\r\n"
                          "0.7500000\r\n 90.00000\r\n180.00000\r\n 60.00000\r\n");
    writeBytes("mpc.txt", "not a comet\n" + excerpt::fileText());
    writeBytes("empty.txt", "");
    std::filesystem::create_directory("folder");

    EXPECT_FALSE(elements::readCatalogueFile("missing.txt"));
    EXPECT_FALSE(elements::readCatalogueFile("folder"));
    EXPECT_FALSE(elements::readCatalogueFile("/dev/zero"));
    const auto mpc = elements::readCatalogueFile("mpc.txt");
    ASSERT_TRUE(mpc);
    EXPECT_EQ(mpc->comets.size(), 25u);
    EXPECT_EQ(mpc->counts.firstMalformedLine, 1u);
    const auto ten = elements::readCatalogueFile("ten.txt");
    ASSERT_TRUE(ten);
    EXPECT_TRUE(ten->comets.empty());
    EXPECT_EQ(ten->counts.malformed, 10u);

    EXPECT_TRUE(elements::holdsCometLines("mpc.txt"));
    EXPECT_FALSE(elements::holdsCometLines("ten.txt"));
    EXPECT_FALSE(elements::holdsCometLines("empty.txt"));
    EXPECT_FALSE(elements::holdsCometLines("missing.txt"));
    EXPECT_FALSE(elements::holdsCometLines("folder"));
}

// Streaming gives every line in order, solutions of one comet included,
// and stops when asked.
TEST(Catalogue, StreamingGivesEachCometLine) {
    const auto lines = excerpt::lines();
    std::istringstream in(lines[10] + "\n" + lines[11] + "\n" + lines[10] + "\n" + lines[12] + "\n");
    std::vector<std::pair<std::string, std::size_t>> seen;
    const auto counts = elements::forEachCometLine(in, [&](elements::CatalogueEntry&& e, std::size_t n) {
        seen.emplace_back(e.designation, n);
        return seen.size() < 3;
    });
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::size_t>>{{"2P", 1}, {"12P", 2}, {"2P", 3}}));
    EXPECT_EQ(counts.lines, 3u);
}

}  // namespace
