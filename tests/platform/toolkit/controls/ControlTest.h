/*
 * Common ground for the tests of controls: a window, a clock to advance by hand, and a model that
 * is both the target of actions and the object of bindings. A control made with add sends "act:"
 * to the model, which counts it and then calls onAction if a test has set it.
 */
#pragma once

#include "platform/graphics/PNImage.h"
#include "platform/toolkit/controls/PNButton.h"
#include "platform/toolkit/controls/PNUserInterfaceValidations.h"
#include "support/runtime/TestClock.h"
#include "support/toolkit/TestWindow.h"

#include <gtest/gtest.h>

/// A target that counts its actions, and a model with a key of each kind to bind to.
class Model : public PNObject, public PNUserInterfaceValidations {
    PN_OBJECT(Model, PNObject);

public:
    // The setters go through assign, so that bound controls follow the change.
    void setNumber(double value) { assign("number", number, value); }
    void setFlag(bool value) { assign("flag", flag, value); }
    void setOtherFlag(bool value) { assign("otherFlag", otherFlag, value); }

    bool validateUserInterfaceItem(const PNValidatedUserInterfaceItem& item) override {
        return item.action() != "refused:";
    }

    double number = 0;
    bool flag = false;
    bool otherFlag = false;
    int actionCount = 0;
    std::function<void(PNObject* sender)> onAction;

private:
    static void declareKeys(PNKeys<Self>& keys) {
        keys.add("number", &Self::number, &Self::setNumber);
        keys.add("flag", &Self::flag, &Self::setFlag);
        keys.add("otherFlag", &Self::otherFlag, &Self::setOtherFlag);
        keys.action("act:", &Self::act);
        // Leads to the same method as "act:", so an action that gets past the validation shows in
        // the count.
        keys.action("refused:", &Self::act);
    }

    void act(PNObject* sender) {
        // Counted first, so that onAction already sees the new number.
        ++actionCount;
        if (onAction)
            onAction(sender);
    }
};

class ControlTest : public testing::Test {
protected:
    /// A control in the window whose action goes to the model.
    template <class Control>
    std::shared_ptr<Control> add(const DWRect& frame = {100, 100, 80, 24}) {
        auto control = PNMake<Control>(frame);
        // The target goes in as a plain pointer; the fixture's shared pointer keeps the model
        // alive.
        control->setTarget(model.get());
        control->setAction("act:");
        window.contentView().addSubview(control);
        return control;
    }

    static std::shared_ptr<PNImage> patch(DWSize size, PNColor color) {
        // The colour is captured by value, because the drawing function may run after patch has
        // returned.
        return PNImage::imageWithSize(
            size, false, [color](DWContext& context, const DWRect& rect) { context.fillRect(rect, color); });
    }

    TestClock clock;
    TestWindow window;
    std::shared_ptr<Model> model = PNMake<Model>();
};
