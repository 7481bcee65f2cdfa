// The new-object dialog: its window, opening, the next free number and
// closing. The save is in frmNewObject_save.cpp, the entry fields' own checks
// in frmNewObject_fields.cpp.

#include "klubbix/objects/frmNewObject.h"

#include "klubbix/payments/frmEtiketter.h"
#include "klubbix/settings/frmSprakAdmin.h"
#include "klubbix/settings/frmSprakLaggTill.h"
#include "platform/core/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TallLetters.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"
#include "shared/ui/FocusTextBox.h"
#include "shared/ui/MoveFocus.h"
#include "shared/ui/SelectOnEntry.h"
#include "shared/ui/SteadyLabel.h"
#include "shared/ui/TranslateForm.h"
#include "shared/data/stores/ObjectStore.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace klubbix {

// Holds the one open window. QPointer turns null once the window is destroyed, which
// WA_DeleteOnClose does on close, so the next Open builds a fresh window instead of reusing a
// dangling one.
QPointer<frmNewObject> frmNewObject::instance_;

// Being a std::function, this can be assigned another action. The default opens the add-word
// window modally, with the word already in its first language box, and returns when that window
// closes.
std::function<void(const QString &word)> frmNewObject::AddWordOpener = [](const QString &word) {
    frmSprakLaggTill window;
    window.tboxLANG_1->setText(word);
    window.exec();
};
// Instance() is passed as the parent, so the dictionary editor opens over this window while it
// exists and without a parent when it does not.
std::function<void()> frmNewObject::DictionaryEditorOpener = [] { frmSprakAdmin::ShowModal(Instance()); };
// Receives the object number as text and prints its label through the payments module's label
// printer unless another function is assigned.
std::function<void(const QString &number)> frmNewObject::LabelPrinter = &frmEtiketter::PrintLabelOf;

namespace {

// Designed size: 10620 x 6225 twips.
constexpr QSize kDesignSize(708, 415);

// Lengths of the boxes: as designed, and for the boxes the design leaves
// open, the width of their column, so that nothing typed is refused by the
// database.
constexpr int kNumberLength = 9;
// The description, price, buyer, condition and category limits are applied as each box's
// maxLength, so typing stops at the limit rather than failing when saved.
constexpr int kDescriptionLength = 255;
constexpr int kPriceLength = 8;
constexpr int kBuyerLength = 6;
constexpr int kConditionLength = 100;
// Applied to the editable combo's own line edit, since a QComboBox has no length limit of its own.
constexpr int kCategoryLength = 255;

// The least room of the labels that change while the clerk types, in the
// font's average characters: a customer's name over its box, a translation
// of the description. Their columns keep their width whatever they show. A
// customer's name of 30 characters (capitals, hyphens and wide letters
// among them) takes the room of about 34 average ones; a little more
// keeps it whole in other fonts too.
constexpr int kNameCharacters = 36;
// A translation label keeps room for 48 average characters, so the preview grid does not resize as
// descriptions of different lengths are translated.
constexpr int kTranslationCharacters = 48;

// Creates a label owned by parent and gives it an object name matching its member. Bold copies the
// label's current font and sets only its weight, so size and family are unchanged.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, bool bold = false)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// A maxLength of 0 skips setMaxLength and leaves QLineEdit's default limit. The vertical centring
// is always added, so Qt::AlignRight becomes right-aligned and vertically centred.
FocusTextBox *makeBox(QWidget *parent, const char *name, int maxLength = 0,
                      Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *box = new FocusTextBox(parent);
    box->setObjectName(QString::fromUtf8(name));
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    box->setAlignment(alignment | Qt::AlignVCenter);
    return box;
}

// An empty toolTip leaves the check box without a tip.
QCheckBox *makeCheck(QWidget *parent, const char *name, const QString &text, bool checked,
                     const QString &toolTip = QString())
{
    auto *check = new QCheckBox(text, parent);
    check->setObjectName(QString::fromUtf8(name));
    check->setChecked(checked);
    check->setToolTip(toolTip);
    return check;
}

// The icon comes from the parent's style, so it follows the platform theme. autoRaise keeps the
// button flat until the mouse is over it.
QToolButton *makePictureButton(QWidget *parent, const char *name, QStyle::StandardPixmap picture,
                               const QString &toolTip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setIcon(parent->style()->standardIcon(picture));
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    return button;
}

} // namespace

