#include "dialogue/questions.hpp"

#include "console/screen.hpp"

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
                                       const console::Refusal& refusal) {
    return answered(console::askChecked(prompt, types, refusal));
}
float askSingleOrDefault(std::string_view prompt, float emptyValue) {
    return answered(console::askSingleOrDefault(prompt, emptyValue));
}

}  // namespace dialogue
