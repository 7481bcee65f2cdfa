#include "shared/data/DbResult.h"

QString dbErrorText(const QSqlError &error)
{
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("Okänt databasfel") : text;
}
