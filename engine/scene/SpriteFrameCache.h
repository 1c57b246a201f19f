#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/LazyInstance.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

/// The frames of every sprite sheet loaded so far, by name. A sheet is a
/// property list: "frames" maps each name to its "frame" rectangle
/// "{{x,y},{w,h}}" in texture pixels (origin top left), "offset" "{x,y}",
/// "rotated", "sourceColorRect" and "sourceSize" "{w,h}"; "metadata" holds
/// "format" 2 and the "textureFileName" beside the sheet. Main thread only.
class SpriteFrameCache {
public:
    /// The process-wide cache, created on first use and owned by the class.
    static SpriteFrameCache* getInstance();
    /// Deletes the cache and its frames (tests start afresh).
    static void destroyInstance();

    /// Adds the frames of the sheet asset `plistName`; returns how many were
    /// added. A missing or damaged sheet or texture adds nothing and logs one
    /// line naming the file; rotated or damaged frames are left out with one
    /// line for the sheet.
    int addSpriteFramesWithFile(const std::string& plistName);
    /// Adds the frames of the sheet `sheet` cut from `texture`; `sheetName`
    /// names it in log lines. Returns how many were added.
    int addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture,
                                      const std::string& sheetName);
    /// Adds `frame` (retained) under `name`, replacing an earlier one.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// The frame named `name`, held by the cache; null when there is none,
    /// with a log line the first time a name is missing.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    /// Forgets every frame; sprites keep the frames they show.
    void removeSpriteFrames();
    /// Number of frames held.
    size_t getSpriteFrameCount() const { return m_frames.size(); }

private:
    friend class LazyInstance<SpriteFrameCache>;
    SpriteFrameCache() = default;

    std::unordered_map<std::string, RefPtr<SpriteFrame>> m_frames;
};

}  // namespace engine
