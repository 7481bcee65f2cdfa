/*
 * Turns an errno value into a Swedish reason for a failed file operation and passes it through
 * Translate, so the message shows in the user's language. Several related errors share one text,
 * and any number not listed gets a numbered text followed by the system's own words.
 */
#include "shared/core/SystemErrorText.h"

#include "shared/core/modLang.h"

#include <cerrno>
#include <cstring>

QString SystemErrorText(int errorNumber)
{
    const char *text = nullptr;
    switch (errorNumber) {
    case EACCES:
    case EPERM:
        text = "behörighet saknas";
        break;
    case EROFS:
        text = "mappen ligger på en skrivskyddad enhet";
        break;
    case ENOSPC:
        text = "disken är full";
        break;
    case EDQUOT:
        text = "diskkvoten är slut";
        break;
    case ENOENT:
        text = "mappen eller filen finns inte";
        break;
    case ENOTDIR:
        text = "en del av sökvägen är ingen mapp";
        break;
    case EEXIST:
        text = "filen finns redan";
        break;
    case EISDIR:
        text = "sökvägen är en mapp";
        break;
    case EIO:
        text = "läs- eller skrivfel på disken";
        break;
    // These four errors all get one text: the shared folder cannot be reached.
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
    case EHOSTUNREACH:
        text = "den delade mappen kan inte nås";
        break;
    case EWOULDBLOCK:
        text = "filen är låst av ett annat program";
        break;
    default:
        // A rare error keeps the system's own words beside its number.
        return Translate(QStringLiteral("systemfel %1")).arg(errorNumber) + QStringLiteral(" (") +
               QString::fromLocal8Bit(std::strerror(errorNumber)) + u')';
    }
    // The literals are UTF-8, and Translate matches lang.sav's source column exactly, so a
    // reworded text loses its translations.
    return Translate(QString::fromUtf8(text));
}
