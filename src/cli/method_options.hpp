// --method and --orbit: which computation makes a command's days.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "cli/option_values.hpp"
#include "orbit/comet_elements.hpp"
#include "report/run_request.hpp"

namespace CLI {
class App;
}

namespace cli {

// The options as typed; an empty orbit is the default for the elements.
struct MethodOptions {
    std::string method = "precise";
    std::string orbit;
};

void addMethodOptions(CLI::App& command, MethodOptions& options);

// The names checked, before any file is read: the method, and the orbit
// asked for (empty: the default for the elements, or none under the
// classic method, which has no choice of orbit).
struct MethodChoice {
    report::Method method = report::Method::Precise;
    std::optional<report::OrbitModel> orbit;
};
std::variant<MethodChoice, OptionFailure> methodChoiceOf(const MethodOptions& options);

// The orbit for these elements: the one asked for, else the perturbed orbit
// when they carry an epoch of osculation and the two-body orbit otherwise
// (also when, not asked for, the perturbed path cannot be integrated).
// A perturbed orbit asked for elements without an epoch is refused.
std::variant<report::OrbitModel, OptionFailure> orbitFor(const MethodChoice& choice,
                                                         const orbit::CometElements& elements);

}  // namespace cli
