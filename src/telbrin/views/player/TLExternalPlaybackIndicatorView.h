#pragma once

#include "telbrin/views/shared/TLIndicatorView.h"

class PNTextField;

/// Says on which other device the picture is: artwork over a title and a subtitle of up to three lines.
class TLExternalPlaybackIndicatorView final : public TLIndicatorView {
    PN_OBJECT(TLExternalPlaybackIndicatorView, TLIndicatorView);

public:
    void setTitleString(std::string title, std::string subtitle);

    /// The area in which the content is centred, as far as it fits. Null means the whole view.
    const std::shared_ptr<PNLayoutGuide>& preferredContentAreaLayoutGuide() const { return _preferredArea; }
    void setPreferredContentAreaLayoutGuide(std::shared_ptr<PNLayoutGuide> guide);

protected:
    void didConstruct() override;

private:
    std::shared_ptr<PNView> makeContentView();
    void updatePreferredContentAreaLayoutConstraints();

    std::shared_ptr<PNView> _containerView;
    std::shared_ptr<PNTextField> _titleTextField;
    std::shared_ptr<PNTextField> _subtitleTextField;
    std::shared_ptr<PNLayoutGuide> _preferredArea;
    PNLayoutConstraints _preferredAreaConstraints;
};
