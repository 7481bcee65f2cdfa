/*
 * Worded reads one static function pointer, which SetPlatformWording can replace at any time.
 */
#include "platform/core/PlatformText.h"

namespace {
PlatformWording &wording()
{
    static PlatformWording installed = nullptr;
    return installed;
}
} // namespace

QString Worded(PlatformText code)
{
    if (const PlatformWording words = wording())
        return words(code);
    // OfficeMadeNoPdf, third in the enum, gives "[2]".
    return u'[' + QString::number(int(code)) + u']';
}

void SetPlatformWording(PlatformWording words)
{
    wording() = words;
}
