#pragma once
// A control's text: a literal shown as it is, or a translation key shown translated and
// composed again when the language changes.
#include <string>

#include "platform/core/signal.h"

enum class TextKind { Literal, Key };

class UiText : public Trackable {
public:
    UiText() = default;
    UiText(const UiText&) = delete;
    UiText& operator=(const UiText&) = delete;

    // Answers whether anything changed.
    bool set(std::string text, TextKind kind);
    const std::string& source() const { return _source; }
    TextKind kind() const { return _kind; }
    bool is_key() const { return _kind == TextKind::Key; }
    // What is shown: the translation of a key, the literal otherwise.
    const std::string& shown() const { return _shown; }
    bool empty() const { return _shown.empty(); }

    // Emitted when the shown text changes because the language or the translations changed.
    Signal<> retranslated;

private:
    void on_texts_changed();
    std::string _source;
    std::string _shown;
    TextKind _kind = TextKind::Literal;
    Connection _locale;
};
