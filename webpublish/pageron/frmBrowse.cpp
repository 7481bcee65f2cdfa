/*
 * Provides a small local page viewer built around a QTextBrowser subclass that reads local HTML
 * files as CP1252 text. Navigation from Form_Load, the address list and links goes through
 * navigate. It sets the title to "Working..." and starts a 5 ms timer that puts the page's name
 * back once busy_ is clear. Links to local files open in the viewer, http and https links go to
 * the desktop's handler, and all others are ignored. The window deletes itself on close and
 * re-enables the window given as its owner, which step 4 disables before opening it.
 */
#include "webpublish/pageron/frmBrowse.h"

#include "platform/core/Cp1252.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TallLetters.h"
#include "shared/core/modLang.h"
#include "shared/ui/TranslateForm.h"
#include "webpublish/pageron/Program.h"
#include "webpublish/pageron/frmHTMLkod.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace pageron {

namespace {

// Draws a printer on a 24 by 24 transparent pixmap, matching the toolbar's icon size: a white
// sheet on top, a grey body, and a white sheet coming out below.
QIcon printerIcon()
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(7, 2, 10, 8);
    painter.setBrush(QColor(160, 160, 160));
    painter.drawRect(2, 9, 20, 9);
    painter.setBrush(Qt::white);
    painter.drawRect(7, 15, 10, 7);
    return QIcon(pixmap);
}

} // namespace

