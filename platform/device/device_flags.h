#pragma once
// The command-line flags of the device services: --data-dir DIR (the user data folder) and
// --safe-area L,T,R,B (desktop safe-area insets in layout units). Other arguments are left for
// other parsers.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct DeviceFlags {
    std::optional<std::filesystem::path> data_dir;
    std::optional<std::array<double, 4>> safe_area;
    std::vector<std::string> errors;  // one sentence per unreadable flag
};

DeviceFlags parse_device_flags(const std::vector<std::string>& args);
// Lists both flags in the runner's FlagRegistry (once), with their help, so that its parser knows
// them and names a bad value; the values reach the services through parse_device_flags.
void register_device_flags();
// Hands the flags that were given to Device::instance().
void apply_device_flags(const DeviceFlags& flags);
