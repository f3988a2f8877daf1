#include "report/twilight_comet.hpp"
#include "sky/precession.hpp"

namespace report {

CometSources cometSourcesFor(const orbit::CometElements& elements) {
    CometSources sources;
    sources.position = [&elements](float year, float month, double day) {
        return orbit::cometPosition(elements, year, month, day);
    };
    sources.altitudeAzimuth = sky::altitudeAzimuthAt;
    sources.riseSet = sky::riseSetTimes;
    sources.precess = sky::precessApprox;
    return sources;
}

}  // namespace report
