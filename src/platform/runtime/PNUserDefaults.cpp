/*
 * Keeps a domain's settings in memory and brings them into line with a JSON file that other
 * processes may also change. A setter updates the memory, notes the change in `unwritten` and
 * queues `synchronize` on one serial writer. That takes the noted changes, merges them into the
 * file under a lock between processes, reads the file back and lays newer changes on top. Locks
 * are taken in the order domain table, `fileMutex`, `mutex`.
 */
#include "platform/runtime/PNUserDefaults.h"

#include "platform/runtime/PNBundle.h"
#include "platform/runtime/PNLog.h"
#include "platform/runtime/PNProcessInfo.h"
#include "platform/runtime/PNQueue.h"
#include "platform/runtime/PNScope.h"
#include "platform/runtime/private/Files.h"
#include "platform/runtime/private/StoredValue.h"

#include <QCborMap>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The base must be an absolute path: with XDG_CONFIG_HOME set to "conf", the value is ignored and
// ".config" under HOME is used.
std::string settingsDirectory() {
    std::string base = PNProcessInfo::environmentValue("XDG_CONFIG_HOME").value_or("");
    if (!base.starts_with('/'))
        base = PNProcessInfo::environmentValue("HOME").value_or("") + "/.config";
    return base + "/telbrin";
}

PNDictionary readSettings(const std::string& path) {
    const auto document = QJsonDocument::fromJson(QByteArray::fromStdString(contentsOfFile(path).value_or("")));
    return fromStoredValue(QCborMap::fromJsonObject(document.object())).as<PNDictionary>();
}

// A null erases, anything else overwrites: {a: null, c: 3} applied to {a: 1, b: 2} leaves {b: 2,
// c: 3}.
void applyChanges(const PNDictionary& changes, PNDictionary& settings) {
    for (const auto& [key, value] : changes) {
        if (value.isNull())
            settings.erase(key);
        else
            settings[key] = value;
    }
}

/// Holds a lock on the directory meanwhile, so that two processes do not lose each other's changes.
bool writeChanges(const PNDictionary& changes, const std::filesystem::path& path) {
    // The error can be ignored because `open` fails below if the directory is not there.
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    // The lock belongs to this open descriptor, and closing it lets go. O_CLOEXEC keeps a program
    // started meanwhile from inheriting the descriptor and with it the lock. The directory is
    // locked and not the file, since the file is replaced by each write.
    const int directory = open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0)
        return false;
    const PNScopeExit unlock([&] { close(directory); });
    flock(directory, LOCK_EX);

    // Must be read after the lock is taken: an earlier reading could miss another process's
    // change, which the write would then undo.
    PNDictionary settings = readSettings(path);
    applyChanges(changes, settings);
    return replaceFile(path, QJsonDocument(toStoredValue(settings).toMap().toJsonObject()).toJson().toStdString());
}

// `mutex` guards `byName`. The defaults in it are never deleted, so the references handed out and
// the `this` in queued blocks stay valid.
struct Domains {
    std::mutex mutex;
    std::map<std::string, PNUserDefaults*, std::less<>> byName;
    PNQueue writer = PNQueue::serial("telbrin.userDefaults", PNQueue::Priority::Low);
};

Domains& domains() {
    // Never destroyed, because the exit handler and the writer's thread may still use it while
    // static objects are being torn down.
    static auto* shared = new Domains;
    return *shared;
}

// Holds the table's lock throughout, and `std::mutex` is not recursive, so `synchronize` must not
// lead back to `forDomain`.
void synchronizeAllDomains() {
    const std::lock_guard lock(domains().mutex);
    for (const auto& [name, defaults] : domains().byName)
        defaults->synchronize();
}

} // namespace

struct PNUserDefaults::Store {
    // Has to stay ahead of `settings`, whose initialiser reads it: members are initialised in the
    // order of declaration.
    const std::string path;
    /// Held for a whole `synchronize`, and taken before `mutex`.
    std::mutex fileMutex;

    /// Guards the three dictionaries.
    std::mutex mutex;
    PNDictionary registered;
    /// What the file held, with `unwritten` applied.
    PNDictionary settings = readSettings(path);
    /// A null stands for a removal.
    PNDictionary unwritten;
};

// Encoding the domain turns a slash into "%2F", so that a domain "a/b" stays one file name,
// "a%2Fb.json", inside the directory.
PNUserDefaults::PNUserDefaults(std::string_view domain)
    : _store(new Store{settingsDirectory() + "/" +
                       QByteArray(domain.data(), std::ssize(domain)).toPercentEncoding().toStdString() + ".json"}) {}

