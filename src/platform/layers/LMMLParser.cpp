/*
 * Builds a tree of layers, with their states and transitions, from XML text in a single forward
 * pass. `parse` makes a `Reader`, whose functions call each other as the elements are nested,
 * choosing by class name. Attributes become values of the type that the layer's property already
 * has. Named layers are recorded on the way, so that states and transitions can refer to them. A
 * failure at any depth is thrown to `parse`, which turns it into an error text and a null result.
 */
#include "platform/layers/LMMLParser.h"

#include "platform/layers/LMAnimation.h"
#include "platform/layers/LMShapeLayer.h"
#include "platform/layers/LMState.h"
#include "platform/runtime/PNFormat.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace {

using Kind = LMStateElement::Kind;

constexpr std::pair<std::string_view, Kind> stateElementClasses[] = {
    {"LMStateSetValue", Kind::SetValue},
    {"LMStateAddAnimation", Kind::AddAnimation},
    {"LMStateRemoveAnimation", Kind::RemoveAnimation},
    {"LMStateAddElement", Kind::AddElement},
    {"LMStateRemoveElement", Kind::RemoveElement},
};

// Names in either table are taken as they are, while any other is first put to the delegate, if
// there is one.
constexpr std::string_view otherClasses[] = {
    "LMLayer",        "LMShapeLayer",      "LMBasicAnimation",         "LMState",
    "LMStateElement", "LMStateTransition", "LMStateTransitionElement",
};

std::optional<Kind> stateElementKind(std::string_view className) {
    for (const auto& [name, kind] : stateElementClasses)
        if (name == className)
            return kind;
    return std::nullopt;
}

/// Empty unless all of the text is numbers.
std::vector<double> numbersIn(const std::string& text) {
    std::vector<double> numbers;
    for (const QString& word : QString::fromStdString(text).split(' ', Qt::SkipEmptyParts)) {
        const auto number = PNParseDouble(word.toStdString());
        // One bad word discards the numbers before it, so that the caller's check of the count
        // fails: "1 2 x" gives none, not two.
        if (!number || !std::isfinite(*number))
            return {};
        numbers.push_back(*number);
    }
    return numbers;
}

/// The text as a value of the same type as `sample`, or null.
PNValue valueLike(const PNValue& sample, const std::string& text) {
    // Strings and paths come first, as they are not plain lists of numbers. For the rest the count
    // must fit: a rectangle takes "0 0 100 50", while "0 0 100" gives null.
    if (sample.isString())
        return text;
    if (sample.boxed<DWPath>())
        return DWPath::parse(text);
    const std::vector<double> n = numbersIn(text);
    if (sample.isNumber() && n.size() == 1)
        return n[0];
    if (sample.boxed<DWPoint>() && n.size() == 2)
        return DWPoint{n[0], n[1]};
    if (sample.boxed<DWRect>() && n.size() == 4)
        return DWRect(n[0], n[1], n[2], n[3]);
    if (sample.boxed<PNColor>() && n.size() == 4)
        return PNColor(n[0], n[1], n[2], n[3]);
    if (sample.boxed<DWAffineTransform>() && n.size() == 6)
        return DWAffineTransform{n[0], n[1], n[2], n[3], n[4], n[5]};
    return {};
}

} // namespace

/// Each `read` function starts at an element's opening tag, and ends at its closing one.
class LMMLParser::Reader {
public:
    struct Failure {
        std::string reason;
    };

    // `QByteArray` copies the text, so the view need not outlive this call.
    Reader(LMMLParser& parser, std::string_view text)
        : _parser(parser), _xml(QByteArray(text.data(), std::ssize(text))) {}

    std::shared_ptr<LMLayer> readDocument() {
        auto root = _xml.readNextStartElement() ? readLayer(className()) : nullptr;
        if (!root)
            throw Failure{"the file does not start with a layer"};
        return root;
    }

    std::int64_t lineNumber() const { return _xml.lineNumber(); }

private:
    static constexpr int greatestDepth = 64;

    /// Hands each child's class to `read`, and skips the child when that answers false.
    void readChildren(const std::function<bool(const std::string&)>& read) {
        // Each level is a nested call, so the limit bounds the call stack too. The root's children
        // are read at depth 1, and a 65th level throws. The count is not restored then, since the
        // reader is given up.
        if (++_depth > greatestDepth)
            throw Failure{"elements are nested too deeply"};
        // `read` may answer true only from the child's closing tag, and false only from its
        // opening one. If it answered false at the closing tag, the skip would run on to the end
        // of the parent.
        while (_xml.readNextStartElement())
            if (!read(className()))
                _xml.skipCurrentElement();
        // The loop ends alike at the parent's closing tag and at malformed text; only this check
        // tells them apart.
        if (_xml.hasError())
            throw Failure{_xml.errorString().toStdString()};
        --_depth;
    }

    std::string className() const {
        const std::string name = _xml.name().toString().toStdString();
        const bool isKnown =
            stateElementKind(name) || std::count(std::begin(otherClasses), std::end(otherClasses), name) > 0;
        // The delegate's answer is used like a name from the text: it can have the element read as
        // a known class, and an answer that is unknown again gets the element skipped, or rejected
        // at the root.
        return isKnown || !_parser._delegate ? name
                                             : _parser._delegate->parserDidFailToFindClassWithName(_parser, name);
    }

    std::shared_ptr<LMLayer> readOnlyLayer() {
        std::shared_ptr<LMLayer> layer;
        // Once a layer is found, the answer is false, so further children are skipped.
        readChildren([&](const std::string& name) { return !layer && (layer = readLayer(name)); });
        return layer;
    }

