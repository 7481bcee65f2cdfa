#pragma once
// The wait for a document that goes out through an outside program (the
// office converting it, the print system taking it): the program's windows
// repaint meanwhile, and keys and clicks wait for the end, so that nothing
// typed reaches a window in the middle of its own command. A wait that
// lasts longer than a moment shows a small window saying that the document
// is being printed, with a button to stop waiting (only in a program with
// windows): an office that hangs would otherwise hold the desk for its whole
// limit. While that window shows it takes the keys and clicks (Esc stops
// waiting too); the other windows wait behind it.

#include <QList>
#include <QString>

#include <functional>

class QProcess;

enum class OutputWaitEnd
{
    Done,      // `done` said true
    OutOfTime, // the limit passed first
    Stopped,   // the user stopped waiting
};

// Waits until `done` answers true, `timeoutMs` passed or the user stopped
// waiting (see above). Each output or end of one of `processes` looks again
// at once; `done` is asked until it says true, never after.
OutputWaitEnd WaitForOutput(const std::function<bool()> &done, int timeoutMs, const QList<QProcess *> &processes);

// The names of the wait's window and of its button, for those who look for
// them (tests).
inline constexpr const char *kOutputWaitWindowName = "frmUtskriftPagar";
inline constexpr const char *kStopWaitingButtonName = "cmdSlutaVanta";
// How long a wait goes on before its window shows: longer than a document
// takes on a busy machine, so that an ordinary print shows none.
inline constexpr int kOutputWaitWindowAfterMs = 2000;
