#include "app/scripts/services/app_version_check.h"

#include <algorithm>
#include <cmath>

AppVersionCheck::AppVersionCheck(std::string name) : Node(std::move(name)) {}

void AppVersionCheck::set_timeout_seconds(double seconds) {
    if (std::isfinite(seconds)) _timeout_seconds = std::clamp(seconds, 1.0, 60.0);
}

bool AppVersionCheck::check() {
    // The request itself comes with the update notice; until then nothing goes out.
    return false;
}

std::string AppVersionCheck::get_current_version() {
#ifdef WM_VERSION
    return WM_VERSION;
#else
    return {};
#endif
}
