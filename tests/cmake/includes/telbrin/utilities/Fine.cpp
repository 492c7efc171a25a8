#include "platform/runtime/PNObject.h"
#include "telbrin/utilities/TLHelpers.h"

#include <vector>
