/*
 * Lets the user pick a customer country, then writes a mailing list of those customers and starts
 * the mail-out with it. Form_Load fills the combo with the countries read from the customer
 * records and adds two translated special entries. Their texts are kept in missingEntry_ and
 * allEntry_ so that CountryPattern can map them back: the missing entry gives an empty pattern,
 * the all entry gives "%", and any other text is passed on as typed. Command1_Click checks the
 * language setting, creates and exports the list file, starts the mail-out and accepts the dialog
 * on every path.
 */
#include "klubbix/settings/frmChooseLangToMailvik.h"

#include "klubbix/main/Launcher.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TallLetters.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/modHelpFunktions.h"
#include "shared/data/stores/CustomerRecordStore.h"
#include "shared/ui/TranslateForm.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace klubbix {

void frmChooseLangToMailvik::ShowModal(QWidget *parent)
{
    // The dialog lives on the stack; exec() blocks until it is accepted or closed, and the dialog
    // is destroyed on return.
    frmChooseLangToMailvik window(parent);
    window.exec();
}

frmChooseLangToMailvik::frmChooseLangToMailvik(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmChooseLangToMailvik"));
    setWindowTitle(QStringLiteral("Välj land"));
    setModal(true);

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_DirHomeIcon).pixmap(32, 32));
    Label1 = new QLabel(QStringLiteral("Välj endast kunder kopplade till land:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    CboLang = new QComboBox(this);
    CboLang->setObjectName(QStringLiteral("CboLang"));
    CboLang->setEditable(true);
    CboLang->setInsertPolicy(QComboBox::NoInsert);
    CboLang->setMinimumWidth(280);
    FitRowsToTallLetters(CboLang);
    Command1 = new QPushButton(QStringLiteral("Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &frmChooseLangToMailvik::Command1_Click);

    auto *choice = new QVBoxLayout;
    choice->addWidget(Label1);
    choice->addWidget(CboLang);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    choice->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(Picture1, 0, Qt::AlignTop);
    layout->addLayout(choice, 1);

    Form_Load();
    adjustSize();
    // Run after adjustSize() so that rect() has its final size when the dialog is centred on the
    // parent's top-level window.
    if (parent)
        move(parent->window()->frameGeometry().center() - rect().center());
}

void frmChooseLangToMailvik::Form_Load()
{
    TranslateForm(this);
    const DbResult<QStringList> read = CustomerRecordStore::ReadCustomerCountries(gblConnection());
    if (!read)
        MsgBox(read.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
    const QStringList countries = read ? *read : QStringList();
    for (const QString &country : countries)
        if (!country.isEmpty())
            CboLang->addItem(country);
    missingEntry_ = Translate(QStringLiteral("<Land saknas>"));
    allEntry_ = Translate(QStringLiteral("<Samtliga> - som är kopplade till specifikt land"));
    CboLang->addItem(missingEntry_);
    // Selects the missing-country entry, which is last at this point, as the default. The all
    // entry is added after it, so it comes last without being selected.
    CboLang->setCurrentIndex(CboLang->count() - 1);
    CboLang->setEditText(missingEntry_);
    CboLang->addItem(allEntry_);
}

QString frmChooseLangToMailvik::CountryPattern() const
{
    const QString text = CboLang->currentText();
    // Compares with the translated texts kept by Form_Load, so it needs Form_Load to have run
    // first. Typing the exact text of an entry has the same effect as choosing it.
    if (text == missingEntry_)
        return QStringLiteral("");
    if (text == allEntry_)
        return QStringLiteral("%");
    return text;
}

void frmChooseLangToMailvik::Command1_Click()
{
    // Without a language name Mailvik cannot be started: no list is written.
    if (GetLanguageName(qint16(gblSettings.LanguageIndex - 1)).isEmpty()) {
        MsgBox(Translate(QStringLiteral("Programmet kund inte startas. Kontrollera att programmet är installerat i "
                                        "Klubbix katalogen och försök igen.")),
               QMessageBox::Critical, QString(), QMessageBox::Ok, this);
        accept();
        return;
    }
    QString error;
    const QString listFile = NewMailingListFilePath(&error);
    // Either no list path could be made or the export failed. In both cases error holds the text
    // from whichever call failed.
    if (listFile.isEmpty() || !ExportMailingListByCountry(listFile, CountryPattern(), &error)) {
        // Mailvik is never handed a list that could not be written.
        if (!listFile.isEmpty())
            QFile::remove(listFile);
        MsgBox(error, QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        accept();
        return;
    }
    QApplication::processEvents();
    StartMailOut(listFile, this);
    // The dialog is accepted on every path, whether or not the mail-out started.
    accept();
}

} // namespace klubbix
