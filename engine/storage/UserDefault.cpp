#include "engine/storage/UserDefault.h"

#include "engine/base/LazyInstance.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {
LazyInstance<UserDefault> g_instance;
}  // namespace

UserDefault* UserDefault::getInstance() {
    return g_instance.get();
}

void UserDefault::destroyInstance() {
    g_instance.destroy();
}

UserDefault::UserDefault()
    : m_path(FileUtils::getInstance()->getWritablePath() + kFileName),
      m_values(FileUtils::getInstance()->getValueMapFromFile(m_path)) {}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    Value value = getValue(key);
    if (value.getType() == Value::Type::Boolean) {
        return value.asBool();
    }
    reportWrongType(key, value, "a bool", defaultValue);
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    Value value = getValue(key);
    if (value.isInteger()) {
        return value.asInt();
    }
    reportWrongType(key, value, "an integer", defaultValue);
    return defaultValue;
}

// A whole number is a fine float; a string or a bool is not.
float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    Value value = getValue(key);
    if (value.getType() == Value::Type::Float || value.isInteger()) {
        return value.asFloat();
    }
    reportWrongType(key, value, "a number", static_cast<double>(defaultValue));
    return defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key,
                                         const std::string& defaultValue) const {
    Value value = getValue(key);
    if (value.getType() == Value::Type::String) {
        return value.asString();
    }
    reportWrongType(key, value, "a string", defaultValue);
    return defaultValue;
}

bool UserDefault::hasKey(const std::string& key) const {
    return !getValue(key).isNull();
}

// A missing key is no news; a key of another type is someone else's writing (a hand edit,
// another program), and a person looking for why a setting is lost needs its name and file.
void UserDefault::reportWrongType(const std::string& key, const Value& value, const char* wanted,
                                  const Value& defaultValue) const {
    if (value.isNull()) {
        return;
    }
    std::string shown = defaultValue.asString();
    if (defaultValue.getType() == Value::Type::String) {
        shown = "\"" + shown + "\"";
    }
    logOnce("UserDefault: \"%s\" in \"%s\" holds %s, not %s; read as %s", key.c_str(),
            m_path.c_str(), Value::describeType(value.getType()), wanted, shown.c_str());
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    setValue(key, value);
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    setValue(key, value);
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    setValue(key, static_cast<double>(value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    setValue(key, value);
}

bool UserDefault::flush() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_saved && !save()) {
        return false;
    }
    if (!m_directorySynced) {
        m_directorySynced = FileUtils::getInstance()->syncDirectoryOf(m_path);
    }
    return m_directorySynced;
}

void UserDefault::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.clear();
    save();
}

Value UserDefault::getValue(const std::string& key) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_values.find(key);
    return found == m_values.end() ? Value() : found->second;
}

// The write happens under the lock, so the file always holds every set that has returned.
void UserDefault::setValue(const std::string& key, Value value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_values.find(key);
    if (m_saved && found != m_values.end() && found->second == value) {
        return;
    }
    m_values[key] = std::move(value);
    save();
}

// The directory sync is left to flush(): a set costs one file sync, and the file in place
// is complete either way.
bool UserDefault::save() {
    m_directorySynced = false;
    m_saved =
        FileUtils::getInstance()->writeToFile(m_values, m_path, FileUtils::DirectorySync::Later);
    return m_saved;
}

}  // namespace engine
