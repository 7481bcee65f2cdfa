#include "platform/documents/XlsxReader.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include "platform/documents/ZipEntries.h"

namespace {

QStringList SharedStrings(const QByteArray &xml)
{
    QStringList strings;
    QXmlStreamReader r(xml);
    QString current;
    bool inItem = false;
    bool inPhonetic = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == u"si") {
                inItem = true;
                current.clear();
            } else if (r.name() == u"rPh") {
                inPhonetic = true;
            } else if (r.name() == u"t" && inItem && !inPhonetic) {
                current += r.readElementText();
            }
        } else if (r.isEndElement()) {
            if (r.name() == u"si") {
                strings << current;
                inItem = false;
            } else if (r.name() == u"rPh") {
                inPhonetic = false;
            }
        }
    }
    return strings;
}

QString BuiltInFormat(int id)
{
    static const QHash<int, QString> formats{
        {0, "General"},   {1, "0"},          {2, "0.00"},      {3, "#,##0"},       {4, "#,##0.00"},
        {9, "0%"},        {10, "0.00%"},     {14, "mm-dd-yy"}, {15, "d-mmm-yy"},  {16, "d-mmm"},
        {17, "mmm-yy"},   {22, "m/d/yy h:mm"}, {49, "@"}};
    return formats.value(id, QStringLiteral("General"));
}

// The number format of every cell style (cellXfs), by style index.
QStringList StyleFormats(const QByteArray &xml)
{
    QHash<int, QString> custom;
    QStringList formats;
    QXmlStreamReader r(xml);
    bool inCellXfs = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == u"numFmt") {
                custom.insert(r.attributes().value("numFmtId").toInt(), r.attributes().value("formatCode").toString());
            } else if (r.name() == u"cellXfs") {
                inCellXfs = true;
            } else if (r.name() == u"xf" && inCellXfs) {
                const int id = r.attributes().value("numFmtId").toInt();
                formats << custom.value(id, BuiltInFormat(id));
            }
        } else if (r.isEndElement() && r.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    return formats;
}

// The package path of the worksheet at `index`, through the workbook's
// relationships.
QString SheetPath(const QHash<QString, QByteArray> &entries, int index)
{
    QStringList ids;
    QXmlStreamReader wb(entries.value(QStringLiteral("xl/workbook.xml")));
    while (!wb.atEnd()) {
        wb.readNext();
        if (wb.isStartElement() && wb.name() == u"sheet") {
            for (const QXmlStreamAttribute &a : wb.attributes())
                if (a.name() == u"id")
                    ids << a.value().toString();
        }
    }
    if (index < 0 || index >= ids.size())
        return {};
    QXmlStreamReader rels(entries.value(QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!rels.atEnd()) {
        rels.readNext();
        if (rels.isStartElement() && rels.name() == u"Relationship" &&
            rels.attributes().value("Id") == ids[index]) {
            QString target = rels.attributes().value("Target").toString();
            return target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
        }
    }
    return {};
}

} // namespace

bool SplitCellAddress(const QString &address, int *column, int *row)
{
    int c = 0;
    qsizetype i = 0;
    const QString a = address.toUpper();
    while (i < a.size() && a[i] >= u'A' && a[i] <= u'Z')
        c = c * 26 + (a[i++].unicode() - u'A' + 1);
    bool ok = false;
    const int r = a.mid(i).toInt(&ok);
    if (c == 0 || !ok || r < 1)
        return false;
    *column = c;
    *row = r;
    return true;
}

QString CellAddress(int column, int row)
{
    QString letters;
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row);
}

std::optional<XlsxSheet> ReadXlsxSheet(const QByteArray &data, int index, QString *error)
{
    QHash<QString, QByteArray> entries;
    if (!ReadZipEntries(data, &entries, error))
        return std::nullopt;
    const QString path = SheetPath(entries, index);
    if (path.isEmpty() || !entries.contains(path)) {
        if (error)
            *error = QStringLiteral("the workbook has no worksheet %1").arg(index + 1);
        return std::nullopt;
    }
    const QStringList strings = SharedStrings(entries.value(QStringLiteral("xl/sharedStrings.xml")));
    const QStringList styles = StyleFormats(entries.value(QStringLiteral("xl/styles.xml")));

    XlsxSheet sheet;
    QXmlStreamReader r(entries.value(path));
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"oddFooter") {
            const QString footer = r.readElementText();
            const qsizetype centre = footer.indexOf(QStringLiteral("&C"));
            if (centre >= 0) {
                QString rest = footer.mid(centre + 2);
                const qsizetype right = rest.indexOf(QStringLiteral("&R"));
                sheet.centreFooter_ = right >= 0 ? rest.left(right) : rest;
            }
            continue;
        }
        if (!r.isStartElement() || r.name() != u"c")
            continue;
        const QString address = r.attributes().value("r").toString();
        const QString type = r.attributes().value("t").toString();
        XlsxCell cell;
        const int style = r.attributes().value("s").toInt();
        cell.numberFormat = styles.value(style, QStringLiteral("General"));
        QString value;
        bool hasValue = false;
        while (!(r.isEndElement() && r.name() == u"c") && !r.atEnd()) {
            r.readNext();
            if (!r.isStartElement())
                continue;
            if (r.name() == u"f") {
                cell.formula = r.readElementText();
            } else if (r.name() == u"v") {
                value = r.readElementText();
                hasValue = true;
            } else if (r.name() == u"is") {
                // An inline string: its text runs.
                QString text;
                while (!(r.isEndElement() && r.name() == u"is") && !r.atEnd()) {
                    r.readNext();
                    if (r.isStartElement() && r.name() == u"t")
                        text += r.readElementText();
                }
                value = text;
                hasValue = true;
            }
        }
        cell.hasCachedValue = hasValue;
        if (!hasValue) {
            cell.type = XlsxCell::Type::Empty;
        } else if (type == u"s") {
            cell.type = XlsxCell::Type::Text;
            cell.text = strings.value(value.toInt());
        } else if (type == u"inlineStr" || type == u"str") {
            cell.type = XlsxCell::Type::Text;
            cell.text = value;
        } else if (type == u"b") {
            cell.type = XlsxCell::Type::Boolean;
            cell.text = value;
            cell.number = value.toDouble();
        } else if (type == u"e") {
            cell.type = XlsxCell::Type::Error;
            cell.text = value;
        } else {
            cell.type = XlsxCell::Type::Number;
            cell.text = value;
            cell.number = value.toDouble();
        }
        sheet.cells_.insert(address.toUpper(), cell);
    }
    if (r.hasError()) {
        if (error)
            *error = QStringLiteral("damaged worksheet: %1").arg(r.errorString());
        return std::nullopt;
    }
    return sheet;
}

std::optional<XlsxSheet> ReadXlsxFile(const QString &path, int index, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return ReadXlsxSheet(file.readAll(), index, error);
}
