#include "platform/layers/private/Scene.h"

#include <algorithm>

namespace lm_detail {

namespace {

/// Beyond this many rectangles, walking the scene for each costs more than painting what lies between them.
constexpr std::size_t mostRectCount = 12;

/// Compares two scenes in the order of painting, so that at a backdrop the damage so far is all behind it.
class DamageFinder {
public:
    void compare(std::vector<Node>& formerNodes, std::vector<Node>& nodes);
    const std::vector<DWPixelRect>& rects() const { return _rects; }

private:
    void compare(Node& former, Node& node);
    void compareOwnPainting(Node& former, Node& node);
    void add(const DWPixelRect& rect);
    bool touches(const DWPixelRect& rect) const;

    std::vector<DWPixelRect> _rects;
};

void DamageFinder::compare(std::vector<Node>& formerNodes, std::vector<Node>& nodes) {
    // A node that is new, or that has moved back in the order, finds no partner.
    auto next = formerNodes.begin();
    for (Node& node : nodes) {
        const auto partner =
            std::find_if(next, formerNodes.end(), [&](const Node& former) { return former.identity == node.identity; });
        if (partner == formerNodes.end()) {
            add(node.extent);
            continue;
        }
        for (; next != partner; ++next)
            add(next->extent);
        compare(*next++, node);
    }
    for (; next != formerNodes.end(); ++next)
        add(next->extent);
}

void DamageFinder::compare(Node& former, Node& node) {
    if (former.effects != node.effects) {
        add(former.extent);
        add(node.extent);
        return;
    }
    const std::size_t countBefore = _rects.size();
    compareOwnPainting(former, node);
    compare(former.children, node.children);
    compare(former.mask, node.mask);
    if (!node.effects.spreadChanges())
        return;
    if (_rects.size() == countBefore && former.extent == node.extent && former.looks.outline == node.looks.outline) {
        node.shadowBitmap = std::move(former.shadowBitmap);
    } else {
        _rects.resize(countBefore);
        add(former.extent);
        add(node.extent);
    }
}

void DamageFinder::compareOwnPainting(Node& former, Node& node) {
    const bool isBackdropStale =
        node.looks.blurRadius > 0 && (former.blurredBackdrop.isEmpty() || touches(node.looks.area));
    if (former.looks != node.looks || isBackdropStale) {
        add(former.looks.area);
        add(node.looks.area);
    } else {
        node.blurredBackdrop = std::move(former.blurredBackdrop);
    }
    if (former.pictures != node.pictures)
        for (const Node* side : {&former, &node})
            for (const Picture& picture : side->pictures)
                add(picture.area);
    add(node.changedArea);
}

void DamageFinder::add(const DWPixelRect& rect) {
    if (!rect.isEmpty())
        _rects.push_back(rect);
}

bool DamageFinder::touches(const DWPixelRect& rect) const {
    return std::any_of(_rects.begin(), _rects.end(), [&](const DWPixelRect& other) { return other.intersects(rect); });
}

/// Rectangles that overlap become the one that holds them. None is ever cut, which backdrops rely on.
void merge(std::vector<DWPixelRect>& merged, DWPixelRect rect) {
    for (auto other = merged.begin(); other != merged.end();) {
        if (other->intersects(rect) || merged.size() == mostRectCount) {
            rect = rect.unionWith(*other);
            merged.erase(other);
            other = merged.begin();
        } else {
            ++other;
        }
    }
    merged.push_back(rect);
}

} // namespace

std::vector<DWPixelRect> findDamage(Scene& former, Scene& scene) {
    if (scene.bounds.isEmpty())
        return {};
    if (former.bounds != scene.bounds)
        return {scene.bounds};
    DamageFinder finder;
    finder.compare(former.roots, scene.roots);
    std::vector<DWPixelRect> merged;
    for (const DWPixelRect& rect : finder.rects())
        if (rect.intersects(scene.bounds))
            merge(merged, rect.intersection(scene.bounds));
    return merged;
}

} // namespace lm_detail
