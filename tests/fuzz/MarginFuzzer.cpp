/*
 * Turning a parsed margin into text and parsing that again must give back an equal margin.
 */
#include "fuzz/Fuzzer.h"
#include "telbrin/utilities/TLMargin.h"

void fuzz(std::string_view input) {
    const TLMargin margin = TLMarginFromString(input);
    check(TLMarginFromString(TLStringFromMargin(margin)) == margin);
}
