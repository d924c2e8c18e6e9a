#pragma once
// Layers for compositor tests: a plain one of one colour, and a screen's worth with a script of
// every kind of change a frame can bring, run on two compositors at once (one composing by
// damage, one composing whole frames). Shared by the headless tests and the real-window test.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/layer.h"

class Compositor;

// A layer of one colour over its whole rectangle.
std::unique_ptr<Layer> solid_layer(const Rect2& rect, const Color& color, bool opaque = false);

// Backdrop, a board whose cells redraw one by one, a dragged tile, a card, a button that grows,
// a turning spinner, a multiplying shade, a light, a list under a clip and a layer that goes away.
struct LayerStack {
    LayerStack();
    void redraw_cell(int i, int v);
    void free_doomed();

    std::vector<int> cells;
    std::vector<std::unique_ptr<Layer>> owned;
    std::vector<Layer*> order;  // what the compositor is given
    Layer *back, *board, *tile, *card, *button, *spinner, *shade, *light, *list, *doomed;

private:
    Layer* add(const Rect2& rect, Layer::DrawCallback draw, bool opaque = false);
};

struct StackChange {
    const char* name;
    std::function<void(LayerStack&)> apply;
};
const std::vector<StackChange>& damage_script();

struct DamageRun {
    std::string mismatch;  // empty when every frame matched
    long long composed = 0;  // window pixels composed by damage over the script
};
// Plays the script on a stack for each compositor and compares every frame's capture; the first
// pictures that differ are written to `pictures`.
DamageRun run_damage_script(Compositor& by_damage, Compositor& whole, const std::filesystem::path& pictures);
