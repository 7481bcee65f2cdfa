/*
 * A tool window that prints object labels for the open auction, one label per printer page. The
 * constructor builds the widgets and ends with Form_Load, which copies the stored free text, line
 * width and orientation into the boxes. An event filter validates the line width when its box
 * loses focus and widens the free text's limit to match. Command2_Click checks the interval and
 * width, reads the interval's objects and prints each one's label as many times as the printer
 * dialog asked. cmdStäng_Click writes the three settings back and closes, and gOpen lets Load and
 * PrintLabelOf reuse one open window.
 */
#include "klubbix/payments/frmEtiketter.h"

#include "klubbix/payments/PrintedPages.h"
#include "platform/core/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PagePrinter.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/LabelLayout.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/core/modLang.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/PrintedListReads.h"
#include "shared/ui/ClickLabel.h"
#include "shared/ui/TranslateForm.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "shared/ui/WindowLabels.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <optional>

namespace klubbix {

namespace {

// QPointer becomes null when the window is destroyed (it deletes itself on close), so Existing and
// Load never hand out a dangling pointer.
QPointer<frmEtiketter> gOpen;

// Characters typed into the interval boxes.
constexpr int kIntervalLength = 4;
// The free text's length until the width box sets another.
constexpr int kFreeTextLength = 50;
// What the settings record holds of the free text and the width.
constexpr int kStoredFreeText = 150;
// Also the width box's typing limit, so anything typed fits the stored record without being cut.
constexpr int kStoredWidth = 10;
// A QLineEdit without a limit.
constexpr int kNoLimit = 32767;

// The line width in the box: a whole number of at least 1.
std::optional<int> lineWidth(const QString &text)
{
    // Traces: " 12 " gives 12; "0" fails the width < 1 test; "99999999999" passes the digit check
    // but overflows toInt, so ok is false. All failures give nullopt.
    const QString trimmed = TrimPlainBlanks(text).toString();
    if (trimmed.isEmpty() || !IsDigitsText(trimmed))
        return std::nullopt;
    bool ok = false;
    const int width = trimmed.toInt(&ok);
    if (!ok || width < 1)
        return std::nullopt;
    return width;
}

} // namespace

frmEtiketter::frmEtiketter(QWidget *parent) : QDialog(parent)
{
    // Set before anything else, so Load returns this window from now on.
    gOpen = this;
    setObjectName(QStringLiteral("frmEtiketter"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setWindowTitle(QStringLiteral("Etiketter"));
    setFixedSize(Px(6045), Px(6720));

    const WindowBanner top = NewBanner(this, "Label12", "Skriv ut etiketter..", "Label11",
                                       "De etiketter som skrivs ut här kan anändas på objekten för att underlätta "
                                       "vid budshantering etc.");
    QWidget *banner = top.band;
    Label12 = top.title;
    Label11 = top.text;
    // The sample label is white and bold like the banner.
    const QPalette white = banner->palette();
    const QFont bold = Label12->font();

    // A clickable question-mark icon; its clicked signal is connected to a help message further
    // down.
    auto helpIcon = [this](QWidget *parent, const char *name) {
        auto *icon = new ClickLabel(parent);
        icon->setObjectName(QString::fromUtf8(name));
        icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(20, 20));
        icon->setCursor(Qt::PointingHandCursor);
        return icon;
    };
    auto lineEdit = [](QWidget *parent, const char *name, int maxLength) {
        auto *box = new QLineEdit(parent);
        box->setObjectName(QString::fromUtf8(name));
        box->setMaxLength(maxLength);
        return box;
    };

    Frame1 = new QGroupBox(QStringLiteral("Intervall"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label1 = NewCaption(Frame1, "Label1", "Ange det intervall i det du tänker skriva ut etiketter från.");
    Label1->setWordWrap(true);
    Label2 = NewCaption(Frame1, "Label2", "Från objekt");
    tboxInterLow = lineEdit(Frame1, "tboxInterLow", kIntervalLength);
    Label3 = NewCaption(Frame1, "Label3", "Till objekt");
    tboxInterHigh = lineEdit(Frame1, "tboxInterHigh", kIntervalLength);
    Label2->setBuddy(tboxInterLow);
    Label3->setBuddy(tboxInterHigh);
    Picture18 = helpIcon(Frame1, "Picture18");
    auto *interval = new QGridLayout(Frame1);
    interval->addWidget(Label1, 0, 0, 1, 5);
    interval->addWidget(Label2, 1, 0);
    interval->addWidget(tboxInterLow, 1, 1);
    interval->addWidget(Label3, 1, 2);
    interval->addWidget(tboxInterHigh, 1, 3);
    interval->addWidget(Picture18, 1, 4);

    Frame2 = new QGroupBox(QStringLiteral("Layout"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Option1 = new QRadioButton(QStringLiteral("Porträtt"), Frame2);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("Landskap"), Frame2);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option1->setChecked(true);
    Label4 = NewCaption(Frame2, "Label4", "Max antal tecken per rad");
    // Capped at kStoredWidth, unlike the free text, whose limit follows the width itself.
    tboxAntalTecken = lineEdit(Frame2, "tboxAntalTecken", kStoredWidth);
    Label4->setBuddy(tboxAntalTecken);
    Command3 = new QPushButton(QStringLiteral("Standard"), Frame2);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setAutoDefault(false);
    auto *layoutGrid = new QGridLayout(Frame2);
    layoutGrid->addWidget(Option1, 0, 0);
    layoutGrid->addWidget(Option2, 0, 1);
    layoutGrid->addWidget(Label4, 1, 0);
    layoutGrid->addWidget(tboxAntalTecken, 1, 1);
    layoutGrid->addWidget(Command3, 1, 2);

    Frame3 = new QGroupBox(QStringLiteral("Layout exempel och fritext"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto *sample = new QWidget(Frame3);
    sample->setObjectName(QStringLiteral("Picture2"));
    sample->setAutoFillBackground(true);
    sample->setPalette(white);
    // The sample previews a printed label from top to bottom: number, start price, description
    // rows, and free text. The free text box sits inside the sample, so the text is typed where it
    // will print.
    Label5 = NewCaption(sample, "Label5", "450");
    QFont big = Label5->font();
    big.setPointSize(12);
    big.setBold(true);
    Label5->setFont(big);
    Label6 = NewCaption(sample, "Label6", "Utropspris: 6.000.0 Kr");
    Label6->setFont(bold);
    Label7 = NewCaption(sample, "Label7",
                        "This is text on row 1...........                          This is text on row 2...........");
    Label7->setWordWrap(true);
    // This starting limit is replaced by Form_Load and by every valid focus-out of the width box.
    tboxValfriText = lineEdit(sample, "tboxValfriText", kFreeTextLength);
    tboxValfriText->setFont(bold);
    auto *sampleLayout = new QVBoxLayout(sample);
    sampleLayout->addWidget(Label5);
    sampleLayout->addWidget(Label6);
    sampleLayout->addWidget(Label7);
    sampleLayout->addWidget(tboxValfriText);
    Picture7 = helpIcon(Frame3, "Picture7");
    auto *freeText = new QHBoxLayout(Frame3);
    freeText->addWidget(sample, 1);
    freeText->addWidget(Picture7, 0, Qt::AlignBottom);

    Command2 = new QPushButton(QStringLiteral("Skriv ut"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // With autoDefault off on every button, pressing Enter in a box triggers neither printing nor
    // closing.
    Command2->setAutoDefault(false);
    cmdStäng = new QPushButton(QStringLiteral("Spara/stäng"), this);
    cmdStäng->setObjectName(QStringLiteral("cmdStäng"));
    cmdStäng->setToolTip(QStringLiteral("Stäng denna ruta"));
    cmdStäng->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command2);
    buttons->addWidget(cmdStäng);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(banner);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->addWidget(Frame1);
    body->addWidget(Frame2);
    body->addWidget(Frame3, 1);
    body->addLayout(buttons);
    layout->addLayout(body, 1);

    // QLineEdit has no focus-out signal, so the filter routes FocusOut to
    // tboxAntalTecken_LostFocus.
    tboxAntalTecken->installEventFilter(this);
    connect(Command2, &QPushButton::clicked, this, &frmEtiketter::Command2_Click);
    connect(cmdStäng, &QPushButton::clicked, this, &frmEtiketter::cmdStäng_Click);
    connect(Command3, &QPushButton::clicked, this, &frmEtiketter::Command3_Click);
    connect(Picture18, &ClickLabel::clicked, this, &frmEtiketter::Picture18_Click);
    connect(Picture7, &ClickLabel::clicked, this, &frmEtiketter::Picture7_Click);

    // Runs last because it writes into widgets that must already exist.
    Form_Load();
}

frmEtiketter::~frmEtiketter() = default;

frmEtiketter *frmEtiketter::Existing() { return gOpen; }

frmEtiketter *frmEtiketter::Load()
{
    // An existing window is returned as it is, keeping the interval the user typed.
    if (gOpen)
        return gOpen;
    auto *window = new frmEtiketter;
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
}

void frmEtiketter::PrintLabelOf(const QString &number)
{
    frmEtiketter *window = Load();
    window->show();
    window->raise();
    window->tboxInterLow->setText(number);
    // Lets the newly shown window and its text be handled before Command2_Click opens the printer
    // dialog. tboxInterHigh is left alone: a fresh window has it empty, so only `number` prints,
    // while an open window keeps its upper bound.
    QCoreApplication::processEvents();
    window->Command2_Click();
}

void frmEtiketter::Form_Load()
{
    TranslateForm(this);
    const QString freeText = TrimPlainBlanks(gblSettings.LabelFreeText).toString();
    // A stored text longer than the box's usual limit must not be cut.
    tboxValfriText->setMaxLength(qMax<int>(kFreeTextLength, int(freeText.size())));
    tboxValfriText->setText(freeText);
    tboxAntalTecken->setText(TrimPlainBlanks(gblSettings.LabelMaxChars).toString());
    (gblSettings.LabelLandscape != 0 ? Option2 : Option1)->setChecked(true);
    // With the upper bound empty, printing straight away gives the label of object 1 only.
    tboxInterLow->setText(QStringLiteral("1"));
    tboxInterHigh->clear();
}

bool frmEtiketter::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed: it still goes on to QDialog::eventFilter, so the box loses focus
    // normally.
    if (watched == tboxAntalTecken && event->type() == QEvent::FocusOut)
        tboxAntalTecken_LostFocus();
    return QDialog::eventFilter(watched, event);
}

void frmEtiketter::tboxAntalTecken_LostFocus()
{
    const std::optional<int> width = lineWidth(tboxAntalTecken->text());
    // On a bad width the message is shown, the box keeps its text and the free text limit stays as
    // it was.
    if (!width) {
        MsgBox(Translate(QStringLiteral("Du måste ange en siffra som maxlängd")), QMessageBox::Critical, QString(),
               QMessageBox::Ok, this);
        return;
    }
    // The free text a label prints is one line of that width; what is
    // already typed stays whole.
    tboxValfriText->setMaxLength(qBound(1, qMax(*width, int(tboxValfriText->text().size())), kNoLimit));
}

// setText causes no focus-out, so the free text limit follows only when the width box next loses
// focus.
void frmEtiketter::Command3_Click() { tboxAntalTecken->setText(QStringLiteral("50")); }

void frmEtiketter::cmdStäng_Click()
{
    // Each text is cut to what the settings record holds. Closing goes ahead even when saving
    // fails, after the error message.
    gblSettings.LabelFreeText = tboxValfriText->text().left(kStoredFreeText);
    gblSettings.LabelMaxChars = tboxAntalTecken->text().left(kStoredWidth);
    gblSettings.LabelLandscape = Option2->isChecked() ? -1 : 0;
    if (!SaveSettings())
        MsgBox(SettingsErrorString(), QMessageBox::Critical, QString(), QMessageBox::Ok, this);
    close();
}

// --- Printing ------------------------------------------------------------------------

void frmEtiketter::Command2_Click()
{
    // The printer dialog comes first, so a bad interval or width is reported only after a printer
    // has been chosen.
    QPrinter printer(QPrinter::HighResolution);
    if (!ShowPrinterDialog(printer, this))
        return; // cancelled: nothing is printed
    WaitCursor wait;
    // The copies are printed here, one object's after the other; the print
    // system must not multiply them again.
    const int copies = qMax(1, printer.copyCount());
    printer.setCopyCount(1);

    const QString invalid = Translate(QStringLiteral("Det intervall du angett är ogiltigt"));
    const QString lowText = TrimPlainBlanks(tboxInterLow->text()).toString();
    QString highText = TrimPlainBlanks(tboxInterHigh->text()).toString();
    if (lowText.isEmpty()) {
        MsgBox(invalid, QMessageBox::Information, QString(), QMessageBox::Ok, this);
        return;
    }
    // An empty upper bound makes the interval a single object.
    if (highText.isEmpty())
        highText = lowText;
    const std::optional<double> low = ParseObjectNumber(lowText);
    const std::optional<double> high = ParseObjectNumber(highText);
    if (!low || !high) {
        MsgBox(invalid, QMessageBox::Information, QString(), QMessageBox::Ok, this);
        return;
    }
    // The order is checked on VbInt of each bound, but the read below gets the unrounded values.
    if (VbInt(*high) < VbInt(*low)) {
        MsgBox(invalid, QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }
    // Checked again here because the focus-out check only warns and does not stop printing.
    const std::optional<int> width = lineWidth(tboxAntalTecken->text());
    if (!width) {
        MsgBox(Translate(QStringLiteral("Du måste ange en siffra som maxlängd")), QMessageBox::NoIcon, QString(),
               QMessageBox::Ok, this);
        return;
    }
    printer.setPageOrientation(Option1->isChecked() ? QPageLayout::Portrait : QPageLayout::Landscape);

    const DbResult<QList<LabelObject>> objects =
        PrintedListReads::ReadLabelObjects(gblConnection(), gblCurrentAuction, *low, *high);
    if (!objects) {
        MsgBox(objects.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }
    // An interval with no objects ends without any message.
    if (objects->isEmpty())
        return; // no object in the interval: no label

    const QString freeText = tboxValfriText->text();
    // The free text is left off when it is blank or still the placeholder "Valfri text...".
    const bool printFreeText =
        !TrimPlainBlanks(freeText).isEmpty() && freeText != QStringLiteral("Valfri text...");
    PagePrinter::Font font;
    font.family = HouseFontFamily();
    PagePrinter pages;
    bool first = true;
    for (const LabelObject &object : *objects) {
        for (int copy = 0; copy < copies; ++copy) {
            // A page break comes before every label except the first, so each label, copies
            // included, gets its own page.
            if (!first)
                pages.newPage();
            first = false;
            // The font is set again for every label because the previous one may have ended with a
            // different style. The number prints at 13 bold, the price at 12 bold, the description
            // at 12 regular and the free text at 12 bold.
            font.pointSize = 13;
            font.bold = true;
            pages.setFont(font);
            pages.printLine(object.number);
            font.pointSize = 12;
            pages.setFont(font);
            // The price line is skipped when the estimate is blank; otherwise ":-" follows the
            // amount.
            if (!TrimPlainBlanks(object.estimate).isEmpty())
                pages.printLine(Translate(QStringLiteral("Utropspris:")) + u' ' + object.estimate + QStringLiteral(":-"));
            font.bold = false;
            pages.setFont(font);
            // The description is split by LabelDescriptionLines using the validated width.
            for (const QString &line : LabelDescriptionLines(object.description, *width))
                pages.printLine(line);
            if (printFreeText) {
                font.bold = true;
                pages.setFont(font);
                pages.printLine(freeText);
            }
        }
    }
    // The pages go to the printer in one job, and the outcome is reported against this window.
    ReportPrintResult(pages.print(printer), this);
}

// --- Help ------------------------------------------------------------------------------

void frmEtiketter::Picture18_Click()
{
    // Explains the single-label case when the upper bound is empty and the label printer's
    // one-label-per-page layout.
    MsgBox(Translate(QStringLiteral(
               "Anger du inget 'Till intervall' skrivs bara en etikett ut. Denna utskrift är konfigurerad att "
               "användas med en etikett skrivare som behandlar en etikett som en sida, dvs endast etiketter på "
               "rullbana går att användas. Dvs, skickar du utskriften till ett vanligt A4-papper kommer du att "
               "erhålla en utskrift per sida.")),
           QMessageBox::Information, QString(), QMessageBox::Ok, this);
}

void frmEtiketter::Picture7_Click()
{
    // Explains what the free text box is for.
    MsgBox(Translate(QStringLiteral("Här har du tillfället att skriva in valfri information, ex-vis företagsnamn.")),
           QMessageBox::Information, QString(), QMessageBox::Ok, this);
}

} // namespace klubbix
