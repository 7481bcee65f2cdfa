/*
 * Tests how the language table in lang.sav is read and used. A loaded file is split into lines and
 * cells, and a text is looked up by its first cell and answered from the column of the chosen
 * language. The same file gives the language names and picks the catalogue for Qt's own texts.
 * Every case runs against a temporary program folder, and init clears the file, the copied
 * catalogue and the global switch, index, table and rule, so each case starts with translation
 * off. The last group runs TranslateForm over a window holding one control of each kind and checks
 * which texts, fonts and colours it changes and which it leaves as designed.
 */
#include "platform/core/Cp1252.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/QtTranslations.h"
#include "shared/ui/TranslateForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Entries with blanks round cells, a duplicate source text, an empty cell, a
// short line, a line of twelve cells followed by one more entry, and
// Windows-1252 letters (å = E5, € = 80) read from raw bytes.
const QByteArray kTable =
    "Klubbix spr\xE5kfil\r\n"
    "Svenska#*# English #*#Deutsch\r\n"
    "Spara#*#Save#*#Speichern\r\n"
    "  St\xE4ng  #*#  Close #*#Schlie\xDF" "en\r\n"
    "Spara#*#Save again#*#Nochmal\r\n"
    "Tom#*##*#Leer\r\n"
    "Kort\r\n"
    "Tolv#*#1#*#2#*#3#*#4#*#5#*#6#*#7#*#8#*#9#*#10#*#elva\r\n"
    "Efter#*#After\r\n"
    "\xD6ppna#*#Open \xE5\x80\r\n"
    "Moms:#*#VAT:#*#MwSt:\r\n"
    "Arkiv#*#File\r\n"
    "Avsluta#*#Exit\r\n"
    "Kunder#*#Customers\r\n"
    "Ny kund#*#New customer\r\n"
    "Objekt#*#Objects\r\n"
    "Bild#*#Picture\r\n"
    "Inst\xE4llningar#*#Settings\r\n"
    "Betald#*#Paid\r\n"
    "Kontant#*#Cash\r\n"
    "Betalning#*#Payment\r\n"
    "Allm\xE4nt#*#General\r\n"
    "Lista#*#List\r\n"
    "V\xE4lj#*#Choose\r\n"
    "Objektlista#*#Object list\r\n"
    "Rubrik#*#Heading\r\n"
    "Nr#*#No.\r\n";

} // namespace

// The temporary folder lives as long as the test object, so the program folder set in initTestCase
// stays valid for every case.
class LangTest : public QObject
{
    Q_OBJECT
    QTemporaryDir folder_;

