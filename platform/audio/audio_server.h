#pragma once
// The app's audio output: named buses with a level in dB and a mute flag, and the OpenAL context
// every sound player plays through. Main loop only.
//
// The output is the sound card, or a loopback context that renders the mix into memory: headless
// runs and tests render it with the frame step and can read it back. Without a sound card the app
// runs silently (one warning) on a loopback whose mix is dropped.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/name.h"
#include "platform/core/signal.h"
#include "platform/scene/node.h"

class AudioStreamPlayer;
class AudioVoice;

class AudioServer : public Trackable {
public:
    enum class Output { Device, Loopback };

    static constexpr int LOOPBACK_RATE = 48000;
    static constexpr double MIN_VOLUME_DB = -200.0;
    static constexpr double MAX_VOLUME_DB = 24.0;

    static AudioServer& instance();

    // Opens the output, replacing one already open (every sound stops). A device that cannot be
    // opened falls back to a silent loopback with one warning. False only when OpenAL offers
    // nothing at all; players then keep their state but make no sound.
    bool start(Output output, int loopback_rate = LOOPBACK_RATE);
    void shutdown();
    bool is_started() const { return _context != nullptr; }
    Output output() const { return _output; }
    // True when the mix goes nowhere: no sound card, or a loopback nobody captures.
    bool is_silent() const { return _output == Output::Loopback && !_capturing; }
    int get_mix_rate() const { return _mix_rate; }

    // Buses: "Master", and "Music" and "SFX" sending to it. A bus's gain is its own level times
    // that of every bus it sends to; a muted bus silences what plays on it.
    int get_bus_count() const { return static_cast<int>(_buses.size()); }
    int get_bus_index(Name bus) const;  // -1 for none
    bool has_bus(Name bus) const { return get_bus_index(bus) >= 0; }
    Name get_bus_name(int index) const;
    // A new bus sending to `send` (a known bus, else Master); false when the name is taken or empty.
    bool add_bus(Name bus, Name send = Name("Master"));
    // Levels and mutes reach every sound on the bus at once. False for an unknown bus or a level
    // that is not a number; levels are clamped to MIN_VOLUME_DB .. MAX_VOLUME_DB.
    bool set_bus_volume_db(Name bus, double db);
    double get_bus_volume_db(Name bus) const;  // 0 for an unknown bus
    bool set_bus_mute(Name bus, bool mute);
    bool is_bus_mute(Name bus) const;
    // The linear gain a sound on the bus gets from the buses (unknown buses play on Master).
    double get_bus_gain(Name bus) const;
    // Back to the three buses at 0 dB, unmuted (tests).
    void reset_buses();

    // Once per frame on the main loop: feeds every stream and reports sounds that finished; a
    // loopback output also renders `delta` seconds of mix.
    void process(double delta);
    // Loopback only: renders `frames` frames now (feeding streams as it goes).
    void render(int64_t frames);
    int64_t rendered_frames() const { return _rendered; }

    // Loopback only: keeps the rendered mix (interleaved stereo float) for tests to read.
    void set_capture(bool on);
    const std::vector<float>& captured() const { return _captured; }
    void clear_captured() { _captured.clear(); }

    // How many players are sounding or held now.
    int active_player_count() const { return static_cast<int>(_players.size()); }

    static double db_to_linear(double db);
    static double linear_to_db(double linear);

private:
    friend class AudioStreamPlayer;
    AudioServer();
    ~AudioServer();

    struct Bus {
        Name name;
        double volume_db = 0.0;
        bool mute = false;
        int send = -1;
    };

    bool ensure_started();
    std::unique_ptr<AudioVoice> acquire_voice();
    void release_voice(std::unique_ptr<AudioVoice> voice);
    void register_player(AudioStreamPlayer* player);
    void unregister_player(AudioStreamPlayer* player);
    void update_players();
    void refresh_gains();
    void close();

    std::vector<Bus> _buses;
    std::vector<AudioStreamPlayer*> _players;
    std::vector<Handle<AudioStreamPlayer>> _finished;
    std::vector<std::unique_ptr<AudioVoice>> _idle_voices;
    std::vector<float> _scratch;
    std::vector<float> _render_buffer;
    std::vector<float> _captured;

    void* _device = nullptr;
    void* _context = nullptr;
    void* _render_fn = nullptr;
    Output _output = Output::Loopback;
    int _mix_rate = LOOPBACK_RATE;
    bool _capturing = false;
    bool _shut_down = false;
    bool _warned_no_voice = false;
    double _pending_frames = 0.0;
    int64_t _rendered = 0;
};
