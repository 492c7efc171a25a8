#pragma once

#include "platform/toolkit/PNView.h"

class TLChapter;

/// One row of the chapter menu: the chapter's picture if it has one, a mark when it is playing, its title and its
/// start time. Main thread.
class TLChapterMenuItemView final : public PNView {
    PN_OBJECT(TLChapterMenuItemView, PNView);

public:
    /// `number` stands in for a missing title.
    TLChapterMenuItemView(std::shared_ptr<TLChapter> chapter, std::size_t number, bool isPlaying)
        : _chapter(std::move(chapter)), _number(number), _isPlaying(isPlaying) {}

    const std::shared_ptr<PNView>& indicatorImageView() const { return _indicatorImageView; }

protected:
    void didConstruct() override;

private:
    std::shared_ptr<TLChapter> _chapter;
    std::size_t _number;
    bool _isPlaying;
    std::shared_ptr<PNView> _indicatorImageView;
};
