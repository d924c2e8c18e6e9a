#pragma once
// The overlays without a window: a scene tree and UI root laid out at 1080 x 1920 over the build's
// data tree, with the game's strings, fonts, pictures and (once present) the app theme, and small
// journeys written to a scratch data root for the cases the shipped data cannot show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/scripts/ui/app_cover.h"
#include "app/scripts/ui/app_frosted_dim_kernel.h"
#include "game/scripts/merge_game.h"
#include "game/scripts/world_set.h"
#include "platform/core/records.h"
#include "platform/i18n/translation_server.h"
#include "platform/render/font_system.h"
#include "platform/render/image.h"
#include "platform/render/layer.h"
#include "platform/res/resource_loader.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/control.h"
#include "platform/ui/panel.h"
#include "platform/ui/theme.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_translator.h"
#include "tests/support/test_paths.h"

inline std::filesystem::path data_tree() { return binary_dir() / "data"; }

// Fonts, strings, pictures and the theme, as the app sets them up.
inline void set_up_app_services() {
    static bool done = [] {
        FontSystem::instance().init(data_tree());
        ResourceLoader::install_picture_loader();
        UiTranslator::instance().install([](std::string_view key) { return TranslationServer::instance().tr(key); });
        TranslationServer::instance().locale_changed.connect(
            sigc::mem_fun(UiTranslator::instance(), &UiTranslator::notify_locale_changed));
        return true;
    }();
    (void)done;
    auto& server = TranslationServer::instance();
    server.load_table_file(Name("strings"), source_dir() / "game/localization/strings.csv");
    server.set_locale("en");
    RecordLoader::instance().set_data_root(data_tree());
    std::shared_ptr<const Theme> theme;
    if (std::filesystem::exists(data_tree() / "app/theme/app_theme.json"))
        theme = RecordLoader::instance().load<Theme>("app/theme/app_theme");
    Theme::set_app_theme(theme ? std::const_pointer_cast<Theme>(theme) : nullptr);
}

// The first control of a kind and name below a node.
template <class T = Control>
T* find_named(const Node* from, const std::string& name) {
    for (const auto& child : from->children()) {
        if (child->name() == name)
            if (auto* typed = dynamic_cast<T*>(child.get())) return typed;
        if (T* deeper = find_named<T>(child.get(), name)) return deeper;
    }
    return nullptr;
}

class OverlayTree {
public:
    OverlayTree() : ui(tree) {
        auto s = std::make_unique<Control>("Game");
        s->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        s->set_mouse_filter(MouseFilter::Ignore);
        screen = s.get();
        tree.set_current_scene(std::move(s));
    }
    void frame(int frames = 1, double delta = 1.0 / 60) {
        for (int i = 0; i < frames; ++i) tree.frame(delta);
    }
    void tap(Vec2 at) {
        ui.dispatch(InputEvent::pointer(InputType::PointerPress, at));
        ui.dispatch(InputEvent::pointer(InputType::PointerRelease, at));
        frame();
    }
    void tap(const Control* control) { tap(control->global_rect().center()); }

    SceneTree tree;
    UiRoot ui;
    Control* screen = nullptr;
};

// A journey written to a scratch data root: `worlds` lists each world's sockets per isle (a track
// of that many steps per isle); a world whose painting is a size of 0 is unpainted.
class ScratchJourney {
public:
    struct World {
        std::vector<int> sockets;  // per isle
        Vec2i painting{600, 900};  // 0 x 0: unpainted
    };

