#pragma once
// The project record: what the platform does before the app's first screen runs. It names that
// screen, the window's icon and the boot splash (a picture, whether it is shown, and its ground
// colour), drawn as the app's first frame.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/geometry.h"
#include "platform/core/value.h"

class AppConfig;

// What the boot splash shows: its ground and, when `image` is set, that picture fitted to the
// screen's shorter side with its aspect kept.
struct AppBootSplashLook {
    std::string image;
    Color ground{0, 0, 0, 1};
};

class AppProject {
public:
    static constexpr const char* RECORD_TYPE = "app_project";

    std::string name;
    std::string main_scene;
    std::string window_icon;
    bool boot_splash_show_image = false;
    std::string boot_splash_image;
    Color boot_splash_bg_color{0, 0, 0, 1};

    // The boot splash an app of this configuration shows. With a launch icon it is the record's
    // own picture on the configuration's launch ground, where the splash handoff takes over
    // without a join. Without one no picture is shown (nothing of the platform's may stand in
    // front of the producer card) and the ground is the producer card's.
    AppBootSplashLook boot_splash_for(const AppConfig* config) const;

    static std::shared_ptr<AppProject> from_record(const Value& record);
};

inline constexpr const char* APP_PROJECT_RECORD = "app/project";

// The project record by path under the data root; none, with a warning, when it is missing or
// not an "app_project".
std::shared_ptr<const AppProject> load_app_project(std::string_view record_path);
