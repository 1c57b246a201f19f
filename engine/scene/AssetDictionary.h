#pragma once

#include <string>

#include "engine/base/Value.h"

namespace engine {

/// Reads the property-list assets that describe drawn things (sprite sheets,
/// particle descriptions): one log line naming the file when it is missing or
/// damaged (at the first use of the name only), never a crash.
class AssetDictionary {
public:
    /// Reads the dictionary in the asset `assetName` into `result` and its
    /// absolute path into `fullPath`; returns false after one log line that
    /// starts with `reader` and names the file. Assets are never renamed aside:
    /// they are the app's, not the player's.
    static bool read(const std::string& assetName, const char* reader, ValueMap& result,
                     std::string& fullPath);
    /// The folder of `path` with its final '/', or "" for a bare name.
    static std::string folderOf(const std::string& path);
};

}  // namespace engine
