/*
 * Turns script text into a list of input steps and replays them into the director's view frame by
 * frame. Parsing cuts the text into lines, drops comments and reads each line word by word through
 * a shared position. The finished list is sorted by frame, and both the search in play and
 * getLastFrame rely on that order. Replaying changes nothing in the script, so a frame can be
 * played again.
 */
#include "desktop/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/storage/FileUtils.h"
#include "game/app/GameApplication.h"

namespace {

const std::map<std::string, InputScript::Kind>& kindNames() {
    static const std::map<std::string, InputScript::Kind> names = {
        {"tap", InputScript::Kind::Tap},   {"down", InputScript::Kind::Down},
        {"move", InputScript::Kind::Move}, {"up", InputScript::Kind::Up},
        {"back", InputScript::Kind::Back},
    };
    return names;
}

const char kSpace[] = " \t\n\v\f\r";

/// The next word of `line` from `at` on, spaces apart, moving `at` past it; "" at the end.
std::string nextWord(const std::string& line, std::size_t& at) {
    // Both searches return npos when they find nothing, and min turns that into the line's size.
    // For "30 tap" from 0 the words are "30" (at becomes 2), then "tap" (at becomes 6), then ""
    // with at left at 6.
    std::size_t start = std::min(line.find_first_not_of(kSpace, at), line.size());
    at = std::min(line.find_first_of(kSpace, start), line.size());
    return line.substr(start, at - start);
}

/// The number that the whole of `word` spells, in `value`; false when it spells none.
bool readNumber(const std::string& word, long& value) {
    char* end = nullptr;
    // strtol reports a number out of range through errno but never clears it, so an old error
    // would otherwise reject a good word.
    errno = 0;
    value = std::strtol(word.c_str(), &end, 10);
    // The first test rejects a word without digits, the second one with a tail, such as "12x".
    return end != word.c_str() && *end == '\0' && errno == 0;
}

bool readNumber(const std::string& word, float& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtof(word.c_str(), &end);
    return end != word.c_str() && *end == '\0' && errno == 0;
}

/// Whether `point` is a place on the screen: strtof also reads "nan" and "inf".
bool isInDesignArea(const engine::Vec2& point) {
    // The edges count as inside, so 0 and the full design width or height are accepted.
    return std::isfinite(point.x) && std::isfinite(point.y) && point.x >= 0 && point.y >= 0 &&
           point.x <= GameApplication::kDesignWidth && point.y <= GameApplication::kDesignHeight;
}

/// One line without its comment, read into `step`; false with the reason in `error`.
bool parseLine(const std::string& line, InputScript::Step& step, std::string& error) {
    std::size_t at = 0;
    if (!readNumber(nextWord(line, at), step.frame) || step.frame < 0) {
        error = "expected a frame number (0 or more)";
        return false;
    }
    const std::string kind = nextWord(line, at);
    auto named = kindNames().find(kind);
    if (named == kindNames().end()) {
        error = "expected tap, down, move, up or back after the frame";
        return false;
    }
    step.kind = named->second;
    // The && reads x before y, each call moving the position on. Back takes no point, so a number
    // written after it is reported below as an unexpected word.
    if (step.kind != InputScript::Kind::Back && !(readNumber(nextWord(line, at), step.point.x) &&
                                                  readNumber(nextWord(line, at), step.point.y))) {
        error = "expected x and y after \"" + kind + "\"";
        return false;
    }
    if (step.kind != InputScript::Kind::Back && !isInDesignArea(step.point)) {
        error = "x and y must be numbers inside the design area, 0 to " +
                std::to_string(GameApplication::kDesignWidth) + " and 0 to " +
                std::to_string(GameApplication::kDesignHeight);
        return false;
    }
    const std::string extra = nextWord(line, at);
    if (!extra.empty()) {
        error = "unexpected \"" + extra + "\" at the end";
        return false;
    }
    return true;
}

}  // namespace

bool InputScript::parse(const std::string& text, std::string& error) {
    // Steps of an earlier parse go first, and a bad line clears the list again, so a failed parse
    // leaves an empty script rather than half of one.
    m_steps.clear();
    std::size_t start = 0;
    // Blank and comment lines are counted too, so the number in an error matches the line in the
    // text.
    for (int number = 1; start < text.size(); ++number) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        line = line.substr(0, line.find('#'));
        // Steps over the newline. When the last line has none, end is the text's size and start
        // lands one past it, which ends the loop.
        start = end + 1;
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        Step step{};
        if (!parseLine(line, step, error)) {
            error = "line " + std::to_string(number) + ": " + error;
            m_steps.clear();
            return false;
        }
        m_steps.push_back(step);
    }
    // The sort must be stable: a down and an up written for the same frame have to reach the view
    // in that order.
    std::stable_sort(m_steps.begin(), m_steps.end(),
                     [](const Step& a, const Step& b) { return a.frame < b.frame; });
    return true;
}

bool InputScript::load(const std::string& path, std::string& error) {
    // A folder is named as one, which says more than the reason a read of it fails.
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        error = "\"" + path + "\" is a directory, not a script";
        return false;
    }
    std::string text;
    if (!engine::FileUtils::readFile(path, text)) {
        error = "cannot read \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    if (!parse(text, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

void InputScript::play(long frame) const {
    engine::View* view = engine::Director::getInstance()->getView();
    // Finds the first step at or after this frame. With steps at 30, 90 and 90, frame 31 lands on
    // the first 90 and the loop plays nothing, while frame 90 plays both.
    auto first = std::lower_bound(m_steps.begin(), m_steps.end(), frame,
                                  [](const Step& s, long f) { return s.frame < f; });
    for (auto it = first; view && it != m_steps.end() && it->frame == frame; ++it) {
        switch (it->kind) {
            // The touch begins and ends within one call, so no frame runs between the two.
            case Kind::Tap:
                view->designTouchBegan(0, it->point);
                view->designTouchEnded(0, it->point);
                break;
            case Kind::Down:
                view->designTouchBegan(0, it->point);
                break;
            case Kind::Move:
                view->designTouchMoved(0, it->point);
                break;
            case Kind::Up:
                view->designTouchEnded(0, it->point);
                break;
            case Kind::Back:
                view->keyReleased(engine::KeyCode::BACK);
                break;
        }
    }
}
