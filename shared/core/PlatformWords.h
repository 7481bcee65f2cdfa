#pragma once
// The words of the platform pieces' reasons (platform/core/PlatformText.h),
// in Swedish as written here and in the chosen language through lang.sav.

#include "platform/core/PlatformText.h"

QString PlatformWords(PlatformText code);
