#pragma once

#include "platform/runtime/PNURL.h"

#include <memory>
#include <optional>
#include <vector>

/// A tree of resources: a directory, or the `resources/` folder that is compiled into the library. Any thread.
///
/// A resource is named by its path inside the bundle, such as "images/PlayTemplate.svg". A name that is absolute or
/// holds ".." finds nothing.
class PNBundle {
public:
    /// The resources of the library: "images/<Name>.svg", "glyphs/<Name>.lmml" and "strings/<area>.strings".
    static const PNBundle& builtIn();
    /// The host's resources: the directory of its executable, and the executable's name, unless `setMainBundle` ran.
    static PNBundle mainBundle();
    /// For a host to call before it makes its first view.
    static void setMainBundle(const PNBundle& bundle);

    explicit PNBundle(std::string directory, std::string identifier = {});

    const std::string& bundleIdentifier() const;
    /// Empty for the built-in bundle.
    const std::string& bundlePath() const;

    std::optional<std::string> contentsOfResource(std::string_view name) const;
    /// The names of the resources directly inside a folder of the bundle, sorted, each with the folder in front.
    std::vector<std::string> resourcesInFolder(std::string_view folder) const;
    /// Empty when there is no such file, and always for the built-in bundle.
    PNURL URLForResource(std::string_view name, std::string_view extension = {}) const;

    /// The text for `key`, else `value`, or the key itself when that is empty.
    ///
    /// A table is the file "strings/<table>.strings", with lines of the form `"key" = "text";` and C comments. The
    /// default table is all those files together. Files in "strings/<language>/" come first for a user who prefers
    /// that language.
    std::string localizedString(std::string_view key, std::string_view value = {}, std::string_view table = {}) const;

private:
    struct Contents;

    std::shared_ptr<Contents> _contents;
};
