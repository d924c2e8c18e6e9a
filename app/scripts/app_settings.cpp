/*
 * Keeps the settings in a save store and carries the shell's own keys to the sound, vibration,
 * motion and language parts. Defaults are gathered first, then load_and_apply() configures the
 * store with them and applies what it read. Later changes run through set_value() to the store,
 * whose value_changed signal returns to _on_store_changed(), which applies the value and announces
 * it. Both routes end in _apply(), so a key behaves the same when loaded and when changed.
 */
#include "app/scripts/app_settings.h"

#include <algorithm>
#include <cmath>

#include "addons/keelwork/services/kw_audio_director.h"
#include "addons/keelwork/services/kw_haptics_component.h"
#include "app/scripts/app_language_tag.h"
#include "platform/audio/audio_stream_player.h"
#include "platform/core/log.h"
#include "platform/i18n/translation_server.h"

namespace {

// A player gets this level for silence, because the logarithm of zero has no finite value.
constexpr double SILENT_PAUSE_MUSIC_DB = -80.0;

KWSaveStore::Values shell_defaults() {
    return {
        {AppSettings::KEY_MUSIC_VOLUME, AppSettings::DEFAULT_MUSIC_VOLUME},
        {AppSettings::KEY_SFX_VOLUME, AppSettings::DEFAULT_SFX_VOLUME},
        {AppSettings::KEY_PAUSE_MUSIC_VOLUME, AppSettings::DEFAULT_PAUSE_MUSIC_VOLUME},
        {AppSettings::KEY_HAPTICS_ENABLED, true},
        {AppSettings::KEY_REDUCED_MOTION, false},
        {AppSettings::KEY_LOCALE, ""},
        {AppSettings::KEY_HAS_PLAYED, false},
    };
}

double clamp_level(const Value& v, double fallback) {
    double level = read_real(v, fallback);
    // NaN would pass through std::clamp unchanged, since all its comparisons are false. An
    // infinite level takes the fallback too, not the nearer end of the range.
    if (!std::isfinite(level)) level = fallback;
    return std::clamp(level, 0.0, 1.0);
}

// Converts a linear level to decibels: 1.0 gives 0 and 0.5 about -6. Zero would give minus
// infinity, so callers test SILENT_VOLUME first.
double level_db(double level) { return 20.0 * std::log10(level); }

}  // namespace

AppSettings::AppSettings(KWAudioDirector* audio, KWHapticsComponent* haptics, AudioStreamPlayer* pause_music)
    : _defaults(shell_defaults()), _audio(audio), _haptics(haptics), _pause_music(pause_music) {
    // Connected before any load, so a problem met while loading reaches problem_reported as well.
    _store.load_failed.connect(sigc::mem_fun(*this, &AppSettings::_on_store_problem));
    _store.save_failed.connect(sigc::mem_fun(*this, &AppSettings::_on_store_problem));
    _store.value_changed.connect(sigc::mem_fun(*this, &AppSettings::_on_store_changed));
}

AppSettings::~AppSettings() = default;

bool AppSettings::read_reduced_motion(std::string_view save_path, int64_t schema_version) {
    KWSaveStore store;
    // Set before configure(), so the store is read only from its first contact with the path. Only
    // the one key is declared, as no game has given its defaults yet.
    store.set_read_only(true);
    if (!store.configure(save_path, schema_version, {{KEY_REDUCED_MOTION, false}})) return false;
    KWSaveStore::Values values = store.load_values();
    auto it = values.find(KEY_REDUCED_MOTION);
    return it != values.end() && read_bool(it->second, false);
}

bool AppSettings::register_defaults(const KWSaveStore::Values& defaults) {
    if (_loaded) {
        log_error("Save defaults cannot be registered after the settings are loaded.");
        return false;
    }
    // A later registration wins, so a game may also replace the default of one of the shell's
    // keys.
    for (const auto& [key, value] : defaults) _defaults[key] = value;
    return true;
}

bool AppSettings::load_and_apply(std::string_view save_path, int64_t schema_version) {
    if (!_store.configure(save_path, schema_version, _defaults)) {
        problem_reported.emit("The save store could not be configured.");
        return false;
    }
    // Set only once the store accepted its configuration; after a refusal, defaults can still be
    // registered and the load tried again.
    _loaded = true;
    KWSaveStore::Values values = _store.load_values();
    // Answers the loaded value or else the default. The keys asked for below are all in
    // shell_defaults(), so the [] lookup finds them and inserts nothing.
    auto held = [&](Name key) -> const Value& {
        auto it = values.find(key);
        return it != values.end() ? it->second : _defaults[key];
    };
    _apply(KEY_LOCALE, held(KEY_LOCALE));
    _apply(KEY_MUSIC_VOLUME, held(KEY_MUSIC_VOLUME));
    _apply(KEY_SFX_VOLUME, held(KEY_SFX_VOLUME));
    _apply(KEY_PAUSE_MUSIC_VOLUME, held(KEY_PAUSE_MUSIC_VOLUME));
    _apply(KEY_HAPTICS_ENABLED, held(KEY_HAPTICS_ENABLED));
    _apply(KEY_REDUCED_MOTION, held(KEY_REDUCED_MOTION));
    return true;
}