    explicit ScratchJourney(const std::vector<World>& worlds) {
        RecordLoader::instance().set_data_root(_dir.path());
        for (const char* id : {"a", "b"}) chain(id);
        std::string list;
        for (std::size_t w = 0; w < worlds.size(); ++w) {
            const std::string ws = std::to_string(w + 1);
            std::string levels, isles;
            for (std::size_t i = 0; i < worlds[w].sockets.size(); ++i) {
                const std::string is = ws + "_" + std::to_string(i + 1);
                const int n = worlds[w].sockets[i];
                std::string steps, points;
                for (int s = 0; s < n; ++s) {
                    steps += std::string(s ? "," : "") + R"({"name_key": "STEP", "stars": 1})";
                    const double x = 0.2 + 0.6 * (n > 1 ? static_cast<double>(s) / (n - 1) : 0.5);
                    const double y = 0.15 + 0.7 * (static_cast<double>(i) + 0.5) / worlds[w].sockets.size();
                    points += (s ? "," : "") + ("[" + std::to_string(x) + ", " + std::to_string(y) + "]");
                }
                write("isles/" + is + "_catalogue",
                      R"({"type": "merge_catalogue", "chains": ["a", "b"], "starting_chains": ["a"]})");
                write("isles/" + is + "_track", R"({"type": "restoration_track", "steps": [)" + steps + "]}");
                levels += std::string(i ? "," : "") + R"({"name_key": "ISLE_)" + is +
                          R"(", "catalogue_path": "isles/)" + is + R"(_catalogue", "track_path": "isles/)" + is +
                          R"(_track", "chain_ids": ["a", "b"]})";
                isles += std::string(i ? "," : "") + R"({"label_at": [0.05, 0.05], "steps": [)" + points + "]}";
            }
            write("levels_" + ws, R"({"type": "level_set", "levels": [)" + levels + "]}");
            const Vec2i px = worlds[w].painting;
            std::string art;
            if (px.x > 0 && px.y > 0) {
                art = "art/world_" + ws + ".png";
                auto image = Image::create(px.x, px.y);
                image->fill(Color(0.2, 0.4, 0.6, 1));
                std::filesystem::create_directories(_dir / "art");
                image->save_png(_dir / art);
            }
            write("map_" + ws, R"({"type": "world_map", "art_path": ")" + art + R"(", "isles": [)" + isles + "]}");
            list += std::string(w ? "," : "") + R"({"name_key": "WORLD_)" + ws + R"(", "levels": "levels_)" + ws +
                    R"(", "map": "map_)" + ws + R"("})";
        }
        write("worlds", R"({"type": "world_set", "worlds": [)" + list + "]}");
        set = RecordLoader::instance().load<WorldSet>("worlds");
    }
    ~ScratchJourney() { RecordLoader::instance().set_data_root(data_tree()); }

    std::unique_ptr<MergeGame> game() {
        auto g = MergeGame::in_worlds(set->playable(), 5);
        g->start_new();
        return g;
    }

    // The records read again after some were rewritten.
    std::shared_ptr<const WorldSet> reload() {
        set.reset();
        set = RecordLoader::instance().load<WorldSet>("worlds");
        return set;
    }

    void write(const std::string& path, const std::string& json) const {
        auto file = _dir / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }
    const std::filesystem::path& root() const { return _dir.path(); }

    std::shared_ptr<const WorldSet> set;

private:
    void chain(const std::string& id) const {
        std::string rungs;
        for (int r = 0; r < 6; ++r)
            rungs += std::string(r ? "," : "") + R"({"name_key": "ITEM_)" + id + std::to_string(r) +
                     R"(", "texture": "art/)" + id + std::to_string(r) + R"(.png"})";
        write("game/resources/chains/" + id, R"({"type": "merge_chain", "id": ")" + id +
                                                 R"(", "name_key": "CHAIN_)" + id + R"(", "rungs": [)" + rungs +
                                                 R"(], "generator": {}})");
    }

    TempDir _dir;
};

// The shipped journey from the build's data tree.
inline std::shared_ptr<const WorldSet> shipped_worlds() {
    return RecordLoader::instance().load<WorldSet>(WorldSet::SHIPPED_PATH);
}

// Moves a game on to the given world and isle the way a player does, isle after isle.
inline void travel_to(MergeGame& game, int world, int isle) {
    const bool unlocked = game.unlocked_for_testing;
    game.unlocked_for_testing = true;
    while ((game.world < world || (game.world == world && game.level < isle)) && game.advance_level()) {
    }
    game.unlocked_for_testing = unlocked;
}

// The cover over a world ahead is the app theme's: its dim style, frosted.
inline void expect_app_cover(const Panel& cover) {
    EXPECT_EQ(cover.style(), AppCover::dim_style());
    const Layer* layer = cover.layer();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->kernel(), nullptr);
    EXPECT_STREQ(layer->kernel()->kind(), "frosted_dim");
}