    /// Null, having read nothing, when the class is not a layer's.
    std::shared_ptr<LMLayer> readLayer(const std::string& className) {
        if (className != "LMLayer" && className != "LMShapeLayer")
            return nullptr;
        std::shared_ptr<LMLayer> layer = className == "LMLayer" ? PNMake<LMLayer>() : PNMake<LMShapeLayer>();
        // The layer has not been shown yet, so these setters start no implicit animation.
        for (const QXmlStreamAttribute& attribute : _xml.attributes()) {
            const std::string key = attribute.name().toString().toStdString();
            layer->setValueForKeyPath(value(*layer, key, key.c_str()), key);
        }
        // Recorded before the children are read, so that they can target this layer. A later layer
        // of the same name takes over the entry.
        if (!layer->name().empty())
            _layers[layer->name()] = layer;

        LMStates states;
        readChildren([&](const std::string& name) {
            if (name == "LMState")
                states.states.push_back(readState());
            else if (name == "LMStateTransition")
                states.transitions.push_back(readTransition());
            else if (auto sublayer = readLayer(name))
                layer->addSublayer(std::move(sublayer));
            else
                return false;
            return true;
        });
        layer->setStates(std::move(states));
        return layer;
    }

    LMState readState() {
        LMState state{text("name")};
        readChildren([&](const std::string& name) {
            const auto kind = stateElementKind(name);
            if (kind)
                state.elements.push_back(readStateElement(*kind));
            return kind.has_value();
        });
        return state;
    }

    LMStateElement readStateElement(Kind kind) {
        const auto layer = target();
        LMStateElement element{kind, layer, text("key")};
        if (kind == Kind::AddElement) {
            // `readLayer` records names in here as well, so later elements can target these layers
            // although the state has not added them to the tree.
            element.value = readOnlyLayer();
            return element;
        }
        if (kind == Kind::SetValue)
            element.value = value(*layer, element.key, "value");
        readChildren([&](const std::string& name) {
            // Only the attributes are read, so the answer is false even for an animation, and
            // `readChildren` moves on to its closing tag. Of several animations, the last one
            // stays.
            if (kind == Kind::AddAnimation && name == "LMBasicAnimation")
                element.value = animation(*layer);
            return false;
        });
        return element;
    }

    LMStateTransition readTransition() {
        LMStateTransition transition{text("fromState"), text("toState")};
        transition.duration = number("duration", transition.duration);
        readChildren([&](const std::string& name) {
            if (name == "LMStateTransitionElement") {
                const auto layer = target();
                // `optionalValue` looks up the key even when `fromValue` is missing, so a key that
                // cannot be set fails here in either case.
                transition.elements.push_back({layer, text("key"), number("beginTime", 0), number("duration", 0),
                                               optionalValue(*layer, text("key"), "fromValue")});
            }
            return false;
        });
        return transition;
    }

    // The attributes of the present element

    std::shared_ptr<LMAnimation> animation(LMLayer& layer) const {
        const std::string key = text("keyPath");
        auto animation = PNMake<LMBasicAnimation>(key);
        animation->setFromValue(optionalValue(layer, key, "fromValue"));
        animation->setToValue(optionalValue(layer, key, "toValue"));
        animation->setBeginTime(number("beginTime", 0));
        animation->setDuration(number("duration", 0));
        animation->setRepeatCount(number("repeatCount", 1));
        return animation;
    }

    bool has(const char* attribute) const { return _xml.attributes().hasAttribute(QString(attribute)); }

    std::string text(const char* attribute) const {
        return _xml.attributes().value(QString(attribute)).toString().toStdString();
    }

    PNValue parsed(const PNValue& sample, const char* attribute) const {
        PNValue value = valueLike(sample, text(attribute));
        if (value.isNull())
            throw Failure{PNFormat("\"%@\" is not a valid %@", text(attribute), attribute)};
        return value;
    }

    double number(const char* attribute, double fallback) const {
        // The fallback is for a missing attribute only. An empty `duration` gives no number, so
        // `parsed` throws.
        return has(attribute) ? parsed(0.0, attribute).as<double>() : fallback;
    }

    static PNValue sample(LMLayer& layer, const std::string& key) {
        const PNKey* declared = layer.objectClass().key(key);
        if (!declared || !declared->set)
            throw Failure{PNFormat("%@ has no key \"%@\" to set", layer.className(), key)};
        // The layer's present value serves as a pattern: `valueLike` looks at its type and not at
        // what it holds.
        return layer.valueForKeyPath(key);
    }

    PNValue value(LMLayer& layer, const std::string& key, const char* attribute) const {
        return parsed(sample(layer, key), attribute);
    }

    PNValue optionalValue(LMLayer& layer, const std::string& key, const char* attribute) const {
        const PNValue model = sample(layer, key);
        return has(attribute) ? parsed(model, attribute) : PNValue();
    }

    std::shared_ptr<LMLayer> target() const {
        // Finds only layers whose opening tag has been read, so a target has to come earlier in
        // the text than the element that names it.
        const auto found = _layers.find(text("target"));
        if (found == _layers.end())
            throw Failure{PNFormat("no layer so far is named \"%@\"", text("target"))};
        return found->second;
    }

    LMMLParser& _parser;
    QXmlStreamReader _xml;
    std::map<std::string, std::shared_ptr<LMLayer>> _layers;
    int _depth = 0;
};

std::shared_ptr<LMLayer> LMMLParser::parse(std::string_view text) {
    _error.clear();
    // A new reader for each text keeps names from carrying over. It is made outside the `try`,
    // since the handler asks it for the line that it had reached.
    Reader reader(*this, text);
    try {
        return reader.readDocument();
    } catch (const Reader::Failure& failure) {
        _error = PNFormat("line %d: %@", reader.lineNumber(), failure.reason);
        return nullptr;
    }
}
