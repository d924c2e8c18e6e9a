/*
 * Holds a source text and the string shown for it, working the latter out again when translations
 * change.
 */
#include "platform/ui/ui_text.h"

#include "platform/ui/ui_translator.h"

bool UiText::set(std::string text, TextKind kind) {
    if (text == _source && kind == _kind) return false;
    _source = std::move(text);
    _kind = kind;
    // Dropped first, so that a literal ignores language changes and a new key does not listen
    // twice.
    _locale.disconnect();
    if (_kind == TextKind::Key) {
        _shown = _source.empty() ? std::string() : UiTranslator::instance().translate(_source);
        _locale = UiTranslator::instance().texts_changed.connect(sigc::mem_fun(*this, &UiText::on_texts_changed));
    } else {
        _shown = _source;
    }
    return true;
}

void UiText::on_texts_changed() {
    std::string now = _source.empty() ? std::string() : UiTranslator::instance().translate(_source);
    if (now == _shown) return;
    _shown = std::move(now);
    retranslated.emit();
}
