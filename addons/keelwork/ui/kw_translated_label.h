#pragma once
// A label bound to a translation key and format arguments. It composes its own text (the
// translation, formatted with the arguments) when the key or arguments are set and again whenever
// the language or the translation tables change, so its owner never translates it. With no key
// it shows whatever text it was given by hand.
#include <vector>

#include "platform/core/name.h"
#include "platform/core/value.h"
#include "platform/ui/label.h"

class KWTranslatedLabel : public Label {
public:
    explicit KWTranslatedLabel(std::string name = "TranslatedLabel");
    const char* kind() const override { return "KWTranslatedLabel"; }

    // Stores both and composes the text at once.
    void set_key(Name key, std::vector<Value> arguments = {});
    // Each composes again at once with the other member as it is.
    void set_translation_key(Name key);
    void set_format_arguments(std::vector<Value> arguments);
    Name get_translation_key() const { return _translation_key; }
    const std::vector<Value>& get_format_arguments() const { return _format_arguments; }

private:
    void _compose();

    Name _translation_key;
    std::vector<Value> _format_arguments;
};
