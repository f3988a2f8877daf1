// Reduction of the angular elements from one equinox to another.
#pragma once

#include "orbit/comet_elements.hpp"

namespace orbit {

struct AngularElements {
    double inclination = 0;   // degrees
    double periArgument = 0;  // degrees
    double ascNode = 0;       // degrees
};

AngularElements reduceElements(double inclination, double periArgument, double ascNode,
                               float fromEquinox, float toEquinox);

// The elements with their angles referred to 1950.0, the frame the comet's
// position is computed in; elements already there are returned untouched.
CometElements referredTo1950(CometElements elements);

}  // namespace orbit
