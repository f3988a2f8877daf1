// One run of the program as a plain value: what a front end (the dialogue
// today) gathers and the report is made from.
#pragma once

#include <optional>
#include <string>

#include "civil/date.hpp"
#include "orbit/comet_elements.hpp"
#include "precise/comet_orbit.hpp"
#include "site/observer_site.hpp"
#include "tz/named_zone.hpp"

namespace report {

// The most days one run computes, whichever front end asks: a count kept in
// 32 bits could not even go down one by one beyond about 16 million, and a
// million days (2,700 years) is more than any observer plans.
inline constexpr long long MAX_DAY_COUNT = 1000000;

// How the days are computed: the closed-form method of the dialogue, or the
// precise one (light-time, aberration, refraction, events on the real clock).
enum class Method { Classic, Precise };

// The comet's motion under the precise method: the two-body orbit of its
// elements, or the orbit integrated under the planets' pull from the
// elements' epoch of osculation.
using OrbitModel = precise::OrbitModel;

struct RunRequest {
    site::ObserverSite site;        // with its display parts and its clock, for the header and the days
    orbit::CometElements elements;  // as given: the angles at elements.elementEquinox
    float outputEquinox = 2000;     // year of the RA and DEC columns
    civil::Date firstDay;           // whole 32-bit day
    float dayCount = 0;             // at least one day is given, whatever the count
    Method method = Method::Classic;
    OrbitModel orbit = OrbitModel::TwoBody;  // Method::Precise only
};

}  // namespace report
