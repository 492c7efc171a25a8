#pragma once

#include "platform/graphics/DWContext.h"
#include "platform/layers/LMMeshTransform.h"
#include "platform/layers/LMTransform3D.h"
#include "platform/runtime/PNObject.h"

class LMAnimation;
class LMBasicAnimation;
class LMCompositor;
class LMContentsProvider;
class LMLayer;
class PNImage;
struct LMState;
struct LMStates;

namespace lm_detail {
class Animations;
class BackingStore;
class SceneBuilder;
} // namespace lm_detail

class LMLayerDelegate {
public:
    /// Brings the layer up to date without drawing, by setting its contents and the like. Answers whether it did.
    virtual bool displayLayer(LMLayer&) { return false; }
    /// Draws in the layer's coordinates, on clear pixels, clipped to what needs display.
    virtual void drawLayer(LMLayer&, DWContext&) {}
    virtual void layoutSublayersOfLayer(LMLayer&) {}
    /// For a tiled layer, in place of `drawLayer`: a function that draws one tile, on several other threads at once.
    /// It should capture all that it needs. It is let go of on the main thread.
    virtual std::function<void(DWContext&)> tileDrawerForLayer(LMLayer&) { return nullptr; }

protected:
    ~LMLayerDelegate() = default;
};

/// How contents are placed in a layer's bounds.
enum class LMContentsGravity { Resize, ResizeAspect, ResizeAspectFill, Center };

/// A rectangle in a tree that a compositor shows. From the back, a layer paints its shadow, its background, its
/// contents, its sublayers and its border. It owns its sublayers and its mask. Main thread.
///
/// Every property with a setter, save the delegate and the provider, is an observable key of that name. A setter
/// does nothing for an equal value. Once a layer has been shown, a change of its geometry, colours, opacity,
/// visibility or contents is animated *implicitly*, as the open `LMTransaction` says; the getters give the final
/// value all along, and `presentationValue` what is on screen.
class LMLayer : public PNObject {
    PN_OBJECT(LMLayer, PNObject);

public:
    using Layers = std::vector<std::shared_ptr<LMLayer>>;
    using Actions = std::map<std::string, std::shared_ptr<LMBasicAnimation>, std::less<>>;

    static constexpr bool isDestroyedOnMainThread = true;

    LMLayer();
    ~LMLayer() override;

