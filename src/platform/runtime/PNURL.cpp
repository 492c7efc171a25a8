/*
 * Builds URLs from paths and text, and takes them apart again. `PNURL` stores only the encoded
 * text; the accessors that need more than the scheme parse it anew through `QUrl`. Text that
 * yields no absolute URL ends as the empty `PNURL`.
 */
#include "platform/runtime/PNURL.h"

#include <QDir>
#include <QUrl>

namespace {

QUrl parsed(std::string_view text) {
    return QUrl::fromEncoded(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

} // namespace

// A file's name need not be UTF-8, so paths are encoded and decoded here byte by byte.
PNURL PNURL::fileURL(std::string_view path) {
    // Without this, an empty path would name the current directory.
    if (path.empty())
        return {};
    QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    if (!path.starts_with('/'))
        bytes.prepend(QFile::encodeName(QDir::currentPath()) + '/');
    return PNURL("file://" + bytes.toPercentEncoding("/").toStdString());
}

PNURL PNURL::fromString(std::string_view text) {
    const QUrl url = parsed(text);
    return url.isValid() && !url.isRelative() ? PNURL(url.toEncoded().toStdString()) : PNURL();
}

PNURL PNURL::fromUserInput(std::string_view text) {
    const PNURL url = fromString(text);
    // A scheme alone is not enough: "notes:old" parses as a URL, but lacks "://" and so is taken
    // as a file's name.
    return !url.isEmpty() && text.substr(url.scheme().size()).starts_with("://") ? url : fileURL(text);
}

std::string PNURL::scheme() const {
    return _text.substr(0, _text.find(':'));
}

std::string PNURL::path() const {
    return QByteArray::fromPercentEncoding(parsed(_text).path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

std::string PNURL::lastPathComponent() const {
    std::string path = this->path();
    while (path.ends_with('/'))
        path.pop_back();
    // "/a/b/" gives "b". When no slash is left, `rfind` gives `npos`, and adding 1 wraps to 0,
    // which takes the whole string.
    return path.substr(path.rfind('/') + 1);
}

std::string PNURL::pathExtension() const {
    const std::string name = lastPathComponent();
    const std::size_t dot = name.rfind('.');
    // A leading dot marks a hidden file and not an extension: ".profile" gives nothing, "a.tar.gz"
    // gives "gz".
    return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
}

PNURL PNURL::resolving(std::string_view reference) const {
    return fromString(parsed(_text).resolved(parsed(reference)).toEncoded().toStdString());
}

std::string PNURL::description() const {
    return parsed(_text).toEncoded(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toStdString();
}
