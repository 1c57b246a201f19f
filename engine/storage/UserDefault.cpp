#include "engine/storage/UserDefault.h"

#include "engine/storage/FileUtils.h"

namespace engine {

namespace {
std::mutex g_instanceMutex;
UserDefault* g_instance = nullptr;
}  // namespace

UserDefault* UserDefault::getInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (!g_instance) {
        g_instance = new UserDefault();
    }
    return g_instance;
}

void UserDefault::destroyInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    delete g_instance;
    g_instance = nullptr;
}

UserDefault::UserDefault()
    : m_path(FileUtils::getInstance()->getWritablePath() + "UserDefault.xml"),
      m_values(FileUtils::getInstance()->getValueMapFromFile(m_path)) {}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    Value value = getValue(key);
    return value.getType() == Value::Type::Boolean ? value.asBool() : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    Value value = getValue(key);
    return value.isInteger() ? value.asInt() : defaultValue;
}

// A whole number is a fine float; a string or a bool is not.
float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    Value value = getValue(key);
    bool isNumber = value.getType() == Value::Type::Float || value.isInteger();
    return isNumber ? value.asFloat() : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key,
                                         const std::string& defaultValue) const {
    Value value = getValue(key);
    return value.getType() == Value::Type::String ? value.asString() : defaultValue;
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
    return (m_saved || save()) && FileUtils::getInstance()->syncDirectoryOf(m_path);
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
    m_values[key] = std::move(value);
    save();
}

// The directory sync is left to flush(): a set costs one file sync, and the file in place
// is complete either way.
bool UserDefault::save() {
    m_saved =
        FileUtils::getInstance()->writeToFile(m_values, m_path, FileUtils::DirectorySync::Later);
    return m_saved;
}

}  // namespace engine
