/*
 * Keeps a fixed set of typed values in memory and exchanges them with one JSON file. configure
 * comes first, and its defaults decide which keys exist and what kind each takes; load_values lays
 * the file's values over them, set_value changes memory only, and save_values writes the whole
 * set. Load before the first save, which would otherwise replace the file with the defaults.
 * Content that cannot be used is set aside under another name, and if that fails _kept_as_is
 * blocks saving until the next load or configure.
 */
#include "addons/keelwork/services/kw_save_store.h"

#include <cerrno>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/json.h"
#include "platform/device/device.h"

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view USER_SCHEME = "user://";
constexpr int MAX_KEPT_FILES = 100;
// The document wraps every value in two objects, and the parser refuses what lies deeper.
constexpr int MAX_STORED_DEPTH = MAX_VALUE_DEPTH - 2;

enum class Kind { Null, Flag, Integer, Real, Text, Map, List };

// Signed and unsigned count as one kind, because the JSON parser stores a plain 5 as unsigned
// while code usually supplies it signed.
Kind kind_of(const Value& v) {
    switch (v.type()) {
    case Value::value_t::boolean: return Kind::Flag;
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned: return Kind::Integer;
    case Value::value_t::number_float: return Kind::Real;
    case Value::value_t::string: return Kind::Text;
    case Value::value_t::object: return Kind::Map;
    case Value::value_t::array: return Kind::List;
    default: return Kind::Null;
    }
}

// An unsigned value above the int64_t maximum gives nothing, since the cast would turn it
// negative.
std::optional<int64_t> exact_integer(const Value& v) {
    if (v.is_number_integer() && !v.is_number_unsigned()) return v.get<int64_t>();
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    return std::nullopt;
}

// The value in the key's kind, or nothing. Reading a file also takes a whole real for an integer.
std::optional<Value> as_kind(Kind kind, const Value& v, bool whole_reals_are_integers) {
    switch (kind) {
    case Kind::Flag:
        if (v.is_boolean()) return v;
        break;
    case Kind::Integer:
        if (auto i = exact_integer(v)) return Value(*i);
        // For an integer key, 3.0 in a file is taken as 3, while set_value refuses it; 3.5 is
        // refused by both.
        if (whole_reals_are_integers && v.is_number_float() && is_whole(v)) return Value(read_int(v, 0));
        break;
    case Kind::Real:
        // An integer given for a real key is converted, so 2 is held as 2.0 and the key keeps its
        // kind.
        if (is_number(v)) return Value(read_real(v, 0.0));
        break;
    case Kind::Text:
        if (v.is_string()) return v;
        break;
    case Kind::Map:
        if (v.is_object()) return v;
        break;
    case Kind::List:
        if (v.is_array()) return v;
        break;
    case Kind::Null:
        if (v.is_null()) return v;
        break;
    }
    return std::nullopt;
}

// Whether the file can hold the value and give the same value back: finite numbers, valid UTF-8
// and nesting the parser accepts.
bool storable(const Value& v, int depth) {
    switch (v.type()) {
    // JSON has no form for NaN or infinity, so such a number could not come back as it was.
    case Value::value_t::number_float: return std::isfinite(v.get<double>());
    case Value::value_t::string: return is_valid_utf8(v.get_ref<const std::string&>());
    case Value::value_t::binary:
    case Value::value_t::discarded: return false;
    case Value::value_t::array:
        // The depth counts the containers around this value: a list inside a map arrives with 1
        // and makes level 2.
        if (depth + 1 > MAX_STORED_DEPTH) return false;
        for (const auto& e : v)
            if (!storable(e, depth + 1)) return false;
        return true;
    case Value::value_t::object:
        if (depth + 1 > MAX_STORED_DEPTH) return false;
        for (const auto& [k, e] : v.items())
            if (!is_valid_utf8(k) || !storable(e, depth + 1)) return false;
        return true;
    default: return true;
    }
}

