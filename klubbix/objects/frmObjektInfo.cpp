/*
 * Builds and fills a read-only dialog about one auction object. The constructor lays out a white
 * header, the object number line and three group boxes for the description, the prices and the
 * buyer. showEvent centres the window and runs Form_Load once, on the first showing. Form_Load
 * reads the object row by auction name and parsed number, fills the price labels, and then, when
 * the stored buyer text is a whole number found in the customer register, fills the buyer lines.
 * The opener must set gblAuktionsNamn and gblObjektNr before the dialog is shown, as ShowObject
 * does, because Form_Load reads them only at that point.
 */
#include "klubbix/objects/frmObjektInfo.h"

#include "klubbix/main/Pictures.h"
#include "platform/core/Numbers.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/CustomerNameReads.h"
#include "shared/data/stores/ObjectStore.h"
#include "shared/ui/TranslateForm.h"
#include "platform/ui/Twips.h"
#include "shared/ui/WindowLabels.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <optional>

namespace klubbix {

namespace
{

constexpr int kWidthTwips = 6465;
constexpr int kHeightTwips = 6285;
const QColor kFrameCaptionBlue(0, 0, 255);

// Gives the box its own vertical layout, which callers fetch back through layout() and cast to
// QVBoxLayout. The style sheet selects the box by its object name, so each frame needs a distinct
// name for its rule to hit only its own caption.
QGroupBox *NewFrame(QWidget *parent, const char *name, const QString &caption)
{
    auto *frame = new QGroupBox(caption, parent);
    frame->setObjectName(QString::fromLatin1(name));
    auto *lines = new QVBoxLayout(frame);
    lines->setSpacing(2);
    lines->setContentsMargins(8, 4, 8, 4);
    frame->setStyleSheet(QStringLiteral("QGroupBox#%1 { font-weight: bold; } "
                                        "QGroupBox#%1::title { color: %2; }")
                             .arg(frame->objectName(), kFrameCaptionBlue.name()));
    // The labels inside keep the normal weight.
    return frame;
}

// "Caption: value".
QString captioned(const QString &translatedCaption, const QString &value)
{
    return translatedCaption + QStringLiteral(": ") + value;
}

// The customer number a stored buyer text names; nullopt for anything but
// whole digits (blanks around allowed), which names no customer.
std::optional<qint64> customerNumber(const QString &stored)
{
    // Blanks are trimmed before the digit check, so " 57 " passes as 57 while "57 a" or an empty
    // text gives nullopt.
    const QString trimmed = stored.trimmed();
    if (trimmed.isEmpty() || !IsDigitsText(trimmed))
        return std::nullopt;
    bool ok = false;
    const qint64 number = trimmed.toLongLong(&ok);
    // A digit run too long for qint64 makes toLongLong fail with ok false, so it also gives
    // nullopt rather than a wrapped number.
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

} // namespace

// Value labels start with their caption text only; Form_Load later replaces it with "caption:
// value", so anything it cannot read keeps the designed text.
frmObjektInfo::frmObjektInfo(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmObjektInfo"));
    setWindowTitle(QStringLiteral("Info"));
    // A fixed tool window: no minimise or maximise button, no task-bar entry.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(Px(kWidthTwips), Px(kHeightTwips));

    auto *layout = new QVBoxLayout(this);
    // Only the bottom gets a margin, so the white header runs from edge to edge.
    layout->setContentsMargins(0, 0, 0, Px(120));

    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("Picture1"));
    header->setAutoFillBackground(true);
    QPalette white = header->palette();
    white.setColor(QPalette::Window, Qt::white);
    header->setPalette(white);
    auto *headerLayout = new QHBoxLayout(header);
    QLabel *picture = NewLabel(header, "Image1");
    picture->setPixmap(PicturePixmap(Picture::Search, 32));
    headerLayout->addWidget(picture);
    auto *headerTexts = new QVBoxLayout();
    QLabel *title = NewLabel(header, "Label1", QStringLiteral("Objekt information"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    headerTexts->addWidget(title);
    headerTexts->addWidget(NewLabel(header, "Label2", QStringLiteral("Nedan visas information om objektet....")));
    headerLayout->addLayout(headerTexts, 1);
    layout->addWidget(header);

    auto *body = new QVBoxLayout();
    body->setContentsMargins(Px(120), Px(60), Px(120), 0);
    layout->addLayout(body, 1);

    labObjektnr = NewLabel(this, "labObjektnr", QStringLiteral("Objektnr"));
    labObjektnr->setFont(bold);
    body->addWidget(labObjektnr);

    frameBeskrivning = NewFrame(this, "Frame1", QStringLiteral("Beskrivning"));
    // The cast holds because NewFrame always installs a QVBoxLayout in the box.
    auto *descriptionLayout = static_cast<QVBoxLayout *>(frameBeskrivning->layout());
    labBeskrivning = NewLabel(frameBeskrivning, "labBeskrivning");
    labBeskrivning->setWordWrap(true);
    labBeskrivning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    descriptionLayout->addWidget(labBeskrivning, 1);
    body->addWidget(frameBeskrivning, 1);

    frameSumma = NewFrame(this, "Frame2", QStringLiteral("Summa"));
    auto *sumLayout = static_cast<QVBoxLayout *>(frameSumma->layout());
    labUtropspris = NewLabel(frameSumma, "labUtropspris", QStringLiteral("Utropspris"));
    labBevakningspris = NewLabel(frameSumma, "labBevakningspris", QStringLiteral("Bevakningspris"));
    labPris = NewLabel(frameSumma, "labPris", QStringLiteral("Pris"));
    labBetald = NewLabel(frameSumma, "labBetald", QStringLiteral("Betald"));
    for (QLabel *label : {labUtropspris, labBevakningspris, labPris, labBetald})
        sumLayout->addWidget(label);
    body->addWidget(frameSumma);

    // The buyer's lines stay empty unless the buyer is in the register.
    frameKopare = NewFrame(this, "Frame3", QStringLiteral("Köpare"));
    auto *buyerLayout = static_cast<QVBoxLayout *>(frameKopare->layout());
    labKundnr = NewLabel(frameKopare, "labKundnr");
    labKöpare = NewLabel(frameKopare, "labKöpare");
    labAdress = NewLabel(frameKopare, "labAdress");
    labPostNrOrt = NewLabel(frameKopare, "labPostNrOrt");
    labTele = NewLabel(frameKopare, "labTele");
    for (QLabel *label : {labKundnr, labKöpare, labAdress, labPostNrOrt, labTele})
        buyerLayout->addWidget(label);
    body->addWidget(frameKopare);

    // The value labels can be selected and copied with the mouse; labObjektnr is not in this list.
    for (QLabel *label : {labBeskrivning, labUtropspris, labBevakningspris, labPris, labBetald, labKundnr, labKöpare,
                          labAdress, labPostNrOrt, labTele})
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);

    Command4 = new QPushButton(QStringLiteral("Stäng"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    // As the default button, Stäng is pressed by Enter and so closes the dialog.
    Command4->setDefault(true);
    auto *buttons = new QHBoxLayout();
    buttons->setContentsMargins(Px(120), Px(60), Px(120), 0);
    buttons->addStretch(1);
    buttons->addWidget(Command4);
    layout->addLayout(buttons);

    connect(Command4, &QPushButton::clicked, this, &frmObjektInfo::Command4_Click);
}

frmObjektInfo::~frmObjektInfo() = default;

// The dialog lives on the stack and exec blocks until it is closed. Both names are set before
// exec, so the first showEvent, and with it Form_Load, sees them.
void frmObjektInfo::ShowObject(const QString &auctionName, const QString &objectNumber, QWidget *parent)
{
    frmObjektInfo info(parent);
    info.gblAuktionsNamn = auctionName;
    info.gblObjektNr = objectNumber;
    info.exec();
}

void frmObjektInfo::showEvent(QShowEvent *event)
{
    // loaded_ makes a later hide and show skip the centring and the database reads.
    if (!loaded_) {
        loaded_ = true;
        if (QScreen *screen = this->screen()) {
            QRect place = frameGeometry();
            // setFixedSize already ran in the constructor, so frameGeometry has the final size
            // when it is centred on the screen's available area.
            place.moveCenter(screen->availableGeometry().center());
            move(place.topLeft());
        }
        Form_Load();
    }
    QDialog::showEvent(event);
}

// Every step that cannot be done is left out and the next one runs; nothing
// is reported.
void frmObjektInfo::Form_Load()
{
    // Translation runs first, so the captions are translated even when the method returns early
    // below.
    TranslateForm(this);
    // Either name empty means no database read, and every label keeps its translated caption.
    if (gblObjektNr.isEmpty() || gblAuktionsNamn.isEmpty())
        return;

    // The number as the list shows it, decimal comma and all, read as the
    // number it denotes.
    const std::optional<double> number = ParseObjectNumber(gblObjektNr);
    QString buyer;
    bool found = false;
    // A panel that only informs: a failed read shows nothing, as for a
    // missing object.
    if (number) {
        // A failed read makes the DbResult false and a missing object gives an empty optional;
        // both leave found false.
        const DbResult<std::optional<ObjectRow>> object = ObjectStore::ReadObject(gblConnection(), gblAuktionsNamn, *number);
        if (object && object->has_value()) {
            const ObjectRow &row = **object;
            found = true;
            labObjektnr->setText(captioned(Translate(QStringLiteral("Objektnr")),
                                           row.number ? ObjectNumberText(*row.number) : gblObjektNr));
            labUtropspris->setText(captioned(Translate(QStringLiteral("Utropspris")), row.estimate));
            labBevakningspris->setText(captioned(Translate(QStringLiteral("Bevakningspris")), row.reserve));
            labBeskrivning->setText(row.description);
            labBetald->setText(captioned(Translate(QStringLiteral("Betald")), row.paid));
            labPris->setText(captioned(Translate(QStringLiteral("Pris")), row.price));
            buyer = row.buyer;
        }
    }

    // Without a row or a buyer text, the method stops here with labKöpare cleared and the other
    // buyer lines as they were.
    if (!found || buyer.isEmpty()) {
        labKöpare->clear();
        return;
    }
    // For example the buyer text "57" reads customer 57, while a name such as "Anna" gives nullopt
    // and the buyer lines stay empty.
    const std::optional<qint64> customer = customerNumber(buyer);
    if (!customer)
        return;

    // Like the object read, a failed or empty customer read leaves the buyer lines untouched and
    // shows no message.
    const DbResult<std::optional<CustomerName>> registered = CustomerNameReads::Read(gblConnection(), *customer);
    if (!registered || !registered->has_value())
        return;
    const CustomerName &buyerRow = **registered;
    labKundnr->setText(captioned(Translate(QStringLiteral("Kundnr")), buyerRow.number));
    // Name and post line join their two fields with one space, so an empty field still leaves that
    // space in the text.
    labKöpare->setText(buyerRow.firstName + u' ' + buyerRow.surname);
    labAdress->setText(buyerRow.address);
    labPostNrOrt->setText(buyerRow.postCode + u' ' + buyerRow.town);
    labTele->setText(captioned(Translate(QStringLiteral("Telefonnr")), buyerRow.phone));
}

// Closing the dialog ends exec, which returns control to ShowObject or whichever opener called it.
void frmObjektInfo::Command4_Click() { close(); }

} // namespace klubbix
