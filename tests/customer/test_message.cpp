// The message editor: tags around the selection by button and by Ctrl+B /
// Ctrl+I, removal of exactly the formatting tags, links, and the preview
// that follows every key and prints.

#include "tests/customer/CustomerWindowFixture.h"

#include "customer/frmHyperLink.h"
#include "platform/core/Cp1252.h"
#include "platform/ui/PagePrinter.h"
#include "tests/support/PdfReadBack.h"
#include "tests/support/ProgramState.h"
#include "tests/support/TestProgramFolder.h"

#include <QPrinter>
#include <QTextBrowser>

using customer::frmHyperLink;
using customer::frmRedigeraKund;

class MessageTest : public QObject
{
    Q_OBJECT

    CustomerWindowFixture f;

    // Writes a mail signature, stores customer 7 with an e-mail address, opens him and switches to
    // tab index 1. Returns null when the load does not end in Show.
    frmRedigeraKund *open()
    {
        SettingsRecord settings;
        settings.MailSignature = QStringLiteral("Auktionshuset");
        f.writeSettings(settings);
        AddCustomer(7, {{"epost", "anna@berg.se"}});
        if (f.open({"7"}) != frmRedigeraKund::LoadResult::Show)
            return nullptr;
        f.window->SSTab1->setCurrentIndex(1);
        return f.window.get();
    }

    // Sets the text and selects `length` characters from `start`.
    static void setText(frmRedigeraKund *w, const QString &text, int start, int length)
    {
        w->txtMessage->setPlainText(text);
        // The anchor is set at `start` first, and the second setPosition keeps it, so a `length`
        // of 0 leaves only a caret.
        QTextCursor cursor = w->txtMessage->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        w->txtMessage->setTextCursor(cursor);
    }

    static QString selection(frmRedigeraKund *w)
    {
        // selectedText marks line breaks with the Unicode paragraph separator. Turning it back
        // into '\n' lets selections over several lines be compared with plain strings.
        return w->txtMessage->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n');
    }

    static QString previewFile()
    {
        QFile file(frmRedigeraKund::PreviewFilePath());
        return file.open(QIODevice::ReadOnly) ? FromCp1252(file.readAll()) : QStringLiteral("<none>");
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(f.setUp());
    }
    void cleanup() { f.tearDown(); }

    void startsWithSignatureAndPreview()
    {
        frmRedigeraKund *w = open();
        QVERIFY(w);
        // The message starts with two empty lines and then the signature. The preview already
        // holds it, with each line break written as <br>.
        QCOMPARE(w->txtMessage->toPlainText(), QStringLiteral("\n\nAuktionshuset"));
        QVERIFY(w->Command6->isEnabled());
        QVERIFY(previewFile().contains(QStringLiteral("<br><br>Auktionshuset")));
        // The preview browser stays hidden until it is asked for.
        QVERIFY(!w->WebBrowser1->isVisible());
    }

