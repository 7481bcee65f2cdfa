// The new-auction panel of the main window: its help icons, "+" for the date
// in the name, and "Starta auktionen", which checks the fields, stores the
// auction, makes it the open auction and shows its object list window. The
// auction list's events and the menu bar's auction commands are connected
// here too, with the panel.

#include "klubbix/main/frmStart.h"

#include "klubbix/objects/frmAddObject.h"
#include "platform/documents/KeptOffice.h"
#include "platform/core/Numbers.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/modLang.h"
#include "shared/core/Money.h"
#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modHelpFunktions.h"
#include "shared/data/stores/AuctionStore.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>

namespace klubbix {

namespace {

// Dates are stored and shown in the Swedish short form.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// A left click on a help icon shows its text.
class HelpIconClick : public QObject
{
public:
    HelpIconClick(QObject *parent, std::function<void()> action) : QObject(parent), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            auto *widget = static_cast<QWidget *>(watched);
            if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint())) {
                action_();
                return true;
            }
        }
        return false;
    }

private:
    std::function<void()> action_;
};

// A text bound as it was typed: an empty box gives the empty text, not NULL.
QString Typed(const QLineEdit *box)
{
    const QString text = box->text();
    return text.isNull() ? QStringLiteral("") : text;
}

// The longest auction name that every table carrying the name can hold (the
// costs, payments and telephone bids have declared limits).
int LongestAuctionName()
{
    int longest = INT_MAX;
    for (const Schema::Table &table : Schema::Tables())
        for (const Schema::Column &column : table.columns)
            if (column.size > 0 && QString::fromUtf8(column.name).compare(QLatin1String("auktionsnamn"),
                                                                            Qt::CaseInsensitive) == 0)
                longest = std::min(longest, column.size);
    return longest;
}

// The buyer's fee box: a Swedish number (decimal comma) that the fee
// computation can use, not below 0.
bool IsBuyerFee(const QString &text)
{
    if (!IsSwedishNumber(text))
        return false;
    const std::optional<double> value = ParseSwedishNumber(text);
    if (!value || *value < 0)
        return false;
    return ParseAuctionFees(false, u"", text, u"").buyerFeeValid;
}

// The VAT and hammer-fee boxes: digits only (an empty box passes), and a
// whole number the fee computation can use.
bool IsWholeFee(const QString &text)
{
    return IsDigitsOnly(text) && (text.trimmed().isEmpty() || IntOfNumberText(text).has_value());
}

} // namespace

void frmStart::Command2_Click()
{
    tboxNamn->setText(tboxNamn->text() + QStringLiteral("  ") + DTPicker1->date().toString(kDateFormat));
}

void frmStart::Command1_Click()
{
    std::optional<WaitCursor> wait(std::in_place);
    // Each refusal restores the pointer before its message and writes nothing.
    auto refuse = [&wait](const QString &text, QMessageBox::Icon icon, const QString &title, QLineEdit *focus) {
        wait.reset();
        MsgBox(text, icon, title, QMessageBox::Ok);
        if (focus)
            focus->setFocus();
    };

    const QString info = QStringLiteral("Info");
    for (const QLineEdit *box : {tboxNamn, tboxKöpareAvgift, tboxMoms, tboxSlagavgift}) {
        if (box->text().contains(u'\'')) {
            refuse(Translate(QStringLiteral("Olovligt tecken har används: '")), QMessageBox::Critical, QString(),
                   nullptr);
            return;
        }
    }
    if (!IsWholeFee(tboxMoms->text())) {
        refuse(Translate(QStringLiteral("Du kan endast använda siffror utan decimaler som moms")),
               QMessageBox::Information, info, tboxMoms);
        return;
    }
    if (!IsBuyerFee(tboxKöpareAvgift->text())) {
        refuse(Translate(QStringLiteral("Du kan endast använda siffror som 'köpare avgift'")),
               QMessageBox::Information, info, tboxKöpareAvgift);
        return;
    }
    if (!IsWholeFee(tboxSlagavgift->text())) {
        refuse(Translate(QStringLiteral("Du kan endast använda siffror utan decimaler som 'slagavgift'")),
               QMessageBox::Information, info, tboxSlagavgift);
        return;
    }
    // A name of blanks only would be stored as an empty name, which the
    // auction list cannot open, rename or delete.
    const QString name = tboxNamn->text().trimmed();
    if (name.isEmpty()) {
        refuse(Translate(QStringLiteral("Kan inte starta en ny auktion utan namn.")), QMessageBox::Information,
               QStringLiteral("Namn saknas"), tboxNamn);
        return;
    }
    const int longest = LongestAuctionName();
    if (name.size() > longest) {
        wait.reset();
        MsgBox(Translate(QStringLiteral("Auktionsnamnet är för långt. Högsta antal tecken:")) + u' ' +
                   QString::number(longest),
               QMessageBox::Information, info, QMessageBox::Ok);
        tboxNamn->setFocus();
        return;
    }

    const QString date = DTPicker1->date().toString(kDateFormat);
    const QString vatFree = Check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    const QString publish = Check2->isChecked() ? QStringLiteral("1") : QStringLiteral("0");

    // The test for a taken name and the insert are one statement, so that two
    // workstations cannot both create the same name.
    const DbResult<bool> inserted = AuctionStore::InsertAuction(
        gblConnection(), NewAuctionRow{name, date, vatFree, Typed(tboxKöpareAvgift), Typed(tboxMoms),
                                       Typed(tboxSlagavgift), publish});
    if (!inserted) {
        wait.reset();
        MsgBox(Translate(QStringLiteral("Fel inträffade vid laddning av data från databas.")) + u'\n' +
                   inserted.errorText(),
               QMessageBox::NoIcon, QString(), QMessageBox::Ok);
        return;
    }
    if (!*inserted) {
        refuse(Translate(QStringLiteral("Auktion med det namnet finns redan. Välj ett annat namn!")),
               QMessageBox::Information, QString(), nullptr);
        return;
    }

    // The new auction is the open one. Its date in the state is today's; the
    // stored row keeps the picker's date, which a later opening shows.
    gblCurrentAuctionDate = QDate::currentDate().toString(kDateFormat);
    gblCurrentAuction = name;
    gblCurrentObjectNumber = 0;
    gblVatFree = Check1->isChecked() ? 1 : 0;
    gblVatPercent = Typed(tboxMoms);
    gblHammerFee = Typed(tboxSlagavgift);
    gblBuyerFeePercent = Typed(tboxKöpareAvgift);

    frmAddObject *list = frmAddObject::Load();
    connectObjectList(list);
    list->show();
    // Receipts and lists follow: the office comes up meanwhile, in the background.
    StartOfficeEarly();
    list->SetStatusPanelText(2, gblCurrentAuctionDate);
    list->SetStatusPanelText(3, gblCurrentAuction);

    // Ready for the next auction: the date, the fees and "publish" stay.
    tboxNamn->clear();
    Check1->setChecked(false);
    LaddaGamlaAuktioner();
    hide();
    list->raise();
    list->activateWindow();
}

