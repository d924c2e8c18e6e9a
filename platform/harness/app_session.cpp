/*
 * Runs one session of the app, from the argument list to the exit code. boot() builds the layers
 * in the order they depend on each other and stops at the first failure with an exit code set;
 * run() then calls step() until the runner reports the end. In each frame the runner's signals
 * call back into the session: at the start to play script commands, at the end to write the
 * screenshots and dumps due. Pointer, wheel and text input goes straight into the shared
 * InputQueue, while keys and window changes are fed to the runner as SDL events, so they need the
 * runner that boot() makes.
 */
#include "platform/harness/app_session.h"

#include <SDL.h>

#include <cstdio>

#include "platform/core/files.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/core/records.h"
#include "platform/device/device.h"
#include "platform/device/device_flags.h"
#include "platform/device/platform_services.h"
#include "platform/i18n/translation_server.h"
#include "platform/harness/gallery_scene.h"
#include "platform/harness/tree_dump.h"
#include "platform/input/input_queue.h"
#include "platform/render/compositor.h"
#include "platform/render/drawing_test_scene.h"
#include "platform/render/font_system.h"
#include "platform/render/image.h"
#include "platform/scene/scene_registry.h"
#include "platform/ui/control.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_translator.h"

namespace {
// The hook sits in a function-local static, constructed on first use, so it can be set even while
// other globals are still being initialised. It belongs to the process, not to one session.
AppSession::MountHook& default_mount() {
    static AppSession::MountHook hook;
    return hook;
}
}  // namespace

AppSession::AppSession() = default;

// Also runs after a boot that stopped halfway, so the tree may be null here and the services may
// never have started.
AppSession::~AppSession() {
    // The scene goes before the UI root and the compositor that hold its layers.
    if (_tree) _tree->set_current_scene(nullptr);
    // The services stop once the scene is gone but while the tree they were attached to still
    // exists.
    if (_services_started) PlatformServices::instance().stop();
    // Left to themselves the members would go in reverse order of declaration, which drops the
    // compositor before the tree. The runner goes last because the compositor was built on its
    // renderer.
    _ui.reset();
    _tree.reset();
    _compositor.reset();
    _runner.reset();
}

void AppSession::register_service_flags() { register_device_flags(); }

// Locks the folder this run will write to: the one from the services' options if set, otherwise
// the device's default. Only a lock held by another copy stops the boot; any other failure is
// logged and the app runs without the lock.
bool AppSession::hold_data_folder(const ServicesOptions& services) {
    // Two copies writing one settings file would each undo the other's progress.
    const std::filesystem::path dir =
        services.device.data_dir ? *services.device.data_dir : Device::instance().user_data_dir();
    _data_folder = FolderLock::acquire(dir);
    switch (_data_folder.state()) {
    case FolderLock::State::Held:
        // No other copy writes now, so what a killed run left half-written can go.
        remove_write_leftovers(dir);
        return true;
    case FolderLock::State::HeldElsewhere:
        log_error("Another copy of the app is running on the data folder %s; this one does not start, so that "
                  "copy's progress is not overwritten.",
                  dir.c_str());
        return false;
    default:
        // Without the folder the app still runs; its saves say what became of them.
        log_warning("The data folder could not be held for this copy of the app: %s",
                    _data_folder.error().c_str());
        return true;
    }
}

void AppSession::connect_translator() {
    // Text controls translate through the translation service and follow its language and its
    // tables (a key composed before its table came shows as itself until then); text is
    // shaped for that language too (line breaks, font fallback), set before the controls compose
    // again so that their new layouts take it.
    static bool translator_connected = false;
    // The server, translator and font system are singletons that outlive a session. Without the
    // static flag, a second session in the same process would connect again and each locale change
    // would be handled twice.
    TranslationServer& server = TranslationServer::instance();
    if (!translator_connected) {
        translator_connected = true;
        UiTranslator::instance().install([](std::string_view key) { return TranslationServer::instance().tr(key); });
        server.locale_changed.connect(
            [] { FontSystem::instance().set_language(TranslationServer::instance().get_locale()); });
        // Must stay connected after the lambda above: slots run in the order of connection, and
        // the font language has to change before the controls compose their text again.
        server.locale_changed.connect(sigc::mem_fun(UiTranslator::instance(), &UiTranslator::notify_locale_changed));
        server.tables_changed.connect(sigc::mem_fun(UiTranslator::instance(), &UiTranslator::notify_tables_changed));
    }
    // Done on each boot, not just the first, because the signal reports changes and says nothing
    // of the locale already set.
    FontSystem::instance().set_language(server.get_locale());
}

