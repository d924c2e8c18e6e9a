#pragma once
// The card on which a player names a run that earned a place: a title, the place being claimed, a
// hint, a one-line field, a confirm button and a skip button that shows only when the game asks
// for it. The field never takes more than `max_length` characters, the name is trimmed before
// anyone sees it, and a blank name is confirmed only when the game allows anonymous runs. The
// card answers `submitted(name)` or `cancelled()`; it does not close itself.
//
// Every text comes from the host through set_texts and is a translation key (a text with no
// translation shows as it is); the sixth is the field's placeholder.
#include <string>
#include <string_view>

#include "platform/core/name.h"
#include "platform/ui/panel_container.h"

class Button;
class Label;
class LineEdit;

class KWNameEntry : public PanelContainer {
public:
    static constexpr int DEFAULT_MAX_LENGTH = 12;
    static constexpr double CARD_WIDTH = 760;
    static constexpr double FIELD_HEIGHT = 100;
    static constexpr Vec2 BUTTON_MIN_SIZE{400, 100};

    KWNameEntry();
    const char* kind() const override { return "KWNameEntry"; }

    // A length below 1 is refused. The field's own limit follows at once, also while open.
    void set_max_length(int length);
    int get_max_length() const { return _max_length; }
    void set_allow_empty(bool allow);
    bool get_allow_empty() const { return _allow_empty; }
    void set_show_skip(bool show);
    bool get_show_skip() const { return _show_skip; }
    // Theme roles of the title, the rank line and the hint; empty is the default label look.
    void set_title_variation(Name role);
    Name get_title_variation() const { return _title_variation; }
    void set_subtitle_variation(Name role);
    Name get_subtitle_variation() const { return _subtitle_variation; }
    void set_hint_variation(Name role);
    Name get_hint_variation() const { return _hint_variation; }

    // Shows the card with `name` trimmed and clipped in the field; the field takes the keyboard
    // focus by the next frame, with the caret after the text.
    void open(std::string_view name = {});
    void close();
    // The name that confirming would report now (trimmed).
    std::string get_entered_name() const;
    // An empty rank line or hint hides its label.
    void set_texts(const std::string& title, const std::string& rank, const std::string& hint, const std::string& confirm,
                   const std::string& skip = {}, const std::string& field = {});

    LineEdit* get_field() const { return _field; }
    Label* get_title_label() const { return _title; }
    Label* get_rank_label() const { return _rank; }
    Label* get_hint_label() const { return _hint; }
    Button* get_confirm_button() const { return _confirm; }
    Button* get_skip_button() const { return _skip; }

    Signal<const std::string&> submitted;
    Signal<> cancelled;

protected:
    void _enter_tree() override;

private:
    std::string _clean(std::string_view name) const;
    bool _can_confirm() const;
    void _try_confirm();
    void _text_changed(const std::string& text);
    void _focus_field();

    Label* _title = nullptr;
    Label* _rank = nullptr;
    Label* _hint = nullptr;
    LineEdit* _field = nullptr;
    Button* _confirm = nullptr;
    Button* _skip = nullptr;
    int _max_length = DEFAULT_MAX_LENGTH;
    bool _allow_empty = false;
    bool _show_skip = false;
    bool _focus_pending = false;  // opened before it was in a tree
    Name _title_variation, _subtitle_variation, _hint_variation;
};