    // Replaces lang.sav in the program folder with exactly these bytes; truncating keeps a shorter
    // file from ending in the tail of the previous one.
    void writeLangFile(const QByteArray &bytes)
    {
        QFile file(folder_.path() + "/lang.sav");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    // Writes the file, switches translation on with the given index and reloads; the index is
    // stored as given, so values outside the table's columns reach Translate unchanged.
    void load(const QByteArray &bytes, qint16 language)
    {
        writeLangFile(bytes);
        gblTranslationOn = true;
        gblLanguageIndex = language;
        // Called only after both globals are set, since a load while translation is off leaves the
        // table as it was (see loadWhileOffDoesNothing).
        LoadTranslations();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        // Pointing the program folder at the temporary one makes LoadTranslations,
        // GetLanguageNames and ReadLanguageFile read the file that writeLangFile writes.
        SetProgramFolder(folder_.path());
    }

    void init()
    {
        // Called with an empty name before each case so no Qt catalogue chosen by an earlier case
        // carries over into this one.
        LoadQtTranslations(QString());
        QFile::remove(folder_.path() + "/lang.sav");
        // The copied catalogue is removed too, so rows of qtTextsFollowTheChosenLanguage that run
        // without it really have none.
        QFile::remove(folder_.path() + "/klubbix_qt_sv.qm");
        gblTranslationOn = false;
        gblLanguageIndex = 1;
        gblTranslationTable.clear();
        // Each case starts under the main program's rule; translate switches to the companion
        // rule, and this line puts it back.
        gblTranslationRule = TranslationRule::MainProgram;
    }

    // Each row gives the answer under both rules: the main program falls back to the source text
    // where the chosen cell is empty or missing, the companion gets the empty cell. The cell read
    // is the language minus one, so language 2 reads the English column and language 11 reads the
    // eleventh cell.
    void translate_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mainProgram");
        QTest::addColumn<QString>("companion");

        // The table holds "Spara" twice; "Save" rather than "Save again" shows the first entry
        // wins.
        QTest::newRow("found") << 2 << "Spara" << "Save" << "Save";
        QTest::newRow("third column") << 3 << "Spara" << "Speichern" << "Speichern";
        // The key is the caller's text as given: " Spara" matches no trimmed first cell, so it
        // comes back with its blank.
        QTest::newRow("caller's blank kept") << 2 << " Spara" << " Spara" << " Spara";
        QTest::newRow("letter case differs") << 2 << "spara" << "spara" << "spara";
        // "  Stäng  " in the file is trimmed to match, and "  Close " is trimmed in the answer.
        QTest::newRow("cells trimmed") << 2 << "Stäng" << "Close" << "Close";
        QTest::newRow("empty cell") << 2 << "Tom" << "Tom" << "";
        QTest::newRow("cell after empty one") << 3 << "Tom" << "Leer" << "Leer";
        QTest::newRow("missing cells are empty") << 3 << "Kort" << "Kort" << "";
        QTest::newRow("eleventh cell") << 11 << "Tolv" << "10" << "10";
        QTest::newRow("line after twelve cells") << 2 << "Efter" << "After" << "After";
        // Bytes E5 and 80 read as Windows-1252 must arrive as å and €.
        QTest::newRow("Windows-1252") << 2 << "Öppna" << "Open å€" << "Open å€";
        QTest::newRow("not in table") << 2 << "Okänd" << "Okänd" << "Okänd";
        // Language 1 is the source column itself, answered trimmed.
        QTest::newRow("language 1 gives trimmed source") << 1 << "Stäng" << "Stäng" << "Stäng";
        // Indexes below 1 or above 11 behave like 1: the text is answered from the source column.
        QTest::newRow("language 0 counts as 1") << 0 << "Spara" << "Spara" << "Spara";
        QTest::newRow("language 12 counts as 1") << 12 << "Spara" << "Spara" << "Spara";
        QTest::newRow("negative language counts as 1") << -3 << "Stäng" << "Stäng" << "Stäng";
    }

    void translate()
    {
        QFETCH(int, language);
        QFETCH(QString, text);
        QFETCH(QString, mainProgram);
        QFETCH(QString, companion);

        load(kTable, qint16(language));
        QCOMPARE(Translate(text), mainProgram);
        QCOMPARE(TranslateCompanion(text), companion);
        // Translate follows the rule the program chose at start-up.
        gblTranslationRule = TranslationRule::CompanionProgram;
        // The rule is changed after the load, so Translate must read it on each call rather than
        // at load time.
        QCOMPARE(Translate(text), companion);
    }

    void translateOffReturnsTextUnchanged()
    {
        load(kTable, 2);
        // Switching off after a full load shows both lookups check the switch on each call, not
        // only when loading.
        gblTranslationOn = false;
        QCOMPARE(Translate("Spara"), QString("Spara"));
        QCOMPARE(TranslateCompanion("Tom"), QString("Tom"));
    }

    void loadReadsTheTableShape()
    {
        load(kTable, 2);
        // Every line of kTable ends in CR LF, so counting CR counts its 27 lines.
        const int lines = kTable.count("\r");
        // One row per line (the file ends with CR LF, so one more), the last
        // rows without a line behind them empty.
        QCOMPARE(gblTranslationTable.size(), lines + 1);
        // Row 0 is the first entry after the heading and names lines, so the 25 entries are
        // followed by three empty rows to reach 28.
        QCOMPARE(gblTranslationTable[0][0], QString("Spara"));
        QCOMPARE(gblTranslationTable[1][1], QString("Close"));
        // Row 5 is the twelve-cell "Tolv" line, and index 10 is its eleventh cell.
        QCOMPARE(gblTranslationTable[5][10], QString("10"));
        QCOMPARE(gblTranslationTable.last()[0], QString());
    }

