#include "daily/twilight_comet.hpp"
#include "sky/precession.hpp"

namespace daily {

CometSources cometSourcesFor(const orbit::CometElements& elements) {
    CometSources sources;
    // The elements are copied in: the sources may outlive the caller's record.
    sources.position = [elements](const civil::Date& instant) { return orbit::cometPosition(elements, instant); };
    sources.altitudeAzimuth = sky::altitudeAzimuthAt;
    sources.riseSet = sky::riseSetTimes;
    sources.precess = [](const sky::RaDecParts& position, float fromEquinox, float toEquinox) {
        return sky::precessApprox(position, fromEquinox, toEquinox);
    };
    return sources;
}

}  // namespace daily
