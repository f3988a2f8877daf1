#include "orbit/sun.hpp"

#include <cmath>

#include "numeric/degree_trig.hpp"

namespace orbit {

double sunTrueLongitude(double julianDay) {
    // These coefficients are kept at single precision; the printed crossing
    // times depend on that.
    constexpr float CENTRE_1 = 1.91946f;
    constexpr float CENTRE_1_T = 0.004789f;
    constexpr float CENTRE_1_T2 = 0.000014f;
    constexpr float CENTRE_2 = 0.020094f;
    constexpr float CENTRE_2_T = 0.0001f;
    constexpr float CENTRE_3 = 0.000293f;
    constexpr float ANOMALY_T2 = 0.00015f;

    const double degreesPerRadian = 180.0 / numeric::PI;
    const double t = (julianDay - 2415020.0) / 36525.0;  // Julian centuries from 1900 January 0.5
    const double meanLongitude = 279.69668 + 36000.76892 * t + 0.0003025 * t * t;
    const double meanAnomaly =
        358.47583 + 35999.04975 * t - double(ANOMALY_T2) * t * t - 0.0000033 * t * t * t;
    const double centre =
        (double(CENTRE_1) - double(CENTRE_1_T) * t - double(CENTRE_1_T2) * t * t) *
            std::sin(meanAnomaly / degreesPerRadian) +
        (double(CENTRE_2) - double(CENTRE_2_T) * t) * std::sin(2.0 * meanAnomaly / degreesPerRadian) +
        double(CENTRE_3) * std::sin(3.0 * meanAnomaly / degreesPerRadian);

    double longitude = meanLongitude + centre;
    if (std::fabs(longitude) >= 360.0) {
        const double sign = longitude > 0.0 ? 1.0 : -1.0;
        longitude = longitude - numeric::floorInt(std::fabs(longitude) / 360.0) * 360.0 * sign;
    }
    if (longitude < 0.0) {
        longitude = longitude + 360.0;
        // A longitude a hair below zero would round to a full turn.
        if (longitude >= 360.0) longitude = 0.0;
    }
    return longitude;
}

}  // namespace orbit
