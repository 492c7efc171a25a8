#pragma once

#include "platform/runtime/PNObject.h"

/// A sound track or subtitle as the control strip lists it. Main thread.
///
/// Two are equal when their classes and titles are and, if the first stands for an object, those objects are too.
/// One without a title equals nothing.
class TLStripMediaSelectionOption : public PNObject {
    PN_OBJECT(TLStripMediaSelectionOption, PNObject);

public:
    const std::optional<std::string>& title() const { return _title; }
    const std::shared_ptr<PNObject>& representedObject() const { return _representedObject; }
    void setRepresentedObject(std::shared_ptr<PNObject> object);

    bool isEqual(const PNObject& other) const override;
    std::size_t hash() const;

protected:
    explicit TLStripMediaSelectionOption(std::optional<std::string> title) : _title(std::move(title)) {}

private:
    static void declareKeys(PNKeys<Self>& keys);

    const std::optional<std::string> _title;
    std::shared_ptr<PNObject> _representedObject;
};

enum class TLKeyrailMediaSelectionOptionType { Regular = 0, Off = 1, Auto = 2 };

/// Its type counts for equality too.
class TLKeyrailMediaSelectionOption : public TLStripMediaSelectionOption {
    PN_OBJECT(TLKeyrailMediaSelectionOption, TLStripMediaSelectionOption);

public:
    using Type = TLKeyrailMediaSelectionOptionType;

    explicit TLKeyrailMediaSelectionOption(std::optional<std::string> title = "", Type type = Type::Regular)
        : Base(std::move(title)), _type(type) {}

    Type type() const { return _type; }
    bool isEqual(const PNObject& other) const override;

private:
    const Type _type;
};

class TLKeybandMediaSelectionOption : public TLStripMediaSelectionOption {
    PN_OBJECT(TLKeybandMediaSelectionOption, TLStripMediaSelectionOption);

public:
    explicit TLKeybandMediaSelectionOption(std::optional<std::string> title = "") : Base(std::move(title)) {}
};

using TLKeyrailOption = std::shared_ptr<TLKeyrailMediaSelectionOption>;
using TLKeybandOption = std::shared_ptr<TLKeybandMediaSelectionOption>;
using TLKeyrailMediaSelectionOptions = std::vector<TLKeyrailOption>;
using TLKeybandMediaSelectionOptions = std::vector<TLKeybandOption>;
