#pragma once
// The dictionary table as the dictionary tests compare it.

#include "shared/data/Statement.h"
#include "shared/data/modAccessHandler.h"

#include <QStringList>

// Every row of `språk` as "LANG_1|LANG_2|LANG_3|LANG_4|LANG_5", by rowid; a
// null text shows as "<null>". On either engine.
inline QStringList StoredDictionaryRows()
{
    QStringList rows;
    Statement query(gblConnection());
    if (!query.run(QStringLiteral("SELECT lang_1, lang_2, lang_3, lang_4, lang_5 FROM språk ORDER BY rowid")))
        return {"query failed"};
    while (query.next()) {
        QStringList row;
        for (int i = 0; i < 5; ++i)
            row << (query.value(i).isNull() ? QStringLiteral("<null>") : query.value(i).toString());
        rows << row.join(u'|');
    }
    return rows;
}
