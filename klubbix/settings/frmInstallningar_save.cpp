// The settings window's load, its save and the rules that run when boxes
// lose the focus or are clicked.

#include "klubbix/settings/frmInstallningar.h"

#include "platform/core/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/ChangedElsewhere.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/SettingsRecord.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/modHelpFunktions.h"
#include "shared/data/modLog.h"
#include "shared/data/stores/AuctionStore.h"
#include "shared/data/stores/LanguageNameStore.h"
#include "shared/ui/FocusTextBox.h"
#include "shared/ui/StoredBoxes.h"
#include "shared/ui/TranslateForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>

#include <limits>
#include <optional>

namespace klubbix {

namespace {

// Flags of the settings record as the check boxes set them.
constexpr qint16 kOn = -1;
// The save stores kOn (-1) for a ticked box and kOff (0) otherwise. The load reads most flags back
// as "not 0".
constexpr qint16 kOff = 0;

qint16 Flag(const QCheckBox *box) { return box->isChecked() ? kOn : kOff; }

// The largest values the settings fields hold.
constexpr qint64 kMax16 = std::numeric_limits<qint16>::max();
// 32767 and 2147483647, the limits the refusals of CheckEntries name.
constexpr qint64 kMax32 = std::numeric_limits<qint32>::max();

// What a control holds, as text: a box's text, a check box's state, a caption.
QString ShownValue(const QWidget *control)
{
    // Check boxes read as "1" or "0" and labels (such as labFonter) by their caption. Every other
    // control is read through BoxText. The load snapshot and changedHere both use this, so they
    // always compare like with like.
    if (const auto *check = qobject_cast<const QCheckBox *>(control))
        return check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    return BoxText(control);
}

QString Trim(const QString &text) { return TrimPlainBlanks(text).toString(); }

// The value of a box that passed the digits-only check (empty counts as 0);
// nullopt when it is greater than `max`.
std::optional<qint64> DigitsValue(const QString &text, qint64 max)
{
    // Callers run IsDigitsOnly first, so only digits and blanks reach here. For example, "0042"
    // gives 42, and "40000" with max 32767 gives nullopt.
    const QString digits = Trim(text);
    if (digits.isEmpty())
        return 0;
    // More digits than the largest limit has cannot fit.
    if (digits.size() > 18)
        return std::nullopt;
    const qint64 value = digits.toLongLong();
    if (value > max)
        return std::nullopt;
    return value;
}

void SetCaptionColour(QCheckBox *box, const QColor &colour)
{
    QPalette palette = box->palette();
    // Both roles are set because the caption of a check box can be drawn with either, depending on
    // the style.
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    box->setPalette(palette);
}

// Shows a check's message (information icon) and puts the focus in its box.
bool Refuse(QWidget *box, const QString &text, const QString &title = QString())
{
    // It always returns false, so that a check can end with "return Refuse(...)".
    MsgBox(Translate(text), QMessageBox::Information, title);
    box->setFocus();
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->selectAll();
    return false;
}

} // namespace

// Pairs each box whose text goes into a text field of the settings record with its translated
// caption and its field's width. The load limits the boxes with this list, and CheckEntries checks
// them against it.
std::vector<StoredBox> frmInstallningar::storedBoxes() const
{
    const auto t = [](const char *text) { return Translate(QString::fromUtf8(text)); };
    std::vector<StoredBox> boxes{
        {tboxFöretagsNamn, t("Företagsnamn"), SettingsFieldWidth("CompanyName")},
        {tboxHuvudansvarig, t("Huvudansvaring"), SettingsFieldWidth("ResponsiblePerson")},
        {tboxAdress, t("Adress"), SettingsFieldWidth("CompanyAddress")},
        {tboxPostnr, t("Postnr"), SettingsFieldWidth("CompanyPostalCode")},
        {tboxOrt, t("Ort"), SettingsFieldWidth("CompanyTown")},
        {tboxTelefonnr, t("Telefonnr"), SettingsFieldWidth("CompanyPhone")},
        {tboxFax, t("Fax"), SettingsFieldWidth("CompanyFax")},
        {tboxRegnr, t("Regnr"), SettingsFieldWidth("CompanyRegNo")},
        {tboxAntalKvitton, t("Antal kvitton vid utskrift"), SettingsFieldWidth("ReceiptCopies")},
        {tboxLogPath, t("Logfil och säkerhetskopiering"), SettingsFieldWidth("LogFilePath")},
        {tboxEpost, t("Från epost adress"), SettingsFieldWidth("SenderAddress")},
        {TboxSMTPserver, t("SMTP-server"), SettingsFieldWidth("SmtpServer")},
        {tboxMailSignatur, t("E-post signatur(max 500 tecken)"), SettingsFieldWidth("MailSignature")},
        {tboxDefaultKostnadForSaljareTxt, t("Beskrivning"), SettingsFieldWidth("DefaultSellerCostText")},
        {TboxMinimiProvision, t("För säljar-provision som understiger"), SettingsFieldWidth("MinimumCommission")},
    };
    // All nine receipt texts take the width of ReceiptText1, and all ten Office names (captioned
    // "Namn A" to "Namn J") take the width of OfficeTemplateNameA.
    for (int i = 0; i < 9; ++i)
        boxes.push_back({tboxTextTillKöpare[i], t("Text till köparen(kvitto)") + QStringLiteral(" %1").arg(i + 1),
                         SettingsFieldWidth("ReceiptText1")});
    // The template paths are not typed: the program folder gives them.
    for (int i = 0; i < 10; ++i)
        boxes.push_back({TboxText[i], t("Namn") + u' ' + QChar(u'A' + i), SettingsFieldWidth("OfficeTemplateNameA")});
    return boxes;
}

// --- Load ------------------------------------------------------------------

bool frmInstallningar::Form_Load()
{
    // Translation and the width limits come before any text is filled in; the opener stays
    // disabled until Form_Unload.
    TranslateForm(this);
    LimitToFieldWidths(storedBoxes());
    if (opener_)
        opener_->setEnabled(false);
    const SettingsRecord &s = gblSettings;
    bool complete = true;

    const DbResult<std::optional<AuctionSettingsRow>> read =
        AuctionStore::ReadSettings(gblConnection(), gblCurrentAuction);
    // A failed read is reported but the load goes on, so the other tabs still fill; the false
    // result keeps the save from being offered.
    if (!read) {
        MsgBox(read.errorText());
        complete = false;
    }
    // With no row, or after a failed read, loadedAuction_ stays empty and the save writes no
    // auction row.
    if (const std::optional<AuctionSettingsRow> web = read ? *read : std::nullopt) {
        // Setting a box to what it shows already runs no rule: an unpublished
        // auction leaves the finished box and the bid text enabled.
        if (Trim(web->publishOnWww) == QLatin1String("1")) {
            CheckWWW->setChecked(true);
            CheckWWW_Click();
        }
        if (Trim(web->finish) == QLatin1String("1")) {
            CheckFinish->setChecked(true);
            CheckFinish_Click();
        }
        if (!web->bidText.isEmpty())
            tboxAnbud->setPlainText(web->bidText);
        // The fees as this workstation opened the auction with them: what
        // its user sees here and its sales use.
        loadedAuction_ = AuctionSettingsRow{web->publishOnWww, web->finish,       web->bidText,
                                            gblVatPercent,     gblBuyerFeePercent, gblHammerFee};
    }

    tboxFöretagsNamn->setText(Trim(s.CompanyName));
    // The fee boxes show the same globals that loadedAuction_ holds, so an untouched box counts as
    // unchanged.
    tboxMoms->setText(gblVatPercent);
    tboxKöpareAvg->setText(gblBuyerFeePercent);
    tboxSlagavgift->setText(gblHammerFee);

    chbFet->setChecked(s.PrintBold != 0);
    chbKursiv->setChecked(s.PrintItalic != 0);
    tboxLägstaAnbudsPris->setText(QString::number(s.MinimumBidPrice));
    tboxLägstaAnbudsHöjning->setText(QString::number(s.BidIncrement));
    const QString fontName = Trim(s.PrintFontName);
    labFonter->setText(fontName);
    if (!fontName.isEmpty()) {
        QFont font = labFonter->font();
        font.setFamily(fontName);
        labFonter->setFont(font);
    }

    // The fonts the system has; no printer needs to be installed.
    cboFonter->addItems(QFontDatabase::families());
    // A stored font the system lacks gives -1 and selects nothing, while labFonter still shows the
    // stored name. cboFonter_Click ignores -1.
    cboFonter->setCurrentIndex(cboFonter->findText(fontName));

    tboxDDSProcent->setText(QString::number(s.DdsPercent));
    tboxDDSKronor->setText(QString::number(s.DdsThreshold));
    tboxAntalKvitton->setText(Trim(s.ReceiptCopies));
    tboxLogPath->setText(Trim(s.LogFilePath));
    tboxHuvudansvarig->setText(Trim(s.ResponsiblePerson));
    tboxAdress->setText(Trim(s.CompanyAddress));
    tboxPostnr->setText(Trim(s.CompanyPostalCode));
    tboxOrt->setText(Trim(s.CompanyTown));
    tboxTelefonnr->setText(Trim(s.CompanyPhone));
    tboxFax->setText(Trim(s.CompanyFax));
    tboxRegnr->setText(Trim(s.CompanyRegNo));
    const QString receiptTexts[9] = {s.ReceiptText1, s.ReceiptText2, s.ReceiptText3, s.ReceiptText4, s.ReceiptText5,
                                     s.ReceiptText6, s.ReceiptText7, s.ReceiptText8, s.ReceiptText9};
    for (int i = 0; i < 9; ++i) {
        tboxTextTillKöpare[i]->setText(Trim(receiptTexts[i]));
        // The tooltip shows the whole text where the box is too narrow for it.
        tboxTextTillKöpare[i]->setToolTip(Trim(receiptTexts[i]));
    }
    CheckAnvTemplateKvitto->setChecked(s.UseReceiptTemplate != 0);
    ShowFolderOf(tboxLogPath->text());

    const DbResult<LanguageNames> names = LanguageNameStore::ReadNames(gblConnection());
    if (!names) {
        MsgBox(names.errorText());
        complete = false;
    }
    // When the read failed, the four boxes and loadedNames_ are empty.
    for (int i = 0; i < 4; ++i)
        tboxLANG[i]->setText(names ? (*names)[size_t(i)] : QString());
    loadedNames_ = names ? *names : LanguageNames{};

    checkKomprimering->setChecked(s.CompactOnExit != 0);
    checkBackup->setChecked(s.BackupOnExit != 0);
    ShowBackupFolder();

    // A stored language beyond the list selects nothing; the save then keeps it.
    cboChooseLang->addItems(GetLanguageNames());
    // LanguageIndex counts from 1. For example, stored 2 selects item 1, while 0 or a number past
    // the list's end gives -1.
    const int language = s.LanguageIndex - 1;
    cboChooseLang->setCurrentIndex(language >= 0 && language < cboChooseLang->count() ? language : -1);

    tboxEpost->setText(Trim(s.SenderAddress));
    TboxSMTPserver->setText(Trim(s.SmtpServer));
    tboxMailSignatur->setPlainText(Trim(s.MailSignature));
    tboxDefaultKostnadForSaljare->setText(DoubleToSwedishText(s.DefaultSellerCost));
    tboxDefaultKostnadForSaljareTxt->setText(Trim(s.DefaultSellerCostText));
    // Only exactly -1 ticks this box, unlike the flags read as "not 0". The click handler then
    // enables or disables the cost boxes to match.
    checkDefaultKostnadForSaljareUse->setChecked(s.UseDefaultSellerCost == -1);
    checkDefaultKostnadForSaljareUse_Click();

    const QString names10[10] = {s.OfficeTemplateNameA, s.OfficeTemplateNameB, s.OfficeTemplateNameC,
                                 s.OfficeTemplateNameD, s.OfficeTemplateNameE, s.OfficeTemplateNameF,
                                 s.OfficeTemplateNameG, s.OfficeTemplateNameH, s.OfficeTemplateNameI,
                                 s.OfficeTemplateNameJ};
    for (int i = 0; i < 10; ++i) {
        TboxText[i]->setText(Trim(names10[i]));
        // The paths come from OfficeTemplatePath, not from the record; the save writes them back
        // unconditionally.
        TboxPath[i]->setText(OfficeTemplatePath(i));
    }

    CheckMinimiProvisionIsActive->setChecked(s.UseMinimumCommission != 0);
    TboxMinimiProvision->setText(Trim(s.MinimumCommission));
    CheckMinimiProvisionIsActive_Click();

    // The snapshot is taken after every box and handler has run, so what the load itself set
    // counts as unchanged. It covers every child widget.
    shownAtLoad_.clear();
    for (const QWidget *control : findChildren<QWidget *>())
        shownAtLoad_.insert(control, ShownValue(control));
    shownAuction_ = auctionFromWindow();
    shownNames_ = namesFromWindow();
    return complete;
}

AuctionSettingsRow frmInstallningar::auctionFromWindow() const
{
    // For example, " 25 " gives "25" and "" gives "0", matching what the LostFocus rules put in
    // empty fee boxes.
    auto orZero = [](const QString &text) {
        const QString trimmed = Trim(text);
        return trimmed.isEmpty() ? QStringLiteral("0") : trimmed;
    };
    return AuctionSettingsRow{CheckWWW->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                              CheckFinish->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                              tboxAnbud->toPlainText(),
                              orZero(tboxMoms->text()),
                              orZero(tboxKöpareAvg->text()),
                              orZero(tboxSlagavgift->text())};
}

LanguageNames frmInstallningar::namesFromWindow() const
{
    LanguageNames names;
    for (int i = 0; i < 4; ++i)
        names[size_t(i)] = tboxLANG[i]->text();
    return names;
}

// The globals take the stored fees too, and shownAuction_ is read back from the boxes, so the next
// save compares against exactly this state.
void frmInstallningar::showAuction(const AuctionSettingsRow &stored)
{
    CheckWWW->setChecked(Trim(stored.publishOnWww) == QLatin1String("1"));
    CheckWWW_Click();
    CheckFinish->setChecked(Trim(stored.finish) == QLatin1String("1"));
    CheckFinish_Click();
    tboxAnbud->setPlainText(stored.bidText);
    tboxMoms->setText(stored.vatPercent);
    tboxKöpareAvg->setText(stored.buyerFeePercent);
    tboxSlagavgift->setText(stored.hammerFee);
    gblVatPercent = stored.vatPercent;
    gblBuyerFeePercent = stored.buyerFeePercent;
    gblHammerFee = stored.hammerFee;
    loadedAuction_ = stored;
    shownAuction_ = auctionFromWindow();
}

void frmInstallningar::showNames(const LanguageNames &stored)
{
    for (int i = 0; i < 4; ++i)
        tboxLANG[i]->setText(stored[size_t(i)]);
    loadedNames_ = stored;
    shownNames_ = namesFromWindow();
}

bool frmInstallningar::changedHere(const QWidget *control) const
{
    // A control missing from the snapshot compares with an empty string.
    return ShownValue(control) != shownAtLoad_.value(control);
}

void frmInstallningar::ShowBackupFolder()
{
    labSökvägTillBackup->setText(Translate(QStringLiteral("Sökväg till databas-backup:")) + GetDatabaseFolder());
}

// --- Save ------------------------------------------------------------------

bool frmInstallningar::CheckEntries()
{
    // Every value is stored as typed or refused: a receipt count that is no
    // whole number of at least 1 would refuse every later payment.
    const QString copies = Trim(tboxAntalKvitton->text());
    // For example, "0", "abc" and "100000" are all refused: the last exceeds 99999 and value_or(0)
    // turns it into 0. An empty box passes and is saved as "1".
    if (!copies.isEmpty() && (!IsDigitsOnly(copies) || !DigitsValue(copies, 99999).value_or(0)))
        return Refuse(tboxAntalKvitton, QStringLiteral("Antal kvitton måste vara ett heltal, minst 1."));
    // The field widths come after the receipt count and before the number checks; the first
    // refusal ends the checks.
    if (!CheckStoredBoxes(storedBoxes()))
        return false;
    if (!IsDigitsOnly(tboxMoms->text()))
        return Refuse(tboxMoms, QStringLiteral("Du kan endast använda siffror utan decimaler som moms"),
                      QStringLiteral("Info"));
    const QString buyerFee = Trim(tboxKöpareAvg->text());
    // The buyer fee may carry decimals, such as "2,5"; an empty box passes.
    if (!buyerFee.isEmpty() && !IsSwedishNumber(buyerFee))
        return Refuse(tboxKöpareAvg, QStringLiteral("Du kan endast använda siffror som 'köpare avgift'"));
    if (!IsDigitsOnly(tboxSlagavgift->text()))
        return Refuse(tboxSlagavgift, QStringLiteral("Du kan endast använda siffror utan decimaler som 'slagavgift'"));
    if (!IsDigitsOnly(tboxLägstaAnbudsPris->text()))
        return Refuse(tboxLägstaAnbudsPris,
                      QStringLiteral("Du kan endast använda siffror utan decimaler som 'lägsta pris vid anbud'"));
    if (!IsDigitsOnly(tboxLägstaAnbudsHöjning->text()))
        return Refuse(tboxLägstaAnbudsHöjning,
                      QStringLiteral("Du kan endast använda siffror utan decimaler som 'anbudshöjning'"));
    if (!IsDigitsOnly(tboxDDSProcent->text()))
        return Refuse(tboxDDSProcent, QStringLiteral("Du kan endast använda siffror utan decimaler som 'DDS %-sats'"));
    if (!IsDigitsOnly(tboxDDSKronor->text()))
        return Refuse(tboxDDSKronor, QStringLiteral("Du kan endast använda siffror utan decimaler som 'DDS Kronor'"));

    // Values the settings fields cannot hold.
    if (!DigitsValue(tboxDDSProcent->text(), kMax16))
        return Refuse(tboxDDSProcent, QStringLiteral("DDS %-sats kan vara högst 32767."));
    // The range checks follow the digit checks, so DigitsValue only ever sees digits. For example,
    // DDS "40000" is refused here.
    if (!DigitsValue(tboxDDSKronor->text(), kMax16))
        return Refuse(tboxDDSKronor, QStringLiteral("DDS Kronor kan vara högst 32767."));
    if (!DigitsValue(tboxLägstaAnbudsPris->text(), kMax32))
        return Refuse(tboxLägstaAnbudsPris, QStringLiteral("Lägsta pris vid anbud kan vara högst 2147483647."));
    if (!DigitsValue(tboxLägstaAnbudsHöjning->text(), kMax32))
        return Refuse(tboxLägstaAnbudsHöjning, QStringLiteral("Anbudshöjning kan vara högst 2147483647."));
    const QString cost = Trim(tboxDefaultKostnadForSaljare->text());
    // An empty cost passes and is saved as 0.
    if (!cost.isEmpty() && !ParseSwedishNumber(cost))
        return Refuse(tboxDefaultKostnadForSaljare,
                      QStringLiteral("Standardkostnad för säljare måste vara ett tal, t.ex. 150 eller 99,50."));
    if (IsProtectedLogPath(tboxLogPath->text()))
        return Refuse(tboxLogPath, QStringLiteral("Loggfilen kan inte ligga där. Ange ett eget filnamn för "
                                                  "loggfilen, t.ex. /home/auktion/logfil_för_klubbix.txt."));
    return true;
}

bool frmInstallningar::Command1_Click()
{
    // Without a completed load there is nothing to compare with, so nothing is saved.
    if (!loaded_)
        return false;
    // Nothing is written before every box has passed its check.
    if (!CheckEntries())
        return false;

    // The auction row and the language names go first, in their own transaction. When they are
    // refused or fail, the settings record stays unchanged and the window stays open.
    if (!saveAuctionAndNames())
        return false;

    // A field takes its box's value only when the user changed that box
    // here. What the window shows for an empty field (no receipt count,
    // increment 0) is no change of his, and leaving such a box must not undo
    // what another workstation saved meanwhile.
    SettingsRecord &s = gblSettings;
    // The comparison runs per box against the load snapshot, never against the record's current
    // value.
    const auto store = [this](const QWidget *box, auto &field, const auto &value) {
        if (changedHere(box))
            field = value;
    };
    // CheckEntries has already refused values over the limits, so each DigitsValue here holds a
    // value.
    store(tboxLägstaAnbudsPris, s.MinimumBidPrice, qint32(*DigitsValue(tboxLägstaAnbudsPris->text(), kMax32)));
    const qint64 increment = *DigitsValue(tboxLägstaAnbudsHöjning->text(), kMax32);
    // An increment of 0 or an empty box is stored as 1, but only when the user changed the box.
    // For example, typing "0" stores 1.
    store(tboxLägstaAnbudsHöjning, s.BidIncrement, increment > 0 ? qint32(increment) : qint32(1));
    const QString copies = Trim(tboxAntalKvitton->text());
    store(tboxAntalKvitton, s.ReceiptCopies, copies.isEmpty() ? QStringLiteral("1") : copies);
    store(tboxDDSProcent, s.DdsPercent, qint16(*DigitsValue(tboxDDSProcent->text(), kMax16)));
    store(tboxDDSKronor, s.DdsThreshold, qint16(*DigitsValue(tboxDDSKronor->text(), kMax16)));

    const std::pair<QLineEdit *, QString *> trimmed[] = {
        {tboxFöretagsNamn, &s.CompanyName},        {tboxAdress, &s.CompanyAddress},
        {tboxPostnr, &s.CompanyPostalCode},        {tboxOrt, &s.CompanyTown},
        {tboxTelefonnr, &s.CompanyPhone},          {tboxFax, &s.CompanyFax},
        {tboxHuvudansvarig, &s.ResponsiblePerson}, {tboxRegnr, &s.CompanyRegNo},
        {tboxTextTillKöpare[0], &s.ReceiptText1},  {tboxTextTillKöpare[1], &s.ReceiptText2},
        {tboxTextTillKöpare[2], &s.ReceiptText3},  {tboxTextTillKöpare[3], &s.ReceiptText4},
        {tboxTextTillKöpare[4], &s.ReceiptText5},  {tboxTextTillKöpare[5], &s.ReceiptText6},
        {tboxTextTillKöpare[6], &s.ReceiptText7},  {tboxTextTillKöpare[7], &s.ReceiptText8},
        {tboxTextTillKöpare[8], &s.ReceiptText9}};
    // These fields are stored trimmed; the next list keeps leading and trailing blanks.
    for (const auto &[box, field] : trimmed)
        store(box, *field, Trim(box->text()));
    const std::pair<QLineEdit *, QString *> asTyped[] = {{tboxLogPath, &s.LogFilePath},
                                                         {tboxEpost, &s.SenderAddress},
                                                         {TboxSMTPserver, &s.SmtpServer},
                                                         {tboxDefaultKostnadForSaljareTxt, &s.DefaultSellerCostText},
                                                         {TboxMinimiProvision, &s.MinimumCommission},
                                                         {TboxText[0], &s.OfficeTemplateNameA},
                                                         {TboxText[1], &s.OfficeTemplateNameB},
                                                         {TboxText[2], &s.OfficeTemplateNameC},
                                                         {TboxText[3], &s.OfficeTemplateNameD},
                                                         {TboxText[4], &s.OfficeTemplateNameE},
                                                         {TboxText[5], &s.OfficeTemplateNameF},
                                                         {TboxText[6], &s.OfficeTemplateNameG},
                                                         {TboxText[7], &s.OfficeTemplateNameH},
                                                         {TboxText[8], &s.OfficeTemplateNameI},
                                                         {TboxText[9], &s.OfficeTemplateNameJ}};
    for (const auto &[box, field] : asTyped)
        store(box, *field, box->text());
    store(tboxMailSignatur, s.MailSignature, tboxMailSignatur->toPlainText());
    // The font counts as changed when labFonter's caption differs from the load, that is after a
    // pick in cboFonter.
    store(labFonter, s.PrintFontName, labFonter->text());

    const std::pair<QCheckBox *, qint16 *> flags[] = {{CheckAnvTemplateKvitto, &s.UseReceiptTemplate},
                                                      {chbFet, &s.PrintBold},
                                                      {chbKursiv, &s.PrintItalic},
                                                      {checkKomprimering, &s.CompactOnExit},
                                                      {checkBackup, &s.BackupOnExit},
                                                      {checkDefaultKostnadForSaljareUse, &s.UseDefaultSellerCost},
                                                      {CheckMinimiProvisionIsActive, &s.UseMinimumCommission}};
    for (const auto &[box, field] : flags)
        store(box, *field, Flag(box));
    const QString cost = Trim(tboxDefaultKostnadForSaljare->text());
    // An empty cost is stored as 0.0; a non-empty one already passed ParseSwedishNumber in
    // CheckEntries.
    store(tboxDefaultKostnadForSaljare, s.DefaultSellerCost, cost.isEmpty() ? 0.0 : *ParseSwedishNumber(cost));

    // A language beyond the list (nothing selected) stays as stored.
    bool languageChanged = false;
    // For example, selecting item 2 stores LanguageIndex 3. The restart notice is shown only when
    // the stored value really differs.
    if (const int selected = cboChooseLang->currentIndex();
        changedHere(cboChooseLang) && selected >= 0 && s.LanguageIndex != selected + 1) {
        s.LanguageIndex = qint16(selected + 1);
        languageChanged = true;
    }

    // The template files are the program folder's own, which Customer opens
    // through these fields; the user does not type them.
    QString *templatePaths[10] = {&s.OfficeTemplatePathA, &s.OfficeTemplatePathB, &s.OfficeTemplatePathC,
                                  &s.OfficeTemplatePathD, &s.OfficeTemplatePathE, &s.OfficeTemplatePathF,
                                  &s.OfficeTemplatePathG, &s.OfficeTemplatePathH, &s.OfficeTemplatePathI,
                                  &s.OfficeTemplatePathJ};
    // Unlike every other field, the paths are written whether changed or not.
    for (int i = 0; i < 10; ++i)
        *templatePaths[i] = TboxPath[i]->text();

    // When this write fails, the auction row and the names are already committed; only the
    // settings record is lost, and the window stays open.
    if (!SaveSettings()) {
        MsgBox(SettingsErrorString());
        return false;
    }
    if (languageChanged)
        MsgBox(Translate(QStringLiteral("Systemet måste startas om för att ändringarna skall få effekt.")),
               QMessageBox::Information);
    // close() also reaches closeEvent, which calls Form_Unload again; opener_ is already cleared
    // then, so the second call changes nothing.
    Form_Unload();
    close();
    return true;
}

bool frmInstallningar::saveAuctionAndNames()
{
    // Taken before the transaction, so every write compares the same values.
    const AuctionSettingsRow row = auctionFromWindow();
    const LanguageNames names = namesFromWindow();
    std::optional<QSqlError> failure;
    AuctionStore::SettingsSave auction;
    LanguageNameStore::NamesSave named;
    {
        // The auction row and the language names: all or nothing. An auction
        // stored twice under its name (an older database) has neither row
        // written (Several); the names and the rest of the window are saved
        // without it.
        DbWriteTransaction transaction;
        // A transaction that did not start counts as a failure, and no write is tried.
        if (!transaction.isActive())
            failure = transaction.lastError();
        // With no auction loaded, only the names are written, and auction keeps its default
        // outcome.
        if (!failure && loadedAuction_) {
            if (const DbResult<AuctionStore::SettingsSave> updated = AuctionStore::UpdateSettings(
                    gblConnection(), gblCurrentAuction, *loadedAuction_, shownAuction_, row))
                auction = *updated;
            else
                failure = updated.error();
        }
        if (!failure) {
            if (const DbResult<LanguageNameStore::NamesSave> written =
                    LanguageNameStore::WriteNames(gblConnection(), loadedNames_, shownNames_, names))
                named = *written;
            else
                failure = written.error();
        }
        // A stale row in either store means nothing is committed, even when the other store's
        // write succeeded.
        const bool refused = auction.outcome == RowEditOutcome::Stale || named.outcome == RowEditOutcome::Stale;
        if (!failure && !refused && !transaction.commit())
            failure = transaction.lastError();
    }
    if (failure) {
        // A failure without a description is told in the user's language.
        MsgBox(failure->text().trimmed().isEmpty() ? Translate(QStringLiteral("Okänt databasfel"))
                                                   : dbErrorText(*failure));
        return false;
    }
    if (auction.outcome == RowEditOutcome::Stale || named.outcome == RowEditOutcome::Stale) {
        const auto t = [](const char *text) { return Translate(QString::fromUtf8(text)); };
        QList<StoredField> fields;
        // Each stale auction field is named by its caption and shown with the stored value; the
        // two flags are shown through StoredFlagText.
        for (const AuctionStore::StaleAuctionField &stale : auction.stale) {
            using R = AuctionSettingsRow;
            if (stale.field == &R::publishOnWww)
                fields << StoredField{t("Publicera på WWW"), StoredFlagText(stale.stored)};
            else if (stale.field == &R::finish)
                fields << StoredField{t("Auktionen är avslutad"), StoredFlagText(stale.stored)};
            else if (stale.field == &R::bidText)
                fields << StoredField{t("Anbuds-restriktioner"), stale.stored};
            else if (stale.field == &R::vatPercent)
                fields << StoredField{t("Gällande moms"), stale.stored};
            else if (stale.field == &R::buyerFeePercent)
                fields << StoredField{t("Köpareavgift"), stale.stored};
            else
                fields << StoredField{t("Slagavgift (köpare)"), stale.stored};
        }
        // Named as the dictionary editor names the languages: the caption
        // without its "=", which would stand between name and value.
        const char *const captions[4] = {"Språk 1", "Språk 2", "Språk 3", "Språk 4"};
        // stale.index selects one of the four captions, so it runs from 0 to 3.
        for (const LanguageNameStore::StaleName &stale : named.stale)
            fields << StoredField{t(captions[stale.index]), stale.stored};
        MsgBox(ChangedElsewhereText(EditedRow::AuctionSettings, fields), QMessageBox::Information);
        // Shown as stored; what the user typed elsewhere in the window stays.
        if (const DbResult<std::optional<AuctionSettingsRow>> stored =
                AuctionStore::ReadSettings(gblConnection(), gblCurrentAuction);
            stored && *stored)
            showAuction(**stored);
        if (const DbResult<LanguageNames> stored = LanguageNameStore::ReadNames(gblConnection()))
            showNames(*stored);
        return false;
    }

    // Several returns true, so the settings record is still saved, while the fee globals stay
    // unchanged.
    if (auction.outcome == RowEditOutcome::Several) {
        // The fees stay as the auction was opened with them.
        MsgBox(SeveralRowsText(EditedRow::AuctionSettings), QMessageBox::Information);
        return true;
    }
    // After Gone, loadedAuction_ is empty, so the fees below come from the window and are not read
    // back.
    if (auction.outcome == RowEditOutcome::Gone) {
        // Nothing of the auction is written back to life; the rest of the
        // window is saved.
        MsgBox(DeletedElsewhereText(EditedRow::AuctionSettings), QMessageBox::Information);
        loadedAuction_.reset();
    }

    // The fees the open auction goes on with: as stored now, also where
    // another workstation changed one this window left alone.
    gblVatPercent = row.vatPercent;
    gblBuyerFeePercent = row.buyerFeePercent;
    gblHammerFee = row.hammerFee;
    if (loadedAuction_)
        if (const DbResult<std::optional<AuctionSettingsRow>> stored =
                AuctionStore::ReadSettings(gblConnection(), gblCurrentAuction);
            stored && *stored) {
            gblVatPercent = (*stored)->vatPercent;
            gblBuyerFeePercent = (*stored)->buyerFeePercent;
            gblHammerFee = (*stored)->hammerFee;
        }
    return true;
}

void frmInstallningar::mnuSparaStäng_Click()
{
    // The menu command does nothing while the button is disabled.
    if (Command1->isEnabled())
        Command1_Click();
}

void frmInstallningar::Command2_Click() { close(); }

void frmInstallningar::mnuStäng_Click() { close(); }

void frmInstallningar::Form_Unload()
{
    // Clearing opener_ makes later calls do nothing, so every way out can call this.
    if (opener_)
        opener_->setEnabled(true);
    opener_.clear();
}

void frmInstallningar::closeEvent(QCloseEvent *event)
{
    // closeEvent covers the window's close, and done covers accept and reject; each enables the
    // opener again.
    Form_Unload();
    QDialog::closeEvent(event);
}

void frmInstallningar::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

// --- Rules of single boxes ------------------------------------------------

void frmInstallningar::tboxMoms_LostFocus()
{
    // An emptied box shows "0", as an empty fee is stored.
    if (tboxMoms->text().isEmpty())
        tboxMoms->setText(QStringLiteral("0"));
}

void frmInstallningar::tboxSlagavgift_LostFocus()
{
    if (tboxSlagavgift->text().isEmpty())
        tboxSlagavgift->setText(QStringLiteral("0"));
}

void frmInstallningar::tboxKöpareAvg_LostFocus()
{
    // For example, "2.5" becomes "2,5" and an empty box becomes "0". A value that is still no
    // Swedish number shows a message and takes the focus back.
    QString text = tboxKöpareAvg->text();
    text.replace(u'.', u',');
    if (text.isEmpty())
        text = QStringLiteral("0");
    tboxKöpareAvg->setText(text);
    if (!IsSwedishNumber(text)) {
        MsgBox(Translate(QStringLiteral("Felaktig värde.")), QMessageBox::Information);
        tboxKöpareAvg->setFocus();
    }
}

void frmInstallningar::CheckWWW_Click()
{
    // Ticked: the caption turns blue and bold, and the finished box and the bid text are enabled;
    // unticked, they are disabled.
    const bool on = CheckWWW->isChecked();
    SetCaptionColour(CheckWWW, on ? Qt::blue : Qt::black);
    QFont font = CheckWWW->font();
    font.setBold(on);
    CheckWWW->setFont(font);
    CheckFinish->setEnabled(on);
    tboxAnbud->setEnabled(on);
}

void frmInstallningar::CheckFinish_Click()
{
    // A finished auction's caption is red, otherwise black.
    SetCaptionColour(CheckFinish, CheckFinish->isChecked() ? Qt::red : Qt::black);
}

void frmInstallningar::checkDefaultKostnadForSaljareUse_Click()
{
    const bool on = checkDefaultKostnadForSaljareUse->isChecked();
    // The cost, its description and both labels are enabled only while the box is ticked.
    for (QWidget *w : {static_cast<QWidget *>(tboxDefaultKostnadForSaljare),
                       static_cast<QWidget *>(tboxDefaultKostnadForSaljareTxt),
                       static_cast<QWidget *>(labDefaultKostnad), static_cast<QWidget *>(labDefaultKostnadTxt)})
        w->setEnabled(on);
}

void frmInstallningar::CheckMinimiProvisionIsActive_Click()
{
    const bool on = CheckMinimiProvisionIsActive->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(TboxMinimiProvision), static_cast<QWidget *>(labMinimiProvision),
                       static_cast<QWidget *>(labMinimiProvisionMoms)})
        w->setEnabled(on);
}

void frmInstallningar::cboFonter_Click(int index)
{
    // An index of -1 (no item) leaves the shown font as it is.
    if (index < 0)
        return;
    // The chosen family becomes both the caption and the caption's font, as a preview.
    const QString name = cboFonter->itemText(index);
    labFonter->setText(name);
    QFont font = labFonter->font();
    font.setFamily(name);
    labFonter->setFont(font);
}

void frmInstallningar::SSTab1_Click(int index)
{
    // Tab 0 puts the focus in the VAT box, tab 2 in the log path; other tabs leave it.
    if (index == 0)
        tboxMoms->setFocus();
    else if (index == 2)
        tboxLogPath->setFocus();
}

} // namespace klubbix
