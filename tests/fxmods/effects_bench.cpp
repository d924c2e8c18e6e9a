// What the drawn effects cost per frame at the phone's half scale (540 x 960): the glass look on
// one sphere, a gloss band crossing a panel, and a frame of confetti or dust with its drawing.
#include <benchmark/benchmark.h>

#include "addons/keelwork/modules/effects/kw_confetti_burst_component.h"
#include "addons/keelwork/modules/effects/kw_dust_puff_component.h"
#include "addons/keelwork/modules/effects/kw_glass_sphere_kernel.h"
#include "addons/keelwork/modules/effects/kw_gloss_kernel.h"
#include "platform/render/image.h"
#include "platform/render/layer.h"
#include "platform/scene/scene_tree.h"

namespace {
Viewport half_scale() {
    Viewport v;
    v.scale = 0.5;
    v.output_size = {540, 960};
    return v;
}

// A sphere of 120 layout units across is 60 pixels at half scale; arg: pixels across.
void BM_GlassSphereOnOneSphere(benchmark::State& state) {
    int px = static_cast<int>(state.range(0));
    auto art = Image::create(px, px);
    art->fill(Color(0.2, 0.45, 0.9));
    auto out = Image::create(px, px);
    KWGlassSphereKernel k;
    PixelBuffer in{art->data(), px, px, art->stride()}, dst{out->data(), px, px, out->stride()};
    double turn = 0;
    for (auto _ : state) {
        k.set_param("body_rotation", turn += 0.05);
        k.apply(in, dst, {});
        benchmark::DoNotOptimize(out->data());
    }
    state.SetItemsProcessed(state.iterations() * px * px);
}
BENCHMARK(BM_GlassSphereOnOneSphere)->Arg(60)->Arg(140);

// A 400 x 200 panel at half scale while its band crosses.
void BM_GlossSweepFrame(benchmark::State& state) {
    auto panel = Image::create(200, 100);
    panel->fill(Color(0.13, 0.16, 0.22));
    auto out = Image::create(200, 100);
    KWGlossKernel k;
    PixelBuffer in{panel->data(), 200, 100, panel->stride()}, dst{out->data(), 200, 100, out->stride()};
    double p = -0.3;
    for (auto _ : state) {
        k.set_param("progress", p += 0.01);
        if (p > 1.3) p = -0.3;
        k.apply(in, dst, {});
        benchmark::DoNotOptimize(out->data());
    }
}
BENCHMARK(BM_GlossSweepFrame);

// One frame of particles in flight: the step and the redraw of where they were and are. `spawn`
// sets off a new round every `period` frames.
template <class Particles, class Spawn>
void particle_frames(benchmark::State& state, int period, Spawn spawn) {
    SceneTree tree;
    auto* particles = tree.root()->make_child<Particles>();
    particles->random.seed(1);
    Viewport vp = half_scale();
    std::vector<Layer*> layers;
    layers.reserve(4);
    int frame = 0;
    long long pixels = 0;
    for (auto _ : state) {
        if (frame++ % period == 0) spawn(*particles);
        tree.frame(1.0 / 60);
        layers.clear();
        particles->collect_layers(layers);  // places the layer, as a frame's drawing does
        pixels += particles->layer().rasterise(vp);
    }
    state.counters["px_per_frame"] = benchmark::Counter(static_cast<double>(pixels) / state.iterations());
}

void BM_ConfettiFrame(benchmark::State& state) {
    particle_frames<KWConfettiBurstComponent>(state, 60, [](auto& c) { c.burst({540, 1200}); });
}
BENCHMARK(BM_ConfettiFrame);

void BM_DustFrame(benchmark::State& state) {
    particle_frames<KWDustPuffComponent>(state, 40, [](auto& d) { d.puff({540, 1500}, 900); });
}
BENCHMARK(BM_DustFrame);
}  // namespace

BENCHMARK_MAIN();
