// Runs one of the Python reference scripts beside these tests: the cases go
// to its standard input, a line each, and its lines of numbers come back.
#pragma once

#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace precise_reference {

inline std::filesystem::path sharedReferenceDir() {
    return std::filesystem::path(COMETEPH_SOURCE_DIR) / ".." / "shared" / "reference";
}

inline std::string pythonProgram() { return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

// Each output line split into numbers; empty when the script fails.
inline std::optional<std::vector<std::vector<double>>> runReference(const std::string& script,
                                                                    const std::vector<std::string>& arguments,
                                                                    const std::vector<std::string>& cases) {
    std::random_device seed;
    const auto input = std::filesystem::temp_directory_path() /
                       ("cometeph-reference-" + std::to_string(seed()) + std::to_string(seed()) + ".txt");
    {
        std::ofstream out(input);
        for (const auto& line : cases) out << line << '\n';
    }
    std::string command = pythonProgram() + " '" + (std::filesystem::path(COMETEPH_SOURCE_DIR) / "tests" / "precise" / script).string() + "'";
    for (const auto& a : arguments) command += " '" + a + "'";
    command += " < '" + input.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string text;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) text.append(buffer.data(), n);
    const int status = pclose(pipe);
    std::filesystem::remove(input);
    if (status != 0) return std::nullopt;
    std::vector<std::vector<double>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<double> row;
        for (std::string word; words >> word;) {
            double value = 0;
            std::from_chars(word.data(), word.data() + word.size(), value);
            row.push_back(value);
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace precise_reference
