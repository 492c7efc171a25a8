#pragma once

#include "platform/toolkit/PNView.h"

class LMBackdropLayer;
class PNImage;

enum class PNVisualEffectBlendingMode {
    /// What lies behind the window is the desktop's own affair, so this gives a nearly opaque tint without a blur.
    BehindWindow = 0,
    WithinWindow = 1,
};

/// A ground for controls that stays legible over anything: what lies behind it, blurred and tinted to suit its
/// appearance. It looks the same whether or not its window is key. Key: "maskImage". Main thread.
class PNVisualEffectView : public PNView {
    PN_OBJECT(PNVisualEffectView, PNView);

public:
    explicit PNVisualEffectView(const DWRect& frame = {}) : PNView(frame) {}

    void setBlendingMode(PNVisualEffectBlendingMode mode);
    /// Stretched over the view with its cap insets, it cuts the ground and the subviews alike. May be null.
    std::shared_ptr<PNImage> maskImage() const;
    void setMaskImage(std::shared_ptr<PNImage> image);

protected:
    std::shared_ptr<LMLayer> makeBackingLayer() override;
    void updateLayer() override;

private:
    static void declareKeys(PNKeys<Self>& keys);
    LMBackdropLayer& backdrop() const;

    PNVisualEffectBlendingMode _blendingMode = PNVisualEffectBlendingMode::BehindWindow;
};
