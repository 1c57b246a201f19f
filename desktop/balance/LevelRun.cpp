/*
 * Plays one planned level headless with the bot, copying the plan's fields into fresh options and
 * letting a frame driver run it to its row.
 */
#include "desktop/balance/LevelRun.h"

#include "desktop/FrameDriver.h"
#include "desktop/InputScript.h"
#include "desktop/Options.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/director/Director.h"

std::optional<PlayRow> playLevel(const PlannedPlay& planned, Navigation& navigation,
                                 engine::SdlRenderer* renderer) {
    Options options;
    options.headless = options.bot = true;
    options.noDraw = renderer == nullptr;
    options.policy = planned.policy;
    options.mode = planned.mode;
    options.level = planned.level;
    options.seedTime = planned.seed;
    const InputScript noScript;
    // The director holds the renderer only while the driver runs; it is cleared again below
    // because the caller owns it.
    engine::Director::getInstance()->setRenderer(renderer);
    FrameDriver driver(options, noScript, navigation, renderer, true);
    driver.runFixedFrames();
    engine::Director::getInstance()->setRenderer(nullptr);
    return driver.getPlayRow();
}
