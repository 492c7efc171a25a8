#pragma once

#include "platform/toolkit/sharing/PNSharingService.h"

class PNMenu;
class PNView;
class TLAsset;
class TLAudioMix;
class TLExportProgressWindowController;
class TLPlayerView;
class TLVideoComposition;

/// A host's say in what its player view shares, and how. An answer that is absent leaves the matter to the view.
class TLSharingServicesDelegate {
public:
    /// What to export. Each that is null is taken from the current item.
    struct Content {
        std::shared_ptr<TLAsset> asset;
        std::shared_ptr<TLVideoComposition> videoComposition;
        std::shared_ptr<TLAudioMix> audioMix;
    };

    /// Services of the host's own, to offer after the desktop's.
    virtual PNSharingServices proposedServicesForPlayerView(TLPlayerView&, const PNURL& /*fileURLForItemToShare*/) {
        return {};
    }
    /// A file to share as it is. The empty URL has the content exported, even if it is a plain file.
    virtual std::optional<PNURL> fileURLForRenderedAssetToShareForPlayerView(TLPlayerView&) { return std::nullopt; }
    /// The name of an exported file, without its extension.
    virtual std::optional<std::string> titleOfAssetToShareForPlayerView(TLPlayerView&) { return std::nullopt; }
    /// An asset of the host's is exported whole.
    virtual Content assetToShareForPlayerView(TLPlayerView&) { return {}; }
    /// Whether content is to be exported for a service, which then gets the file.
    virtual std::optional<bool> playerViewCanShareCompositionWithService(TLPlayerView&, PNSharingService&) {
        return std::nullopt;
    }

protected:
    ~TLSharingServicesDelegate() = default;
};

/// Decides which file a player view shares, and offers the services for it in a picker or a menu.
///
/// Content that is a file or a link already is *rendered*, and is shared as it is. A composition or a trimmed item is
/// first exported to a temporary file, in a directory that only the user can read. Such a file stays there, since a
/// service may read it much later. Main thread.
class TLShareController : public PNObject {
    PN_OBJECT(TLShareController, PNObject);

public:
    std::shared_ptr<TLSharingServicesDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<TLSharingServicesDelegate> delegate) { _delegate = std::move(delegate); }

    /// Does nothing unless the view has content that may be shared.
    void showSharingServicePickerForPlayerView(TLPlayerView& playerView, const DWRect& rect, PNView& view,
                                               PNRectEdge preferredEdge);
    /// Appends an item for each service.
    void populateSharingServicesForPlayerView(TLPlayerView& playerView, PNMenu& menu);

    /// Empty when the content must be exported.
    PNURL fileURLForRenderedShareItem(TLPlayerView& playerView) const;
    /// A temporary URL at which there is no file yet. Empty when there is no place for one.
    PNURL fileURLForExportingShareItem(TLPlayerView& playerView) const;
    /// The first of those two that there is. The second is a *placeholder*, which can be made as an empty file.
    PNURL fileURLForShareItem(TLPlayerView& playerView, bool createIfNeeded);
    /// Whether this is the latest placeholder, which it is only once: nothing else may be written over.
    bool claimPlaceholder(const PNURL& url);

    /// Null unless an export is under way.
    const std::shared_ptr<TLExportProgressWindowController>& exportProgressWindowController() const {
        return _exportProgressWindowController;
    }
    void setExportProgressWindowController(std::shared_ptr<TLExportProgressWindowController> controller) {
        _exportProgressWindowController = std::move(controller);
    }

private:
    std::weak_ptr<TLSharingServicesDelegate> _delegate;
    std::shared_ptr<TLExportProgressWindowController> _exportProgressWindowController;
    PNURL _placeholder;
};
