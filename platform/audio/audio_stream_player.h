#pragma once
// A sound player in the scene tree: one stream on one bus, with a volume in dB and a pitch scale.
//
// It follows the tree-wide stop through its process mode: a pausable player falls silent while
// the tree is stopped and goes on from the same place afterwards; a player that runs only while
// stopped sounds only then. It stops when it leaves the tree.
#include <memory>

#include "platform/core/name.h"
#include "platform/scene/node.h"

class AudioStream;
class AudioVoice;

class AudioStreamPlayer : public Node {
public:
    static constexpr double MIN_PITCH = 0.01;
    static constexpr double MAX_PITCH = 16.0;

    AudioStreamPlayer();
    explicit AudioStreamPlayer(std::string name);
    ~AudioStreamPlayer() override;

    const char* kind() const override { return "AudioStreamPlayer"; }

    // A new stream stops what plays.
    void set_stream(std::shared_ptr<AudioStream> stream);
    const std::shared_ptr<AudioStream>& get_stream() const { return _stream; }
    // A bus the server does not know plays on Master.
    void set_bus(Name bus);
    Name get_bus() const { return _bus; }
    void set_volume_db(double db);  // clamped to the server's range; NaN is ignored
    double get_volume_db() const { return _volume_db; }
    void set_pitch_scale(double pitch);  // clamped to MIN_PITCH .. MAX_PITCH
    double get_pitch_scale() const { return _pitch_scale; }

    // Plays from `from_seconds` (from the start by default); without a stream it does nothing.
    void play(double from_seconds = 0.0);
    void stop();
    // Moves a playing sound; does nothing while stopped.
    void seek(double seconds);
    // Seconds into the stream of what is heard now; 0 while stopped.
    double get_playback_position() const;
    bool is_playing() const { return _playing; }
    // Playing and not held by the tree-wide stop.
    bool is_audible() const { return _playing && !_held; }

    // The stream played out (never after stop()).
    Signal<> finished;

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    friend class AudioServer;
    bool should_hold() const;
    void sync_hold();
    void apply_gain();
    // For the server, every update: false once the sound has played out (the player has stopped).
    bool update_voice(float* scratch);
    void finish() { finished.emit(); }
    void on_paused_changed(bool paused);

    std::shared_ptr<AudioStream> _stream;
    Name _bus = Name("Master");
    double _volume_db = 0.0;
    double _pitch_scale = 1.0;
    bool _playing = false;
    bool _held = false;
    std::unique_ptr<AudioVoice> _voice;
    Connection _paused_connection;
};
