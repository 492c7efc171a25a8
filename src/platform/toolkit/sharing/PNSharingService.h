#pragma once

#include "platform/graphics/DWGeometry.h"
#include "platform/runtime/PNObject.h"
#include "platform/runtime/PNURL.h"

class PNError;
class PNImage;
class PNSharingService;
class PNWindow;

// The names of well-known services. The desktop itself offers only the first, and only where `xdg-email` is installed.
inline constexpr std::string_view PNSharingServiceNameComposeEmail = "PNSharingServiceNameComposeEmail";
inline constexpr std::string_view PNSharingServiceNameComposeMessage = "PNSharingServiceNameComposeMessage";
inline constexpr std::string_view PNSharingServiceNameSendViaNearsend = "PNSharingServiceNameSendViaNearsend";
inline constexpr std::string_view PNSharingServiceNamePostVideoOnFacebook = "PNSharingServiceNamePostVideoOnFacebook";
inline constexpr std::string_view PNSharingServiceNamePostVideoOnVimeo = "PNSharingServiceNamePostVideoOnVimeo";
inline constexpr std::string_view PNSharingServiceNamePostVideoOnTudou = "PNSharingServiceNamePostVideoOnTudou";
inline constexpr std::string_view PNSharingServiceNamePostVideoOnYouku = "PNSharingServiceNamePostVideoOnYouku";
inline constexpr std::string_view PNSharingServiceNameExportVideoOnFlickr = "PNSharingServiceNameExportVideoOnFlickr";

using PNSharingItems = std::vector<PNURL>;
using PNSharingServices = std::vector<std::shared_ptr<PNSharingService>>;

enum class PNSharingContentScope { Item = 0, Partial = 1, Full = 2 };

class PNSharingServiceDelegate {
public:
    virtual void sharingServiceWillShareItems(PNSharingService&, const PNSharingItems&) {}
    virtual void sharingServiceDidShareItems(PNSharingService&, const PNSharingItems&) {}
    virtual void sharingServiceDidFailToShareItems(PNSharingService&, const PNSharingItems&,
                                                   const std::shared_ptr<PNError>&) {}

    // For a service with a window of its own, which wants to show what is shared and where that comes from.

    virtual DWRect sourceFrameOnScreenForShareItem(PNSharingService&, const PNURL&) { return {}; }
    virtual std::shared_ptr<PNImage> transitionImageForShareItem(PNSharingService&, const PNURL&) { return nullptr; }
    virtual std::shared_ptr<PNImage> imageForShareItem(PNSharingService&, const PNURL&, DWSize) { return nullptr; }
    /// The scope is null when the service does not ask how much of the window's content the items are.
    virtual PNWindow* sourceWindowForShareItems(PNSharingService&, const PNSharingItems&, PNSharingContentScope*) {
        return nullptr;
    }

protected:
    ~PNSharingServiceDelegate() = default;
};

/// A way to pass files or links on, such as e-mail. Main thread.
///
/// A host makes one of its own from a handler. For one that takes time or can fail, it overrides `share`.
class PNSharingService : public PNObject {
    PN_OBJECT(PNSharingService, PNObject);

public:
    using Handler = std::function<void(const PNSharingItems&)>;

    struct Properties {
        std::string title;
        std::shared_ptr<PNImage> image;
        std::shared_ptr<PNImage> alternateImage;
        /// Empty unless it is a well-known service.
        std::string name;
    };

    static constexpr bool isDestroyedOnMainThread = true;

    explicit PNSharingService(Properties properties, Handler handler = {})
        : _properties(std::move(properties)), _handler(std::move(handler)) {}

    /// New objects for the desktop's services that take these items.
    static PNSharingServices sharingServicesForItems(const PNSharingItems& items);

    const std::string& title() const { return _properties.title; }
    const std::shared_ptr<PNImage>& image() const { return _properties.image; }
    const std::shared_ptr<PNImage>& alternateImage() const { return _properties.alternateImage; }
    const std::string& name() const { return _properties.name; }
    std::shared_ptr<PNSharingServiceDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<PNSharingServiceDelegate> delegate) { _delegate = std::move(delegate); }

    void performWithItems(const PNSharingItems& items);

protected:
    /// Ends, now or later, in `didFinishSharing`.
    virtual void share(const PNSharingItems& items);
    /// Null for success.
    void didFinishSharing(const PNSharingItems& items, const std::shared_ptr<PNError>& error);

private:
    const Properties _properties;
    const Handler _handler;
    std::weak_ptr<PNSharingServiceDelegate> _delegate;
};
