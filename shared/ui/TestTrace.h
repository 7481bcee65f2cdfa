#pragma once
// The seam through which the program tests watch a real start of any of the
// programs: with KLUBBIX_TEST_TRACE=1 in the environment every message box is
// written to stderr ("MSGBOX <icon>: <text>", then "BUTTONS <texts>") and
// answered with its safest button, and every named window is written to
// stderr ("WINDOW <name>") when it shows; when a main window "frmStart"
// shows, so are the texts of a question's Yes and No buttons ("QUESTION
// BUTTONS Ja|Nej"). Without the variable nothing changes.

class QApplication;

// Called by each program's main() right after the application is made.
void InstallTestTraceIfAsked(QApplication &app);