// Replaces the earlier default. An empty hook clears it, since boot() tests the hook before
// calling it.
void AppSession::set_default_mount(MountHook mount) { default_mount() = std::move(mount); }

// The registry outlives the session and each boot that gets this far comes through here, so a path
// already registered is left as it is.
void AppSession::register_platform_scenes() {
    SceneRegistry& registry = SceneRegistry::instance();
    if (!registry.has_scene(DrawingTestScene::SCENE_PATH)) DrawingTestScene::register_scene();
    if (!registry.has_scene(GallerySceneBuilder::SCENE_PATH))
        registry.register_scene(GallerySceneBuilder::SCENE_PATH, [] { return GallerySceneBuilder::build(); });
}

// Each early return sets _exit_code and leaves _booted false. A false result is not always a
// failure: --help also returns false, with code 0, so callers need exit_code() to tell them apart.
bool AppSession::boot(const std::vector<std::string>& args, MountHook mount) {
    // The flags have to be registered before the parser runs, so that it knows the services' flags
    // and can check their values.
    register_service_flags();
    _options = parse_run_options(args);
    // The runner's parser has named any bad value of the services' flags already.
    ServicesOptions services = PlatformServices::parse_options(args, _options.headless);
    // Tested before the errors, so --help next to a bad flag still prints the help and ends with
    // 0.
    if (_options.help) {
        std::fputs(run_options_help().c_str(), stdout);
        _exit_code = 0;
        return false;
    }
    if (!_options.errors.empty()) {
        for (const auto& e : _options.errors) log_error("%s", e.c_str());
        _exit_code = 2;
        return false;
    }
    // Loaded before the folder is locked and the window opens, so a faulty script ends the run
    // without touching either. All its errors are logged, not just the first.
    if (!_options.script.empty()) {
        _script = HarnessScript::load(_options.script);
        for (const auto& e : _script.errors()) log_error("Script line %d: %s.", e.line, e.message.c_str());
        if (!_script.ok()) {
            _exit_code = 2;
            return false;
        }
    }
    if (!hold_data_folder(services)) {
        _exit_code = 1;
        return false;
    }
    _runner = std::make_unique<AppRunner>(_options);
    if (!_runner->open()) {
        _exit_code = 1;
        return false;
    }
    // Every screen draws text: without fonts nothing is built, and the run ends with one line.
    if (std::string why; !FontSystem::instance().init(RecordLoader::instance().data_root(), &why)) {
        log_error("%s The app cannot start without them.", why.c_str());
        _exit_code = 1;
        return false;
    }
    connect_translator();
    _tree = std::make_unique<SceneTree>();
    // Services first: loads finished and answers polled before the frame's input is delivered.
    PlatformServices::instance().start(services);
    PlatformServices::instance().attach(*_tree);
    // Set only after the start, so the destructor does not stop services when fonts or window
    // failed earlier.
    _services_started = true;
    _compositor = std::make_unique<Compositor>(_runner->renderer());
    _ui = std::make_unique<UiRoot>(*_tree, _compositor.get());
    // The probe captures the raw compositor pointer, so the compositor has to live as long as
    // frames are stepped.
    _runner->set_presented_probe([c = _compositor.get()] { return c->last_frame().presents > 0; });
    _runner->frame_starting.connect(sigc::mem_fun(*this, &AppSession::on_frame_starting));
    _runner->frame_finished.connect(sigc::mem_fun(*this, &AppSession::on_frame_finished));
    _runner->resized.connect(sigc::track_object([this] { _compositor->invalidate(); }, *this));
    // This signal belongs to a queue that outlives the session. AppSession is Trackable, so the
    // connection ends with it and no later change calls a destroyed session.
    InputQueue::instance().text_input_changed.connect(sigc::mem_fun(*this, &AppSession::set_text_input));

    register_platform_scenes();
    std::unique_ptr<Node> scene;
    // Exactly one source is tried: the named scene, the caller's mount, or the default. An unknown
    // scene name is an error, but a mount that returns null gives the empty node below and does
    // not fall back to the default.
    if (!_options.scene.empty()) {
        scene = SceneRegistry::instance().instantiate(_options.scene);
        if (!scene) {
            log_error("There is no scene \"%s\" to show.", _options.scene.c_str());
            _exit_code = 2;
            return false;
        }
    } else if (mount) {
        scene = mount(*this);
    } else if (default_mount()) {
        scene = default_mount()(*this);
    }
    if (!scene) scene = std::make_unique<Node>("Empty");
    _tree->set_current_scene(std::move(scene));
    // Set last, so a mount hook that calls step() gets false; scene() is also still null inside
    // the hook.
    _booted = true;
    return true;
}

