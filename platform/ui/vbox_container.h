/*
 * A BoxContainer with its second constructor argument fixed to true.
 */
#pragma once
// A column of controls.
#include "platform/ui/box_container.h"

class VBoxContainer : public BoxContainer {
public:
    explicit VBoxContainer(std::string name = "VBoxContainer") : BoxContainer(std::move(name), true) {}
};
