// The main window's tool bar: the auction list's commands and the launcher
// of the other programs, with the mail-out to Mailvik.

#include "klubbix/customers/frmAddKund.h"
#include "klubbix/customers/frmKategori.h"
#include "klubbix/customers/frmKundDubletter.h"
#include "klubbix/customers/frmSokKund.h"
#include "klubbix/main/frmStart.h"

#include "klubbix/main/Launcher.h"
#include "klubbix/main/NewsBrowser.h"
#include "klubbix/main/Pictures.h"
#include "klubbix/settings/frmChooseLangToMailvik.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/modLang.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/modHelpFunktions.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace klubbix {

namespace {

// Button indexes as the click handler knows them; the others are separators.
constexpr int kModules = 1;
constexpr int kCustomers = 3;
constexpr int kCategories = 5;
constexpr int kOpen = 7;
constexpr int kDelete = 8;
constexpr int kRefresh = 10;

} // namespace

void frmStart::buildToolbar()
{
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    // The buttons that do not fit move behind the bar's extension button
    // instead of widening the window.
    Toolbar1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1->setIconSize(QSize(24, 24));

    auto addButton = [this](int index, const QString &caption, Picture picture) {
        QAction *button = Toolbar1->addAction(QIcon(PicturePixmap(picture, 24)), caption);
        button->setObjectName(QStringLiteral("Toolbar1_%1").arg(index));
        toolbarButtons_[index] = button;
        connect(button, &QAction::triggered, this, [this, index] { Toolbar1_ButtonClick(index); });
        return button;
    };
    auto addMenu = [this](QAction *button, const QStringList &items) {
        auto *menu = new QMenu(this);
        for (const QString &item : items) {
            if (item.isEmpty()) {
                menu->addSeparator();
                continue;
            }
            QAction *entry = menu->addAction(item);
            connect(entry, &QAction::triggered, this, [this, entry] { Toolbar1_ButtonMenuClick(entry->text()); });
        }
        button->setMenu(menu);
        if (auto *tool = qobject_cast<QToolButton *>(Toolbar1->widgetForAction(button)))
            tool->setPopupMode(QToolButton::InstantPopup);
        return menu;
    };

    QAction *modules = addButton(kModules, QStringLiteral("Moduler"), Picture::Modules);
    addMenu(modules, {QStringLiteral("Redovisning..."), QStringLiteral("Pageron..."), QStringLiteral("Display..."),
                      QStringLiteral("Mailvik..."), QStringLiteral("Mailvik (land)..."), QStringLiteral("FTP..."),
                      QStringLiteral("Databas användare..."), QString(), QStringLiteral("Om Klubbix...")});
    Toolbar1->addSeparator();
    QAction *customers = addButton(kCustomers, QStringLiteral("Kunder"), Picture::Users);
    addMenu(customers, {QStringLiteral("Snabbsökning..."), QStringLiteral("Kundaktiviteter..."),
                        QStringLiteral("Redundant kunddata..."), QStringLiteral("Ny kund...")});
    Toolbar1->addSeparator();
    addButton(kCategories, QStringLiteral("Kategorier"), Picture::Categories);
    Toolbar1->addSeparator();
    addButton(kOpen, QStringLiteral("Öppna"), Picture::Open);
    addButton(kDelete, QStringLiteral("Ta bort"), Picture::Delete);
    Toolbar1->addSeparator();
    addButton(kRefresh, QStringLiteral("Uppdatera"), Picture::Refresh);

    // "Kunder" opens the customer list itself; its arrow opens its menu.
    if (auto *tool = qobject_cast<QToolButton *>(Toolbar1->widgetForAction(customers)))
        tool->setPopupMode(QToolButton::MenuButtonPopup);
    ToolbarButton(kOpen)->setEnabled(false);
    ToolbarButton(kDelete)->setEnabled(false);

    // The news banner fills the rest of the bar.
    auto *spacer = new QWidget(Toolbar1);
    spacer->setObjectName(QStringLiteral("ToolbarSpacer"));
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    spacer->setMinimumWidth(8);
    Toolbar1->addWidget(spacer);
    WebBrowser1 = new NewsBrowser(Toolbar1);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setFixedSize(360, 44);
    WebBrowser1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    WebBrowser1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Part of the bar: no frame, the bar's own background until a page shows.
    WebBrowser1->setFrameShape(QFrame::NoFrame);
    WebBrowser1->viewport()->setAutoFillBackground(false);
    bannerAction_ = Toolbar1->addWidget(WebBrowser1);
    bannerAction_->setVisible(false);
}

