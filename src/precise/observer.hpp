// Where the observer stands: a point of the WGS84 ellipsoid.
#pragma once

namespace precise {

struct Observer {
    double latitudeDeg = 0;       // geodetic, north positive
    double longitudeEastDeg = 0;  // east positive
    double elevationM = 0;        // metres above the ellipsoid
};

}  // namespace precise
