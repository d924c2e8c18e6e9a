/*
 * Brings the shared services up and down and drives their work in each frame. parse_options
 * gathers the settings, start applies them, and attach ties begin_frame and end_frame to the
 * tree's events and process phases until detach or stop.
 */
#include "platform/device/platform_services.h"

#include "platform/audio/audio_server.h"
#include "platform/device/device.h"
#include "platform/i18n/translation_server.h"
#include "platform/net/http_client.h"
#include "platform/res/resource_loader.h"
#include "platform/scene/scene_tree.h"

PlatformServices& PlatformServices::instance() {
    static PlatformServices services;
    return services;
}

ServicesOptions PlatformServices::parse_options(const std::vector<std::string>& args, bool headless) {
    ServicesOptions o;
    o.headless = headless;
    o.device = parse_device_flags(args);
    o.arguments = args;
    return o;
}

// Arguments and device flags go to Device first, so they are in place when the loader and audio
// start.
void PlatformServices::start(const ServicesOptions& options) {
    Device::instance().set_arguments(options.arguments);
    apply_device_flags(options.device);
    ResourceLoader::install_picture_loader();
    ResourceLoader::instance().set_finish_before_next_frame(options.headless);
    AudioServer::instance().start(options.headless ? AudioServer::Output::Loopback : AudioServer::Output::Device);
    // The host's language would make headless pictures differ between machines.
    if (options.headless) TranslationServer::instance().set_locale(TranslationServer::FALLBACK_LOCALE);
    _started = true;
}

void PlatformServices::attach(SceneTree& tree) {
    // Dropping the old connections first keeps a second attach from running the frame work twice,
    // and moves it over when the tree is another one.
    detach();
    _events = tree.events_phase.connect(sigc::mem_fun(*this, &PlatformServices::on_events));
    _process = tree.process_phase.connect(sigc::mem_fun(*this, &PlatformServices::on_process));
}

void PlatformServices::detach() {
    _events.disconnect();
    _process.disconnect();
}

// A loop that calls this by hand should not also be attached, or both polls run twice in a frame.
void PlatformServices::begin_frame() {
    ResourceLoader::instance().poll();
    HttpClient::instance().poll();
}

void PlatformServices::end_frame(double delta) { AudioServer::instance().process(delta); }

void PlatformServices::stop() {
    // The frame work is cut off before the services go down, so a later frame of the tree cannot
    // call into them.
    detach();
    AudioServer::instance().shutdown();
    ResourceLoader::instance().reset();
    _started = false;
}
