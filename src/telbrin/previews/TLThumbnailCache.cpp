/*
 * Stores each thumbnail as an encrypted file in a directory that belongs to its media file, and
 * finds it again through two extended attributes on that media file. Storing creates the
 * attributes where they are missing; loading only reads them, and without both there is nothing to
 * load. Both operations stamp the directory with an access date, and storing then evicts the
 * directories with the oldest dates. The object itself holds just a limit and a path, so separate
 * instances on one path share what is on disk.
 */
#include "telbrin/previews/TLThumbnailCache.h"

#include "platform/desktop/PNCrypto.h"
#include "platform/desktop/PNFiles.h"
#include "platform/graphics/PNImage.h"
#include "platform/runtime/PNClock.h"
#include "platform/runtime/PNKeyedArchiver.h"
#include "platform/runtime/PNUserDefaults.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t defaultCacheSize = 50 << 20;

constexpr std::string_view identifierAttribute = "telbrin.thumbnailCacheIdentifier";
constexpr std::string_view keyAttribute = "telbrin.thumbnailCacheEncryptionKey";
constexpr std::string_view accessDateAttribute = "telbrin.thumbnailCacheDate";

constexpr std::uint8_t formatVersion = 1;
constexpr std::size_t headerSize = 1 + sizeof(double);

std::string defaultCacheDirectoryPath() {
    // An unknown caches directory leaves the path empty, which `isUsableFor` takes as a cache that
    // is switched off.
    const std::string caches = PNCachesDirectory();
    return caches.empty() ? caches : caches + "/telbrin.thumbnailCache";
}

// The marks on a media file

std::optional<PNData> attributeOfSize(const std::string& path, std::string_view name, std::size_t size) {
    // A value of the wrong size counts as missing, so `ensureAttribute` replaces it and a key that
    // is passed on has the length the cipher needs.
    auto value = PNExtendedAttribute(path, name);
    return value && value->size() == size ? value : std::nullopt;
}

std::optional<PNData> ensureAttribute(const std::string& path, std::string_view name, std::size_t size,
                                      std::optional<PNData> (*make)()) {
    // Two requests that mark one file at once must not each go on with a mark of their own.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    if (auto value = attributeOfSize(path, name, size))
        return value;
    auto value = make();
    // A mark that could not be stored is not returned: a thumbnail encrypted with such a key could
    // never be read again.
    return value && PNSetExtendedAttribute(path, name, *value) ? value : std::nullopt;
}

std::optional<PNData> makeKey() {
    const auto password = PNRandomUUID();
    const auto salt = PNRandomData(8);
    // The password and the salt are dropped here. Only the derived key is kept, in the attribute,
    // so it cannot be derived a second time.
    return password && salt ? PNDeriveKey(PNUUIDString(*password), *salt, 10000, PNAES128KeySize) : std::nullopt;
}

// Access dates

class TLThumbnailCacheAccessDate : public PNObject, public PNCoding {
    PN_OBJECT(TLThumbnailCacheAccessDate, PNObject);

public:
    static constexpr std::string_view key = "TLThumbnailCacheCodingAccessDateKey";

    void encodeWithCoder(PNCoder& coder) override { coder.encode(key, date); }
    // NaN stands for an archive without a date, which `lastAccess` reports as no date at all.
    void decodeWithCoder(PNCoder& coder) override { date = coder.decode(key, std::nan("")); }

    // A new object is dated at its creation, which is why `noteAccess` can archive a fresh one as
    // it is.
    double date = PNClock::absoluteTime();
};

void noteAccess(const std::string& directory) {
    PNSetExtendedAttribute(directory, accessDateAttribute,
                           PNKeyedArchiver::archivedData(PNMake<TLThumbnailCacheAccessDate>()));
}

std::optional<double> lastAccess(const std::string& directory) {
    const auto archive = PNExtendedAttribute(directory, accessDateAttribute);
    const auto access = archive ? PNKeyedUnarchiver::unarchiveObject<TLThumbnailCacheAccessDate>(*archive) : nullptr;
    return access && !std::isnan(access->date) ? std::optional(access->date) : std::nullopt;
}

