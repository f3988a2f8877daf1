#include "dialogue/last_questions.hpp"

#include "console/screen.hpp"
#include "console/values.hpp"
#include "dialogue/elements.hpp"
#include "dialogue/questions.hpp"
#include "dialogue/value_checks.hpp"

namespace dialogue {

namespace {

// Opens the output of the chosen destination.  A printer that cannot be
// started or a file that cannot be created is reported and the question
// asked again: elements typed at the keyboard must not be lost to it.
ChosenDestination chooseDestination() {
    using report::Destination;
    console::printLine();
    for (;;) {
        const std::string answer = askText("Output to Screen, File or Printer (S/F/P)");
        report::ReportDestination destination;
        if (console::isLetter(answer, 'P')) {
            destination.kind = Destination::Printer;
        } else if (console::isLetter(answer, 'F')) {
            destination.kind = Destination::File;
            do {
                destination.fileName = askText("File name");
            } while (!answeredYes(overwriteAnswer(destination.fileName)));
        }
        auto opened = report::openDestination(destination);
        if (opened) return {std::move(destination), std::move(*opened)};
        console::printLine(opened.stop().message);
    }
}

}  // namespace

ChosenDestination askLastQuestions(report::RunRequest& request) {
    console::printLine();
    request.outputEquinox = askEquinox("Equinox of output coordinates (CR = 2000.0)");

    ChosenDestination chosen = chooseDestination();

    using console::ValueType;
    console::printLine();
    const auto first = askChecked(
        "First day (YYYY,M,D)", {ValueType::Single, ValueType::Single, ValueType::Single},
        [](const auto& v) { return firstDayProblem(std::get<float>(v[0]), std::get<float>(v[1]), std::get<float>(v[2])); },
        false, DATE_FORMAT);
    request.firstDay = {.year = std::get<float>(first[0]), .month = std::get<float>(first[1]),
                        .day = std::get<float>(first[2])};
    request.dayCount = std::get<float>(askChecked("How many days", {ValueType::Single}, [](const auto& answer) {
        return dayCountProblem(std::get<float>(answer[0]));
    })[0]);
    return chosen;
}

}  // namespace dialogue
