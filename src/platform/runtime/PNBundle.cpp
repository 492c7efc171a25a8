/*
 * Finds resources by name, either in a directory or among those compiled into the library, and
 * looks up translated texts in them. Reads from a directory pass one name check before they touch
 * the disk. Texts go through the same resource calls: localizedString() walks the language folders
 * from best to last, loads each table on first need and keeps it.
 */
#include "platform/runtime/PNBundle.h"

#include "platform/runtime/PNAtomic.h"
#include "platform/runtime/PNLocale.h"
#include "platform/runtime/PNLog.h"
#include "platform/runtime/PNProcessInfo.h"
#include "platform/runtime/private/BuiltInResources.h"
#include "platform/runtime/private/Files.h"
#include "platform/runtime/private/StringTable.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

// Copies of a bundle share one of these, and with it the loaded tables and their mutex.
struct PNBundle::Contents {
    std::string directory;
    std::string identifier;
    bool isBuiltIn = false;

    /// Guards the tables, which are kept by folder and name.
    std::mutex mutex;
    std::map<std::pair<std::string, std::string>, StringTable> tables;
};

namespace {

// Compares whole path components, so "a/../b" is refused although it would end up inside, while
// "a..b" passes. A null character is refused because system calls would end the path there. The
// empty name passes and stands for the bundle's top folder.
bool staysInsideBundle(std::string_view name) {
    const fs::path path(name);
    return path.is_relative() && name.find('\0') == std::string_view::npos &&
           std::find(path.begin(), path.end(), "..") == path.end();
}

PNAtomic<std::optional<PNBundle>>& hostsBundle() {
    // Never destroyed, so code that runs while the process exits can still use it.
    static auto* bundle = new PNAtomic<std::optional<PNBundle>>;
    return *bundle;
}

/// The folders in which to look for a text, best first. The files directly in "strings" are in English.
std::vector<std::string> stringFolders() {
    std::vector<std::string> folders;
    for (const std::string& language : PNLocale::preferredLanguages()) {
        const std::string code = PNLocale(language).languageCode();
        folders.push_back("strings/" + language);
        folders.push_back("strings/" + code);
        // Languages after English are not asked, because the plain folder is English already. For
        // "de-AT", "en-GB", "fr" the search goes through de-AT, de, en-GB, en and then "strings",
        // never French.
        if (code == "en")
            break;
    }
    folders.emplace_back("strings");
    return folders;
}

// An empty name merges all strings files directly in the folder, in sorted order. A missing folder
// gives an empty table, and a file with a mistake is logged without stopping the others.
StringTable loadTable(const PNBundle& bundle, const std::string& folder, const std::string& name) {
    StringTable table;
    const std::string wanted = folder + "/" + name + ".strings";
    for (const std::string& file : bundle.resourcesInFolder(folder)) {
        const bool belongs = name.empty() ? file.ends_with(".strings") : file == wanted;
        if (belongs && !readStringsFile(bundle.contentsOfResource(file).value_or(""), table))
            PNLog::standard().write(PNLogType::Error, "The strings file %{public}@ has a mistake", file);
    }
    return table;
}

} // namespace

PNBundle::PNBundle(std::string directory, std::string identifier) : _contents(std::make_shared<Contents>()) {
    _contents->directory = std::move(directory);
    _contents->identifier = std::move(identifier);
}

const PNBundle& PNBundle::builtIn() {
    static const PNBundle* bundle = [] {
        auto* made = new PNBundle({}, "telbrin");
        // Set before the static pointer is initialized, so no other thread sees the bundle without
        // it.
        made->_contents->isBuiltIn = true;
        return made;
    }();
    return *bundle;
}

PNBundle PNBundle::mainBundle() {
    static const auto* besideExecutable =
        new PNBundle(fs::path(PNProcessInfo::executablePath()).parent_path(), PNProcessInfo::processName());
    return hostsBundle().load().value_or(*besideExecutable);
}

void PNBundle::setMainBundle(const PNBundle& bundle) {
    hostsBundle() = bundle;
}

const std::string& PNBundle::bundleIdentifier() const {
    return _contents->identifier;
}

const std::string& PNBundle::bundlePath() const {
    return _contents->directory;
}

std::optional<std::string> PNBundle::contentsOfResource(std::string_view name) const {
    if (!_contents->isBuiltIn) {
        const PNURL url = URLForResource(name);
        return url.isEmpty() ? std::nullopt : contentsOfFile(url.path());
    }
    for (const BuiltInResource& resource : builtInResources())
        if (resource.name == name)
            return std::string(resource.begin, resource.end);
    return std::nullopt;
}

std::vector<std::string> PNBundle::resourcesInFolder(std::string_view folder) const {
    std::vector<std::string> names;
    if (_contents->isBuiltIn) {
        // The slash keeps "strings" from matching a sibling such as "stringsOld/a". A further
        // slash after the prefix means a deeper folder, which is left out.
        const std::string prefix = folder.empty() ? "" : std::string(folder) + "/";
        for (const BuiltInResource& resource : builtInResources()) {
            const std::string_view name = resource.name;
            if (name.starts_with(prefix) && name.find('/', prefix.size()) == std::string_view::npos)
                names.emplace_back(name);
        }
    } else if (staysInsideBundle(folder)) {
        // With an error code, a folder that is missing or can't be opened gives an empty list and
        // not an exception.
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(fs::path(bundlePath()) / folder, ignored))
            if (entry.is_regular_file(ignored))
                names.push_back(fs::path(folder) / entry.path().filename());
    }
    // A directory is read in no particular order; sorting also fixes the order in which
    // loadTable() merges files.
    std::sort(names.begin(), names.end());
    return names;
}

PNURL PNBundle::URLForResource(std::string_view name, std::string_view extension) const {
    const std::string file = std::string(name) + (extension.empty() ? "" : ".") + std::string(extension);
    // The check covers the joined name, so the extension can't bring in ".." either.
    if (_contents->isBuiltIn || !staysInsideBundle(file))
        return {};
    const fs::path path = fs::path(bundlePath()) / file;
    std::error_code ignored;
    return fs::is_regular_file(path, ignored) ? PNURL::fileURL(path.native()) : PNURL();
}

std::string PNBundle::localizedString(std::string_view key, std::string_view value, std::string_view table) const {
    const std::string tableName(table);
    // Held while tables load, so each is loaded once. The mutex is not recursive: nothing called
    // from here may ask this bundle for a localized string.
    const std::lock_guard lock(_contents->mutex);
    for (const std::string& folder : stringFolders()) {
        // An empty table is kept as well, so a folder without texts is not read again. Files
        // changed after that go unnoticed.
        const auto [loaded, isNew] = _contents->tables.try_emplace({folder, tableName});
        if (isNew)
            loaded->second = loadTable(*this, folder, tableName);
        // An entry with an empty text counts as found and ends the search.
        if (const auto entry = loaded->second.find(key); entry != loaded->second.end())
            return entry->second;
    }
    return std::string(value.empty() ? key : value);
}
