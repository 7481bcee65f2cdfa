// Office letters: the address block in place of the marker in .docx and
// .xlsx copies, the choice of kind by the template path, and the panel of
// the customer window with its new copy per letter and the desktop opener.

#include "tests/customer/CustomerWindowFixture.h"

#include "customer/OfficeLetter.h"
#include "platform/documents/XlsxBook.h"
#include "platform/documents/XlsxReader.h"
#include "platform/documents/ZipEntries.h"
#include "tests/support/DesktopRecorder.h"
#include "tests/support/FileProbes.h"
#include "tests/support/PackageXml.h"
#include "tests/support/ProgramState.h"

#include <QComboBox>
#include <QDomDocument>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>

using customer::frmRedigeraKund;

namespace {

// Six address lines used by the fill tests. The second holds <, & and >, so both writers must
// escape them, and the text read back must still equal the original.
const QStringList kLines{"Att: Inköp", "Bröderna <A&B>", "Eva Ek", "Storgatan 1", "123 45 Ort", "Sverige"};

// Builds a minimal .docx package: the given paragraphs inside a w:document body, zipped with a
// bare [Content_Types].xml entry. It is enough for FillWordLetter to find word/document.xml and
// for Paragraphs to read it back.
QByteArray Docx(const QByteArray &body)
{
    const QByteArray document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
        + body + "</w:body></w:document>";
    QString error;
    const QByteArray zip = WriteZipEntries({{QStringLiteral("[Content_Types].xml"), QByteArray("<Types/>")},
                                            {QStringLiteral("word/document.xml"), document}},
                                           &error);
    return zip;
}

// The text of each paragraph of a .docx, and whether its first run is bold.
QList<QPair<QString, bool>> Paragraphs(const QByteArray &docx)
{
    QHash<QString, QByteArray> entries;
    QString error;
    // A zip or XML that cannot be read gives an empty list, so the caller's QCOMPARE fails with a
    // visible difference rather than crashing.
    if (!ReadZipEntries(docx, &entries, &error))
        return {};
    QDomDocument doc;
    if (!doc.setContent(entries.value(QStringLiteral("word/document.xml"))))
        return {};
    QList<QPair<QString, bool>> out;
    const QDomNodeList paragraphs = doc.elementsByTagName(QStringLiteral("w:p"));
    for (int i = 0; i < paragraphs.size(); ++i) {
        const QDomElement p = paragraphs.at(i).toElement();
        QString text;
        const QDomNodeList texts = p.elementsByTagName(QStringLiteral("w:t"));
        for (int j = 0; j < texts.size(); ++j)
            text += texts.at(j).toElement().text();
        // The bold flag is true when a w:b element lies anywhere in the paragraph, not only in its
        // first run. The w:t texts are joined in document order, so a marker split over runs reads
        // back as one text.
        out.append({text, !p.elementsByTagName(QStringLiteral("w:b")).isEmpty()});
    }
    return out;
}

// A one-sheet workbook with "Brev" at (0,0), which reads back as A1, and the given text at (1,1),
// which reads back as B2. A test can then check that a fill changes the marker cell and leaves the
// other cell alone.
QByteArray Xlsx(const QString &b2)
{
    XlsxBook book;
    book.text(0, 0, QStringLiteral("Brev"));
    book.text(1, 1, b2);
    QString error;
    return book.finish(&error);
}

} // namespace

class OfficeTest : public QObject
{
    Q_OBJECT

    CustomerWindowFixture f;
    // Stands in for the program folder: useFolder points the program at it for one test and is
    // reset in cleanup, so both the templates and the TempOffice copies land here.
    QTemporaryDir folder;
    std::unique_ptr<TemporaryProgramFolder> useFolder;
    // Its opened list collects, in order, the URLs the window hands to the desktop; init clears it
    // so each test counts only its own.
    DesktopRecorder desktop{{QStringLiteral("file")}};

