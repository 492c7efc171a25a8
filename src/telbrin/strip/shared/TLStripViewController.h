#pragma once

#include "platform/toolkit/PNViewController.h"

/// The base of the strip's view controllers. It remembers the bindings of its controls so that they end together.
/// Main thread.
class TLStripViewController : public PNViewController {
    PN_OBJECT(TLStripViewController, PNViewController);

public:
    ~TLStripViewController() override;

protected:
    /// Binds `object`, which the controller then keeps, to a key path of `source`.
    void bindObject(const std::shared_ptr<PNObject>& object, std::string_view binding, PNObject& source,
                    std::string_view keyPath, const PNBindingOptions& options = {});
    /// The usual case: a key path of the controller itself.
    void bindObject(const std::shared_ptr<PNObject>& object, std::string_view binding, std::string_view keyPath,
                    const PNBindingOptions& options = {});
    void unbindObject(const PNObject& object);
    void unbindAllObjects();

private:
    struct Binding {
        std::shared_ptr<PNObject> object;
        std::string binding;
    };

    std::vector<Binding> _bindings;
};
