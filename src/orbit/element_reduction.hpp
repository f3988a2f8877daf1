// Reduction of the angular elements from one equinox to another.
#pragma once

namespace orbit {

struct AngularElements {
    double inclination = 0;   // degrees
    double periArgument = 0;  // degrees
    double ascNode = 0;       // degrees
};

AngularElements reduceElements(double inclination, double periArgument, double ascNode,
                               float fromEquinox, float toEquinox);

}  // namespace orbit