PNUserDefaults& PNUserDefaults::standardUserDefaults() {
    const std::string identifier = PNBundle::mainBundle().bundleIdentifier();
    return forDomain(identifier.empty() ? PNProcessInfo::processName() : identifier);
}

PNUserDefaults& PNUserDefaults::forDomain(std::string_view domain) {
    const std::lock_guard lock(domains().mutex);
    // A reference to the slot in the map, so the assignment below stores the new object. Looking
    // up and creating under one lock gives two threads the same object.
    PNUserDefaults*& defaults = domains().byName[std::string(domain)];
    if (!defaults)
        defaults = new PNUserDefaults(domain);
    return *defaults;
}

void PNUserDefaults::registerDefaults(const PNDictionary& defaults) {
    const std::lock_guard lock(_store->mutex);
    applyChanges(defaults, _store->registered);
}

PNValue PNUserDefaults::valueForKey(std::string_view key) const {
    const std::lock_guard lock(_store->mutex);
    const PNValue value = PNValueForKey(_store->settings, key);
    // A null in the file counts as missing too, and lets the registered default through.
    return value.isNull() ? PNValueForKey(_store->registered, key) : value;
}

bool PNUserDefaults::boolForKey(std::string_view key, bool fallback) const {
    const PNValue value = valueForKey(key);
    // Any number will do: 1 and 0.5 read as true. A string such as "true" gives the fallback.
    return value.isNumber() ? value.as<bool>() : fallback;
}

std::int64_t PNUserDefaults::integerForKey(std::string_view key, std::int64_t fallback) const {
    const PNValue value = valueForKey(key);
    return value.isNumber() ? value.as<std::int64_t>() : fallback;
}

double PNUserDefaults::doubleForKey(std::string_view key, double fallback) const {
    const PNValue value = valueForKey(key);
    return value.isNumber() ? value.as<double>() : fallback;
}

std::string PNUserDefaults::stringForKey(std::string_view key, std::string_view fallback) const {
    const PNValue value = valueForKey(key);
    return value.isString() ? value.as<std::string>() : std::string(fallback);
}

std::vector<std::string> PNUserDefaults::stringsForKey(std::string_view key) const {
    const PNValue value = valueForKey(key);
    std::vector<std::string> strings;
    if (const auto* items = value.boxed<PNArray>())
        for (const PNValue& item : *items)
            if (item.isString())
                strings.push_back(item.as<std::string>());
    return strings;
}

void PNUserDefaults::setValueForKey(const PNValue& value, std::string_view key) {
    // A value that cannot be stored raises here, and not later on the writer's thread.
    const PNDictionary change{{std::string(key), fromStoredValue(toStoredValue(value))}};
    {
        // Both dictionaries change under one lock. If `synchronize` came in between, it could
        // replace `settings` without knowing of the new change.
        const std::lock_guard lock(_store->mutex);
        applyChanges(change, _store->settings);
        _store->unwritten[std::string(key)] = change.begin()->second;
    }
    // Registered once, at the first change. Blocks that still wait on the writer are dropped when
    // the process ends, so this handler writes what they would have written.
    [[maybe_unused]] static const int exitHandler = std::atexit(synchronizeAllDomains);
    domains().writer.async([this] { synchronize(); });
}

bool PNUserDefaults::synchronize() {
    const std::lock_guard fileLock(_store->fileMutex);
    std::unique_lock lock(_store->mutex);
    // Takes the pending changes and releases `mutex` before touching the disk, so that readers and
    // setters need not wait for it. `settings` still shows the changes meanwhile.
    PNDictionary changes = std::exchange(_store->unwritten, {});
    lock.unlock();

    const bool isWritten = changes.empty() || writeChanges(changes, _store->path);
    if (!isWritten)
        PNLog::standard().write(PNLogType::Error, "Settings could not be written to %@", _store->path);
    PNDictionary settings = readSettings(_store->path);

    lock.lock();
    // `merge` adds only keys that `unwritten` lacks, so a newer change wins: if writing volume = 3
    // failed and 5 was set meanwhile, 5 stays and 3 is discarded.
    if (!isWritten)
        _store->unwritten.merge(changes);
    // The file's contents lack what was set since `mutex` was released, and what could not be
    // written. Without this step those changes would vanish from view.
    applyChanges(_store->unwritten, settings);
    _store->settings = std::move(settings);
    return isWritten;
}

std::string PNUserDefaults::filePath() const {
    return _store->path;
}
