#pragma once
// Fills a workbook template (.xlsx) on a fresh copy in memory: the template
// file itself is only read. Values go into the first worksheet (text, number,
// a date as a date serial, a formula with its cached result); whole rows can
// be inserted, and everything below them moves down as a spreadsheet moves
// it: rows and cells, references in formulas (CellReferences.h), merged
// cells, the dimension, defined names such as the print area, conditional
// formats, data validations, hyperlinks, comments and drawing anchors.
//
// The template's own formulas lose their cached results when it is read, so
// that they are computed again when the filled copy is opened or converted.
// What cannot be moved safely (a table, a pivot table or a chart below the
// inserted rows) is refused, and a refused or failed step leaves nothing to
// write.

#include "platform/documents/WrappedText.h"

#include <QByteArray>
#include <QDate>
#include <QDomDocument>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class XlsxTemplate
{
public:
    // Reads the template; nullopt with the reason in *error when the file is
    // missing, unreadable or no workbook with a worksheet.
    static std::optional<XlsxTemplate> ReadFile(const QString &path, QString *error);
    static std::optional<XlsxTemplate> Read(const QByteArray &xlsx, QString *error);

    // Cells of the first worksheet by address ("B12"). A cell keeps the
    // template's look (its style); a new cell takes its row's or column's.
    // An empty text leaves the cell empty. Characters XML cannot hold are
    // dropped from texts and formulas (XmlText.h); a text longer than a cell
    // holds is cut (CellText.h). A text in a cell that
    // wraps raises its row to what the text needs in the cell's font and
    // column (WrappedText.h); no row is ever made lower.
    void setText(const QString &address, const QString &text);
    void setNumber(const QString &address, double value);
    // The date as a date serial: the cell's own date format shows it.
    void setDate(const QString &address, const QDate &date);
    void setFormula(const QString &address, const QString &formula, double cached);

    // Inserts `count` whole rows before row `row` (1-based). The new rows take
    // the look of the row above them. False with the reason when something
    // below cannot be moved; the copy is then unchanged.
    bool insertRows(int row, int count, QString *error);

    // The filled workbook.
    QByteArray finish(QString *error) const;

    // The first worksheet's name as the workbook gives it.
    QString sheetName() const { return sheetName_; }

private:
    XlsxTemplate() = default;
    bool load(const QByteArray &xlsx, QString *error);
    QDomElement cell(const QString &address);
    QDomElement rowElement(int row, bool create);
    void clearCell(QDomElement &cell);
    QString relatedPart(const QString &part, const QString &typeSuffix) const;
    QStringList relatedParts(const QString &part, const QString &typeSuffix) const;
    void unshareFormulas();
    void dropCachedResults();
    void dropCalcChain();
    void readStyles();
    void fitRow(const QDomElement &cell, const QString &text);

    QHash<QString, QByteArray> entries_;
    QStringList order_;
    QString sheetPath_;
    QString sheetName_;
    int sheetIndex_ = 0;
    QDomDocument sheet_;
    QDomDocument workbook_;
    QHash<QString, QDomDocument> changed_; // other parts rewritten, by path
    // The cell styles (by the index cells name) as far as wrapping goes:
    // whether the style wraps, and its font.
    struct WrapLook
    {
        bool wrap = false;
        int font = 0;
    };
    QList<WrapLook> looks_;
    QList<CellFont> fonts_; // the first is the workbook's default font
};