    void tagsAroundTheSelection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("selected");
        // "Hej <b>på</b> dig": the selection grows from 2 characters to the 9 of "<b>på</b>" and
        // still starts at 4.
        QTest::newRow("bold word") << "Hej på dig" << 4 << 2 << false << "Hej <b>på</b> dig" << "<b>på</b>";
        QTest::newRow("italic word") << "Hej på dig" << 4 << 2 << true << "Hej <i>på</i> dig" << "<i>på</i>";
        // With nothing selected, an empty tag pair is put at the caret and then selected.
        QTest::newRow("nothing selected") << "Hej" << 3 << 0 << false << "Hej<b></b>" << "<b></b>";
        // A selection over a line break gets one pair of tags around both lines.
        QTest::newRow("over a line break") << "ab\ncd" << 1 << 3 << true << "a<i>b\nc</i>d" << "<i>b\nc</i>";
    }
    void tagsAroundTheSelection()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(bool, italic);
        QFETCH(QString, after);
        QFETCH(QString, selected);
        frmRedigeraKund *w = open();
        QVERIFY(w);
        // Each row runs twice, first through the buttons (Command8 for italic, Command9 for bold)
        // and then through the menu actions. The text and selection are reset before each way.
        for (int way = 0; way < 2; ++way) {
            setText(w, text, start, length);
            if (way == 0)
                (italic ? w->Command8 : w->Command9)->click();
            else
                (italic ? w->mnuItalic : w->mnuBold)->trigger();
            QCOMPARE(w->txtMessage->toPlainText(), after);
            QCOMPARE(selection(w), selected);
            QCOMPARE(w->txtMessage->textCursor().selectionStart(), start);
            // Each change writes the preview file anew, so the tag must appear there as well.
            QVERIFY(previewFile().contains(italic ? QStringLiteral("<i>") : QStringLiteral("<b>")));
        }
    }

    void shortcutsWorkFromTheMessageBox()
    {
        frmRedigeraKund *w = open();
        QVERIFY(w);
        w->show();
        // The window must be active for the shortcut keys to reach the message box.
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->txtMessage->setFocus();
        setText(w, QStringLiteral("ett två"), 4, 3);
        QTest::keyClick(w->txtMessage, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(w->txtMessage->toPlainText(), QStringLiteral("ett <b>två</b>"));
        QTest::keyClick(w->txtMessage, Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(w->txtMessage->toPlainText(), QStringLiteral("ett <i><b>två</b></i>"));
        QCOMPARE(selection(w), QStringLiteral("<i><b>två</b></i>"));
    }

    void removeFormatTakesExactlyItsTags()
    {
        frmRedigeraKund *w = open();
        QVERIFY(w);
        w->txtMessage->setPlainText(
            QStringLiteral("<b>Fet</b> <i>kursiv</i><br>\nrad <B>stor</B> <a href=\"http://x\">länk</a> <bra>"));
        // Only lowercase <b>, </b>, <i>, </i> and <br> are removed, and "<br>\n" keeps its line
        // break. <B>, the link and "<bra>", which merely starts like <br>, all stay.
        w->Command4->click();
        QCOMPARE(w->txtMessage->toPlainText(),
                 QStringLiteral("Fet kursiv\nrad <B>stor</B> <a href=\"http://x\">länk</a> <bra>"));
    }

    void linkAtTheCaretOrInPlaceOfTheSelection()
    {
        frmRedigeraKund *w = open();
        QVERIFY(w);
        // The caret is at 3 with nothing selected.
        setText(w, QStringLiteral("Se här"), 3, 0);
        {
            // Each dialog lives in its own block so it is destroyed before the next text is set.
            frmHyperLink dialog(w);
            QCOMPARE(dialog.tboxUrlText->text(), QStringLiteral("UnNamed"));
            QCOMPARE(dialog.tboxUrl->text(), QStringLiteral("http://"));
            dialog.Command1->click();
        }
        QCOMPARE(w->txtMessage->toPlainText(), QStringLiteral("Se <a href=\"http://\">UnNamed</a>här"));
        // Afterwards the first seven characters of the link, "<a href", are selected.
        QCOMPARE(selection(w), QStringLiteral("<a href"));
        QVERIFY(previewFile().contains(QStringLiteral("UnNamed")));

        // The three selected characters "här" are replaced by the link, not used as its text.
        setText(w, QStringLiteral("Se här"), 3, 3);
        {
            frmHyperLink dialog(w);
            dialog.tboxUrlText->setText(QStringLiteral("katalogen"));
            dialog.tboxUrl->setText(QStringLiteral("https://auktion.se/k"));
            dialog.Command1->click();
        }
        QCOMPARE(w->txtMessage->toPlainText(), QStringLiteral("Se <a href=\"https://auktion.se/k\">katalogen</a>"));

        const QString before = w->txtMessage->toPlainText();
        {
            frmHyperLink dialog(w);
            // Command2 closes the dialog and leaves the message unchanged.
            dialog.Command2->click();
        }
        QCOMPARE(w->txtMessage->toPlainText(), before);
    }

    void previewFollowsEveryKeyAndPrints()
    {
        frmRedigeraKund *w = open();
        QVERIFY(w);
        w->txtMessage->clear();
        // Clearing the message disables Command6, and a single key enables it again.
        QVERIFY(!w->Command6->isEnabled());
        QTest::keyClick(w->txtMessage, Qt::Key_A);
        QVERIFY(w->Command6->isEnabled());
        QTest::keyClicks(w->txtMessage, QStringLiteral("å"));
        QTest::keyClick(w->txtMessage, Qt::Key_Return);
        QTest::keyClicks(w->txtMessage, QStringLiteral("<b>x</b>"));
        // In the preview file, å is written as &aring;, Return as <br>, and typed tags pass
        // through unchanged.
        QVERIFY2(previewFile().contains(QStringLiteral("a&aring;<br><b>x</b>")), qPrintable(previewFile()));
        QCOMPARE(w->WebBrowser1->toPlainText().trimmed(), QStringLiteral("aå\nx"));

        // Label30 toggles the preview and its own caption. While the preview is shown, the browser
        // takes exactly the message box's place.
        w->Label30_Click();
        QVERIFY(w->WebBrowser1->isVisibleTo(w));
        QCOMPARE(w->Label30->text(), QStringLiteral("Dölj förhandsvisning"));
        QCOMPARE(w->WebBrowser1->geometry(), w->txtMessage->geometry());
        w->Label30_Click();
        QVERIFY(!w->WebBrowser1->isVisibleTo(w));
        QCOMPARE(w->Label30->text(), QStringLiteral("Förhandsvisa >>"));

        const QString pdfFile = f.env->root() + QStringLiteral("/message.pdf");
        // The printer dialog is replaced by one that prints to a PDF file and reports acceptance.
        // It is reset to {} right after the click so the hook does not stay set.
        SetPrinterDialog([&](QPrinter &printer, QWidget *) {
            pdf::PrintToPdf(printer, pdfFile);
            return true;
        });
        w->Command6->click();
        SetPrinterDialog({});
        // The message, then the page number the print adds at the foot.
        QStringList printed = pdf::TextLines(pdfFile, 1);
        for (QString &line : printed)
            line = line.trimmed();
        QCOMPARE(printed, QStringList({"aå", "x", "1"}));
        QVERIFY(f.messages.isEmpty());
    }

    void emptyMessageDisablesPrinting()
    {
        frmRedigeraKund *w = open();
        QVERIFY(w);
        w->txtMessage->selectAll();
        // Deleting all text with a key, rather than clear(), also disables printing.
        QTest::keyClick(w->txtMessage, Qt::Key_Delete);
        QVERIFY(!w->Command6->isEnabled());
    }
};

QTEST_MAIN(MessageTest)
#include "test_message.moc"
