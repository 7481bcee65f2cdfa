#include "platform/core/ProgramLocale.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <clocale>
#include <langinfo.h>

void UseProgramLocale()
{
    std::setlocale(LC_NUMERIC, "C");
    const char *codeset = ::nl_langinfo(CODESET);
    if (codeset && (qstricmp(codeset, "UTF-8") == 0 || qstricmp(codeset, "utf8") == 0))
        return;
    if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
        std::setlocale(LC_CTYPE, "C.utf8");
}

// The symbol the link options name, so that this file is part of every
// program and test although none of them calls anything in it.
extern "C" {
extern const int KlubbixProgramLocale;
const int KlubbixProgramLocale = 1;
}

Q_COREAPP_STARTUP_FUNCTION(UseProgramLocale)