// The first call creates the window, records the list, shows it and puts the cursor in the seller
// box. Later calls reuse the window and replace the list only when a non-null one is given, so
// Open(nullptr) keeps the earlier list. Both paths raise and activate the window.
frmNewObject *frmNewObject::Open(QWidget *objectList)
{
    if (!instance_) {
        instance_ = new frmNewObject;
        instance_->objectList_ = objectList;
        instance_->show();
        instance_->tboxSäljare->setFocus();
    } else {
        if (objectList)
            instance_->objectList_ = objectList;
        instance_->show();
    }
    instance_->raise();
    instance_->activateWindow();
    return instance_;
}

// Returns null when no window is open.
frmNewObject *frmNewObject::Instance() { return instance_; }

// The window has no parent and is a fixed-size tool window with a title and only a close button.
frmNewObject::frmNewObject()
    : QWidget(nullptr, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmNewObject"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Nytt Objekt"));
    // The widgets must exist before Form_Load translates them and fills the number, language
    // captions and categories.
    buildWindow();
    Form_Load();
    // The size is fixed after loading, so translated texts count in sizeHint. expandedTo keeps at
    // least the designed size: a hint of 650 x 450 gives 708 x 450.
    setFixedSize(sizeHint().expandedTo(kDesignSize));
    // Centres the window on the primary screen's free area; without a primary screen it stays
    // where Qt puts it.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

frmNewObject::~frmNewObject() = default;

