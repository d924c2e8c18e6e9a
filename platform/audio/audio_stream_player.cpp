/*
 * Plays one stream at a time through a voice borrowed from AudioServer. play() borrows the voice
 * and registers the player; from then on the server calls update_voice() until the sound ends or
 * stop() is called. Both ends give the voice back. A player that cannot process, for example in a
 * paused tree, keeps its voice but is held.
 */
#include "platform/audio/audio_stream_player.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_server.h"
#include "platform/audio/audio_stream.h"
#include "platform/audio/audio_voice.h"
#include "platform/scene/scene_tree.h"

AudioStreamPlayer::AudioStreamPlayer() : Node("AudioStreamPlayer") {}
AudioStreamPlayer::AudioStreamPlayer(std::string name) : Node(std::move(name)) {}

AudioStreamPlayer::~AudioStreamPlayer() {
    _paused_connection.disconnect();
    stop();
}

void AudioStreamPlayer::set_stream(std::shared_ptr<AudioStream> stream) {
    // Setting the same stream again does not interrupt it; a different one stops the sound first.
    if (stream == _stream) return;
    stop();
    _stream = std::move(stream);
}

void AudioStreamPlayer::set_bus(Name bus) {
    _bus = bus;
    apply_gain();
}

void AudioStreamPlayer::set_volume_db(double db) {
    if (std::isnan(db)) return;
    _volume_db = std::clamp(db, AudioServer::MIN_VOLUME_DB, AudioServer::MAX_VOLUME_DB);
    apply_gain();
}

void AudioStreamPlayer::set_pitch_scale(double pitch) {
    if (std::isnan(pitch)) return;
    _pitch_scale = std::clamp(pitch, MIN_PITCH, MAX_PITCH);
    if (_voice) _voice->set_pitch(static_cast<float>(_pitch_scale));
}

void AudioStreamPlayer::play(double from_seconds) {
    if (!_stream) return;
    AudioServer& server = AudioServer::instance();
    if (!_voice) _voice = server.acquire_voice();
    _playing = true;
    // Worked out before the voice starts, so a sound begun while paused starts held.
    _held = should_hold();
    server.register_player(this);
    if (!_voice) return;  // no sound to be had: it plays silently until stopped
    double from = std::isfinite(from_seconds) ? std::max(0.0, from_seconds) : 0.0;
    _voice->set_pitch(static_cast<float>(_pitch_scale));
    apply_gain();
    // The start time becomes a frame of the stream's own rate: 1.5 s at 44100 Hz is frame 66150.
    if (!_voice->start(_stream, static_cast<int64_t>(std::llround(from * _stream->get_mix_rate())), _held)) {
        // The stream cannot be read (a streamed file gone): it ends at once.
        _voice->stop();
    }
    // Queue at once so position and hold are right before the next frame; a sound that cannot
    // play ends on the server's next update.
    _voice->update(server._scratch.data());
}

void AudioStreamPlayer::stop() {
    AudioServer& server = AudioServer::instance();
    // Harmless on a player that is not playing. A stopped player is not put on the server's
    // finished list.
    server.unregister_player(this);
    if (_voice) server.release_voice(std::move(_voice));
    _playing = false;
    _held = false;
}

void AudioStreamPlayer::seek(double seconds) {
    if (!_playing) return;
    // Restarts the voice at the new time, reusing the one it already has.
    play(seconds);
}

double AudioStreamPlayer::get_playback_position() const {
    if (!_playing || !_voice || !_stream) return 0.0;
    int rate = _stream->get_mix_rate();
    return rate > 0 ? static_cast<double>(_voice->position_frame()) / rate : 0.0;
}

bool AudioStreamPlayer::should_hold() const { return !can_process(); }

void AudioStreamPlayer::sync_hold() {
    bool hold = should_hold();
    if (hold == _held) return;
    _held = hold;
    if (_voice) _voice->set_held(hold);
}

void AudioStreamPlayer::apply_gain() {
    if (!_voice) return;
    double gain = AudioServer::instance().get_bus_gain(_bus) * AudioServer::db_to_linear(_volume_db);
    _voice->set_gain(static_cast<float>(gain));
}

bool AudioStreamPlayer::update_voice(float* scratch) {
    if (!_playing) return false;
    sync_hold();
    // Without a voice nothing can run out, so the player stays listed until stop().
    if (!_voice) return true;
    if (_voice->update(scratch)) return true;
    // Does not call stop(), which would take the player out of the list the server is walking; the
    // server removes it on false.
    AudioServer::instance().release_voice(std::move(_voice));
    _playing = false;
    _held = false;
    return false;
}

void AudioStreamPlayer::on_paused_changed(bool) { sync_hold(); }

void AudioStreamPlayer::_enter_tree() {
    // Drops an earlier connection first, so a pause change is heard once.
    _paused_connection.disconnect();
    _paused_connection = tree()->paused_changed.connect(sigc::mem_fun(*this, &AudioStreamPlayer::on_paused_changed));
    // A player started outside the tree may have a different hold state now.
    sync_hold();
}

void AudioStreamPlayer::_exit_tree() {
    _paused_connection.disconnect();
    stop();
}
