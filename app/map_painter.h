// Draws the route map's picture with QPainter, primitive by primitive, as
// the list says; the background primitive draws `background`.
#pragma once

#include <QImage>
#include <QPainter>
#include <vector>

#include "editor/map_picture.h"

namespace pennaril {

void paintMapPicture(QPainter& painter, const MapPicture& picture, const QImage& background);
// The primitives alone, over what is drawn already.
void paintMapPrimitives(QPainter& painter, const std::vector<MapPrimitive>& primitives,
                        const QImage& background = QImage());

}  // namespace pennaril
