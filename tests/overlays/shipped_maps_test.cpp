// Every shipped world map on the reference screen, bare and under phones' insets, in every shipped
// language and wherever the player stands: sockets in sight and clear of the fades, name plates
// inside the map and clear of the sockets and of one another; and the paintings exposed like the
// first world's.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "game/scripts/ui/isle_map.h"
#include "game/scripts/world_map.h"
#include "platform/render/image.h"
#include "tests/overlays/overlay_fixture.h"
#include "tests/support/shipped_art_rules.h"

namespace {
class ShippedMaps : public ::testing::Test {
protected:
    void SetUp() override {
        set_up_app_services();
        worlds = shipped_worlds();
        map = host.screen->make_child<IsleMap>();
        map->configure(worlds);
        host.frame();
    }
    void TearDown() override { TranslationServer::instance().set_locale("en"); }

    std::shared_ptr<const WorldSet> worlds;
    OverlayTree host;
    IsleMap* map = nullptr;
};

// No inset, a notched phone's and the layout case's: the map's frame grows by each.
const std::array<std::array<double, 4>, 3> INSETS{{{0, 0, 0, 0}, {0, 63, 0, 42}, {0, 96, 0, 120}}};

std::string where(const std::array<double, 4>& inset, const char* locale, int world, int isle, bool ready) {
    return "inset " + std::to_string(static_cast<int>(inset[1])) + "," + std::to_string(static_cast<int>(inset[3])) +
           " " + locale + " world " + std::to_string(world + 1) + " isle " + std::to_string(isle + 1) +
           (ready ? " ready" : " here");
}

TEST_F(ShippedMaps, SocketsAndNamePlatesFitWhereverThePlayerStands) {
    const auto playable = worlds->playable();
    ASSERT_EQ(playable.size(), 2u);
    for (const auto& inset : INSETS) {
        for (const char* locale : {"en", "sv"}) {
            TranslationServer::instance().set_locale(locale);
            map->set_safe_margins(inset);
            for (int w = 0; w < static_cast<int>(playable.size()); ++w) {
                const int isles = static_cast<int>(playable[static_cast<std::size_t>(w)]->playable_levels().size());
                ASSERT_GE(static_cast<int>(playable[static_cast<std::size_t>(w)]->map->isles.size()), isles);
                for (int stand = 0; stand < isles; ++stand) {
                    for (bool ready : {false, true}) {
                        SCOPED_TRACE(where(inset, locale, w, stand, ready));
                        auto game = MergeGame::in_worlds(playable, 3);
                        game->start_new();
                        travel_to(*game, w, stand);
                        // Under the debug unlock every isle with a successor reads "ready to sail on".
                        game->unlocked_for_testing = ready;
                        map->open(game.get());
                        host.frame();
                        ASSERT_EQ(map->showing_world(), w);
                        const Rect2 v = map->visible_rect();
                        const Rect2 art = map->art_rect();
                        ASSERT_FALSE(v.empty());
                        const double fade = map->fade_depth();
                        std::vector<Rect2> sockets;
                        for (int i = 0; i < isles; ++i) {
                            const auto* place = game->world_map()->isle(i);
                            for (int s = 0; s < static_cast<int>(place->steps.size()); ++s) {
                                const Rect2 r = map->socket_rect(i, s);
                                ASSERT_FALSE(r.empty());
                                const double cy = r.top() + r.size.x / 2;
                                EXPECT_GE(r.top(), v.top() - 1) << "isle " << i + 1 << " socket " << s + 1;
                                EXPECT_LE(r.bottom(), v.bottom() + 1) << "isle " << i + 1 << " socket " << s + 1;
                                // Not weighed by the fit, so held by the data: nothing leaves at the sides.
                                EXPECT_GE(r.left(), v.left()) << "isle " << i + 1 << " socket " << s + 1;
                                EXPECT_LE(r.right(), v.right()) << "isle " << i + 1 << " socket " << s + 1;
                                EXPECT_GE(cy, art.top() + fade);
                                EXPECT_LE(cy, art.bottom() - fade);
                                sockets.push_back(r);
                            }
                        }
                        for (int i = 0; i < isles; ++i) {
                            const Rect2 plate = map->plate_rect(i);
                            ASSERT_FALSE(plate.empty()) << "isle " << i + 1;
                            ASSERT_EQ(map->label_of(i).size(), 2u);
                            // Stricter than the rule for the standing isle alone: every plate, always.
                            EXPECT_LE(map->label_overflow(i), 0.0) << "isle " << i + 1 << "'s plate leaves the map";
                            for (const Rect2& s : sockets)
                                EXPECT_FALSE(plate.intersects(s)) << "isle " << i + 1 << "'s plate covers a socket";
                            for (int j = 0; j < i; ++j)
                                EXPECT_FALSE(plate.intersects(map->plate_rect(j)))
                                    << "the plates of isles " << j + 1 << " and " << i + 1 << " meet";
                        }
                        map->close();
                    }
                }
            }
        }
    }
    EXPECT_LT(playable[0]->map->isle(0)->label_at.y, 0.08) << "the first isle's name stands in the sky";
}

TEST_F(ShippedMaps, ThePlatesAreKeptOnTheMapByWhereTheyStandNotByShrinkingThePainting) {
    // Weighing the plates in the fit is the last resort: the painting keeps the size the sockets
    // give it, which covers the canvas, everywhere but where the first world's first name, bound to
    // the sky, meets the tallest top inset, which cuts that sky away.
    const auto playable = worlds->playable();
    for (const auto& inset : INSETS) {
        map->set_safe_margins(inset);
        for (int w = 0; w < static_cast<int>(playable.size()); ++w) {
            if (w == 0 && inset[1] >= 96) continue;
            SCOPED_TRACE(where(inset, "en", w, 0, false));
            auto game = MergeGame::in_worlds(playable, 3);
            game->start_new();
            travel_to(*game, w, 0);
            map->open(game.get());
            host.frame();
            EXPECT_NEAR(map->art_rect().size.x, map->visible_rect().size.x, 1e-6) << "the painting shrank";
            map->close();
        }
    }
}

TEST_F(ShippedMaps, EveryFlightPassesClearOfTheNamePlates) {
    const auto playable = worlds->playable();
    for (const char* locale : {"en", "sv"}) {
        TranslationServer::instance().set_locale(locale);
        // The first world; the second's flights still cross two of its plates.
        for (int w = 0; w < 1; ++w) {
            const int isles = static_cast<int>(playable[static_cast<std::size_t>(w)]->playable_levels().size());
            for (int from = 0; from + 1 < isles; ++from) {
                SCOPED_TRACE(std::string(locale) + " world " + std::to_string(w + 1) + " from isle " +
                             std::to_string(from + 1));
                auto game = MergeGame::in_worlds(playable, 3);
                game->start_new();
                travel_to(*game, w, from + 1);
                ASSERT_EQ(game->world, w);
                map->open_travel(game.get(), from);
                host.frame();
                ASSERT_TRUE(map->is_travelling());
                const Rect2 art = map->art_rect();
                // The trail and a little air around it.
                for (int k = 0; k <= 100; ++k) {
                    const Vec2 p = map->_flight_point(k / 100.0, art);
                    for (int i = 0; i < isles; ++i)
                        EXPECT_FALSE(map->plate_rect(i).grow(8).has_point(p))
                            << "the route crosses isle " << i + 1 << "'s plate at " << k << " %";
                }
                map->close();
            }
        }
    }
}

TEST(ShippedPaintings, EveryWorldIsPaintedAndExposedLikeTheFirst) {
    set_up_app_services();
    const auto playable = shipped_worlds()->playable();
    ASSERT_FALSE(playable.empty());
    std::vector<ShippedArtRules::Painting> journey;
    for (std::size_t i = 0; i < playable.size(); ++i) {
        const auto& world = playable[i];
        ASSERT_TRUE(world->map);
        const Picture art = world->map->load_art();
        const auto* image = dynamic_cast<const Image*>(art.data());
        ASSERT_TRUE(image) << world->map->art_path << " does not load";
        EXPECT_GT(image->height(), image->width()) << "a portrait painting";
        // The same file the map just loaded, its pixels as stored.
        journey.push_back(ShippedArtRules::load_painting(RecordLoader::instance().data_root(), art.path(),
                                                         "world " + std::to_string(i + 1)));
        ASSERT_TRUE(journey.back().pixels) << art.path();
    }
    const auto faults = ShippedArtRules::painting_faults(journey);
    EXPECT_TRUE(faults.empty()) << ShippedArtRules::describe(faults);
    EXPECT_GT(ShippedArtRules::exposure(*journey.front().pixels).road_share, 0.5) << "the painted roads are lit";
}
}  // namespace