    // The files the desktop was asked to open, in order.
    QStringList opened() const
    {
        QStringList files;
        for (const QUrl &url : desktop.opened)
            files << url.toLocalFile();
        return files;
    }

private Q_SLOTS:
    // Each row pairs a template path with whether customer::IsWordTemplate is expected to report
    // the .docx kind. The rows vary the letter case and put a folder named like a .doc file in
    // front of an .xlsx file.
    void kindByPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("word");
        QTest::newRow("docx") << "/p/OfficeA.docx" << true;
        QTest::newRow("capitals") << "/p/OFFICEA.DOC" << false;
        QTest::newRow("folder x.doc") << "/p/x.doc/OfficeE.xlsx" << true;
        QTest::newRow("xlsx") << "/p/OfficeE.xlsx" << false;
    }
    void kindByPath()
    {
        QFETCH(QString, path);
        QFETCH(bool, word);
        QCOMPARE(customer::IsWordTemplate(path), word);
    }

    // The marker split over two runs, text around it, and characters that
    // XML must escape in the customer's texts.
    void wordLetter()
    {
        // The marker is split between two runs: "DoNotRemove" ends the bold run after "Till: " and
        // "ThisAddresslineJustMoveIt!" starts the next run. The fill must therefore match across
        // runs.
        const QByteArray docx =
            Docx("<w:p><w:r><w:t>Före</w:t></w:r></w:p>"
                 "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">Till: DoNotRemove</w:t></w:r>"
                 "<w:r><w:t>ThisAddresslineJustMoveIt!</w:t></w:r></w:p>"
                 "<w:p><w:r><w:t>Efter</w:t></w:r></w:p>");
        QString error;
        const std::optional<QByteArray> filled = customer::FillWordLetter(docx, kLines, &error);
        QVERIFY2(filled, qPrintable(error));
        const QList<QPair<QString, bool>> paragraphs = Paragraphs(*filled);
        // The first address line takes the marker's place after "Till: ". Each further line gets a
        // paragraph of its own with the same bold formatting, and the "!" after the marker stays
        // behind the last line as "Sverige!". The paragraphs before and after are untouched.
        const QList<QPair<QString, bool>> expected{{"Före", false},
                                                   {"Till: Att: Inköp", true},
                                                   {"Bröderna <A&B>", true},
                                                   {"Eva Ek", true},
                                                   {"Storgatan 1", true},
                                                   {"123 45 Ort", true},
                                                   {"Sverige!", true},
                                                   {"Efter", false}};
        QCOMPARE(paragraphs, expected);
    }

    void workbookLetter()
    {
        QString error;
        // Here the marker is written in lower case and the fill still finds it. B2 keeps "Adress:
        // " followed by the six lines joined by line feeds in that one cell.
        const std::optional<QByteArray> filled =
            customer::FillWorkbookLetter(Xlsx("Adress: donotremovethisaddresslinejustmoveit"), kLines, &error);
        QVERIFY2(filled, qPrintable(error));
        const std::optional<XlsxSheet> sheet = ReadXlsxSheet(*filled);
        QVERIFY(sheet);
        QCOMPARE(sheet->cell("B2").text, QStringLiteral("Adress: ") + kLines.join(u'\n'));
        // A1 is checked to show that cells other than the marker's keep their text.
        QCOMPARE(sheet->cell("A1").text, QStringLiteral("Brev"));
    }

    // An address pasted into the register with control characters and a
    // surrogate half: both kinds of letter stay well-formed and read back
    // without them (tab and line breaks kept).
    void controlCharactersInTheAddress()
    {
        const QStringList pasted{QStringLiteral("Att:\u0001 Inköp"), QStringLiteral("Firma\u000B\tAB"),
                                 QStringLiteral("Eva\u001F Ek"), QStringLiteral("Gata 1") + QChar(0xD800),
                                 QStringLiteral("123\u0002 45 Ort"), QStringLiteral("Sverige") + QChar(0xFFFF)};
        // After the fill, each disallowed character is gone, the tab in "Firma\tAB" remains, and
        // every other character is unchanged.
        const QStringList kept{"Att: Inköp", "Firma\tAB", "Eva Ek", "Gata 1", "123 45 Ort", "Sverige"};
        QString error;
        const std::optional<QByteArray> word = customer::FillWordLetter(
            Docx("<w:p><w:r><w:t>DoNotRemoveThisAddresslineJustMoveIt</w:t></w:r></w:p>"), pasted, &error);
        QVERIFY2(word, qPrintable(error));
        // MalformedXmlParts lists the package parts that fail to parse, so an empty list means
        // every part came out well-formed.
        QCOMPARE(MalformedXmlParts(*word), QStringList());
        QStringList texts;
        for (const auto &paragraph : Paragraphs(*word))
            texts << paragraph.first;
        QCOMPARE(texts, kept);

        const std::optional<QByteArray> book =
            customer::FillWorkbookLetter(Xlsx("DoNotRemoveThisAddresslineJustMoveIt"), pasted, &error);
        QVERIFY2(book, qPrintable(error));
        QCOMPARE(MalformedXmlParts(*book), QStringList());
        const std::optional<XlsxSheet> sheet = ReadXlsxSheet(*book);
        QVERIFY(sheet);
        // In the workbook the same cleaned lines meet in B2 joined by line feeds, and those line
        // feeds survive the cleaning.
        QCOMPARE(sheet->cell("B2").text, kept.join(u'\n'));
    }

    void refused()
    {
        QString error;
        // A template without the marker is refused, and the error text names the marker, so the
        // user learns what the template lacks.
        QVERIFY(!customer::FillWordLetter(Docx("<w:p><w:r><w:t>Hej</w:t></w:r></w:p>"), kLines, &error));
        QVERIFY(error.contains(QLatin1String(customer::kAddressMarker)));
        error.clear();
        QVERIFY(!customer::FillWorkbookLetter(Xlsx(QStringLiteral("Hej")), kLines, &error));
        QVERIFY(error.contains(QLatin1String(customer::kAddressMarker)));
        error.clear();
        // Bytes that are not a zip at all are refused with some error text; only its presence is
        // checked.
        QVERIFY(!customer::FillWordLetter(QByteArray("not a zip"), kLines, &error));
        QVERIFY(!error.isEmpty());
    }

    void init()
    {
        QVERIFY(f.setUp());
        QVERIFY(folder.isValid());
        // From here on the program folder is the temporary one, so the templates written by the
        // tests and the copies made from them share a directory.
        useFolder = std::make_unique<TemporaryProgramFolder>(folder.path());
        desktop.opened.clear();
        SettingsRecord settings;
        // The name and the path end in blanks; the panel test expects caption and tooltip without
        // them.
        settings.OfficeTemplateNameA = QStringLiteral("Brev  ");
        settings.OfficeTemplatePathA = folder.path() + QStringLiteral("/OfficeA.docx  ");
        // Template C gets a one-character name and no path, and template B gets neither, which
        // gives the placeholder caption.
        settings.OfficeTemplateNameC = QStringLiteral("X");
        settings.OfficeTemplateNameE = QStringLiteral("Lista");
        settings.OfficeTemplatePathE = folder.path() + QStringLiteral("/OfficeE.xlsx");
        // Template J points at a file that no test writes; letters() uses it for the
        // missing-template message.
        settings.OfficeTemplatePathJ = folder.path() + QStringLiteral("/saknas.xlsx");
        f.writeSettings(settings);
        // Customer 7 is the one panel() and letters() open.
        AddCustomer(7);
    }
    void cleanup()
    {
        f.tearDown();
        useFolder.reset();
    }

    void panel()
    {
        // Option[0] is template A and is checked when the window opens. Its caption and tooltip
        // show the name and path with the trailing blanks removed.
        QCOMPARE(f.open({"7"}), frmRedigeraKund::LoadResult::Show);
        frmRedigeraKund *w = f.window.get();
        QVERIFY(w->Option[0]->isChecked());
        QCOMPARE(w->Option[0]->text(), QStringLiteral("A. Brev"));
        QCOMPARE(w->Option[0]->toolTip(), folder.path() + QStringLiteral("/OfficeA.docx"));
        QCOMPARE(w->Option[4]->text(), QStringLiteral("E. Lista"));
        QVERIFY(!w->Option[0]->font().italic());
        // A template without a name says so, in italics; a name of one
        // character is a caption of its own.
        QCOMPARE(w->Option[1]->text(), QStringLiteral("B. < Ingen text assossierad med denna fil >"));
        QVERIFY(w->Option[1]->font().italic());
        QCOMPARE(w->Option[2]->text(), QStringLiteral("C. X"));
        QVERIFY(!w->Option[2]->font().italic());
        w->show();
        // The Office panel starts hidden. Label38_Click toggles it, and LabCloseOffice_Click hides
        // it when it is open.
        QVERIFY(!w->PicOfficeFunctions->isVisible());
        w->Label38_Click();
        QVERIFY(w->PicOfficeFunctions->isVisible());
        // "Starta" and "Stäng" stand apart.
        QVERIFY(w->LabStartaOfficeFunction->geometry().right() + 12 < w->LabCloseOffice->geometry().left());
        w->Label38_Click();
        QVERIFY(!w->PicOfficeFunctions->isVisible());
        w->Label38_Click();
        w->LabCloseOffice_Click();
        QVERIFY(!w->PicOfficeFunctions->isVisible());
    }

    // Each letter its own copy in the program folder, opened with the
    // desktop; the template stays as it was. An empty company keeps its line.
    void letters()
    {
        const QByteArray word = Docx("<w:p><w:r><w:t>DoNotRemoveThisAddresslineJustMoveIt</w:t></w:r></w:p>");
        const QByteArray book = Xlsx(QStringLiteral("DoNotRemoveThisAddresslineJustMoveIt"));
        // Only templates A and E are written as files; A is checked when the window opens, so the
        // first clicks use the .docx one.
        for (const auto &[name, data] : {std::pair{"/OfficeA.docx", word}, std::pair{"/OfficeE.xlsx", book}}) {
            QFile file(folder.path() + QString::fromLatin1(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(data);
        }
        QCOMPARE(f.open({"7"}), frmRedigeraKund::LoadResult::Show);
        frmRedigeraKund *w = f.window.get();
        // The company box is left empty on purpose, to show that its line stays in the letter as
        // an empty line.
        w->tboxAttension->setText(QStringLiteral("Att"));
        w->tboxFöretag->clear();
        w->tboxFörnamn->setText(QStringLiteral("Eva"));
        w->tboxEfternamn->setText(QStringLiteral("Ek"));
        w->tboxAdress->setPlainText(QStringLiteral("Gata 1\nLgh 2"));
        w->tboxPostnr->setText(QStringLiteral("123"));
        w->tboxOrt->setText(QStringLiteral("Ort"));
        w->tboxCountry->setEditText(QStringLiteral("Norge"));

        // Two starts with the same template give two separate copies, numbered 1 and 2, and both
        // are handed to the desktop.
        w->LabStartaOfficeFunction_Click();
        w->LabStartaOfficeFunction_Click();
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messageTexts().join(u'|')));
        const QStringList words{folder.path() + QStringLiteral("/TempOffice-1.docx"),
                                folder.path() + QStringLiteral("/TempOffice-2.docx")};
        QCOMPARE(opened(), words);
        // The customer's address: readable by the user alone.
        for (const QString &letter : words)
            QCOMPARE(FileMode(letter), 0600u);
        QFile first(words[0]);
        QVERIFY(first.open(QIODevice::ReadOnly));
        QStringList texts;
        for (const auto &paragraph : Paragraphs(first.readAll()))
            texts << paragraph.first;
        // Line order in the letter: attention, company (empty here), first and last name, the
        // address split at its line feed, postal code and town joined by a blank, then country.
        QCOMPARE(texts, QStringList({"Att", "", "Eva Ek", "Gata 1", "Lgh 2", "123 Ort", "Norge"}));
        QFile original(folder.path() + QStringLiteral("/OfficeA.docx"));
        QVERIFY(original.open(QIODevice::ReadOnly));
        // The template file itself still holds exactly the bytes written before the letters were
        // made.
        QCOMPARE(original.readAll(), word);

        // Option[4] is template E. Its copy is numbered from 1 again because it has the .xlsx
        // extension, and B2 holds the same seven lines.
        w->Option[4]->setChecked(true);
        w->LabStartaOfficeFunction_Click();
        QCOMPARE(opened().size(), 3);
        QCOMPARE(opened().last(), folder.path() + QStringLiteral("/TempOffice-1.xlsx"));
        const std::optional<XlsxSheet> sheet = ReadXlsxFile(opened().last());
        QVERIFY(sheet);
        QCOMPARE(sheet->cell("B2").text, QStringLiteral("Att\n\nEva Ek\nGata 1\nLgh 2\n123 Ort\nNorge"));

        // A missing template: its own message, nothing written or opened.
        w->Option[9]->setChecked(true);
        // Template J's file does not exist. The click gives exactly one message naming
        // saknas.xlsx, and the desktop is asked to open nothing new.
        w->LabStartaOfficeFunction_Click();
        QCOMPARE(opened().size(), 3);
        QCOMPARE(f.messages.size(), 1);
        QVERIFY(f.messages.first().text.contains(QStringLiteral("saknas.xlsx")));
    }
};

QTEST_MAIN(OfficeTest)
#include "test_office.moc"
