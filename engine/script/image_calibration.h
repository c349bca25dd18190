// A picture of the game world under the route: which pixel of the image
// stands for which world point. Two reference points, each a pixel of the
// image and its world coordinates on the plan, fix the scale and the offset
// of each axis; the image's rows run down, the plan's second axis up.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "script/route_geometry.h"

namespace pennaril {

class CalibrationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ImagePoint {
  double x = 0, y = 0;  // pixels from the image's top left corner
};

struct ReferencePoint {
  PlanPoint world;
  ImagePoint image;
};

class ImageCalibration {
 public:
  // Until it is calibrated, one pixel stands for one world unit, the top
  // left corner at the world's origin.
  ImageCalibration() = default;

  // Raises CalibrationError when the two points share an X or a Y, in the
  // image or in the world: one axis would then have no scale; also when they
  // are so close that the scale is beyond the doubles.
  static ImageCalibration fromReferences(const ReferencePoint& first, const ReferencePoint& second);

  // A picture of `width` x `height` pixels laid over `bounds` before it is
  // calibrated: centred on them, the same scale on both axes, just large
  // enough to cover them. A side without extent counts as the other's, or as
  // ten world units, as a fitted view does; without bounds, one pixel stands
  // for one world unit, the top left corner at the world's origin.
  static ImageCalibration over(const PlanBounds& bounds, int width, int height);

  PlanPoint toWorld(ImagePoint point) const;
  ImagePoint toImage(PlanPoint point) const;

  // world = pixel * scale + offset, per axis.
  double scaleX() const { return scaleX_; }
  double scaleY() const { return scaleY_; }
  double offsetX() const { return offsetX_; }
  double offsetY() const { return offsetY_; }

  // The two references as eight numbers "X1;Y1;PX1;PY1;X2;Y2;PX2;PY2",
  // world values with a decimal comma or point; nothing when it is not so,
  // also when a number is larger than kLargestNumber.
  static std::optional<std::pair<ReferencePoint, ReferencePoint>> readReferences(
      std::string_view text);
  // The first of the numbers that is too large, or empty.
  static std::string_view tooLargeReference(std::string_view text);
  static std::string referencesText(const ReferencePoint& first, const ReferencePoint& second);

 private:
  double scaleX_ = 1, offsetX_ = 0, scaleY_ = -1, offsetY_ = 0;
};

// Calibrating by hand: the user clicks a point of the image and gives its
// world coordinates, twice.
class TwoPointCalibration {
 public:
  void begin();
  void cancel();
  bool active() const { return active_; }
  // 0 while the first point is asked for, 1 for the second.
  int step() const { return step_; }
  // Whether the point of this step was clicked and waits for its world values.
  bool waitsForValues() const { return active_ && clicked_; }

  void clicked(ImagePoint image);
  // The world values of the clicked point. After the second, the calibration
  // (the references are `first()` and `second()`); raises CalibrationError when the
  // two points share an X or a Y, and the calibration ends.
  std::optional<ImageCalibration> confirm(PlanPoint world);
  ReferencePoint first() const { return points_[0]; }
  ReferencePoint second() const { return points_[1]; }

 private:
  bool active_ = false, clicked_ = false;
  int step_ = 0;
  ReferencePoint points_[2];
};

}  // namespace pennaril
