#pragma once
// A typed key-value store in one JSON file in the per-user data folder.
//
// The owner declares its keys by handing `configure` a map of defaults; the kind of each default
// (flag, integer, real, text, map, list) is the kind of its key. A file the store cannot read as a
// current save of that schema reads as the defaults, is reported on `load_failed` and is kept
// beside the file (".rejected", numbered when one exists) so nothing is destroyed unread. A file
// that cannot be read at all (no access, an I/O error, something other than a file), or that
// cannot be kept aside, is never replaced while the store lives: the first refused write is
// reported and the next start reads it again.
// Writes are atomic: a failed write leaves the last good file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/name.h"
#include "platform/core/signal.h"
#include "platform/core/value.h"

class KWSaveStore : public Trackable {
public:
    using Values = std::map<Name, Value>;

    // The largest file read, and so the largest the store writes.
    static constexpr std::size_t MAX_SAVE_BYTES = 1 << 20;

    KWSaveStore() = default;

    // `path` is relative to the per-user data folder (optionally written "user://name"), or an
    // absolute path inside it. False, with nothing set up, for any other path or a version below 1.
    // A second configure starts over on the new path and schema.
    bool configure(std::string_view path, int64_t schema_version, Values defaults);

    // Reads the file, holds what it read and answers every declared key's value.
    Values load_values();
    // The held value of a declared key; the fallback for any other key.
    Value get_value(Name key, const Value& fallback = Value()) const;
    Values get_values() const;
    // Holds the value when the key is declared and the value has its kind (a whole number is taken
    // for a real key). Announces `value_changed` only on a real change. Does not write the file.
    bool set_value(Name key, const Value& value);
    // Writes every declared key at once; true and `saved`, or false and `save_failed`.
    bool save_values();
    // Every declared key holds its default again (announced per key that changed); not written.
    void reset_to_defaults();

    // A read-only store never writes, renames or copies its file: for early readers of a file that
    // another store owns. Off by default.
    void set_read_only(bool read_only) { _read_only = read_only; }
    bool is_read_only() const { return _read_only; }

    bool is_configured() const { return _configured; }
    const std::filesystem::path& get_path() const { return _path; }
    int64_t get_schema_version() const { return _schema_version; }
    const Values& get_defaults() const { return _defaults; }

    // The file a store path names, or nothing when it does not lie inside the per-user data folder.
    static std::optional<std::filesystem::path> resolve_path(std::string_view path);
    // Defaults from a JSON object (a game's save defaults); members become interned keys.
    static Values values_from_object(const Value& object);

    Signal<> saved;
    Signal<const std::string&> save_failed;
    Signal<const std::string&> load_failed;
    Signal<Name, const Value&> value_changed;

private:
    struct Kept {
        bool safe = false;  // the file's bytes survive the next write
        std::string message;
    };
    Kept _keep_aside(const std::string& data, bool move);
    // Marks the file as one no write may replace; answers the sentence that says so.
    std::string _keep_as_is();

    bool _configured = false;
    bool _read_only = false;
    std::filesystem::path _path;
    int64_t _schema_version = 1;
    Values _defaults;
    Values _values;
    std::string _kept_as_is;  // why the file is not to be replaced; empty when writes may go ahead
    bool _refusal_told = false;
};
