#pragma once

#include "telbrin/utilities/TLHelpers.h"
