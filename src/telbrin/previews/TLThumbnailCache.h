#pragma once

#include "platform/runtime/PNURL.h"
#include "telbrin/previews/TLThumbnail.h"

/// Keeps the thumbnails of local movie files on disk. Any thread but the main one; every failure is silent.
///
/// A media file carries an identifier and a key in extended attributes, so its thumbnails follow it when it is moved
/// and tell nothing to one who cannot read it. The identifier names a subdirectory with one file for each thumbnail:
///
///     AES-128-CBC(version 1 | time, a little-endian double | PNG)
///
/// Thumbnails older than their media file are deleted, and the subdirectories least recently used go when the cache
/// is over its limit. "TLThumbnailCacheDisabled" in the defaults domain "telbrin" switches all this off.
class TLThumbnailCache : public PNObject {
    PN_OBJECT(TLThumbnailCache, PNObject);

public:
    /// 50 MiB in the user's cache directory.
    TLThumbnailCache();
    TLThumbnailCache(std::uint64_t maximumCacheSize, std::string cacheDirectoryPath);

    std::uint64_t maximumCacheSize() const { return _maximumCacheSize; }
    const std::string& cacheDirectoryPath() const { return _cacheDirectoryPath; }

    TLThumbnails loadCachedThumbnailsForAssetAtURL(const PNURL& url) const;
    /// Answers whether it was stored.
    bool cacheThumbnail(const TLThumbnail& thumbnail, const PNURL& assetURL) const;

private:
    bool isUsableFor(const PNURL& url) const;
    std::string directoryForIdentifier(const PNData& identifier) const;
    void evictAllBut(const std::string& keptDirectory) const;

    const std::uint64_t _maximumCacheSize;
    const std::string _cacheDirectoryPath;
};
