#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/render/TextureLoader.h"

namespace fakes {

/// A loader that decodes nothing: it knows the pixel size of the images it
/// was told about (by file name) and renders text as a box of a known size.
/// Stands in for the installed loader while it lives.
class FakeTextureLoader : public engine::TextureLoader {
public:
    FakeTextureLoader();
    ~FakeTextureLoader() override;
    FakeTextureLoader(const FakeTextureLoader&) = delete;
    FakeTextureLoader& operator=(const FakeTextureLoader&) = delete;

    /// Images whose path ends in "/`fileName`" load with `size`; others fail.
    void addImage(const std::string& fileName, const engine::Size& size);

    /// A texture of the known size, or null with a log line.
    engine::Texture2D* loadTexture(const std::string& path) override;
    /// Notes the path only: the image is decoded when it is loaded.
    void startLoading(const std::string& path) override { m_starts.push_back(path); }
    /// A texture of (10 x characters, font size), or null for a font whose
    /// path ends in "bad.ttf".
    engine::Texture2D* renderText(const std::string& fontPath, float fontSize,
                                  const std::string& text, const engine::Color3B& color) override;

    /// Every path loaded, in order.
    const std::vector<std::string>& loads() const { return m_loads; }
    /// Every path started early, in order.
    const std::vector<std::string>& starts() const { return m_starts; }
    /// Every text rendered, in order.
    const std::vector<std::string>& renders() const { return m_renders; }

private:
    engine::TextureLoader* m_previous;
    std::map<std::string, engine::Size> m_sizes;
    std::vector<std::string> m_loads;
    std::vector<std::string> m_starts;
    std::vector<std::string> m_renders;
};

}  // namespace fakes
