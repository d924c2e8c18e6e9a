#pragma once
// Data records: JSON objects loaded by path under the data root and shared while alive.
//
// A record path is written without its extension ("game/resources/chains/driftwood"); the loader
// adds ".json". Every file names its kind in "type"; a file of another kind, a path leaving the
// data root, a missing or malformed file all load as none with a warning.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/core/value.h"

class RecordLoader {
public:
    static constexpr std::size_t MAX_RECORD_BYTES = 4 << 20;

    // The process's loader.
    static RecordLoader& instance();

    void set_data_root(const std::filesystem::path& root);
    std::filesystem::path data_root() const;

    // The file a record path names, or nothing when it leaves the data root.
    std::optional<std::filesystem::path> resolve(std::string_view record_path) const;
    // The checked JSON object of a record of the given type, or null (with a warning).
    std::shared_ptr<const Value> load_value(std::string_view record_path, std::string_view type);
    // A record read from a file path directly (a --app-config file), checked the same way.
    static std::shared_ptr<const Value> load_value_from_file(const std::filesystem::path& file,
                                                             std::string_view type);

    // A typed record: T names RECORD_TYPE and builds itself with
    // `static std::shared_ptr<T> from_record(const Value&)`. Shared while anyone holds it;
    // nothing is kept alive by the cache.
    template <class T>
    std::shared_ptr<const T> load(std::string_view record_path) {
        std::string key(record_path);
        {
            std::lock_guard lock(_mutex);
            auto it = _cache.find({key, typeid(T)});
            if (it != _cache.end())
                if (auto alive = it->second.lock()) return std::static_pointer_cast<const T>(alive);
        }
        auto value = load_value(record_path, T::RECORD_TYPE);
        if (!value) return nullptr;
        std::shared_ptr<const T> made = T::from_record(*value);
        if (!made) return nullptr;
        std::lock_guard lock(_mutex);
        auto& slot = _cache[{key, typeid(T)}];
        // Another thread may have built it meanwhile: share the first one.
        if (auto alive = slot.lock()) return std::static_pointer_cast<const T>(alive);
        slot = made;
        return made;
    }

    // How many cached records are still alive (tests).
    int alive_count() const;

private:
    mutable std::mutex _mutex;
    std::filesystem::path _root = ".";
    std::map<std::pair<std::string, std::type_index>, std::weak_ptr<const void>> _cache;
};
