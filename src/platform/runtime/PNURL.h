#pragma once

#include <string>
#include <string_view>

/// The place of a file or a network resource. The default one is empty and names nothing.
class PNURL {
public:
    PNURL() = default;

    /// A relative path is taken from the current directory.
    static PNURL fileURL(std::string_view path);
    /// Empty unless the text begins with a scheme.
    static PNURL fromString(std::string_view text);
    /// What a user typed: a URL when it has the form "scheme://...", else a file's path.
    static PNURL fromUserInput(std::string_view text);

    bool isEmpty() const { return _text.empty(); }
    bool isFileURL() const { return scheme() == "file"; }
    /// Percent-encoded.
    const std::string& absoluteString() const { return _text; }
    /// In lower case.
    std::string scheme() const;
    /// Decoded, without the query: for a file URL, the path to open.
    std::string path() const;
    std::string lastPathComponent() const;
    /// Without the dot.
    std::string pathExtension() const;
    /// The URL that a link in this resource means.
    PNURL resolving(std::string_view reference) const;

    /// Leaves out a user name, a password and the query, so that it can be logged.
    std::string description() const;

    auto operator<=>(const PNURL&) const = default;

private:
    explicit PNURL(std::string text) : _text(std::move(text)) {}

    std::string _text;
};
