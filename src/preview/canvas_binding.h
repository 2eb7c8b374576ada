#pragma once
// The preview canvas type. The platform's canvas is used once it is part of the build; until then
// a minimal stand-in with the same operations keeps the window working.
#if __has_include("platform/canvas.h")
#include "platform/canvas.h"
#else
#include "preview/canvas_fallback.h"
#endif
