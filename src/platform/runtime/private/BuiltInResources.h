#pragma once

#include <span>

/// A file of resources/, as the build has compiled it in.
struct BuiltInResource {
    const char* name;
    const char* begin;
    const char* end;
};

std::span<const BuiltInResource> builtInResources();