    void loadWhileOffDoesNothing()
    {
        load(kTable, 2);
        const qsizetype rows = gblTranslationTable.size();
        // A different file is written but not loaded while translation is off; the unchanged row
        // count proves the old table stays.
        writeLangFile("x\r\nSvenska\r\nNy#*#New\r\n");
        gblTranslationOn = false;
        LoadTranslations();
        QCOMPARE(gblTranslationTable.size(), rows);
    }

    void loadReplacesTheTable()
    {
        load(kTable, 2);
        // A second load replaces the table rather than merging: "Spara" from the first file no
        // longer translates.
        load("x\r\nSvenska#*#English\r\nNy#*#New\r\n", 2);
        QCOMPARE(Translate("Ny"), QString("New"));
        QCOMPARE(Translate("Spara"), QString("Spara"));
    }

    // The first line is a heading that is skipped, the second holds the language names and entries
    // follow; CR LF, a lone CR and a lone LF all end a line, even mixed in one file.
    void lineEnds_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("spara");
        QTest::addColumn<QStringList>("names");

        const QStringList both{"Svenska", "English"};
        QTest::newRow("CR LF") << QByteArray("H\r\nSvenska#*#English\r\nSpara#*#Save\r\n") << "Save" << both;
        QTest::newRow("CR only") << QByteArray("H\rSvenska#*#English\rSpara#*#Save\r") << "Save" << both;
        QTest::newRow("no line end at the end") << QByteArray("H\r\nSvenska#*#English\r\nSpara#*#Save") << "Save"
                                                << both;
        QTest::newRow("LF only") << QByteArray("H\nSvenska#*#English\nSpara#*#Save\n") << "Save" << both;
        QTest::newRow("mixed") << QByteArray("H\r\nSvenska#*#English\nSpara#*#Save\r\n") << "Save" << both;
        // Heading and names only: the names are read, there are no entries, so "Spara" stays as it
        // is.
        QTest::newRow("two lines") << QByteArray("H\r\nSvenska#*#English\r\n") << "Spara" << both;
        // A single line is only the heading, so there are no names and no entries although it
        // looks like an entry.
        QTest::newRow("one line") << QByteArray("Spara#*#Save") << "Spara" << QStringList();
        // The empty array is still written as an empty file, since load writes whatever it is
        // given.
        QTest::newRow("empty file") << QByteArray() << "Spara" << QStringList();
    }

    void lineEnds()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, spara);
        QFETCH(QStringList, names);

        load(file, 2);
        QCOMPARE(Translate("Spara"), spara);
        QCOMPARE(GetLanguageNames(), names);
    }

    void missingFileLeavesEveryTextUnchanged()
    {
        load(kTable, 2);
        // Removing the file after a good load shows LoadTranslations empties the table instead of
        // keeping the old one.
        QVERIFY(QFile::remove(folder_.path() + "/lang.sav"));
        LoadTranslations();
        QVERIFY(gblTranslationTable.isEmpty());
        QCOMPARE(Translate("Spara"), QString("Spara"));
        QCOMPARE(TranslateCompanion("Spara"), QString("Spara"));
        QCOMPARE(ReadLanguageFile(), QString());
        QCOMPARE(GetLanguageNames(), QStringList());
        QCOMPARE(GetLanguageName(0), QString());
    }

    void unreadableFileLeavesEveryTextUnchanged()
    {
        load(kTable, 2);
        QFile::remove(folder_.path() + "/lang.sav");
        QVERIFY(QDir(folder_.path()).mkdir("lang.sav")); // a folder cannot be read as the file
        // The earlier table must not answer after the open fails either.
        LoadTranslations();
        QVERIFY(QDir(folder_.path()).rmdir("lang.sav"));
        QCOMPARE(Translate("Spara"), QString("Spara"));
    }

    void languageNames()
    {
        // Read from the file on every call, whether translation is on or not.
        writeLangFile(kTable);
        // Names are the cells of the second line left untrimmed, unlike lookup cells; indexes
        // start at 0 and any index outside the list gives an empty string.
        const QStringList names{"Svenska", " English ", "Deutsch"};
        QCOMPARE(GetLanguageNames(), names);
        QCOMPARE(GetLanguageName(0), QString("Svenska"));
        QCOMPARE(GetLanguageName(1), QString(" English "));
        QCOMPARE(GetLanguageName(2), QString("Deutsch"));
        QCOMPARE(GetLanguageName(3), QString());
        QCOMPARE(GetLanguageName(-1), QString());

        // ToCp1252 encodes the text as the file holds it; ReadLanguageFile must give back the
        // whole file decoded, line ends included.
        writeLangFile(ToCp1252(u"Rubrik\r\nSvenska#*#Français\r\n"));
        QCOMPARE(GetLanguageName(1), QString("Français"));
        QCOMPARE(ReadLanguageFile(), QString("Rubrik\r\nSvenska#*#Français\r\n"));
    }

    void qtLanguageCodes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        // Native and English names of a language both map to the Qt code; matching ignores letter
        // case and surrounding blanks, and Norsk maps to nb.
        QTest::newRow("Svenska") << "Svenska" << "sv";
        QTest::newRow("English") << "English" << "en";
        QTest::newRow("Deutsch") << "Deutsch" << "de";
        QTest::newRow("Norsk") << "Norsk" << "nb";
        QTest::newRow("Dansk") << "Dansk" << "da";
        QTest::newRow("Suomi") << "Suomi" << "fi";
        QTest::newRow("Français") << QString::fromUtf8("Français") << "fr";
        QTest::newRow("English name of a language") << "Swedish" << "sv";
        QTest::newRow("case and blanks") << " sVENSKA " << "sv";
        QTest::newRow("unknown") << "Klingonska" << "";
        QTest::newRow("empty") << "" << "";
    }

    void qtLanguageCodes()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QCOMPARE(QtLanguageCode(name), code);
    }

    // Qt's own texts follow the chosen language of lang.sav: the buttons of a
    // question, the file dialog (our own catalogue) and a text box's menu
    // (Debian's). A language Qt has no texts for, or a missing catalogue,
    // leaves them English and nothing fails.
    void qtTextsFollowTheChosenLanguage_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("ownCatalogue");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("lookIn");
        QTest::addColumn<QString>("undo");
        // With this names line, languages 1 to 5 choose Svenska, English, Deutsch, Klingonska and
        // Norsk; only the first four are used.
        const QByteArray names = "Rubrik\r\nSvenska#*#English#*#Deutsch#*#Klingonska#*#Norsk\r\nSpara#*#Save\r\n";
        const QStringList swedish{"Ja", "Nej", "Avbryt"};
        const QStringList english{"Yes", "No", "Cancel"};
        QTest::newRow("Svenska") << names << 1 << true << swedish << QString("Leta i:") << QString::fromUtf8("&Ångra");
        QTest::newRow("English") << names << 2 << true << english << QString("Look in:") << QString("&Undo");
        QTest::newRow("Deutsch, from Debian's own") << names << 3 << true << QStringList{"Ja", "Nein", "Abbrechen"}
                                                    << QString("Suchen in:") << QString::fromUtf8("&Rückgängig");
        QTest::newRow("a language Qt does not know") << names << 4 << true << english << QString("Look in:")
                                                     << QString("&Undo");
        // Without the copied catalogue the buttons and the file dialog stay English while the text
        // box's menu still turns Swedish, so those texts come from separate catalogues.
        QTest::newRow("Svenska without our catalogue") << names << 1 << false << english << QString("Look in:")
                                                       << QString::fromUtf8("&Ångra");
        // A null array skips writing, and init removed lang.sav, so index 2 finds no names and the
        // Swedish texts are expected.
        QTest::newRow("no lang.sav: the programs' own Swedish")
            << QByteArray() << 2 << true << swedish << QString("Leta i:") << QString::fromUtf8("&Ångra");
    }

    void qtTextsFollowTheChosenLanguage()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, language);
        QFETCH(bool, ownCatalogue);
        QFETCH(QStringList, buttons);
        QFETCH(QString, lookIn);
        QFETCH(QString, undo);
        // The catalogue is copied from the build folder into the program folder before the load,
        // where LoadTranslations can find it.
        if (ownCatalogue)
            QVERIFY(QFile::copy(QStringLiteral(KLUBBIX_BUILD_PROGRAM_DIR "/klubbix_qt_sv.qm"),
                                folder_.path() + "/klubbix_qt_sv.qm"));
        // isNull separates the row with no file from any file content; an empty but non-null array
        // would still be written.
        if (file.isNull()) {
            gblTranslationOn = true;
            gblLanguageIndex = qint16(language);
            LoadTranslations();
        } else {
            load(file, qint16(language));
        }
        QCOMPARE(ButtonTexts(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel), buttons);
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), lookIn);
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), undo);

        // Another choice replaces the texts; English brings Qt's own back.
        load("Rubrik\r\nSvenska#*#English\r\n", 2);
        // After reloading with English chosen, the buttons must be back to Qt's own English texts.
        QCOMPARE(ButtonTexts(QMessageBox::Yes | QMessageBox::No), QStringList({"Yes", "No"}));
    }

    void translateFormTranslatesEachControlKind()
    {
        load(kTable, 2);
        // An ordinary window name; frmAddObject is the name that keeps toolbar drop-down entries
        // untranslated.
        Window window("frmTest");
        TranslateForm(&window);

        QCOMPARE(window.windowTitle(), QString("Object list"));
        QCOMPARE(window.button->text(), QString("Save"));
        QCOMPARE(window.button->toolTip(), QString("Close"));
        QCOMPARE(window.label->text(), QString("VAT:"));
        QCOMPARE(window.untranslatedLabel->text(), QString("Okänd")); // blanks go even without a translation
        QCOMPARE(window.picture->toolTip(), QString("Picture"));
        QVERIFY(!window.picture->pixmap().isNull());
        QCOMPARE(window.check->text(), QString("Paid"));
        QCOMPARE(window.check->toolTip(), QString("Cash"));
        QCOMPARE(window.frame->title(), QString("Payment"));
        QCOMPARE(window.option->text(), QString("Cash"));
        QCOMPARE(window.editableCombo->currentText(), QString("Choose"));
        QCOMPARE(window.editableCombo->itemText(0), QString("Spara")); // the list stays as filled
        QCOMPARE(window.listCombo->placeholderText(), QString("Choose"));
        QCOMPARE(window.listCombo->itemText(0), QString("Spara"));
        QCOMPARE(window.fileMenu->title(), QString("File"));
        QCOMPARE(window.exitAction->text(), QString("Exit"));
        QCOMPARE(window.subMenu->title(), QString("Settings"));
        QCOMPARE(window.subAction->text(), QString("General"));
        QCOMPARE(window.popupAction->text(), QString("List"));
        QCOMPARE(window.toolAction->text(), QString("Customers"));
        QCOMPARE(window.toolMenuAction->text(), QString("New customer"));
        QCOMPARE(window.tabs->tabText(0), QString("General"));
        QCOMPARE(window.tabs->tabText(1), QString("Objects"));
        // The window was designed on its second tab; translating it sets the first tab current.
        QCOMPARE(window.tabs->currentIndex(), 0);
        QCOMPARE(window.tabLabel->text(), QString("Heading"));
        QCOMPARE(window.grid->toolTip(), QString("Payment"));
        QCOMPARE(window.grid->textMatrix(0, 0), QString("Nr")); // the header is not translated
        QCOMPARE(window.grid->textMatrix(1, 0), QString("Spara"));
        // Besides texts, TranslateForm sets the grid's fixed-cell colours and the table's header
        // palettes, horizontal and vertical.
        QCOMPARE(window.grid->backColorFixed(), QColor(243, 243, 242));
        QCOMPARE(window.grid->foreColorFixed(), QColor(0, 15, 159));

        QCOMPARE(window.table->toolTip(), QString("Cash"));
        QCOMPARE(window.table->horizontalHeaderItem(0)->text(), QString("Nr"));
        const QPalette header = window.table->horizontalHeader()->palette();
        QCOMPARE(header.color(QPalette::Button), QColor(243, 243, 242));
        QCOMPARE(header.color(QPalette::ButtonText), QColor(0, 15, 159));
        QCOMPARE(window.table->verticalHeader()->palette().color(QPalette::Button), QColor(243, 243, 242));

        // Kinds that are left alone.
        QCOMPARE(window.edit->text(), QString(" Spara "));
        // The status bar's label holds a text found in the table yet stays Swedish.
        QCOMPARE(window.statusLabel->text(), QString("Spara"));

        // Only some kinds get the fixed family; the group box, its radio button and the line edit
        // keep the family recorded when the window was built.
        const QString tahoma("Tahoma");
        for (QWidget *w : QList<QWidget *>{window.button, window.label, window.picture, window.check,
                                           window.editableCombo, window.grid, window.table})
            QCOMPARE(w->font().family(), tahoma);
        for (QWidget *w : QList<QWidget *>{window.frame, window.option, window.edit})
            QCOMPARE(w->font().family(), window.designedFont);
    }

    void translateFormKeepsObjectListButtonMenus()
    {
        load(kTable, 2);
        Window window("frmAddObject");
        TranslateForm(&window);
        // In a window named frmAddObject the toolbar action itself is still translated, but the
        // entries of its drop-down menu keep their Swedish text.
        QCOMPARE(window.toolAction->text(), QString("Customers"));
        QCOMPARE(window.toolMenuAction->text(), QString("Ny kund"));
        QCOMPARE(window.exitAction->text(), QString("Exit")); // menu entries of the window still are
    }

    void translateFormLanguage1OnlyDropsBlanks()
    {
        // Language 1 translates nothing, yet texts still lose their surrounding blanks.
        load(kTable, 1);
        Window window("frmTest");
        TranslateForm(&window);
        QCOMPARE(window.button->text(), QString("Spara"));
        QCOMPARE(window.label->text(), QString("Moms:"));
        QCOMPARE(window.windowTitle(), QString("Objektlista"));
    }

    void translateFormWhileOffLeavesWindowAsDesigned()
    {
        load(kTable, 2);
        gblTranslationOn = false;
        Window window("frmTest");
        TranslateForm(&window);
        QCOMPARE(window.windowTitle(), QString("Objektlista"));
        QCOMPARE(window.button->text(), QString(" Spara "));
        QCOMPARE(window.label->text(), QString("Moms:   "));
        QCOMPARE(window.toolMenuAction->text(), QString("Ny kund"));
        // With translation off even the tab choice and the fonts stay as designed.
        QCOMPARE(window.tabs->currentIndex(), 1);
        QCOMPARE(window.button->font().family(), window.designedFont);
    }

    void translateFormCaptionIsNotTrimmed()
    {
        load(kTable, 2);
        QWidget window;
        // The leading blank makes the title miss the table, and unlike control texts it comes back
        // untrimmed.
        window.setWindowTitle(" Objektlista");
        TranslateForm(&window);
        QCOMPARE(window.windowTitle(), QString(" Objektlista"));
        // A null window must be accepted with no effect.
        TranslateForm(nullptr);
    }

