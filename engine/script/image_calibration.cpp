/*
 * Maps image pixels to plan points and back with a scale and an offset for each axis. These come
 * from two reference points, or from `over`, which lays an image across given bounds.
 * TwoPointCalibration collects the references in two rounds of click and confirm, while
 * readReferences and referencesText carry them as text.
 */
#include "script/image_calibration.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "script/value_number.h"

namespace pennaril {

namespace {

// Empty for a number no value can hold, which then reads as no calibration.
std::string numberText(double value) {
  return fixedTextWithComma(value).value_or(std::string());
}

bool finite(double value) {
  return std::isfinite(value);
}

}  // namespace

ImageCalibration ImageCalibration::fromReferences(const ReferencePoint& first,
                                                  const ReferencePoint& second) {
  // Equal image values would divide by zero below, and equal world values would give a zero scale,
  // by which toImage could not divide.
  if (first.image.x == second.image.x || first.image.y == second.image.y) {
    throw CalibrationError("the two points share an X or a Y in the image");
  }
  if (first.world.u == second.world.u || first.world.v == second.world.v) {
    throw CalibrationError("the two points share an X or a Y in the world");
  }
  ImageCalibration calibration;
  // The scale is world units per pixel, and the offset is the world value at pixel 0. If pixels
  // 100 and 300 stand for 20 and 120, the scale is 0.5 and the offset 20 - 50 = -30.
  calibration.scaleX_ = (second.world.u - first.world.u) / (second.image.x - first.image.x);
  calibration.offsetX_ = first.world.u - first.image.x * calibration.scaleX_;
  calibration.scaleY_ = (second.world.v - first.world.v) / (second.image.y - first.image.y);
  calibration.offsetY_ = first.world.v - first.image.y * calibration.scaleY_;
  // Points a tiny fraction of a pixel or of a world unit apart give a scale
  // beyond the doubles, or none.
  if (!finite(calibration.scaleX_) || !finite(calibration.scaleY_) ||
      !finite(calibration.offsetX_) || !finite(calibration.offsetY_) || calibration.scaleX_ == 0 ||
      calibration.scaleY_ == 0) {
    throw CalibrationError("the two points are too close together to give a scale");
  }
  return calibration;
}

ImageCalibration ImageCalibration::over(const PlanBounds& bounds, int width, int height) {
  ImageCalibration placed;
  if (bounds.empty || width <= 0 || height <= 0) return placed;
  constexpr double kNoExtent = 1e-6;
  double spreadU = bounds.maxU - bounds.minU, spreadV = bounds.maxV - bounds.minV;
  // A flat side borrows the other's extent, so the third test holds only when both sides are flat.
  if (spreadU < kNoExtent) spreadU = spreadV;
  if (spreadV < kNoExtent) spreadV = spreadU;
  if (spreadU < kNoExtent) spreadU = spreadV = 10;
  // The larger ratio makes the image cover both sides: bounds of 100 by 50 under 200 by 200 pixels
  // give 0.5, not 0.25.
  const double scale = std::max(spreadU / width, spreadV / height);
  const double centreU = (bounds.minU + bounds.maxU) / 2, centreV = (bounds.minV + bounds.maxV) / 2;
  placed.scaleX_ = scale;
  placed.scaleY_ = -scale;
  placed.offsetX_ = centreU - scale * width / 2;
  // Row 0 is the top edge, so it lies half the image's height above the centre, and the negative
  // scale leads down from there.
  placed.offsetY_ = centreV + scale * height / 2;
  if (!finite(placed.offsetX_) || !finite(placed.offsetY_) || !finite(scale) || scale == 0) {
    return {};
  }
  return placed;
}

PlanPoint ImageCalibration::toWorld(ImagePoint point) const {
  return {point.x * scaleX_ + offsetX_, point.y * scaleY_ + offsetY_};
}

// The division relies on scales that are not zero; fromReferences throws on a zero scale and
// `over` falls back to the default calibration.
ImagePoint ImageCalibration::toImage(PlanPoint point) const {
  return {(point.u - offsetX_) / scaleX_, (point.v - offsetY_) / scaleY_};
}

std::string_view ImageCalibration::tooLargeReference(std::string_view text) {
  while (true) {
    const std::size_t end = text.find(';');
    // On the last number end is npos, and substr then takes the rest of the text. The returned
    // view points into the caller's characters, so these must outlive it.
    if (valueTooLarge(text.substr(0, end))) return text.substr(0, end);
    if (end == std::string_view::npos) return {};
    text.remove_prefix(end + 1);
  }
}

std::optional<std::pair<ReferencePoint, ReferencePoint>> ImageCalibration::readReferences(
    std::string_view text) {
  std::vector<double> numbers;
  while (true) {
    const std::size_t end = text.find(';');
    const std::optional<double> number = valueAsNumber(text.substr(0, end));
    if (!number) return std::nullopt;
    numbers.push_back(*number);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  if (numbers.size() != 8) return std::nullopt;
  // The world pair comes before the image pair, the order in which referencesText writes them.
  return std::pair{ReferencePoint{{numbers[0], numbers[1]}, {numbers[2], numbers[3]}},
                   ReferencePoint{{numbers[4], numbers[5]}, {numbers[6], numbers[7]}}};
}

std::string ImageCalibration::referencesText(const ReferencePoint& first,
                                             const ReferencePoint& second) {
  std::string text;
  for (const ReferencePoint* p : {&first, &second}) {
    for (const double value : {p->world.u, p->world.v, p->image.x, p->image.y}) {
      text += (text.empty() ? "" : ";") + numberText(value);
    }
  }
  return text;
}

void TwoPointCalibration::begin() {
  step_ = 0;
  active_ = true;
}

void TwoPointCalibration::cancel() {
  active_ = false;
}

// Another click before confirm replaces the point of the current step.
void TwoPointCalibration::clicked(ImagePoint image) {
  if (!active_) return;
  points_[step_].image = image;
  clicked_ = true;
}

std::optional<ImageCalibration> TwoPointCalibration::confirm(PlanPoint world) {
  if (!active_ || !clicked_) return std::nullopt;
  points_[step_].world = world;
  clicked_ = false;
  if (step_ == 0) {
    step_ = 1;
    return std::nullopt;
  }
  // The calibration ends before the references are checked, so it is no longer active when
  // fromReferences throws. Both points stay readable through first() and second().
  active_ = false;
  return ImageCalibration::fromReferences(points_[0], points_[1]);
}

}  // namespace pennaril
