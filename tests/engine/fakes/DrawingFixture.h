#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Value.h"
#include "tests/engine/fakes/FakeTextureLoader.h"
#include "tests/engine/fakes/RecordingRenderer.h"
#include "tests/harness/Harness.h"
#include "tests/harness/LogCapture.h"

namespace fakes {

/// A fresh engine with the fake loader, a recording renderer, empty texture
/// and frame caches, and the test's own directory first on the search path,
/// so tests write their assets there; an empty scene is running.
class DrawingFixture : public ::testing::Test {
protected:
    DrawingFixture();
    ~DrawingFixture() override;

    /// Writes `contents` to the asset `name` (folders made as needed); returns its path.
    std::string writeAsset(const std::string& name, const std::string& contents);
    /// Writes `map` as a property list to the asset `name`; returns its path.
    std::string writePlist(const std::string& name, const engine::ValueMap& map);

    harness::Harness h;
    FakeTextureLoader loader;
    RecordingRenderer renderer;
    harness::LogCapture logs;
};

}  // namespace fakes
