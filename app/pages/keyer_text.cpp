/*
 * Keyer text is checked in capitals: the validator rejects any unkeyable or overlong input
 * outright, while ForRadio removes CR LF pairs and cuts the text to the memory before checking
 * what remains.
 */
#include "app/pages/keyer_text.h"
#include "cat/keyer.h"

#include <algorithm>

namespace KeyerText {

bool Keyable(QChar c) {
    // The ASCII test comes first: a wider character cast to char keeps only its low byte, so
    // U+0141 would pass as 'A'.
    return c.unicode() < 0x80 && Yaesu::Commands::FT891::KeyableCharacter(static_cast<char>(c.unicode()));
}

QValidator::State Validator::validate(QString& input, int&) const {
    input = input.toUpper();
    const bool keyable = std::all_of(input.begin(), input.end(), Keyable);
    return keyable && input.size() <= capacity ? Acceptable : Invalid;
}

std::optional<std::string> ForRadio(const QString& typed) {
    QString text = typed;
    text.remove(QStringLiteral("\r\n"));
    text = text.toUpper().left(capacity);
    if (!std::all_of(text.begin(), text.end(), Keyable))
        return std::nullopt;
    std::string bytes = text.toStdString();
    if (bytes.size() < static_cast<size_t>(capacity))
        bytes += '}';
    return bytes;
}

} // namespace KeyerText
