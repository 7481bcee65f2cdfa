// The control window's load, its display settings and its small handlers.

#include "display/frmStart.h"

#include "shared/core/SettingsRecord.h"

#include "display/Colours.h"
#include "display/frmInfo.h"
#include "shared/ui/ProgramEnd.h"

#include "platform/ui/MessageBox.h"
#include "platform/core/Numbers.h"
#include "platform/core/ProgramFolder.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modCheckVersions.h"
#include "shared/data/modFilSparning.h"
#include "shared/core/modLang.h"
#include "shared/ui/TranslateForm.h"
#include "shared/data/stores/ResultPageReads.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace display {

namespace {

// The list entry that stands for a plain colour rather than a picture. Only while it is the
// combo's text are the colour button and Text3 active (Combo1_Click), and Form_Load puts it in the
// edit text before the stored background is read.
const QString kBackgroundColour = QStringLiteral("Bakgrundsfärg");

// Converts the view that TrimPlainBlanks returns into an owned QString. Every stored field, and
// the chosen auction name, is cut of its blanks through here before a widget or caller gets it.
QString Trimmed(const QString &text)
{
    return TrimPlainBlanks(text).toString();
}

// A slider takes a stored value only inside its range.
bool SetSlider(QSlider *slider, qint16 value)
{
    // A value outside the range leaves the slider as it was and reports false, which makes
    // loadDisplaySettings stop at that field.
    if (value < slider->minimum() || value > slider->maximum())
        return false;
    slider->setValue(value);
    return true;
}

// A check box takes 0 (cleared), 1 (ticked) or 2 (greyed).
bool SetCheck(QCheckBox *check, qint16 value)
{
    // Any other number leaves the box untouched. For 2, the box is made tristate before the greyed
    // state is set.
    if (value < 0 || value > 2)
        return false;
    if (value == 2) {
        check->setTristate(true);
        check->setCheckState(Qt::PartiallyChecked);
    } else {
        check->setCheckState(value == 1 ? Qt::Checked : Qt::Unchecked);
    }
    return true;
}

// The inverse of SetCheck: Checked gives 1, PartiallyChecked 2 and Unchecked 0, so a saved box
// loads back in the same state.
qint16 CheckValue(const QCheckBox *check)
{
    switch (check->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

// The stored colour is text, trimmed and read as a number. Text that does not parse leaves the
// box's colour as it was and gives false. saveDisplaySettings writes QString::number of the box
// colour, which is the form this reads back.
bool SetColour(ColourBox *box, const QString &stored)
{
    const std::optional<qint32> colour = ColourNumberFromText(Trimmed(stored));
    if (!colour)
        return false;
    box->SetBackColor(*colour);
    return true;
}

// The help texts of the picture and movie screens: how the files must be
// named. They name the program folder and stay Swedish in every language.
QString FileNamingHelp(const QString &folder, const QString &noun, const QString &nounDefinite,
                       const QString &extension)
{
    const QString ext = extension;
    QStringList lines;
    // The first line puts the program folder between two formatted halves. The plural word in the
    // second half and the short noun in the last line depend on whether nounDefinite is "bilden",
    // so any other value gets the movie words.
    lines << QStringLiteral("För att kunna använda %1 måste dessa sparas i en underkatalog(%2) till "
                            "Display-programmet.(")
                     .arg(noun, folder)
                 + ProgramFolder()
                 + QStringLiteral("/%1) %2 måste heta 0000001%3 - 9999999%3 och återspegla objektnummret. "
                                  "Använder du dig av decimalnummer måste du ersätta tecknet \",\" med "
                                  "tecknet \"_\". ")
                       .arg(folder, nounDefinite == QLatin1String("bilden") ? QStringLiteral("Bilderna")
                                                                            : QStringLiteral("Filmerna"),
                            ext);
    lines << QString();
    lines << QStringLiteral("Exemplevis så måste %1 till objektet \"12,11\" heta \"0012_11%2\".")
                 .arg(nounDefinite, ext);
    lines << QStringLiteral("och %1 till objektet \"12,1\" måste heta \"00012_1%2\" ").arg(nounDefinite, ext);
    lines << QStringLiteral("och %1 till objektet \"12\" måste heta \"0000012%2\" ").arg(nounDefinite, ext);
    lines << QString();
    lines << QStringLiteral("Observera att den totala längden på %1namnet ej får överstiga 7 tecken. ")
                 .arg(nounDefinite == QLatin1String("bilden") ? QStringLiteral("bild") : QStringLiteral("film"));
    // The empty entries in the list become blank lines between the paragraphs.
    return lines.join(u'\n');
}

} // namespace

// The selected auction's trimmed name, or an empty string when no row is current.
QString frmStart::ChosenAuction() const
{
    const QListWidgetItem *item = lstGammalAuktion->currentItem();
    return item ? Trimmed(item->text()) : QString();
}

// The steps run in a fixed order. The auction names are read first, and without any auction the
// program ends with code 1 and false is returned. Next the lists are filled and the design values
// set. Field widths are limited before the stored texts go in. Both timers start only after the
// settings have loaded.
bool frmStart::Form_Load()
{
    TranslateForm(this);

    const DbResult<QStringList> auctions = ResultPageReads::ReadAuctionNamesNewestFirst(gblConnection());
    if (!auctions || auctions->isEmpty()) {
        MsgBox(Translate(QStringLiteral("Det finns för tillfället inga auktioner i databasen. Skapa en auktion i "
                                        "Klubbix och försök igen.")),
               QMessageBox::Information);
        // The flag is set before the program ends, so the close that follows returns from
        // closeEvent without asking about a save.
        unloading_ = true;
        EndProgram(1);
        return false;
    }
    lstGammalAuktion->addItems(*auctions);
    // Row 0 is the first name read, which is the newest in the order the read returns.
    lstGammalAuktion->setCurrentRow(0);

    // The background names stay as they are: they name files.
    Combo1->clear();
    Combo1->addItems({QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue"),
                      QStringLiteral("Yellow"), QStringLiteral("Grey"), QStringLiteral("Logo"),
                      QStringLiteral("KbxLogo"), QStringLiteral("Tegel"), QStringLiteral("Granit"),
                      QStringLiteral("Granit2"), kBackgroundColour});
    Combo1->setEditText(kBackgroundColour);

    // These are the design speeds. A stored speed outside a slider's range leaves them in place.
    Slider1->setValue(15);
    Slider2->setValue(15);
    // The widths come from storedBoxes, the same list that CheckStoredBoxes checks before any
    // save.
    LimitToFieldWidths(storedBoxes());
    loadDisplaySettings();

    Timer1->start();
    Timer2->start();
    return true;
}

// The three text fields at the top always load. After them, each check and colour field can stop
// the load.
void frmStart::loadDisplaySettings()
{
    const SettingsRecord &s = gblSettings;
    tboxPoll->setText(Trimmed(s.DisplayPollInterval));
    tboxAntalObjekt->setText(Trimmed(s.DisplayAverageCount));
    txtLCDText->setPlainText(Trimmed(s.DisplayRollingText));
    // A field that does not load (a block never saved, a damaged one) ends
    // the load there: what follows keeps its design values and nothing is
    // written.
    if (!SetSlider(Slider1, s.DisplayRollingSpeed) || !SetCheck(Check1, s.DisplayUseRollingText))
        return;
    if (!SetColour(Text1, s.DisplayNormalColor) || !SetColour(Text2, s.DisplayHighlightColor))
        return;
    // Setting the text is no choice from the list: the colour button keeps
    // its state.
    Combo1->setEditText(Trimmed(s.DisplayBackground));
    if (!SetColour(Text3, s.DisplayBackgroundColor))
        return;
    tboxInformationstext->setPlainText(Trimmed(s.DisplayInfoText));
    if (!SetCheck(Check2, s.DisplayUseInfoText) || !SetSlider(Slider2, s.DisplayListSpeed))
        return;
    Text4->setPlainText(Trimmed(s.DisplayListInfoText));
    if (!SetCheck(Check3, s.DisplayUseListInfoText))
        return;
    // The record is saved back only when every field took its stored value. A failed save shows
    // the settings error and changes nothing on screen.
    if (!SaveSettings())
        MsgBox(SettingsErrorString());
}

// Each stored text widget, with its translated label and the width of its record field. Form_Load
// limits the boxes with this list, and saveDisplaySettings and closeEvent check them with it, so a
// new stored text box must be added here to be covered by all three.
std::vector<StoredBox> frmStart::storedBoxes() const
{
    // Translates a UTF-8 literal. Text4's label is built from two translated parts inside
    // parentheses.
    const auto t = [](const char *text) { return Translate(QString::fromUtf8(text)); };
    return {
        {tboxPoll, t("Poll intervall"), SettingsFieldWidth("DisplayPollInterval")},
        {tboxAntalObjekt, t("Antal objekt i medeltidsberäkning"), SettingsFieldWidth("DisplayAverageCount")},
        {txtLCDText, t("Rullande text"), SettingsFieldWidth("DisplayRollingText")},
        {Combo1, t("Bild"), SettingsFieldWidth("DisplayBackground")},
        {tboxInformationstext, t("Informations text"), SettingsFieldWidth("DisplayInfoText")},
        {Text4, t("Informations text") + QStringLiteral(" (") + t("Lista") + u')',
         SettingsFieldWidth("DisplayListInfoText")},
    };
}

// If any box is too long, this returns false and gblSettings is untouched. Otherwise every widget
// is copied into the record before SaveSettings runs, so after a failed save the record in memory
// still holds the new values.
bool frmStart::saveDisplaySettings()
{
    // Stored as typed or not at all.
    if (!CheckStoredBoxes(storedBoxes()))
        return false;
    SettingsRecord &s = gblSettings;
    // The texts are stored as typed, untrimmed. The load trims them when reading.
    s.DisplayPollInterval = tboxPoll->text();
    s.DisplayAverageCount = tboxAntalObjekt->text();
    s.DisplayRollingText = txtLCDText->toPlainText();
    s.DisplayRollingSpeed = qint16(Slider1->value());
    s.DisplayUseRollingText = CheckValue(Check1);
    // Each colour is stored as the decimal text of its number, which is what SetColour parses on
    // the next load.
    s.DisplayNormalColor = QString::number(Text1->BackColor());
    s.DisplayHighlightColor = QString::number(Text2->BackColor());
    // The combo is editable, so its current text is either the chosen entry or a typed name.
    s.DisplayBackground = Combo1->currentText();
    s.DisplayBackgroundColor = QString::number(Text3->BackColor());
    s.DisplayInfoText = tboxInformationstext->toPlainText();
    s.DisplayUseInfoText = CheckValue(Check2);
    s.DisplayListSpeed = qint16(Slider2->value());
    s.DisplayListInfoText = Text4->toPlainText();
    s.DisplayUseListInfoText = CheckValue(Check3);
    if (!SaveSettings()) {
        MsgBox(SettingsErrorString());
        return false;
    }
    return true;
}

// Resets the colours, the poll interval ("4000"), the average count ("20") and two sliders. Every
// other field keeps its value, and nothing is saved until the window closes.
void frmStart::Command10_Click()
{
    Text1->SetBackColor(kWhite);
    Text2->SetBackColor(kYellow);
    Text3->SetBackColor(kDarkBlue);
    tboxPoll->setText(QStringLiteral("4000"));
    tboxAntalObjekt->setText(QStringLiteral("20"));
    Slider1->setValue(15);
    Slider3->setValue(15);
}

void frmStart::Combo1_Click()
{
    // Compared with the exact list entry, so a typed name that differs in any way counts as a
    // picture.
    const bool colour = Combo1->currentText() == kBackgroundColour;
    Command8->setEnabled(colour);
    Text3->setVisible(colour);
}

void frmStart::chooseColour(ColourBox *box)
{
    // The dialog opens on the box's current colour.
    const QColor chosen = QColorDialog::getColor(ColorFromNumber(box->BackColor()), this);
    // An invalid colour is the cancel: nothing changes, nothing is said.
    if (chosen.isValid())
        box->SetBackColor(NumberFromColor(chosen));
}

// Each button edits one box: Command5 the normal colour (Text1), Command7 the highlight colour
// (Text2) and Command8 the background colour (Text3), matching the record fields that
// saveDisplaySettings writes.
void frmStart::Command5_Click() { chooseColour(Text1); }
void frmStart::Command7_Click() { chooseColour(Text2); }
void frmStart::Command8_Click() { chooseColour(Text3); }

void frmStart::tboxPoll_Change()
{
    // Text that is not a number leaves the timer as it was.
    const std::optional<double> value = ParseSwedishNumber(tboxPoll->text());
    if (!value)
        return;
    // Halves round to even: 2500.5 gives 2500 and 2501.5 gives 2502.
    const double interval = RoundHalfEven(*value);
    // 0 or less switches the illustration off: a timer of 0 ms would fire
    // without pause. A run in progress ends normally.
    if (interval <= 0) {
        Timer2->stop();
        return;
    }
    // Intervals are capped at 65535 ms, so a typed 100000 runs the timer every 65535 ms. Starting
    // the timer again restarts it with the new interval.
    Timer2->start(int(qMin(interval, 65535.0)));
}

void frmStart::Label8_Click()
{
    // Each click opens a new modeless info window parented to this one.
    auto *info = new frmInfo(this);
    info->show();
    paintLinks(nullptr);
}

// Chooses the help text by the control's name. A name not listed here shows nothing. Every text
// goes through Translate except the two file-naming texts.
void frmStart::ShowHelp(const QString &control)
{
    const QString readability =
        QStringLiteral("Texten kan endast visas på monitorer som kör upplösning större eller lika med 800x600");
    const QString info = QStringLiteral("Info");
    if (control == QLatin1String("Picture6"))
        MsgBox(Translate(QStringLiteral(
                   "Ange det intevall programmet skall testa om det finns ny data att hämta från databasen. "
                   "Observera att ett högt intervall kan orsaka driftstörningar om kapacitet saknas för "
                   "klienten(den dator programmet exikveras på). Se bild ovanför för prestandatest.")),
               QMessageBox::Information, info);
    else if (control == QLatin1String("Picture5"))
        MsgBox(Translate(QStringLiteral(
                   "För att kunna räkna ut medeltiden(sek/objekt) används denna konstant som divator. Dvs, "
                   "medeltiden = NyTid-GammalTid/antalObjekt. Lämpligt antal är 20 men högre tal ger större "
                   "precision. Observera att det tar lika många utrop som talet du anger innan systemet kan "
                   "börja generera medeltider.")),
               QMessageBox::Information, info);
    else if (control == QLatin1String("Picture9"))
        MsgBox(Translate(QStringLiteral(
                   "Texten kan endast visas på monitorer som kör upplösning större eller lika med 800x600")),
               QMessageBox::Information, info);
    else if (control == QLatin1String("Picture11"))
        MsgBox(Translate(readability), QMessageBox::Information);
    else if (control == QLatin1String("Picture10"))
        MsgBox(Translate(QStringLiteral("Här anger du det intervall som används för att hämta och presentera ny data.")),
               QMessageBox::Information);
    else if (control == QLatin1String("Command3"))
        MsgBox(Translate(QStringLiteral(
                   "Vill du skapa en egen bakgrund kan du använda filen backLogo.gif som följer med programmet. "
                   "Du kan ändra allt utom namnet på filen. Tipps, bygg i mörka färger då kontrasterna kommer "
                   "att ge en tydligare text.")),
               QMessageBox::Information, info);
    else if (control == QLatin1String("Label10"))
        MsgBox(Translate(QStringLiteral("Titta i filen Tips.html som följer med programmet.")),
               QMessageBox::Information, QStringLiteral("Tipps"));
    else if (control == QLatin1String("Label16"))
        MsgBox(Translate(QStringLiteral("Klubbix")) + QStringLiteral(" - Display ver ") + ProgramVersionText(),
               QMessageBox::Information, Translate(QStringLiteral("Om...")));
    else if (control == QLatin1String("Picture7"))
        MsgBox(FileNamingHelp(QStringLiteral("img"), QStringLiteral("bilder"), QStringLiteral("bilden"),
                              QStringLiteral(".gif")),
               QMessageBox::Information);
    else if (control == QLatin1String("Picture8"))
        MsgBox(FileNamingHelp(QStringLiteral("movie"), QStringLiteral("filmer"), QStringLiteral("filmen"),
                              QStringLiteral(".avi")),
               QMessageBox::Information);
}

// The event is accepted before anything is asked. The unloading_ flag makes a close that comes
// after Form_Load's failed start, or a second close, end here without a question.
void frmStart::closeEvent(QCloseEvent *event)
{
    // There is no way back from here: the answer only decides the save.
    event->accept();
    if (unloading_)
        return;
    unloading_ = true;
    // Both timers stop while the modal question is open, so neither fires behind it.
    Timer1->stop();
    Timer2->stop();
    if (MsgBox(Translate(QStringLiteral("Vill du spara inställningarna?")), QMessageBox::NoIcon, QString(),
               QMessageBox::Yes | QMessageBox::No, this)
        == QMessageBox::Yes) {
        // A box the record cannot hold keeps the window open, so that
        // nothing typed is lost or changed.
        if (!CheckStoredBoxes(storedBoxes())) {
            // The close is refused, the flag is cleared and both timers restart with their
            // previous intervals, so a later close asks again.
            event->ignore();
            unloading_ = false;
            Timer1->start();
            Timer2->start();
            return;
        }
        // The program ends whatever this returns. A failed SaveSettings has already shown its own
        // message.
        saveDisplaySettings();
    }
    EndProgram(0);
}

} // namespace display
