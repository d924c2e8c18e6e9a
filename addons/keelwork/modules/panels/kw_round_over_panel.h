#pragma once
// The end-of-round card: a heading, a few lines of detail and one button for each way on. It
// answers with the position of the pressed button, so the host decides what each one means.
// Every text comes from the host and is a translation key (a text with no translation shows as
// it is). Lines and buttons are built anew at every opening; a button of an earlier opening never
// answers. A choice does not close the card: the host does.
#include <string>
#include <vector>

#include "platform/core/name.h"
#include "platform/scene/node.h"
#include "platform/ui/panel_container.h"

class Button;
class Label;
class VBoxContainer;

class KWRoundOverPanel : public PanelContainer {
public:
    static constexpr double CARD_WIDTH = 760;
    static constexpr Vec2 DEFAULT_BUTTON_MIN_SIZE{400, 100};

    KWRoundOverPanel();
    ~KWRoundOverPanel() override;
    const char* kind() const override { return "KWRoundOverPanel"; }

    // Theme roles by name; an empty name is the default look. The heading's applies at once,
    // the lines' from the next opening.
    void set_title_variation(Name role);
    Name get_title_variation() const { return _title_variation; }
    void set_line_variation(Name role);
    Name get_line_variation() const { return _line_variation; }
    // The least size of every button, applied at once and at every opening.
    void set_button_min_size(Vec2 size);
    Vec2 get_button_min_size() const { return _button_min_size; }

    void open(const std::string& title, const std::vector<std::string>& lines, const std::vector<std::string>& choices);
    void close();
    bool is_open() const { return _open; }

    Label* get_title_label() const { return _title; }
    // Exactly one label per line of the latest opening.
    VBoxContainer* get_lines_container() const { return _lines; }
    // The buttons of the latest opening, in the order of the choices.
    const std::vector<Button*>& get_buttons() const { return _buttons; }

    Signal<int> chosen;

private:
    void _retire_children(Node* container);
    void _choose(uint64_t opening, int index);

    Label* _title = nullptr;
    VBoxContainer* _lines = nullptr;
    VBoxContainer* _button_box = nullptr;
    std::vector<Button*> _buttons;
    std::vector<std::unique_ptr<Node>> _retired;
    Name _title_variation;
    Name _line_variation;
    Vec2 _button_min_size = DEFAULT_BUTTON_MIN_SIZE;
    bool _open = false;
    uint64_t _opening = 0;
};
