/*
 * Holds the one OpenAL context and the players that sound through it. A player takes a voice with
 * acquire_voice(), joins _players and gives the voice back to the idle pool when it stops. Each
 * frame process() feeds the voices, renders when the output is a loopback, then tells the players
 * whose sound ended. The bus table does not depend on the context and outlives close(); changes to
 * levels and mutes are pushed to the listed players by refresh_gains(). Closing goes in a fixed
 * order: players, idle voices, context, device.
 */
#include "platform/audio/audio_server.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio/audio_stream_player.h"
#include "platform/audio/audio_voice.h"
#include "platform/core/log.h"

namespace {
// Rendering goes in pieces no longer than the shortest queue a voice keeps, so no stream runs dry.
constexpr int64_t RENDER_CHUNK_FRAMES = 4096;
// A capture longer than this (ten minutes at 48 kHz) keeps only its start.
constexpr size_t MAX_CAPTURE_SAMPLES = size_t(48000) * 600 * 2;

ALCdevice* as_device(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* as_context(void* p) { return static_cast<ALCcontext*>(p); }
}  // namespace

AudioServer& AudioServer::instance() {
    // Never destroyed: players may outlive static destruction order; the output is closed at exit.
    static AudioServer* server = [] {
        auto* s = new AudioServer();
        std::atexit([] { AudioServer::instance().shutdown(); });
        return s;
    }();
    return *server;
}

AudioServer::AudioServer() {
    reset_buses();
    // Both buffers hold interleaved stereo, hence two floats per frame. They are sized once and
    // shared by every player, which works because all feeding happens on the main loop.
    _scratch.resize(static_cast<size_t>(AudioVoice::MAX_CHUNK_FRAMES) * 2);
    _render_buffer.resize(static_cast<size_t>(RENDER_CHUNK_FRAMES) * 2);
}

AudioServer::~AudioServer() { close(); }

// 0 dB gives 1, 20 dB gives 10 and -6 dB gives about 0.5.
double AudioServer::db_to_linear(double db) { return std::pow(10.0, db / 20.0); }
// Zero and negative gains have no logarithm, so they map to the lowest level.
double AudioServer::linear_to_db(double linear) { return linear > 0 ? 20.0 * std::log10(linear) : MIN_VOLUME_DB; }

bool AudioServer::start(Output output, int loopback_rate) {
    close();
    // An explicit start lifts the block that shutdown() sets, so ensure_started() may open an
    // output again.
    _shut_down = false;
    _output = output;
    _pending_frames = 0;
    _capturing = false;
    _captured.clear();
    if (output == Output::Device) {
        ALCdevice* device = alcOpenDevice(nullptr);
        ALCcontext* context = nullptr;
        if (device) {
            const ALCint attrs[] = {ALC_HRTF_SOFT, ALC_FALSE, 0};
            context = alcCreateContext(device, attrs);
            if (!context) alcCloseDevice(device);
        }
        if (context) {
            alcMakeContextCurrent(context);
            _device = device;
            _context = context;
            ALCint rate = 0;
            alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
            // The device decides its own rate; 48000 stands in when it reports none.
            _mix_rate = rate > 0 ? rate : 48000;
            return true;
        }
        log_warning("No sound device could be opened; the app runs without sound.");
        // From here the loopback is opened as if it had been asked for. process() tests _output,
        // so this change is what makes it render and keeps the streams moving without a sound
        // card.
        _output = Output::Loopback;
    }
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        log_warning("OpenAL offers no loopback output; the app runs without sound.");
        return false;
    }
    auto open_loopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    // The extension functions are looked up at run time. This one is kept for render(), which does
    // nothing without it.
    _render_fn = reinterpret_cast<void*>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* device = open_loopback ? open_loopback(nullptr) : nullptr;
    const int rate = std::clamp(loopback_rate, 8000, 192000);
    // Float samples with the limiter and HRTF off: the mix is exactly the sum of its sounds.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                            ALC_FREQUENCY, rate, ALC_HRTF_SOFT, ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
    ALCcontext* context = device ? alcCreateContext(device, attrs) : nullptr;
    // Either part may be missing, so only what was opened is undone, the context before its
    // device.
    if (!context || !_render_fn) {
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
        _render_fn = nullptr;
        log_warning("The OpenAL loopback output could not be opened; the app runs without sound.");
        return false;
    }
    alcMakeContextCurrent(context);
    _device = device;
    _context = context;
    _mix_rate = rate;
    return true;
}

