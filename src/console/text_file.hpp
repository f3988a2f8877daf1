// The whole text of one of the program's own small files (a site file, an
// element file), read without ever waiting: a named pipe or a device gives
// what it has at once, and at most MAX_TEXT_FILE_BYTES of it.
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace console {

inline constexpr std::size_t MAX_TEXT_FILE_BYTES = std::size_t(1) << 20;

// Why a file gives no text: the system's words ("Permission denied"), and
// whether there is nothing at all under the name.
struct FileProblem {
    std::string reason;
    bool missing = false;
};

std::variant<std::string, FileProblem> readTextFile(std::string_view name);

}  // namespace console
