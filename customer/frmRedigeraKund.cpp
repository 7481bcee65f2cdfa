/*
 * Builds the customer window: a banner, the customer-number row with its step buttons and auction
 * combo, the name block, three tabs and the row of save and close buttons, with the Arkiv menu
 * above. The constructor runs buildMenu, then buildWindow, then fixes the size. buildWindow calls
 * the build functions part by part, and each stores its widgets in members so that the handlers
 * reach them. Buttons, menu actions and clickable labels are connected to this window's handler
 * slots. Two kinds of keys pass through eventFilter: Return or Enter in the customer-number box,
 * and key releases in the commission box.
 */
#include "customer/frmRedigeraKund.h"

#include "shared/ui/ClickLabel.h"
#include "shared/ui/InputLimit.h"
#include "shared/ui/MemoBox.h"
#include "platform/ui/TallLetters.h"
#include "platform/ui/Twips.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace customer {

namespace {

// The window's outer size in twips, turned into pixels with Px in the constructor.
constexpr int kWidthTwips = 8550;
constexpr int kHeightTwips = 10470;
// What the user may type into the boxes: the general boxes 254 characters,
// the cost boxes and the country what their columns take. A longer text
// stored by another program is shown and kept whole (InputLimit.h).
constexpr int kBoxLength = 254;
constexpr int kCostLength = 250;
constexpr int kCountryLength = 50;

// Sets the object name and returns the same widget, so that creating, naming and storing fit in
// one expression.
template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromUtf8(name));
    return widget;
}

QLabel *caption(QWidget *parent, const char *name, const char *text)
{
    return named(new QLabel(QString::fromUtf8(text), parent), name);
}

// Each general box gets the 254-character typing limit; cost boxes pass kCostLength instead.
QLineEdit *box(QWidget *parent, const char *name, int maxLength = kBoxLength)
{
    auto *edit = named(new QLineEdit(parent), name);
    LimitInput(edit, maxLength);
    return edit;
}

// A box of several lines whose user may type at most `maxLength`
// characters, as into a single-line box.
QPlainTextEdit *linesBox(QWidget *parent, const char *name, int maxLength = kBoxLength)
{
    auto *edit = named(new MemoBox(maxLength, parent), name);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return edit;
}

QComboBox *editableCombo(QWidget *parent, const char *name)
{
    auto *combo = named(new QComboBox(parent), name);
    combo->setEditable(true);
    // NoInsert: a typed text that is not in the list is not added to it when Return is pressed.
    combo->setInsertPolicy(QComboBox::NoInsert);
    FitRowsToTallLetters(combo);
    return combo;
}

// An editable combo that reads its list again each time it is opened.
class ListReadingCombo : public QComboBox
{
public:
    // Combo1 passes a call to readCategoryList as `readList`.
    ListReadingCombo(QWidget *parent, std::function<void()> readList) : QComboBox(parent), readList_(std::move(readList))
    {
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
        FitRowsToTallLetters(this);
    }
    void showPopup() override
    {
        // The list is read first and shown after, so the list that drops down is the one just
        // read, not the one from the last opening.
        readList_();
        QComboBox::showPopup();
    }

private:
    std::function<void()> readList_;
};

// An underlined label that answers a click.
ClickLabel *linkLabel(QWidget *parent, const char *name, const char *text)
{
    auto *label = named(new ClickLabel(QString::fromUtf8(text), parent), name);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

QToolButton *pictureButton(QWidget *parent, const char *name, const QString &face, const char *toolTip = "")
{
    auto *button = named(new QToolButton(parent), name);
    button->setText(face);
    button->setToolTip(QString::fromUtf8(toolTip));
    button->setAutoRaise(true);
    // NoFocus keeps a click on a picture button from taking the focus away from the box being
    // edited.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void setBold(QWidget *widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

// The picture of the banner: the program's mark, drawn.
QPixmap bannerLogo()
{
    // 44 by 44 pixels with a circle of 40 inset by 2 on each side. The transparent fill leaves
    // only the circle over the white banner.
    QPixmap logo(44, 44);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0, 51, 153));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(2, 2, 40, 40);
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("Tahoma"));
    font.setBold(true);
    font.setPixelSize(22);
    painter.setFont(font);
    painter.drawText(QRect(2, 2, 40, 40), Qt::AlignCenter, QStringLiteral("K"));
    return logo;
}