Node* AppSession::scene() const { return _tree ? _tree->current_scene() : nullptr; }

// The tree's exit code is copied when the run ends; until then exit_code() stays 0.
bool AppSession::step() {
    if (!_booted) return false;
    bool more = _runner->step(*_tree);
    if (!more) _exit_code = _tree->exit_code();
    return more;
}

int AppSession::run() {
    if (!_booted) return _exit_code;
    while (step()) {
    }
    // frame_index() is taken as the next frame's number. If it reads 10, the last frame was 9: a
    // screenshot set for frame 9 is not mentioned, one for frame 10 is warned about.
    int64_t last = _runner->frame_index() - 1;
    for (const auto& s : _options.screenshots)
        if (s.frame > last)
            log_warning("The screenshot of frame %lld was not taken: the run ended at frame %lld.",
                        static_cast<long long>(s.frame), static_cast<long long>(last));
    for (const auto& d : _options.dumps)
        if (d.frame > last)
            log_warning("The dump of frame %lld was not written: the run ended at frame %lld.",
                        static_cast<long long>(d.frame), static_cast<long long>(last));
    return _exit_code;
}

std::shared_ptr<Image> AppSession::capture() const { return _compositor ? _compositor->capture() : nullptr; }

// With no scene this is still an object, holding just the frame number, which is -1 until a frame
// has finished.
Value AppSession::dump() const {
    Node* s = scene();
    Value v = s ? TreeDump::dump(*s) : Value::object();
    v["frame"] = _last_finished;
    return v;
}

void AppSession::on_frame_starting(int64_t frame) {
    for (const ScriptCommand* c : _script.at_frame(frame)) run_command(*c);
}

// The number is stored first because dump() puts it in its output. A failed write is logged and
// leaves the exit code alone.
void AppSession::on_frame_finished(int64_t frame) {
    _last_finished = frame;
    for (const auto& s : _options.screenshots) {
        if (s.frame != frame) continue;
        auto image = capture();
        if (!image || !image->save_png(s.path)) log_error("The screenshot \"%s\" could not be written.", s.path.c_str());
    }
    for (const auto& d : _options.dumps) {
        if (d.frame != frame) continue;
        auto written = atomic_write_file(d.path, dump_json(dump(), 2) + "\n");
        if (!written.ok) log_error("The dump \"%s\" could not be written: %s", d.path.c_str(), written.error.c_str());
    }
}

// Takes half the size in the control's own space and maps it through the global transform, so the
// parents' offsets and scale count. A 200 by 80 control offset by (30, 500) gives (100, 40), then
// (130, 540). A missing scene or node stays null through the cast and ends as nothing.
std::optional<Vec2> AppSession::node_center(const std::string& path) const {
    Node* s = scene();
    Node* n = s ? s->get_node(path) : nullptr;
    auto* c = dynamic_cast<Control*>(n);
    if (!c) return std::nullopt;
    return c->global_transform().xform(c->size() * 0.5);
}

// A path wins over a point and is looked up when the command runs, so it follows the layout of
// that moment. Pointer commands need one of the two; the wheel falls back to the pointer's current
// position.
void AppSession::run_command(const ScriptCommand& c) {
    std::optional<Vec2> at = c.point;
    if (!c.path.empty()) {
        at = node_center(c.path);
        if (!at) {
            log_error("Script line %d: there is no control \"%s\".", c.line, c.path.c_str());
            return;
        }
    }
    switch (c.type) {
    case ScriptCommand::Type::Press: send_pointer(InputType::PointerPress, *at); break;
    case ScriptCommand::Type::Move: send_pointer(InputType::PointerMove, *at); break;
    case ScriptCommand::Type::Release: send_pointer(InputType::PointerRelease, *at); break;
    case ScriptCommand::Type::Tap:
        send_pointer(InputType::PointerPress, *at);
        send_pointer(InputType::PointerRelease, *at);
        break;
    case ScriptCommand::Type::Wheel: {
        InputEvent w = InputEvent::pointer(InputType::Wheel, at.value_or(InputQueue::instance().pointer_position()));
        w.wheel = c.wheel;
        InputQueue::instance().push(std::move(w));
        break;
    }
    case ScriptCommand::Type::Key: send_key(c.key); break;
    case ScriptCommand::Type::Text: send_text(c.text); break;
    case ScriptCommand::Type::Back: send_back(); break;
    case ScriptCommand::Type::Background: send_background(); break;
    case ScriptCommand::Type::Foreground: send_foreground(); break;
    case ScriptCommand::Type::FocusLost: send_focus_lost(); break;
    case ScriptCommand::Type::FocusGained: send_focus_gained(); break;
    // Ends through the tree, whose exit code step() picks up afterwards.
    case ScriptCommand::Type::Quit: _tree->quit(0); break;
    }
}

