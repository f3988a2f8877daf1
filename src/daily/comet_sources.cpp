#include "daily/twilight_comet.hpp"
#include "sky/precession.hpp"

namespace daily {

CometSources cometSourcesFor(const orbit::CometElements& elements) {
    CometSources sources;
    // The orbit's constants (its axes, the perihelion's day) are worked out
    // once for the run, not for each of a day's seven places; they are a
    // copy, so the sources may outlive the caller's record.
    sources.position = [orbit = orbit::cometOrbit(elements)](const civil::Date& instant) {
        return orbit::cometPosition(orbit, instant);
    };
    sources.altitudeAzimuth = sky::altitudeAzimuthAt;
    sources.riseSet = sky::riseSetTimes;
    sources.precess = [](const sky::RaDecParts& position, float fromEquinox, float toEquinox) {
        return sky::precessApprox(position, fromEquinox, toEquinox);
    };
    return sources;
}

}  // namespace daily
