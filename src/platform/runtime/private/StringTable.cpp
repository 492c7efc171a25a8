/*
 * Reads entries of the form "key" = "value"; into a table. The scanner holds only the text that is
 * still unread and shortens it from the front with each match. The reading loop asks it for a key,
 * an equals sign, a value and a semicolon in turn, and blanks and comments may stand before each.
 */
#include "platform/runtime/private/StringTable.h"

#include <QString>

#include <charconv>
#include <optional>

namespace {

class Scanner {
public:
    explicit Scanner(std::string_view text) : _rest(text) {}

    bool isAtEnd() {
        skipBlanksAndComments();
        return _rest.empty();
    }

    bool takeToken(std::string_view token) {
        skipBlanksAndComments();
        return take(token);
    }

    std::optional<std::string> takeQuoted() {
        if (!takeToken("\""))
            return std::nullopt;
        std::string text;
        // Nothing is skipped inside the quotes, so blanks and // belong to the text.
        while (!_rest.empty()) {
            if (take("\""))
                return text;
            if (take("\\n"))
                text += '\n';
            else if (take("\\t"))
                text += '\t';
            else if (take("\\U") || take("\\u"))
                text += takeCodePoint();
            else {
                // Drops the backslash and takes the next byte as it is, so an escaped quote does
                // not end the text.
                take("\\");
                text += takeBytes(1);
            }
        }
        return std::nullopt;
    }

private:
    bool take(std::string_view prefix) { return _rest.starts_with(prefix) && !takeBytes(prefix.size()).empty(); }

    std::string_view takeBytes(std::size_t count) {
        const std::string_view bytes = _rest.substr(0, count);
        _rest.remove_prefix(bytes.size());
        return bytes;
    }

    std::string takeCodePoint() {
        const std::string_view digits = takeBytes(4);
        // Stays the replacement character when no hexadecimal digit follows. The digits 00D7 give
        // the UTF-8 bytes C3 97.
        std::uint16_t code = 0xFFFD;
        std::from_chars(digits.data(), digits.data() + digits.size(), code, 16);
        return QString(QChar(code)).toStdString();
    }

    void skipPast(std::string_view end) {
        // Without an end, find answers npos and everything left is taken, so an unclosed comment
        // runs to the end of the text.
        takeBytes(_rest.find(end));
        take(end);
    }

    void skipBlanksAndComments() {
        for (;;) {
            takeBytes(_rest.find_first_not_of(" \t\r\n"));
            if (take("//"))
                skipPast("\n");
            else if (take("/*"))
                skipPast("*/");
            else
                return;
        }
    }

    std::string_view _rest;
};

} // namespace

bool readStringsFile(std::string_view text, StringTable& table) {
    Scanner scanner(text);
    while (!scanner.isAtEnd()) {
        const auto key = scanner.takeQuoted();
        const auto value = key && scanner.takeToken("=") ? scanner.takeQuoted() : std::nullopt;
        if (!value || !scanner.takeToken(";"))
            return false;
        // Entries added before a later mistake stay in the table.
        table.emplace(*key, *value);
    }
    return true;
}
