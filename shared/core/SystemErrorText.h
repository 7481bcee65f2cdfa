#pragma once
// The system's reasons for a failed file operation in the user's words: the
// Swedish text (through the translation table) of the errors a shared folder
// gives, so that no message shows the system's bare English.

#include <QString>

// Why a file operation failed with the system error `errorNumber` (errno).
QString SystemErrorText(int errorNumber);
