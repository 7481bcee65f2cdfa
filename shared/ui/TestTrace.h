#pragma once
// The seam through which the program tests watch a real start of any of the
// programs: with KLUBBIX_TEST_TRACE=1 in the environment every message box is
// written to stderr ("MSGBOX <icon>: <text>", then "BUTTONS <texts>") and
// answered with its safest button, and every named window is written to
// stderr ("WINDOW <name>") when it shows; when a main window "frmStart"
// shows, so are the texts of a question's Yes and No buttons ("QUESTION
// BUTTONS Ja|Nej"). Without the variable nothing changes.
//
// With KLUBBIX_TEST_DRIVE=1 as well, a test works the program's windows as a
// user would, one line on its standard input at a time, the fields separated
// by a tab and "\n" in a text standing for a line break:
//   type <control> <text>    puts the text into a box, a list box's edit
//                            line, or ticks a check box ("1") or clears it
//   click <control>          clicks a button or triggers a menu command
//   select <list> <text>     chooses the line of that text in a list or
//                            a drop-down list, or the cell of that text in
//                            a grid
//   key <control> <key>      gives the control the focus and presses the key
//                            there ("Return", "Down", "Ctrl+O")
//   read <control>           writes "VALUE <control>\t<text>" (check box: 1 or 0)
// A control is named by its object name, or as "<window>/<control>" where
// two windows have one of that name. Each line, once done, writes "DRIVEN
// <count of lines done>"; a control not found writes "DRIVE MISSING
// <control>" before it.

class QApplication;

// Called by each program's main() right after the application is made.
void InstallTestTraceIfAsked(QApplication &app);
