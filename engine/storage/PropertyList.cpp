/*
 * Turns property-list text into a Value tree and back, using tinyxml2 for the XML itself. Reading
 * has two stages: the text becomes an XML document whose outer <plist> is checked, then
 * readValue() walks the elements, with readDict() and readArray() calling it again for what they
 * hold. The first failure stops the walk and travels up as false, with its reason in one error
 * string. Writing is a single recursive pass that streams elements into a printer. No state is
 * kept between calls.
 */
#include "engine/storage/PropertyList.h"

#include <tinyxml2.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {

namespace {

using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

// An empty string counts as blank too, since the span then ends at once on the terminator.
bool isBlank(const char* text) {
    return text[std::strspn(text, " \t\r\n")] == '\0';
}

// Returns false so that a reader can set the error and give up in one return statement.
bool fail(std::string& error, const XMLNode& where, const std::string& what) {
    error = "line " + std::to_string(where.GetLineNum()) + ": " + what;
    return false;
}

// The element children of a dict, an array or the plist itself. Comments may sit between
// them; text may not.
bool containerChildren(const XMLElement& parent, std::vector<const XMLElement*>& children,
                       std::string& error) {
    for (const XMLNode* node = parent.FirstChild(); node; node = node->NextSibling()) {
        if (const XMLElement* element = node->ToElement()) {
            children.push_back(element);
        } else if (node->ToText() && !isBlank(node->Value())) {
            return fail(error, *node, std::string("text inside <") + parent.Name() + ">");
        }
    }
    return true;
}

// The text of a key, string, number, date or data element, which must hold no element.
bool leafText(const XMLElement& element, std::string& text, std::string& error) {
    // A comment splits the text around it into separate nodes, so the pieces are joined: "ab<!-- x
    // -->cd" gives "abcd". The text is appended, so the caller passes an empty string.
    for (const XMLNode* node = element.FirstChild(); node; node = node->NextSibling()) {
        if (node->ToElement()) {
            return fail(error, *node, std::string("an element inside <") + element.Name() + ">");
        }
        if (node->ToText()) {
            text += node->Value();
        }
    }
    return true;
}

// At least one character must have been converted and only white space may follow: "12 " passes,
// while "12x" and "" do not.
bool isAllRead(const char* start, const char* end) {
    return end != start && isBlank(end);
}

// Integers outside int's range, and numbers that do not read as numbers, stay text:
// a reader that wants an int then sees a value that is not one.
Value integerValue(const std::string& text) {
    char* end = nullptr;
    // strtoll reports overflow through errno but does not clear it on success, so an older error
    // would otherwise turn a good number into text.
    errno = 0;
    long long number = std::strtoll(text.c_str(), &end, 10);
    // The value is compared as a long long, before the cast could change it: 2147483647 becomes an
    // int, 2147483648 stays text.
    if (errno == 0 && isAllRead(text.c_str(), end) && number >= INT_MIN && number <= INT_MAX) {
        return Value(static_cast<int>(number));
    }
    return Value(text);
}

Value realValue(const std::string& text) {
    char* end = nullptr;
    double number = std::strtod(text.c_str(), &end);
    // strtod also accepts "inf" and "nan" and turns "1e999" into infinity; the finite test keeps
    // all of these as text.
    if (isAllRead(text.c_str(), end) && std::isfinite(number)) {
        return Value(number);
    }
    return Value(text);
}

// Declared ahead because dictionaries and arrays read their items through it, while it calls their
// readers in turn.
bool readValue(const XMLElement& element, Value& value, std::string& error);

bool readDict(const XMLElement& element, Value& value, std::string& error) {
    std::vector<const XMLElement*> children;
    if (!containerChildren(element, children, error)) {
        return false;
    }
    ValueMap map;
    // Keys sit at even positions and their values right after them, hence the step of two.
    for (size_t i = 0; i < children.size(); i += 2) {
        std::string key;
        if (std::strcmp(children[i]->Name(), "key") != 0) {
            return fail(error, *children[i],
                        std::string("<") + children[i]->Name() + "> where a <key> belongs");
        }
        if (!leafText(*children[i], key, error)) {
            return false;
        }
        // Must come before children[i + 1] is used: with three children, the key at index 2 has
        // nothing after it.
        if (i + 1 == children.size()) {
            return fail(error, *children[i], "key \"" + key + "\" has no value");
        }
        // A key given twice keeps its last value.
        if (!readValue(*children[i + 1], map[key], error)) {
            return false;
        }
    }
    value = Value(std::move(map));
    return true;
}

bool readArray(const XMLElement& element, Value& value, std::string& error) {
    std::vector<const XMLElement*> children;
    if (!containerChildren(element, children, error)) {
        return false;
    }
    // Sized up front so that each item is read straight into its place; an empty array gives an
    // empty vector.
    ValueVector values(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        if (!readValue(*children[i], values[i], error)) {
            return false;
        }
    }
    value = Value(std::move(values));
    return true;
}

bool readLeaf(const XMLElement& element, Value& value, std::string& error) {
    const std::string name = element.Name();
    std::string text;
    if (!leafText(element, text, error)) {
        return false;
    }
    // Dates and data become plain strings here, so writing them again gives <string> elements.
    if (name == "string" || name == "date" || name == "data") {
        value = Value(std::move(text));
    } else if (name == "integer") {
        value = integerValue(text);
    } else if (name == "real") {
        value = realValue(text);
    } else if (name == "true" || name == "false") {
        value = Value(name == "true");
    } else {
        return fail(error, element, "unknown element <" + name + ">");
    }
    return true;
}

// Nesting is bounded by tinyxml2, which refuses documents deeper than a hundred elements.
bool readValue(const XMLElement& element, Value& value, std::string& error) {
    if (std::strcmp(element.Name(), "dict") == 0) {
        return readDict(element, value, error);
    }
    if (std::strcmp(element.Name(), "array") == 0) {
        return readArray(element, value, error);
    }
    return readLeaf(element, value, error);
}

const XMLElement* plistContent(const tinyxml2::XMLDocument& document, std::string& error) {
    const XMLElement* root = document.RootElement();
    // A second element beside the root is refused here. The root may be null, so this error
    // carries no line number.
    if (!root || std::strcmp(root->Name(), "plist") != 0 || root->NextSiblingElement()) {
        error = "the document is not one <plist> element";
        return nullptr;
    }
    const char* version = root->Attribute("version");
    // A missing version attribute is accepted; one that is present must be exactly "1.0".
    if (version && std::strcmp(version, "1.0") != 0) {
        fail(error, *root, std::string("unsupported version ") + version);
        return nullptr;
    }
    std::vector<const XMLElement*> children;
    if (!containerChildren(*root, children, error)) {
        return nullptr;
    }
    if (children.size() != 1) {
        fail(error, *root, "<plist> must hold exactly one value");
        return nullptr;
    }
    // The element belongs to the document and is valid only as long as the document lives.
    return children.front();
}

// tinyxml2 drops text that is only white space, so such text is written as CDATA.
void writeText(tinyxml2::XMLPrinter& printer, const char* name, const std::string& text) {
    printer.OpenElement(name);
    // Empty text gets no text node at all; the bare element reads back as "".
    if (!text.empty()) {
        printer.PushText(text.c_str(), isBlank(text.c_str()));
    }
    printer.CloseElement();
}

void writeValue(tinyxml2::XMLPrinter& printer, const Value& value) {
    switch (value.getType()) {
        case Value::Type::Map:
            printer.OpenElement("dict");
            for (const auto& [key, item] : value.asValueMap()) {
                writeText(printer, "key", key);
                writeValue(printer, item);
            }
            printer.CloseElement();
            break;
        case Value::Type::Vector:
            printer.OpenElement("array");
            for (const Value& item : value.asValueVector()) {
                writeValue(printer, item);
            }
            printer.CloseElement();
            break;
        case Value::Type::Boolean:
            printer.OpenElement(value.asBool() ? "true" : "false");
            printer.CloseElement();
            break;
        case Value::Type::Integer:
            writeText(printer, "integer", value.asString());
            break;
        case Value::Type::Float:
            writeText(printer, "real", value.asString());
            break;
        // Strings land here, and so do numbers that were kept as text, which therefore come back
        // as strings on the next read.
        default:
            writeText(printer, "string", value.asString());
            break;
    }
}

}  // namespace

bool PropertyList::parse(const std::string& text, Value& result, std::string& error) {
    // XML holds no NUL byte; tinyxml2 would silently stop reading at one.
    if (text.find('\0') != std::string::npos) {
        error = "the text holds a NUL byte";
        return false;
    }
    // Keeps leading and trailing spaces and line breaks inside strings, which a collapsing mode
    // would alter.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        error = document.ErrorStr();
        return false;
    }
    const XMLElement* content = plistContent(document, error);
    // Filled separately and moved out only after the whole tree was read, so a failure deep inside
    // leaves the caller's result alone.
    Value value;
    if (!content || !readValue(*content, value, error)) {
        return false;
    }
    result = std::move(value);
    return true;
}

std::string PropertyList::write(const Value& root) {
    tinyxml2::XMLPrinter printer;
    printer.PushDeclaration("xml version=\"1.0\" encoding=\"UTF-8\"");
    printer.OpenElement("plist");
    // Attributes have to be pushed while the opening tag is still open, before the first value is
    // written.
    printer.PushAttribute("version", "1.0");
    writeValue(printer, root);
    printer.CloseElement();
    // The printer owns this buffer; the returned string copies it before the printer goes away.
    return printer.CStr();
}

}  // namespace engine
