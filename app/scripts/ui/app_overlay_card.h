#pragma once
// The base of every modal card of the shell and of a game: a full-screen layer that dims what
// lies behind it (`Dim`, a press on which is announced), one centred card body (`Panel`) of a
// configurable size and a faint decorative picture over it (`Backdrop`). The card's own content
// follows as further children, above these three layers.
#include <string>

#include "platform/core/picture.h"
#include "platform/ui/control.h"

class Button;
class Panel;
class TextureRect;

class AppOverlayCard : public Control {
public:
    static constexpr double DEFAULT_CARD_MARGIN_X = 80.0;
    static constexpr double DEFAULT_CARD_HEIGHT = 600.0;

    // Makes the three layers; a card screen may replace them before the card is attached.
    explicit AppOverlayCard(std::string name = "AppOverlayCard");
    ~AppOverlayCard() override;
    const char* kind() const override { return "AppOverlayCard"; }

    // Geometry: lays the card out again at once when attached, else on attach.
    void set_card_margin_x(double margin);
    double get_card_margin_x() const { return _card_margin_x; }
    void set_card_height(double height);
    double get_card_height() const { return _card_height; }
    // How far the card's centre lies below the card area's vertical centre.
    void set_card_offset_y(double offset);
    double get_card_offset_y() const { return _card_offset_y; }

    void set_dim_dismisses(bool dismisses) { _dim_dismisses = dismisses; }
    bool get_dim_dismisses() const { return _dim_dismisses; }
    // Off keeps the card solid: it never shows a picture.
    void set_backdrop_enabled(bool enabled) { _backdrop_enabled = enabled; }
    bool is_backdrop_enabled() const { return _backdrop_enabled; }

    // Before the card is attached, nothing. Otherwise the picture at the opacity (clamped to
    // 0..1), shown only when there is a picture and the opacity is above 0.
    void set_backdrop(const Picture& picture, double opacity);
    // `Panel`'s rect within the card; empty before the card is attached.
    Rect2 get_card_rect() const;

    Signal<> dim_pressed;

protected:
    void _enter_tree() override;
    // Runs once, on the first attach, after the layout: a card type extends it to wire its own
    // children, calling the base first.
    virtual void _wire();
    void _layout_card();

    Button* _dim() const;
    Panel* _panel() const;
    TextureRect* _backdrop() const;

private:
    void _on_dim();

    double _card_margin_x = DEFAULT_CARD_MARGIN_X;
    double _card_height = DEFAULT_CARD_HEIGHT;
    double _card_offset_y = 0;
    bool _dim_dismisses = true;
    bool _backdrop_enabled = true;
    bool _wired = false;
    Handle<Button> _dim_button;
    Handle<Panel> _panel_layer;
    Handle<TextureRect> _backdrop_layer;
};