// Thumbnail files

std::optional<PNData> encodeThumbnail(const TLThumbnail& thumbnail, const PNData& key) {
    const auto bitmap = thumbnail.image() ? thumbnail.image()->dwImage() : nullptr;
    if (!bitmap)
        return std::nullopt;
    PNData record = bitmap->pngData();
    // Fills the whole header with the version byte; the loop then overwrites all but the first
    // byte with the time.
    record.insert(record.begin(), headerSize, formatVersion);
    for (std::size_t i = 0; i < sizeof(double); ++i)
        record[1 + i] = static_cast<std::uint8_t>(std::bit_cast<std::uint64_t>(thumbnail.time()) >> 8 * i);
    return PNEncryptAES128(record, key);
}

std::shared_ptr<TLThumbnail> readThumbnail(const std::string& path, const PNData& key) {
    const auto contents = PNReadFile(path);
    const auto record = contents ? PNDecryptAES128(*contents, key) : std::nullopt;
    // The size is tested before the header is read, and a record with a header but no image bytes
    // is refused as well.
    if (!record || record->size() <= headerSize || record->front() != formatVersion)
        return nullptr;
    std::uint64_t time = 0;
    for (std::size_t i = 0; i < sizeof(double); ++i)
        time |= std::uint64_t{(*record)[1 + i]} << 8 * i;
    auto image = PNImage::imageWithDWImage(DWImage::imageWithData({record->begin() + headerSize, record->end()}));
    return image ? PNMake<TLThumbnail>(std::move(image), std::bit_cast<double>(time)) : nullptr;
}

// Directories. Links inside the cache are never followed.

fs::file_type typeOf(const fs::path& path) {
    std::error_code error;
    // On an error the type is neither regular nor directory, so callers treat the path as unusable
    // without a test of their own.
    return fs::symlink_status(path, error).type();
}

/// Those of one type, at any depth. What vanishes meanwhile is left out.
std::vector<fs::path> itemsBelow(const fs::path& directory, fs::file_type type) {
    std::vector<fs::path> items;
    std::error_code error;
    // A directory that cannot be opened, or an error on the way, makes the iterator equal to
    // `end`: the list is then empty or short, and nothing is thrown.
    for (fs::directory_iterator item(directory, error), end; item != end; item.increment(error)) {
        const fs::file_type itemType = item->symlink_status(error).type();
        if (itemType == type)
            items.push_back(item->path());
        if (itemType == fs::file_type::directory)
            std::ranges::move(itemsBelow(item->path(), type), std::back_inserter(items));
    }
    return items;
}

// Counts the files and the subdirectories, but not the entry of `directory` itself.
std::uint64_t directorySize(const fs::path& directory) {
    std::uint64_t total = 0;
    for (const fs::file_type type : {fs::file_type::regular, fs::file_type::directory})
        for (const fs::path& item : itemsBelow(directory, type))
            total += PNFileSize(item).value_or(0);
    return total;
}

} // namespace

TLThumbnailCache::TLThumbnailCache() : TLThumbnailCache(defaultCacheSize, defaultCacheDirectoryPath()) {}

TLThumbnailCache::TLThumbnailCache(std::uint64_t maximumCacheSize, std::string cacheDirectoryPath)
    : _maximumCacheSize(maximumCacheSize), _cacheDirectoryPath(std::move(cacheDirectoryPath)) {}

