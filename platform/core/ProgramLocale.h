#pragma once
// The C library's locale the programs run in.
//
// Qt's application object sets every category of the C library's locale from
// the environment (LANG, LC_ALL, LC_*). On a Swedish workstation numbers
// would then be written and read with a decimal comma by everything that
// formats them through the C library: the workbook writer (libxlsxwriter
// prints its cell values, column widths and page margins with printf), the
// ODBC drivers, strtod. Every file and statement the programs write or read
// must hold the same bytes whatever the environment says, so the programs
// write and read numbers in the C form. The windows are not touched: they
// show numbers through QLocale, which reads the environment itself.
//
// The character type stays the environment's when that is a UTF-8 one, and
// is UTF-8 otherwise: the ODBC driver manager converts texts between the
// program and the driver in the character set of the character type, which
// with no locale, POSIX or one that is not installed is ASCII, and every å,
// ä and ö would be lost on its way. Messages (LC_MESSAGES), collation and
// the rest keep what the environment chose.
//
// Runs by itself each time an application object is made, in every program
// and test, after Qt has set the locale (the libraries link it in with
// `--undefined=KlubbixProgramLocale`, see shared/CMakeLists.txt); the
// database opening calls it again, for a library that set the locale anew.
void UseProgramLocale();
