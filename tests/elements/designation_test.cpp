#include "elements/designation.hpp"

#include <gtest/gtest.h>

namespace {

// The Minor Planet Center's published examples of its packed provisional
// designations, minor-planet style and comet style, with the comets of the
// real catalogue first designated as minor planets.  Each reads both ways.
TEST(Designation, PublishedExamplesBothWays) {
    const struct {
        const char* packed;
        const char* unpacked;
    } cases[] = {
        // Minor-planet style: the second letter last, the cycle count before it.
        {"J95X00A", "1995 XA"},
        {"J95X01L", "1995 XL1"},
        {"J95F13B", "1995 FB13"},
        {"J98SA8Q", "1998 SQ108"},
        {"J98SC7V", "1998 SV127"},
        {"J98SG2S", "1998 SS162"},
        {"K99AJ3Z", "2099 AZ193"},
        {"K08Aa0A", "2008 AA360"},
        {"K07Tf8A", "2007 TA418"},
        {"J97B06A", "1997 BA6"},
        {"K14UR1N", "2014 UN271"},
        {"K22Q78E", "2022 QE78"},
        {"J99XC0N", "1999 XN120"},
        {"K17T13W", "2017 TW13"},
        {"K20Fd2Q", "2020 FQ392"},
        {"K20FM9Q", "2020 FQ229"},
        {"K20Fz9Z", "2020 FZ619"},
        // Comet style: order in the half-month, a fragment in lower case.
        {"J95A010", "1995 A1"},
        {"J94P01b", "1994 P1-B"},
        {"J94P010", "1994 P1"},
        {"K48X130", "2048 X13"},
        {"K33L89c", "2033 L89-C"},
        {"K88AA30", "2088 A103"},
        {"I82R010", "1882 R1"},
        {"A06C010", "1006 C1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(elements::unpackProvisional(c.packed).value_or("(none)"), c.unpacked) << c.packed;
        EXPECT_EQ(elements::packProvisional(c.unpacked).value_or("(none)"), c.packed) << c.unpacked;
    }
}

// Seven characters that are no designation, and designations that have no
// packed form.
TEST(Designation, RefusedBothWays) {
    for (const char* packed : {"", "K23A03", "K23A0300", "K23I030", "K23Z030", "K23A000", "K23A03B0", "M23A030",
                               "K2XA030", "K23A-30", "K23AA3I", "K23A03 ", "_OA004S", "PLS2040"})
        EXPECT_FALSE(elements::unpackProvisional(packed)) << packed;
    for (const char* unpacked : {"", "2023", "2023 A", "2023 A0", "2023 I3", "2023 Z3", "2023 A03", "2023 AI3",
                                 "2023 A3-b", "2023 A3-BC", "2023 AB620", "0999 A1", "2200 A1", "23 A3",
                                 "2023 AB1x", "2040 P-L"})
        EXPECT_FALSE(elements::packProvisional(unpacked)) << unpacked;
}

}  // namespace