void AudioServer::shutdown() {
    close();
    _shut_down = true;
}

void AudioServer::close() {
    // Every player lets go of its voice before the context goes.
    std::vector<AudioStreamPlayer*> players = _players;
    // stop() takes the player out of _players, so the loop runs over a copy. The voices it gives
    // back still land in the idle pool, because _context is set until the end.
    for (AudioStreamPlayer* p : players) p->stop();
    _players.clear();
    _finished.clear();
    if (_context) {
        // The pooled voices go while their context still exists and is current; after
        // alcDestroyContext() there would be nothing for them to release into.
        _idle_voices.clear();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(as_context(_context));
        alcCloseDevice(as_device(_device));
    }
    _idle_voices.clear();
    _context = _device = _render_fn = nullptr;
    _rendered = 0;
}

bool AudioServer::ensure_started() {
    if (_context) return true;
    // After shutdown() a late play() must not open a new output on its own; only start() may.
    if (_shut_down) return false;
    // Nobody chose an output (model tests, tools): a quiet loopback keeps players honest.
    return start(Output::Loopback);
}

int AudioServer::get_bus_index(Name bus) const {
    for (size_t i = 0; i < _buses.size(); ++i)
        if (_buses[i].name == bus) return static_cast<int>(i);
    return -1;
}

Name AudioServer::get_bus_name(int index) const {
    return index >= 0 && index < get_bus_count() ? _buses[static_cast<size_t>(index)].name : Name();
}

bool AudioServer::add_bus(Name bus, Name send) {
    if (bus.empty() || has_bus(bus)) return false;
    // Looked up before the new bus is added, so a bus naming itself as its send is unknown here
    // and goes to Master. The stored index is thus always lower than the bus's own, which rules
    // out loops.
    int to = get_bus_index(send);
    _buses.push_back({bus, 0.0, false, to >= 0 ? to : 0});
    return true;
}

bool AudioServer::set_bus_volume_db(Name bus, double db) {
    int i = get_bus_index(bus);
    // NaN is refused because std::clamp would let it through and it would spread into every gain.
    if (i < 0 || std::isnan(db)) return false;
    _buses[static_cast<size_t>(i)].volume_db = std::clamp(db, MIN_VOLUME_DB, MAX_VOLUME_DB);
    refresh_gains();
    return true;
}

double AudioServer::get_bus_volume_db(Name bus) const {
    int i = get_bus_index(bus);
    return i < 0 ? 0.0 : _buses[static_cast<size_t>(i)].volume_db;
}

bool AudioServer::set_bus_mute(Name bus, bool mute) {
    int i = get_bus_index(bus);
    if (i < 0) return false;
    _buses[static_cast<size_t>(i)].mute = mute;
    refresh_gains();
    return true;
}

bool AudioServer::is_bus_mute(Name bus) const {
    int i = get_bus_index(bus);
    return i >= 0 && _buses[static_cast<size_t>(i)].mute;
}

double AudioServer::get_bus_gain(Name bus) const {
    int i = get_bus_index(bus);
    if (i < 0) i = 0;
    double gain = 1.0;
    // Sends only point at earlier buses, so the walk ends at Master.
    for (int hops = 0; i >= 0 && hops <= get_bus_count(); ++hops) {
        const Bus& b = _buses[static_cast<size_t>(i)];
        if (b.mute) return 0.0;
        // Gains multiply along the sends: Music at -6 dB into Master at -6 dB gives about 0.5 *
        // 0.5 = 0.25, the same as -12 dB. A mute anywhere on the way returns 0 at once.
        gain *= db_to_linear(b.volume_db);
        i = b.send;
    }
    return gain;
}

void AudioServer::reset_buses() {
    _buses.clear();
    // Master has to stay at index 0: the other buses send to that index, and add_bus() and
    // get_bus_gain() fall back to it.
    _buses.push_back({Name("Master"), 0.0, false, -1});
    _buses.push_back({Name("Music"), 0.0, false, 0});
    _buses.push_back({Name("SFX"), 0.0, false, 0});
    refresh_gains();
}

