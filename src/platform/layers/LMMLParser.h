#pragma once

#include <memory>
#include <string>
#include <string_view>

class LMLayer;
class LMMLParser;

class LMMLParserDelegate {
public:
    /// The known class to read an unknown element as. With any other answer, the element is skipped.
    virtual std::string parserDidFailToFindClassWithName(LMMLParser& parser, std::string_view name) = 0;

protected:
    ~LMMLParserDelegate() = default;
};

/// Reads a layer tree with its states from XML in which each element is named for its class. Main thread.
///
///     <LMLayer name="root" bounds="0 0 12 14">
///       <LMShapeLayer name="wave" path="M0 0 L4 0 L2 3 Z" fillColor="1 1 1 1" opacity="0.4"/>
///       <LMState name="on">
///         <LMStateSetValue target="wave" key="opacity" value="1"/>
///       </LMState>
///       <LMStateTransition fromState="*" toState="on" duration="0.3">
///         <LMStateTransitionElement target="wave" key="opacity" beginTime="0.1" fromValue="0"/>
///       </LMStateTransition>
///     </LMLayer>
///
/// A layer's attributes are its keys. Points, rectangles, colours and transforms are lists of numbers. A target is
/// the name of a layer that comes earlier in the file. A state may also hold `LMStateAddAnimation` (target, key, and
/// an `LMBasicAnimation` inside), `LMStateRemoveAnimation` (target, key), `LMStateAddElement` (target, and a layer
/// inside), `LMStateRemoveElement` (target) and `LMStateElement`, which changes nothing.
class LMMLParser {
public:
    explicit LMMLParser(LMMLParserDelegate* delegate = nullptr) : _delegate(delegate) {}

    /// Null for a broken file.
    std::shared_ptr<LMLayer> parse(std::string_view text);
    /// What was wrong, and on which line. Empty after a success.
    const std::string& error() const { return _error; }

private:
    class Reader;

    LMMLParserDelegate* _delegate;
    std::string _error;
};
