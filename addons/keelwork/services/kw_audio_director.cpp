/*
 * Plays one music stream and a pool of effect voices through child players, and shapes the music
 * bus's level for ducks. An effect request gets a silent voice, takes over a weaker one or is
 * refused, and the priority and start number it leaves on the voice decide later contests. A duck
 * runs as a timed state: duck_music records baseline and timings, _process moves the clock,
 * _apply_duck writes baseline plus offset, and _end_duck closes it. While a duck runs, its next
 * step overwrites the music bus's level, so changing the bus or its volume here also ends the
 * duck.
 */
#include "addons/keelwork/services/kw_audio_director.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_server.h"
#include "platform/audio/audio_stream_player.h"
#include "platform/audio/audio_stream_wav.h"
#include "platform/audio/compressed_audio_stream.h"

namespace {
AudioServer& server() { return AudioServer::instance(); }

// A negative time becomes 0, which skips that phase of the duck; NaN or infinity takes the
// fallback.
double seconds_or(double v, double fallback) { return std::isfinite(v) ? std::max(0.0, v) : fallback; }
}  // namespace

KWAudioDirector::KWAudioDirector(std::string name) : Node(std::move(name)) {
    set_process_mode(ProcessMode::Always);
}

KWAudioDirector::~KWAudioDirector() = default;

void KWAudioDirector::set_music_bus(Name bus) {
    if (bus == _music_bus) return;
    // Must run while _music_bus still names the old bus: after the assignment, the old bus's
    // baseline would be written to the new one and the old one would stay lowered.
    _end_duck(true);
    _music_bus = bus;
    if (_music) _music->set_bus(bus);
}

void KWAudioDirector::set_sfx_bus(Name bus) {
    _sfx_bus = bus;
    for (auto& v : _voices) v.player->set_bus(bus);
}

void KWAudioDirector::set_sfx_pool_size(int size) { _sfx_pool_size = std::max(1, size); }

void KWAudioDirector::set_exclusive_priority(int priority) { _exclusive_priority = std::max(1, priority); }

void KWAudioDirector::_enter_tree() {
    // The voices are kept when the director leaves the tree, so entering again must not build a
    // second set.
    if (!_voices.empty()) return;
    _voices.reserve(static_cast<size_t>(_sfx_pool_size));
    for (int i = 0; i < _sfx_pool_size; ++i) {
        auto* p = make_child<AudioStreamPlayer>("Voice" + std::to_string(i));
        p->set_bus(_sfx_bus);
        p->set_process_mode(ProcessMode::Always);
        _voices.push_back({p, 0, 0});
    }
}

void KWAudioDirector::_exit_tree() {
    // The players stop as they leave the tree; the bus must not stay ducked behind them.
    stop_music();
    _end_duck(true);
}

// ---- music

AudioStreamPlayer* KWAudioDirector::play_music(const std::shared_ptr<AudioStream>& stream, double volume_db,
                                               bool loop, bool restart) {
    if (!stream) {
        stop_music();
        return nullptr;
    }
    // The loop setting lives on the shared stream, not on the player, so whoever else plays this
    // stream gets it too. With loop false the stream keeps the setting it already has.
    if (loop) set_stream_looping(stream, true);
    if (_music && _music->is_playing() && _music->get_stream() == stream && !restart) {
        _music->set_volume_db(volume_db);
        return _music;
    }
    if (!_music) {
        _music = make_child<AudioStreamPlayer>("Music");
        _music->set_process_mode(ProcessMode::Pausable);
    }
    // set_music_bus can only reach a player that exists, so one made just now gets its bus here.
    _music->set_bus(_music_bus);
    _music->set_stream(stream);
    _music->set_volume_db(volume_db);
    _music->play(0.0);
    return _music;
}

void KWAudioDirector::stop_music() {
    if (_music) _music->stop();
}

bool KWAudioDirector::is_music_playing() const { return _music && _music->is_playing(); }

// ---- effects

