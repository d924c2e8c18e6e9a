/*
 * Selects the row direction by passing false to the BoxContainer constructor.
 */
#pragma once
// A row of controls.
#include "platform/ui/box_container.h"

class HBoxContainer : public BoxContainer {
public:
    explicit HBoxContainer(std::string name = "HBoxContainer") : BoxContainer(std::move(name), false) {}
};
