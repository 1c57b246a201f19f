#include "tests/net/support/HttpFixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace nettest {

namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

// Splits "word rest" at the first space.
void splitFirst(const std::string& text, std::string& word, std::string& rest) {
    size_t space = text.find(' ');
    word = text.substr(0, space);
    rest = space == std::string::npos ? "" : text.substr(space + 1);
}

ScriptStep sendStep(const std::string& bytes, int pieceSize) {
    ScriptStep step;
    step.bytes = bytes;
    step.pieceSize = pieceSize;
    return step;
}

}  // namespace

std::string fillPattern(size_t count) {
    std::string bytes(count, ' ');
    for (size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<char>('a' + i % 26);
    }
    return bytes;
}

std::string unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char c = text[++i];
        if (c == 'x' && i + 2 < text.size()) {
            out += static_cast<char>(strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += c == 'r' ? '\r' : c == 'n' ? '\n' : c == 't' ? '\t' : c;
        }
    }
    return out;
}

bool HttpFixture::load(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot open " + file;
        return false;
    }
    connections.assign(1, ServerScript());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        size_t colon = line.find(": ");
        std::string key = colon == std::string::npos ? line : line.substr(0, colon);
        std::string value = colon == std::string::npos ? "" : line.substr(colon + 2);
        ServerScript& script = connections.back();
        std::string word, rest;
        splitFirst(value, word, rest);
        if (key == "get" || key == "post") {
            post = key == "post";
            path = word;
            rangeStart = post ? 0 : atoi(rest.c_str());
            postBody = post ? unescape(rest) : "";
        } else if (key == "port") {
            port = static_cast<unsigned short>(atoi(value.c_str()));
        } else if (key == "request") {
            script.expectedRequest += unescape(value);
        } else if (key == "send") {
            script.steps.push_back(sendStep(unescape(value), 0));
        } else if (key == "send-pieces") {
            script.steps.push_back(sendStep(unescape(rest), atoi(word.c_str())));
        } else if (key == "fill") {
            script.steps.push_back(sendStep(fillPattern(atoi(value.c_str())), 0));
        } else if (key == "pause") {
            script.steps.push_back(ScriptStep{ScriptStep::Kind::Pause, "", 0, atoi(value.c_str())});
        } else if (key == "close") {
            script.steps.push_back(ScriptStep{ScriptStep::Kind::Close, "", 0, 0});
        } else if (key == "connection") {
            connections.push_back(ServerScript());
        } else if (key == "events") {
            events = value;
        } else if (key == "body") {
            body = unescape(value);
        } else if (key == "body-fill") {
            body = fillPattern(atoi(value.c_str()));
        } else {
            error = file + ":" + std::to_string(number) + ": unknown directive " + key;
            return false;
        }
    }
    return true;
}

HttpFixture HttpFixture::withPort(unsigned short serverPort) const {
    HttpFixture fixture = *this;
    std::string text = std::to_string(serverPort);
    for (ServerScript& script : fixture.connections) {
        replaceAll(script.expectedRequest, "{port}", text);
        for (ScriptStep& step : script.steps) {
            replaceAll(step.bytes, "{port}", text);
        }
    }
    replaceAll(fixture.body, "{port}", text);
    return fixture;
}

}  // namespace nettest
