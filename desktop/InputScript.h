#pragma once

#include <string>
#include <vector>

#include "engine/base/Vec2.h"

/// Scripted input for a run: steps that happen after a given number of frames.
///
///     # frame  step  x    y      (design units, origin bottom left)
///     30       tap   240  400
///     90       down  100  100
///     91       move  120  100
///     92       up    120  100
///     120      back
class InputScript {
public:
    enum class Kind { Tap, Down, Move, Up, Back };

    struct Step {
        long frame;
        Kind kind;
        engine::Vec2 point;
    };

    /// Reads the script in `text`; returns false with "line N: ..." in `error`.
    bool parse(const std::string& text, std::string& error);
    /// Reads the script file at `path`; returns false with the reason in `error`.
    bool load(const std::string& path, std::string& error);

    /// The steps, in frame order (steps of one frame in the order written).
    const std::vector<Step>& getSteps() const { return m_steps; }
    /// The frame after which the last step happens, or -1 for an empty script.
    long getLastFrame() const { return m_steps.empty() ? -1 : m_steps.back().frame; }
    /// Hands every step of `frame` to the view of the running director.
    void play(long frame) const;

private:
    std::vector<Step> m_steps;
};