    const std::string& name() const { return _name; }
    void setName(std::string name) { assignIfChanged("name", _name, std::move(name)); }
    std::shared_ptr<LMLayerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<LMLayerDelegate> delegate) { _delegate = std::move(delegate); }

    /// Values of the owner's own, which live as long as the layer. Null when not set.
    PNValue valueForKey(std::string_view key) const { return PNValueForKey(_values, key); }
    void setValueForKey(PNValue value, std::string_view key) { _values[std::string(key)] = std::move(value); }

    // The tree

    LMLayer* superlayer() const { return _superlayer; }
    /// From back to front, among equal z positions.
    const Layers& sublayers() const { return _sublayers; }
    void setSublayers(Layers layers);
    /// These take the layer from where it was, and ignore null. Without the sibling, it goes to that end of the list.
    void addSublayer(std::shared_ptr<LMLayer> layer);
    void insertSublayer(std::shared_ptr<LMLayer> layer, std::size_t index);
    void insertSublayerBelow(std::shared_ptr<LMLayer> layer, const LMLayer* sibling);
    void insertSublayerAbove(std::shared_ptr<LMLayer> layer, const LMLayer* sibling);
    void removeFromSuperlayer();

    /// Whether the layer is in the tree of a visible window, with neither it nor a layer above it hidden. Observable,
    /// as "onScreen".
    bool isOnScreen() const { return _isOnScreen; }
    /// The pixels to a point of the window that the layer is in, or was in last. Observable.
    double contentsScale() const { return _contentsScale; }

    // Geometry

    DWRect bounds() const { return _bounds; }
    void setBounds(DWRect bounds);
    /// Where the anchor point lies in the superlayer.
    DWPoint position() const { return _position; }
    void setPosition(DWPoint position);
    /// As fractions of the bounds; their middle at first. The transform leaves this point in place.
    DWPoint anchorPoint() const { return _anchorPoint; }
    void setAnchorPoint(DWPoint point);
    double zPosition() const { return _zPosition; }
    void setZPosition(double position);
    LMTransform3D transform() const { return _transform; }
    void setTransform(LMTransform3D transform);
    /// The bounds as they lie in the superlayer. The setter takes no account of the transform.
    DWRect frame() const;
    void setFrame(DWRect frame);
    /// Whether y points down in the layer's own coordinates. Until it is set, as in the superlayer.
    bool isFlipped() const;
    void setFlipped(bool isFlipped);
    const std::optional<LMMeshTransform>& meshTransform() const { return _meshTransform; }
    void setMeshTransform(std::optional<LMMeshTransform> mesh);

    /// Null stands for the coordinates in which the root layer has its frame.
    DWRect convertRectToLayer(const DWRect& rect, const LMLayer* layer) const;

    // Looks

    bool isHidden() const { return _isHidden; }
    void setHidden(bool isHidden);
    /// Of the layer and its sublayers as one picture.
    double opacity() const { return _opacity; }
    void setOpacity(double opacity);
    PNColor backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(PNColor color);
    /// Rounds the background and the border, and all else when the layer masks to its bounds.
    double cornerRadius() const { return _cornerRadius; }
    void setCornerRadius(double radius);
    /// The border lies inside the bounds.
    double borderWidth() const { return _borderWidth; }
    void setBorderWidth(double width);
    PNColor borderColor() const { return _borderColor; }
    void setBorderColor(PNColor color);
    /// Cast by all that the layer and its sublayers paint. None at first.
    DWShadow shadow() const { return _shadow; }
    void setShadow(DWShadow shadow);
    bool masksToBounds() const { return _masksToBounds; }
    void setMasksToBounds(bool masksToBounds);
    /// Placed like a sublayer. This layer shows only as far as the mask is opaque.
    const std::shared_ptr<LMLayer>& mask() const { return _mask; }
    void setMask(std::shared_ptr<LMLayer> mask);
    /// What semantic colours are resolved for. Until it is set, as in the superlayer.
    DWColorScheme colorScheme() const;
    void setColorScheme(DWColorScheme scheme);

    // Contents

    /// A `PNImage`, a `DWImage` or null. It is shown upright, and never beyond the bounds.
    const std::shared_ptr<PNObject>& contents() const { return _contents; }
    void setContents(std::shared_ptr<PNObject> image);
    LMContentsGravity contentsGravity() const { return _contentsGravity; }
    void setContentsGravity(LMContentsGravity gravity);

    /// Takes the place of the contents. Not owned: it is the layer itself, or is taken away before it dies.
    void setContentsProvider(LMContentsProvider* provider);
    /// The provider has another picture, or none any more.
    void providedContentsDidChange();

    /// Has the delegate display or draw the layer before the next frame. What it draws is kept, and drawn anew when
    /// the size, scale or colour scheme changes. A layer that was never asked to display keeps no pixels.
    void setNeedsDisplay();
    bool needsDisplay() const { return _needsDisplay; }
    void displayIfNeeded();

    // Layout

    /// A layer needs layout after a change of its bounds or its list of sublayers, save one that its layout made.
    void setNeedsLayout();
    bool needsLayout() const { return _needsLayout; }
    /// Lays out this layer and those below it that need it. The compositor does so before each frame.
    void layoutIfNeeded();

    // Animation

    /// Starts now, also in a layer that is in no window, and replaces the animation that has this key.
    void addAnimation(std::shared_ptr<LMAnimation> animation, std::string_view key);
    /// An implicit animation has the key of its property.
    std::shared_ptr<LMAnimation> animationForKey(std::string_view key) const;
    std::vector<std::string> animationKeys() const;
    void removeAnimationForKey(std::string_view key);

    /// The value of a key as the running animations show it now: `presentationValue("opacity").as<double>()`.
    PNValue presentationValue(std::string_view key);

    /// True at first. A view turns it off for its own layer; see `LMTransaction::Settings::animatesAllLayers`.
    void setAnimatesImplicitly(bool animates) { _animatesImplicitly = animates; }
    /// By key, the animations whose duration and pace implicit animations take. They apply even where the layer does
    /// not animate implicitly; null keeps a key from being animated.
    const Actions& actions() const { return _actions; }
    void setActions(Actions actions) { _actions = std::move(actions); }
    /// The animation that a change of this key would start now, without its values. Null for none.
    std::shared_ptr<LMBasicAnimation> actionForKey(std::string_view key) const;

    /// What an `LMStateController` can put this layer's tree into.
    const LMStates& states() const;
    void setStates(LMStates states);
    /// Null when there is none.
    const LMState* stateWithName(std::string_view name) const;

