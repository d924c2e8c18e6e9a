#pragma once
// Lays its children out in a column or a row, `separation` apart. Along the axis each child gets
// its least size; children that expand share what is left by their stretch ratios (never less
// than their least size). With no child expanding, the run is aligned at the begin, centre or end.
#include "platform/ui/container.h"

enum class BoxAlignment { Begin, Center, End };

class BoxContainer : public Container {
public:
    BoxContainer(std::string name, bool vertical);
    const char* kind() const override { return _vertical ? "VBoxContainer" : "HBoxContainer"; }
    Name default_theme_role() const override { return Name(_vertical ? "VBoxContainer" : "HBoxContainer"); }

    bool is_vertical() const { return _vertical; }
    // The space between children; the theme's "separation" constant (12) until set.
    void set_separation(double separation);
    double separation() const;
    void set_alignment(BoxAlignment alignment);
    BoxAlignment alignment() const { return _alignment; }

    Vec2 get_minimum_size() const override;

protected:
    void _sort() override;

private:
    bool _vertical;
    std::optional<double> _separation;
    BoxAlignment _alignment = BoxAlignment::Begin;
};
