/*
 * Turns a property-list asset into a map: it finds the file, parses its text and checks that the
 * root is a dictionary, and the first step to fail logs and ends the read.
 */
#include "engine/scene/AssetDictionary.h"

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/PropertyList.h"

namespace engine {

bool AssetDictionary::read(const std::string& assetName, const char* reader, ValueMap& result,
                           std::string& fullPath) {
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(assetName)) {
        logOnce("%s: cannot find \"%s\"", reader, assetName.c_str());
        return false;
    }
    fullPath = files->fullPathForFilename(assetName);
    Value root;
    std::string error;
    if (!PropertyList::parse(files->getStringFromFile(fullPath), root, error)) {
        logOnce("%s: \"%s\" is not a property list (%s)", reader, assetName.c_str(), error.c_str());
        return false;
    }
    if (root.getType() != Value::Type::Map) {
        logOnce("%s: \"%s\" does not hold a dictionary", reader, assetName.c_str());
        return false;
    }
    // Written only on success, so a failed read leaves the caller's map alone, though fullPath may
    // already be set.
    result = root.asValueMap();
    return true;
}

std::string AssetDictionary::folderOf(const std::string& path) {
    // For "img/a.plist" the slash is at 3, so the first 4 characters, "img/", are returned.
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace engine