private:
    // A small window holding one control of each kind, with Swedish texts.
    struct Window : QMainWindow {
        // Built with the designed Swedish texts, some padded with blanks, so each check can tell a
        // translated, trimmed or untouched text apart.
        explicit Window(const char *name)
        {
            setObjectName(name);
            setWindowTitle("Objektlista");
            // Recorded before TranslateForm runs, as the family the untouched controls must keep.
            designedFont = font().family();

            auto *central = new QWidget(this);
            auto *layout = new QVBoxLayout(central);
            setCentralWidget(central);

            button = new QPushButton(" Spara ", central);
            button->setToolTip("  Stäng");
            label = new QLabel("Moms:   ", central);
            untranslatedLabel = new QLabel(" Okänd ", central);
            picture = new QLabel(central);
            QPixmap pixmap(8, 8);
            pixmap.fill(Qt::red);
            picture->setPixmap(pixmap);
            picture->setToolTip("Bild");
            check = new QCheckBox("Betald", central);
            check->setToolTip("Kontant");
            frame = new QGroupBox("Betalning", central);
            option = new QRadioButton("Kontant", frame);
            // The layout installs itself on the group box, which the next line relies on.
            new QVBoxLayout(frame);
            frame->layout()->addWidget(option);
            editableCombo = new QComboBox(central);
            editableCombo->setEditable(true);
            editableCombo->addItem("Spara");
            editableCombo->setEditText("Välj");
            listCombo = new QComboBox(central);
            listCombo->addItem("Spara");
            // No current item, so the placeholder is shown and can be checked apart from the item
            // text.
            listCombo->setCurrentIndex(-1);
            listCombo->setPlaceholderText("Välj");
            edit = new QLineEdit(" Spara ", central);
            tabs = new QTabWidget(central);
            tabs->addTab(new QWidget, "Allmänt");
            auto *page = new QWidget;
            tabLabel = new QLabel("Rubrik", page);
            tabs->addTab(page, "Objekt");
            // Starting on the second tab lets the tests see whether translating resets it.
            tabs->setCurrentIndex(1);
            grid = new FlexGrid(central);
            // The format string gives the grid a header row holding "Nr", which is expected to
            // stay untranslated.
            grid->setFormatString("Nr");
            grid->setTextMatrix(1, 0, "Spara");
            grid->setToolTip("Betalning");
            table = new QTableWidget(1, 1, central);
            table->setHorizontalHeaderItem(0, new QTableWidgetItem("Nr"));
            table->setToolTip("Kontant");
            for (QWidget *w : QList<QWidget *>{button, label, untranslatedLabel, picture, check, frame,
                                               editableCombo, listCombo, edit, tabs, grid, table})
                layout->addWidget(w);

            fileMenu = menuBar()->addMenu("Arkiv");
            exitAction = fileMenu->addAction(" Avsluta");
            fileMenu->addSeparator();
            subMenu = fileMenu->addMenu("Inställningar");
            subAction = subMenu->addAction("Allmänt");
            // Parented to the window but never added to a bar, yet its action is expected
            // translated.
            auto *popup = new QMenu("Objekt", this);
            popupAction = popup->addAction("Lista");

            auto *bar = addToolBar("Verktyg");
            toolAction = bar->addAction("Kunder");
            auto *toolMenu = new QMenu(this);
            toolMenuAction = toolMenu->addAction("Ny kund");
            // Attaching the menu to the toolbar action gives the drop-down that frmAddObject
            // leaves untranslated.
            toolAction->setMenu(toolMenu);

            // Created without a parent; adding it to the status bar gives it one.
            statusLabel = new QLabel("Spara");
            statusBar()->addWidget(statusLabel);
        }

        QString designedFont;
        QPushButton *button;
        QLabel *label, *untranslatedLabel, *picture, *tabLabel, *statusLabel;
        QCheckBox *check;
        QGroupBox *frame;
        QRadioButton *option;
        QComboBox *editableCombo, *listCombo;
        QLineEdit *edit;
        QTabWidget *tabs;
        FlexGrid *grid;
        QTableWidget *table;
        QMenu *fileMenu, *subMenu;
        QAction *exitAction, *subAction, *popupAction, *toolAction, *toolMenuAction;
    };
};

// Builds the application object and runs every private slot in order, with init before each one.
QTEST_MAIN(LangTest)
#include "test_lang.moc"