void AppSession::send_pointer(InputType type, Vec2 p) { InputQueue::instance().push(InputEvent::pointer(type, p)); }

// Only queues the two events: at least one more frame has to run before the control's reaction can
// be checked.
bool AppSession::tap_node(const std::string& path) {
    auto at = node_center(path);
    if (!at) {
        log_error("There is no control \"%s\" to tap.", path.c_str());
        return false;
    }
    send_pointer(InputType::PointerPress, *at);
    send_pointer(InputType::PointerRelease, *at);
    return true;
}

namespace {
// There is no default case, so a compiler can warn when a new Key has no mapping here. Back uses
// the keycode SDL reports for Android's back button.
SDL_Keycode sdl_key(Key key) {
    switch (key) {
    case Key::Escape: return SDLK_ESCAPE;
    case Key::Back: return SDLK_AC_BACK;
    case Key::Return: return SDLK_RETURN;
    case Key::Tab: return SDLK_TAB;
    case Key::Backspace: return SDLK_BACKSPACE;
    case Key::Delete: return SDLK_DELETE;
    case Key::Left: return SDLK_LEFT;
    case Key::Right: return SDLK_RIGHT;
    case Key::Up: return SDLK_UP;
    case Key::Down: return SDLK_DOWN;
    case Key::Home: return SDLK_HOME;
    case Key::End: return SDLK_END;
    case Key::Space: return SDLK_SPACE;
    case Key::A: return SDLK_a;
    case Key::C: return SDLK_c;
    case Key::Q: return SDLK_q;
    case Key::V: return SDLK_v;
    case Key::X: return SDLK_x;
    case Key::Unknown: break;
    }
    return SDLK_UNKNOWN;
}
}  // namespace

void AppSession::send_key(Key key) {
    // Through SDL's own events, so a scripted Escape is a back request exactly as a real one.
    SDL_Event e{};
    // Just the keycode is filled in; modifiers and repeat stay zero from the initialiser, so this
    // cannot express a shortcut such as Ctrl+C.
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sdl_key(key);
    _runner->feed_event(e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    _runner->feed_event(e);
}

// The whole string travels as one event and bypasses SDL, so it does not depend on SDL's text
// input being on.
void AppSession::send_text(const std::string& text) {
    InputEvent t;
    t.type = InputType::Text;
    t.text = text;
    InputQueue::instance().push(std::move(t));
}

void AppSession::send_back() { send_key(Key::Back); }

namespace {
void feed_window_event(AppRunner& runner, Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    runner.feed_event(e);
}
}  // namespace

void AppSession::send_background() { feed_window_event(*_runner, SDL_WINDOWEVENT_MINIMIZED); }
void AppSession::send_foreground() { feed_window_event(*_runner, SDL_WINDOWEVENT_RESTORED); }
void AppSession::send_focus_lost() { feed_window_event(*_runner, SDL_WINDOWEVENT_FOCUS_LOST); }
void AppSession::send_focus_gained() { feed_window_event(*_runner, SDL_WINDOWEVENT_FOCUS_GAINED); }

// On devices with an on-screen keyboard, SDL shows and hides it through these calls.
void AppSession::set_text_input(bool on) {
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
}

// The session is local, so its destructor has stopped the services and let go of the folder before
// the caller gets the code.
int run_app(const std::vector<std::string>& args, AppSession::MountHook mount) {
    AppSession session;
    if (!session.boot(args, std::move(mount))) return session.exit_code();
    return session.run();
}