QAction *frmStart::ToolbarButton(int index) const
{
    if (index < 1 || index > 10)
        return nullptr;
    return toolbarButtons_[index];
}

QAction *frmStart::ToolbarMenuItem(const QString &text) const
{
    for (int index : {kModules, kCustomers})
        for (QAction *entry : toolbarButtons_[index]->menu()->actions())
            if (!entry->isSeparator() && entry->text() == text)
                return entry;
    return nullptr;
}

void frmStart::Toolbar1_ButtonClick(int index)
{
    switch (index) {
    case kOpen:
        MSFlexGrid1_DblClick();
        break;
    case kDelete:
        DeleteAuction();
        break;
    case kRefresh:
        LaddaGamlaAuktioner();
        break;
    case kCustomers:
        frmAddKund::Show();
        break;
    case kCategories:
        frmKategori::Show(this);
        break;
    default:
        // "Moduler" acts only through its menu.
        break;
    }
}

void frmStart::Toolbar1_ButtonMenuClick(const QString &text)
{
    // The menu texts were translated with the window, so each is compared
    // with the translation of its Swedish text; the first equal one decides.
    const std::pair<QString, std::function<void()>> actions[] = {
        {Translate(QStringLiteral("Display...")), [this] { LaunchProgram(QStringLiteral("display"), {}, this); }},
        {Translate(QStringLiteral("Redovisning...")), [this] { LaunchProgram(QStringLiteral("kassabok"), {}, this); }},
        {Translate(QStringLiteral("Pageron...")), [this] { LaunchProgram(QStringLiteral("pageron"), {}, this); }},
        {Translate(QStringLiteral("Databas användare...")),
         [this] { LaunchProgram(QStringLiteral("Kontolist"), {}, this); }},
        {Translate(QStringLiteral("Mailvik...")), [this] { mailOut(); }},
        {Translate(QStringLiteral("Mailvik (land)...")), [this] { frmChooseLangToMailvik::ShowModal(this); }},
        {Translate(QStringLiteral("FTP...")), [this] { LaunchProgram(QStringLiteral("KlubbixFTP"), {}, this); }},
        {Translate(QStringLiteral("Om Klubbix...")), [this] { mnuOm_Click(); }},
        {Translate(QStringLiteral("Snabbsökning...")), [this] { frmSokKund::ShowModal(this); }},
        {Translate(QStringLiteral("Kundaktiviteter...")), [this] { startCustomerProgram(); }},
        {Translate(QStringLiteral("Ny kund...")), [this] { startCustomerProgram(); }},
        {Translate(QStringLiteral("Redundant kunddata...")), [this] { frmKundDubletter::ShowBeside(this); }},
    };
    for (const auto &[caption, action] : actions) {
        if (caption == text) {
            action();
            return;
        }
    }
}

void frmStart::startCustomerProgram()
{
    // The next free number opens as a new customer, without an auction.
    const qint64 number = NextCustomerNumber();
    if (number <= 0)
        return; // the lookup has told the user why
    LaunchProgram(QStringLiteral("Customer"), {QString::number(number)}, this);
}

void frmStart::mailOut()
{
    QString error;
    const QString listFile = NewMailingListFilePath(&error);
    if (listFile.isEmpty()) {
        MsgBox(error, QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }
    // Mailvik is started even when the list could not be written.
    ExportMailingList(listFile);
    QApplication::processEvents();
    StartMailOut(listFile, this);
}

} // namespace klubbix
