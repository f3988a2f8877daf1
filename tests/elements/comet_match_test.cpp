#include "elements/comet_match.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "../temp_dir.hpp"
#include "excerpt.hpp"

namespace {

// The designations a query finds, in file order.
std::vector<std::string> found(const elements::Catalogue& catalogue, const char* query) {
    std::vector<std::string> designations;
    for (std::size_t k : elements::matchComets(catalogue.comets, query))
        designations.push_back(catalogue.comets[k].entry.designation);
    return designations;
}

// Queries against the excerpt and the designations they find, in file order.
TEST(CometMatch, QueriesAgainstTheExcerpt) {
    std::istringstream in(excerpt::fileText());
    const elements::Catalogue catalogue = elements::readCatalogue(in);
    const struct {
        const char* query;
        std::vector<std::string> found;
    } cases[] = {
        // Whole designations and names, in any letter case and spacing.
        {"2P", {"2P"}},
        {"2p", {"2P"}},
        {" c/2023   a3 ", {"C/2023 A3"}},
        {"12P/Pons-Brooks", {"12P"}},
        {"C/1995 O1 (Hale-Bopp)", {"C/1995 O1"}},
        {"73P", {"73P"}},
        {"73p-bt", {"73P-BT"}},
        {"141P", {"141P"}},
        {"A/2019 T1", {"A/2019 T1"}},
        {"2I", {"2I"}},
        // A number does not match inside a longer one.
        {"22P", {}},
        {"3P", {}},
        // Words and word beginnings of the name.
        {"encke", {"2P"}},
        {"Pons", {"12P"}},
        {"brooks", {"12P"}},
        {"Hale-Bopp", {"C/1995 O1"}},
        {"schwassmann", {"29P", "73P", "73P-BT"}},
        {"Machholz", {"141P", "141P-A", "141P-D", "141P-H", "141P-I"}},
        {"atlas", {"C/2023 A3", "C/2024 G3", "3I"}},
        {"PANSTARRS", {"C/2017 K2", "P/2024 R3", "C/2025 R3"}},
        {"3D", {"3D-A"}},
        {"2023 A3", {"C/2023 A3"}},
        {"tsuch", {"C/2023 A3"}},
        // Read loosely when nothing matches as typed: other separators.
        {"Pons Brooks", {"12P"}},
        {"pons_brooks", {"12P"}},
        {"12P Pons-Brooks", {"12P"}},
        {"Tsuchinshan Atlas", {"C/2023 A3"}},
        {"hale bopp", {"C/1995 O1"}},
        {"73P BT", {"73P-BT"}},
        {"C 2023 A3", {"C/2023 A3"}},
        // Not the start of a word, nothing like the file, nothing at all.
        {"ncke", {}},
        {"ponsbrooks", {}},
        {"2 P", {}},
        {"Wirtanen", {}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(found(catalogue, c.query), c.found) << "query \"" << c.query << "\"";
}

// Comets first designated as minor planets, by their designation whole or
// without its prefix, and by name.
TEST(CometMatch, MinorPlanetStyleDesignations) {
    std::ifstream in(excerpt::minorPlanetStylePath(), std::ios::binary);
    const elements::Catalogue catalogue = elements::readCatalogue(in);
    const struct {
        const char* query;
        std::vector<std::string> found;
    } cases[] = {
        {"C/2014 UN271", {"C/2014 UN271"}},
        {"c/2014 un271", {"C/2014 UN271"}},
        {"2014 UN271", {"C/2014 UN271"}},
        {"Bernardinelli", {"C/2014 UN271"}},
        {"P/1999 XN120", {"P/1999 XN120"}},
        {"C/2022 QE78", {"C/2022 QE78"}},
        {"P/2017 TW13", {"P/2017 TW13"}},
        {"C/2014 UN", {"C/2014 UN271"}},
        {"C/2014 N271", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(found(catalogue, c.query), c.found) << "query \"" << c.query << "\"";
}

// A query that names nothing: the comets a slip or two from it, nearest
// first; nothing like any comet suggests nothing.
TEST(CometMatch, NearestCometsOfAQueryThatNamesNone) {
    std::istringstream in(excerpt::fileText());
    const elements::Catalogue catalogue = elements::readCatalogue(in);
    const struct {
        const char* query;
        std::vector<std::string> nearest;
    } cases[] = {
        {"Encek", {"2P"}},                  // two letters swapped
        {"ponsbrooks", {"12P"}},            // the hyphen left out
        {"halebop", {"C/1995 O1"}},
        {"Olber", {"13P"}},
        {"Churyumov Gerasimeko", {"67P"}},  // two words, one letter short
        {"Schwassman", {"29P", "73P", "73P-BT"}},
        {"Machholtz", {"141P", "141P-A", "141P-D"}},  // three at most
        {"Swift-Tuttle", {}},
        {"xyz", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for (std::size_t k : elements::nearestComets(catalogue.comets, c.query))
            got.push_back(catalogue.comets[k].entry.designation);
        EXPECT_EQ(got, c.nearest) << "query \"" << c.query << "\"";
    }
    EXPECT_EQ(elements::noMatchHints(catalogue, "Encek"), "; did you mean 2P (Encke)?");
    EXPECT_EQ(elements::noMatchHints(catalogue, "Schwassman"),
              "; did you mean 29P (Schwassmann-Wachmann), 73P (Schwassmann-Wachmann) or 73P-BT "
              "(Schwassmann-Wachmann)?");
    EXPECT_EQ(elements::noMatchHints(catalogue, "Swift-Tuttle"), "");
}

// A query that names nothing in a file with lines that are not comet lines
// says how many were skipped: the comet asked for may be one of them.
TEST(CometMatch, NoMatchSaysHowManyLinesWereSkipped) {
    std::istringstream in(excerpt::fileText() + "not a comet line at all\n" + "neither is this\n");
    const elements::Catalogue catalogue = elements::readCatalogue(in);
    ASSERT_EQ(catalogue.counts.malformed, 2u);
    EXPECT_EQ(elements::noMatchHints(catalogue, "UN271"), " (2 lines of the file are not comet lines and were skipped)");
    EXPECT_EQ(elements::noMatchHints(catalogue, "Encek"),
              "; did you mean 2P (Encke)? (2 lines of the file are not comet lines and were skipped)");
}

// A query answered from a file too large to hold: only the comets a line of
// which may match (or be near) are kept, and they answer as the whole file
// does, where a comet's later solution drops or gains the name asked for
// and where the comet first stands before the line that names it.
class HeldComets : public test_files::InTempDir {};

TEST_F(HeldComets, AnswerAsTheWholeFile) {
    const auto lines = excerpt::lines();
    const auto renamed = [](const std::string& line, const std::string& name) {
        return excerpt::withColumns(line, 103, name + std::string(56 - name.size(), ' '));
    };
    // Encke stands first under an old name, Pons-Brooks ends under a new one.
    std::string text = renamed(lines[10], "2P/Oldname") + "\n";
    for (const std::string& line : lines) text += line + "\n";
    text += "not a comet line\n" + renamed(lines[11], "12P/Newname") + "\n";
    test_files::writeBytes("CometEls.txt", text);
    std::istringstream in(text);
    const elements::Catalogue whole = elements::readCatalogue(in);
    const auto designations = [](const elements::Catalogue& c, const std::vector<std::size_t>& places) {
        std::vector<std::string> out;
        for (std::size_t k : places) out.push_back(c.comets[k].entry.designation);
        return out;
    };
    const struct {
        const char* query;
        std::vector<std::string> held;  // the comets kept to match it
    } cases[] = {
        {"2P", {"2P"}},
        {"Encke", {"2P"}},
        {"Oldname", {"2P"}},  // only an earlier solution has the name: held, not matched
        {"Newname", {"12P"}},
        {"Pons-Brooks", {"12P"}},
        {"pons brooks", {"12P"}},
        {"73P", {"73P", "73P-BT"}},
        {"2023", {"C/2023 A3"}},
        {"Schwassman", {"29P", "73P", "73P-BT"}},  // the start of their name
        {"Encek", {}},
        {"Pons-Brooks-Newname", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const std::string query = c.query;
        const auto held = elements::readWantedCometsOfFile(
            "CometEls.txt", [&](const elements::CatalogueEntry& e) { return elements::mayMatchComet(e, query); });
        ASSERT_TRUE(held);
        EXPECT_EQ(designations(*held, [&] {
                      std::vector<std::size_t> all(held->comets.size());
                      for (std::size_t k = 0; k < all.size(); ++k) all[k] = k;
                      return all;
                  }()),
                  c.held)
            << "query \"" << query << "\"";
        EXPECT_EQ(held->counts.malformed, 1u);
        EXPECT_EQ(designations(*held, elements::matchComets(held->comets, query)),
                  designations(whole, elements::matchComets(whole.comets, query)))
            << "query \"" << query << "\"";
        const auto near = elements::readWantedCometsOfFile(
            "CometEls.txt", [&](const elements::CatalogueEntry& e) { return elements::mayBeNearComet(e, query); });
        ASSERT_TRUE(near);
        EXPECT_EQ(elements::noMatchHints(*near, query), elements::noMatchHints(whole, query))
            << "query \"" << query << "\"";
    }
    EXPECT_EQ(elements::matchComets(whole.comets, "Oldname"), std::vector<std::size_t>{});
    EXPECT_FALSE(elements::readWantedCometsOfFile("missing.txt", [](const elements::CatalogueEntry&) { return true; }));
}

// The designation once, then the rest of the name.
TEST(CometMatch, DesignationWithNameNamesTheDesignationOnce) {
    const struct {
        const char* designation;
        const char* name;
        const char* shown;
    } cases[] = {
        {"C/2024 E1", "C/2024 E1 (Wierzchos)", "C/2024 E1 (Wierzchos)"},
        {"12P", "12P/Pons-Brooks", "12P (Pons-Brooks)"},
        {"A/2019 T1", "A/2019 T1", "A/2019 T1"},
        {"C/2020 F3", "NEOWISE", "C/2020 F3 (NEOWISE)"},
    };
    for (const auto& c : cases) {
        elements::CatalogueEntry entry;
        entry.designation = c.designation;
        entry.elements.cometName = c.name;
        EXPECT_EQ(elements::designationWithName(entry), c.shown);
    }
}

}  // namespace