void frmStart::connectAuctionCommands()
{
    // The new-auction panel.
    connect(Command1, &QPushButton::clicked, this, &frmStart::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmStart::Command2_Click);
    connect(tboxNamn, &QLineEdit::returnPressed, this, &frmStart::Command1_Click);

    struct Help {
        const char *icon;
        const char *text;
        const char *title;
    };
    const Help helps[] = {
        {"PictureHelpNamn",
         "För att skilja på de olika auktionerna kan man lägga till datum automatiskt genom att trycka på knappen "
         "'+'. Du kan välja vilket datum du vill lägga in genom att peka ut dagen i kalendern. Auktionsnam är en "
         "obligatorisk uppgift.",
         "Hjälp"},
        {"PictureHelpKopareavgift",
         "Köpare avgift är en %-sats och en kostnad som läggs på det klubbade priset och betalas av kunden. "
         "Avgiften inkluderar moms.",
         ""},
        {"PictureHelpMoms",
         "Moms är en %-sats och en kostnad som läggs på det klubbade priset men används även för "
         "säljredovisningar(Redovisningsmodul).  Observera att moms-satsen även bör sättas för auktioner som är "
         "momsfria.",
         ""},
        {"PictureHelpSlagavgift",
         "Slagavgift är en kostnad som läggs på det klubbade priset och betalas av kunden. Avgiften inkluderar moms.",
         ""},
        {"PictureHelpMomsfri",
         "Här kan du välja om du vill att de utropade auktionspriserna ska inkludera moms eller ej. Exempelvis "
         "brukar konkursauktioner inte inkludera moms i utropspriserna.",
         ""},
        {"PictureHelpPublicera", "Används av KbxWeb för att avgöra om man ska visa objekt från denna auktion.", ""},
    };
    for (const Help &help : helps) {
        QLabel *icon = FrameNyAuktion->findChild<QLabel *>(QString::fromLatin1(help.icon));
        if (!icon)
            continue;
        const QString text = QString::fromUtf8(help.text);
        const QString title = QString::fromUtf8(help.title);
        icon->setCursor(Qt::PointingHandCursor);
        icon->installEventFilter(new HelpIconClick(icon, [this, text, title] {
            MsgBox(Translate(text), QMessageBox::Information, title, QMessageBox::Ok, this);
        }));
    }

    // The auction list and the auction commands of the menu bar.
    connect(MSFlexGrid1, &FlexGrid::DblClick, this, [this] {
        // A double click on the header opens nothing.
        if (MSFlexGrid1->mouseRow() >= 1)
            MSFlexGrid1_DblClick();
    });
    connect(MSFlexGrid1, &FlexGrid::KeyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            MSFlexGrid1_DblClick();
    });
    connect(MSFlexGrid1, &FlexGrid::MouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &globalPos) {
                MSFlexGrid1_MouseDown(button, globalPos);
            });
    connect(mnuÖppnaAuktion, &QAction::triggered, this, &frmStart::MSFlexGrid1_DblClick);
    connect(mnuTaBortAuktion, &QAction::triggered, this, &frmStart::DeleteAuction);
    connect(mnuChangeAuctionName, &QAction::triggered, this, &frmStart::mnuChangeAuctionName_Click);
}

} // namespace klubbix
