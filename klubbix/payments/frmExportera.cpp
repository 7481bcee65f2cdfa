#include "klubbix/payments/frmExportera.h"

#include "documents/ObjectSheet.h"
#include "klubbix/main/frmStart.h"
#include "klubbix/payments/ExcelFiles.h"
#include "platform/core/Numbers.h"
#include "platform/documents/CellText.h"
#include "platform/documents/DocumentOutput.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ObjectStore.h"
#include "shared/ui/TranslateForm.h"
#include "platform/ui/WaitCursor.h"

#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace klubbix {

frmExportera::frmExportera(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExportera"));
    setWindowTitle(QStringLiteral("Exportera till Microsoft Excel"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *menuBar = new QMenuBar(this);
    QMenu *arkiv = menuBar->addMenu(QStringLiteral("Arkiv"));
    arkiv->setObjectName(QStringLiteral("mnuArkiv"));
    QAction *close = arkiv->addAction(QStringLiteral("&Stäng"));
    close->setObjectName(QStringLiteral("mnuStäng"));
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(close, &QAction::triggered, this, &QDialog::close);
    layout->setMenuBar(menuBar);

    Label1 = new QLabel(QStringLiteral("Exportera data till Microsoft Excel"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label2 = new QLabel(QStringLiteral("Microsoft Excel kommer att startas med den exporterade auktionen. Endast data om "
                                       "objekten kommer att exporteras. Vill du spara denna export måste det göras från "
                                       "Excel-applikationen."),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Frame1 = new QGroupBox(QStringLiteral("Export log"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    List1 = NewExcelLogList(Frame1);
    auto *frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(List1);
    Command3 = new QPushButton(QStringLiteral("Starta export av data"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command4 = new QPushButton(QStringLiteral("Stäng"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command3);
    buttons->addStretch();
    buttons->addWidget(Command4);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(Frame1, 1);
    layout->addLayout(buttons);
    connect(Command3, &QPushButton::clicked, this, &frmExportera::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &QDialog::close);

    titleWindow = frmStart::instance();
    resize(560, 420);
    setFixedSize(size());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    TranslateForm(this);
}

namespace {

// Names the texts of `changed` that `which` tells: the first ones by object
// and column, the rest counted; empty when there are none.
QString namedTexts(const QList<ObjectSheetChange> &changed, bool ObjectSheetChange::*which)
{
    constexpr qsizetype kNamed = 10;
    QStringList named;
    qsizetype more = 0;
    for (const ObjectSheetChange &text : changed) {
        if (!(text.*which))
            continue;
        if (named.size() < kNamed)
            named << Translate(QStringLiteral("Objekt %1: kolumnen %2")).arg(text.number, text.column);
        else
            ++more;
    }
    QString list = named.join(u'\n');
    if (more > 0)
        list = Translate(QStringLiteral("%1 och %2 till")).arg(list, QString::number(more));
    return list;
}

// What the sheet does not hold as the database does: the texts cut, then
// those that lost characters a cell cannot hold.
QString changedTextsNote(const QList<ObjectSheetChange> &changed)
{
    QStringList notes;
    if (const QString cut = namedTexts(changed, &ObjectSheetChange::cut); !cut.isEmpty())
        notes << Translate(QStringLiteral("Dessa texter är längre än de %1 tecken en cell rymmer och har kortats; de "
                                          "slutar med \"…\":"))
                         .arg(FormatAmount(qint64(kCellTextLimit))) +
                     u'\n' + cut;
    // A NUL or another control character (another program's, an older
    // file's): the sheet holds the text without it, and an import of the
    // sheet would store it so.
    if (const QString leftOut = namedTexts(changed, &ObjectSheetChange::leftOut); !leftOut.isEmpty())
        notes << Translate(QStringLiteral("Dessa texter har tecken som en cell inte kan rymma och är skrivna utan "
                                          "dem:")) +
                     u'\n' + leftOut;
    return notes.join(QStringLiteral("\n\n"));
}

} // namespace

bool frmExportera::ExportObjectsToExcel(QString *error, QString *file, QList<ObjectSheetChange> *changed)
{
    WaitCursor wait;
    const auto rows = ObjectStore::ReadSheetObjects(gblConnection(), gblCurrentAuction);
    if (!rows) {
        *error = rows.errorText();
        return false;
    }
    const QString title = titleWindow ? titleWindow->windowTitle() : QString();
    bool titleTouched = false;
    EventPacer pacer;
    const QByteArray xlsx = WriteObjectSheet(
        *rows,
        [&](const ObjectRow &row, int nextRow) {
            List1->addItem(ObjectSheetLogLine(row));
            // The main window's title counts the rows at the pace.
            pacer.maybeProcess([&] {
                if (titleWindow) {
                    titleWindow->setWindowTitle(QString::number(nextRow));
                    titleTouched = true;
                }
            });
        },
        error, changed);
    if (titleTouched && titleWindow)
        titleWindow->setWindowTitle(title);
    if (xlsx.isEmpty())
        return false;
    DocumentOutput &output = CurrentDocumentOutput();
    OutputRequest request;
    request.mode = OutputMode::Show;
    const auto prepared = output.prepare({xlsx, QStringLiteral("Export ") + gblCurrentAuction}, request, error);
    if (!prepared || !output.deliver(*prepared, error))
        return false;
    if (file)
        *file = prepared->file;
    return true;
}

void frmExportera::Command3_Click()
{
    if (running_)
        return;
    running_ = true;
    Command3->setEnabled(false);
    Command4->setEnabled(false);
    QString error;
    QString file;
    QList<ObjectSheetChange> changed;
    const bool ok = ExportObjectsToExcel(&error, &file, &changed);
    running_ = false;
    Command3->setEnabled(true);
    Command4->setEnabled(true);
    // The workbook lies among the program's own files: the message says
    // where, so that it can be found again once its window is closed.
    if (ok) {
        QString text = Translate(QStringLiteral("Export klar!"));
        if (!file.isEmpty())
            text += u'\n' + Translate(QStringLiteral("Filen ligger här:")) + u'\n' + QDir::toNativeSeparators(file);
        // A text the sheet does not hold as stored (cut, or without
        // characters a cell cannot hold): an import of the sheet would store
        // it so.
        if (!changed.isEmpty())
            text += QStringLiteral("\n\n") + changedTextsNote(changed);
        MsgBox(text, QMessageBox::Information, QString(), QMessageBox::Ok, this);
    } else {
        // The reason comes in the words of the database or the workbook
        // writer: what failed is said first, in the user's language.
        MsgBox(Translate(QStringLiteral("Exporten kunde inte göras:")) + u'\n' + error, QMessageBox::NoIcon, QString(),
               QMessageBox::Ok, this);
    }
}

void frmExportera::closeEvent(QCloseEvent *event)
{
    if (running_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

} // namespace klubbix
