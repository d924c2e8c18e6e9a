#pragma once
// The kit's full-screen producer card. It fades in, holds while the producer's jingle plays,
// then leaves, and announces `finished` once at its end. With artwork it shows the mark with one
// lap of light across it; without, two translated text rows stand in for it. Its look at any
// time depends only on that time and its settings (`_apply_frame`), so tests can show any time.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/name.h"
#include "platform/core/picture.h"
#include "platform/ui/control.h"

class AudioStream;
class AudioStreamPlayer;
class ColorRect;
class KWShineKernel;
class KWTranslatedLabel;
class TextureRect;

class KWProducerLogo : public Control {
public:
    // The card's ground; the splash handoff settles on it, so the two meet without a join.
    static constexpr Color DEFAULT_BACKDROP{0.043, 0.051, 0.094, 1.0};
    static constexpr double DEFAULT_TIME_FADE_IN = 0.8;
    static constexpr double DEFAULT_SHINE_TIME = 1.7;  // the jingle's chord
    static constexpr double DEFAULT_TIME_FADE_OUT_START = 3.0;
    static constexpr double DEFAULT_TIME_FADE_OUT = 0.6;
    static constexpr const char* DEFAULT_NAME_KEY = "PRODUCER_NAME";
    static constexpr const char* DEFAULT_SUBTITLE_KEY = "PRODUCER_SUBTITLE";
    // A skip leaves within this long (less when the end was nearer).
    static constexpr double SKIP_EXIT = 0.4;
    // The light's strength during the lap.
    static constexpr double SHINE_STRENGTH = 0.85;
    // The mark grows from this share of its size into place while the card fades in.
    static constexpr double SETTLE_FROM = 0.94;
    // The jingle at full scale sits where music at full volume sits.
    static constexpr double JINGLE_BASE_DB = -6.0;
    // A level at or below this is silence: the jingle is not played.
    static constexpr double SILENT_VOLUME = 0.005;
    static constexpr const char* MUSIC_VOLUME_KEY = "music_volume";
    static constexpr double DEFAULT_MUSIC_VOLUME = 0.7;

    explicit KWProducerLogo(std::string name = "ProducerLogo");
    ~KWProducerLogo() override;
    const char* kind() const override { return "KWProducerLogo"; }

    // --- Settings, given before the card is attached ---
    // With artwork the card shows it with the shine lap; without, the text fallback.
    void set_logo(Picture logo) { _logo = std::move(logo); }
    const Picture& get_logo() const { return _logo; }
    void set_producer_name_key(Name key) { _name_key = key; }
    Name get_producer_name_key() const { return _name_key; }
    // Empty: the fallback shows the name row alone.
    void set_producer_subtitle_key(Name key) { _subtitle_key = key; }
    Name get_producer_subtitle_key() const { return _subtitle_key; }
    void set_jingle(std::shared_ptr<AudioStream> jingle) { _jingle = std::move(jingle); }
    const std::shared_ptr<AudioStream>& get_jingle() const { return _jingle; }
    // The player's stored music level (linear, 0 to 1), which the jingle follows; silence at
    // SILENT_VOLUME or below.
    void set_jingle_volume(double level) { _jingle_volume = level; }
    double get_jingle_volume() const { return _jingle_volume; }
    void set_jingle_bus(Name bus) { _jingle_bus = bus; }
    Name get_jingle_bus() const { return _jingle_bus; }
    void set_motion_reduced(bool reduced) { _motion_reduced = reduced; }
    bool get_motion_reduced() const { return _motion_reduced; }
    void set_pixel_exit(bool on) { _pixel_exit = on; }
    bool get_pixel_exit() const { return _pixel_exit; }
    void set_backdrop(const Color& color) { _backdrop_color = color; }
    const Color& get_backdrop() const { return _backdrop_color; }
    // Seconds. Negative lengths count as 0 (an instant step).
    void set_time_fade_in(double seconds) { _time_fade_in = seconds; }
    double get_time_fade_in() const { return _time_fade_in; }
    void set_time_fade_out_start(double seconds) { _time_fade_out_start = seconds; }
    double get_time_fade_out_start() const { return _time_fade_out_start; }
    void set_time_fade_out(double seconds) { _time_fade_out = seconds; }
    double get_time_fade_out() const { return _time_fade_out; }
    // Exactly one entry: when the lap starts. Other lists are refused (false, unchanged).
    bool set_shine_times(std::vector<double> times);
    const std::vector<double>& get_shine_times() const { return _shine_times; }

    // --- Timeline ---
    // The end: the exit's end, earlier after a skip.
    double get_total_time() const;
    // The lap's length, so that it ends exactly when the exit begins (0 when it would not run).
    double get_shine_duration() const;
    // Whether the lap runs at t; always false in text mode and under reduced motion.
    bool is_sweeping(double t) const;
    // Brings the end forward: the card plays a short exit from the look it has now and
    // announces `finished` when that end is shown. Nothing happens after the end.
    void skip();
    bool is_finished() const { return _finished; }
    // Shows the look of the time t, and announces `finished` when t reaches the end.
    void _apply_frame(double t);
    // The card's clock: seconds since it was attached.
    double get_time() const { return _clock; }

    // --- What is shown (after `_apply_frame`) ---
    // A logo that names a file which did not load is no artwork: the card shows its text.
    bool is_artwork_mode() const { return _logo.is_loaded(); }
    double get_card_alpha() const { return modulate().a; }
    double get_ground_alpha() const;
    double get_mark_scale() const;
    // The shine material of artwork mode; null in text mode.
    const std::shared_ptr<KWShineKernel>& get_material() const { return _material; }

    // The stored music level, read straight from the settings file before any shell exists, the
    // way the stored reduced-motion flag is; the default when the file or the value is missing
    // or unreadable. Never writes the file.
    static double read_stored_music_volume(std::string_view save_path, int64_t schema_version,
                                           Name key = MUSIC_VOLUME_KEY, double fallback = DEFAULT_MUSIC_VOLUME);

    Signal<> finished;

protected:
    void _ready() override;
    void _process(double delta) override;
    void _resized() override;

private:
    struct Look {
        double card_alpha = 1, ground_alpha = 1, dissolve = 0, band = 0, lap = 0, scale = 1;
    };
    Look _look_at(double t) const;
    Look _plain_look_at(double t) const;
    bool _uses_pixel_exit() const { return _pixel_exit && is_artwork_mode(); }
    void _build();
    void _layout_mark();
    void _start_jingle();
    void _finish();

    Picture _logo;
    Name _name_key = DEFAULT_NAME_KEY;
    Name _subtitle_key = DEFAULT_SUBTITLE_KEY;
    std::shared_ptr<AudioStream> _jingle;
    double _jingle_volume = 1.0;
    Name _jingle_bus = "Music";
    bool _motion_reduced = false;
    bool _pixel_exit = false;
    Color _backdrop_color = DEFAULT_BACKDROP;
    double _time_fade_in = DEFAULT_TIME_FADE_IN;
    double _time_fade_out_start = DEFAULT_TIME_FADE_OUT_START;
    double _time_fade_out = DEFAULT_TIME_FADE_OUT;
    std::vector<double> _shine_times{DEFAULT_SHINE_TIME};

    bool _built = false;
    bool _finished = false;
    bool _jingle_started = false;
    double _clock = 0;
    double _skip_at = -1;  // the time of the skip, or -1
    double _skip_end = 0;
    ColorRect* _backdrop = nullptr;
    TextureRect* _mark = nullptr;
    AudioStreamPlayer* _player = nullptr;
    std::shared_ptr<KWShineKernel> _material;
};
