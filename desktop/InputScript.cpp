#include "desktop/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/director/Director.h"
#include "engine/director/View.h"

namespace {

const std::map<std::string, InputScript::Kind>& kindNames() {
    static const std::map<std::string, InputScript::Kind> names = {
        {"tap", InputScript::Kind::Tap},   {"down", InputScript::Kind::Down},
        {"move", InputScript::Kind::Move}, {"up", InputScript::Kind::Up},
        {"back", InputScript::Kind::Back},
    };
    return names;
}

/// One line without its comment, read into `step`; false with the reason in `error`.
bool parseLine(const std::string& line, InputScript::Step& step, std::string& error) {
    std::istringstream in(line);
    std::string word;
    if (!(in >> step.frame) || step.frame < 0) {
        error = "expected a frame number (0 or more)";
        return false;
    }
    if (!(in >> word) || !kindNames().count(word)) {
        error = "expected tap, down, move, up or back after the frame";
        return false;
    }
    step.kind = kindNames().at(word);
    if (step.kind != InputScript::Kind::Back && !(in >> step.point.x >> step.point.y)) {
        error = "expected x and y after \"" + word + "\"";
        return false;
    }
    if (in >> word) {
        error = "unexpected \"" + word + "\" at the end";
        return false;
    }
    return true;
}

}  // namespace

bool InputScript::parse(const std::string& text, std::string& error) {
    m_steps.clear();
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        line = line.substr(0, line.find('#'));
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
    std::stable_sort(m_steps.begin(), m_steps.end(),
                     [](const Step& a, const Step& b) { return a.frame < b.frame; });
    return true;
}

bool InputScript::load(const std::string& path, std::string& error) {
    // A folder opens like a file and reads as nothing, which would pass for an empty script.
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        error = "\"" + path + "\" is a directory, not a script";
        return false;
    }
    std::ifstream file(path);
    if (!file) {
        error = "cannot read \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    if (!parse(text.str(), error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

void InputScript::play(long frame) const {
    engine::View* view = engine::Director::getInstance()->getView();
    auto first = std::lower_bound(m_steps.begin(), m_steps.end(), frame,
                                  [](const Step& s, long f) { return s.frame < f; });
    for (auto it = first; view && it != m_steps.end() && it->frame == frame; ++it) {
        switch (it->kind) {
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
