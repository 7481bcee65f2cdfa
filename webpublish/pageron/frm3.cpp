/*
 * Builds step 3 of the wizard, where the user sets the page's colours, column width, texts,
 * printed options and description language, and turns them into the saved settings and the page
 * options that step 4 needs. The constructor only lays out the widgets and wires them. Form_Load
 * must follow to translate the form, fill the boxes from gblWebSettings when keeping settings was
 * saved, and name the language options. Each colour box and its preview square keep each other in
 * step: the dialog writes both, while typed text moves the square only when it parses. Moving to
 * another step goes through leave(), so that this window's close event does not end the program.
 */
#include "webpublish/pageron/frm3.h"

#include "shared/core/Schema.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/ui/ProgramEnd.h"
#include "shared/ui/StoredBoxes.h"
#include "shared/ui/TranslateForm.h"
#include "platform/ui/WaitCursor.h"
#include "webpublish/pageron/Program.h"
#include "webpublish/pageron/frm1.h"
#include "webpublish/pageron/frm2.h"
#include "webpublish/pageron/frm4.h"
#include "webpublish/pageron/frmUtformning.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pageron {

namespace {

// One cap is shared by Plats, Datum and the message. The message counts a CR LF break as two
// characters, so its cap is checked on MessageText rather than set on the editor.
constexpr int kTextLimit = 999;

// Makes a 22 by 22 boxed square that fills its background from the palette's Window colour,
// starting white. PreviewColor reads the colour back from that same role, so the square itself is
// where the chosen colour is kept.
QFrame *previewBox(QWidget *parent, const char *name)
{
    auto *box = new QFrame(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFrameShape(QFrame::Box);
    box->setFixedSize(22, 22);
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, Qt::white);
    box->setPalette(palette);
    return box;
}

// Only the Window role changes, which is the role autoFillBackground paints and PreviewColor
// reads.
void setPreview(QFrame *preview, const QColor &color)
{
    QPalette palette = preview->palette();
    palette.setColor(QPalette::Window, color);
    preview->setPalette(palette);
}

// The multi-line text with CR LF line breaks, as the file and the page keep it.
QString withCrLf(const QString &text)
{
    QString result = text;
    return result.replace(u'\n', QStringLiteral("\r\n"));
}

// Reverses withCrLf before text goes back into the editor: "a\r\nb" becomes "a\nb".
QString withoutCr(const QString &text)
{
    QString result = text;
    return result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

// Returns white until a colour is picked in the dialog or a colour the parser accepts is typed.
QColor PreviewColor(const QFrame *preview)
{
    return preview->palette().color(QPalette::Window);
}

// Builds the window and its signal wiring only. Saved values, translations and language names
// arrive in Form_Load, which the callers in this document run before show. The language starts as
// LANG_1, and the final-result list, prices and keep-settings boxes start ticked, so a visit
// without saved settings yields these defaults.
frm3::frm3(frm1 *step1)
    : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , step1_(step1)
{
    setObjectName(QStringLiteral("frm3"));
    setWindowTitle(QStringLiteral("Pageron"));
    setWindowIcon(ProgramIcon());
    setFixedSize(kStepWidth, kStepHeight);

    auto *cells = new QGroupBox(QStringLiteral("Celler"), this);
    cells->setObjectName(QStringLiteral("Frame1"));
    tboxColColor = new QLineEdit(cells);
    tboxColColor->setObjectName(QStringLiteral("tboxColColor"));
    cmdColColor = new QPushButton(QStringLiteral("..."), cells);
    cmdColColor->setObjectName(QStringLiteral("cmdColColor"));
    cmdColColor->setFixedWidth(30);
    Shape1 = previewBox(cells, "Shape1");
    tboxTextColor = new QLineEdit(cells);
    tboxTextColor->setObjectName(QStringLiteral("tboxTextColor"));
    cmdTextColor = new QPushButton(QStringLiteral("..."), cells);
    cmdTextColor->setObjectName(QStringLiteral("cmdTextColor"));
    cmdTextColor->setFixedWidth(30);
    Shape2 = previewBox(cells, "Shape2");
    // The column width starts at 100, a per cent value as Label4 shows; Form_Load may replace it
    // with the saved value.
    Text1 = new QLineEdit(QStringLiteral("100"), cells);
    Text1->setObjectName(QStringLiteral("Text1"));
    auto *cellGrid = new QGridLayout(cells);
    const auto label = [](QWidget *parent, const char *text, const char *name) {
        auto *l = new QLabel(QString::fromUtf8(text), parent);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    cellGrid->addWidget(label(cells, "Kolumnfärg", "Label1"), 0, 0);
    cellGrid->addWidget(tboxColColor, 0, 1);
    cellGrid->addWidget(cmdColColor, 0, 2);
    cellGrid->addWidget(Shape1, 0, 3);
    cellGrid->addWidget(label(cells, "Textfärg", "Label2"), 1, 0);
    cellGrid->addWidget(tboxTextColor, 1, 1);
    cellGrid->addWidget(cmdTextColor, 1, 2);
    cellGrid->addWidget(Shape2, 1, 3);
    cellGrid->addWidget(label(cells, "Kolumnvidd", "Label3"), 2, 0);
    cellGrid->addWidget(Text1, 2, 1);
    cellGrid->addWidget(label(cells, "%", "Label4"), 2, 2);

    auto *texts = new QGroupBox(QStringLiteral("Texter på hemsidan"), this);
    texts->setObjectName(QStringLiteral("Frame2"));
    Text2 = new QLineEdit(texts);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setMaxLength(kTextLimit);
    Text3 = new QLineEdit(texts);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setMaxLength(kTextLimit);
    Text4 = new QPlainTextEdit(texts);
    // This hands the list of stored boxes to LimitToFieldWidths. The list holds pointers to every
    // box in it, Text4 included, so this call must come after all of them are created.
    LimitToFieldWidths(storedBoxes());
    Text4->setObjectName(QStringLiteral("Text4"));
    // Tab moves the focus on instead of typing a tab character into the message.
    Text4->setTabChangesFocus(true);
    auto *textGrid = new QGridLayout(texts);
    textGrid->addWidget(label(texts, "Plats", "Label5"), 0, 0);
    textGrid->addWidget(Text2, 0, 1);
    textGrid->addWidget(label(texts, "Datum", "Label6"), 1, 0);
    textGrid->addWidget(Text3, 1, 1);
    textGrid->addWidget(label(texts, "Meddelande", "Label7"), 2, 0, Qt::AlignTop);
    textGrid->addWidget(Text4, 2, 1);

    chkSlutresultatLista = new QCheckBox(QStringLiteral("Slutresultatlista"), this);
    chkSlutresultatLista->setObjectName(QStringLiteral("chkSlutresultatLista"));
    chkSlutresultatLista->setToolTip(QStringLiteral("Visa informatioon om slutresultatlista högst upp på sidan..."));
    chkSlutresultatLista->setChecked(true);
    chkUtropsPris = new QCheckBox(QStringLiteral("Visa utropspris"), this);
    chkUtropsPris->setObjectName(QStringLiteral("chkUtropsPris"));
    Check2 = new QCheckBox(QStringLiteral("Visa priserna"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setToolTip(QStringLiteral("Visa priser tillhörande objekt..."));
    Check2->setChecked(true);
    Check1 = new QCheckBox(QStringLiteral("Spara inställningarna"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setChecked(true);

    auto *languages = new QGroupBox(QStringLiteral("Välj språk"), this);
    languages->setObjectName(QStringLiteral("Frame3"));
    auto *languageLayout = new QVBoxLayout(languages);
    auto *languageGroup = new QButtonGroup(this);
    // The five options share one exclusive group with ids 1 to 5. Only the first has a fixed name;
    // the other four get their names from the settings table in Form_Load.
    for (int i = 0; i < 5; ++i) {
        Option[i] = new QRadioButton(i == 0 ? QStringLiteral("Svenska") : QString(), languages);
        Option[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        languageGroup->addButton(Option[i], i + 1);
        languageLayout->addWidget(Option[i]);
    }
    Option[0]->setChecked(true);
    // The id that was clicked picks the language code: clicking Option[2], which has id 3, sets
    // language_ to "LANG_3".
    connect(languageGroup, &QButtonGroup::idClicked, this,
            [this](int id) { language_ = QStringLiteral("LANG_%1").arg(id); });

    Command4 = new QPushButton(QStringLiteral("Se utformningsbeskrivning"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command3 = new QPushButton(QStringLiteral("<< Tillbaka"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command1 = new QPushButton(QStringLiteral("Skapa..."), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Pressing Enter in the window triggers "Skapa...".
    Command1->setDefault(true);
    Command5 = new QPushButton(QStringLiteral("Avbryt"), this);
    Command5->setObjectName(QStringLiteral("Command5"));

    auto *options = new QVBoxLayout;
    options->addWidget(chkSlutresultatLista);
    options->addWidget(chkUtropsPris);
    options->addWidget(Check2);
    options->addWidget(Check1);
    options->addWidget(languages);
    options->addStretch();
    auto *left = new QVBoxLayout;
    left->addWidget(cells);
    left->addWidget(texts, 1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(options);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command4);
    buttons->addStretch();
    buttons->addWidget(Command3);
    buttons->addWidget(Command1);
    buttons->addWidget(Command5);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 4, 12, 12);
    body->addLayout(columns, 1);
    body->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MakeBanner(this, QStringLiteral("Steg 3(4)"),
                                 QStringLiteral("Här gör du inställningar som kommer att påverka utformningen av "
                                                "hemsidan. Anges inga värden kommer en standard sida att skapas.")));
    layout->addLayout(body, 1);
    CentreOnScreen(this);

    connect(cmdColColor, &QPushButton::clicked, this, &frm3::cmdColColor_Click);
    connect(cmdTextColor, &QPushButton::clicked, this, &frm3::cmdTextColor_Click);
    connect(tboxColColor, &QLineEdit::textChanged, this, &frm3::tboxColColor_Change);
    connect(tboxTextColor, &QLineEdit::textChanged, this, &frm3::tboxTextColor_Change);
    connect(Text4, &QPlainTextEdit::textChanged, this, [this] {
        // The message keeps at most 999 characters, line breaks counted as
        // the two they are in the file.
        if (MessageText().size() > kTextLimit) {
            // Signals are blocked while the shortened text is put back, so this handler is not
            // entered again from inside itself. Example: 997 letters, one line break and one more
            // letter make 1000 characters in file form; left(999) drops the last letter, and the
            // text returns with a plain line break.
            const QSignalBlocker blocker(Text4);
            Text4->setPlainText(withoutCr(MessageText().left(kTextLimit)));
            // setPlainText puts the caret at the start, so it is moved to the end to let typing go
            // on where the text was cut.
            Text4->moveCursor(QTextCursor::End);
        }
    });
    connect(Command1, &QPushButton::clicked, this, &frm3::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &frm3::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frm3::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &frm3::Command5_Click);
}

// Text4 holds plain LF breaks, so the conversion runs on every read; the size of the result is
// therefore the size that is stored and checked against kTextLimit.
QString frm3::MessageText() const
{
    return withCrLf(Text4->toPlainText());
}

// Values come from gblWebSettings only when the saved KeepSettings flag is 1; otherwise the
// constructor's defaults stay. Texts are trimmed, and the message's CR LF breaks are turned back
// into LF for the editor.
void frm3::Form_Load()
{
    TranslateForm(this);
    const WebSettings &saved = gblWebSettings;
    if (saved.KeepSettings == 1) {
        Check1->setChecked(true);
        // A flag other than 1 or 0 cannot be set and is passed over.
        if (saved.ShowPrices == 0 || saved.ShowPrices == 1)
            Check2->setChecked(saved.ShowPrices == 1);
        if (saved.ShowEstimates == 0 || saved.ShowEstimates == 1)
            chkUtropsPris->setChecked(saved.ShowEstimates == 1);
        Text2->setText(saved.PageLocation.trimmed());
        Text3->setText(saved.PageDate.trimmed());
        Text4->setPlainText(withoutCr(saved.PageMessage.trimmed()));
        Text1->setText(saved.ColumnWidthPercent.trimmed());
        tboxTextColor->setText(saved.HeaderTextColor.trimmed());
        tboxColColor->setText(saved.ColumnColor.trimmed());
    }
    // Options 2 to 5 are named from the LANG_2_DEF to LANG_5_DEF entries of the settings table;
    // definitions[i] names Option[i + 1].
    static const char *const definitions[] = {"LANG_2_DEF", "LANG_3_DEF", "LANG_4_DEF", "LANG_5_DEF"};
    for (int i = 0; i < 4; ++i)
        Option[i + 1]->setText(
            LookupFirstValue(QString::fromLatin1(definitions[i]), QString::fromUtf8(Schema::kInstallningar)));
    // Resets the choice to match Option[0], which the constructor checked.
    language_ = QStringLiteral("LANG_1");
}

// Opens the dialog on the colour the square shows. The pick is then written to the square and, as
// HTML text, to the box; setting the text also runs that box's change handler.
void frm3::chooseColor(QLineEdit *box, QFrame *preview)
{
    // Cancelling the dialog changes nothing.
    const QColor chosen = QColorDialog::getColor(PreviewColor(preview), this, QString(),
                                                 QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid())
        return;
    setPreview(preview, chosen);
    box->setText(ColorToHtml(ColorValue(chosen)));
}

void frm3::cmdColColor_Click()
{
    chooseColor(tboxColColor, Shape1);
}

void frm3::cmdTextColor_Click()
{
    chooseColor(tboxTextColor, Shape2);
}

// Only text that HtmlToColor accepts moves the square. Rejected text, empty text included, leaves
// the last colour in place, and that colour is what PreviewColor and the layout sketch then use.
void frm3::tboxColColor_Change()
{
    if (const std::optional<quint32> value = HtmlToColor(tboxColColor->text()))
        setPreview(Shape1, ColorFromValue(*value));
}

// Follows the same rule as the column colour box, but for Shape2.
void frm3::tboxTextColor_Change()
{
    if (const std::optional<quint32> value = HtmlToColor(tboxTextColor->text()))
        setPreview(Shape2, ColorFromValue(*value));
}

// Pairs each box with its translated caption and the width kWebSettingsTextWidth. The constructor
// passes this list to LimitToFieldWidths, and Command1_Click checks it with CheckStoredBoxes
// before saving.
std::vector<StoredBox> frm3::storedBoxes() const
{
    const auto t = [](const char *text) { return Translate(QString::fromUtf8(text)); };
    return {
        {tboxColColor, t("Kolumnfärg"), kWebSettingsTextWidth},
        {tboxTextColor, t("Textfärg"), kWebSettingsTextWidth},
        {Text1, t("Kolumnvidd"), kWebSettingsTextWidth},
        {Text2, t("Plats"), kWebSettingsTextWidth},
        {Text3, t("Datum"), kWebSettingsTextWidth},
        {Text4, t("Meddelande"), kWebSettingsTextWidth},
    };
}

// The steps run in a fixed order: the boxes are checked, the settings saved and gblPageOptions
// filled, and only then is step 4 created, because its Form_Load writes the page from
// gblPageOptions straight away.
void frm3::Command1_Click()
{
    // Kept as typed or refused: nothing is saved and no page made while a
    // box holds what webcheck.ini cannot keep.
    if (!CheckStoredBoxes(storedBoxes()))
        return;
    // The hourglass lasts until this function returns, which covers the page writing done in
    // step4->Form_Load.
    WaitCursor wait;
    WebSettings &saved = gblWebSettings;
    saved.PageLocation = Text2->text();
    saved.PageDate = Text3->text();
    saved.PageMessage = MessageText();
    saved.ColumnWidthPercent = Text1->text();
    saved.ColumnColor = tboxColColor->text();
    saved.HeaderTextColor = tboxTextColor->text();
    // Flags are stored as 1 or 0, the only values Form_Load applies.
    saved.KeepSettings = Check1->isChecked() ? 1 : 0;
    saved.ShowPrices = Check2->isChecked() ? 1 : 0;
    saved.ShowEstimates = chkUtropsPris->isChecked() ? 1 : 0;
    // A failure has its message; the page is made all the same.
    WriteWebSettings(saved);

    // Texts are copied from the saved settings, so the message keeps its CR LF breaks. The
    // final-result list and the language go only into the page options; they are not part of the
    // saved settings.
    PageOptions &options = gblPageOptions;
    options.PageLocation = saved.PageLocation;
    options.PageDate = saved.PageDate;
    options.PageMessage = saved.PageMessage;
    options.ColumnWidthPercent = saved.ColumnWidthPercent;
    options.ColumnColor = saved.ColumnColor;
    options.HeaderTextColor = saved.HeaderTextColor;
    options.ShowPrices = Check2->isChecked();
    options.ShowEstimates = chkUtropsPris->isChecked();
    options.FinalResultList = chkSlutresultatLista->isChecked();
    options.DescriptionLanguage = language_;

    // Step 4 has no parent and writes the page in its Form_Load, before it is shown.
    auto *step4 = new frm4();
    step4->Form_Load();
    step4->show();
    // This window hides and is deleted later. processEvents lets the hide and step 4's first paint
    // take place while the hourglass still shows.
    leave();
    QApplication::processEvents();
}

void frm3::Command3_Click()
{
    // A new step 2 receives the step 1 pointer that was passed on; its Form_Load reads the saved
    // folder again.
    auto *step2 = new frm2(step1_);
    step2->Form_Load();
    step2->show();
    leave();
}

void frm3::Command4_Click()
{
    // The sketch gets the squares' colours, not the text in the boxes. It has no parent and opens
    // 8 pixels to the right of this window.
    auto *sketch = new frmUtformning(PreviewColor(Shape1), PreviewColor(Shape2));
    sketch->Form_Load();
    sketch->move(frameGeometry().topRight() + QPoint(8, 0));
    sketch->show();
}

void frm3::Command5_Click()
{
    // "Avbryt" ends the program with code 0 without saving anything.
    EndProgram(0);
}

// leaving_ is set before the hide, so a close event that reaches this window afterwards does not
// end the program. deleteLater waits until control is back in the event loop, after the calling
// slot has finished.
void frm3::leave()
{
    leaving_ = true;
    hide();
    deleteLater();
}

// Closing the window in any way other than through leave ends the whole program with code 0.
void frm3::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (!leaving_)
        EndProgram(0);
}

} // namespace pageron
