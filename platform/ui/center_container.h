#pragma once
// Holds its children at their least size in its centre.
#include "platform/ui/container.h"

class CenterContainer : public Container {
public:
    explicit CenterContainer(std::string name = "CenterContainer") : Container(std::move(name)) {}
    const char* kind() const override { return "CenterContainer"; }

    Vec2 get_minimum_size() const override;

protected:
    void _sort() override;
};
