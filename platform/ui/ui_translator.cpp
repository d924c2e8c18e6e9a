/*
 * One shared instance passes keys to the installed function, or returns them unchanged while there
 * is none.
 */
#include "platform/ui/ui_translator.h"

UiTranslator& UiTranslator::instance() {
    static UiTranslator translator;
    return translator;
}

void UiTranslator::install(Translate translate) { _translate = std::move(translate); }

std::string UiTranslator::translate(std::string_view key) const {
    return _translate ? _translate(key) : std::string(key);
}
