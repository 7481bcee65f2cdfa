// Display's control window in the test process, on a real database and a
// real settings file: the auction list, the display block loaded and saved
// (and merged with what the main program saved meanwhile), the standard
// values, the background and colour choices, the poll illustration, the help
// texts and the exit.

#include "tests/display/DisplayTestSupport.h"
#include "tests/support/ShownNames.h"
#include "tests/support/WidgetTestSupport.h"
#include "display/Colours.h"
#include "display/frmInfo.h"
#include "display/frmStart.h"
#include "shared/ui/ProgramEnd.h"

#include "platform/core/ProgramFolder.h"
#include "shared/data/modCheckVersions.h"
#include "shared/data/modFilSparning.h"
#include "shared/core/modLang.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QtEndian>
#include <QtTest>

using display::frmStart;

namespace {

// Reads the whole file at path; an unopenable or missing file gives an empty array, so
// before-and-after comparisons still run.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads two bytes at offset as a little-endian signed 16-bit number, the form the settings file's
// short number fields take in the checks below.
qint16 Int16At(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<qint16>(bytes.constData() + offset);
}

// Takes width bytes from offset; the result is shorter when the file ends before offset plus
// width.
QByteArray TextAt(const QByteArray &bytes, int offset, int width)
{
    return bytes.mid(offset, width);
}

// Pads with spaces up to width, or cuts to width, the fixed-width form text fields have in the
// file: Padded("20", 10) gives "20" followed by eight spaces.
QByteArray Padded(const QByteArray &text, int width)
{
    return text.leftJustified(width, ' ', true);
}

// A display block as Display itself would have saved it.
SettingsRecord SavedBlock()
{
    // Every display field gets a value the tests then look for in the controls; the poll interval
    // 2500 is also the interval Timer2 is expected to run at after the load.
    SettingsRecord r;
    r.LanguageIndex = 1;
    r.DisplayPollInterval = "2500";
    r.DisplayAverageCount = "10";
    r.DisplayRollingText = "Välkommen till auktionen";
    r.DisplayRollingSpeed = 12;
    r.DisplayUseRollingText = 1;
    r.DisplayNormalColor = "255";
    r.DisplayHighlightColor = "65280";
    r.DisplayBackground = "Granit";
    r.DisplayBackgroundColor = "8421504";
    r.DisplayInfoText = "Visning kl 10";
    r.DisplayUseInfoText = 0;
    r.DisplayListSpeed = 7;
    r.DisplayListInfoText = "Tack för i dag";
    r.DisplayUseListInfoText = 0;
    return r;
}

} // namespace

// Each test opens the control window through open() in a fresh environment built by init and
// dropped by cleanup; message boxes are recorded instead of shown, and program ends are recorded
// instead of ending the test process.
class ControlWindowTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env_;
    QList<ShownMessage> messages_;
    // The reply every recorded message box gets; init resets it to No, and the exit test sets it
    // per data row before clicking.
    QMessageBox::StandardButton answer_ = QMessageBox::No;
    // Exit codes handed to the program end handler, in order, so a test can see that and how the
    // program would have ended.
    QList<int> programEnds_;
    // A QPointer, so it turns null once cleanup's deleteLater has destroyed the window, and the
    // later delete then does nothing.
    QPointer<frmStart> window_;

    // The file the tests read back byte by byte; it lies in the same folder WriteSettingsFile is
    // given.
    QString settingsFile() const { return env_->databaseFolder() + QStringLiteral("/auktion.sav"); }

    // Writes `record` as the settings file (all 99 fields, as the main program
    // does), loads it as Display does and opens the control window.
    frmStart *open(const SettingsRecord &record, qint16 language = 1)
    {
        WriteSettingsFile(env_->databaseFolder(), record);
        // Display loads only the short record length; the fields beyond it are left to the main
        // program, as the "last fields" row of savesMergeWithTheOtherProgram checks.
        if (!LoadSettings(kSettingsRecordLengthShort))
            return nullptr;
        // The language argument, not the record's LanguageIndex, picks the translations loaded
        // next; helpTexts passes 2 this way.
        gblLanguageIndex = language;
        LoadTranslations();
        window_ = new frmStart;
        // On a failed load it returns null so the caller's QVERIFY fails; the window stays in
        // window_ for cleanup to delete.
        if (!window_->Form_Load())
            return nullptr;
        window_->show();
        return window_;
    }