void frmNewObject::buildWindow()
{
    // Header band.
    auto *header = new QFrame(this);
    // The white palette built here is reused for the entry frame below.
    header->setAutoFillBackground(true);
    QPalette white = header->palette();
    white.setColor(QPalette::Window, Qt::white);
    header->setPalette(white);
    Label12 = makeLabel(header, "Label12", QStringLiteral("Nytt objekt"), true);
    Label11 = makeLabel(header, "Label11",
                        QStringLiteral("Nedan registrerar du alla dina objekt för akutuell auktion. Observera att "
                                       "ett objekt måste registreras med en beskrivning och ett pris. Du kan själv "
                                       "välja vilket objektnummer du vill använda så länge det inte är upptaget."));
    // Word wrap lets the long instruction break at the header's width instead of widening the
    // window.
    Label11->setWordWrap(true);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->addWidget(Label12);
    headerLayout->addWidget(Label11);

    // Options.
    CheckBeskrivning = makeCheck(this, "CheckBeskrivning", QStringLiteral("Föreslå beskrivningstext"), true);
    checkTABOrdning = makeCheck(this, "checkTABOrdning", QStringLiteral("TAB-ordning standard"), true);
    checkOrdlista = makeCheck(this, "checkOrdlista", QStringLiteral("Signalera när ord saknas i ordlista"), false);
    checkSäljareSaknas =
        makeCheck(this, "checkSäljareSaknas", QStringLiteral("Signalera när säljare saknas"), false);
    auto *options = new QHBoxLayout;
    for (QCheckBox *check : {CheckBeskrivning, checkTABOrdning, checkOrdlista, checkSäljareSaknas})
        options->addWidget(check);
    options->addStretch();

    // The white frame of the entry fields.
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    frame->setPalette(white);

    Label1 = makeLabel(frame, "Label1", QStringLiteral("Objektnr:"), true);
    // Limited to nine characters, right-aligned and bold like a figure, with a green background
    // that SetBackColor writes into the Base role.
    TboxObjektnr = makeBox(frame, "TboxObjektnr", kNumberLength, Qt::AlignRight);
    QFont bold = TboxObjektnr->font();
    bold.setBold(true);
    TboxObjektnr->setFont(bold);
    TboxObjektnr->setFixedWidth(70);
    SetBackColor(TboxObjektnr, kNumberGreen);
    // Clicking this asks the database again for the next free number (Command17_Click).
    Command17 = makePictureButton(frame, "Command17", QStyle::SP_ArrowForward,
                                  QStringLiteral("Nästa lediga objektnummer..."));

    Label6 = makeLabel(frame, "Label6", QStringLiteral("SäljareNr"));
    // Shows "Kund saknas" until a seller number is recognised, with room for kNameCharacters
    // average characters so long names do not move the grid.
    labSäljare = new SteadyLabel(QStringLiteral("Kund saknas"), kNameCharacters, 1, frame);
    labSäljare->setObjectName(QStringLiteral("labSäljare"));
    tboxSäljare = makeBox(frame, "tboxSäljare");
    tboxSäljare->setFixedWidth(70);
    Command15 = makePictureButton(frame, "Command15", QStyle::SP_FileDialogContentsView,
                                  QStringLiteral("Hämta registrerat säljarenummer..."));

    Label2 = makeLabel(frame, "Label2", QStringLiteral("Beskrivning"), true);
    tboxBeskrivning = makeBox(frame, "tboxBeskrivning", kDescriptionLength);
    tboxBeskrivning->setMinimumWidth(220);

    Label4 = makeLabel(frame, "Label4", QStringLiteral("Pris i kr"), true);
    tboxPrisIKr = makeBox(frame, "tboxPrisIKr", kPriceLength, Qt::AlignRight);
    tboxPrisIKr->setFixedWidth(70);
    // The price starts at "0" rather than empty.
    tboxPrisIKr->setText(QStringLiteral("0"));

    Label3 = makeLabel(frame, "Label3", QStringLiteral("KöpareNr"));
    labKöpare = new SteadyLabel(QStringLiteral("Kund saknas"), kNameCharacters, 1, frame);
    labKöpare->setObjectName(QStringLiteral("labKöpare"));
    tboxAuktionsnr = makeBox(frame, "tboxAuktionsnr", kBuyerLength);
    tboxAuktionsnr->setFixedWidth(70);

    Label5 = makeLabel(frame, "Label5", QStringLiteral("Betalat"));
    optNej = new QRadioButton(QStringLiteral("Nej"), frame);
    optNej->setObjectName(QStringLiteral("optNej"));
    // "Nej" starts checked. The two buttons share the frame as parent, so Qt's auto-exclusivity
    // allows only one of them to be checked.
    optNej->setChecked(true);
    optJa = new QRadioButton(QStringLiteral("Ja"), frame);
    optJa->setObjectName(QStringLiteral("optJa"));

    tboxBevakninspris = makeBox(frame, "tboxBevakninspris", kReserveLength, Qt::AlignRight);
    // A length of 0 leaves the estimate box at QLineEdit's default limit.
    tboxUtropspris = makeBox(frame, "tboxUtropspris", 0, Qt::AlignRight);
    TboxStartPrice = makeBox(frame, "TboxStartPrice", kStartPriceLength, Qt::AlignRight);
    tboxSkick = makeBox(frame, "tboxSkick", kConditionLength);
    cboCategory = new QComboBox(frame);
    cboCategory->setObjectName(QStringLiteral("cboCategory"));
    cboCategory->setEditable(true);
    // NoInsert keeps a typed category out of the list; the combo only offers categories read from
    // the database.
    cboCategory->setInsertPolicy(QComboBox::NoInsert);
    cboCategory->lineEdit()->setMaxLength(kCategoryLength);
    FitRowsToTallLetters(cboCategory);
    CheckTyp = makeCheck(frame, "CheckTyp", QStringLiteral("Endast anbud"), false,
                         QStringLiteral("Objektet säljs endast genom anbudsförfarande"));
    Check1 = makeCheck(frame, "Check1", QStringLiteral("Droit De Suite"), false,
                       QStringLiteral("Droit De Suite tillkomer på utropat pris"));

    Command2 = new QPushButton(QStringLiteral("Spara/nästa objekt..."), frame);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setToolTip(QStringLiteral("Spara objektet i databasen och förbered för nästa objekt."));
    Command1 = new QPushButton(QStringLiteral("Spara/skriv ut etikett..."), frame);
    Command1->setObjectName(QStringLiteral("Command1"));
    // An ordinary label showing the question icon. It behaves as a button only through the event
    // filter, which turns a mouse release on it into Picture9_Click.
    Picture9 = makeLabel(frame, "Picture9", QString());
    Picture9->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(24, 24));
    Picture9->setCursor(Qt::PointingHandCursor);
    Picture9->installEventFilter(this);

    auto *grid = new QGridLayout(frame);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Label6, 0, 1);
    grid->addWidget(Label2, 0, 2);
    grid->addWidget(Label4, 0, 3);
    grid->addWidget(Label3, 0, 4);
    grid->addWidget(Label5, 0, 5);
    // The names' row is empty but for them: each name reaches to the next,
    // the seller's over the description and the price, the buyer's over the
    // paid options to the frame's edge.
    grid->addWidget(labSäljare, 1, 1, 1, 3);
    grid->addWidget(labKöpare, 1, 4, 1, 2);
    // Keeps two widgets close together at the left of their cell; the trailing stretch takes any
    // extra width.
    auto pair = [](QWidget *a, QWidget *b) {
        auto *row = new QHBoxLayout;
        row->setSpacing(2);
        row->addWidget(a);
        row->addWidget(b);
        row->addStretch();
        return row;
    };
    grid->addLayout(pair(TboxObjektnr, Command17), 2, 0);
    grid->addLayout(pair(tboxSäljare, Command15), 2, 1);
    grid->addWidget(tboxBeskrivning, 2, 2);
    grid->addWidget(tboxPrisIKr, 2, 3);
    grid->addWidget(tboxAuktionsnr, 2, 4);
    grid->addLayout(pair(optNej, optJa), 2, 5);
    // Only the description column grows when the window is wider than its contents.
    grid->setColumnStretch(2, 1);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(Command2);
    buttons->addWidget(Picture9, 0, Qt::AlignHCenter);
    buttons->addWidget(Command1);
    buttons->addStretch();
    // The save buttons sit below the number and seller columns, in rows 3 onward.
    grid->addLayout(buttons, 3, 0, 1, 2);

    auto *prices = new QGridLayout;
    // Each entry is the caption label's object name, its text and the field beside it, so the loop
    // builds captions and fields in this order.
    const QList<QPair<const char *, QPair<QString, QWidget *>>> priceRows = {
        {"Label7", {QStringLiteral("Bevakningspris"), tboxBevakninspris}},
        {"Label8", {QStringLiteral("Utropspris"), tboxUtropspris}},
        {"Label9", {QStringLiteral("Startpris"), TboxStartPrice}},
        {"Label10", {QStringLiteral("Skick"), tboxSkick}},
        {"Label14", {QStringLiteral("Kategori"), cboCategory}},
    };
    for (int r = 0; r < priceRows.size(); ++r) {
        QLabel *caption = makeLabel(frame, priceRows[r].first, priceRows[r].second.first);
        prices->addWidget(caption, r, 0, Qt::AlignRight);
        prices->addWidget(priceRows[r].second.second, r, 1);
    }
    // The price fields span columns 2 and 3, under the description and price; the flags below take
    // columns 4 and 5.
    grid->addLayout(prices, 3, 2, 1, 2);
    auto *flags = new QVBoxLayout;
    flags->addWidget(CheckTyp);
    flags->addWidget(Check1);
    flags->addStretch();
    grid->addLayout(flags, 3, 4, 1, 2);

    auto *line = new QFrame(frame);
    line->setFrameShape(QFrame::HLine);
    // The divider runs across all six columns, between the entry fields and the translation
    // preview.
    grid->addWidget(line, 4, 0, 1, 6);

    // Translation preview.
    auto *preview = new QGridLayout;
    labLANG_1_txt = makeLabel(frame, "labLANG_1_txt", QStringLiteral("Språk 1"));
    labLANG_2_txt = makeLabel(frame, "labLANG_2_txt", QStringLiteral("Språk 2"));
    labLANG_3_txt = makeLabel(frame, "labLANG_3_txt", QStringLiteral("Språk 3"));
    labLANG_4_txt = makeLabel(frame, "labLANG_4_txt", QStringLiteral("Språk 4"));
    // The translations change with each description left: their row keeps
    // its size.
    auto translation = [frame](const char *name) {
        auto *label = new SteadyLabel(QStringLiteral("..."), kTranslationCharacters, 1, frame);
        label->setObjectName(QString::fromUtf8(name));
        return label;
    };
    labLANG_2 = translation("labLANG_2");
    labLANG_3 = translation("labLANG_3");
    labLANG_4 = translation("labLANG_4");
    labLANG_5 = translation("labLANG_5");
    // Language captions 1 to 4 are paired with translation labels 2 to 5, row by row.
    const QLabel *captions[] = {labLANG_1_txt, labLANG_2_txt, labLANG_3_txt, labLANG_4_txt};
    QLabel *values[] = {labLANG_2, labLANG_3, labLANG_4, labLANG_5};
    for (int r = 0; r < 4; ++r) {
        // Language names and translations come from the database.
        const_cast<QLabel *>(captions[r])->setTextFormat(Qt::PlainText);
        values[r]->setFrameShape(QFrame::Box);
        preview->addWidget(const_cast<QLabel *>(captions[r]), r, 0);
        preview->addWidget(values[r], r, 1);
    }
    // Drawn as a link: underlined, in the name colour and with a hand cursor. A mouse release on
    // it reaches Label13_Click through the event filter.
    Label13 = makeLabel(frame, "Label13", QStringLiteral("Språklista..."));
    QFont underlined = Label13->font();
    underlined.setUnderline(true);
    Label13->setFont(underlined);
    QPalette linkColour = Label13->palette();
    linkColour.setColor(QPalette::WindowText, kNameBlue);
    Label13->setPalette(linkColour);
    Label13->setCursor(Qt::PointingHandCursor);
    Label13->installEventFilter(this);
    preview->addWidget(Label13, 0, 2, Qt::AlignTop);
    // Only the translation column takes extra width; the captions and the link keep their natural
    // size.
    preview->setColumnStretch(1, 1);
    grid->addLayout(preview, 5, 0, 1, 6);

    Command3 = new QPushButton(QStringLiteral("Stäng"), this);
    Command3->setObjectName(QStringLiteral("Command3"));

    auto *layout = new QVBoxLayout(this);
    // No left or top margin lets the white header reach the window's edges; the body adds its own
    // left margin back.
    layout->setContentsMargins(0, 0, 6, 6);
    layout->addWidget(header);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(6, 0, 0, 0);
    body->addLayout(options);
    body->addWidget(frame, 1);
    body->addWidget(Command3, 0, Qt::AlignRight);
    layout->addLayout(body, 1);

    // The Tab key's way through the window.
    const QList<QWidget *> tabOrder = {tboxSäljare, Command15, tboxBeskrivning, tboxPrisIKr, tboxBevakninspris,
                                       tboxUtropspris, CheckTyp, Check1, tboxAuktionsnr, Command3, TboxObjektnr,
                                       Command17, CheckBeskrivning, checkOrdlista, checkTABOrdning,
                                       checkSäljareSaknas, TboxStartPrice, Command1, Command2, optJa, optNej,
                                       cboCategory, tboxSkick};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    // TabFocus lets the picture buttons take focus only by Tab. A click on them leaves focus, and
    // the pending LostFocus checks, in the box the clerk was in.
    for (QWidget *w : {static_cast<QWidget *>(Command15), static_cast<QWidget *>(Command17)})
        w->setFocusPolicy(Qt::TabFocus);

    // Buttons.
    connect(Command2, &QPushButton::clicked, this, &frmNewObject::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &frmNewObject::Command1_Click);
    connect(Command17, &QToolButton::clicked, this, &frmNewObject::Command17_Click);
    connect(Command15, &QToolButton::clicked, this, &frmNewObject::Command15_Click);
    connect(Command3, &QPushButton::clicked, this, &frmNewObject::Command3_Click);

    // Enter saves from the flags, the reserve, the price and the estimate.
    for (QCheckBox *check : {Check1, CheckTyp})
        check->installEventFilter(this);
    for (FocusTextBox *box : {tboxBevakninspris, tboxPrisIKr, tboxUtropspris})
        connect(box, &FocusTextBox::KeyPress, this, [this](int character) {
            if (character == FocusTextBox::kEnter)
                Command2_Click();
        });

    // The fields' own events.
    connect(tboxAuktionsnr, &FocusTextBox::KeyUp, this, &frmNewObject::tboxAuktionsnr_KeyUp);
    connect(tboxSäljare, &FocusTextBox::KeyUp, this, &frmNewObject::tboxSäljare_KeyUp);
    connect(tboxAuktionsnr, &FocusTextBox::KeyPress, this, &frmNewObject::tboxAuktionsnr_KeyPress);
    connect(tboxAuktionsnr, &FocusTextBox::LostFocus, this, &frmNewObject::tboxAuktionsnr_LostFocus);
    connect(tboxSäljare, &FocusTextBox::LostFocus, this, &frmNewObject::tboxSäljare_LostFocus);
    connect(tboxSäljare, &FocusTextBox::GotFocus, this, &frmNewObject::tboxSäljare_GotFocus);
    connect(tboxBeskrivning, &FocusTextBox::KeyPress, this, &frmNewObject::tboxBeskrivning_KeyPress);
    // Only the clerk's own changes are completed: the dialog's writes into
    // the box (a proposal, the trimmed text, the reset) are not.
    connect(tboxBeskrivning, &QLineEdit::textEdited, this, &frmNewObject::tboxBeskrivning_Change);
    // The description's checks run when it loses focus as well as on each key.
    connect(tboxBeskrivning, &FocusTextBox::LostFocus, this, &frmNewObject::tboxBeskrivning_LostFocus);
    connect(TboxObjektnr, &FocusTextBox::LostFocus, this, &frmNewObject::TboxObjektnr_LostFocus);
    connect(TboxObjektnr, &FocusTextBox::GotFocus, this, &frmNewObject::TboxObjektnr_GotFocus);
    // A box the clerk emptied by hand is the clerk's: no proposal fills it.
    connect(TboxObjektnr, &QLineEdit::textEdited, this, [this] { proposalMissing_ = false; });
    // The seller and the price stand selected however the clerk comes in
    // (a click too, and the focus given back after a save or a refusal), so
    // that what is typed next replaces them: the seller whole, the price as
    // its own handler selects it.
    SelectOnEntry::Install(tboxSäljare);
    // For the price, selection is left to tboxPrisIKr_GotFocus, called on each entry.
    SelectOnEntry::Install(tboxPrisIKr, [this](QLineEdit *) { tboxPrisIKr_GotFocus(); });
    connect(tboxPrisIKr, &FocusTextBox::LostFocus, this, &frmNewObject::tboxPrisIKr_LostFocus);
}

