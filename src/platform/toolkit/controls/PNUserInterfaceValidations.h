#pragma once

#include <string>

/// Something that sends an action and is only offered while that action makes sense: a menu item.
class PNValidatedUserInterfaceItem {
public:
    /// Empty for none.
    virtual const std::string& action() const = 0;

protected:
    ~PNValidatedUserInterfaceItem() = default;
};

/// Adopted by a target that wants a say in whether the items which send it actions are enabled.
class PNUserInterfaceValidations {
public:
    virtual bool validateUserInterfaceItem(const PNValidatedUserInterfaceItem& item) = 0;

protected:
    ~PNUserInterfaceValidations() = default;
};
