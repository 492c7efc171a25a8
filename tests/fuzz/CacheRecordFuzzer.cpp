#include "fuzz/Fuzzer.h"
#include "platform/desktop/PNCrypto.h"
#include "platform/desktop/PNFiles.h"
#include "platform/graphics/PNImage.h"
#include "telbrin/previews/TLThumbnailCache.h"

namespace {

/// A media file with its marks, and the directory that they name.
struct CachedFilm {
    CachedFilm() {
        const PNData identifier(PNUUIDSize, 1);
        recordDirectory = cache->cacheDirectoryPath() + "/" + PNUUIDString(identifier);
        check(PNCreateEmptyPrivateFile(path) && PNCreatePrivateDirectory(recordDirectory) &&
              PNSetExtendedAttribute(path, "telbrin.thumbnailCacheIdentifier", identifier) &&
              PNSetExtendedAttribute(path, "telbrin.thumbnailCacheEncryptionKey", key));
    }

    const std::shared_ptr<TLThumbnailCache> cache = PNMake<TLThumbnailCache>(1 << 20, makeTemporaryDirectory());
    const std::string path = makeTemporaryDirectory() + "/film.mov";
    const PNData key = PNData(PNAES128KeySize, 2);
    std::string recordDirectory;
};

} // namespace

/// The input is a record in the clear. It is stored both encrypted and as it is.
void fuzz(std::string_view input) {
    static const CachedFilm film;
    const PNData record(input.begin(), input.end());
    const PNData encrypted = PNEncryptAES128(record, film.key).value();
    writeFile(film.recordDirectory + "/encrypted", std::string(encrypted.begin(), encrypted.end()));
    writeFile(film.recordDirectory + "/plain", input);

    for (const auto& thumbnail : film.cache->loadCachedThumbnailsForAssetAtURL(PNURL::fileURL(film.path)))
        check(thumbnail->image() && !thumbnail->image()->size().isEmpty());
}
