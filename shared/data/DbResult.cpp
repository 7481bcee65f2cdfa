#include "shared/data/DbResult.h"

#include "shared/core/modLang.h"

QString dbErrorText(const QSqlError &error)
{
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("Okänt databasfel") : text;
}

QString tooLongText(const QString &column, int size)
{
    return Translate(QStringLiteral("Texten är för lång för fältet %1 (högst %2 tecken).")).arg(column).arg(size);
}
