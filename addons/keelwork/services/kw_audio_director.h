#pragma once
// The app's sound component: one music player, a fixed pool of effect voices with priorities,
// the level and mute of the music and effects buses, and a short duck of the music bus under a
// cue that runs by itself on the frame step.
//
// Priorities: 0 (and below) is ordinary, above 0 and below `exclusive_priority` is kept (never
// taken over by an ordinary sound), from `exclusive_priority` on a sound is exclusive (silences
// every voice and refuses lower sounds while it sounds).
//
// The director and its voices run whatever the tree-wide stop, so a duck always ends and cues of
// the cards sound; the music player is pausable and holds its place while the tree is stopped.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/node.h"

class AudioStream;
class AudioStreamPlayer;

class KWAudioDirector : public Node {
public:
    static constexpr int DEFAULT_SFX_POOL_SIZE = 8;
    static constexpr int DEFAULT_EXCLUSIVE_PRIORITY = 10;
    // The pitch a voice plays at when asked for none above 0.
    static constexpr double PITCH_FLOOR = 0.01;
    static constexpr double DEFAULT_DUCK_DEPTH_DB = -6.0;
    static constexpr double DEFAULT_DUCK_ATTACK = 0.08;
    static constexpr double DEFAULT_DUCK_HOLD = 0.4;
    static constexpr double DEFAULT_DUCK_RELEASE = 0.5;

    explicit KWAudioDirector(std::string name = "AudioDirector");
    ~KWAudioDirector() override;
    const char* kind() const override { return "KWAudioDirector"; }

    void set_music_bus(Name bus);
    Name get_music_bus() const { return _music_bus; }
    void set_sfx_bus(Name bus);
    Name get_sfx_bus() const { return _sfx_bus; }
    // Read when the director is attached for the first time (at least one voice).
    void set_sfx_pool_size(int size);
    int get_sfx_pool_size() const { return _sfx_pool_size; }
    void set_exclusive_priority(int priority);  // at least 1
    int get_exclusive_priority() const { return _exclusive_priority; }

    // Plays the stream on the music player (made on first use): no stream stops the music; the same
    // stream still playing goes on and only takes the volume, unless a restart is asked for.
    AudioStreamPlayer* play_music(const std::shared_ptr<AudioStream>& stream, double volume_db = 0.0,
                                  bool loop = true, bool restart = false);
    void stop_music();
    AudioStreamPlayer* get_music_player() const { return _music; }
    bool is_music_playing() const;

    // The voice that plays the sound, or none (no stream, or refused under an exclusive sound or a
    // pool held by higher priorities).
    AudioStreamPlayer* play_sfx(const std::shared_ptr<AudioStream>& stream, double volume_db = 0.0,
                                double pitch_scale = 1.0, int priority = 0);
    void stop_all_sfx();
    int get_sfx_voice_count() const { return static_cast<int>(_voices.size()); }

    // Each answers false, changing nothing, when its bus does not exist.
    bool set_music_volume_db(double db);  // also ends a running duck; the new level stays
    bool set_music_muted(bool muted);
    bool set_sfx_volume_db(double db);
    bool set_sfx_muted(bool muted);

    // Lowers the music bus by the depth over the attack, holds, and brings it back over the release
    // to exactly its level before the first of overlapping ducks. A depth is always downwards.
    bool duck_music(double depth_db = DEFAULT_DUCK_DEPTH_DB, double attack = DEFAULT_DUCK_ATTACK,
                    double hold = DEFAULT_DUCK_HOLD, double release = DEFAULT_DUCK_RELEASE);
    bool is_music_ducking() const { return _ducking; }
    // The duck's baseline while one runs, else the music bus's level.
    double get_music_base_volume_db() const;

    // Makes a stream loop (or not) whatever its format: false for none or a stream without a loop
    // of its own (a generated one). A WAV loops forward over its own range, or the whole sound
    // when it has none.
    static bool set_stream_looping(const std::shared_ptr<AudioStream>& stream, bool looping = true);

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta) override;

private:
    struct Voice {
        AudioStreamPlayer* player = nullptr;
        int priority = 0;
        uint64_t started = 0;
    };
    bool _sounding(const Voice& v) const;
    void _apply_duck();
    void _end_duck(bool restore);

    Name _music_bus{"Music"};
    Name _sfx_bus{"SFX"};
    int _sfx_pool_size = DEFAULT_SFX_POOL_SIZE;
    int _exclusive_priority = DEFAULT_EXCLUSIVE_PRIORITY;

    AudioStreamPlayer* _music = nullptr;
    std::vector<Voice> _voices;
    int _exclusive_voice = -1;
    uint64_t _started = 0;

    bool _ducking = false;
    double _duck_baseline = 0;
    double _duck_depth = 0;
    double _duck_from = 0;  // the offset the attack starts from
    double _duck_attack = 0, _duck_hold = 0, _duck_release = 0;
    double _duck_time = 0;
};
