// All routes on the map, and the height along the route: the other missions'
// routes read from the file's lines, drawn faint under the current one and
// clicked to switch; the profile's points, its picture and its hit test.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "editor/main_window.h"
#include "editor/map_picture.h"
#include "editor/map_pointer.h"
#include "editor/open_and_switch.h"
#include "editor/route_map_others.h"
#include "editor/route_map_scene.h"
#include "editor/route_map_settings.h"
#include "editor/route_profile.h"
#include "editor/saving.h"
#include "program_folder.h"
#include "script/script_document.h"
#include "script/script_layout.h"
#include "script_fixtures.h"
#include "text/errors.h"

namespace pennaril {
namespace {

using Lines = std::vector<std::string>;

LineList lineListOf(const Lines& lines) {
  LineList list;
  for (const std::string& line : lines) list.add(line);
  return list;
}

// The ten missions, mission 3's block without its end line (it runs into
// mission 4's), mission 6's label gone, mission 8's number line no number
// and mission 10's block too short to hold a Start record.
Lines damagedScript() {
  // Indices count from 0 while mission numbers count from 1, so missionLabel(2) belongs to mission
  // 3.
  Lines script = test::tenMissionScript();
  // The inner search finds mission 3's label and the outer one goes on from there, so the end line
  // found is that block's own and not an earlier mission's. Both must be in the fixture, as erase
  // may not be given the end of the list.
  const auto end3 = std::find(std::find(script.begin(), script.end(), missionLabel(2)),
                              script.end(), std::string(kBlockEndLine));
  script.erase(end3);
  std::replace(script.begin(), script.end(), missionLabel(5), std::string(":Label3999"));
  // The first record stays good, so it is the second one's number alone that makes the block
  // unreadable.
  std::vector<test::Record> records = test::numberedRecords(2);
  records[1].number = "x";
  script = test::withMissionBlock(script, 7, test::missionBlock(79, {"1", "2", "3"}, "0", records));
  return test::withMissionBlock(
      script, 9,
      {missionLabel(9), "PushF 1", "PushF 2", "PushF 3", "PushS 7862", "Jump @Label3382"});
}

TEST(OtherRoutes, EveryReadableBlockButTheCurrentOneInTheBoxsOrder) {
  const LineList file = lineListOf(damagedScript());
  // The second argument is the current mission's index, which is left out of the result.
  const OtherRoutes routes = otherRoutes(file, 0);
  std::vector<int> missions;
  for (const OtherRoute& other : routes) missions.push_back(other.mission);
  // Not 0 (the current one), 2 (runs into 3), 5 (no label), 7 (no number)
  // or 9 (too short for its Start record).
  EXPECT_EQ(missions, (std::vector<int>{1, 3, 4, 6, 8}));
  for (const OtherRoute& other : routes) {
    SCOPED_TRACE(other.mission);
    EXPECT_EQ(other.name, std::string(kMissionNames[static_cast<std::size_t>(other.mission)]));
    // As the block cut out on its own reads: the Start and k + 1 checkpoints.
    const test::MissionParts parts = test::tenMissionParts(other.mission);
    // Stops this test before entries are indexed. Mission index 1, for example, has two
    // checkpoints and so three entries.
    ASSERT_EQ(other.route.entries.size(), parts.records.size() + 1);
    EXPECT_EQ(other.route.entries[0].values.x, parts.start.x);
    EXPECT_EQ(other.route.entries[1].values.x, parts.records[0].at.x);
  }
  // With -1 there is no current mission to leave out, so the five routes above are joined by
  // mission 0.
  EXPECT_EQ(otherRoutes(file, -1).size(), 6u);  // mission 0 too
  EXPECT_TRUE(otherRoutes(LineList(), -1).empty());
}

// cutOutBlock, which works on one mission at a time, serves as the measure for everyBlock, which
// does all ten in one call. Both must agree on which blocks can be cut out and on their lines.
TEST(OtherRoutes, EveryBlockIsCutOutAsTheCurrentOneWouldBe) {
  const LineList file = lineListOf(damagedScript());
  const auto blocks = everyBlock(file);
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE(k);
    // A new document for each mission, so that no lines of the block before can pass for this
    // one's.
    ScriptDocument document;
    document.FileLines = file;
    document.MissionLabel = missionLabel(k);
    bool cut = true;
    try {
      cutOutBlock(document);
    } catch (const EditorError&) {
      // An EditorError is the expected answer for a damaged block, and everyBlock must then hold
      // no value at that index.
      cut = false;
    }
    // Stops the test on a mismatch, since the optional is dereferenced below when cut is true.
    ASSERT_EQ(blocks[static_cast<std::size_t>(k)].has_value(), cut);
    if (cut) {
      EXPECT_EQ(test::linesOf(*blocks[static_cast<std::size_t>(k)]),
                test::linesOf(document.BlockLines));
    }
  }
}

// Opens the undamaged ten-mission script in an editor with the third mission chosen, and switches
// on the drawing of all routes.
class AllRoutesTest : public testing::Test {
 protected:
  AllRoutesTest() {
    // The order matters: the program folder is set before FormCreate runs, and the script is
    // written and the mission's name put in the box before the file is opened.
    editor.Settings.ProgramFolder = folder.path();
    FormCreate(editor);
    test::writeBytes(path, test::joinLines(test::tenMissionScript()));
    editor.Form1.ComboBox3.Text = "Getting Wood";
    openScriptFile(editor, path);
    settings.allRoutes = true;
  }

