#pragma once

#include "platform/toolkit/sharing/PNSharingService.h"

class PNSharingServicePicker;
class PNView;

class PNSharingServicePickerDelegate {
public:
    /// The services to offer, given the desktop's own.
    virtual PNSharingServices sharingServicesForItems(PNSharingServicePicker&, const PNSharingItems&,
                                                      PNSharingServices proposedServices) {
        return proposedServices;
    }
    virtual std::shared_ptr<PNSharingServiceDelegate> delegateForSharingService(PNSharingServicePicker&,
                                                                                PNSharingService&) {
        return nullptr;
    }

protected:
    ~PNSharingServicePickerDelegate() = default;
};

/// A menu of sharing services, which hands its items to the one that the user chooses. Main thread.
class PNSharingServicePicker : public PNObject {
    PN_OBJECT(PNSharingServicePicker, PNObject);

public:
    explicit PNSharingServicePicker(PNSharingItems items) : _items(std::move(items)) {}

    void setDelegate(std::weak_ptr<PNSharingServicePickerDelegate> delegate) { _delegate = std::move(delegate); }

    /// Drops the menu down from a rectangle of the view: from its right corner for `MaxX`, and else from its
    /// left. Returns when the menu has closed and the chosen service has been started.
    void showRelativeToRect(const DWRect& rect, PNView& view, PNRectEdge preferredEdge);

private:
    static void declareKeys(PNKeys<Self>& keys);
    void chooseService(PNObject* sender);

    const PNSharingItems _items;
    std::weak_ptr<PNSharingServicePickerDelegate> _delegate;
};
