#include "platform/device/device_flags.h"

#include <charconv>
#include <cmath>

#include "platform/device/device.h"

namespace {
constexpr double MAX_INSET = 10000.0;

bool parse_insets(const std::string& text, std::array<double, 4>& out) {
    const char* p = text.data();
    const char* end = p + text.size();
    for (size_t i = 0; i < 4; ++i) {
        auto [next, ec] = std::from_chars(p, end, out[i]);
        if (ec != std::errc() || !std::isfinite(out[i]) || out[i] < 0 || out[i] > MAX_INSET) return false;
        p = next;
        if (i < 3) {
            if (p == end || *p != ',') return false;
            ++p;
        }
    }
    return p == end;
}
}  // namespace

DeviceFlags parse_device_flags(const std::vector<std::string>& args) {
    DeviceFlags flags;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a != "--data-dir" && a != "--safe-area") continue;
        if (i + 1 >= args.size()) {
            flags.errors.push_back(a + " needs a value.");
            break;
        }
        const std::string& value = args[++i];
        if (a == "--data-dir") {
            if (value.empty() || value.find('\0') != std::string::npos) {
                flags.errors.push_back("--data-dir needs a folder.");
                continue;
            }
            std::error_code ec;
            std::filesystem::path dir = std::filesystem::absolute(value, ec);
            flags.data_dir = (ec ? std::filesystem::path(value) : dir).lexically_normal();
        } else {
            std::array<double, 4> insets{};
            if (parse_insets(value, insets)) flags.safe_area = insets;
            else
                flags.errors.push_back("--safe-area needs four numbers L,T,R,B of at least 0 in layout units, not \"" +
                                       value.substr(0, 80) + "\".");
        }
    }
    return flags;
}

void apply_device_flags(const DeviceFlags& flags) {
    Device& device = Device::instance();
    if (flags.data_dir) device.set_user_data_dir(*flags.data_dir);
    if (flags.safe_area) device.set_safe_margins(*flags.safe_area);
}
