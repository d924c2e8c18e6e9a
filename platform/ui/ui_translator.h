#pragma once
// The seam through which text controls translate keys: the translation service installs its
// `tr` and announces language changes here; until then a key shows as itself.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/signal.h"

class UiTranslator : public Trackable {
public:
    using Translate = std::function<std::string(std::string_view key)>;

    static UiTranslator& instance();

    // Empty restores the identity.
    void install(Translate translate);
    std::string translate(std::string_view key) const;
    // The translation service calls these after the language changed, or after its tables did;
    // every control showing a key composes its text again.
    void notify_locale_changed() {
        locale_changed.emit();
        texts_changed.emit();
    }
    void notify_tables_changed() { texts_changed.emit(); }
    Signal<> locale_changed;
    // Either of the two: whatever is shown from a key may read otherwise now.
    Signal<> texts_changed;

private:
    Translate _translate;
};