protected:
    /// Asks the delegate unless overridden.
    virtual void layoutSublayers();
    /// Answers `setNeedsDisplay`: true when that is all, false to be drawn. Asks the delegate unless overridden.
    virtual bool display();
    /// Asks the delegate unless overridden.
    virtual void drawInContext(DWContext& context);
    /// Where `drawInContext` may draw; the bounds unless overridden.
    virtual DWRect drawingRect() { return _bounds; }
    /// The keys that `drawInContext` shows. The layer is drawn anew when one changes, and while one is animated.
    virtual std::vector<std::string_view> drawnKeys() const { return {}; }
    /// Whether the layer is drawn anew for each transform, rather than having its pixels transformed.
    virtual bool drawsThroughTransform() const { return false; }
    virtual void onScreenDidChange() {}

    /// Has `drawInContext` called before the next frame, without a call of `display`.
    void setNeedsRedraw();

    /// The body of the setter of a property that can be animated. Answers whether the value changed.
    template <class Field>
    bool assignAnimated(std::string_view key, Field& field, std::type_identity_t<Field> value) {
        if (field == value)
            return false;
        auto change = changing(key);
        beginImplicitAnimation(key);
        field = std::move(value);
        propertyDidChange(key);
        return true;
    }

    /// What is on screen for the property that `field` stores.
    template <class Field>
    Field presented(std::string_view key, const Field& field) {
        return isAnimatingKey(key) ? presentationValue(key).template as<Field>() : field;
    }

private:
    friend class LMCompositor;
    friend class lm_detail::SceneBuilder;

    static void declareKeys(PNKeys<Self>& keys);

    lm_detail::Animations& animations();
    bool needsRedrawFor(const LMAnimation& animation) const;
    void beginImplicitAnimation(std::string_view key);
    bool isAnimatingKey(std::string_view key) const;
    void propertyDidChange(std::string_view key);
    void setNeedsFrame() const;
    LMCompositor* compositor() const;
    bool canAdopt(const LMLayer& child) const;
    void detach();
    void updateInheritedState();
    LMTransform3D transformToSuperlayer() const;
    LMTransform3D transformToRoot() const;
    void callDisplayIfNeeded();
    void updateBackingStore(const DWAffineTransform& pixelTransform, double scale);

    std::string _name;
    std::weak_ptr<LMLayerDelegate> _delegate;
    PNDictionary _values;

    LMLayer* _superlayer = nullptr;
    Layers _sublayers;
    std::shared_ptr<LMLayer> _mask;
    /// Set in a root layer only.
    LMCompositor* _compositor = nullptr;
    double _contentsScale = 1;
    bool _isOnScreen = false;

    DWRect _bounds;
    DWPoint _position;
    DWPoint _anchorPoint{0.5, 0.5};
    double _zPosition = 0;
    LMTransform3D _transform;
    std::optional<bool> _isFlipped;
    std::optional<LMMeshTransform> _meshTransform;

    bool _isHidden = false;
    bool _masksToBounds = false;
    double _opacity = 1;
    double _cornerRadius = 0;
    double _borderWidth = 0;
    PNColor _backgroundColor;
    PNColor _borderColor = PNColor::blackColor();
    DWShadow _shadow;
    std::optional<DWColorScheme> _colorScheme;

    std::shared_ptr<PNObject> _contents;
    /// Keeps the reduced copies of contents that are a bitmap larger than it is shown.
    std::shared_ptr<PNImage> _reducedContents;
    LMContentsGravity _contentsGravity = LMContentsGravity::Resize;
    LMContentsProvider* _contentsProvider = nullptr;
    bool _providedContentsChanged = false;
    std::unique_ptr<lm_detail::BackingStore> _backingStore;
    bool _needsDisplay = false;
    bool _needsLayout = false;

    std::unique_ptr<lm_detail::Animations> _animations;
    Actions _actions;
    std::shared_ptr<const LMStates> _states;
    bool _animatesImplicitly = true;
    bool _hasBeenShown = false;
};
