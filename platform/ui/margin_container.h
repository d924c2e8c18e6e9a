#pragma once
// Keeps its children a margin in from each edge; the theme's "margin_left"... constants until set.
#include "platform/ui/container.h"

class MarginContainer : public Container {
public:
    explicit MarginContainer(std::string name = "MarginContainer");
    const char* kind() const override { return "MarginContainer"; }
    Name default_theme_role() const override { return Name("MarginContainer"); }

    void set_margin(Side side, double margin);
    void set_margin_all(double margin);
    double margin(Side side) const;

    Vec2 get_minimum_size() const override;

protected:
    void _sort() override;

private:
    std::array<std::optional<double>, 4> _margins;
};