fs::path kept_name(const fs::path& path, int index) {
    fs::path p = path;
    // Added behind the full name, extension included: save.json gives save.json.rejected for index
    // 0 and save.json.rejected.2 for index 2.
    p += index == 0 ? std::string(".rejected") : ".rejected." + std::to_string(index);
    return p;
}

// Whether anything (or, asked so, a regular file) stands at the path. Undecidable counts as yes,
// so a file that may hold the player's progress is never taken for absent.
bool stands_at(const fs::path& path, bool regular_only = false) {
    struct stat st {};
    // lstat looks at a link itself, so even a link to nothing counts as something standing there.
    // With regular_only the doubt goes the other way, and an error counts as no.
    if (::lstat(path.c_str(), &st) != 0) return errno != ENOENT && errno != ENOTDIR && !regular_only;
    if (!regular_only) return true;
    // Here the link is followed and st is filled again from its target, so a link to a regular
    // file passes.
    if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0) return false;
    return S_ISREG(st.st_mode);
}

std::string join_keys(const std::vector<Name>& keys) {
    std::string out;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i) out += ", ";
        out += "\"" + keys[i].str() + "\"";
    }
    return out;
}

}  // namespace

std::optional<fs::path> KWSaveStore::resolve_path(std::string_view path) {
    fs::path root = Device::instance().user_data_dir();
    if (root.empty()) return std::nullopt;
    root = root.lexically_normal();
    // Normalising keeps the final slash of "/data/app/", which leaves an empty last part; without
    // this step the comparison with root below would miss.
    if (!root.has_filename()) root = root.parent_path();  // a trailing separator

    std::optional<fs::path> resolved;
    if (path.substr(0, USER_SCHEME.size()) == USER_SCHEME) {
        resolved = contained_path(root, path.substr(USER_SCHEME.size()));
    } else if (path.find("://") != std::string_view::npos) {
        return std::nullopt;  // packaged resources and every other scheme
    } else if (fs::path p(path); p.is_absolute()) {
        // System calls stop reading at a zero byte, so the file opened would not be the path
        // checked here.
        if (path.find('\0') != std::string_view::npos) return std::nullopt;
        p = p.lexically_normal();
        if (path_is_inside(root, p)) resolved = p;
    } else {
        resolved = contained_path(root, path);
    }
    if (!resolved || !resolved->has_filename() || *resolved == root) return std::nullopt;
    auto name = resolved->filename();
    if (name == "." || name == "..") return std::nullopt;
    return resolved;
}

KWSaveStore::Values KWSaveStore::values_from_object(const Value& object) {
    Values out;
    if (!object.is_object()) return out;
    for (const auto& [k, v] : object.items()) out[Name(k)] = v;
    return out;
}

bool KWSaveStore::configure(std::string_view path, int64_t schema_version, Values defaults) {
    // Everything that can fail is checked before the first member changes, so a refused call
    // leaves the earlier configuration working.
    if (schema_version < 1) return false;
    auto resolved = resolve_path(path);
    if (!resolved) return false;
    _path = std::move(*resolved);
    _schema_version = schema_version;
    _defaults = std::move(defaults);
    _values = _defaults;
    _kept_as_is.clear();
    _refusal_told = false;
    _configured = true;
    return true;
}