// Translates the window, proposes the next free number and fills the language captions and
// categories.
void frmNewObject::Form_Load()
{
    TranslateForm(this);
    // At opening, a failed read of the largest number is shown to the clerk and leaves
    // proposalMissing_ set for a later retry.
    Command17_Click();
    // The settings LANG_2_DEF to LANG_5_DEF label the four translation rows.
    labLANG_1_txt->setText(LookupFirstValue(QStringLiteral("LANG_2_DEF"), QString::fromUtf8(Schema::kInstallningar)));
    labLANG_2_txt->setText(LookupFirstValue(QStringLiteral("LANG_3_DEF"), QString::fromUtf8(Schema::kInstallningar)));
    labLANG_3_txt->setText(LookupFirstValue(QStringLiteral("LANG_4_DEF"), QString::fromUtf8(Schema::kInstallningar)));
    labLANG_4_txt->setText(LookupFirstValue(QStringLiteral("LANG_5_DEF"), QString::fromUtf8(Schema::kInstallningar)));
    FillCategories();
}

// Clearing first keeps a repeated call from doubling the list. A failed read shows its text and
// leaves the combo empty.
void frmNewObject::FillCategories()
{
    cboCategory->clear();
    cboCategory->clearEditText();
    const DbResult<QStringList> categories = ObjectStore::ReadCategories(gblConnection());
    if (!categories) {
        MsgBox(categories.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }
    cboCategory->addItems(*categories);
    // addItems into an empty combo selects the first item; index -1 and clearing the edit text
    // leave no category chosen.
    cboCategory->setCurrentIndex(-1);
    cboCategory->clearEditText();
}

void frmNewObject::Command17_Click() { ProposeNextFreeNumber(true); }

// Reads the largest object number of the current auction and writes the next free one into the
// number box. setText does not emit textEdited, so this write does not clear proposalMissing_
// through the lambda connected above. Returns false only when the read fails.
bool frmNewObject::ProposeNextFreeNumber(bool sayFailure)
{
    const DbResult<std::optional<double>> largest = ObjectStore::LargestObjectNumber(gblConnection(), gblCurrentAuction);
    if (!largest) {
        // The database did not answer: the box keeps what it holds, and an
        // empty one gets its number at the next chance (see
        // ProposeMissingNumber).
        proposalMissing_ = true;
        if (sayFailure)
            MsgBox(largest.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return false;
    }
    // A successful proposal clears the flag, so ProposeMissingNumber will not overwrite this
    // number later.
    proposalMissing_ = false;
    TboxObjektnr->setText(ObjectNumberText(NextFreeObjectNumber(*largest)));
    return true;
}

// Returns true without asking the database when nothing is owed: no proposal failed, or the box
// holds something other than blanks. With the flag set and the box holding "  ", it retries and
// returns that result.
bool frmNewObject::ProposeMissingNumber(bool sayFailure)
{
    if (!proposalMissing_ || !TrimBlanks(TboxObjektnr->text()).isEmpty())
        return true;
    return ProposeNextFreeNumber(sayFailure);
}

// close() goes through closeEvent below and, with WA_DeleteOnClose, deletes the window.
void frmNewObject::Command3_Click() { close(); }

// closing_ is set before anything else. The list given to Open is enabled again if it still
// exists; the close is always accepted.
void frmNewObject::closeEvent(QCloseEvent *event)
{
    closing_ = true;
    if (objectList_)
        objectList_->setEnabled(true);
    event->accept();
}

// Return or Enter on either check box saves as "Spara/nästa objekt" does. A mouse release on the
// icon or the link acts as their click. Handled events return true so they go no further; all
// others go to QWidget's filter.
bool frmNewObject::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == Check1 || watched == CheckTyp)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Command2_Click();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Picture9) {
            Picture9_Click();
            return true;
        }
        if (watched == Label13) {
            Label13_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Reads the Base role, the same colour SetBackColor writes, so a box's colour can be tested after
// a refusal.
QColor frmNewObject::BackColor(const QWidget *box) { return box->palette().color(QPalette::Base); }

void frmNewObject::SetBackColor(QWidget *box, const QColor &color)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, color);
    box->setPalette(palette);
}

