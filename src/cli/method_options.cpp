#include "cli/method_options.hpp"

#include <CLI/CLI.hpp>

namespace cli {

void addMethodOptions(CLI::App& command, MethodOptions& options) {
    command.add_option("--method", options.method,
                       "precise (light-time, aberration, refraction, the observer's place on the Earth, "
                       "events to the second) or classic (the dialogue's closed-form method, its report "
                       "byte for byte) (default: precise)")
        ->type_name("precise|classic");
    command.add_option("--orbit", options.orbit,
                       "With the precise method: two-body, or perturbed (integrated under the planets' pull "
                       "from the elements' epoch of osculation) (default: perturbed for elements with an "
                       "epoch, as the Minor Planet Center's lines carry, else two-body)")
        ->type_name("two-body|perturbed");
}

std::variant<MethodChoice, OptionFailure> methodChoiceOf(const MethodOptions& options) {
    const auto method = oneOf(options.method, {"precise", "classic"});
    if (const auto* r = refusalOf(method)) return OptionFailure{"--method", r->reason};
    MethodChoice choice;
    choice.method = std::get<std::string>(method) == "classic" ? report::Method::Classic : report::Method::Precise;
    if (options.orbit.empty()) return choice;
    if (choice.method == report::Method::Classic)
        return OptionFailure{"--orbit", "goes with --method precise; the classic method has one orbit of its own"};
    const auto orbit = oneOf(options.orbit, {"two-body", "perturbed"});
    if (const auto* r = refusalOf(orbit)) return OptionFailure{"--orbit", r->reason};
    choice.orbit = std::get<std::string>(orbit) == "perturbed" ? report::OrbitModel::Perturbed
                                                               : report::OrbitModel::TwoBody;
    return choice;
}

std::variant<report::OrbitModel, OptionFailure> orbitFor(const MethodChoice& choice,
                                                         const orbit::CometElements& elements) {
    const bool epoch = elements.osculationEpoch.has_value();
    if (!choice.orbit) return epoch ? report::OrbitModel::Perturbed : report::OrbitModel::TwoBody;
    if (*choice.orbit == report::OrbitModel::Perturbed && !epoch)
        return OptionFailure{"--orbit", "perturbed needs the elements' epoch of osculation, which the Minor "
                                        "Planet Center's one-line elements carry; these elements have none"};
    return *choice.orbit;
}

}  // namespace cli
