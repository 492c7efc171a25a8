#pragma once

#include "platform/runtime/PNTimer.h"
#include "platform/toolkit/PNView.h"

class PNImage;
class PNImageView;
class PNStackView;
class PNTextField;

/// A pill with an image, a line of text or both. A *persistent* message stays until it is cleared; a *transient* one
/// covers it for three seconds. The pill shows only while there is a message, and never takes a click. Main thread.
class TLStatusOverlayView final : public PNView {
    PN_OBJECT(TLStatusOverlayView, PNView);

public:
    ~TLStatusOverlayView() override;

    /// Also ends a transient message.
    void setPersistentImage(std::shared_ptr<PNImage> image, std::optional<std::string> string);
    void clearPersistentImageAndString();
    void setTransientImage(std::shared_ptr<PNImage> image, std::optional<std::string> string);
    void clearTransientImageAndString();

    PNView* hitTest(DWPoint) override { return nullptr; }
    DWSize intrinsicContentSize() const override { return {PNViewNoInstrinsicMetric, 36}; }

protected:
    void didConstruct() override;

private:
    struct Message {
        std::shared_ptr<PNImage> image;
        std::optional<std::string> string;
    };

    void show(const Message& message);

    std::shared_ptr<PNView> _backgroundView;
    std::shared_ptr<PNStackView> _stackView;
    std::shared_ptr<PNImageView> _imageView;
    std::shared_ptr<PNTextField> _textField;
    Message _persistentMessage;
    PNTimer _transientTimer;
};
