#pragma once
// The office kept running for this program: LibreOffice headless on a
// private profile of this program's own, reached through a named pipe that
// only its owner can open (never a TCP port), and one converter process
// (python3 with the office's uno module) that stays connected to it and
// converts one file per request. Both end with the program, however it ends.
//
// The office takes seconds to come up, so the program starts it in the
// background as soon as it is likely to print (an auction opened); a
// conversion waits for its pipe up to a limit rather than giving up at once.
// On a new profile the office exits with code 81 at its first start (it
// restarts itself after writing the profile); it is then started once more.

#include <QString>

#include <optional>

// The programs the office layer runs. Empty fields: the installed ones.
struct OfficePrograms
{
    QString office;  // the office kept running (soffice.bin)
    QString oneOff;  // soffice, converting one file by itself
    QString python;  // runs the converter (Debian's /usr/bin/python3 has uno)
};

// Replaces the programs (tests); nullopt restores the installed ones. Stops
// a kept office started with the previous ones.
void SetOfficePrograms(const std::optional<OfficePrograms> &programs);
// The programs in use; a field is empty when the program is not installed.
OfficePrograms CurrentOfficePrograms();

// The program allows StartOfficeEarly to start the office (main() does; tests
// and benchmarks do not, so that opening an auction in a test starts none).
void AllowEarlyOfficeStart();
// Starts the kept office and its converter in the background when the
// program allowed it; returns at once and never fails.
void StartOfficeEarly();
// Starts the kept office and its converter in the background (if they do not
// run yet); returns at once.
void StartKeptOffice();
// Stops the converter and the office (at the program's end; benchmarks).
void StopKeptOffice();

// How a conversion through the kept office ended.
enum class KeptOfficeAnswer
{
    Converted,
    // The office took the document and answered that it could not load or
    // store it: another office would not either.
    Refused,
    // No answer: the office or its converter could not start or ended.
    Unanswered,
    // The office lives but did not answer within its limit (it hangs), or
    // the user stopped waiting (see OutputWait.h): either way it was ended
    // with its converter and a fresh one started at once, so that the next
    // document does not wait for it too.
    NoAnswerInTime,
    Stopped,
};

// Converts `xlsx` into `pdf` through the kept office, starting what does not
// run and waiting for the office's pipe up to a limit (WaitForOutput of
// OutputWait.h: the windows repaint, keys and clicks wait, a long wait can
// be stopped). `why` says what happened when the document was not converted.
KeptOfficeAnswer ConvertThroughKeptOffice(const QString &xlsx, const QString &pdf, QString *why);

// How long a document waits for the kept office: for its pipe while it
// comes up (about 4.5 s on an idle machine, over a minute on a busy one),
// and for its answer once reached; the whole wait is their sum.
struct OfficeLimits
{
    int pipeMs = 30000;
    int conversionMs = 120000;
};
// The limits in force; SetOfficeLimits replaces them (tests), nullopt
// restores these.
OfficeLimits CurrentOfficeLimits();
void SetOfficeLimits(const std::optional<OfficeLimits> &limits);

// How many times the kept office was started, and how many conversions went
// through it, since the program started (benchmarks and tests).
struct KeptOfficeCounts
{
    int officeStarts = 0;
    int converterStarts = 0;
    int conversions = 0;
};
KeptOfficeCounts KeptOfficeStatistics();

// The private office profile `name` in the user's cache folder, set to
// recalculate every workbook on load and to the Swedish locale (made when
// missing), and the office's argument that selects it.
QString OfficeProfile(const QString &name);
QString OfficeProfileArgument(const QString &folder);