Value AppSettings::get_value(Name key, const Value& fallback) const {
    // A null fallback means none was given, so the declared default is used in its place.
    if (fallback.is_null()) {
        auto it = _defaults.find(key);
        return _store.get_value(key, it != _defaults.end() ? it->second : Value());
    }
    return _store.get_value(key, fallback);
}

void AppSettings::set_value(Name key, const Value& value) {
    // The file takes a whole real for an integer key, so a caller may hand one in too.
    auto it = _defaults.find(key);
    // A slider or script may hand in 3.0 for a key whose default is 3; it is stored as the integer
    // 3. A value such as 3.5 is passed on unchanged for the store to judge.
    if (it != _defaults.end() && it->second.is_number_integer() && value.is_number_float() && is_whole(value)) {
        _store.set_value(key, Value(read_int(value, 0)));
    } else if (key == KEY_LOCALE && value.is_string() && !read_string(value, "").empty() &&
               !is_language_tag(read_string(value, ""))) {
        // A language that would never be applied is refused like a value of the wrong kind:
        // nothing is held or announced, so no listener follows a change that did not happen.
        log_warning("Settings: the language given is not a language tag; the language stays as it was.");
    } else {
        _store.set_value(key, value);
    }
    _store.save_values();
}

void AppSettings::_on_store_changed(Name key, const Value& value) {
    // Applied before it is announced, so a listener that asks is_reduced_motion() already gets the
    // new answer.
    _apply(key, value);
    changed.emit(key, value);
}

void AppSettings::_on_store_problem(const std::string& message) { problem_reported.emit(message); }

void AppSettings::_apply(Name key, const Value& value) {
    if (key == KEY_MUSIC_VOLUME) {
        _apply_music(clamp_level(value, DEFAULT_MUSIC_VOLUME));
    } else if (key == KEY_SFX_VOLUME) {
        _apply_sfx(clamp_level(value, DEFAULT_SFX_VOLUME));
    } else if (key == KEY_PAUSE_MUSIC_VOLUME) {
        _apply_pause_music(clamp_level(value, DEFAULT_PAUSE_MUSIC_VOLUME));
    } else if (key == KEY_HAPTICS_ENABLED) {
        _apply_haptics(read_bool(value, true));
    } else if (key == KEY_REDUCED_MOTION) {
        _reduced_motion = read_bool(value, false);
    } else if (key == KEY_LOCALE) {
        _apply_locale(read_string(value, ""));
    }
}

void AppSettings::_apply_music(double level) {
    KWAudioDirector* audio = _audio.get();
    if (!audio) return;
    // Silence is done by muting, and the bus keeps its last decibel value, so level_db() never
    // sees a level of zero.
    const bool silent = level <= SILENT_VOLUME;
    audio->set_music_muted(silent);
    // The base is added in decibels: the default level 0.7 is about -3.1, which puts the bus near
    // -9.1.
    if (!silent) audio->set_music_volume_db(MUSIC_BUS_BASE_DB + level_db(level));
}

void AppSettings::_apply_sfx(double level) {
    KWAudioDirector* audio = _audio.get();
    if (!audio) return;
    const bool silent = level <= SILENT_VOLUME;
    audio->set_sfx_muted(silent);
    if (!silent) audio->set_sfx_volume_db(SFX_BUS_BASE_DB + level_db(level));
}

void AppSettings::_apply_pause_music(double level) {
    AudioStreamPlayer* player = _pause_music.get();
    if (!player) return;
    // This player is given no mute, so silence is a very low level. The default 0.55 gives about
    // -8 - 5.2 = -13.2 dB.
    player->set_volume_db(level <= SILENT_VOLUME ? SILENT_PAUSE_MUSIC_DB : PAUSE_MUSIC_BASE_DB + level_db(level));
}

void AppSettings::_apply_haptics(bool enabled) {
    if (KWHapticsComponent* haptics = _haptics.get()) haptics->set_enabled(enabled);
}

void AppSettings::_apply_locale(const std::string& code) {
    // An empty code stands for no choice, so the translation service keeps the language it has.
    if (code.empty()) return;
    if (!is_language_tag(code)) {
        log_warning("Settings: the stored language is not a language tag; keeping the system language.");
        return;
    }
    TranslationServer::instance().set_locale(code);
}
