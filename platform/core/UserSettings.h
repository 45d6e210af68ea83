#pragma once

#include "platform/core/FileSaver.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace core {

// Persisted key/value settings, as a phone platform keeps them: each key holds a text, an integer,
// a double or a boolean; a missing key stays apart from an empty text. Readers convert the way
// the platform does (a text read as an integer is read leniently). Readers see every change at
// once; the file, Library/Preferences/settings.json, is written off the changing thread, once for
// the changes of one turn of its run loop, atomically (FileSaver). synchronize() puts what is due on
// disk: the application's end does, and the shared settings do it at exit too.
//
// Threads: locked inside, so every operation may be called from any thread; each one is atomic on
// its own (reading a key and then writing it is not). The shared settings are never destroyed: a
// thread still running at exit may read them.
class UserSettings {
public:
    using Value = std::variant<std::string, long long, double, bool>;

    static UserSettings& shared();
    // Puts what is due on disk, then forgets the loaded values and reads the file again, from
    // Paths::library() as it is now (after Paths::setHome, or to test a restart).
    static void reload();

    explicit UserSettings(std::filesystem::path file);

    std::optional<Value> value(const std::string& key) const;
    bool contains(const std::string& key) const;
    // A text as stored; an integer or double as its decimal text; a boolean as "1"/"0"; absent when missing.
    std::optional<std::string> string(const std::string& key) const;
    // Lenient: a text by leadingInteger, a double truncated, a boolean 1/0, missing 0.
    long long integer(const std::string& key) const;
    double doubleValue(const std::string& key) const;
    // A text is true when its lenient integer is not 0 or it starts with y/Y/t/T; missing false.
    bool boolean(const std::string& key) const;

    void set(const std::string& key, std::string value);
    void set(const std::string& key, const char* value) { set(key, std::string(value)); }
    void set(const std::string& key, long long value);
    void set(const std::string& key, int value) { set(key, static_cast<long long>(value)); }
    void set(const std::string& key, double value);
    void set(const std::string& key, bool value);
    // Several texts in one change, saved once (nothing is written when each is kept as it is).
    void setTexts(const std::vector<std::pair<std::string, std::string>>& values);
    // An absent optional removes the key.
    void set(const std::string& key, const std::optional<std::string>& value);
    void remove(const std::string& key);
    void clear();

    std::filesystem::path file() const;
    // Writes the changes not yet on disk, on the calling thread: on return the file holds every
    // change made before (or it could not be written). Before the process ends, or its home is removed.
    void synchronize() { saver_.synchronize(); }
    // writeFileAtomically, unless a test counts the writes or a benchmark makes the disk slow.
    void setWriter(FileSaver::Writer writer) { saver_.setWriter(std::move(writer)); }

private:
    void store(const std::string& key, Value value);
    void save() const; // with mutex_ held
    void load();       // with mutex_ held

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::map<std::string, Value> values_;
    // Last: destroyed first, writing what is due while the rest is still there. A failed write is
    // tried again at the next set, even of a value already kept.
    mutable FileSaver saver_;
};

} // namespace core
