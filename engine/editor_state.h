// The editor's state: the variables every handler reads and writes, and the
// model of the main window's controls. Created at start-up; commands only
// empty and refill it.
#pragma once

#include <string>

#include "form_model.h"
#include "line_list.h"
#include "user_interface.h"

namespace pennaril {

struct Editor {
  explicit Editor(UserInterface& userInterface) : ui(userInterface) {}

  // The whole script file, as loaded or as last written back; empty when no file is open.
  LineList FileLines;
  // The working copy of the current mission block, from its label line to its end line.
  LineList BlockLines;
  // The block as last cut out, created or saved; a pending change is a difference from it.
  LineList SnapshotLines;
  // The label line of the current mission, ":Label33" and the number.
  std::string MissionLabel;
  // Where the block lies in FileLines: its label line (-1 when not found) and its end line.
  int BlockStart = 0;
  int BlockEnd = 0;
  // Whether the last cut-out found the whole block, label line to end line,
  // so that BlockStart..BlockEnd designate the lines BlockLines came from.
  bool BlockWhole = false;

  // Texts of the current language.
  std::string StartCaption;      // the Start entry of the checkpoint list
  std::string CheckpointPrefix;  // put before the number of every other entry

  FormModel Form1;
  UserInterface& ui;
};

}  // namespace pennaril
