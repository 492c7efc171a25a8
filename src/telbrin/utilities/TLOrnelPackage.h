#pragma once

#include "platform/layers/LMMLParser.h"
#include "platform/layers/LMStateController.h"

class PNBundle;
enum class PNUserInterfaceLayoutDirection;

inline constexpr std::string_view TLOrnelPackageNameRoutePickerCircularGlyph = "TLRoutePickerViewCircularBeamcastGlyph";
inline constexpr std::string_view TLOrnelPackageNameRoutePickerSquareGlyph = "TLRoutePickerViewSquareBeamcastGlyph";
inline constexpr std::string_view TLOrnelPackageNameVolumeGlyph = "VolumeGlyph";

inline constexpr std::string_view TLRoutePickerGlyphStateNameActive = "on";
inline constexpr std::string_view TLRoutePickerGlyphStateNameInactive = "off";

inline constexpr std::string_view TLVolumeGlyphStateNameMuted = "mute";
inline constexpr std::string_view TLVolumeGlyphStateNameVolumeZero = "off";
inline constexpr std::string_view TLVolumeGlyphStateNameLow = "min";
inline constexpr std::string_view TLVolumeGlyphStateNameMedium = "half";
inline constexpr std::string_view TLVolumeGlyphStateNameHigh = "full";
inline constexpr std::string_view TLVolumeGlyphStateNameMax = "max";

/// An animated vector glyph from the resource "glyphs/<name>.lmml": a layer tree with named states. Main thread.
///
/// The file is read when the tree is first needed. A missing or broken one is logged, and gives a package that has
/// no layer and does nothing. The root layer stands upright in a flipped superlayer.
class TLOrnelPackage final : public PNObject, private LMMLParserDelegate {
    PN_OBJECT(TLOrnelPackage, PNObject);

public:
    /// Without a bundle, the package is one of the framework's.
    TLOrnelPackage(std::string_view packageName, PNUserInterfaceLayoutDirection layoutDirection,
                   std::shared_ptr<const PNBundle> bundle = nullptr);

    /// The present names of the classes in older files.
    static const std::map<std::string_view, std::string_view>& classSubstitions();

    const std::string& packageName() const { return _packageName; }
    /// Picks the file, so it has no effect once that has been read.
    PNUserInterfaceLayoutDirection layoutDirection() const { return _layoutDirection; }
    void setLayoutDirection(PNUserInterfaceLayoutDirection direction) { _layoutDirection = direction; }

    const std::shared_ptr<LMLayer>& rootLayer();
    void setRootLayer(std::shared_ptr<LMLayer> layer);
    /// The first of that name, depth first from the root itself.
    std::shared_ptr<LMLayer> sublayerWithName(std::string_view name);

    /// Zero until the file has been read.
    DWSize unscaledSize() const { return _unscaledSize; }
    void setUnscaledSize(DWSize size) { _unscaledSize = size; }
    /// The glyph is scaled, evenly, to fit this size.
    DWSize targetSize() const { return _targetSize; }
    void setTargetSize(DWSize size);

    /// What `setState` was last given; empty at first.
    const std::string& state() const { return _state; }
    /// Goes to a state, and fills every shape with the colour. The transitions into "on" and "off" also run when the
    /// glyph is in that state already.
    void setState(std::string_view name, std::optional<PNColor> color);
    void transitionToStateWithName(std::string_view name);
    void transitionToStateWithName(std::string_view name, LMLayer& layer);
    std::vector<std::string> availableStates();
    static std::vector<std::string> availableStatesOnLayer(const LMLayer& layer);
    LMStateController& stateController() { return _stateController; }

private:
    void load();
    void changeState(std::string_view name);
    std::string parserDidFailToFindClassWithName(LMMLParser& parser, std::string_view name) override;

    std::string _packageName;
    PNUserInterfaceLayoutDirection _layoutDirection;
    std::shared_ptr<const PNBundle> _bundle;
    bool _hasTriedLoading = false;
    std::shared_ptr<LMLayer> _rootLayer;
    LMStateController _stateController;
    std::string _state;
    DWSize _unscaledSize;
    DWSize _targetSize;
};