KWSaveStore::Values KWSaveStore::load_values() {
    if (!_configured) return {};
    // Starting from the defaults means every early return below still hands back a complete set.
    _values = _defaults;
    _kept_as_is.clear();
    _refusal_told = false;

    auto read = read_file(_path, MAX_SAVE_BYTES);
    if (read.missing) return _values;  // the ordinary first start

    const std::string file = _path.string();
    // Gives up on the content: the file is moved aside, which frees the path for the next save,
    // or, if it cannot be moved, saving is blocked. The data argument stays empty because a move
    // does not use it.
    auto reject = [&](const std::string& why) {
        std::string message = "The save file " + file + " " + why;
        Kept kept = _keep_aside({}, /*move=*/true);
        if (!kept.message.empty()) message += " " + kept.message;
        if (!kept.safe) message += _keep_as_is();
        load_failed.emit(message);
        return _values;
    };

    if (read.too_large)
        return reject("is larger than " + std::to_string(MAX_SAVE_BYTES) + " bytes and was not read.");
    if (!read.ok) {
        // Unreadable (no access, an I/O error, a folder or a pipe where the file should be): what
        // stands there may be the player's whole progress, so nothing replaces it in this run.
        std::string message = "The save file " + file + " could not be read: " + read.error;
        // If nothing stands at the path there is nothing to protect, and saving stays allowed.
        if (stands_at(_path)) message += _keep_as_is();
        load_failed.emit(message);
        return _values;
    }
    if (read.data.empty()) return reject("is empty.");

    auto parsed = parse_json(read.data);
    if (!parsed.value) return reject("is not valid JSON: " + parsed.error);
    const Value& doc = *parsed.value;
    if (!doc.is_object()) return reject("does not hold a JSON object.");

    const Value& version = member(doc, "schema_version");
    if (!is_whole(version)) return reject("has no whole \"schema_version\".");
    // An older and a newer version are treated alike: no conversion is tried, and the file is
    // moved aside.
    if (int64_t v = read_int(version, 0); v != _schema_version)
        return reject("has schema version " + std::to_string(v) + ", not " + std::to_string(_schema_version) +
                      ".");
    const Value& stored = member(doc, "values");
    if (!stored.is_object()) return reject("has no \"values\" object.");

    std::vector<Name> refused;
    // The walk goes over the known keys, not the file's. A key missing from the file keeps its
    // default; one the defaults do not name is ignored, and the next save leaves it out.
    for (auto& [key, held] : _values) {
        if (!has_member(stored, key.str())) continue;
        // The default sets the kind: with a default of 0, a stored 7 or 7.0 is taken and "7" is
        // refused. Both maps hold the same keys, so this lookup adds no entry to _defaults.
        auto read_value = as_kind(kind_of(_defaults[key]), member(stored, key.str()), true);
        if (read_value) held = std::move(*read_value);
        else refused.push_back(key);
    }
    if (!refused.empty()) {
        // The file stays in place for the keys it gave; a copy keeps what the next write replaces.
        std::string message = "The save file " + file + " holds a value of the wrong kind for " +
                              join_keys(refused) + "; each of them takes its default.";
        Kept kept = _keep_aside(read.data, /*move=*/false);
        if (!kept.message.empty()) message += " " + kept.message;
        if (!kept.safe) message += _keep_as_is();
        load_failed.emit(message);
    }
    return _values;
}

// The returned sentence is for the caller's message; the assignment is what makes save_values
// refuse, which tests this text for being non-empty.
std::string KWSaveStore::_keep_as_is() {
    _kept_as_is = "it could not be read or kept aside when it was loaded";
    return " It is left as it is: nothing replaces it while the app runs.";
}

KWSaveStore::Kept KWSaveStore::_keep_aside(const std::string& data, bool move) {
    // A read-only store never replaces the file, so it counts as kept without any copy, and there
    // is nothing to add to the message.
    if (_read_only) return {true, {}};
    std::error_code ec;
    int newest = -1, free_slot = -1;
    // The scan stops at the first unused name. With .rejected and .rejected.1 present, newest is 1
    // and the free slot is 2; if all the names are taken, free_slot stays -1.
    for (int i = 0; i < MAX_KEPT_FILES; ++i) {
        if (fs::exists(kept_name(_path, i), ec)) {
            newest = i;
        } else {
            free_slot = i;
            break;
        }
    }
    // A file with a wrong value stays in place, so each start before the next save would copy it
    // again. Comparing it with the newest copy prevents that.
    if (!move && newest >= 0) {
        auto previous = read_file(kept_name(_path, newest), MAX_SAVE_BYTES);
        if (previous.ok && previous.data == data)
            return {true, "It is already kept as " + kept_name(_path, newest).string() + "."};
    }
    if (free_slot < 0)
        return {false, "It could not be kept aside: " + std::to_string(MAX_KEPT_FILES) + " copies exist."};
    fs::path target = kept_name(_path, free_slot);
    if (move) {
        // A rename may replace an existing target, which is why the name has to come from the free
        // slot.
        fs::rename(_path, target, ec);
        if (ec) return {false, "It could not be kept aside: " + ec.message() + "."};
    } else {
        auto written = atomic_write_file(target, data);
        if (!written.ok) return {false, "It could not be kept aside: " + written.error + "."};
    }
    return {true, "It was kept as " + target.string() + "."};
}

