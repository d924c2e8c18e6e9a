/*
 * Composes a label's text from a stored translation key and arguments. The setters store first and
 * then call _compose; the two translation server signals connected in the constructor call it too,
 * so a language change rebuilds the text from the same stored members.
 */
#include "addons/keelwork/ui/kw_translated_label.h"

#include "platform/i18n/format_translated.h"
#include "platform/i18n/translation_server.h"

KWTranslatedLabel::KWTranslatedLabel(std::string name) : Label(std::move(name)) {
    TranslationServer::instance().locale_changed.connect(sigc::mem_fun(*this, &KWTranslatedLabel::_compose));
    TranslationServer::instance().tables_changed.connect(sigc::mem_fun(*this, &KWTranslatedLabel::_compose));
}

void KWTranslatedLabel::set_key(Name key, std::vector<Value> arguments) {
    _translation_key = key;
    _format_arguments = std::move(arguments);
    _compose();
}

void KWTranslatedLabel::set_translation_key(Name key) {
    _translation_key = key;
    _compose();
}

void KWTranslatedLabel::set_format_arguments(std::vector<Value> arguments) {
    _format_arguments = std::move(arguments);
    _compose();
}

void KWTranslatedLabel::_compose() {
    // Leaves the current text alone, so hand-set text survives a language change; clearing the key
    // likewise keeps the last composed text.
    if (_translation_key.empty()) return;
    std::string text = tr(_translation_key.str());
    // The formatter never trusts the translation: a lost or extra placeholder shows as written.
    if (!_format_arguments.empty()) text = format_translated(text, _format_arguments);
    set_text(std::move(text), TextKind::Literal);
}
