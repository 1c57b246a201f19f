/*
 * Takes the place of the installed texture loader, noting requests and answering them with blank
 * textures of known sizes.
 */
#include "tests/engine/fakes/FakeTextureLoader.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

namespace fakes {

namespace {

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

FakeTextureLoader::FakeTextureLoader() : m_previous(engine::TextureLoader::getInstance()) {
    engine::TextureLoader::setInstance(this);
}

FakeTextureLoader::~FakeTextureLoader() {
    engine::TextureLoader::setInstance(m_previous);
}

void FakeTextureLoader::addImage(const std::string& fileName, const engine::Size& size) {
    // The slash makes the whole file name match: "/a.png" fits "img/a.png" but not "img/ba.png".
    // Adding a name again replaces its size.
    m_sizes["/" + fileName] = size;
}

engine::Texture2D* FakeTextureLoader::loadTexture(const std::string& path) {
    // Noted before the lookup, so failed loads are in the list too.
    m_loads.push_back(path);
    for (const auto& [end, size] : m_sizes) {
        if (endsWith(path, end)) {
            return engine::Texture2D::create(size, nullptr, path);
        }
    }
    engine::log("FakeTextureLoader: cannot decode \"%s\"", path.c_str());
    return nullptr;
}

engine::Texture2D* FakeTextureLoader::renderText(const std::string& fontPath, float fontSize,
                                                 const std::string& text, const engine::Color3B&) {
    m_renders.push_back(text);
    if (endsWith(fontPath, "bad.ttf")) {
        engine::log("FakeTextureLoader: cannot use font \"%s\"", fontPath.c_str());
        return nullptr;
    }
    // The width counts bytes, so "abc" is 30 wide and a UTF-8 letter of two bytes takes 20.
    return engine::Texture2D::create(engine::Size(10.0f * text.size(), fontSize), nullptr);
}

}  // namespace fakes
