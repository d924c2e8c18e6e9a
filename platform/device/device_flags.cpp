/*
 * Turns the two device flags of the command line into values, in separate steps that share
 * read_flag. parse_device_flags walks the arguments and collects values and error sentences
 * without touching any service; apply_device_flags then hands the values that were given to
 * Device. register_device_flags puts the same reader behind the runner's registry, so a bad value
 * gets the same sentence on both paths.
 */
#include "platform/device/device_flags.h"

#include <charconv>
#include <cmath>

#include "platform/device/device.h"
#include "platform/input/flag_registry.h"

namespace {
constexpr double MAX_INSET = 10000.0;

// Takes exactly four numbers split by single commas: "0,24,0,16" is read, while "0,24,0",
// "0,24,0,16," and "0, 24,0,16" are refused, as from_chars skips no spaces. `out` may be partly
// written when the answer is false.
bool parse_insets(const std::string& text, std::array<double, 4>& out) {
    const char* p = text.data();
    const char* end = p + text.size();
    for (size_t i = 0; i < 4; ++i) {
        auto [next, ec] = std::from_chars(p, end, out[i]);
        // from_chars also reads "inf" and "nan"; NaN would slip through both range comparisons, so
        // the finite test is needed.
        if (ec != std::errc() || !std::isfinite(out[i]) || out[i] < 0 || out[i] > MAX_INSET) return false;
        p = next;
        if (i < 3) {
            if (p == end || *p != ',') return false;
            ++p;
        }
    }
    return p == end;
}

constexpr const char* DATA_DIR_FLAG = "--data-dir";
constexpr const char* SAFE_AREA_FLAG = "--safe-area";

// Reads one flag's value into `flags`; answers the error sentence, or "" when it was read.
std::string read_flag(const std::string& name, const std::string& value, DeviceFlags& flags) {
    if (name == DATA_DIR_FLAG) {
        if (value.empty() || value.find('\0') != std::string::npos) return "--data-dir needs a folder.";
        std::error_code ec;
        // Made absolute now, so a later change of the working directory does not move the folder;
        // if that fails, the value is kept as typed.
        std::filesystem::path dir = std::filesystem::absolute(value, ec);
        flags.data_dir = (ec ? std::filesystem::path(value) : dir).lexically_normal();
        return {};
    }
    std::array<double, 4> insets{};
    if (!parse_insets(value, insets))
        return "--safe-area needs four numbers L,T,R,B of at least 0 in layout units, not \"" + value.substr(0, 80) +
               "\".";
    // Set only once all four numbers are read, so a bad repeat leaves an earlier good value in
    // place.
    flags.safe_area = insets;
    return {};
}
}  // namespace

DeviceFlags parse_device_flags(const std::vector<std::string>& args) {
    DeviceFlags flags;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a != DATA_DIR_FLAG && a != SAFE_AREA_FLAG) continue;
        if (i + 1 >= args.size()) {
            flags.errors.push_back(a + " needs a value.");
            break;
        }
        // The next argument is consumed whatever it looks like: "--data-dir --safe-area" names a
        // folder called "--safe-area". The last good value of a repeated flag wins.
        if (std::string error = read_flag(a, args[++i], flags); !error.empty()) flags.errors.push_back(error);
    }
    return flags;
}

void register_device_flags() {
    FlagRegistry& registry = FlagRegistry::instance();
    const struct {
        const char* name;
        const char* help;
    } owned[] = {
        {DATA_DIR_FLAG, "DIR  the folder the player's settings and progress are kept in"},
        {SAFE_AREA_FLAG, "L,T,R,B  safe-area insets in layout units, as a phone's notch and home bar leave"},
    };
    for (const auto& flag : owned) {
        if (registry.has(flag.name)) continue;
        // The runner's parser checks the value here; the services read it from the arguments.
        std::string name = flag.name;
        // The check outlives this loop, so it holds its own copy of the name.
        registry.add(name, true, [name](const std::string& value) {
            DeviceFlags unused;
            return read_flag(name, value, unused);
        }, flag.help);
    }
}

void apply_device_flags(const DeviceFlags& flags) {
    Device& device = Device::instance();
    if (flags.data_dir) device.set_user_data_dir(*flags.data_dir);
    if (flags.safe_area) device.set_safe_margins(*flags.safe_area);
}
