#pragma once
// The player's settings of an app built on the shell, over one save store: the shell's seven
// keys with their defaults, the game's keys declared before loading, one load that applies what
// it read, and a write of the whole file after every change. Changes of the shell's own keys are
// applied at once (bus levels and mutes, the pause loop's level, vibration, reduced motion, the
// language) before they are announced.
//
// Its public surface is closed: the five operations, two signals, the early reader and the key
// and level constants below are all a game may count on.
#include <memory>
#include <string>
#include <string_view>

#include "addons/keelwork/services/kw_save_store.h"
#include "platform/core/name.h"
#include "platform/core/signal.h"
#include "platform/core/value.h"
#include "platform/scene/node.h"

class AudioStreamPlayer;
class KWAudioDirector;
class KWHapticsComponent;

class AppSettings : public Trackable {
public:
    static inline const Name KEY_MUSIC_VOLUME{"music_volume"};
    static inline const Name KEY_SFX_VOLUME{"sfx_volume"};
    static inline const Name KEY_PAUSE_MUSIC_VOLUME{"pause_music_volume"};
    static inline const Name KEY_HAPTICS_ENABLED{"haptics_enabled"};
    static inline const Name KEY_REDUCED_MOTION{"reduced_motion"};
    static inline const Name KEY_LOCALE{"locale"};
    static inline const Name KEY_HAS_PLAYED{"has_played"};

    static constexpr double DEFAULT_MUSIC_VOLUME = 0.7;
    static constexpr double DEFAULT_SFX_VOLUME = 0.9;
    static constexpr double DEFAULT_PAUSE_MUSIC_VOLUME = 0.55;

    static constexpr double MUSIC_BUS_BASE_DB = -6.0;
    static constexpr double SFX_BUS_BASE_DB = 0.0;
    static constexpr double PAUSE_MUSIC_BASE_DB = -8.0;
    // A linear level at or below this is silence.
    static constexpr double SILENT_VOLUME = 0.005;

    // Each part may be none; they belong to the shell and are only applied to. The file is not
    // touched here.
    explicit AppSettings(KWAudioDirector* audio = nullptr, KWHapticsComponent* haptics = nullptr,
                         AudioStreamPlayer* pause_music = nullptr);
    ~AppSettings();
    AppSettings(const AppSettings&) = delete;
    AppSettings& operator=(const AppSettings&) = delete;

    // The stored reduced-motion flag, read before any shell exists; false for a store that
    // cannot be configured or a damaged file. Never writes.
    static bool read_reduced_motion(std::string_view save_path, int64_t schema_version);

    // Adds (or replaces) defaults; refused once the settings are loaded.
    bool register_defaults(const KWSaveStore::Values& defaults);
    // Configures the store, loads the file and applies the shell's keys, once; no `changed`.
    bool load_and_apply(std::string_view save_path, int64_t schema_version);
    // The held value; with no fallback a declared key answers its value and any other none.
    Value get_value(Name key, const Value& fallback = Value()) const;
    // Holds the value when the key is declared and of its kind (numbers as the file is read) and,
    // for the language, a language tag or ""; applies and announces a real change, then writes
    // the whole file, whatever happened.
    void set_value(Name key, const Value& value);
    bool is_reduced_motion() const { return _reduced_motion; }

    Signal<Name, const Value&> changed;
    Signal<const std::string&> problem_reported;

private:
    void _on_store_changed(Name key, const Value& value);
    void _on_store_problem(const std::string& message);
    void _apply(Name key, const Value& value);
    void _apply_music(double level);
    void _apply_sfx(double level);
    void _apply_pause_music(double level);
    void _apply_haptics(bool enabled);
    void _apply_locale(const std::string& code);

    KWSaveStore _store;
    KWSaveStore::Values _defaults;
    Handle<KWAudioDirector> _audio;
    Handle<KWHapticsComponent> _haptics;
    Handle<AudioStreamPlayer> _pause_music;
    bool _reduced_motion = false;
    bool _loaded = false;
};
