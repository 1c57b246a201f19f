/*
 * Finds the assets folder by testing paths on disk. A requested folder is used or refused
 * outright, and only without one are two places relative to the program's folder tried in order.
 */
#include "desktop/AssetsFolder.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool isFolder(const std::string& path) {
    // The error_code overload does not throw, so a missing or unreadable path just counts as no
    // folder.
    std::error_code error;
    return fs::is_directory(path, error);
}

}  // namespace

std::string AssetsFolder::locate(const std::string& requested, const std::string& programDir,
                                 std::string& error) {
    if (!requested.empty()) {
        if (isFolder(requested)) {
            return requested;
        }
        error = "--assets-dir \"" + requested + "\" is not a folder";
        return "";
    }
    const std::string beside = programDir + "/assets";
    const std::string installed = programDir + "/" POPRUSH_INSTALLED_ASSETS;
    for (const std::string& candidate : {beside, installed}) {
        // With an empty programDir the first candidate would be "/assets" at the root of the disk,
        // so neither is tried.
        if (!programDir.empty() && isFolder(candidate)) {
            return fs::path(candidate).lexically_normal().string();
        }
    }
    error = "cannot find the game's assets in \"" + beside + "\" or \"" + installed +
            "\"; name their folder with --assets-dir DIR";
    return "";
}

std::string AssetsFolder::programDirectory() {
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? "" : program.parent_path().string();
}