// Returns an owned QString from TrimPlainBlanks's result, so callers can keep it.
QString frmNewObject::TrimBlanks(const QString &text)
{
    return TrimPlainBlanks(text).toString();
}

// The box shows the refusal colour while the message is open. Focus goes back only after the clerk
// dismisses it, and the box then takes the `after` colour.
void frmNewObject::Refuse(QLineEdit *box, const QString &message, const QString &title, QMessageBox::Icon icon,
                          const QColor &after)
{
    SetBackColor(box, kRefused);
    MsgBox(message, icon, title, QMessageBox::Ok, this);
    SendFocusBack(box);
    SetBackColor(box, after);
}

// Unlike Refuse, the box is emptied and given focus before the message, and it always ends white.
void frmNewObject::EmptyAndRefuse(QLineEdit *box, const QString &message)
{
    SetBackColor(box, kRefused);
    box->clear();
    SendFocusBack(box);
    MsgBox(message, QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
    SetBackColor(box, kWhite);
}

// The message comes first, as a critical box titled "Info". The box is emptied and focused only
// after it is dismissed, then turned white.
void frmNewObject::RefuseUnknownCustomer(QLineEdit *box, const QString &message)
{
    SetBackColor(box, kRefused);
    MsgBox(message, QMessageBox::Critical, QStringLiteral("Info"), QMessageBox::Ok, this);
    box->clear();
    SendFocusBack(box);
    SetBackColor(box, kWhite);
}

} // namespace klubbix
