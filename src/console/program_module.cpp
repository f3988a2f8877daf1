#include "console/program_module.hpp"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

#ifndef COMETEPH_MODULE_DIR
#define COMETEPH_MODULE_DIR "../lib/cometeph"
#endif

namespace console {

namespace {

// The folder of the running program's file, with its final '/'; empty when
// the system does not say.
std::string programFolder() {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    const std::string self(path, std::size_t(n));
    const auto slash = self.rfind('/');
    return slash == std::string::npos ? std::string() : self.substr(0, slash + 1);
}

struct Opened {
    void* handle = nullptr;
    std::string failure;
};

Opened openModule(const std::string& fileName) {
    const std::string folder = programFolder();
    if (folder.empty()) return {nullptr, "cannot find " + fileName + ": the program's own folder is unknown"};
    const std::vector<std::string> places = {folder + fileName, folder + COMETEPH_MODULE_DIR "/" + fileName};
    std::string firstError;
    for (const std::string& place : places) {
        if (::access(place.c_str(), F_OK) != 0) continue;
        // Everything resolved now: a module that cannot work says so here,
        // not halfway through drawing or fetching.
        if (void* handle = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL)) return {handle, {}};
        if (firstError.empty()) {
            const char* why = ::dlerror();
            firstError = "cannot load " + place + ": " + (why != nullptr ? why : "unknown reason");
        }
    }
    if (!firstError.empty()) return {nullptr, firstError};
    return {nullptr, "cannot find " + fileName + " (looked in " + folder + " and " + folder + COMETEPH_MODULE_DIR +
                         "): is the program installed whole?"};
}

}  // namespace

Result<void*> moduleEntry(const char* fileName, const char* entry) {
    // Each module is opened once; a second command of the same run (the
    // tests) finds it open.
    static std::mutex lock;
    static std::vector<std::pair<std::string, Opened>> opened;
    const std::lock_guard<std::mutex> guard(lock);
    const Opened* module = nullptr;
    for (const auto& [name, o] : opened)
        if (name == fileName) module = &o;
    if (module == nullptr) {
        opened.emplace_back(fileName, openModule(fileName));
        module = &opened.back().second;
    }
    if (module->handle == nullptr) return Stop{module->failure, 1};
    ::dlerror();
    void* address = ::dlsym(module->handle, entry);
    if (address == nullptr) return Stop{"cannot use " + std::string(fileName) + ": it has no " + entry, 1};
    return address;
}

}  // namespace console