bool KWAudioDirector::_sounding(const Voice& v) const { return v.player->is_playing(); }

AudioStreamPlayer* KWAudioDirector::play_sfx(const std::shared_ptr<AudioStream>& stream, double volume_db,
                                             double pitch_scale, int priority) {
    if (!stream || _voices.empty()) return nullptr;
    const bool exclusive = priority >= _exclusive_priority;
    // Nothing reports the end of an exclusive sound. The first request after it finds its voice
    // silent and lifts the block here.
    if (_exclusive_voice >= 0 && !_sounding(_voices[static_cast<size_t>(_exclusive_voice)])) _exclusive_voice = -1;

    int chosen = -1;
    if (exclusive) {
        // This also silences an exclusive sound already running, whatever its priority, so the
        // newest exclusive one wins and voice 0 is free for it.
        stop_all_sfx();
        chosen = 0;
    } else {
        // Refused sounds are dropped, not queued for later.
        if (_exclusive_voice >= 0) return nullptr;
        for (size_t i = 0; i < _voices.size() && chosen < 0; ++i)
            if (!_sounding(_voices[i])) chosen = static_cast<int>(i);
        if (chosen < 0) {
            // Take over the least important, oldest sound that is not above this one; an ordinary
            // sound never takes a kept one.
            const int own = std::max(priority, 0);
            // Lower priority beats age, and age only breaks ties. With voices (priority 0, start
            // 5), (0, 3) and (4, 1), a new sound of priority 0 skips the third and takes the
            // second, the older of the equals; one of priority 4 may take any, yet still gets the
            // second.
            for (size_t i = 0; i < _voices.size(); ++i) {
                const Voice& v = _voices[i];
                if (std::max(v.priority, 0) > own) continue;
                if (chosen < 0) {
                    chosen = static_cast<int>(i);
                    continue;
                }
                const Voice& best = _voices[static_cast<size_t>(chosen)];
                if (std::max(v.priority, 0) < std::max(best.priority, 0) ||
                    (std::max(v.priority, 0) == std::max(best.priority, 0) && v.started < best.started))
                    chosen = static_cast<int>(i);
            }
        }
        if (chosen < 0) return nullptr;
    }

    Voice& v = _voices[static_cast<size_t>(chosen)];
    v.priority = priority;
    // A running number instead of a clock time, so no two voices tie on age.
    v.started = ++_started;
    AudioStreamPlayer* p = v.player;
    p->stop();
    p->set_bus(_sfx_bus);
    p->set_stream(stream);
    p->set_volume_db(volume_db);
    // Zero, negative, NaN and infinite pitches all become the floor, and so does a smaller
    // positive one such as 0.001.
    p->set_pitch_scale(std::isfinite(pitch_scale) && pitch_scale > 0 ? std::max(pitch_scale, PITCH_FLOOR)
                                                                      : PITCH_FLOOR);
    p->play(0.0);
    // Set only now, because stop_all_sfx above has reset it to -1.
    if (exclusive) _exclusive_voice = chosen;
    return p;
}

void KWAudioDirector::stop_all_sfx() {
    for (auto& v : _voices) v.player->stop();
    _exclusive_voice = -1;
}

// ---- buses

bool KWAudioDirector::set_music_volume_db(double db) {
    if (!server().has_bus(_music_bus)) return false;
    if (!server().set_bus_volume_db(_music_bus, db)) return false;
    // The duck ends without restoring, since that would put the old baseline over the level just
    // written. If the write fails, the duck goes on untouched.
    _end_duck(false);
    return true;
}

bool KWAudioDirector::set_music_muted(bool muted) { return server().set_bus_mute(_music_bus, muted); }

bool KWAudioDirector::set_sfx_volume_db(double db) { return server().set_bus_volume_db(_sfx_bus, db); }

bool KWAudioDirector::set_sfx_muted(bool muted) { return server().set_bus_mute(_sfx_bus, muted); }

// ---- ducking