// The spreadsheet icon of the card's "show" button, drawn.
QIcon excelIcon()
{
    // A square of 22 pixels, the icon size Picture4 and Picture20 set, so the icon is shown
    // without scaling.
    QPixmap icon(22, 22);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(16, 124, 65));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(1, 1, 20, 20), 3, 3);
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("Tahoma"));
    font.setBold(true);
    font.setPixelSize(14);
    painter.setFont(font);
    painter.drawText(QRect(1, 1, 20, 20), Qt::AlignCenter, QStringLiteral("X"));
    return QIcon(icon);
}

} // namespace

frmRedigeraKund::frmRedigeraKund(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmRedigeraKund"));
    setWindowTitle(QStringLiteral("Kund"));
    // The fixed-size hint and the lack of minimize and maximize hints keep the window from being
    // resized, in line with the fixed size set below.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    buildMenu();
    buildWindow();
    // The window's outer size; the frame and title take their share of it.
    setFixedSize(Px(kWidthTwips) - 6, Px(kHeightTwips) - 30);
    // Centred on the primary screen's free area; with no screen the window stays where the system
    // puts it.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

frmRedigeraKund::~frmRedigeraKund() = default;

void frmRedigeraKund::buildMenu()
{
    QMenu *arkiv = menuBar()->addMenu(QStringLiteral("Arkiv"));
    arkiv->setObjectName(QStringLiteral("mnuArkiv"));
    // F4 and F5 step to the previous and next customer through the same handlers as the ◀ and ▶
    // buttons. WindowShortcut makes the keys work from any widget in this window.
    prevCust = arkiv->addAction(QStringLiteral("Föregående kund"));
    prevCust->setObjectName(QStringLiteral("prevCust"));
    prevCust->setShortcut(Qt::Key_F4);
    prevCust->setShortcutContext(Qt::WindowShortcut);
    nextCust = arkiv->addAction(QStringLiteral("Nästa kund"));
    nextCust->setObjectName(QStringLiteral("nextCust"));
    nextCust->setShortcut(Qt::Key_F5);
    nextCust->setShortcutContext(Qt::WindowShortcut);
    connect(prevCust, &QAction::triggered, this, &frmRedigeraKund::Picture12_Click);
    connect(nextCust, &QAction::triggered, this, &frmRedigeraKund::Picture13_Click);
    arkiv->addSeparator();
    QMenu *format = arkiv->addMenu(QStringLiteral("Format"));
    format->setObjectName(QStringLiteral("mnuFormat"));
    mnuBold = format->addAction(QStringLiteral("Fet stil"));
    mnuBold->setObjectName(QStringLiteral("mnuBold"));
    mnuBold->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    mnuBold->setShortcutContext(Qt::WindowShortcut);
    mnuItalic = format->addAction(QStringLiteral("Kursiv stil"));
    mnuItalic->setObjectName(QStringLiteral("mnuItalic"));
    mnuItalic->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    mnuItalic->setShortcutContext(Qt::WindowShortcut);
    connect(mnuBold, &QAction::triggered, this, &frmRedigeraKund::Command9_Click);
    connect(mnuItalic, &QAction::triggered, this, &frmRedigeraKund::Command8_Click);
}

void frmRedigeraKund::buildWindow()
{
    auto *central = new QWidget(this);
    setCentralWidget(central);
    auto *layout = new QVBoxLayout(central);
    // No side or top margin, so the banner reaches the window's edges; the body's own layout sets
    // the side margins.
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(4);

    // The banner.
    auto *banner = named(new QFrame(central), "Picture1");
    // Without autoFillBackground the palette's white Window colour would not be painted.
    banner->setAutoFillBackground(true);
    QPalette palette = banner->palette();
    palette.setColor(QPalette::Window, Qt::white);
    banner->setPalette(palette);
    banner->setFrameShape(QFrame::StyledPanel);
    auto *bannerLayout = new QHBoxLayout(banner);
    bannerLayout->setContentsMargins(10, 4, 10, 4);
    auto *bannerTexts = new QVBoxLayout;
    bannerTexts->setSpacing(1);
    QLabel *title = caption(banner, "Label2", "Redigera kundinfo");
    setBold(title);
    QLabel *intro = caption(banner,
                            "Label3",
                            "Nedan kan du ändra alla uppgifter om den registrerade kunden. Du kan även exportera ut "
                            "all data till Microsoft Excel för vidare bearbetning.");
    intro->setWordWrap(true);
    bannerTexts->addWidget(title);
    bannerTexts->addWidget(intro);
    // Stretch 1 gives the texts all spare width, so the logo keeps its size at the right.
    bannerLayout->addLayout(bannerTexts, 1);
    auto *logo = named(new QLabel(banner), "Image1");
    logo->setPixmap(bannerLogo());
    bannerLayout->addWidget(logo);
    layout->addWidget(banner);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->setSpacing(4);
    body->addWidget(buildNumberRow());
    body->addWidget(buildNameBlock());

    // The order of addTab sets the indexes 0, 1 and 2 that currentChanged passes to SSTab1_Click.
    SSTab1 = named(new QTabWidget(central), "SSTab1");
    SSTab1->addTab(buildInfoTab(), QStringLiteral("Info"));
    SSTab1->addTab(buildSendTab(), QStringLiteral("Skicka"));
    SSTab1->addTab(buildActivityTab(), QStringLiteral("Kundaktiviteter"));
    connect(SSTab1, &QTabWidget::currentChanged, this, &frmRedigeraKund::SSTab1_Click);
    // Stretch 1 lets the tabs take the height left over by the fixed rows above and below.
    body->addWidget(SSTab1, 1);

    auto *bottom = new QHBoxLayout;
    Command13 = named(new QPushButton(QStringLiteral("Ny kund"), central), "Command13");
    cmdSpara = named(new QPushButton(QStringLiteral("Spara"), central), "cmdSpara");
    cmdSpara->setToolTip(QStringLiteral("spara denna kund i databasen"));
    cmdStäng = named(new QPushButton(QStringLiteral("Stäng"), central), "cmdStäng");
    cmdStäng->setToolTip(QStringLiteral("Stäng denna ruta"));
    // One minimum width for all three buttons, so that they line up whatever their captions.
    for (QPushButton *button : {Command13, cmdSpara, cmdStäng})
        button->setMinimumWidth(96);
    bottom->addWidget(Command13);
    bottom->addStretch(1);
    bottom->addWidget(cmdSpara);
    bottom->addWidget(cmdStäng);
    body->addLayout(bottom);
    layout->addLayout(body, 1);

    connect(Command13, &QPushButton::clicked, this, &frmRedigeraKund::Command13_Click);
    connect(cmdSpara, &QPushButton::clicked, this, &frmRedigeraKund::cmdSpara_Click);
    connect(cmdStäng, &QPushButton::clicked, this, &frmRedigeraKund::cmdStäng_Click);
    buildOfficePanel();
}

QWidget *frmRedigeraKund::buildNumberRow()
{
    auto *row = new QWidget;
    auto *grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(0);
    auto *numbers = new QHBoxLayout;
    numbers->setSpacing(2);
    labAktionsnrText = caption(row, "labAktionsnrText", "Kundnr:");
    setBold(labAktionsnrText);
    labAktionsnrText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labAktionsnrText->setMinimumWidth(60);
    Picture15 = pictureButton(row, "Picture15", QStringLiteral("◀◀"));
    Picture12 = pictureButton(row, "Picture12", QStringLiteral("◀"), "Föregående kund");
    tboxSaljnr = named(new QLineEdit(row), "tboxSaljnr");
    setBold(tboxSaljnr);
    tboxSaljnr->setAlignment(Qt::AlignCenter);
    tboxSaljnr->setFixedWidth(90);
    // The filter lets eventFilter catch Return and Enter in this box before the line edit handles
    // them.
    tboxSaljnr->installEventFilter(this);
    Picture13 = pictureButton(row, "Picture13", QStringLiteral("▶"), "Nästa kund");
    Picture16 = pictureButton(row, "Picture16", QStringLiteral("▶▶"));
    Picture8 = pictureButton(row, "Picture8", QStringLiteral("▤"), "Skriv ut kundnr");
    // Printing comes later.
    numbers->addWidget(labAktionsnrText);
    for (QWidget *widget : {static_cast<QWidget *>(Picture15), static_cast<QWidget *>(Picture12),
                            static_cast<QWidget *>(tboxSaljnr), static_cast<QWidget *>(Picture13),
                            static_cast<QWidget *>(Picture16), static_cast<QWidget *>(Picture8)})
        numbers->addWidget(widget);
    numbers->addStretch(1);
    grid->addLayout(numbers, 0, 0);

    // A grey band behind the auction combo; like the banner it needs autoFillBackground for its
    // colour to show.
    auto *band = named(new QFrame(row), "Shape1");
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    band->setPalette(palette);
    auto *bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(6, 3, 6, 3);
    cboAuktion = editableCombo(band, "cboAuktion");
    cboAuktion->setFixedWidth(210);
    bandLayout->addWidget(cboAuktion);
    grid->addWidget(band, 0, 1);
    // activated fires only on a choice by the user, not when code sets the current item, so
    // filling the list does not call cboAuktion_Click.
    connect(cboAuktion, &QComboBox::activated, this, [this] { cboAuktion_Click(); });

    auto *office = named(new ClickLabel(QStringLiteral("Office >>"), row), "Label38");
    Label38 = office;
    QFont font = Label38->font();
    font.setBold(true);
    font.setUnderline(true);
    Label38->setFont(font);
    Label38->setCursor(Qt::PointingHandCursor);
    // Connected through `office`, the ClickLabel pointer, since clicked is a signal of ClickLabel.
    connect(office, &ClickLabel::clicked, this, &frmRedigeraKund::Label38_Click);
    grid->addWidget(Label38, 1, 1, Qt::AlignRight);

    // No auto-repeat: holding a step button down moves one customer only.
    for (QToolButton *button : {Picture15, Picture12, Picture13, Picture16})
        button->setAutoRepeat(false);
    connect(Picture15, &QToolButton::clicked, this, &frmRedigeraKund::Picture15_Click);
    connect(Picture12, &QToolButton::clicked, this, &frmRedigeraKund::Picture12_Click);
    connect(Picture13, &QToolButton::clicked, this, &frmRedigeraKund::Picture13_Click);
    connect(Picture16, &QToolButton::clicked, this, &frmRedigeraKund::Picture16_Click);
    connect(Picture8, &QToolButton::clicked, this, &frmRedigeraKund::Picture8_Click);
    return row;
}

QWidget *frmRedigeraKund::buildNameBlock()
{
    auto *block = new QWidget;
    auto *grid = new QGridLayout(block);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(3);
    tboxAttension = box(block, "tboxAttension");
    tboxFöretag = box(block, "tboxFöretag");
    tboxFörnamn = box(block, "tboxFörnamn");
    tboxEfternamn = box(block, "tboxEfternamn");
    grid->addWidget(caption(block, "Label4", "Attn."), 0, 0);
    // Attention and company span both field columns; first name and surname share row 2 with equal
    // stretch.
    grid->addWidget(tboxAttension, 0, 1, 1, 2);
    grid->addWidget(caption(block, "Label6", "Företag"), 1, 0);
    grid->addWidget(tboxFöretag, 1, 1, 1, 2);
    grid->addWidget(caption(block, "Label9", "Namn"), 2, 0);
    grid->addWidget(tboxFörnamn, 2, 1);
    grid->addWidget(tboxEfternamn, 2, 2);
    grid->setColumnMinimumWidth(0, 70);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    return block;
}

QWidget *frmRedigeraKund::buildInfoTab()
{
    auto *page = named(new QWidget, "tabInfo");
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    auto *columns = new QHBoxLayout;
    columns->setSpacing(8);

    auto *fields = new QGridLayout;
    fields->setVerticalSpacing(2);
    fields->setHorizontalSpacing(4);
    int row = 0;
    // Adds one row to the field grid: the caption in column 0 and the field in column 1. With
    // `after`, the field and its companion share column 1 and the field takes the spare width.
    // Each call moves `row` on by one.
    auto add = [&](QWidget *label, QWidget *field, QWidget *after = nullptr) {
        fields->addWidget(label, row, 0);
        if (after) {
            auto *pair = new QHBoxLayout;
            pair->setSpacing(4);
            pair->addWidget(field, 1);
            pair->addWidget(after);
            fields->addLayout(pair, row, 1);
        } else {
            fields->addWidget(field, row, 1);
        }
        ++row;
    };
    tboxAdress = linesBox(page, "tboxAdress");
    tboxAdress->setFixedHeight(42);
    add(caption(page, "Label13", "Adress"), tboxAdress);
    // row - 1 is the row add has just filled. Top alignment keeps the address caption beside the
    // first line of its box.
    fields->itemAtPosition(row - 1, 0)->setAlignment(Qt::AlignTop);
    tboxPostnr = box(page, "tboxPostnr");
    add(caption(page, "Label15", "Postnr"), tboxPostnr);
    tboxOrt = box(page, "tboxOrt");
    add(caption(page, "Label16", "Ort"), tboxOrt);
    tboxCountry = editableCombo(page, "tboxCountry");
    // The country combo's own line edit gets the 50-character limit of its column.
    LimitInput(tboxCountry->lineEdit(), kCountryLength);
    add(caption(page, "Label39", "Land"), tboxCountry);
    // The four phone and fax captions are links; they are connected to CountryCodeLabel_Click at
    // the end of this function.
    Label14 = linkLabel(page, "Label14", "Telefonnr");
    tboxTelefonnr = box(page, "tboxTelefonnr");
    add(Label14, tboxTelefonnr);
    labFax = linkLabel(page, "labFax", "Mobilnr");
    tboxMobilnr = box(page, "tboxMobilnr");
    add(labFax, tboxMobilnr);
    Label24 = linkLabel(page, "Label24", "Telearb");
    tboxTelearb = box(page, "tboxTelearb");
    add(Label24, tboxTelearb);
    Label12 = linkLabel(page, "Label12", "Faxnr");
    tboxFaxnr = box(page, "tboxFaxnr");
    Picture23 = pictureButton(page, "Picture23", QStringLiteral("?"));
    add(Label12, tboxFaxnr, Picture23);
    connect(Picture23, &QToolButton::clicked, this, &frmRedigeraKund::Picture23_Click);
    tboxEpost = box(page, "tboxEpost");
    QFont underlined = tboxEpost->font();
    underlined.setUnderline(true);
    tboxEpost->setFont(underlined);
    QPalette epost = tboxEpost->palette();
    // The e-mail text takes the Highlight colour and an underline so that it looks like a link.
    epost.setColor(QPalette::Text, epost.color(QPalette::Active, QPalette::Highlight));
    tboxEpost->setPalette(epost);
    check_SEND_EMAIL = named(new QCheckBox(page), "check_SEND_EMAIL");
    check_SEND_EMAIL->setToolTip(QStringLiteral("Skicka information via e-mail"));
    add(caption(page, "Label19", "Epost"), tboxEpost, check_SEND_EMAIL);
    // Categories made meanwhile (in the main program) are there to choose.
    Combo1 = named(new ListReadingCombo(page, [this] { readCategoryList(); }), "Combo1");
    add(caption(page, "Label20", "Kategori"), Combo1);
    tboxpersonnr = box(page, "tboxpersonnr");
    add(caption(page, "Label21", "Personnr"), tboxpersonnr);
    Label5 = linkLabel(page, "Label5", "Provision");
    tboxProvision = box(page, "tboxProvision");
    // The filter hands each key release in this box to tboxProvision_KeyUp.
    tboxProvision->installEventFilter(this);
    add(Label5, tboxProvision, caption(page, "Label22", "% exkl.moms"));
    tboxSlagavgift = box(page, "tboxSlagavgift");
    add(caption(page, "Label23", "Slagavgift"), tboxSlagavgift, caption(page, "Label25", "exkl.moms"));
    // A stretching row after the last one keeps the fields packed at the top.
    fields->setRowStretch(row, 1);
    fields->setColumnStretch(1, 1);
    // The fields and the right column share the width in the ratio 5 to 6.
    columns->addLayout(fields, 5);

    auto *right = new QVBoxLayout;
    // The column fills the page: its captions' room for the marks of Å, Ä
    // and Ö (platform/ui/TallLetters.h) comes out of the gaps.
    right->setSpacing(2);
    right->addWidget(buildCostFrame());
    right->addWidget(caption(page, "Label26", "Övrigt"));
    tboxOvrigt = linesBox(page, "tboxOvrigt");
    tboxOvrigt->setFixedHeight(48);
    right->addWidget(tboxOvrigt);
    auto *web = named(new QGroupBox(QStringLiteral("KbxWeb"), page), "Frame3");
    auto *webLayout = new QVBoxLayout(web);
    webLayout->setContentsMargins(6, 2, 6, 4);
    // The long caption wraps beside its box; a click on it ticks the box.
    CheckPublishOnWWW = named(new QCheckBox(web), "CheckPublishOnWWW");
    auto *publishText = named(
        new ClickLabel(QStringLiteral("Kunden skall kunna se sin personliga redovisning på Internet"), web),
        "labPublishOnWWW");
    publishText->setWordWrap(true);
    // A click on the wrapped caption ticks or clears the box, as a check box's own text would.
    connect(publishText, &ClickLabel::clicked, CheckPublishOnWWW, &QCheckBox::toggle);
    auto *publishRow = new QHBoxLayout;
    publishRow->addWidget(CheckPublishOnWWW, 0, Qt::AlignTop);
    publishRow->addWidget(publishText, 1);
    webLayout->addLayout(publishRow);
    right->addWidget(web);
    right->addStretch(1);
    columns->addLayout(right, 6);
    layout->addLayout(columns, 1);

    auto *buttons = new QHBoxLayout;
    cmdRensa = named(new QPushButton(QStringLiteral("Rensa alla fält"), page), "cmdRensa");
    cmdEtikett = named(new QPushButton(QStringLiteral("Skriv ut etikett"), page), "Command10");
    cmdSkrivUt = named(new QPushButton(QStringLiteral("Skriv ut"), page), "Command1");
    Picture4 = pictureButton(page, "Picture4", QStringLiteral("X"), "Visa i Excel");
    Picture4->setIcon(excelIcon());
    Picture4->setIconSize(QSize(22, 22));
    buttons->addWidget(cmdRensa);
    buttons->addStretch(1);
    buttons->addWidget(cmdEtikett);
    buttons->addWidget(cmdSkrivUt);
    buttons->addWidget(Picture4);
    layout->addLayout(buttons);
    connect(cmdRensa, &QPushButton::clicked, this, &frmRedigeraKund::cmdRensa_Click);
    connect(cmdEtikett, &QPushButton::clicked, this, &frmRedigeraKund::Command10_Click);
    connect(cmdSkrivUt, &QPushButton::clicked, this, &frmRedigeraKund::Command1_Click);
    connect(Picture4, &QToolButton::clicked, this, &frmRedigeraKund::Picture4_Click);

    // These four labels are made by linkLabel, so the cast to ClickLabel holds; a label made by
    // caption() here would not be one.
    m_countryCodeLabels = {Label14, labFax, Label24, Label12};
    for (QLabel *label : m_countryCodeLabels)
        connect(static_cast<ClickLabel *>(label), &ClickLabel::clicked, this,
                &frmRedigeraKund::CountryCodeLabel_Click);
    // Label5 also comes from linkLabel, so the same cast holds.
    connect(static_cast<ClickLabel *>(Label5), &ClickLabel::clicked, this, &frmRedigeraKund::Label5_Click);
    return page;
}

QGroupBox *frmRedigeraKund::buildCostFrame()
{
    // Made with `this` as parent; buildInfoTab's layout takes it over when it adds the frame.
    Frame2 = named(new QGroupBox(QStringLiteral("..."), this), "Frame2");
    QFont bold = Frame2->font();
    bold.setBold(true);
    Frame2->setFont(bold);
    // The object-name selector colours this box's title only, not the groups nested in it.
    Frame2->setStyleSheet(QStringLiteral("QGroupBox#Frame2 { color: #0000C0; }"));
    auto *grid = new QGridLayout(Frame2);
    // Its first row is a caption, whose room for the marks of Å, Ä and Ö
    // stands in for the top margin.
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setVerticalSpacing(2);
    grid->setHorizontalSpacing(4);

    // Children inherit the frame's bold font; plain turns bold off for each label and box, so only
    // the title stays bold.
    auto plain = [](QWidget *widget) {
        QFont font = widget->font();
        font.setBold(false);
        widget->setFont(font);
        return widget;
    };
    auto label = [&](const char *name, const char *text) {
        QLabel *l = caption(Frame2, name, text);
        plain(l);
        // Every label made here is collected in m_costLabels.
        m_costLabels << l;
        return l;
    };
    auto costBox = [&](const char *name) {
        QLineEdit *edit = box(Frame2, name, kCostLength);
        plain(edit);
        return edit;
    };

    LabFakturerad = named(new QLabel(Frame2), "LabFakturerad");
    LabFakturerad->setTextFormat(Qt::PlainText);
    QPalette red = LabFakturerad->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    LabFakturerad->setPalette(red);
    plain(LabFakturerad);
    // The red label spans all three columns of row 0.
    grid->addWidget(LabFakturerad, 0, 0, 1, 3);

    tboxStadning = costBox("tboxStadning");
    grid->addWidget(label("Label27", "Städning"), 1, 0);
    grid->addWidget(tboxStadning, 1, 1);
    grid->addWidget(label("Label28", "exkl.moms"), 1, 2);
    tboxFörskott = costBox("tboxFörskott");
    grid->addWidget(label("Label29a", "Förskott"), 2, 0);
    grid->addWidget(tboxFörskott, 2, 1);
    tboxFrakt = costBox("tboxFrakt");
    grid->addWidget(label("Label30", "Frakt"), 3, 0);
    grid->addWidget(tboxFrakt, 3, 1);
    grid->addWidget(label("Label31", "exkl.moms"), 3, 2);

    QLabel *heading = label("Label32", "Egendefinierade kostnader");
    heading->setAlignment(Qt::AlignCenter);
    grid->addWidget(heading, 4, 0, 1, 3);
    auto *line = named(new QFrame(Frame2), "Line1");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 5, 0, 1, 3);

    // Own costs: description, amount, unit.
    auto *own = new QGridLayout;
    own->setHorizontalSpacing(4);
    own->setVerticalSpacing(2);
    // Object names and unit text of the three own-cost rows; the third amount is "inkl.moms" where
    // the first two are "exkl.moms".
    struct OwnCost {
        const char *besk, *textBox, *amountBox, *unitName, *unit;
    };
    const OwnCost costs[] = {{"Label17", "tboxKost1text", "tboxKost1", "Label8", "exkl.moms"},
                             {"Label18", "tboxKost2text", "tboxKost2", "Label7", "exkl.moms"},
                             {"Label1", "tboxKost3text", "tboxKost3", "Label11", "inkl.moms"}};
    // Addresses of the member pointers, so the loop can set tboxKost1text to tboxKost3 by index.
    QLineEdit **textBoxes[] = {&tboxKost1text, &tboxKost2text, &tboxKost3text};
    QLineEdit **amountBoxes[] = {&tboxKost1, &tboxKost2, &tboxKost3};
    for (int i = 0; i < 3; ++i) {
        QLabel *besk = label(costs[i].besk, "Besk");
        *textBoxes[i] = costBox(costs[i].textBox);
        *amountBoxes[i] = costBox(costs[i].amountBox);
        (*amountBoxes[i])->setFixedWidth(56);
        QLabel *unit = label(costs[i].unitName, costs[i].unit);
        // Only the first row's description and unit labels are kept in members.
        if (i == 0) {
            Label17 = besk;
            Label8 = unit;
        }
        own->addWidget(besk, i, 0);
        own->addWidget(*textBoxes[i], i, 1);
        own->addWidget(*amountBoxes[i], i, 2);
        own->addWidget(unit, i, 3);
    }
    own->setColumnStretch(1, 1);
    grid->addLayout(own, 6, 0, 1, 3);

    checkKatalog = named(new QCheckBox(QStringLiteral("Betald katalog"), Frame2), "checkKatalog");
    plain(checkKatalog);
    grid->addWidget(checkKatalog, 7, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    return Frame2;
}

QWidget *frmRedigeraKund::buildSendTab()
{
    auto *page = named(new QWidget, "tabSkicka");
    auto *grid = new QGridLayout(page);
    QLabel *heading = caption(page, "Label28", "Send by mail, Post or Fax");
    setBold(heading);
    TboxFrom = named(new QLineEdit(page), "TboxFrom");
    // From, SMTP server and To are shown, not typed; the subject and the attachment are typed.
    TboxFrom->setReadOnly(true);
    TboxSMTPserver = named(new QLineEdit(page), "TboxSMTPserver");
    TboxSMTPserver->setReadOnly(true);
    Label29 = caption(page, "Label29", "SMTP server:");
    TboxTo = named(new QLineEdit(page), "TboxTo");
    TboxTo->setReadOnly(true);
    Label36 = named(new QLabel(page), "Label36");
    Label36->setTextFormat(Qt::PlainText);
    setBold(Label36);
    Picture22 = pictureButton(page, "Picture22", QStringLiteral("?"));
    TboxSubject = named(new QLineEdit(page), "TboxSubject");
    TboxSubject->setMaxLength(kBoxLength);
    TboxAttach = named(new QLineEdit(page), "TboxAttach");
    Label33 = linkLabel(page, "Label33", "Bifoga:");
    setBold(Label33);
    Picture5 = pictureButton(page, "Picture5", QStringLiteral("…"));
    Command5 = named(new QPushButton(QStringLiteral("Inkl. faktura"), page), "Command5");
    Command5->setToolTip(QStringLiteral("Skicka med fakturea för gällande autkion med mail..."));
    Picture20 = pictureButton(page, "Picture20", QStringLiteral("X"), "Starta Excel");
    Picture20->setIcon(excelIcon());
    Picture20->setIconSize(QSize(22, 22));
    txtMessage = named(new QPlainTextEdit(page), "txtMessage");
    // Tab moves the focus on instead of typing a tab character into the message.
    txtMessage->setTabChangesFocus(true);
    txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    WebBrowser1 = named(new QTextBrowser(page), "WebBrowser1");
    // A click on a link opens nothing, inside the browser or outside it; the browser starts
    // hidden.
    WebBrowser1->setOpenLinks(false);
    WebBrowser1->setOpenExternalLinks(false);
    WebBrowser1->hide();
    Command9 = named(new QPushButton(QStringLiteral("B"), page), "Command9");
    setBold(Command9);
    Command9->setToolTip(QStringLiteral("Fet stil"));
    Command8 = named(new QPushButton(QStringLiteral("i"), page), "Command8");
    Command8->setToolTip(QStringLiteral("Kursiv stil"));
    QFont italicFont = Command8->font();
    italicFont.setItalic(true);
    Command8->setFont(italicFont);
    Command4 = named(new QPushButton(QStringLiteral("Ta bort format"), page), "Command4");
    Command4->setToolTip(QStringLiteral("Ta bort formatering"));
    // NoFocus keeps the cursor and the selection in txtMessage while B, i and "Ta bort format" are
    // clicked.
    for (QPushButton *button : {Command9, Command8, Command4})
        button->setFocusPolicy(Qt::NoFocus);
    Label37 = linkLabel(page, "Label37", "Infoga Hyperlänk");
    Label30 = linkLabel(page, "Label30", "Förhandsvisa >>");
    setBold(Label30);
    Command6 = named(new QPushButton(QStringLiteral("Skriv ut"), page), "Command6");
    // Starts disabled; the print button's state is then kept by txtMessage_Changed.
    Command6->setEnabled(false);
    Command3 = named(new QPushButton(QStringLiteral("Skicka mail"), page), "Command3");
    Command2 = named(new QPushButton(QStringLiteral("Skicka fax"), page), "Command2");

    grid->addWidget(heading, 0, 0, 1, 3);
    grid->addWidget(caption(page, "Label30", "Från:"), 1, 0);
    grid->addWidget(TboxFrom, 1, 1, 1, 2);
    grid->addWidget(Label29, 2, 0);
    grid->addWidget(TboxSMTPserver, 2, 1, 1, 2);
    grid->addWidget(caption(page, "Label35", "Till:"), 3, 0);
    grid->addWidget(TboxTo, 3, 1, 1, 2);
    grid->addWidget(Label36, 4, 1);
    grid->addWidget(caption(page, "Label31", "Ämne:"), 5, 0);
    grid->addWidget(TboxSubject, 5, 1, 1, 2);
    grid->addWidget(Label33, 6, 0);
    grid->addWidget(TboxAttach, 6, 1);
    auto *attach = new QHBoxLayout;
    attach->addWidget(Picture5);
    attach->addWidget(Command5);
    attach->addWidget(Picture20);
    grid->addLayout(attach, 6, 2);
    auto *editBar = new QHBoxLayout;
    editBar->addWidget(Command9);
    editBar->addWidget(Command8);
    editBar->addWidget(Command4);
    editBar->addWidget(Label37);
    editBar->addStretch(1);
    editBar->addWidget(Label30);
    grid->addLayout(editBar, 7, 0, 1, 3);
    grid->addWidget(txtMessage, 8, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command6);
    buttons->addStretch(1);
    buttons->addWidget(Command3);
    buttons->addWidget(Command2);
    buttons->addWidget(Picture22);
    grid->addLayout(buttons, 9, 0, 1, 3);
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(1, 1);

    connect(Command3, &QPushButton::clicked, this, &frmRedigeraKund::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &frmRedigeraKund::Command2_Click);
    // Both the "Bifoga:" caption and the … button choose a file to attach through
    // AttachSelectedFile.
    connect(static_cast<ClickLabel *>(Label33), &ClickLabel::clicked, this, &frmRedigeraKund::AttachSelectedFile);
    connect(Picture5, &QToolButton::clicked, this, &frmRedigeraKund::AttachSelectedFile);
    connect(Picture22, &QToolButton::clicked, this, &frmRedigeraKund::Picture22_Click);
    connect(Command9, &QPushButton::clicked, this, &frmRedigeraKund::Command9_Click);
    connect(Command8, &QPushButton::clicked, this, &frmRedigeraKund::Command8_Click);
    connect(Command4, &QPushButton::clicked, this, &frmRedigeraKund::Command4_Click);
    connect(static_cast<ClickLabel *>(Label37), &ClickLabel::clicked, this, &frmRedigeraKund::Label37_Click);
    connect(static_cast<ClickLabel *>(Label30), &ClickLabel::clicked, this, &frmRedigeraKund::Label30_Click);
    connect(Command6, &QPushButton::clicked, this, &frmRedigeraKund::Command6_Click);
    connect(Command5, &QPushButton::clicked, this, &frmRedigeraKund::Command5_Click);
    connect(Picture20, &QToolButton::clicked, this, &frmRedigeraKund::Picture20_Click);
    // The preview and the print button follow every change of the text.
    connect(txtMessage, &QPlainTextEdit::textChanged, this, &frmRedigeraKund::txtMessage_Changed);
    return page;
}

bool frmRedigeraKund::eventFilter(QObject *watched, QEvent *event)
{
    // Return and Enter in the number box call tboxSaljnr_Enter and are consumed, so the line edit
    // never gets them.
    if (watched == tboxSaljnr && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            tboxSaljnr_Enter();
            return true;
        }
    } else if (watched == tboxProvision && event->type() == QEvent::KeyRelease) {
        tboxProvision_KeyUp();
    }
    // Every other event goes on to the base class filter.
    return QMainWindow::eventFilter(watched, event);
}

} // namespace customer