  // Members are built in the order they are declared: path needs dir, and editor is given user, so
  // neither pair may be swapped.
  test::ProgramFolder folder;
  test::TempDir dir;
  std::string path = dir.path("script.txt");
  test::ScriptedUser user;
  Editor editor{user};
  MapSettings settings;
};

TEST_F(AllRoutesTest, TheSceneHoldsTheOthersOnlyWithTheSwitchOn) {
  OtherRoutesKeeper keeper;
  // The switch alone is not enough. Without a keeper to supply them, the scene has no other
  // routes.
  EXPECT_EQ(mapScene(editor, settings).others, nullptr);
  MapSettings off = settings;
  off.allRoutes = false;
  EXPECT_EQ(mapScene(editor, off, &keeper).others, nullptr);
  const MapScene scene = mapScene(editor, settings, &keeper);
  ASSERT_NE(scene.others, nullptr);
  EXPECT_EQ(scene.mission, 2);
  // Ten missions less the current one.
  EXPECT_EQ(scene.others->size(), 9u);
  EXPECT_TRUE(std::none_of(scene.others->begin(), scene.others->end(),
                           [](const OtherRoute& o) { return o.mission == 2; }));
}

TEST_F(AllRoutesTest, TheOthersAreWorkedOutOncePerOpenSaveAndSwitch) {
  // The keeper holds on to what it worked out, and the checks compare the pointers it returns, not
  // the routes: an equal pointer means nothing was worked out again.
  OtherRoutesKeeper keeper;
  const auto first = keeper.of(editor);
  test::clickEntry(editor, 1);
  editor.Form1.Edit1.Text = "77";
  EXPECT_EQ(keeper.of(editor), first);  // a key, a click: the same routes
  // Queued ahead of the click, so that the scripted user has a file name to give when Save runs.
  user.filesToSave.push_back(path);
  N3Click(editor);  // Save
  const auto saved = keeper.of(editor);
  EXPECT_NE(saved, first);
  EXPECT_EQ(keeper.of(editor), saved);
  // The box gets both its text and its index before the handler is called, as a user's choice
  // would leave it.
  editor.Form1.ComboBox3.Text = "Docking";
  editor.Form1.ComboBox3.ItemIndex = 3;
  ComboBox3Click(editor);
  const auto switched = keeper.of(editor);
  EXPECT_NE(switched, saved);
  // The mission that was current until now has become one of the others.
  EXPECT_TRUE(std::any_of(switched->begin(), switched->end(),
                          [](const OtherRoute& o) { return o.mission == 2; }));
  // Opening the same path again still counts as an opening, so the routes are worked out afresh.
  openScriptFile(editor, path);
  EXPECT_NE(keeper.of(editor), switched);
}

TEST_F(AllRoutesTest, TheSwitchIsKeptInTheSettingsFile) {
  saveMapSettings(editor, settings);
  EXPECT_EQ(editor.Settings.SettingsList.value("MapAllRoutes"), "true");
  EXPECT_TRUE(readMapSettings(editor.Settings).allRoutes);
  settings.allRoutes = false;
  saveMapSettings(editor, settings);
  EXPECT_FALSE(readMapSettings(editor.Settings).allRoutes);
  // The case of the letters does not matter when reading, and a text that is not "true" leaves the
  // switch off.
  editor.Settings.SettingsList.setValue("MapAllRoutes", "TRUE");
  EXPECT_TRUE(readMapSettings(editor.Settings).allRoutes);
  editor.Settings.SettingsList.setValue("MapAllRoutes", "yes please");
  EXPECT_FALSE(readMapSettings(editor.Settings).allRoutes);
}

// Adds the three channels, so a higher sum is paler. No colour gives -1, below even black's 0, so
// a primitive that lacks its colour fails a check that it is paler than another.
int brightness(const std::optional<Colour>& c) {
  return c ? c->red + c->green + c->blue : -1;
}

TEST_F(AllRoutesTest, TheOthersLieFaintUnderTheRouteEachInALayerWithItsName) {
  OtherRoutesKeeper keeper;
  MapScene scene = mapScene(editor, settings, &keeper);
  // The current route's bounds are widened to take in the others, so that all ten routes lie
  // within the view.
  const ViewTransform view = ViewTransform::fit(
      withOtherRoutes(boundsOf(scene.route.entries, scene.plan), scene), 800, 600, kMapMargin);
  const MapPicture picture = mapPicture(scene, 800, 600, view);

  // The layers in the order they come, each once, the current one last.
  std::vector<std::string> layers;
  std::map<std::string, std::string> names;
  for (const MapPrimitive& p : picture.primitives) {
    if (p.layer.empty()) continue;
    // A layer is a list of three pairs: the class, the mission's number counted from 1, and its
    // name. The scene's mission 2 is therefore layer "3".
    ASSERT_EQ(p.layer.size(), 3u);
    const std::string mission = p.layer[1].second;
    // A layer is noted whenever it differs from the one before. One that was broken off and taken
    // up again would be listed twice and fail the comparison below.
    if (layers.empty() || layers.back() != mission) layers.push_back(mission);
    names[mission] = p.layer[2].second;
    EXPECT_EQ(p.layer[0].second, mission == "3" ? "mission current" : "mission");
  }
  EXPECT_EQ(layers, (Lines{"1", "2", "4", "5", "6", "7", "8", "9", "10", "3"}));
  for (const auto& [mission, name] : names) {
    EXPECT_EQ(name, std::string(kMissionNames[std::stoul(mission) - 1]));
  }

  // Each other route: a polyline through its placed points, a circle per
  // point and its name, all paler than the current route.
  const MapPrimitive* route = nullptr;
  // The current route's line is found first, because the checks in the next loop compare the
  // others with its colour, width and place.
  for (const MapPrimitive& p : picture.primitives) {
    if (p.cls == "route") route = &p;
  }
  ASSERT_NE(route, nullptr);
  std::map<std::string, int> legs, points, texts;
  for (const MapPrimitive& p : picture.primitives) {
    if (p.layer.empty() || p.layer[1].second == "3") continue;
    const std::string mission = p.layer[1].second;
    // Both are elements of the same vector, so the lower address is the one drawn earlier and thus
    // lies underneath.
    EXPECT_LT(&p, route) << "under the current route";
    if (p.cls == "other-route") {
      ++legs[mission];
      EXPECT_GT(brightness(p.stroke), brightness(route->stroke));
      EXPECT_LT(p.strokeWidth, route->strokeWidth);
      // Mission number n has n checkpoints, and the Start makes one point more.
      EXPECT_EQ(p.points.size(), static_cast<std::size_t>(std::stoi(mission) + 1));
    } else if (p.cls == "other-point" || p.cls == "other-start") {
      ++points[mission];
      EXPECT_LT(p.radius, kMapPointRadius);
    } else if (p.cls == "other-name") {
      ++texts[mission];
      EXPECT_EQ(p.text, names[mission]);
      EXPECT_GT(brightness(p.fill), brightness(Colour{34, 34, 34}));
    }
  }
  // Goes through the layers seen and not the counting maps: a mission without a line or a name
  // then reads as 0 and fails, where a loop over the map would pass it by.
  for (const std::string& mission : layers) {
    if (mission == "3") continue;
    SCOPED_TRACE(mission);
    EXPECT_EQ(legs[mission], 1);
    EXPECT_EQ(points[mission], std::stoi(mission) + 1);  // Start and k + 1 checkpoints
    EXPECT_EQ(texts[mission], 1);
  }

  // Without the switch no primitive has a layer.
  scene.others.reset();
  const MapPicture alone = mapPicture(scene, 800, 600, view);
  EXPECT_TRUE(std::none_of(alone.primitives.begin(), alone.primitives.end(),
                           [](const MapPrimitive& p) { return !p.layer.empty(); }));
}

// Two routes beside the current one: mission 5's crosses it, mission 7's
// has a point on the current route's checkpoint 1.
class OtherRouteClickTest : public testing::Test {
 protected:
  OtherRouteClickTest() {
    // The current route runs right and then up, mission 5's line crosses it at (50, 0), and
    // mission 7's slants along u + v = 100 from the shared point (100, 0). The others carry
    // mission indices, so 4 is mission 5.
    scene.route = routeOf({{"0", "0"}, {"100", "0"}, {"100", "100"}});
    scene.rows.resize(3);
    auto others = std::make_shared<OtherRoutes>();
    others->push_back({4, "Pilgrim's Progress", routeOf({{"50", "-50"}, {"50", "50"}})});
    others->push_back({6, "Get it Pumped", routeOf({{"100", "0"}, {"0", "100"}})});
    scene.others = others;
    // The handlers write down what they are asked to do, so a test can check both the calls and
    // their order. This one also moves the scene's selection, as the pointer leaves that to its
    // handler.
    pointer.handlers.select = [this](int entry) {
      log.push_back("select " + std::to_string(entry));
      scene.selected = entry;
    };
    pointer.handlers.switchMission = [this](int mission) {
      log.push_back("switch " + std::to_string(mission));
    };
    // The size has to be known before fit can work out a scale, and the scene must already hold
    // its routes for them to be in view.
    pointer.resized(400, 300);
    pointer.fit();
  }

