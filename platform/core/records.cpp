/*
 * Turns a record path into a checked JSON object: the path is resolved under the data root, then
 * the file is read, parsed and matched against the wanted type, and the first failing step logs a
 * warning and gives null. The typed load in the header builds on this and fills the cache of weak
 * pointers. One mutex guards both the root and the cache.
 */
#include "platform/core/records.h"

#include "platform/core/files.h"
#include "platform/core/json.h"
#include "platform/core/log.h"

RecordLoader& RecordLoader::instance() {
    static RecordLoader loader;
    return loader;
}

void RecordLoader::set_data_root(const std::filesystem::path& root) {
    std::lock_guard lock(_mutex);
    _root = root;
    // Cache keys hold the record path without the root, so an old entry would otherwise answer for
    // a file under the new root.
    _cache.clear();
}

std::filesystem::path RecordLoader::data_root() const {
    std::lock_guard lock(_mutex);
    return _root;
}

std::optional<std::filesystem::path> RecordLoader::resolve(std::string_view record_path) const {
    // data_root() takes the mutex, which is not recursive, so this must not be called with it
    // held.
    auto file = contained_path(data_root(), std::string(record_path) + ".json");
    return file;
}

std::shared_ptr<const Value> RecordLoader::load_value(std::string_view record_path, std::string_view type) {
    auto file = resolve(record_path);
    if (!file) {
        log_warning("The record path \"%.*s\" lies outside the data folder; it is not loaded.",
                    static_cast<int>(record_path.size()), record_path.data());
        return nullptr;
    }
    return load_value_from_file(*file, type);
}

std::shared_ptr<const Value> RecordLoader::load_value_from_file(const std::filesystem::path& file,
                                                                std::string_view type) {
    auto read = read_file(file, MAX_RECORD_BYTES);
    if (!read.ok) {
        log_warning("The record %s could not be loaded: %s", file.c_str(), read.error.c_str());
        return nullptr;
    }
    auto parsed = parse_json(read.data);
    if (!parsed.value) {
        log_warning("The record %s could not be loaded: %s", file.c_str(), parsed.error.c_str());
        return nullptr;
    }
    if (!parsed.value->is_object()) {
        log_warning("The record %s is not a JSON object; it is not loaded.", file.c_str());
        return nullptr;
    }
    // A missing or non-string type reads as empty text and fails the comparison for any non-empty
    // type.
    std::string found = read_string(*parsed.value, "type", "");
    if (found != type) {
        log_warning("The record %s is of type \"%s\", not \"%.*s\"; it is not loaded.", file.c_str(),
                    found.c_str(), static_cast<int>(type.size()), type.data());
        return nullptr;
    }
    return std::make_shared<const Value>(std::move(*parsed.value));
}

int RecordLoader::alive_count() const {
    std::lock_guard lock(_mutex);
    int n = 0;
    for (const auto& [key, weak] : _cache)
        if (!weak.expired()) ++n;
    return n;
}
