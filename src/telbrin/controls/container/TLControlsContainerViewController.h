#pragma once

#include "telbrin/controls/container/TLControlsContainerViewControllerContent.h"

class PNVisualEffectView;

/// Shows one control set over a host view's content: places it by its layout style, puts a blurred background under
/// it, and swaps it for the next. The host pins the container's view to its own edges and fades it in and out.
///
///     view > movable view > background > the content's view
///
/// Keys: "controlsContentViewController", "controlsFrame". Main thread.
class TLControlsContainerViewController final : public PNViewController {
    PN_OBJECT(TLControlsContainerViewController, PNViewController);

public:
    using Content = TLControlsContainerViewControllerContent;

    TLControlsContainerViewController();
    ~TLControlsContainerViewController() override;

    const std::shared_ptr<Content>& controlsContentViewController() const { return _content; }
    /// Null shows nothing.
    void setControlsContentViewController(std::shared_ptr<Content> content);

    /// Where the controls are in the view; empty without content.
    DWRect controlsFrame() const { return _content ? _movableView->frame() : DWRect(); }
    /// The part of the view that the controls leave free.
    const std::shared_ptr<PNLayoutGuide>& preferredIndicatorAreaLayoutGuide();

protected:
    void loadView() override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    void swapAtOnce(Content* oldContent, Content* newContent);
    void crossFade(Content& oldContent, Content& newContent);
    void addBackgroundView(const Content& content);
    void showContentView(Content& content, double alpha);
    void removeContentView(Content& content);
    void observeContent(Content& content);

    void placeMovableView(Content* oldContent, const Content* newContent);
    void placePreferredIndicatorArea();

    std::shared_ptr<Content> _content;
    std::shared_ptr<TLMovableView> _movableView;
    /// Exists while there is content.
    std::shared_ptr<PNVisualEffectView> _backgroundView;
    PNLayoutConstraints _movableViewConstraints;
    std::shared_ptr<PNLayoutGuide> _preferredIndicatorArea;
    PNLayoutConstraints _preferredIndicatorAreaConstraints;
    PNObservations _contentObservations;
};