bool KWAudioDirector::duck_music(double depth_db, double attack, double hold, double release) {
    if (!server().has_bus(_music_bus)) return false;
    // The sign is dropped, so 6 and -6 both lower the bus by 6 dB.
    const double depth = std::isfinite(depth_db) ? -std::abs(depth_db) : DEFAULT_DUCK_DEPTH_DB;
    double from = 0;
    // With a baseline of -10 dB and the bus at -13 dB in mid-release, the new attack starts from
    // an offset of -3, so the level does not jump back up first.
    if (_ducking) {
        // Overlapping ducks share the first baseline and start from where the bus stands now.
        from = server().get_bus_volume_db(_music_bus) - _duck_baseline;
    } else {
        _duck_baseline = server().get_bus_volume_db(_music_bus);
    }
    _ducking = true;
    _duck_depth = depth;
    _duck_from = from;
    _duck_attack = seconds_or(attack, DEFAULT_DUCK_ATTACK);
    _duck_hold = seconds_or(hold, DEFAULT_DUCK_HOLD);
    _duck_release = seconds_or(release, DEFAULT_DUCK_RELEASE);
    _duck_time = 0;
    set_process(true);
    // Applied at once, so an attack of 0 reaches full depth inside the call. If all three times
    // are 0, the duck also ends here and the answer is still true.
    _apply_duck();
    return true;
}

double KWAudioDirector::get_music_base_volume_db() const {
    return _ducking ? _duck_baseline : server().get_bus_volume_db(_music_bus);
}

void KWAudioDirector::_process(double delta) {
    if (!_ducking) {
        set_process(false);
        return;
    }
    if (std::isfinite(delta) && delta > 0) _duck_time += delta;
    _apply_duck();
}

void KWAudioDirector::_apply_duck() {
    if (!_ducking) return;
    // Each condition subtracts the phase it has passed, so t counts from the start of the current
    // one. With 0.08, 0.4 and 0.5 s and a depth of -6, time 0.04 gives an offset of -3 (from 0),
    // and time 0.73 is 0.25 s into the release, again -3. The strict comparisons pass over phases
    // of length 0, so no division by 0 occurs.
    double t = _duck_time;
    double offset;
    if (t < _duck_attack) {
        offset = _duck_from + (_duck_depth - _duck_from) * (t / _duck_attack);
    } else if ((t -= _duck_attack) < _duck_hold) {
        offset = _duck_depth;
    } else if ((t -= _duck_hold) < _duck_release) {
        offset = _duck_depth * (1.0 - t / _duck_release);
    } else {
        _end_duck(true);
        return;
    }
    server().set_bus_volume_db(_music_bus, _duck_baseline + offset);
}

void KWAudioDirector::_end_duck(bool restore) {
    if (!_ducking) return;
    _ducking = false;
    set_process(false);
    // Writes the stored baseline itself, so no rounding from the ramp remains in the level.
    if (restore) server().set_bus_volume_db(_music_bus, _duck_baseline);
}

// ---- looping

bool KWAudioDirector::set_stream_looping(const std::shared_ptr<AudioStream>& stream, bool looping) {
    if (!stream) return false;
    if (auto* wav = dynamic_cast<AudioStreamWav*>(stream.get())) {
        if (!looping) {
            wav->set_loop_mode(AudioStreamWav::LoopMode::Disabled);
            return true;
        }
        wav->set_loop_mode(AudioStreamWav::LoopMode::Forward);
        // An end at or before the begin means no range: 0 and 0 become 0 and the frame count,
        // while 1000 to 5000 is kept. Switching looping off leaves the range for the next time.
        if (wav->get_loop_end() <= wav->get_loop_begin()) {
            wav->set_loop_begin(0);
            wav->set_loop_end(wav->get_frame_count());
        }
        return true;
    }
    if (auto* compressed = dynamic_cast<CompressedAudioStream*>(stream.get())) {
        compressed->set_loop(looping);
        return true;
    }
    return false;
}
