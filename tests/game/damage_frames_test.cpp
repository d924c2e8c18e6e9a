// The running app composes a frame only where it changed, and every frame it shows is the one a
// whole composite gives: the same scripted play (a drag across the board, a card fading in over
// it, a button growing and shrinking by a tween, a part freed while shown) is run composed whole
// and composed by damage, and each frame's pixels must match.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/scripts/ui/board_view.h"
#include "platform/harness/app_harness.h"
#include "platform/render/compositor.h"
#include "platform/render/image.h"
#include "platform/ui/button.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/label.h"
#include "platform/ui/tween.h"
#include "tests/game/board_scene.h"

namespace {
struct Shown {
    uint64_t hash = 0;
    long long composed = 0;
    int presents = 0;
};

// One scripted run; answers what each frame showed.
std::vector<Shown> play(const std::string& size, bool whole) {
    BoardScene* scene = nullptr;
    AppHarness app({"--size", size}, [&scene](AppSession&) {
        auto s = std::make_unique<BoardScene>();
        scene = s.get();
        return s;
    });
    EXPECT_TRUE(app.booted());
    if (!app.booted()) return {};
    if (whole) app.session().compositor()->set_frame_store(Compositor::FrameStore::None);
    scene->arrange_showcase();
    app.step(2);
    const Rect2 board = scene->board().global_rect();
    auto* card = scene->make_child<ColorRect>("Card", Color(0.97, 0.93, 0.84, 0.92));
    card->set_rect({board.position + Vec2(120, 300), {620, 360}});
    card->set_modulate(Color(1, 1, 1, 0));
    card->make_child<Label>("Text", "A card over the board")->set_rect({40, 140, 540, 80});
    auto* button = scene->make_child<Button>("Grow", "Grow");
    button->set_rect({board.position + Vec2(560, 760), {320, 120}});
    button->set_pivot_offset({160, 60});
    auto* doomed = scene->make_child<ColorRect>("Doomed", Color(0.3, 0.8, 0.9, 0.8));
    doomed->set_rect({board.position + Vec2(60, 80), {200, 150}});
    app.step(2);

    std::vector<Shown> frames;
    auto frame = [&](int count = 1) {
        for (int i = 0; i < count; ++i) {
            app.step();
            auto shot = app.screenshot();
            EXPECT_TRUE(shot);
            if (!shot) return;
            const FrameStats& f = app.session().compositor()->last_frame();
            frames.push_back({shot->pixel_hash(), f.composed_pixels, f.presents});
        }
    };
    auto over = [&](Cell c, Vec2 d = {}) { return board.position + scene->board().rect_of(c).center() + d; };

    // A drag across the board: lifted, through cells and within one, dropped onto its pair.
    app.press(over(BoardScene::MERGE_FROM));
    frame();
    app.move(over(BoardScene::MERGE_FROM, {30, 0}));
    frame();
    for (Cell c : {Cell{2, 4}, Cell{2, 3}, Cell{3, 3}, Cell{3, 4}}) {
        app.move(over(c));
        frame();
        app.move(over(c, {18, -11}));
        frame();
    }
    app.release(over(BoardScene::MERGE_INTO));
    frame(2);

    // A card fades in over the board, and a drag runs beneath it.
    Tween::create(*card)->tween_property(*card, "modulate:a", 1.0, 0.25);
    frame(18);
    app.press(over({5, 5}));
    app.move(over({5, 5}, {30, 0}));
    frame();
    app.move(over({4, 5}));
    frame();
    app.release(over({4, 5}));
    frame();

    // A tween grows the button and shrinks it back.
    auto grow = Tween::create(*button);
    grow->tween_property(*button, "scale", Vec2(1.2, 1.2), 0.2).set_ease(Ease::SineOut);
    grow->tween_property(*button, "scale", Vec2(1, 1), 0.2).set_ease(Ease::SineIn);
    frame(27);

    // A part freed while it is shown, and the card hidden.
    doomed->queue_free();
    frame(2);
    card->set_visible(false);
    frame(2);
    return frames;
}

class FramesByDamage : public ::testing::TestWithParam<const char*> {};

TEST_P(FramesByDamage, MatchWholeFramesPixelForPixel) {
    const std::vector<Shown> whole = play(GetParam(), true);
    const std::vector<Shown> by_damage = play(GetParam(), false);
    ASSERT_EQ(whole.size(), by_damage.size());
    const std::string size = GetParam();
    const long long window = std::stoll(size.substr(0, size.find('x'))) * std::stoll(size.substr(size.find('x') + 1));
    long long composed_whole = 0, composed_by_damage = 0, presents = 0;
    for (size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(by_damage[i].hash, whole[i].hash) << "frame " << i;
        EXPECT_EQ(by_damage[i].presents, whole[i].presents) << "frame " << i;
        composed_whole += whole[i].composed;
        composed_by_damage += by_damage[i].composed;
        presents += whole[i].presents;
    }
    EXPECT_EQ(composed_whole, window * presents) << "a whole frame composes the window each time it is shown";
    EXPECT_LT(composed_by_damage * 5, composed_whole) << "composed by damage, far less is composed";
    // A drag within a cell composes a patch about the lifted tile.
    EXPECT_GT(by_damage[3].composed, 0);
    EXPECT_LT(by_damage[3].composed * 20, window);
}

std::string size_name(const ::testing::TestParamInfo<const char*>& size) { return size.param; }
INSTANTIATE_TEST_SUITE_P(Sizes, FramesByDamage, ::testing::Values("540x960", "1080x1920"), size_name);
}  // namespace