void AudioServer::refresh_gains() {
    for (AudioStreamPlayer* p : _players) p->apply_gain();
}

std::unique_ptr<AudioVoice> AudioServer::acquire_voice() {
    if (!ensure_started()) return nullptr;
    // Reusing a stopped voice avoids creating a new one for each sound.
    if (!_idle_voices.empty()) {
        auto v = std::move(_idle_voices.back());
        _idle_voices.pop_back();
        return v;
    }
    auto v = AudioVoice::create();
    // Warned once only, as a busy scene could fail here every frame. The caller gets null and
    // plays on silently.
    if (!v && !_warned_no_voice) {
        _warned_no_voice = true;
        log_warning("OpenAL has no sound source left; further sounds stay silent.");
    }
    return v;
}

void AudioServer::release_voice(std::unique_ptr<AudioVoice> voice) {
    if (!voice) return;
    voice->stop();
    // Without a context the voice is not pooled and is destroyed when this function returns.
    if (_context) _idle_voices.push_back(std::move(voice));
}

void AudioServer::register_player(AudioStreamPlayer* player) {
    // Listed once even when play() is called again on a sounding player; a second entry would
    // update it twice a round.
    if (std::find(_players.begin(), _players.end(), player) == _players.end()) _players.push_back(player);
}

void AudioServer::unregister_player(AudioStreamPlayer* player) {
    auto it = std::find(_players.begin(), _players.end(), player);
    if (it != _players.end()) _players.erase(it);
}

void AudioServer::update_players() {
    // Players leave the list as they finish; walking backwards keeps the indices valid.
    for (size_t i = _players.size(); i-- > 0;) {
        AudioStreamPlayer* p = _players[i];
        if (!p->update_voice(_scratch.data())) {
            _players.erase(_players.begin() + static_cast<std::ptrdiff_t>(i));
            // Kept as a handle, not a bare pointer, since the player may be freed before process()
            // gets to report it.
            _finished.emplace_back(p);
        }
    }
}

void AudioServer::process(double delta) {
    if (_context && _output == Output::Loopback && std::isfinite(delta) && delta > 0) {
        _pending_frames += delta * _mix_rate;
        // Only whole frames are rendered and the rest is carried over, so the mix does not drift
        // from the clock. At 48000 Hz a step of 1/144 s is 333.33 frames: 333 are rendered and
        // 0.33 waits for the next step.
        auto frames = static_cast<int64_t>(_pending_frames);
        _pending_frames -= static_cast<double>(frames);
        render(frames);
    } else {
        // A sound card pulls the mix by itself, so the voices only need feeding. A loopback given
        // a zero, negative or non-finite step also comes here and renders nothing.
        update_players();
    }
    if (_finished.empty()) return;
    // Receivers may play, stop or free players: the list is taken first.
    for (size_t i = 0; i < _finished.size(); ++i)
        if (AudioStreamPlayer* p = _finished[i].get()) p->finish();
    _finished.clear();
}

void AudioServer::render(int64_t frames) {
    if (!_context || _output != Output::Loopback || !_render_fn) return;
    auto render_samples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(_render_fn);
    while (frames > 0) {
        // Queues are topped up before every piece. A request for 10000 frames is rendered as 4096,
        // 4096 and 1808, with an update before each.
        update_players();
        int64_t n = std::min(frames, RENDER_CHUNK_FRAMES);
        render_samples(as_device(_device), _render_buffer.data(), static_cast<ALCsizei>(n));
        if (_capturing && _captured.size() < MAX_CAPTURE_SAMPLES)
            _captured.insert(_captured.end(), _render_buffer.begin(), _render_buffer.begin() + n * 2);
        _rendered += n;
        frames -= n;
    }
    // Refills what the last piece used up and notices sounds that ended in it. When render() is
    // called directly, those wait in _finished until the next process().
    update_players();
}

void AudioServer::set_capture(bool on) {
    _capturing = on;
    // Turning capture off drops the samples, so they must be read first. Turning it on again while
    // already on keeps them.
    if (!on) _captured.clear();
}
