#pragma once
// What the tests of a cut or silent database server share: the message a
// window shows for a cut connection, and a read of one object as a window
// makes it.

#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ObjectStore.h"

#include <QString>
#include <QTest>

// The message for a cut connection, whatever the driver said.
inline void VerifyCutMessage(const QString &text)
{
    QVERIFY2(text.startsWith(QStringLiteral("Förbindelsen med databasservern bröts.")), qPrintable(text));
}

// A read of object `number` of `auction` as a window makes it; its error text
// when it fails, empty when the object was read.
inline QString ReadObjectFailure(const QString &auction, int number)
{
    const DbResult<std::optional<ObjectRow>> read = ObjectStore::ReadObject(gblConnection(), auction, number);
    if (!read.ok())
        return read.errorText();
    return read->has_value() ? QString() : QStringLiteral("object %1 not found").arg(number);
}
