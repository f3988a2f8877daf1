#include "cli/user_files.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace cli {

namespace {

std::optional<std::string> homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return std::string(home);
    return std::nullopt;
}

// The folder a desktop variable names, else home/fallback.
std::optional<std::string> userFolder(const char* variable, const char* fallback) {
    if (const char* set = std::getenv(variable); set != nullptr && set[0] == '/') return std::string(set);
    const auto home = homeFolder();
    if (!home) return std::nullopt;
    return *home + "/" + fallback;
}

std::optional<std::string> userFile(const char* variable, const char* fallback, const char* name) {
    const auto folder = userFolder(variable, fallback);
    if (!folder) return std::nullopt;
    return *folder + "/cometeph/" + name;
}

}  // namespace

std::optional<std::string> cachedCataloguePath() { return userFile("XDG_CACHE_HOME", ".cache", "CometEls.txt"); }

std::optional<std::string> configSitePath() { return userFile("XDG_CONFIG_HOME", ".config", "NOCTAVIR.DAT"); }

std::string homeShortened(const std::string& path) {
    const auto home = homeFolder();
    if (!home || home->size() < 2) return path;
    const std::string prefix = *home + (home->back() == '/' ? "" : "/");
    if (path.compare(0, prefix.size(), prefix) == 0) return "~/" + path.substr(prefix.size());
    return path;
}

std::optional<std::string> makeFolderFor(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::filesystem::path made;
    for (const auto& part : folder) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
            return "cannot create the folder " + made.string() + ": " + std::strerror(errno);
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return folder.string() + " is not a folder";
    return std::nullopt;
}

}  // namespace cli
