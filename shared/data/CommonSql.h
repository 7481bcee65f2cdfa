#pragma once
// Temporary: replaced by the tokenizer of the common form.
#include <QString>

struct CommonSqlReading {
    QString refusal;
    QString serverForm;
    bool writes = false;
};

CommonSqlReading ReadCommonSql(const QString &sql);
QString ServerQuotedName(const QString &name);
