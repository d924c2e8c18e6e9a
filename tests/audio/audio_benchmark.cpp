// What one headless frame of audio costs: feeding every stream and rendering 1/60 s of mix.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/audio/audio_server.h"
#include "platform/audio/audio_stream_player.h"
#include "platform/audio/audio_stream_wav.h"
#include "tests/audio/sound_fixtures.h"

namespace {

// Times one process call of 1/60 s on the loopback output while 1, 8 or 32 players share a single
// looping tone, each at a slightly different pitch. Building and clearing the players stay outside
// the timed loop.
void BM_AudioFrame(benchmark::State& state) {
    auto& server = AudioServer::instance();
    server.start(AudioServer::Output::Loopback);
    auto stream = AudioStreamWav::from_samples(sine(440, 2, 48000, 0.2), 1, 48000);
    // The tone lasts two seconds, so without the loop the players would run out during a long
    // measurement.
    stream->set_loop_mode(AudioStreamWav::LoopMode::Forward);
    std::vector<std::unique_ptr<AudioStreamPlayer>> players;
    for (int i = 0; i < state.range(0); ++i) {
        players.push_back(std::make_unique<AudioStreamPlayer>());
        players.back()->set_stream(stream);
        players.back()->set_pitch_scale(1.0 + 0.01 * i);
        players.back()->play();
    }
    for (auto _ : state) server.process(1.0 / 60);
    players.clear();
    server.shutdown();
}
BENCHMARK(BM_AudioFrame)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
