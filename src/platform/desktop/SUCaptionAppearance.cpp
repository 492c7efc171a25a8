/*
 * Keeps the caption and audio description settings in a user defaults domain and notifies when a
 * value differs from the one last announced. Getters read the defaults directly. A setter stores
 * its value and compares at once on the calling thread, while a write by another process comes in
 * through a directory watcher, a reload on a background queue and a comparison on the main queue.
 * Both ways end in the same comparison, so a change is announced once.
 */
#include "platform/desktop/SUCaptionAppearance.h"

#include "platform/runtime/PNLocale.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "platform/runtime/PNQueue.h"
#include "platform/runtime/PNUserDefaults.h"
#include "platform/runtime/private/QtApplication.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include <mutex>

namespace {

struct Setting {
    std::string_view key;
    std::string_view notification;
};

constexpr Setting displayTypeSetting{"DisplayType", kSUCaptionAppearanceSettingsChangedNotification};
constexpr Setting languagesSetting{"SelectedLanguages", kSUCaptionAppearanceSettingsChangedNotification};
constexpr Setting accessibleSetting{"PreferAccessibleCaptions", kSUCaptionAppearanceSettingsChangedNotification};
constexpr Setting descriptionsSetting{"PreferAudioDescriptions", kSUAudibleMediaSettingsChangedNotification};
constexpr Setting allSettings[] = {displayTypeSetting, languagesSetting, accessibleSetting, descriptionsSetting};

/// The settings, and the values that observers have last been told of.
class Preferences {
public:
    static Preferences& shared() {
        // Not destroyed, since queued tasks and the watcher's callback hold a bare `this`.
        static auto* preferences = new Preferences;
        return *preferences;
    }

    void set(const Setting& setting, const PNValue& value) {
        // The value is stored before the comparison, which also records it as announced. When the
        // watcher then reports this process's own write, no difference is left to post.
        defaults.setValueForKey(value, setting.key);
        announceChanges();
    }

    PNUserDefaults& defaults = PNUserDefaults::forDomain("telbrin.captions");

private:
    Preferences() {
        // Fills the record with the values found at the start. The result is dropped, as nobody
        // needs to hear of those.
        takeChanges();
        // The first use may come from any thread, so the Qt watcher is left to the main queue.
        PNQueue::main().async([this] { watchOtherProcesses(); });
    }

    /// The notifications that are due.
    std::vector<std::string_view> takeChanges() {
        const std::lock_guard lock(_mutex);
        std::vector<std::string_view> notifications;
        for (const Setting& setting : allSettings) {
            const PNValue value = defaults.valueForKey(setting.key);
            // The new value goes into the record and the old one comes out for the comparison, in
            // one step under the lock.
            const bool hasChanged = std::exchange(_announced[std::string(setting.key)], value) != value;
            // Looking at the last entry is enough because settings with the same notification
            // stand together in `allSettings`; a new one must keep to that. A changed display type
            // and language list give one notification.
            if (hasChanged && (notifications.empty() || notifications.back() != setting.notification))
                notifications.push_back(setting.notification);
        }
        return notifications;
    }

    void announceChanges() {
        // `takeChanges` has released the lock by now, so an observer may call a setter without a
        // deadlock.
        for (const std::string_view notification : takeChanges())
            PNNotificationCenter::defaultCenter().post(notification, nullptr);
    }

    /// Watches the directory, since each write puts a new file in the place of the old one.
    void watchOtherProcesses() {
        ensureQtApplication();
        const QString directory = QFileInfo(QString::fromStdString(defaults.filePath())).path();
        // A path that does not exist cannot be watched. If it cannot be made, changes from this
        // process are still announced.
        if (!QDir().mkpath(directory))
            return;
        _watcher = new QFileSystemWatcher({directory});
        QObject::connect(_watcher, &QFileSystemWatcher::directoryChanged, [this] { reload(); });
    }

    void reload() {
        PNQueue::global(PNQueue::Priority::Low).async([this] {
            // Runs off the main thread, and the comparison is queued only after it, so that it
            // sees the reloaded values.
            defaults.synchronize();
            PNQueue::main().async([this] { announceChanges(); });
        });
    }

    /// Guards `_announced`.
    std::mutex _mutex;
    PNDictionary _announced;
    QFileSystemWatcher* _watcher = nullptr;
};

} // namespace

SUCaptionAppearanceDisplayType SUCaptionAppearance::displayType() {
    const std::int64_t type = Preferences::shared().defaults.integerForKey(displayTypeSetting.key, -1);
    // A stored number outside the enumeration, such as 7, counts as `Automatic`, just like the -1
    // for a missing one.
    return type >= 0 && type <= 2 ? SUCaptionAppearanceDisplayType(type) : SUCaptionAppearanceDisplayType::Automatic;
}

void SUCaptionAppearance::setDisplayType(SUCaptionAppearanceDisplayType type) {
    if (type != displayType())
        Preferences::shared().set(displayTypeSetting, type);
}

std::vector<std::string> SUCaptionAppearance::selectedLanguages() {
    return Preferences::shared().defaults.stringsForKey(languagesSetting.key);
}

void SUCaptionAppearance::addSelectedLanguage(std::string_view language) {
    // Made canonical first, so that an earlier entry for the same language is recognized and left
    // out: adding "en" to "de", "en" gives "en", "de".
    const std::string latest = PNLocale::canonicalLanguageIdentifier(language);
    PNArray languages{PNValue(latest)};
    for (const std::string& earlier : selectedLanguages())
        if (earlier != latest)
            languages.emplace_back(earlier);
    Preferences::shared().set(languagesSetting, languages);
}

bool SUCaptionAppearance::prefersAccessibleCaptions() {
    return Preferences::shared().defaults.boolForKey(accessibleSetting.key);
}

bool SUCaptionAppearance::prefersAudioDescriptions() {
    return Preferences::shared().defaults.boolForKey(descriptionsSetting.key);
}
