#pragma once
// Statements in the server's own words, as the tests hand them to the
// server's PREPARE.

#include <QString>

// `sql` with its "?" numbered ($1, $2, …); texts in single quotes are left
// alone.
inline QString NumberedParameters(const QString &sql)
{
    QString out;
    int n = 0;
    bool inText = false;
    for (const QChar c : sql) {
        if (c == u'\'')
            inText = !inText;
        if (c == u'?' && !inText)
            out += QStringLiteral("$%1").arg(++n);
        else
            out += c;
    }
    return out;
}
