#include "fuzz/Fuzzer.h"
#include "platform/layers/LMCompositor.h"
#include "platform/layers/LMLayer.h"
#include "platform/layers/LMMLParser.h"
#include "platform/layers/LMStateController.h"
#include "support/runtime/TestClock.h"

/// A package is refused with a reason, or goes through its states and is drawn on the way.
void fuzz(std::string_view input) {
    TestClock clock;
    LMMLParser parser;
    const auto glyph = parser.parse(input);
    check(parser.error().empty() == (glyph != nullptr));
    if (!glyph)
        return;

    const auto canvas = PNMake<LMLayer>();
    canvas->setFrame({0, 0, 24, 24});
    canvas->addSublayer(glyph);
    LMStateController controller;
    for (const LMState& state : glyph->states().states) {
        controller.setState(glyph->stateWithName(state.name), *glyph, 1);
        clock.advance(0.1);
        LMCompositor::snapshot(*canvas);
    }
    controller.setState(nullptr, *glyph, 1);
    LMCompositor::snapshot(*canvas);
}
