/*
 * Checks how image pixels map to world coordinates: two reference points, each a world point with
 * its pixel, give a scale and an offset per axis, and a pair that gives no finite scale ends in a
 * CalibrationError. The same eight numbers also go through their text form and back.
 * TwoPointCalibration gathers the pair in steps: begin, then a click and a confirm for each point,
 * the second confirm giving the calibration.
 */
#include "script/image_calibration.h"

#include <gtest/gtest.h>

namespace pennaril {
namespace {

TEST(ImageCalibration, TwoReferencesGiveScaleAndOffsetPerAxisWithYUp) {
  // Pixel (100, 50) is world (0, 1000); pixel (300, 450) is world (400, 200).
  const ImageCalibration c =
      ImageCalibration::fromReferences({{0, 1000}, {100, 50}}, {{400, 200}, {300, 450}});
  // X: 400 world units over 300 - 100 = 200 pixels make the scale 2, and 0 - 2 * 100 = -200 is the
  // offset. Y: (200 - 1000) / (450 - 50) = -2, and 1000 + 2 * 50 = 1100.
  EXPECT_DOUBLE_EQ(c.scaleX(), 2);
  EXPECT_DOUBLE_EQ(c.offsetX(), -200);
  EXPECT_DOUBLE_EQ(c.scaleY(), -2);
  EXPECT_DOUBLE_EQ(c.offsetY(), 1100);
  const PlanPoint corner = c.toWorld({0, 0});
  EXPECT_DOUBLE_EQ(corner.u, -200);
  EXPECT_DOUBLE_EQ(corner.v, 1100);
  for (const PlanPoint p : {PlanPoint{0, 0}, PlanPoint{-317.1, 271.68}, PlanPoint{1e5, -3}}) {
    const PlanPoint back = c.toWorld(c.toImage(p));
    // The tolerance grows with the value, but stays at 1e-9 for values below 1, since a purely
    // relative one would be 0 at 0.
    EXPECT_NEAR(back.u, p.u, 1e-9 * std::max(1.0, std::abs(p.u)));
    EXPECT_NEAR(back.v, p.v, 1e-9 * std::max(1.0, std::abs(p.v)));
  }
}

TEST(ImageCalibration, RefusedWhenThePointsShareAnXOrAY) {
  const ReferencePoint first{{0, 0}, {10, 10}};
  const ReferencePoint cases[] = {
      {{5, 5}, {10, 20}},  // the same image X
      {{5, 5}, {20, 10}},  // the same image Y
      {{0, 5}, {20, 20}},  // the same world X
      {{5, 0}, {20, 20}},  // the same world Y
  };
  for (const ReferencePoint& second : cases) {
    EXPECT_THROW(ImageCalibration::fromReferences(first, second), CalibrationError);
  }
}

TEST(ImageCalibration, RefusedWhenThePointsAreTooCloseForAFiniteScale) {
  const ReferencePoint first{{-1e9, -1e9}, {0, 0}};
  // In the first case 2e9 / 1e-300 = 2e309 is beyond the largest double. In the second, 1e-300 is
  // lost in the sum, so both world X are -1e9 and their difference is 0.
  const ReferencePoint cases[] = {
      {{1e9, 1e9}, {1e-300, 1e-300}},    // a world too large for a pixel so small
      {{-1e9 + 1e-300, 1e9}, {1e9, 1}},  // a world X too close to make a scale
  };
  for (const ReferencePoint& second : cases) {
    EXPECT_THROW(ImageCalibration::fromReferences(first, second), CalibrationError);
  }
}

TEST(ImageCalibration, UncalibratedOnePixelIsOneWorldUnit) {
  const ImageCalibration c;
  EXPECT_DOUBLE_EQ(c.toWorld({3, 4}).u, 3);
  EXPECT_DOUBLE_EQ(c.toWorld({3, 4}).v, -4);
}

TEST(ImageCalibration, ReferencesReadAndWrittenAsEightNumbers) {
  // The order is world X, world Y, image X, image Y for each point. Reading takes a decimal comma
  // or point; writing gives commas, so 271.68 comes back as 271,68.
  const auto read = ImageCalibration::readReferences("-317,1;271.68;12;40;100;-5,5;300;250");
  ASSERT_TRUE(read);
  EXPECT_DOUBLE_EQ(read->first.world.u, -317.1);
  EXPECT_DOUBLE_EQ(read->first.world.v, 271.68);
  EXPECT_DOUBLE_EQ(read->second.image.y, 250);
  const std::string text = ImageCalibration::referencesText(read->first, read->second);
  EXPECT_EQ(text, "-317,1;271,68;12;40;100;-5,5;300;250");
  const auto again = ImageCalibration::readReferences(text);
  ASSERT_TRUE(again);
  EXPECT_DOUBLE_EQ(again->second.world.v, -5.5);
  for (const char* bad : {"", "1;2;3;4;5;6;7", "1;2;3;4;5;6;7;8;9", "1;2;3;4;5;6;7;x",
                          "1;2;3;4;5;6;7;", "1e3;2;3;4;5;6;7;8"}) {
    EXPECT_FALSE(ImageCalibration::readReferences(bad)) << bad;
    EXPECT_EQ(ImageCalibration::tooLargeReference(bad), "") << bad;
  }
  // A number beyond the largest is out of range, never taken as 0.
  const std::string huge = "1" + std::string(400, '0');
  const std::string beyond = "5;0;0;0;" + huge + ";1;1;1";
  EXPECT_FALSE(ImageCalibration::readReferences(beyond));
  EXPECT_EQ(ImageCalibration::tooLargeReference(beyond), huge);
  // -1000000000 itself is still allowed and half a unit beyond it is not; the offending number
  // comes back as it was typed.
  EXPECT_EQ(ImageCalibration::tooLargeReference("1;2;3;4;5;6;7;-1000000000,5"), "-1000000000,5");
  EXPECT_EQ(ImageCalibration::tooLargeReference("1;2;3;4;5;6;7;-1000000000"), "");
}

TEST(TwoPointCalibration, TwoClicksWithTheirValuesCalibrate) {
  TwoPointCalibration steps;
  EXPECT_FALSE(steps.confirm({1, 1}));  // not begun
  steps.begin();
  EXPECT_EQ(steps.step(), 0);
  EXPECT_FALSE(steps.waitsForValues());
  EXPECT_FALSE(steps.confirm({1, 1}));  // nothing clicked yet
  steps.clicked({100, 50});
  EXPECT_TRUE(steps.waitsForValues());
  EXPECT_FALSE(steps.confirm({0, 1000}));
  EXPECT_EQ(steps.step(), 1);
  steps.clicked({300, 450});
  const std::optional<ImageCalibration> done = steps.confirm({400, 200});
  ASSERT_TRUE(done);
  EXPECT_DOUBLE_EQ(done->scaleX(), 2);
  EXPECT_FALSE(steps.active());
  EXPECT_DOUBLE_EQ(steps.second().image.x, 300);

  steps.begin();
  steps.clicked({1, 1});
  steps.confirm({0, 0});
  steps.clicked({1, 5});  // the same image X
  // The refusal ends the steps too, so another attempt has to start with begin.
  EXPECT_THROW(steps.confirm({5, 5}), CalibrationError);
  EXPECT_FALSE(steps.active());
}

}  // namespace
}  // namespace pennaril
