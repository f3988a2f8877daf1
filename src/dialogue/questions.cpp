#include "dialogue/questions.hpp"

#include <cctype>

#include "console/screen.hpp"
#include "console/equinox_text.hpp"

namespace dialogue {

namespace {

template <class T>
T answered(std::optional<T> answer) {
    if (!answer) throw Stopped{console::INPUT_ENDED};
    return std::move(*answer);
}

}  // namespace

void stopUnless(const console::Status& status) {
    if (!status) throw Stopped{status.stop()};
}

std::vector<console::Value> ask(std::string_view prompt, const std::vector<console::ValueType>& types,
                                bool sameLine) {
    return answered(console::ask(prompt, types, sameLine));
}

std::string askText(std::string_view prompt, bool sameLine) { return answered(console::askText(prompt, sameLine)); }
float askSingle(std::string_view prompt) { return answered(console::askSingle(prompt)); }
double askDouble(std::string_view prompt) { return answered(console::askDouble(prompt)); }
std::vector<console::Value> askChecked(std::string_view prompt, const std::vector<console::ValueType>& types,
                                       const console::Refusal& refusal, bool sameLine, std::string_view format) {
    return answered(console::askChecked(prompt, types, refusal, sameLine, format));
}
float askSingleOrDefault(std::string_view prompt, float emptyValue) {
    return answered(console::askSingleOrDefault(prompt, emptyValue));
}

double askCheckedDouble(std::string_view prompt, std::optional<std::string> (*problem)(double)) {
    return std::get<double>(askChecked(prompt, {console::ValueType::Double}, [problem](const auto& v) {
        return problem(std::get<double>(v[0]));
    })[0]);
}

bool chose(std::string_view answer, char letter, std::string_view word) {
    if (console::isLetter(answer, letter)) return true;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!answer.empty() && blank(answer.front())) answer.remove_prefix(1);
    while (!answer.empty() && blank(answer.back())) answer.remove_suffix(1);
    if (answer.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(answer[i])) != std::tolower(static_cast<unsigned char>(word[i])))
            return false;
    }
    return true;
}

bool answeredYes(std::string_view answer) { return chose(answer, 'Y', "yes"); }

float askEquinox(std::string_view prompt) {
    const auto yearOf = [](std::string_view text) { return text.empty() ? console::EquinoxText{2000.0f, {}} : console::equinoxOfText(text); };
    const auto answer = askChecked(prompt, {console::ValueType::Text}, [&](const auto& values) {
        const console::EquinoxText equinox = yearOf(std::get<std::string>(values[0]));
        return equinox.year ? std::nullopt : std::optional<std::string>(equinox.problem);
    });
    return *yearOf(std::get<std::string>(answer[0])).year;
}

}  // namespace dialogue