  // Builds a flat route with all heights 0. The first point becomes the Start with an empty
  // number, and the rest are numbered from 1.
  static Route routeOf(const std::vector<std::pair<std::string, std::string>>& points) {
    Route route;
    for (std::size_t k = 0; k < points.size(); ++k) {
      route.entries.push_back(routeEntry(static_cast<int>(k), k == 0 ? "" : std::to_string(k),
                                         k == 0, {points[k].first, points[k].second, "0"}));
    }
    return route;
  }

  // Turns plan coordinates into pixels with the pointer's present view, so the tests don't depend
  // on the scale or margin that fit chose.
  ViewPoint at(double u, double v) const { return pointer.view().toView({u, v}); }

  // Press and release at the same pixel, which makes it a click and not a pan.
  void click(ViewPoint p, bool control = false) {
    pointer.press(p, control);
    pointer.release(p);
  }

  MapScene scene;
  MapPointer pointer{scene};
  Lines log;
};

TEST_F(OtherRouteClickTest, APointOrALegOfAnotherRouteSwitchesToItsMission) {
  // Where routes overlap the current one comes first: at (100, 0) and (50, 0) no other mission is
  // reported, although one passes through each place.
  const struct {
    const char* where;
    double u, v;
    std::optional<int> mission;
  } cases[] = {
      {"mission 5's Start", 50, -50, 4},
      {"mission 5's leg, off the current route", 50, -25, 4},
      {"mission 7's leg", 30, 70, 6},
      {"the current route's checkpoint 1 over mission 7's Start", 100, 0, std::nullopt},
      {"the current route's leg over mission 5's leg", 50, 0, std::nullopt},
      {"empty ground", 90, 40, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    EXPECT_EQ(pointer.missionAt(at(c.u, c.v)), c.mission);
  }
  // The whole of each route is in view.
  for (const auto& [u, v] : {std::pair{50.0, -50.0}, std::pair{0.0, 100.0}}) {
    const ViewPoint p = at(u, v);
    EXPECT_TRUE(p.x >= 0 && p.x <= 400 && p.y >= 0 && p.y <= 300) << u << " " << v;
  }

  click(at(50, -50));
  // Mission 7's Start lies at this very place, yet the click selects checkpoint 1 and does not
  // switch.
  click(at(100, 0));  // the current route's point selects as before
  EXPECT_EQ(log, (Lines{"switch 4", "select 1"}));
}

TEST_F(OtherRouteClickTest, APanFromAnotherRouteOrAClickWhileCalibratingSwitchesNothing) {
  const ViewPoint p = at(50, -50);
  pointer.press(p);
  // A move of 20 pixels with the button down turns the press into a pan, so the release that
  // follows must log nothing.
  pointer.move({p.x + 20, p.y}, true);
  pointer.release({p.x + 20, p.y});
  pointer.calibrating = true;
  pointer.handlers.calibrationClick = [this](PlanPoint, std::optional<int>) {
    log.push_back("calibrate");
  };
  click(at(50, -50));
  // Calibration has to be off again for the next click to reach insertAt.
  pointer.calibrating = false;
  pointer.handlers.insertAt = [this](Plan, PlanPoint, double) { log.push_back("insert"); };
  click(at(30, 70), true);  // Ctrl puts a checkpoint down, as on empty ground
  EXPECT_EQ(log, (Lines{"calibrate", "insert"}));
  scene.others.reset();
  // The pointer reads the scene as it is now, so taking the other routes away has effect without a
  // new pointer or fit.
  EXPECT_EQ(pointer.missionAt(at(50, -50)), std::nullopt);
}

// The profile of a route on X–Y: heights along Z.
MapScene profileScene(const std::vector<PointValues>& values) {
  MapScene scene;
  for (std::size_t k = 0; k < values.size(); ++k) {
    scene.route.entries.push_back(
        routeEntry(static_cast<int>(k), k == 0 ? "" : std::to_string(k), k == 0, values[k]));
  }
  // Comes before checkRoute, so that the legs and warnings are worked out from the entries that
  // stay placed.
  leaveOffTooLongLegs(scene.route.entries);
  const RouteReport report = checkRoute(scene.route, scene.plan, {}, {});
  scene.legs = report.legs;
  scene.rows.resize(values.size());
  for (const RouteWarning& w : report.warnings) {
    // The rows must have been sized first, since a warning names its entry by index. Texts are
    // appended, so one entry can hold several warnings.
    scene.rows[static_cast<std::size_t>(w.entry)].warnings += w.text;
  }
  return scene;
}

TEST(RouteProfile, ThePointsLieAtTheirDistanceAlongTheLegsAndTheirHeight) {
  // Checkpoint 2's X is no number: not on the profile, the next leg from checkpoint 1.
  const MapScene scene = profileScene({{"0", "0", "0,1"},
                                       {"3", "4", "0,30000000000000001"},
                                       {"x", "0", "100"},
                                       {"3", "4", "0,3"},
                                       {"3", "4", "12,5"},
                                       {"0", "0", "-2,25"}});
  const RouteProfile profile = routeProfile(scene);
  EXPECT_EQ(profile.axis, "Z");
  std::vector<int> entries;
  Lines distances, heights;
  for (const ProfilePoint& p : profile.points) {
    entries.push_back(p.entry);
    distances.push_back(p.distanceText);
    heights.push_back(p.heightText);
  }
  EXPECT_EQ(entries, (std::vector<int>{0, 1, 3, 4, 5}));
  // The 3-D legs: 5 (and its height's step), 0, 12,2, then 5 across and 14,75 down.
  EXPECT_EQ(distances, (Lines{"0,00", "5,00", "5,00", "17,20", "32,78"}));
  // Heights are shown as written in the script. "0,30000000000000001" would come out as 0,3 if it
  // were formatted from its double.
  EXPECT_EQ(heights, (Lines{"0,1", "0,30000000000000001", "0,3", "12,5", "-2,25"}));
  EXPECT_EQ(profile.total, legText(checkRoute(scene.route, scene.plan, {}, {}).total));
  EXPECT_EQ(profile.low, "-2,25");
  EXPECT_EQ(profile.high, "12,5");

  // The highest of heights a double cannot tell apart, by their decimals.
  const RouteProfile close = routeProfile(profileScene(
      {{"0", "0", "0,3"}, {"1", "0", "0,30000000000000001"}, {"2", "0", "0,29999999999999999"}}));
  EXPECT_EQ(close.high, "0,30000000000000001");
  EXPECT_EQ(close.low, "0,29999999999999999");

  // On Y–Z the height is X.
  MapScene yz = profileScene({{"7", "0", "0"}, {"-1", "0", "5"}});
  // The height's axis is taken from the scene's plan when routeProfile runs, so it can be changed
  // after the scene is built.
  yz.plan = Plan::YZ;
  const RouteProfile across = routeProfile(yz);
  EXPECT_EQ(across.axis, "X");
  EXPECT_EQ(across.high, "7");
  EXPECT_EQ(across.low, "-1");
}

TEST(RouteProfile, ThePictureLabelsItsAxesAndColoursWarnedSteps) {
  // Checkpoint 2 is 40 above both its neighbours: warned.
  const MapScene scene =
      profileScene({{"0", "0", "0"}, {"100", "0", "0"}, {"200", "0", "40"}, {"300", "0", "0"}});
  ASSERT_FALSE(scene.warningsOf(2).empty());
  const RouteProfile profile = routeProfile(scene);
  // The arguments after the profile are the selected entry, the width, the height and the top
  // edge, so the picture must stay between y 500 and 500 + kProfileHeight.
  const MapPicture picture = profilePicture(profile, 1, 600, kProfileHeight, 500);

  std::map<std::string, std::string> labels;
  std::vector<const MapPrimitive*> points, rings, steps;
  for (const MapPrimitive& p : picture.primitives) {
    EXPECT_EQ(p.group, "profile");
    for (const ViewPoint& at : p.points) {
      EXPECT_GE(at.y, 500);
      EXPECT_LE(at.y, 500 + kProfileHeight);
    }
    if (p.kind == PrimitiveKind::Text) labels[p.cls] = p.text;
    // Tests for a prefix, because the class may go on with "start" or "warning".
    if (p.cls.rfind("profile-point", 0) == 0) points.push_back(&p);
    if (p.cls == "profile-selection") rings.push_back(&p);
    if (p.cls == "profile-step warning") steps.push_back(&p);
  }
  EXPECT_EQ(labels["profile-axis"], "Z");
  EXPECT_EQ(labels["profile-high"], "40");
  EXPECT_EQ(labels["profile-low"], "0");
  EXPECT_EQ(labels["profile-total"], profile.total);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[0]->cls, "profile-point start");
  EXPECT_EQ(points[2]->cls, "profile-point warning");
  EXPECT_EQ(points[1]->cls, "profile-point");
  EXPECT_EQ(points[2]->data, (std::vector<std::pair<std::string, std::string>>{
                                 {"data-entry", "2"},
                                 {"data-distance", profile.points[2].distanceText},
                                 {"data-height", "40"}}));
  // The warned entry and the step to it in the warning colour, as its table row.
  const Colour warning{217, 72, 15};
  // Uses at(0) so that a picture without a warned step throws instead of reading past the end; the
  // number of steps is checked after the loop. The point has its colour as fill, the step as
  // stroke.
  for (const MapPrimitive* p : {points[2], steps.at(0)}) {
    const Colour c = p->fill ? *p->fill : *p->stroke;
    EXPECT_TRUE(c.red == warning.red && c.green == warning.green && c.blue == warning.blue);
  }
  // The step down from checkpoint 2 is as steep as the one up to it, but a step takes its colour
  // from the entry it leads to.
  EXPECT_EQ(steps.size(), 1u);
  EXPECT_NE(points[1]->fill->red, warning.red);
  // Left to right by distance, the higher one higher up.
  for (std::size_t k = 1; k < points.size(); ++k) {
    EXPECT_GT(points[k]->points[0].x, points[k - 1]->points[0].x);
  }
  // Pixel y grows downwards, so the higher point has the smaller y.
  EXPECT_LT(points[2]->points[0].y, points[1]->points[0].y);
  EXPECT_DOUBLE_EQ(points[1]->points[0].y, points[3]->points[0].y);
  ASSERT_EQ(rings.size(), 1u);
  // The ring's first data value is the selected entry, which was passed in as 1.
  EXPECT_EQ(rings[0]->data.at(0).second, "1");
  EXPECT_DOUBLE_EQ(rings[0]->points[0].x, points[1]->points[0].x);
}

TEST(RouteProfile, AClickFindsTheNearestPointWithinThePickRadius) {
  const MapScene scene =
      profileScene({{"0", "0", "0"}, {"100", "0", "10"}, {"100", "0", "10"}, {"300", "0", "5"}});
  const RouteProfile profile = routeProfile(scene);
  // Gives a pixel a set distance from point k. It uses the same width, height and top edge as the
  // hit tests below; with other values the two would not meet.
  const auto at = [&](std::size_t k, double dx, double dy) {
    const ViewPoint p = profilePointAt(profile, k, 500, kProfileHeight, 20);
    return ViewPoint{p.x + dx, p.y + dy};
  };
  EXPECT_EQ(profileEntryAt(profile, 500, kProfileHeight, at(0, 2, -3), 20), 0);
  EXPECT_EQ(profileEntryAt(profile, 500, kProfileHeight, at(3, -5, 5), 20), 3);
  // Two entries at one place: the one listed last.
  EXPECT_EQ(profileEntryAt(profile, 500, kProfileHeight, at(1, 0, 0), 20), 2);
  // One pixel beyond the radius, with the next point about a third of the way along the profile
  // and so out of reach too.
  EXPECT_EQ(profileEntryAt(profile, 500, kProfileHeight, at(0, kMapPickRadius + 1, 0), 20),
            std::nullopt);
  // The point drawn is the point hit.
  const MapPicture picture = profilePicture(profile, -1, 500, kProfileHeight, 20);
  for (const MapPrimitive& p : picture.primitives) {
    if (p.cls.rfind("profile-point", 0) != 0) continue;
    const int entry = std::stoi(p.data.at(0).second);
    // Entry 1 is hidden under entry 2, so a click on its own point gives 2.
    EXPECT_EQ(profileEntryAt(profile, 500, kProfileHeight, p.points[0], 20),
              entry == 1 ? 2 : entry);
  }
  // An empty scene gives a profile without points, and a click on it finds nothing.
  EXPECT_EQ(profileEntryAt(routeProfile(MapScene()), 500, kProfileHeight, {50, 50}), std::nullopt);
}

}  // namespace
}  // namespace pennaril
