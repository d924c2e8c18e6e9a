/*
 * Turns the project record into an AppProject and picks the boot splash for a configuration, with
 * the record's picture and the configuration's ground.
 */
#include "app/scripts/app_project.h"

#include "addons/keelwork/opening/kw_producer_logo.h"
#include "app/scripts/app_config.h"
#include "app/scripts/app_record_reader.h"
#include "platform/core/records.h"

std::shared_ptr<AppProject> AppProject::from_record(const Value& record) {
    AppRecordReader r(record, RECORD_TYPE);
    auto p = std::make_shared<AppProject>();
    // Each member's initial value is passed as its fallback, so the defaults stand in the class
    // alone: a record without a ground colour keeps opaque black.
    p->name = r.text("name", p->name);
    p->main_scene = r.text("main_scene", p->main_scene);
    p->window_icon = r.text("window_icon", p->window_icon);
    p->boot_splash_show_image = r.flag("boot_splash_show_image", p->boot_splash_show_image);
    p->boot_splash_image = r.text("boot_splash_image", p->boot_splash_image);
    p->boot_splash_bg_color = r.colour("boot_splash_bg_color", p->boot_splash_bg_color);
    return p;
}

AppBootSplashLook AppProject::boot_splash_for(const AppConfig* config) const {
    AppBootSplashLook look;
    // No configuration at all is treated like one without a launch icon.
    if (!config || config->launch_icon.is_null()) {
        look.ground = KWProducerLogo::DEFAULT_BACKDROP;
        return look;
    }
    look.ground = config->launch_ground;
    // With the flag off the image stays empty, and the splash is its ground alone.
    if (boot_splash_show_image) look.image = boot_splash_image;
    return look;
}

std::shared_ptr<const AppProject> load_app_project(std::string_view record_path) {
    return RecordLoader::instance().load<AppProject>(record_path);
}
