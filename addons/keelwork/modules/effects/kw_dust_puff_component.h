#pragma once
// A landing throws dust: none for a soft one, more specks the harder it lands, never more than
// `most_specks` from one puff. Specks fly out along the given direction, slow down in the air,
// grow and fade, and every speck of a puff is gone within a second. Drawn into one layer that is
// redrawn only where specks were or are, covers wherever they can still fly on screen (any point
// of the plane), and is left out of the frame once the air is clear.
#include <vector>

#include "addons/keelwork/modules/effects/kw_drawn_node_2d.h"
#include "platform/core/random.h"

class KWDustPuffComponent : public KWDrawnNode2D {
public:
    static constexpr int DEFAULT_MOST_SPECKS = 14;
    // Landings at or below this speed (px/s) raise no dust; from FULL_SPEED on a puff is full.
    static constexpr double DUST_THRESHOLD = 60;
    static constexpr double FULL_SPEED = 900;
    static constexpr double MAX_LIFE = 1.0;
    static constexpr Color DEFAULT_COLOR{0.80, 0.74, 0.64, 0.8};

    KWDustPuffComponent();
    const char* kind() const override { return "KWDustPuffComponent"; }

    // Seeding it makes the puffs repeat exactly.
    Rng random;

    void set_most_specks(int most);
    int get_most_specks() const { return _most_specks; }
    void set_color(const Color& color) { _color = color; }
    const Color& get_color() const { return _color; }

    // A landing at `point` (this node's own coordinates) at `speed` px/s; the specks follow
    // `direction` (a unit vector, up by default). Answers how many specks it threw.
    int puff(Vec2 point, double speed, Vec2 direction = Vec2(0, -1));
    int get_active_count() const { return static_cast<int>(_specks.size()); }
    // How many specks a landing at `speed` throws.
    static int speck_count_for(double speed, int most_specks);

protected:
    void _process(double delta) override;
    void _draw(Canvas& canvas) override;

private:
    struct Speck {
        Vec2 position, velocity;
        double age = 0, life = 1, size = 6;
    };
    Rect2 _bounds() const;
    // Everywhere the specks in the air can still be drawn.
    Rect2 _reach_of_specks() const;

    std::vector<Speck> _specks;
    int _most_specks = DEFAULT_MOST_SPECKS;
    Color _color = DEFAULT_COLOR;
};