private Q_SLOTS:
    // Runs before every test: a fresh upgraded database with three auctions whose dates are out of
    // name order, so the newest-first sort can be told apart from an alphabetical one.
    void init()
    {
        env_ = std::make_unique<TestEnvironment>();
        QVERIFY(env_->openUpgradedDatabase());
        InsertAuction(QStringLiteral("Vårauktion"), QStringLiteral("2024-04-01"));
        InsertAuction(QStringLiteral("Höstauktion"), QStringLiteral("2024-10-01"));
        InsertAuction(QStringLiteral("Julauktion"), QStringLiteral("2023-12-01"));
        messages_.clear();
        programEnds_.clear();
        // Reset here so a Yes set by one data row of the exit test does not answer the next test's
        // messages.
        answer_ = QMessageBox::No;
        RecordMessages(messages_, answer_);
        SetProgramEndHandler([this](int code) { programEnds_ << code; });
        // Translation is switched on before any window loads, so Form_Load translates its texts.
        gblTranslationRule = TranslationRule::CompanionProgram;
        gblTranslationOn = true;
    }

    void cleanup()
    {
        // Every top-level window, including the control window and any info window, is queued for
        // deletion and destroyed by the processEvents call that follows, before the next test
        // starts.
        for (QWidget *window : QApplication::topLevelWidgets())
            window->deleteLater();
        QCoreApplication::processEvents();
        delete window_;
        // The handlers are cleared before the environment goes, so nothing recorded after this
        // test lands in members of a finished test.
        SetProgramEndHandler({});
        SetMessageHook({});
        env_.reset();
    }

    // The list of auctions shows the ring of Å and the dots of Ä and Ö.
    void auctionNamesSeenWhole()
    {
        // Names beginning with Å and Ö, whose marks sit highest, are added to the three from init.
        InsertAuction(QStringLiteral("Åsunda vårauktion"), QStringLiteral("2023-05-01"));
        InsertAuction(QStringLiteral("Ödeshögs höstauktion"), QStringLiteral("2023-09-01"));
        frmStart *w = open(SavedBlock());
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Gives one line for each list entry whose marks are cut; the joined list is printed if
        // the check fails.
        const QStringList cut = MarksCutIn(w->lstGammalAuktion);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    }

    void auctionsNewestFirstAndTheNewestChosen()
    {
        frmStart *w = open(SavedBlock());
        QVERIFY(w);
        QCOMPARE(w->lstGammalAuktion->count(), 3);
        // Dates 2024-10-01, 2024-04-01 and 2023-12-01 put Höstauktion first and Julauktion last.
        QCOMPARE(w->lstGammalAuktion->item(0)->text(), QStringLiteral("Höstauktion"));
        QCOMPARE(w->lstGammalAuktion->item(2)->text(), QStringLiteral("Julauktion"));
        // The chosen auction is the first, newest row.
        QCOMPARE(w->ChosenAuction(), QStringLiteral("Höstauktion"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Klubbix - Display"));
        QVERIFY(messages_.isEmpty());
        // Every start button works but the hidden "släpande".
        QVERIFY(w->Command1->isEnabled());
        QVERIFY(w->Command21->isEnabled());
        QVERIFY(!w->Command4->isVisibleTo(w));
    }

    void noAuctionEndsTheProgram()
    {
        // All auctions are removed before Form_Load, so the load finds an empty list.
        ExecOrFail(QStringLiteral("DELETE FROM auktion"));
        WriteSettingsFile(env_->databaseFolder(), SavedBlock());
        QVERIFY(LoadSettings(kSettingsRecordLengthShort));
        window_ = new frmStart;
        // The load refuses and ends the program with code 1 after one information message; the
        // window is never shown.
        QVERIFY(!window_->Form_Load());
        QCOMPARE(messages_.size(), 1);
        QCOMPARE(messages_[0].icon, QMessageBox::Information);
        QCOMPARE(messages_[0].text, QStringLiteral("Det finns för tillfället inga auktioner i databasen. Skapa en "
                                                   "auktion i Klubbix och försök igen."));
        QCOMPARE(programEnds_, QList<int>{1});
    }

    void storedBlockFillsTheControlsAndIsWrittenBackUnchanged()
    {
        SettingsRecord record = SavedBlock();
        // A field outside the display block is set too, so the byte comparison also covers the
        // rest of the record.
        record.CompanyName = "Huset";
        WriteSettingsFile(env_->databaseFolder(), record);
        // The record is written once here to take the reference bytes; open writes the same record
        // again before loading.
        const QByteArray before = FileBytes(settingsFile());
        frmStart *w = open(record);
        QVERIFY(w);
        QCOMPARE(w->tboxPoll->text(), QStringLiteral("2500"));
        QCOMPARE(w->tboxAntalObjekt->text(), QStringLiteral("10"));
        QCOMPARE(w->txtLCDText->toPlainText(), QStringLiteral("Välkommen till auktionen"));
        QCOMPARE(w->Slider1->value(), 12);
        QVERIFY(w->Check1->isChecked());
        QCOMPARE(w->Text1->BackColor(), 255);
        QCOMPARE(w->Text2->BackColor(), 65280);
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("Granit"));
        QCOMPARE(w->Text3->BackColor(), 8421504);
        QCOMPARE(w->tboxInformationstext->toPlainText(), QStringLiteral("Visning kl 10"));
        QVERIFY(!w->Check2->isChecked());
        QCOMPARE(w->Slider2->value(), 7);
        QCOMPARE(w->Text4->toPlainText(), QStringLiteral("Tack för i dag"));
        QVERIFY(!w->Check3->isChecked());
        // A stored picture name is no choice from the list: the colour
        // button stays until an entry is clicked.
        QVERIFY(w->Command8->isEnabled());
        QVERIFY(w->Text3->isVisible());
        // The write at the end of the load changes nothing.
        QCOMPARE(FileBytes(settingsFile()), before);
        // The illustration timer takes its interval from the stored poll field.
        QCOMPARE(w->Timer2->interval(), 2500);
    }

    void unsavedBlockOpensEmptyAndStandardValuesAreSaved()
    {
        // Only the language is set; the display fields keep SettingsRecord's defaults, which
        // Display loads as an unsaved block.
        SettingsRecord record;
        record.LanguageIndex = 1;
        frmStart *w = open(record);
        QVERIFY(w);
        // Taken after open, so this captures the file as it stands after the load's own write.
        const QByteArray before = FileBytes(settingsFile());
        QCOMPARE(w->tboxPoll->text(), QString());
        QCOMPARE(w->tboxAntalObjekt->text(), QString());
        QCOMPARE(w->txtLCDText->toPlainText(), QString());
        // The unsaved block empties the boxes and the first slider, then the load stops at the
        // first colour.
        QCOMPARE(w->Slider1->value(), 0);
        QVERIFY(!w->Check1->isChecked());
        // The load stopped at the first colour: the rest keeps its design.
        QCOMPARE(w->Text2->BackColor(), display::kYellow);
        QCOMPARE(w->Text3->BackColor(), display::kDarkBlue);
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("Bakgrundsfärg"));
        // List speed and both info checks also keep their design values, since the load stopped
        // before them.
        QCOMPARE(w->Slider2->value(), 15);
        QVERIFY(w->Check2->isChecked());
        QVERIFY(w->Check3->isChecked());
        QCOMPARE(FileBytes(settingsFile()), before);
        QVERIFY(messages_.isEmpty());

        // List speed, Slider3 and an over-long rolling text are changed before the standard
        // values, to show which of them the standard values reset.
        w->Slider2->setValue(3);
        w->Slider3->setValue(2);
        w->txtLCDText->setPlainText(QStringLiteral("x").repeated(3001));
        w->Command10->click();
        QCOMPARE(w->Slider2->value(), 3); // standard values leave the list speed
        // Slider3 returns to 15, while the 3001-character rolling text stays as typed.
        QCOMPARE(w->Slider3->value(), 15);
        QCOMPARE(w->txtLCDText->toPlainText().size(), 3001);
        // A text longer than its field is refused, never cut.
        w->Command15->click();
        QCOMPARE(messages_.size(), 1);
        QCOMPARE(messages_[0].text, QStringLiteral("Texten är för lång för fältet Rullande text (högst 3000 tecken)."));
        // The refused save leaves the file byte for byte as it was.
        QCOMPARE(FileBytes(settingsFile()), before);
        messages_.clear();
        // Exactly 3000 characters fit the rolling text field.
        w->txtLCDText->setPlainText(QStringLiteral("x").repeated(3000));
        w->Command15->click();
        QVERIFY(messages_.isEmpty());

        // The block read back: poll 4000 and average 20 from the standard values, rolling speed
        // 15, rolling text off, the colour and background fields, empty info text, info text on,
        // list speed 3 kept from the slider, list info text on.
        const QByteArray bytes = FileBytes(settingsFile());
        QCOMPARE(TextAt(bytes, 2157, 10), Padded("4000", 10));
        QCOMPARE(TextAt(bytes, 2167, 10), Padded("20", 10));
        QCOMPARE(TextAt(bytes, 2177, 3000), QByteArray(3000, 'x'));
        QCOMPARE(Int16At(bytes, 5177), qint16(15));
        QCOMPARE(Int16At(bytes, 5179), qint16(0));
        QCOMPARE(TextAt(bytes, 5181, 100), Padded("16777215", 100));
        QCOMPARE(TextAt(bytes, 5281, 100), Padded("65535", 100));
        // The background name takes one byte for ä in the file, as the expected bytes show.
        QCOMPARE(TextAt(bytes, 5381, 100), Padded("Bakgrundsf\xE4rg", 100));
        QCOMPARE(TextAt(bytes, 5481, 100), Padded("12582912", 100));
        QCOMPARE(TextAt(bytes, 5581, 3000), Padded("", 3000));
        QCOMPARE(Int16At(bytes, 8581), qint16(1));
        QCOMPARE(Int16At(bytes, 8583), qint16(3));
        QCOMPARE(Int16At(bytes, 11585), qint16(1));
        // Nothing outside the block moved.
        QCOMPARE(bytes.left(2157), before.left(2157));
        QCOMPARE(bytes.mid(11587), before.mid(11587));
    }

    // A damaged block: the load stops at the first field that does not load.
    void damagedFieldStopsTheLoad_data()
    {
        // Field numbers pick which field the test damages: 40 normal colour, 43 background colour,
        // 45 use info text, 46 list speed; the flags tell whether the earlier fields still loaded.
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("text1Loaded");
        QTest::addColumn<bool>("backgroundLoaded");
        // When the normal colour fails, neither it nor the later background name loads.
        QTest::newRow("normal colour no number") << 40 << false << false;
        // With field 43 bad, the earlier normal colour and background name (fields 40 to 42)
        // loaded before the load stopped.
        QTest::newRow("background colour no number") << 43 << true << true;
        QTest::newRow("list speed 0") << 46 << true << true;
        QTest::newRow("check value 3") << 45 << true << true;
    }
    void damagedFieldStopsTheLoad()
    {
        QFETCH(int, field);
        QFETCH(bool, text1Loaded);
        QFETCH(bool, backgroundLoaded);
        SettingsRecord record = SavedBlock();
        // Only one field is damaged per row; the rest keeps SavedBlock's values.
        if (field == 40)
            record.DisplayNormalColor = "röd";
        if (field == 43)
            record.DisplayBackgroundColor = "12x";
        if (field == 46)
            record.DisplayListSpeed = 0;
        if (field == 45)
            record.DisplayUseInfoText = 3;
        WriteSettingsFile(env_->databaseFolder(), record);
        const QByteArray before = FileBytes(settingsFile());
        frmStart *w = open(record);
        QVERIFY(w);
        QCOMPARE(w->Text1->BackColor() == 255, text1Loaded);
        QCOMPARE(w->Combo1->currentText() == QStringLiteral("Granit"), backgroundLoaded);
        // The list information text comes after every damaged field, so no row loads it.
        QCOMPARE(w->Text4->toPlainText(), QString()); // the last text never loaded
        // A stopped load writes nothing different to the file and shows no message.
        QCOMPARE(FileBytes(settingsFile()), before);
        QVERIFY(messages_.isEmpty());
    }

    // Each program's save keeps what the other saved in between.
    void savesMergeWithTheOtherProgram_data()
    {
        // One row per direction of the merge, plus the fields past the short record length.
        QTest::addColumn<QString>("situation");
        QTest::newRow("field 13 of the main program survives a Display save") << "receipt copies";
        QTest::newRow("Display's block survives the main program's save") << "display block";
        QTest::newRow("fields 98 and 99 are never touched by Display") << "last fields";
    }
    void savesMergeWithTheOtherProgram()
    {
        QFETCH(QString, situation);
        SettingsRecord record = SavedBlock();
        // Fields of the main program outside the display block, set so a careless save would show
        // in them.
        record.ReceiptCopies = "1";
        record.UseMinimumCommission = -1;
        record.MinimumCommission = "150";
        frmStart *w = open(record);
        QVERIFY(w);
        // The main program's copy, read at its start.
        const SettingsRecord mainCopy = DecodeSettingsRecord(FileBytes(settingsFile()));

        // The main program writes ReceiptCopies 3 after Display has loaded; Display then saves a
        // new poll value. Both values in the file afterwards show the save merged Display's block
        // into the file as it stood on disk, rather than writing back the record it loaded.
        if (situation == QLatin1String("receipt copies")) {
            SettingsRecord changed = mainCopy;
            changed.ReceiptCopies = "3";
            WriteSettingsFile(env_->databaseFolder(), changed);
            w->tboxPoll->setText(QStringLiteral("3000"));
            w->Command15->click();
            const SettingsRecord after = DecodeSettingsRecord(FileBytes(settingsFile()));
            QCOMPARE(after.ReceiptCopies, QStringLiteral("3"));
            QCOMPARE(after.DisplayPollInterval, QStringLiteral("3000"));
        } else if (situation == QLatin1String("display block")) {
            // The main program, a process of its own, has read its copy; then
            // Display saves, then the main program saves a change of its own.
            QProcess main;
            const QString go = env_->root() + QStringLiteral("/go");
            // The test expects this handshake from the probe: it prints "ready" once it has read
            // its copy, waits until the go file exists, then saves ReceiptCopies 2 and prints
            // "saved".
            main.start(QStringLiteral(KLUBBIX_PROBE), {QStringLiteral("settings"), QString::number(kSettingsRecordLength),
                                                      QStringLiteral("ReceiptCopies"), QStringLiteral("2"), go});
            QVERIFY(main.waitForReadyRead(20000));
            QCOMPARE(main.readLine().trimmed(), QByteArray("ready"));
            w->tboxPoll->setText(QStringLiteral("3000"));
            w->Command15->click();
            // Creating the empty go file lets the waiting probe save, after Display's save has
            // already gone to disk.
            QFile(go).open(QIODevice::WriteOnly);
            QVERIFY(main.waitForFinished(20000));
            QCOMPARE(main.readAll().trimmed(), QByteArray("saved"));
            const SettingsRecord after = DecodeSettingsRecord(FileBytes(settingsFile()));
            QCOMPARE(after.DisplayPollInterval, QStringLiteral("3000"));
            // The probe's own change and Display's poll value both survive, so the main program's
            // save kept Display's block.
            QCOMPARE(after.ReceiptCopies, QStringLiteral("2"));
        } else {
            // The bytes from the short record length to the end, fields 98 and 99 per the row
            // name; the size check shows the file holds the full record.
            const QByteArray tail = FileBytes(settingsFile()).mid(kSettingsRecordLengthShort);
            QCOMPARE(tail.size(), kSettingsRecordLength - kSettingsRecordLengthShort);
            // Standard values, the save button and the Save menu entry all leave those bytes as
            // they were.
            w->Command10->click();
            w->Command15->click();
            w->mnuSave->trigger();
            QCOMPARE(FileBytes(settingsFile()).mid(kSettingsRecordLengthShort), tail);
        }
        QVERIFY(messages_.isEmpty());
    }

    // Each box is stored as typed or refused with its name; read back, it
    // shows what it accepted.
    void boxesAreStoredAsTypedOrRefused_data()
    {
        // Each row names a box by object name, what is typed, what the box then holds, and the
        // refusal message, or an empty one when the save goes through.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");   // what the box holds after typing
        QTest::addColumn<QString>("message"); // empty: stored
        QTest::newRow("rolling text too long") << "txtLCDText" << QString(3001, u'r') << QString(3001, u'r')
                                               << "Texten är för lång för fältet Rullande text (högst 3000 tecken).";
        QTest::newRow("rolling text whole") << "txtLCDText" << QString(3000, u'r') << QString(3000, u'r') << "";
        // The saved text must fit a single-byte code page: € in the last row is kept, while Ł and
        // the emoji here are refused by name.
        QTest::newRow("information text outside the code page")
            << "tboxInformationstext" << "Visning i Łódź" << "Visning i Łódź"
            << "Tecknet \"Ł\" i fältet Informations text kan inte sparas.";
        QTest::newRow("list text with an emoji")
            << "Text4" << "Tack 🙂" << "Tack 🙂" << "Tecknet \"🙂\" i fältet Informations text (Lista) kan inte sparas.";
        // The picture box holds at most 100 characters, so 120 typed become 100.
        QTest::newRow("picture name too long") << "Combo1" << QString(120, u'b') << QString(100, u'b') << "";
        // Three blanks are stored, but read back as an empty box (see the trimmed comparison at
        // the end).
        QTest::newRow("average count, blanks") << "tboxAntalObjekt" << "   " << "   " << "";
        QTest::newRow("euro sign kept") << "tboxInformationstext" << "Pris i €" << "Pris i €" << "";
    }
    void boxesAreStoredAsTypedOrRefused()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        frmStart *w = open(SavedBlock());
        QVERIFY(w);
        const QByteArray before = FileBytes(settingsFile());
        // The box is found by its object name, which must match the data column.
        QWidget *target = w->findChild<QWidget *>(box);
        QVERIFY(target);
        // Line edits and combo boxes give their text; any other widget is taken to be a
        // QPlainTextEdit.
        const auto textOf = [](QWidget *widget) {
            if (auto *line = qobject_cast<QLineEdit *>(widget))
                return line->text();
            if (auto *combo = qobject_cast<QComboBox *>(widget))
                return combo->currentText();
            return qobject_cast<QPlainTextEdit *>(widget)->toPlainText();
        };
        if (auto *line = qobject_cast<QLineEdit *>(target))
            line->setText(typed);
        else if (auto *combo = qobject_cast<QComboBox *>(target)) {
            // The combo's name is typed key by key into its own line edit, as a user would.
            combo->lineEdit()->clear();
            QTest::keyClicks(combo->lineEdit(), typed);
        } else {
            qobject_cast<QPlainTextEdit *>(target)->setPlainText(typed);
        }
        QCOMPARE(textOf(target), shown);
        w->Command15->click();
        // A refused save shows exactly one message and leaves the file untouched.
        if (!message.isEmpty()) {
            QCOMPARE(messages_.size(), 1);
            QCOMPARE(messages_[0].text, message);
            QCOMPARE(FileBytes(settingsFile()), before);
            return;
        }
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.value(0).text));
        // The first window is deleted before reopening, so findChild on the second window cannot
        // find a box of the first.
        delete window_;
        frmStart *again = open(DecodeSettingsRecord(FileBytes(settingsFile())));
        QVERIFY(again);
        // Text fields are space-padded in the file, so outer blanks do not come back: three blanks
        // read back as an empty box.
        QCOMPARE(textOf(again->findChild<QWidget *>(box)), shown.trimmed());
    }

    void exitAsksAndNoWritesNothing_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("reply");
        QTest::addColumn<bool>("saved");
        // Both answers end the program; only Yes writes the changed poll value.
        QTest::newRow("No") << QMessageBox::No << false;
        QTest::newRow("Yes") << QMessageBox::Yes << true;
    }
    void exitAsksAndNoWritesNothing()
    {
        QFETCH(QMessageBox::StandardButton, reply);
        QFETCH(bool, saved);
        frmStart *w = open(SavedBlock());
        QVERIFY(w);
        const QByteArray before = FileBytes(settingsFile());
        // An unsaved change, so the answer decides whether the file shows 1234 or keeps 2500.
        w->tboxPoll->setText(QStringLiteral("1234"));
        answer_ = reply;
        w->Command2->click();
        QCOMPARE(messages_.size(), 1);
        QCOMPARE(messages_[0].text, QStringLiteral("Vill du spara inställningarna?"));
        // The question offers Yes and No with no title.
        QCOMPARE(messages_[0].buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(messages_[0].title, QString());
        // The program ends with code 0 whether the answer was Yes or No.
        QCOMPARE(programEnds_, QList<int>{0});
        const SettingsRecord after = DecodeSettingsRecord(FileBytes(settingsFile()));
        QCOMPARE(after.DisplayPollInterval, saved ? QStringLiteral("1234") : QStringLiteral("2500"));
        // With No, the whole file stays byte for byte as it was.
        if (!saved)
            QCOMPARE(FileBytes(settingsFile()), before);
    }

    void ctrlQEndsTheProgram()
    {
        frmStart *w = open(SavedBlock());
        QVERIFY(w);
        QCOMPARE(w->mnuStang->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
        // The Close menu entry takes the same path as the exit button: one question (answered No
        // from init), then an end with code 0.
        w->mnuStang->trigger();
        QCOMPARE(programEnds_, QList<int>{0});
        QCOMPARE(messages_.size(), 1);
    }

    void pollBoxSetsTheIllustrationTimer_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("running");
        QTest::addColumn<int>("interval");
        QTest::newRow("1000") << "1000" << true << 1000;
        // "12,5" gives 12: only the whole part before the comma is used.
        QTest::newRow("decimal comma") << "12,5" << true << 12;
        // Zero or a negative number stops the timer and leaves its interval at the loaded 2500.
        QTest::newRow("0 stops it") << "0" << false << 2500;
        QTest::newRow("-5 stops it") << "-5" << false << 2500;
        // Text that is no number, or an empty box, leaves the timer running at 2500.
        QTest::newRow("abc changes nothing") << "abc" << true << 2500;
        QTest::newRow("empty changes nothing") << "" << true << 2500;
    }
    void pollBoxSetsTheIllustrationTimer()
    {
        QFETCH(QString, typed);
        QFETCH(bool, running);
        QFETCH(int, interval);
        frmStart *w = open(SavedBlock());
        QVERIFY(w);
        QVERIFY(w->Timer2->isActive());
        // Clearing first sends an empty text, which by the last row changes nothing.
        w->tboxPoll->clear();
        QTest::keyClicks(w->tboxPoll, typed);
        QCOMPARE(w->Timer2->isActive(), running);
        QCOMPARE(w->Timer2->interval(), interval);
        // At most four characters are typed.
        w->tboxPoll->clear();
        QTest::keyClicks(w->tboxPoll, QStringLiteral("123456"));
        // The box takes four characters at most: "123456" leaves "1234" and an interval of 1234.
        QCOMPARE(w->tboxPoll->text(), QStringLiteral("1234"));
        QCOMPARE(w->Timer2->interval(), 1234);
        QVERIFY(w->Timer2->isActive());
    }

    // One run of the dot: along the line, lighting the monitors in turn,
    // then back to rest with the run timer off.
    void illustrationRunLightsTheMonitorsInTurn()
    {
        frmStart *w = open(SavedBlock());
        QVERIFY(w);
        // Both timers are stopped so only the direct Timer1_Timer calls below move the dot; the
        // loop never returns to the event loop, so the restarted Timer1 never fires on its own.
        w->Timer1->stop();
        w->Timer2->stop();
        // Each monitor's entry stays -1 until the tick at which its lit picture first shows.
        QList<int> firstLit; // tick at which each monitor lit
        QLabel *lit[3] = {w->Picture1y, w->Picture2y, w->Picture3y};
        for (int i = 0; i < 3; ++i)
            firstLit << -1;
        w->Timer1->start();
        int tick = 0;
        // The loop ends when a tick stops Timer1, which marks the end of the run, or after 60
        // ticks as a guard.
        for (; tick < 60 && w->Timer1->isActive(); ++tick) {
            w->Timer1_Timer();
            for (int i = 0; i < 3; ++i)
                if (firstLit[i] < 0 && lit[i]->isVisible())
                    firstLit[i] = tick;
        }
        QVERIFY(!w->Timer1->isActive());
        // The first monitor lights after tick 0, and each later one at a later tick than the one
        // before.
        QVERIFY(firstLit[0] > 0 && firstLit[0] < firstLit[1] && firstLit[1] < firstLit[2]);
        for (QLabel *monitor : {w->Picture1b, w->Picture2b, w->Picture3b})
            QVERIFY(monitor->isVisible());
        for (QLabel *monitor : lit)
            QVERIFY(!monitor->isVisible());
        // The dot and Picture4 are back at these rest positions, with Picture4 hidden.
        QCOMPARE(w->picture1Left(), 5820);
        QCOMPARE(w->picture4Left(), 7080);
        QVERIFY(!w->Picture4->isVisible());
    }

    void backgroundChoiceShowsAndHidesTheColourButton()
    {
        frmStart *w = open(SavedBlock());
        QVERIFY(w);
        const int granit = w->Combo1->findText(QStringLiteral("Granit"));
        const int colour = w->Combo1->findText(QStringLiteral("Bakgrundsfärg"));
        // Eleven entries, with the colour choice last at index 10.
        QCOMPARE(w->Combo1->count(), 11);
        QCOMPARE(colour, 10);
        w->Combo1->setCurrentIndex(granit);
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so
        // the test emits it to run the window's handler.
        Q_EMIT w->Combo1->activated(granit);
        // A picture choice disables the colour button and hides the colour box; choosing the
        // colour entry again brings both back.
        QVERIFY(!w->Command8->isEnabled());
        QVERIFY(!w->Text3->isVisible());
        w->Combo1->setCurrentIndex(colour);
        Q_EMIT w->Combo1->activated(colour);
        QVERIFY(w->Command8->isEnabled());
        QVERIFY(w->Text3->isVisible());
        // A typed name is stored as typed.
        w->Combo1->setEditText(QStringLiteral("../Eget"));
        w->Command15->click();
        QCOMPARE(DecodeSettingsRecord(FileBytes(settingsFile())).DisplayBackground, QStringLiteral("../Eget"));
    }

    void colourDialogSetsTheBoxAndCancelChangesNothing_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("OK") << true;
        QTest::newRow("cancel") << false;
    }
    void colourDialogSetsTheBoxAndCancelChangesNothing()
    {
        QFETCH(bool, accept);
        frmStart *w = open(SavedBlock());
        QVERIFY(w);
        // The colour dialog runs modally inside the click below, so the answer to it is arranged
        // first and applied to the active modal widget once it shows.
        WhenShown([] { return qobject_cast<QWidget *>(QApplication::activeModalWidget()); },
                  [accept](QWidget *shown) {
                      auto *dialog = qobject_cast<QColorDialog *>(shown);
                      QVERIFY(dialog);
                      dialog->setCurrentColor(QColor(0x10, 0x20, 0x30));
                      accept ? dialog->accept() : dialog->reject();
                  });
        w->Command7->click();
        // The box stores red + 256 × green + 65536 × blue: 16 + 8192 + 3145728 = 3153936 on OK;
        // cancel keeps SavedBlock's 65280.
        QCOMPARE(w->Text2->BackColor(), accept ? 0x10 + 256 * 0x20 + 65536 * 0x30 : 65280);
        QVERIFY(messages_.isEmpty());
    }

    // The help texts: translated, but for the picture and movie texts.
    void helpTexts_data()
    {
        // With language 2 the help texts are English, except the picture and movie texts, which
        // stay Swedish; titles vary per text and some are empty.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("startsWith");
        QTest::addColumn<QString>("title");
        QTest::newRow("poll") << "Picture6" << "Enter how often the program checks" << "Info";
        QTest::newRow("average") << "Picture5" << "To compute the average time" << "Info";
        QTest::newRow("information text") << "Picture9" << "The text can only be shown" << "Info";
        QTest::newRow("list information text") << "Picture11" << "The text can only be shown" << "";
        QTest::newRow("list speed") << "Picture10" << "Here you set the interval" << "";
        QTest::newRow("background") << "Command3" << "To make a background of your own" << "Info";
        QTest::newRow("tips") << "Label10" << "Look in the file Tips.html" << "Tipps";
        QTest::newRow("about") << "Label16" << "Klubbix - Display ver " << "About...";
        QTest::newRow("pictures stay Swedish") << "Picture7" << "För att kunna använda bilder måste" << "";
        QTest::newRow("movies stay Swedish") << "Picture8" << "För att kunna använda filmer måste" << "";
    }
    void helpTexts()
    {
        QFETCH(QString, control);
        QFETCH(QString, startsWith);
        QFETCH(QString, title);
        frmStart *w = open(SavedBlock(), 2);
        QVERIFY(w);
        auto *clickable = w->findChild<QWidget *>(control);
        QVERIFY2(clickable, qPrintable(control));
        // Each help text opens on a mouse click on its picture, button or label, as one recorded
        // information message.
        QTest::mouseClick(clickable, Qt::LeftButton);
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_[0].text.startsWith(startsWith), qPrintable(messages_[0].text));
        QCOMPARE(messages_[0].title, title);
        QCOMPARE(messages_[0].icon, QMessageBox::Information);
        if (control == QLatin1String("Label16"))
            QVERIFY(messages_[0].text.endsWith(ProgramVersionText()));
        if (control == QLatin1String("Picture7")) {
            const QStringList lines = messages_[0].text.split(u'\n');
            QCOMPARE(lines.size(), 7);
            // The first line names the img folder under the program folder.
            QVERIFY(lines[0].contains(ProgramFolder() + QStringLiteral("/img)")));
            QVERIFY(lines[0].endsWith(QStringLiteral("ersätta tecknet \",\" med tecknet \"_\". ")));
            QCOMPARE(lines[3], QStringLiteral("och bilden till objektet \"12,1\" måste heta \"00012_1.gif\" "));
            QCOMPARE(lines[6], QStringLiteral("Observera att den totala längden på bildnamnet ej får överstiga 7 tecken. "));
        }
        // The window itself is in English.
        QCOMPARE(w->Command10->text(), QStringLiteral("Use standard values"));
    }

    void informationWindowOpensAndCloses()
    {
        frmStart *w = open(SavedBlock());
        QVERIFY(w);
        QTest::mouseClick(w->Label8, Qt::LeftButton);
        auto *info = w->findChild<display::frmInfo *>();
        QVERIFY(info);
        QVERIFY(info->isVisible());
        // The info window opens as a non-modal child of the control window.
        QVERIFY(!info->isModal());
        QCOMPARE(info->windowTitle(), QStringLiteral("Info"));
        // Closing may delete the window, so a QPointer tells whether it is gone or just hidden.
        QPointer<display::frmInfo> guard(info);
        info->Command1->click();
        QCoreApplication::processEvents();
        QVERIFY(!guard || !guard->isVisible());
    }

    void linkLabelsLightUnderTheMouse()
    {
        frmStart *w = open(SavedBlock());
        QVERIFY(w);
        QTest::mouseMove(w->Label10);
        // A move event is sent straight to the label so its handler runs at a known point inside
        // it.
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w->Label10, &move);
        // The label under the mouse lights yellow while the other link label keeps its 0x8080FF
        // colour.
        QCOMPARE(w->Label10->palette().color(QPalette::WindowText), display::ColorFromNumber(display::kYellow));
        QCOMPARE(w->Label8->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0xFF));
        // A move over the left panel returns Label10 to the unlit colour.
        QCoreApplication::sendEvent(w->LeftPanel, &move);
        QCOMPARE(w->Label10->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0xFF));
    }

    void screenshot()
    {
        frmStart *w = open(SavedBlock());
        QVERIFY(w);
        // Pictures are saved only when DISPLAY_SCREENSHOT names a folder; otherwise the test only
        // checks that the window is visible.
        const QString out = qEnvironmentVariable("DISPLAY_SCREENSHOT");
        if (!out.isEmpty()) {
            w->grab().save(out + QStringLiteral("/control.png"));
            w->SSTab1->setCurrentIndex(1);
            w->grab().save(out + QStringLiteral("/control_list.png"));
            // Calls the click handler directly to open the info window before grabbing it.
            w->Label8_Click();
            w->findChild<display::frmInfo *>()->grab().save(out + QStringLiteral("/info.png"));
        }
        QVERIFY(w->isVisible());
    }
};

// Creates the application and runs each private slot as a test, with init before and cleanup after
// each one.
QTEST_MAIN(ControlWindowTest)
#include "test_control_window.moc"