// Only HTML from local files is read here, decoded from CP1252 bytes, and a file that cannot be
// opened yields an empty QVariant. Other resource types and non-file URLs go to the base class.
QVariant PageBrowser::loadResource(int type, const QUrl &name)
{
    if (type == QTextDocument::HtmlResource && name.isLocalFile()) {
        QFile file(name.toLocalFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return FromCp1252(file.readAll());
    }
    return QTextBrowser::loadResource(type, name);
}

frmBrowse::frmBrowse(QWidget *owner)
    : QMainWindow(nullptr)
    , owner_(owner)
{
    setObjectName(QStringLiteral("frmBrowse"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("PAGERON BROWSER"));
    setWindowIcon(ProgramIcon());
    resize(760, 560);

    auto *central = new QWidget(this);
    picAddress = new QWidget(central);
    picAddress->setObjectName(QStringLiteral("picAddress"));
    picAddress->setFixedHeight(46);
    auto *bar = new QHBoxLayout(picAddress);
    bar->setContentsMargins(4, 2, 4, 2);
    const auto button = [this, bar](const char *name, const char *tip, QStyle::StandardPixmap icon) {
        auto *b = new QToolButton(picAddress);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromUtf8(tip));
        b->setIcon(style()->standardIcon(icon));
        b->setIconSize(QSize(24, 24));
        b->setAutoRaise(true);
        bar->addWidget(b);
        return b;
    };
    Command3 = button("Command3", "Tillbaka", QStyle::SP_ArrowBack);
    Command4 = button("Command4", "Fram", QStyle::SP_ArrowForward);
    Command5 = button("Command5", "Hem", QStyle::SP_DirHomeIcon);
    Command6 = button("Command6", "Ladda om", QStyle::SP_BrowserReload);
    Command7 = button("Command7", "Stop", QStyle::SP_BrowserStop);
    // The standard icon given here is replaced by the drawn printer on the next line.
    Command1 = button("Command1", "Skriv ut", QStyle::SP_CustomBase);
    Command1->setIcon(printerIcon());
    bar->addStretch();
    cboAddress = new QComboBox(central);
    cboAddress->setObjectName(QStringLiteral("cboAddress"));
    cboAddress->setEditable(true);
    FitRowsToTallLetters(cboAddress);
    brwWebBrowser = new PageBrowser(central);
    brwWebBrowser->setObjectName(QStringLiteral("brwWebBrowser"));
    // The browser does not follow links itself; the anchorClicked handler below decides where each
    // link goes.
    brwWebBrowser->setOpenLinks(false);

    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(2);
    layout->addWidget(picAddress);
    layout->addWidget(cboAddress);
    layout->addWidget(brwWebBrowser, 1);
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->showMessage(QStringLiteral("Klubbix"));

    QMenu *file = menuBar()->addMenu(QStringLiteral("&Arkiv"));
    file->setObjectName(QStringLiteral("mnuArkiv"));
    file->addAction(QStringLiteral("Fram"), QKeySequence(Qt::CTRL | Qt::Key_F), this, &frmBrowse::Command4_Click);
    file->addAction(QStringLiteral("Backa"), QKeySequence(Qt::CTRL | Qt::Key_B), this, &frmBrowse::Command3_Click);
    file->addAction(QStringLiteral("Hem"), QKeySequence(Qt::CTRL | Qt::Key_H), this, &frmBrowse::Command5_Click);
    file->addAction(QStringLiteral("Ladda om "), QKeySequence(Qt::CTRL | Qt::Key_L), this, &frmBrowse::Command5_Click);
    file->addAction(QStringLiteral("Stopp"), QKeySequence(Qt::CTRL | Qt::Key_S), this, &frmBrowse::Command7_Click);
    file->addSeparator();
    file->addAction(QStringLiteral("Skriv ut"), this, &frmBrowse::Command1_Click);
    file->addSeparator();
    file->addAction(QStringLiteral("&Avsluta"), QKeySequence(Qt::CTRL | Qt::Key_C), this, &QWidget::close);
    QMenu *edit = menuBar()->addMenu(QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    edit->addAction(QStringLiteral("Se HTML kod"), QKeySequence(Qt::Key_F2), this, &frmBrowse::mnuHtmlCode_Click);

    timTimer = new QTimer(this);
    timTimer->setInterval(5);
    connect(timTimer, &QTimer::timeout, this, &frmBrowse::timTimer_Timer);

    connect(Command1, &QToolButton::clicked, this, &frmBrowse::Command1_Click);
    connect(Command3, &QToolButton::clicked, this, &frmBrowse::Command3_Click);
    connect(Command4, &QToolButton::clicked, this, &frmBrowse::Command4_Click);
    connect(Command5, &QToolButton::clicked, this, &frmBrowse::Command5_Click);
    // The reload button does what its menu item does.
    connect(Command6, &QToolButton::clicked, this, &frmBrowse::Command5_Click);
    connect(Command7, &QToolButton::clicked, this, &frmBrowse::Command7_Click);
    connect(cboAddress, &QComboBox::activated, this, &frmBrowse::cboAddress_Click);
    connect(brwWebBrowser, &QTextBrowser::sourceChanged, this, [this] { setWindowTitle(LocationName()); });
    connect(brwWebBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) {
        const QUrl target = brwWebBrowser->source().resolved(link);
        if (target.isLocalFile())
            navigate(target);
        else if (target.scheme() == QLatin1String("http") || target.scheme() == QLatin1String("https"))
            OpenWithDesktop(target);
    });
    CentreOnScreen(this);
}

// The window is shown before anything loads, and it stays blank when OutputPath is empty. The path
// goes into the address box and is added to the list only if it is not there already, so repeated
// loads add no duplicates.
void frmBrowse::Form_Load()
{
    TranslateForm(this);
    show();
    const QString path = gblPageOptions.OutputPath;
    if (path.isEmpty())
        return;
    cboAddress->setEditText(path);
    if (cboAddress->findText(path) < 0)
        cboAddress->addItem(path);
    navigate(QUrl::fromLocalFile(path));
}

// setSource loads the file through loadResource before it returns, so busy_ is false again by the
// timer's first tick; that tick then stops the timer and shows the page's name.
void frmBrowse::navigate(const QUrl &url)
{
    busy_ = true;
    setWindowTitle(QStringLiteral("Working..."));
    timTimer->start();
    brwWebBrowser->setSource(url, QTextDocument::HtmlResource);
    busy_ = false;
}

// The document's title takes priority. A page without one is named by its local path, and any
// other URL by its full text.
QString frmBrowse::LocationName() const
{
    const QString title = brwWebBrowser->documentTitle();
    if (!title.isEmpty())
        return title;
    const QUrl source = brwWebBrowser->source();
    return source.isLocalFile() ? source.toLocalFile() : source.toString();
}

void frmBrowse::timTimer_Timer()
{
    if (busy_) {
        setWindowTitle(QStringLiteral("Working..."));
        return;
    }
    timTimer->stop();
    setWindowTitle(LocationName());
}

// Blank input is ignored. Other text becomes a URL through QUrl::fromUserInput, with
// AssumeLocalFile favouring a local file.
void frmBrowse::cboAddress_Click()
{
    const QString address = cboAddress->currentText().trimmed();
    if (address.isEmpty())
        return;
    const QUrl url = QUrl::fromUserInput(address, QString(), QUrl::AssumeLocalFile);
    navigate(url);
}

void frmBrowse::Command1_Click()
{
    MsgBox(QStringLiteral("Funktionen finns för närvarande inte."), QMessageBox::Information,
           QStringLiteral("Funktionen saknas"), QMessageBox::Ok, this);
}

void frmBrowse::Command3_Click()
{
    brwWebBrowser->backward();
}

void frmBrowse::Command4_Click()
{
    brwWebBrowser->forward();
}

// Reloads the current source, using the same busy-flag and title pattern as navigate.
void frmBrowse::Command5_Click()
{
    busy_ = true;
    setWindowTitle(QStringLiteral("Working..."));
    timTimer->start();
    brwWebBrowser->reload();
    busy_ = false;
}

// Stops the timer, clears busy_ and puts the page name back as the title.
void frmBrowse::Command7_Click()
{
    timTimer->stop();
    busy_ = false;
    setWindowTitle(LocationName());
}

void frmBrowse::mnuHtmlCode_Click()
{
    // Closing the page text gives step 4 its input back, as that window
    // always does, although the preview is still open.
    auto *code = new frmHTMLkod(owner_);
    // The code window is given the owner as its parent, not this browser, so it can outlive the
    // browser.
    code->Form_Load(gblPageOptions.PageText);
    code->show();
}

// owner_ may be null. When it is set, the owner gets its input back before WA_DeleteOnClose
// deletes this window.
void frmBrowse::closeEvent(QCloseEvent *event)
{
    if (owner_)
        owner_->setEnabled(true);
    event->accept();
}

} // namespace pageron
