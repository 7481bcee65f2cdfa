#include "klubbix/payments/frmImporteraExcel.h"

#include "documents/ObjectSheet.h"
#include "klubbix/objects/frmNewObject.h"
#include "klubbix/payments/ExcelFiles.h"
#include "platform/documents/WorkbookReader.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/Money.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/core/Schema.h"
#include "shared/core/modLang.h"
#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modHelpFunktions.h"
#include "shared/data/stores/ObjectStore.h"
#include "shared/ui/TranslateForm.h"
#include "platform/ui/WaitCursor.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QVBoxLayout>

#include <optional>

namespace klubbix {

namespace {

// The row's values as the log shows them: after "VALUES(", every
// apostrophe shown as a blank.
QString LogLine(const QString &number, const ObjectRow &row)
{
    const QString middle[] = {row.description, row.buyer,    row.price,    row.paid,
                              row.date,        row.auction,  row.seller,   row.reserve,
                              row.estimate,    row.droitDeSuite, row.buyBack};
    const QString tail[] = {row.type, row.extraDescription, row.condition, row.startPrice};
    QString line = number + u',';
    for (const QString &value : middle)
        line += u'\'' + value + QStringLiteral("', ");
    for (const QString &value : tail)
        line += u'\'' + value + QStringLiteral("',");
    line += u'\'' + row.category + QStringLiteral("')");
    return line.replace(u'\'', u' ');
}

QString Row(int row) { return Translate(QStringLiteral("Rad")) + u' ' + QString::number(row) + QStringLiteral(": "); }

QString RowAndColumn(int row, QChar column)
{
    return Translate(QStringLiteral("Rad")) + u' ' + QString::number(row) + QStringLiteral(", ")
           + Translate(QStringLiteral("kolumn")) + u' ' + column + QStringLiteral(": ");
}

// What cell A names as the object's number, by the new-object dialog's rule
// (a point read as the decimal comma). A number cell must be its text
// exactly: one the text shows rounded would be stored as another number.
std::optional<double> SheetObjectNumber(const XlsxSheet &sheet, int row, const QString &text)
{
    const std::optional<double> number = ParseObjectNumber(QString(text).replace(u'.', u','));
    const XlsxCell cell = sheet.cell(CellAddress(1, row));
    if (number && cell.type == XlsxCell::Type::Number && cell.number != *number)
        return cell.number;
    return number;
}

// An amount the payment desk and the object view can read: empty, or a
// number (the desk takes the whole part of it).
bool IsAmountOrEmpty(const QString &text) { return text.trimmed().isEmpty() || IntOfNumberText(text).has_value(); }

// What the new-object dialog takes into a box of `length` characters that
// must hold digits: the digits alone, blanks around them allowed, or nothing.
bool FitsDigitsBox(const QString &text, int length) { return text.size() <= length && IsDigitsOnly(text); }

} // namespace

frmImporteraExcel::frmImporteraExcel(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImporteraExcel"));
    setWindowTitle(QStringLiteral("Importera från Excel"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *menuBar = new QMenuBar(this);
    QMenu *arkiv = menuBar->addMenu(QStringLiteral("&Arkiv"));
    arkiv->setObjectName(QStringLiteral("mnuArkiv"));
    QAction *close = arkiv->addAction(QStringLiteral("Stäng"));
    close->setObjectName(QStringLiteral("mnuStäng"));
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(close, &QAction::triggered, this, &QDialog::close);
    layout->setMenuBar(menuBar);

    Label1 = new QLabel(QStringLiteral("Importera data frånl Microsoft Excel"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label2 = new QLabel(QStringLiteral("För att kunna importera data från ett Microsoft Excel-ark måste viss struktur på "
                                       "arket följas. Använd den struktur på arket som finns i exempel-filen(Auktion.xlsx) "
                                       "som följer med Klubbix. Du finner denna i samma katalog som programmet är "
                                       "installerat i."),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label3 = new QLabel(QStringLiteral("Observera att auktionen måste/bör vara tom från andra objekt för att en import "
                                       "skall kunna utföras korrekt. Om auktionen inte är tom måste hänsyn tagas till "
                                       "objektnumrerna då dessa måste vara unika."),
                        this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    Command1 = new QPushButton(QStringLiteral("Sök fil att imporera från..."), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setTextFormat(Qt::PlainText);
    // However long the chosen path, the label keeps to the room it has.
    Label5->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Command2 = new QPushButton(QStringLiteral("Starta import av data..."), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setEnabled(false);
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    List1 = NewExcelLogList(this);
    Command4 = new QPushButton(QStringLiteral("Stäng"), this);
    Command4->setObjectName(QStringLiteral("Command4"));

    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(Label3);
    auto *file = new QHBoxLayout;
    file->addWidget(Command1);
    file->addWidget(Label5, 1);
    layout->addLayout(file);
    layout->addWidget(Command2, 0, Qt::AlignLeft);
    layout->addWidget(Label4);
    layout->addWidget(List1, 1);
    layout->addWidget(Command4, 0, Qt::AlignRight);
    connect(Command1, &QPushButton::clicked, this, &frmImporteraExcel::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmImporteraExcel::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, &QDialog::close);

    resize(600, 480);
    setFixedSize(size());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    TranslateForm(this);
}

void frmImporteraExcel::Command1_Click()
{
    // A cancel keeps the path chosen before.
    const auto chosen = ChooseExcelFile(this);
    if (!chosen)
        return;
    path_ = *chosen;
    // A long path loses its middle, never the file's name at its end; the
    // tool tip holds it whole.
    const QString shown = QDir::toNativeSeparators(path_);
    layout()->activate();
    Label5->setText(Label5->fontMetrics().elidedText(shown, Qt::ElideMiddle, Label5->contentsRect().width()));
    Label5->setToolTip(shown);
    Command2->setEnabled(true);
}

void frmImporteraExcel::Command2_Click()
{
    if (running_ || path_.isEmpty())
        return;
    running_ = true;
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    Command4->setEnabled(false);
    {
        WaitCursor wait;
        ImportObjectsFromExcel(path_);
    }
    running_ = false;
    Command1->setEnabled(true);
    Command2->setEnabled(true);
    Command4->setEnabled(true);
}

void frmImporteraExcel::ImportObjectsFromExcel(const QString &path)
{
    const auto failed = [this](const QString &reason) {
        if (!reason.isEmpty())
            List1->addItem(reason);
        List1->scrollToBottom();
        MsgBox(Translate(QStringLiteral("Fel inträffade vid import av data. Se log för vidare ledtråd till var felet kan "
                                        "ligga. Korrigera sedan i Excel-dokument och prova igen.")),
               QMessageBox::Critical, QString(), QMessageBox::Ok, this);
    };
    QString error;
    const auto sheet = ReadWorkbookSheet(path, &error);
    if (!sheet) {
        failed(error);
        return;
    }
    const QSqlDatabase db = gblConnection();
    // The write lock from the start: the numbers read are still free
    // when the rows are written.
    DbWriteTransaction transaction(db);
    if (!transaction.isActive()) {
        failed(dbErrorText(transaction.lastError()));
        return;
    }
    // The auction's numbers, read once under the write lock; each number
    // stored by this run joins them, so a number twice in the sheet is
    // refused like one already in the auction.
    const DbResult<QList<double>> numbers = ObjectStore::ReadObjectNumbers(db, gblCurrentAuction);
    if (!numbers) {
        transaction.rollback();
        failed(numbers.errorText());
        return;
    }
    QSet<double> taken(numbers->cbegin(), numbers->cend());
    ObjectStore::ObjectInserter inserter(db);
    EventPacer pacer;
    int imported = 0;
    const auto showRow = [this](int row) {
        Label4->setText(QStringLiteral("Importerar data från objekt ") + QString::number(row + 1));
    };
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    int emptyRow = kObjectSheetFirstRow;
    for (int row = kObjectSheetFirstRow;; ++row) {
        // An empty cell is the empty text, never null, as every other writer
        // of objects stores it.
        const auto cell = [&](int column) { return BoundText(SheetCellText(*sheet, column, row)); };
        const QString a = cell(1);
        if (a.isEmpty()) {
            emptyRow = row;
            break;
        }
        if (cell(3).isEmpty()) {
            transaction.rollback();
            MsgBox(Translate(QStringLiteral("Vissa fält saknar data. Import avbruten. Korrigera Excel-ark och försök "
                                            "igen!")),
                   QMessageBox::Critical, QString(), QMessageBox::Ok, this);
            return;
        }
        const QString g = cell(7);
        if (g != u"Droit De Suite" && g != u"0") {
            transaction.rollback();
            MsgBox(Translate(QStringLiteral("Kolumn G saknar korrekt data. Import avbruten. Korrigera Excel-ark och "
                                            "försök igen!")),
                   QMessageBox::Critical, QString(), QMessageBox::Ok, this);
            return;
        }
        const QString numberText = QString(a).replace(u',', u'.');
        ObjectRow object;
        object.description = cell(2);
        object.buyer = cell(9);
        object.price = cell(3).trimmed();
        object.paid = QStringLiteral("Nej");
        object.date = now;
        object.auction = gblCurrentAuction;
        object.seller = cell(4);
        object.reserve = cell(5);
        object.estimate = cell(6);
        object.droitDeSuite = g;
        object.buyBack = QStringLiteral("0");
        object.type = cell(8);
        object.extraDescription = cell(10);
        object.condition = cell(11);
        object.startPrice = cell(12);
        object.category = cell(13);
        List1->addItem(LogLine(numberText, object));

        const std::optional<double> number = SheetObjectNumber(*sheet, row, a);
        if (!number) {
            transaction.rollback();
            failed(Row(row) + Translate(QStringLiteral("objektnumret är inget tal:")) + u' ' + a);
            return;
        }
        // Only a number every form of an object number writes alike, as the
        // new-object dialog takes: above 0, no exponent, no rounding.
        if (!IsShowableObjectNumber(*number)) {
            transaction.rollback();
            failed(Row(row)
                   + Translate(QStringLiteral("objektnumret måste vara större än 0 och skrivas utan exponent och "
                                              "avrundning:"))
                   + u' ' + a);
            return;
        }
        // A price the desk cannot read would stop the payment for the object.
        if (!IsAmountOrEmpty(object.price)) {
            transaction.rollback();
            failed(RowAndColumn(row, u'C') + Translate(QStringLiteral("priset är inget tal:")) + u' ' + object.price);
            return;
        }
        if (!IsAmountOrEmpty(object.estimate)) {
            transaction.rollback();
            failed(RowAndColumn(row, u'F') + Translate(QStringLiteral("utropspriset är inget tal:")) + u' '
                   + object.estimate);
            return;
        }
        // A buyer the desk can find: the object view stores none but a
        // customer number either.
        if (!object.buyer.trimmed().isEmpty() && !ParseCustomerNumber(object.buyer)) {
            transaction.rollback();
            failed(RowAndColumn(row, u'I') + Translate(QStringLiteral("köparen är inget kundnummer:")) + u' '
                   + object.buyer);
            return;
        }
        if (!FitsDigitsBox(object.reserve, frmNewObject::kReserveLength)) {
            transaction.rollback();
            failed(RowAndColumn(row, u'E')
                   + Translate(QStringLiteral("bevakningspriset ska vara siffror, högst %1 tecken:"))
                         .arg(frmNewObject::kReserveLength)
                   + u' ' + object.reserve);
            return;
        }
        // The object view saves only a start price of digits.
        if (!FitsDigitsBox(object.startPrice, frmNewObject::kStartPriceLength)) {
            transaction.rollback();
            failed(RowAndColumn(row, u'L')
                   + Translate(QStringLiteral("startpriset ska vara siffror, högst %1 tecken:"))
                         .arg(frmNewObject::kStartPriceLength)
                   + u' ' + object.startPrice);
            return;
        }
        object.number = *number;
        if (taken.contains(*number)) {
            transaction.rollback();
            failed(Row(row) + Translate(QStringLiteral("objektnumret finns redan i auktionen:")) + u' ' + a);
            return;
        }
        // Written with the rows gathered before it: the failure is theirs
        // as much as this row's.
        if (const auto inserted = inserter.insert(object); !inserted) {
            transaction.rollback();
            failed(inserted.errorText());
            return;
        }
        taken.insert(*number);
        // The label follows at the pace, and shows the last row at the end.
        imported = row;
        pacer.maybeProcess([&] { showRow(row); });
    }
    if (imported > 0)
        showRow(imported);
    const SheetImportEnd end = EndOfSheetImport(*sheet, emptyRow, kObjectSheetColumns, emptyRow - kObjectSheetFirstRow);
    if (const auto written = inserter.finish(); !written) {
        transaction.rollback();
        failed(written.errorText());
        return;
    }
    if (!transaction.commit()) {
        failed(dbErrorText(transaction.lastError()));
        return;
    }
    // A server plans the object searches for the rows the table holds now;
    // the file holds them itself.
    AnalyzeTableAfterAdding(QString::fromUtf8(Schema::kObjekt), end.stored);
    FoldLogWhenIdle();
    MsgBox(ImportDoneText(Translate(QStringLiteral("Import av data är klar. Auktionen måste nu startas om!")),
                          Translate(QStringLiteral("Inlästa objekt: %1.")), end),
           ImportDoneIcon(end), QString(), QMessageBox::Ok, this);
}

void frmImporteraExcel::closeEvent(QCloseEvent *event)
{
    if (running_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

} // namespace klubbix
