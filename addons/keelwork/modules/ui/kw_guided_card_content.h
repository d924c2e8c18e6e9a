#pragma once
// The guided overlay's card body: its label child across the top, wrapped to the width, and its
// visible buttons in one row along the bottom edge, right-aligned in child order.
#include "platform/ui/container.h"

class KWGuidedCardContent : public Container {
public:
    static constexpr double DEFAULT_SEPARATION = 28;

    explicit KWGuidedCardContent(std::string name = "Content");
    const char* kind() const override { return "KWGuidedCardContent"; }

    // The width the message wraps to before the card has been laid out, so its height is right
    // from the first frame.
    void set_wrap_width(double width);
    double separation() const;

    Vec2 get_minimum_size() const override;

protected:
    void _sort() override;

private:
    double _wrap_width() const;
    Vec2 _row_size() const;
    double _wrap = 0;
};
