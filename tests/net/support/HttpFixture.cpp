/*
 * Turns a fixture text file into the data of one HTTP test case and supplies the text helpers it
 * needs. The loader goes through the file line by line, splits each into a key and a value, and
 * stores the value in the fixture itself or in the server script being filled at that point.
 * Script lines therefore depend on their order, because they belong to the connection opened last.
 * Defaults that depend on other directives are settled after the last line. Since a server's port
 * may be known only once it listens, the {port} marks survive loading and are filled in later on a
 * copy.
 */
#include "tests/net/support/HttpFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace nettest {

namespace {

const std::string kFixtureDir = std::string(POPRUSH_NET_FIXTURES) + "/http/";

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again and the loop ends. The searched text must not be empty, as an empty one is
// found at every position.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

// Splits "word rest" at the first space.
void splitFirst(const std::string& text, std::string& word, std::string& rest) {
    // Without a space, substr takes the whole text as the word, and rest is empty. Only the one
    // space is dropped, so "3 a b" gives "3" and "a b", and further blanks stay part of rest.
    size_t space = text.find(' ');
    word = text.substr(0, space);
    rest = space == std::string::npos ? "" : text.substr(space + 1);
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> all;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        all.push_back(word);
    }
    return all;
}

ScriptStep sendStep(const std::string& bytes, int pieceSize) {
    ScriptStep step;
    step.bytes = bytes;
    step.pieceSize = pieceSize;
    return step;
}

}  // namespace

// Each byte follows from its position modulo 26, so 28 bytes end in "zab". Data that is shifted by
// anything but a multiple of 26 therefore compares unequal.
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
        // A backslash that ends the text has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char c = text[++i];
        // Both digits must be present: "\x41" becomes "A", while "\x4" at the end of the text
        // falls to the branch below and becomes "x4".
        if (c == 'x' && i + 2 < text.size()) {
            out += static_cast<char>(strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            // A character without a meaning of its own stands for itself, which is also how a
            // doubled backslash becomes a single one.
            out += c == 'r' ? '\r' : c == 'n' ? '\n' : c == 't' ? '\t' : c;
        }
    }
    return out;
}

std::vector<std::string> httpFixtureNames() {
    std::vector<std::string> names;
    // The iterator throws when the directory cannot be opened. Its order is unspecified, hence the
    // sort below, which gives the same order on each run.
    for (const auto& entry : std::filesystem::directory_iterator(kFixtureDir)) {
        if (entry.path().extension() == ".txt") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string httpFixturePath(const std::string& name) {
    return kFixtureDir + name + ".txt";
}

bool HttpFixture::load(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot open " + file;
        return false;
    }
    // The first script exists from the start, so a file for a single connection needs no
    // "connection" line.
    connections.assign(1, ServerScript());
    ServerScript* current = &connections.back();
    // Tells an expected file that was given as empty from one that was not given at all; the text
    // alone could not.
    bool fileGiven = false;
    std::string line;
    // The count goes up for blank and comment lines too, so an error names the line as an editor
    // shows it.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // Only the first ": " separates, so "request: Host: x" has the key "request" and the value
        // "Host: x". Directives without a value, such as "close", are the key as a whole line.
        size_t colon = line.find(": ");
        std::string key = colon == std::string::npos ? line : line.substr(0, colon);
        std::string value = colon == std::string::npos ? "" : line.substr(colon + 2);
        ServerScript& script = *current;
        std::string word, rest;
        splitFirst(value, word, rest);
        if (key == "get" || key == "post") {
            post = key == "post";
            path = word;
            // A get without a second word starts at 0, as atoi gives 0 for an empty text. For a
            // post, the rest of the line is the body, spaces included.
            rangeStart = post ? 0 : atoi(rest.c_str());
            postBody = post ? unescape(rest) : "";
        } else if (key == "port") {
            port = static_cast<unsigned short>(atoi(value.c_str()));
        } else if (key == "request") {
            // Several request lines join with nothing between them, so each must carry its own
            // \r\n.
            script.expectedRequest += unescape(value);
        } else if (key == "send") {
            script.steps.push_back(sendStep(unescape(value), 0));
        } else if (key == "send-pieces") {
            // The first word is the piece size and the rest is the text: "send-pieces: 4 abcdef"
            // goes out as "abcd" and "ef".
            script.steps.push_back(sendStep(unescape(rest), atoi(word.c_str())));
        } else if (key == "fill") {
            script.steps.push_back(sendStep(fillPattern(atoi(value.c_str())), 0));
        } else if (key == "pause") {
            script.steps.push_back(ScriptStep{ScriptStep::Kind::Pause, "", 0, atoi(value.c_str())});
        } else if (key == "close" || key == "reset") {
            ScriptStep::Kind kind =
                key == "close" ? ScriptStep::Kind::Close : ScriptStep::Kind::Reset;
            script.steps.push_back(ScriptStep{kind, "", 0, 0});
        } else if (key == "connection") {
            connections.push_back(ServerScript());
            // The pointer has to be taken anew, because push_back may move the scripts in memory.
            // This also leads back from the "later" script to a numbered connection.
            current = &connections.back();
        } else if (key == "later") {
            current = &later;
        } else if (key == "connections") {
            clientConnections = atoi(value.c_str());
        } else if (key == "events") {
            events = value;
        } else if (key == "body") {
            body = unescape(value);
        } else if (key == "body-fill") {
            body = fillPattern(atoi(value.c_str()));
        } else if (key == "netfetch-exit") {
            netfetchExit = atoi(value.c_str());
        } else if (key == "netfetch-args") {
            netfetchArgs = words(value);
        } else if (key == "netfetch-partial") {
            netfetchPartial = atoll(value.c_str());
        } else if (key == "netfetch-tmp-is-link") {
            netfetchTmpIsLink = true;
        } else if (key == "netfetch-connections") {
            netfetchConnections = atoi(value.c_str());
        } else if (key == "netfetch-pauses") {
            for (const std::string& ms : words(value)) {
                netfetchPausesMs.push_back(atoi(ms.c_str()));
            }
        } else if (key == "netfetch-says") {
            netfetchSays.push_back({atoi(word.c_str()), unescape(rest)});
        } else if (key == "netfetch-file") {
            netfetchFile = unescape(value);
            fileGiven = true;
        } else if (key == "netfetch-file-fill") {
            netfetchFile = fillPattern(atoi(value.c_str()));
            fileGiven = true;
        } else if (key == "netfetch-tmp") {
            netfetchTmp = atoll(value.c_str());
        } else {
            error = file + ":" + std::to_string(number) + ": unknown directive " + key;
            return false;
        }
    }
    // This waits for the end of the file because the body line may stand anywhere in it.
    if (!fileGiven) {
        netfetchFile = body;
    }
    // Only now is the number of scripts known. The "later" script is not part of it.
    if (clientConnections < 0) {
        clientConnections = static_cast<int>(connections.size());
    }
    return true;
}

// Works on a copy, so one loaded fixture can be used again with another port.
HttpFixture HttpFixture::withPort(unsigned short serverPort) const {
    HttpFixture fixture = *this;
    std::string text = std::to_string(serverPort);
    auto replacePort = [&](ServerScript& script) {
        replaceAll(script.expectedRequest, "{port}", text);
        for (ScriptStep& step : script.steps) {
            replaceAll(step.bytes, "{port}", text);
        }
    };
    for (ServerScript& script : fixture.connections) {
        replacePort(script);
    }
    replacePort(fixture.later);
    replaceAll(fixture.body, "{port}", text);
    return fixture;
}

}  // namespace nettest
