#pragma once

#include <mutex>
#include <string>

#include "engine/base/LazyInstance.h"
#include "engine/base/Value.h"

namespace engine {

/// The key-value settings store, kept as "UserDefault.xml" in the writable directory.
/// Every set rewrites the file atomically (written beside, synced, renamed) before it
/// returns, so a crash never loses or damages a setting; flush() also syncs the directory,
/// so the latest file survives a power cut too. Setting a value the file holds already,
/// or flushing what is durable already, costs no disk work. Safe to call from any thread.
class UserDefault {
public:
    /// The store's file in the writable directory.
    static constexpr const char* kFileName = "UserDefault.xml";

    /// Returns the process-wide store, loaded from disk on first use and owned by the class.
    static UserDefault* getInstance();
    /// Deletes the store; the next getInstance() loads it again from disk.
    static void destroyInstance();

    /// Returns the bool stored under `key`, or `defaultValue` when none is. A value of
    /// another type also reads as `defaultValue`, with a log line naming the key and the file
    /// the first time; the value stays in the store. The same holds for every typed get.
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    /// Returns the int stored under `key`, or `defaultValue` when none is (or another type).
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    /// Returns the number stored under `key`, or `defaultValue` when none is (or another type).
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    /// Returns the string stored under `key`, or `defaultValue` when none is (or another type).
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;
    /// Returns true when the store holds a value of any type under `key`.
    bool hasKey(const std::string& key) const;

    /// Stores `value` under `key` and writes the store to disk before returning.
    void setBoolForKey(const std::string& key, bool value);
    /// Stores `value` under `key` and writes the store to disk before returning.
    void setIntegerForKey(const std::string& key, int value);
    /// Stores `value` under `key` and writes the store to disk before returning.
    void setFloatForKey(const std::string& key, float value);
    /// Stores `value` under `key` and writes the store to disk before returning.
    void setStringForKey(const std::string& key, const std::string& value);

    /// Makes everything set durable: retries a write that failed and syncs the directory.
    /// Returns true on success.
    bool flush();
    /// Removes every key and writes the empty store, as on a new installation.
    void clear();
    /// Returns the path of the store's file.
    const std::string& getFilePath() const { return m_path; }

private:
    friend class LazyInstance<UserDefault>;
    UserDefault();

    Value getValue(const std::string& key) const;
    void reportWrongType(const std::string& key, const Value& value, const char* wanted,
                         const Value& defaultValue) const;
    void setValue(const std::string& key, Value value);
    bool save();

    mutable std::mutex m_mutex;
    std::string m_path;
    ValueMap m_values;
    bool m_saved = true;             // the file holds every value set
    bool m_directorySynced = false;  // and the directory entry of that file is durable
};

}  // namespace engine
