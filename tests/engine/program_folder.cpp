/*
 * Fills a temporary folder with what the editor reads at its start: a settings file and two
 * language files, English.ini and Other.ini, which hold the same keys in the same order. The
 * constructor makes the languages folder, writes both files from the text tables below and then
 * names English.ini in the settings. Tests compare messages with these English texts word for
 * word, so a new wording here has to be carried into their expectations. A test can call the two
 * write methods again later to put other settings or texts in place of the first ones.
 */
#include "program_folder.h"

namespace pennaril::test {

// The texts are short stand-alone wordings, and the tests rely on their exact form: "Changed in
// %s:" with script.txt filled in is the "Changed in script.txt:" that the outside-change test
// looks for at the start of the question. The marks %s, %1, %2 and %3 are places for values and
// have to stay in a text that is reworded. The pairs are a vector, so their order is the order of
// the lines in the file, and a key entered twice would be written twice.
KeyValues englishTexts() {
  return {{"Text", "English"},
          {"Window", "Pennaril"},
          {"Create", "&Create"},
          {"Open", "&Open"},
          {"Save", "&Save"},
          {"CloseFile", "C&lose file"},
          {"Checkpoints", "Checkpoints"},
          {"Language", "Language"},
          {"CheckpointSettings", "Checkpoint settings"},
          {"Coordinates", "Coordinates"},
          {"TurningAngle", "Turning angle"},
          {"Add", "Add"},
          {"Delete", "Delete"},
          {"Recalculation", "Renumber"},
          {"About", "About"},
          {"AutoRecalculating", "Renumber automatically"},
          {"Start", "Start"},
          {"Checkpoint", "Checkpoint"},
          {"MB_Attention", "Attention"},
          {"MB_CheckpParam_Text", "Incomplete values"},
          {"MB_ValueNoNumber_Text", "%1 holds \"%2\": no number"},
          {"MB_Recalculation_Text1", "Automatic renumbering is on"},
          {"MB_Recalculation_Text2", "No need"},
          {"MB_SaveChanges_Text", "Save changes?"},
          {"MB_Saved_Text", "Saved"},
          {"MB_SavedKeepingOthers_Text", "Saved, others kept"},
          {"MB_SavedAnew_Text", "Saved anew"},
          {"MB_BlockChangedOutside_Text", "Changed in %s:"},
          {"MB_PutEditInPlace_Text", "Put in place?"},
          {"MB_SavingFile_Text", "Nothing to save"},
          {"TextFiles", "Text files"},
          {"CannonballRun", "Cannonball Run"},
          {"Locale", "en"},
          {"Recent", "&Recent"},
          {"Edit", "&Edit"},
          {"Undo", "&Undo"},
          {"Redo", "&Redo"},
          {"NewBlock", "New mission"},
          {"MB_Replace_Text", "Replace %s?"},
          {"MB_IntoScript_Text", "%1: Yes into %2, No whole, Cancel nothing"},
          {"MB_FileMissing_Text", "%s is gone"},
          {"MB_SettingsNotWritten_Text", "Settings not saved"},
          {"HintAdd", "Adds a checkpoint"},
          {"HintDelete", "Deletes the checkpoint"},
          {"HintRecalculation", "Renumbers"},
          {"HintAutoRecalculating", "Renumbers after deleting"},
          {"HintCoordinate", "Digits and commas"},
          {"HintAngle", "The angle"},
          {"Map", "&Map"},
          {"MapCaption", "Route map"},
          {"MapFit", "Fit"},
          {"MapPlan", "Plan"},
          {"MapPlanAuto", "Widest"},
          {"MapFinish", "Finish"},
          {"MapEntry", "Entry"},
          {"MapAngle", "Angle"},
          {"MapNotPlaced", "Not on the map: %s is no number"},
          {"MapTooLarge", "Not on the map: too large"},
          {"MapNoRecord", "Not on the map: no record"},
          {"MapBackground", "&Background..."},
          {"MapCalibrate", "Calibrate"},
          {"MapOpacity", "Opacity"},
          {"MapAllRoutes", "&All routes"},
          {"MapLeg", "Leg"},
          {"MapTotal", "Total"},
          {"MapImages", "Images"},
          {"MapImageMissing", "%s cannot be read"},
          {"MapImageOtherPlan", "Calibrated on %s"},
          {"MapCalibrateFirst", "Click the first point"},
          {"MapCalibrateSecond", "Click the second point"},
          {"MapCalibrateValues", "Type its X and Y"},
          {"MapCalibrateRefused", "The points share an X or a Y"},
          {"MapWarnClose", "%1 is %2 from the point before, under %3"},
          {"MapWarnLongLeg", "The leg to %1 is %2 long, over %3"},
          {"MapWarnHeight", "%1 stands out by %2, over %3"},
          {"MapWarnHeading", "The heading is %2 degrees off, over %3"},
          {"Route", "Ro&ute"},
          {"RouteInsert", "&Insert checkpoint"},
          {"RouteDelete", "D&elete"},
          {"RouteMoveUp", "Move &up"},
          {"RouteMoveDown", "Move &down"},
          {"RouteReverse", "&Reverse route"},
          {"RouteTransform", "Move, rotate and &scale route..."},
          {"RouteAimStart", "&Aim Start at checkpoint 1"},
          {"RouteCopy", "C&opy route"},
          {"RoutePaste", "Pas&te route"},
          {"EntryCopy", "&Copy"},
          {"EntryPaste", "&Paste"},
          {"TransformPrompt", "Turns and scales about the Start"},
          {"TransformMove", "Move along %s"},
          {"TransformTurn", "Turn on the %s plan, degrees"},
          {"TransformScale", "Scale by"},
          {"ButtonOk", "OK"},
          {"ButtonCancel", "Cancel"},
          {"MB_NotANumber_Text", "%1: \"%2\" is not a number."},
          {"MB_ScaleNotPositive_Text", "The scale must be larger than 0."},
          {"MB_PasteRefused_Text", "No checkpoints to paste."}};
}

KeyValues otherTexts() {
  KeyValues texts = englishTexts();
  // The letter goes in front of the whole value, so "&Open" becomes "Ж&Open" and the "&" and "%"
  // marks inside stay usable. It is two bytes in UTF-8, which sends text outside ASCII through
  // each caption as well. The Locale value changes too, from "en" to "Жen".
  for (auto& [key, value] : texts) value = "Ж" + value;
  return texts;
}

// The temporary folder is a member and exists before this body runs; the languages folder has to
// be made here before the two files go into it.
ProgramFolder::ProgramFolder() {
  std::filesystem::create_directory(dir_.root() / "languages");
  writeLanguage("English.ini", englishTexts());
  writeLanguage("Other.ini", otherTexts());
  // Automatic renumbering starts switched off, so a test that needs it has to write its own
  // settings.
  writeSettings("Language=English.ini\r\nCheckpointsRecalculation=false\r\n");
}

// Replaces the whole settings file, so a caller gives each line it wants to keep, with its CR LF.
// The bytes go out as they are, without a byte-order mark.
void ProgramFolder::writeSettings(const std::string& text) const {
  writeBytes(file("settings.ini"), text);
}

// Each pair becomes one line: Open with "&Open" gives "Open=&Open" and CR LF. Nothing is escaped,
// so a line break inside a value would split it into two lines.
void ProgramFolder::writeLanguage(const std::string& fileName, const KeyValues& texts) const {
  std::string text;
  for (const auto& [key, value] : texts) text += key + "=" + value + "\r\n";
  // fileBytes puts the byte-order mark of the encoding in front, so a language file starts with
  // the UTF-8 mark, unlike the settings file.
  writeBytes(file("languages/" + fileName), fileBytes(TextEncoding::Utf8, text));
}

}  // namespace pennaril::test
