// An output that keeps what is written to it, for the sinks' tests.
#pragma once

#include <memory>
#include <string>

#include "console/output.hpp"

namespace test_files {

class CollectedOutput final : public console::Output {
public:
    explicit CollectedOutput(std::string& into) : into_(into) {}
    console::Status write(std::string_view bytes) override {
        into_.append(bytes);
        return {};
    }
    console::Status finish() override {
        finished = true;
        return {};
    }
    bool finished = false;

private:
    std::string& into_;
};

inline console::OutputPtr collectedInto(std::string& into) { return std::make_unique<CollectedOutput>(into); }

}  // namespace test_files
