#pragma once

#include "telbrin/playback/TLStripMediaSelectionOption.h"
#include "telbrin/strip/shared/TLStripGeneration.h"
#include "telbrin/strip/shared/TLStripViewController.h"

class PNButton;
class PNStackView;

/// The sound tracks and the subtitles of a model, as two captioned groups of buttons in one scrolling line. A group
/// shows only while it offers a choice. It is the delegate who acts on a choice. Main thread.
///
/// A subclass declares the key "playerController", and its generation's two selection actions.
class TLStripOptionListViewController : public TLStripViewController {
    PN_OBJECT(TLStripOptionListViewController, TLStripViewController);

public:
    static constexpr double minimumButtonWidth = 152;
    static constexpr double maximumButtonWidth = 232;

protected:
    enum class Kind { Audio, Legible };
    using Option = std::shared_ptr<TLStripMediaSelectionOption>;

    explicit TLStripOptionListViewController(const TLStripGeneration& generation) : _generation(generation) {}

    virtual std::vector<Option> options(Kind kind) const = 0;
    /// Tells the delegate. Answers false for an option that is not of the subclass's generation.
    virtual bool didSelect(Kind kind, const Option& option) = 0;
    virtual std::shared_ptr<PNButton> makeButton(const std::string& title);

    void audioOptionSelected(PNObject* sender) { optionSelected(Kind::Audio, sender); }
    void legibleOptionSelected(PNObject* sender) { optionSelected(Kind::Legible, sender); }
    void loadView() override;

private:
    struct Group {
        std::shared_ptr<PNStackView> container;
        std::shared_ptr<PNView> label;
    };

    const TLStripGeneration::OptionKeys& keysOf(Kind kind) const;
    Group& groupOf(Kind kind) { return kind == Kind::Audio ? _audio : _legible; }
    void makeGroup(Kind kind, std::string_view captionKey);
    void rebuildButtons(Kind kind);
    void updateButtonStates(Kind kind);
    void optionSelected(Kind kind, PNObject* sender);

    const TLStripGeneration& _generation;
    Group _audio;
    Group _legible;
    PNObservations _observations;
};