TLThumbnails TLThumbnailCache::loadCachedThumbnailsForAssetAtURL(const PNURL& url) const {
    if (!isUsableFor(url))
        return {};
    const auto identifier = attributeOfSize(url.path(), identifierAttribute, PNUUIDSize);
    const auto key = attributeOfSize(url.path(), keyAttribute, PNAES128KeySize);
    const auto modificationDate = PNFileModificationDate(url.path());
    if (!identifier || !key)
        return {};
    const std::string directory = directoryForIdentifier(*identifier);
    if (typeOf(directory) != fs::file_type::directory)
        return {};

    TLThumbnails thumbnails;
    for (const fs::path& file : itemsBelow(directory, fs::file_type::regular)) {
        const auto creationDate = PNFileCreationDate(file);
        if (!creationDate)
            continue;
        // A thumbnail made before the media file last changed may show a picture that is gone, so
        // it is deleted rather than returned. Equal dates keep it.
        if (std::error_code error; creationDate < modificationDate)
            fs::remove(file, error);
        else if (auto thumbnail = readThumbnail(file, *key))
            thumbnails.push_back(std::move(thumbnail));
    }
    // Only a load that found something counts as a use. A directory with nothing readable keeps
    // its old date and moves towards eviction.
    if (!thumbnails.empty())
        noteAccess(directory);
    return thumbnails;
}

bool TLThumbnailCache::cacheThumbnail(const TLThumbnail& thumbnail, const PNURL& assetURL) const {
    if (!isUsableFor(assetURL))
        return false;
    // The marks are made at the first thumbnail of a media file and reused afterwards, so that
    // later ones land in the same directory under the same key.
    const auto identifier = ensureAttribute(assetURL.path(), identifierAttribute, PNUUIDSize, PNRandomUUID);
    const auto key = ensureAttribute(assetURL.path(), keyAttribute, PNAES128KeySize, makeKey);
    const auto contents = key ? encodeThumbnail(thumbnail, *key) : std::nullopt;
    // A random name lets several threads store into one directory without overwriting each other.
    // It also means that a second thumbnail of the same time adds a file and replaces none.
    const auto name = PNRandomUUID();
    if (!identifier || !contents || !name)
        return false;

    const std::string directory = directoryForIdentifier(*identifier);
    // The type is checked again after the creation, so that a link in the directory's place makes
    // this fail.
    if (!PNCreatePrivateDirectory(directory) || typeOf(directory) != fs::file_type::directory ||
        !PNWritePrivateFile(directory + "/" + PNUUIDString(*name), *contents))
        return false;
    // This date is what makes the directory a candidate for later evictions, since `evictAllBut`
    // passes over undated ones.
    noteAccess(directory);
    evictAllBut(directory);
    return true;
}

bool TLThumbnailCache::isUsableFor(const PNURL& url) const {
    // Read once for the process; a later change of the default has no effect until the next
    // launch.
    static const bool isDisabled = PNUserDefaults::forDomain("telbrin").boolForKey("TLThumbnailCacheDisabled");
    return !isDisabled && url.isFileURL() && !_cacheDirectoryPath.empty();
}

std::string TLThumbnailCache::directoryForIdentifier(const PNData& identifier) const {
    return fs::path(_cacheDirectoryPath) / PNUUIDString(identifier);
}

void TLThumbnailCache::evictAllBut(const std::string& keptDirectory) const {
    std::uint64_t total = directorySize(_cacheDirectoryPath);
    if (total <= _maximumCacheSize)
        return;

    // A multimap, since two directories may carry the same date and both must stay candidates.
    std::multimap<double, fs::path> oldestFirst;
    for (fs::path& directory : itemsBelow(_cacheDirectoryPath, fs::file_type::directory))
        if (const auto date = lastAccess(directory); date && directory != keptDirectory)
            oldestFirst.emplace(*date, std::move(directory));

    // With a limit of 50 MiB, a total of 58 and oldest directories of 5 and 6, the total falls to
    // 53 and then 47, and the third oldest stays.
    for (auto entry = oldestFirst.begin(); entry != oldestFirst.end() && total > _maximumCacheSize; ++entry) {
        // `directorySize` leaves out the directory's own entry, which the total includes, so it is
        // added here. Other threads may have changed the sizes since, and `std::min` keeps the
        // unsigned total from wrapping below zero.
        total -= std::min(total, directorySize(entry->second) + PNFileSize(entry->second).value_or(0));
        std::error_code error;
        fs::remove_all(entry->second, error);
    }
}
