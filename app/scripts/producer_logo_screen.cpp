/*
 * Runs the opening as a chain of steps, each started by the end of the one before. `_ready`
 * requests the shell preload first, then takes one of three ways: straight to the hand-over, the
 * icon handoff, or the card at once. The handoff's `finished` signal starts the card, and the
 * card's own `finished` signal replaces this screen with the loading scene. The configuration is
 * read during these steps, so it has to be set before the screen enters the tree.
 */
#include "app/scripts/producer_logo_screen.h"

#include "addons/keelwork/opening/kw_producer_logo.h"
#include "addons/keelwork/opening/kw_splash_handoff.h"
#include "app/scripts/app_boot.h"
#include "app/scripts/app_config.h"
#include "app/scripts/app_scene_preloader.h"
#include "app/scripts/app_settings.h"
#include "platform/core/log.h"
#include "platform/res/resource_loader.h"
#include "platform/scene/scene_registry.h"
#include "platform/scene/scene_tree.h"

ProducerLogoScreen::ProducerLogoScreen(std::string name) : Control(std::move(name)) {
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    set_mouse_filter(MouseFilter::Ignore);
}

ProducerLogoScreen::~ProducerLogoScreen() = default;

KWSplashHandoff* ProducerLogoScreen::get_handoff() const { return _handoff.get(); }
KWProducerLogo* ProducerLogoScreen::get_card() const { return _card.get(); }

void ProducerLogoScreen::_ready() {
    Control::_ready();
    // Without this guard a second `_ready` would request the preload again and start another
    // handoff.
    if (_started) return;
    _started = true;
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    // The shell's load overlaps the whole opening; the loading screen takes it.
    if (AppScenePreloader::request_scene(SHELL_SCENE_PATH) != ResourceLoader::OK)
        log_warning("Could not start the app shell preload during producer branding.");
    if (_config && !_config->show_producer_logo) {
        // Deferred because changing the scene here would replace this screen while its own
        // `_ready` is still running.
        call_deferred([this] { _hand_over(); });
        return;
    }
    if (_config && !_config->launch_icon.is_null()) {
        auto handoff = std::make_unique<KWSplashHandoff>("SplashHandoff");
        handoff->set_icon(_config->launch_icon);
        handoff->set_ground(_config->launch_ground);
        // The card gets no backdrop from this class, so the handoff ends on the card's default and
        // the ground does not jump between the two.
        handoff->set_settles_to(KWProducerLogo::DEFAULT_BACKDROP);
        handoff->finished.connect(sigc::mem_fun(*this, &ProducerLogoScreen::_on_handoff_finished));
        _handoff = add(std::move(handoff));
        return;
    }
    _start_card();
}

void ProducerLogoScreen::_on_handoff_finished() {
    // It is announcing right now: it goes at the end of the frame, the card comes at once.
    if (KWSplashHandoff* handoff = _handoff.get()) handoff->queue_free();
    // The node lives until the end of the frame, but clearing the handle makes `get_handoff`
    // return null from here on.
    _handoff = {};
    _start_card();
}

void ProducerLogoScreen::_start_card() {
    if (_card.get()) return;
    auto card = std::make_unique<KWProducerLogo>("ProducerLogo");
    card->set_logo(Picture::load(PRODUCER_LOGO));
    card->set_producer_name_key(PRODUCER_NAME_KEY);
    card->set_producer_subtitle_key(PRODUCER_SUBTITLE_KEY);
    card->set_jingle(ResourceLoader::instance().load_sound(PRODUCER_JINGLE));
    // Without a configuration there is no save path to read, so the card keeps its own motion and
    // volume settings.
    if (_config) {
        // No shell exists yet: the stored preferences are read straight from the settings file.
        card->set_motion_reduced(AppSettings::read_reduced_motion(_config->save_path, _config->save_schema_version));
        card->set_jingle_volume(
            KWProducerLogo::read_stored_music_volume(_config->save_path, _config->save_schema_version,
                                                     AppSettings::KEY_MUSIC_VOLUME, AppSettings::DEFAULT_MUSIC_VOLUME));
    }
    card->finished.connect(sigc::mem_fun(*this, &ProducerLogoScreen::_hand_over));
    _card = add(std::move(card));
}

void ProducerLogoScreen::_hand_over() {
    // The skipped card and the finished card both end here; the flag lets just the first call
    // change the scene.
    if (_handed_over) return;
    _handed_over = true;
    SceneTree* t = tree();
    if (!t) return;
    if (std::unique_ptr<Node> loading = SceneRegistry::instance().instantiate(LOADING_SCENE_PATH))
        t->change_scene(std::move(loading));
}

std::unique_ptr<ProducerLogoScreen> ProducerLogoScreen::build() {
    auto screen = std::make_unique<ProducerLogoScreen>();
    screen->set_config(AppBoot::app_config());
    return screen;
}

void ProducerLogoScreen::register_scene() {
    SceneRegistry::instance().register_scene(
        SCENE_PATH, [] { return std::unique_ptr<Node>(build()); }, {PRODUCER_LOGO, PRODUCER_JINGLE});
}