Value KWSaveStore::get_value(Name key, const Value& fallback) const {
    // The fallback serves only an unknown key or an unconfigured store; a known key returns what
    // it holds, even a null.
    if (_configured)
        if (auto it = _values.find(key); it != _values.end()) return it->second;
    return fallback;
}

KWSaveStore::Values KWSaveStore::get_values() const { return _configured ? _values : Values{}; }

bool KWSaveStore::set_value(Name key, const Value& value) {
    if (!_configured) return false;
    auto it = _values.find(key);
    if (it == _values.end()) return false;
    auto accepted = as_kind(kind_of(_defaults[key]), value, false);
    if (!accepted || !storable(*accepted, 0)) return false;
    // An equal value is a success without a signal, so value_changed always means a real change.
    if (it->second == *accepted) return true;
    it->second = *accepted;
    // Emitted after the value is stored, so a handler that reads the key gets the new one. The
    // file is untouched until save_values runs.
    value_changed.emit(key, *accepted);
    return true;
}

bool KWSaveStore::save_values() {
    if (!_configured) return false;
    const std::string file = _path.string();
    if (_read_only) {
        save_failed.emit("The save file " + file + " is open read-only; nothing was written.");
        return false;
    }
    if (!_kept_as_is.empty()) {
        // Told once: the game writes every few seconds, and each refusal is the same.
        if (!_refusal_told)
            save_failed.emit("The save file " + file + " is not replaced while the app runs, since " + _kept_as_is +
                             "; nothing was written, and the next start reads it again.");
        _refusal_told = true;
        return false;
    }
    // Says what stands at the path after a refusal: the last file, or nothing at all.
    auto outcome = [this] {
        return stands_at(_path, /*regular_only=*/true) ? std::string("the last file was kept.")
                                                       : std::string("nothing was saved.");
    };
    Value values = Value::object();
    for (const auto& [key, held] : _values) values[key.str()] = held;
    Value doc = {{"schema_version", _schema_version}, {"values", std::move(values)}};
    // set_value has already measured what it let in, but the defaults arrive through configure
    // unmeasured, so the whole document is checked before writing.
    if (value_depth(doc) > MAX_VALUE_DEPTH) {
        save_failed.emit("The save file " + file + " would nest deeper than " + std::to_string(MAX_VALUE_DEPTH) +
                         " levels; " + outcome());
        return false;
    }
    std::string text = dump_json(doc, 1);
    text += '\n';
    // This is the limit load_values reads with; a larger file would be written now and turned away
    // at the next start.
    if (text.size() > MAX_SAVE_BYTES) {
        save_failed.emit("The save file " + file + " would take " + std::to_string(text.size()) +
                         " bytes, more than the " + std::to_string(MAX_SAVE_BYTES) +
                         " it can be read back with; " + outcome());
        return false;
    }
    // Memory keeps its values if the write fails, so a later call can try again.
    auto written = atomic_write_file(_path, text);
    if (!written.ok) {
        save_failed.emit("The save file " + file + " could not be written (" + written.error + "); " + outcome());
        return false;
    }
    saved.emit();
    return true;
}

void KWSaveStore::reset_to_defaults() {
    if (!_configured) return;
    // The changes are gathered first and announced after the loop, so handlers see the finished
    // reset, and one that calls back into the store cannot disturb the walk over _values.
    std::vector<std::pair<Name, Value>> changed;
    for (auto& [key, held] : _values) {
        const Value& d = _defaults[key];
        if (held != d) {
            held = d;
            changed.emplace_back(key, d);
        }
    }
    for (const auto& [key, v] : changed) value_changed.emit(key, v);
}
