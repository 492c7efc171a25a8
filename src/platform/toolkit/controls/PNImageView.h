#pragma once

#include "platform/toolkit/controls/PNCell.h"
#include "platform/toolkit/controls/PNControl.h"

class PNImage;
class PNImageView;

enum class PNImageScaling { ProportionallyDown = 0, AxesIndependently = 1, None = 2, ProportionallyUpOrDown = 3 };
enum class PNImageAlignment { Center = 0, Left = 4, Right = 8 };
/// `Dark` is a ground on which only white stands out, such as that of a highlighted menu item.
enum class PNBackgroundStyle { Normal = 0, Dark = 1 };

/// Measures and draws a `PNImageView`.
class PNImageCell : public PNCell {
    PN_OBJECT(PNImageCell, PNCell);

public:
    /// Decides the colour of a template image. Asked again whenever the view draws.
    virtual PNBackgroundStyle interiorBackgroundStyle() const { return PNBackgroundStyle::Normal; }
    /// Zero without an image.
    DWRect imageRectForBounds(const DWRect& bounds) const;

    DWSize cellSizeForBounds(const DWRect& bounds) const override;
    void drawWithFrame(DWContext& context, const DWRect& frame) const override;

private:
    const PNImageView& imageView() const;
};

/// Shows an image, without a frame: a template in the colour of labels, and dimmed while the view is disabled.
///
/// Key: "image". Main thread.
class PNImageView : public PNPassiveControl {
    PN_OBJECT(PNImageView, PNPassiveControl);

public:
    explicit PNImageView(const DWRect& frame = {});

    /// Never null.
    std::shared_ptr<PNImageCell> cell() const { return std::static_pointer_cast<PNImageCell>(installedCell()); }
    void setCell(std::shared_ptr<PNImageCell> cell) { installCell(std::move(cell)); }

    const std::shared_ptr<PNImage>& image() const { return _image; }
    void setImage(std::shared_ptr<PNImage> image);
    PNImageScaling imageScaling() const { return _scaling; }
    void setImageScaling(PNImageScaling scaling) { assignContent(_scaling, scaling); }
    PNImageAlignment imageAlignment() const { return _alignment; }
    void setImageAlignment(PNImageAlignment alignment) { assignContent(_alignment, alignment); }

private:
    static void declareKeys(PNKeys<Self>& keys);

    std::shared_ptr<PNImage> _image;
    PNImageScaling _scaling = PNImageScaling::ProportionallyDown;
    PNImageAlignment _alignment = PNImageAlignment::Center;
};
