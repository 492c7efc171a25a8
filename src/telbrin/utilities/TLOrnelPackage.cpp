#include "telbrin/utilities/TLOrnelPackage.h"

#include "platform/layers/LMShapeLayer.h"
#include "platform/layers/LMTransaction.h"
#include "platform/runtime/PNLog.h"
#include "platform/toolkit/PNView.h"
#include "telbrin/utilities/TLBundle.h"

#include <cmath>

namespace {

std::shared_ptr<LMLayer> layerWithName(std::string_view name, const std::shared_ptr<LMLayer>& layer) {
    if (!layer || layer->name() == name)
        return layer;
    for (const auto& sublayer : layer->sublayers())
        if (auto found = layerWithName(name, sublayer))
            return found;
    return nullptr;
}

void fillShapesBelow(const LMLayer& layer, const PNColor& color) {
    for (const auto& sublayer : layer.sublayers()) {
        if (auto* shape = dynamic_cast<LMShapeLayer*>(sublayer.get()))
            shape->setFillColor(color);
        fillShapesBelow(*sublayer, color);
    }
}

DWSize naturalSize(std::string_view packageName, const LMLayer& root) {
    if (packageName == TLOrnelPackageNameVolumeGlyph)
        return {20, 15};
    if (packageName == TLOrnelPackageNameRoutePickerCircularGlyph)
        return {12, 14};
    return root.bounds().size;
}

} // namespace

TLOrnelPackage::TLOrnelPackage(std::string_view packageName, PNUserInterfaceLayoutDirection layoutDirection,
                               std::shared_ptr<const PNBundle> bundle)
    : _packageName(packageName), _layoutDirection(layoutDirection), _bundle(std::move(bundle)) {}

const std::map<std::string_view, std::string_view>& TLOrnelPackage::classSubstitions() {
    static const std::map<std::string_view, std::string_view> classes{
        {"LXState", "LMState"},
        {"LXEventHandler", "PNNull"},
        {"LXStateAddAnimation", "LMStateAddAnimation"},
        {"LXStateAddElement", "LMStateAddElement"},
        {"LXStateElement", "LMStateElement"},
        {"LXStateRemoveAnimation", "LMStateRemoveAnimation"},
        {"LXStateRemoveElement", "LMStateRemoveElement"},
        {"LXStateSetValue", "LMStateSetValue"},
        {"LXStateSetProperty", "LMStateSetValue"},
        {"LXStateTransition", "LMStateTransition"},
        {"LXStateTransitionElement", "LMStateTransitionElement"},
    };
    return classes;
}

std::string TLOrnelPackage::parserDidFailToFindClassWithName(LMMLParser&, std::string_view name) {
    const auto entry = classSubstitions().find(name);
    return entry == classSubstitions().end() ? std::string() : std::string(entry->second);
}

const std::shared_ptr<LMLayer>& TLOrnelPackage::rootLayer() {
    if (!_rootLayer && !std::exchange(_hasTriedLoading, true))
        load();
    return _rootLayer;
}

void TLOrnelPackage::setRootLayer(std::shared_ptr<LMLayer> layer) {
    _rootLayer = std::move(layer);
    _hasTriedLoading = false;
}

void TLOrnelPackage::load() {
    const bool isMirrored = _packageName == TLOrnelPackageNameVolumeGlyph &&
                            _layoutDirection == PNUserInterfaceLayoutDirection::RightToLeft;
    const std::string resource = "glyphs/" + _packageName + (isMirrored ? "-RTL" : "") + ".lmml";
    const auto text = (_bundle ? *_bundle : TLBundle()).contentsOfResource(resource);
    LMMLParser parser(this);
    _rootLayer = text ? parser.parse(*text) : nullptr;
    if (!_rootLayer) {
        PNLog::standard().write(PNLogType::Error, "Cannot load %{public}@: %{public}@", resource,
                                text ? parser.error() : "there is no such resource");
        return;
    }
    _unscaledSize = naturalSize(_packageName, *_rootLayer);
    _targetSize = {};
    setTargetSize(_unscaledSize);
}

std::shared_ptr<LMLayer> TLOrnelPackage::sublayerWithName(std::string_view name) {
    return layerWithName(name, rootLayer());
}

void TLOrnelPackage::setTargetSize(DWSize size) {
    // Loading sets a target size of its own, so it comes first.
    const auto root = rootLayer();
    if (std::exchange(_targetSize, size) == size || !root || _unscaledSize.isEmpty())
        return;
    const double scale = std::fmin(size.width / _unscaledSize.width, size.height / _unscaledSize.height);
    auto transaction = LMTransaction::withoutActions();
    root->setTransform(LMTransform3DMakeScale(scale, -scale, 1));
}

void TLOrnelPackage::setState(std::string_view name, std::optional<PNColor> color) {
    if (name == TLRoutePickerGlyphStateNameActive || name == TLRoutePickerGlyphStateNameInactive) {
        // `name` may be a view of the state that is about to change.
        const std::string wanted(name);
        changeState({});
        changeState(wanted);
    } else {
        changeState(name);
    }
    if (color && rootLayer())
        fillShapesBelow(*rootLayer(), *color);
}

void TLOrnelPackage::changeState(std::string_view name) {
    if (name == _state)
        return;
    _state = name;
    transitionToStateWithName(_state);
}

void TLOrnelPackage::transitionToStateWithName(std::string_view name) {
    if (const auto root = rootLayer())
        transitionToStateWithName(name, *root);
}

void TLOrnelPackage::transitionToStateWithName(std::string_view name, LMLayer& layer) {
    _stateController.setState(layer.stateWithName(name), layer, 1.0);
}

std::vector<std::string> TLOrnelPackage::availableStates() {
    return rootLayer() ? availableStatesOnLayer(*rootLayer()) : std::vector<std::string>{};
}

std::vector<std::string> TLOrnelPackage::availableStatesOnLayer(const LMLayer& layer) {
    std::vector<std::string> names;
    for (const LMState& state : layer.states().states)
        names.push_back(state.name);
    return names;
}
