#pragma once
// Checks that every XML part of an .xlsx or .docx package is well-formed, as
// the office's strict parser wants it: one bad character in any part and the
// office opens the file empty.

#include "platform/documents/ZipEntries.h"

#include <QHash>
#include <QStringList>
#include <QXmlStreamReader>

// "part: reason" for each part that does not parse (the package itself when
// it is no zip); empty when every part is well-formed.
inline QStringList MalformedXmlParts(const QByteArray &package)
{
    QHash<QString, QByteArray> entries;
    QString error;
    if (!ReadZipEntries(package, &entries, &error))
        return {QStringLiteral("package: ") + error};
    QStringList bad;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        if (!it.key().endsWith(QLatin1String(".xml")) && !it.key().endsWith(QLatin1String(".rels")))
            continue;
        QXmlStreamReader xml(it.value());
        while (!xml.atEnd())
            xml.readNext();
        if (xml.hasError())
            bad << it.key() + QStringLiteral(": ") + xml.errorString();
    }
    return bad;
}
