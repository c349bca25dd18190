// Draws the route map's picture with GDI+, primitive by primitive, as the
// list says; the background primitive draws `background`, texts take the
// family of `font`.
#pragma once

#include <windows.h>

#include "editor/map_picture.h"

namespace Gdiplus {
class Bitmap;
class Graphics;
}  // namespace Gdiplus

namespace pennaril::win32 {

void paintMapPicture(Gdiplus::Graphics& graphics, const MapPicture& picture,
                     Gdiplus::Bitmap* background, HDC dc, HFONT font);

}  // namespace pennaril::win32
