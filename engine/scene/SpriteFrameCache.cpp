/*
 * Turns sprite sheets into frames and keeps them in one map by name, shared by all loaded sheets.
 * Loading by file reads the dictionary, checks its format, loads the texture and passes both on to
 * the dictionary loader, which builds each entry on its own and stores the good ones. A sheet that
 * fails as a whole returns 0, while a bad entry costs only itself. When two sheets use the same
 * name, the frame added last wins.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/base/LazyInstance.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/AssetDictionary.h"

namespace engine {

namespace {

LazyInstance<SpriteFrameCache> g_instance;

/// The numbers of a sheet string such as "{{1,2},{3,4}}"; false unless it
/// holds exactly `count` finite numbers.
bool readNumbers(const Value& value, size_t count, std::vector<float>& numbers) {
    if (value.getType() != Value::Type::String) {
        return false;
    }
    std::string text = value.asString();
    // Braces and commas become spaces, so only the numbers and their count matter: "{{1,2},{3,4}}"
    // reads as 1 2 3 4.
    for (char& c : text) {
        if (c == '{' || c == '}' || c == ',') {
            c = ' ';
        }
    }
    numbers.clear();
    const char* cursor = text.c_str();
    while (true) {
        char* end = nullptr;
        float number = std::strtof(cursor, &end);
        // strtof leaves `end` at the start when it finds no number, which happens at the end of
        // the text and at the first stray character; the final check tells the two apart.
        if (end == cursor) {
            break;
        }
        // strtof accepts "inf" and "nan" too. A NaN would pass the range checks in frameFrom(),
        // since its comparisons are all false.
        if (!std::isfinite(number)) {
            return false;
        }
        numbers.push_back(number);
        cursor = end;
    }
    // Only spaces may follow the last number, so "{1,2}x" fails although it holds two.
    return numbers.size() == count && cursor[std::strspn(cursor, " ")] == '\0';
}

const Value* find(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

/// Builds the frame that `entry` describes in `texture`, or says why it cannot.
SpriteFrame* frameFrom(const ValueMap& entry, Texture2D* texture, std::string& why) {
    // Tested first, so a rotated entry gives this reason whatever else is wrong with it.
    const Value* rotated = find(entry, "rotated");
    if (rotated && rotated->asBool()) {
        why = "rotated frames are not supported";
        return nullptr;
    }
    std::vector<float> r;
    const Value* frame = find(entry, "frame");
    if (!frame || !readNumbers(*frame, 4, r)) {
        why = "no readable \"frame\"";
        return nullptr;
    }
    const Size& textureSize = texture->getContentSize();
    // Touching the edge is allowed: in a texture 128 wide, x 96 with width 32 fits and x 97 does
    // not. Empty rectangles are refused.
    if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 || r[0] + r[2] > textureSize.width ||
        r[1] + r[3] > textureSize.height) {
        why = "\"frame\" lies outside the texture";
        return nullptr;
    }
    Rect rect(r[0], r[1], r[2], r[3]);
    // Without "offset" and "sourceSize" the picture counts as untrimmed: centred, and as large as
    // its rectangle. A key that is present but unreadable rejects the entry instead of falling
    // back to these defaults.
    std::vector<float> offset{0, 0};
    const Value* offsetValue = find(entry, "offset");
    if (offsetValue && !readNumbers(*offsetValue, 2, offset)) {
        why = "unreadable \"offset\"";
        return nullptr;
    }
    std::vector<float> original{rect.size.width, rect.size.height};
    const Value* sourceSize = find(entry, "sourceSize");
    if (sourceSize &&
        (!readNumbers(*sourceSize, 2, original) || original[0] <= 0 || original[1] <= 0)) {
        why = "unreadable \"sourceSize\"";
        return nullptr;
    }
    return SpriteFrame::create(texture, rect, Vec2(offset[0], offset[1]),
                               Size(original[0], original[1]));
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    return g_instance.get();
}

void SpriteFrameCache::destroyInstance() {
    g_instance.destroy();
}

int SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName) {
    ValueMap sheet;
    std::string path;
    if (!AssetDictionary::read(plistName, "SpriteFrameCache", sheet, path)) {
        return 0;
    }
    const ValueMap& metadata = sheet["metadata"].asValueMap();
    auto format = metadata.find("format");
    // A sheet that states no format is accepted; only a different stated one is refused.
    if (format != metadata.end() && format->second.asInt() != 2) {
        logOnce("SpriteFrameCache: \"%s\" has sheet format %s; only format 2 is read",
                plistName.c_str(), format->second.asString().c_str());
        return 0;
    }
    std::string textureName = metadata.count("textureFileName")
                                  ? metadata.at("textureFileName").asString()
                                  : std::string();
    if (textureName.empty()) {
        logOnce("SpriteFrameCache: \"%s\" names no texture", plistName.c_str());
        return 0;
    }
    // The texture name is joined to the folder of the path that the read reported, not to
    // `plistName`.
    Texture2D* texture =
        TextureCache::getInstance()->addImage(AssetDictionary::folderOf(path) + textureName);
    if (!texture) {
        return 0;  // the texture cache has said which file is missing
    }
    return addSpriteFramesWithDictionary(sheet, texture, plistName);
}

int SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture,
                                                    const std::string& sheetName) {
    const Value* frames = find(sheet, "frames");
    if (!texture || !frames || frames->getType() != Value::Type::Map) {
        logOnce("SpriteFrameCache: \"%s\" holds no \"frames\" dictionary", sheetName.c_str());
        return 0;
    }
    int added = 0;
    int skipped = 0;
    std::string firstSkipped;
    std::string why;
    for (const auto& [name, entry] : frames->asValueMap()) {
        SpriteFrame* frame = frameFrom(entry.asValueMap(), texture, why);
        if (!frame) {
            if (skipped++ == 0) {
                // The log format supplies the opening quote, so this text starts with the bare
                // name and closes the quote itself.
                firstSkipped = name + "\" (" + why + ")";
            }
            continue;
        }
        addSpriteFrame(frame, name);
        ++added;
    }
    if (skipped > 0) {
        logOnce("SpriteFrameCache: \"%s\": left out %d frame(s), the first \"%s", sheetName.c_str(),
                skipped, firstSkipped.c_str());
    }
    return added;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) {
        return;
    }
    // The name lives in the frame, so a frame added under two names is found by both but reports
    // the later one.
    frame->setName(name);
    // The map's reference keeps the frame alive after its autorelease; a replaced frame loses that
    // reference here.
    m_frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = m_frames.find(name);
    if (it == m_frames.end()) {
        logOnce("SpriteFrameCache: no frame named \"%s\"", name.c_str());
        return nullptr;
    }
    // A borrowed pointer: a caller that needs the frame after it is removed or replaced must
    // retain it.
    return it->second.get();
}

void SpriteFrameCache::removeSpriteFrames() {
    m_frames.clear();
}

}  // namespace engine
