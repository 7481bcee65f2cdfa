/*
 * Step 2 of the wizard: choose the folder and file name for the page. A combo box of mount roots
 * picks the drive, and a folders-only tree over a QFileSystemModel, rooted at that drive, picks
 * the folder. The chosen folder is kept in dirPath_, and the tree selection follows it, also once
 * background loading catches up. Form_Load reopens the folder saved in the settings. Next builds
 * gblPageOptions.OutputPath from dirPath_ and the typed name, records the folder in
 * gblWebSettings, opens step 3 and leaves. The window is top-level and deletes itself when left
 * through Next or Back; closing it any other way ends the program.
 */
#include "webpublish/pageron/frm2.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/TallLetters.h"
#include "shared/core/modLang.h"
#include "shared/ui/ProgramEnd.h"
#include "shared/ui/TranslateForm.h"
#include "webpublish/pageron/Program.h"
#include "webpublish/pageron/frm1.h"
#include "webpublish/pageron/frm3.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace pageron {

namespace {

// Kernel pseudo file systems are kept out of the drive list. A prefix matches only exactly or when
// followed by "/", so "/system" is not taken for "/sys".
bool isKernelFolder(const QString &root)
{
    for (const char *prefix : {"/proc", "/sys", "/dev"})
        if (root == QLatin1String(prefix) || root.startsWith(QLatin1String(prefix) + u'/'))
            return true;
    return false;
}

// The folder a drive opens on: the process's current folder when it lies on
// that drive, else the drive's root.
QString currentFolderOf(const QString &root)
{
    const QString current = QDir::currentPath();
    // For example, a current folder of /home/x on the "/" mount gives /home/x for root "/", and
    // the root itself for any other drive.
    return DriveOf(current) == root ? current : root;
}

} // namespace

QStringList DriveRoots()
{
    QStringList roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        // Invalid volumes and kernel folders are skipped, and a root that appears twice is listed
        // once.
        if (volume.isValid() && !isKernelFolder(root) && !roots.contains(root))
            roots << root;
    }
    std::sort(roots.begin(), roots.end(), [](const QString &a, const QString &b) {
        // "/" sorts first and the rest follow plain string order, so {"/mnt/usb", "/", "/boot"}
        // becomes {"/", "/boot", "/mnt/usb"}.
        return (a == QLatin1String("/")) != (b == QLatin1String("/")) ? a == QLatin1String("/") : a < b;
    });
    return roots;
}

QString DriveOf(const QString &folder)
{
    QFileInfo info(folder);
    // A relative path falls back to the file system root.
    QDir dir(info.isAbsolute() ? info.absoluteFilePath() : QDir::rootPath());
    // QStorageInfo needs an existing path, so the loop walks up to the nearest existing ancestor.
    // For example, "/media/stick/missing/deeper" resolves through "/media/stick". The walk stops
    // at the root at the latest.
    while (!dir.exists() && !dir.isRoot())
        dir.setPath(QFileInfo(dir.path()).path());
    return QStorageInfo(dir.path()).rootPath();
}

// With no Qt parent this is its own top-level window. step1_ is kept to be shown again on Back and
// to be handed on to step 3.
frm2::frm2(frm1 *step1)
    : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , step1_(step1)
{
    setObjectName(QStringLiteral("frm2"));
    setWindowTitle(QStringLiteral("Pageron"));
    setWindowIcon(ProgramIcon());
    setFixedSize(kStepWidth, kStepHeight);

    auto *driveLabel = new QLabel(QStringLiteral("Spara i"), this);
    driveLabel->setObjectName(QStringLiteral("Label1"));
    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->addItems(DriveRoots());
    Dir1 = new QTreeView(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    model_ = new QFileSystemModel(this);
    // Only folders are shown, without "." and "..". Read-only mode allows no renames from the
    // tree.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setReadOnly(true);
    Dir1->setModel(model_);
    // Only the name column stays; every other column the model offers is hidden.
    for (int column = 1; column < model_->columnCount(); ++column)
        Dir1->hideColumn(column);
    Dir1->header()->hide();
    // Folder names may hold Å, Ä and Ö.
    FitRowsToTallLetters(Dir1);
    auto *nameLabel = new QLabel(QStringLiteral("Filnamn"), this);
    nameLabel->setObjectName(QStringLiteral("Label2"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    cmdBack = new QPushButton(QStringLiteral("<< Tillbaka"), this);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdNext = new QPushButton(QStringLiteral("Nästa >>"), this);
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    cmdNext->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Avbryt"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *fields = new QGridLayout;
    fields->addWidget(driveLabel, 0, 0);
    fields->addWidget(Drive1, 0, 1);
    fields->addWidget(Dir1, 1, 1);
    fields->addWidget(nameLabel, 2, 0);
    fields->addWidget(Text1, 2, 1);
    fields->setRowStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdBack);
    buttons->addWidget(cmdNext);
    buttons->addWidget(cmdCancel);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 12);
    body->addLayout(fields, 1);
    body->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MakeBanner(this, QStringLiteral("Steg 2(4)"),
                                 QStringLiteral("Ange var och med vilket filnamn du vill spara HTML sidan. Sparar du "
                                                "denna auktion med samma filnam som en redan sparad kommer den äldre "
                                                "HTML-sidan att skrivas över.")));
    layout->addLayout(body, 1);
    CentreOnScreen(this);

    // activated fires only on a user's choice, not when setCurrentText is called.
    connect(Drive1, &QComboBox::activated, this, &frm2::Drive1_Change);
    // The model reads folders in the background: once a folder on the way to
    // the open one is read, the open one can be shown.
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString &loaded) {
        // Reselects when the loaded folder is dirPath_ or one of its ancestors. For example,
        // dirPath_ "/srv/www" matches a loaded "/srv" through the prefix "/srv/", but not "/s".
        // "/" is taken as it is, since adding a slash would give "//".
        if (dirPath_ == loaded || dirPath_.startsWith(loaded == QLatin1String("/") ? loaded : loaded + u'/'))
            showDir1Path();
    });
    // A clicked folder becomes the chosen one.
    connect(Dir1, &QTreeView::clicked, this, [this](const QModelIndex &index) { SetDir1Path(model_->filePath(index)); });
    connect(cmdNext, &QPushButton::clicked, this, &frm2::cmdNext_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frm2::cmdBack_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frm2::cmdCancel_Click);
}

void frm2::Form_Load()
{
    TranslateForm(this);
    // The result is ignored. A failed read has shown its message and left gblWebSettings as it
    // was, so the folder comes from whatever it held.
    ReadWebSettings(gblWebSettings);
    const QString saved = gblWebSettings.OutputFolder.trimmed();
    // Only an absolute folder that exists is taken; anything else read from
    // the file opens the current folder instead.
    const bool usable = QFileInfo(saved).isAbsolute();
    // setDrive already selects the drive's current folder or its root, and an existing saved
    // folder then replaces it. A saved folder that is gone still picks the drive of its nearest
    // existing ancestor, but the folder stays at that default.
    setDrive(usable ? DriveOf(saved) : DriveOf(QDir::currentPath()));
    if (usable)
        SetDir1Path(saved);
}

void frm2::setDrive(const QString &root)
{
    // A root missing from the list, such as one mounted after the window was built, is added so
    // the combo box can show it.
    if (Drive1->findText(root) < 0)
        Drive1->addItem(root);
    Drive1->setCurrentText(root);
    drive_ = root;
    // The model loads the drive in the background, so the folder's index may not exist yet. The
    // directoryLoaded handler then retries.
    model_->setRootPath(root);
    Dir1->setRootIndex(model_->index(root));
    SetDir1Path(currentFolderOf(root));
}

bool frm2::SetDir1Path(const QString &folder)
{
    const QFileInfo info(folder);
    // An empty, relative or non-folder path is rejected and leaves dirPath_ unchanged.
    if (folder.isEmpty() || !info.isAbsolute() || !info.isDir())
        return false;
    // cleanPath makes the prefix test in the directoryLoaded handler compare like with like, for
    // example "/srv//www/" becomes "/srv/www".
    dirPath_ = QDir::cleanPath(info.absoluteFilePath());
    showDir1Path();
    return true;
}

void frm2::showDir1Path()
{
    // The index is invalid while the folder is not loaded yet. The later directoryLoaded calls
    // select it once it is.
    const QModelIndex index = model_->index(dirPath_);
    Dir1->setCurrentIndex(index);
    Dir1->expand(index);
    Dir1->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void frm2::Drive1_Change()
{
    const QString root = Drive1->currentText();
    // Choosing the current drive again keeps the chosen folder.
    if (root == drive_)
        return;
    // For an unreadable root the error is shown and the combo box goes back to the previous drive,
    // which stays loaded.
    if (!QDir(root).isReadable()) {
        MsgBox(QStringLiteral("Åtkomst nekas till ") + root, QMessageBox::Critical, QStringLiteral("FEL"));
        Drive1->setCurrentText(drive_);
        return;
    }
    setDrive(root);
}

void frm2::cmdNext_Click()
{
    const QString name = Text1->text();
    // The name is a file in the chosen folder, never a path out of it.
    if (name.contains(u'/') || name.contains(QChar(0))) {
        MsgBox(QStringLiteral("Filnamnet får inte innehålla \"/\"."), QMessageBox::Critical, QStringLiteral("Fel"));
        Text1->setFocus();
        return;
    }
    // HtmlFileName adds ".html" unless the typed name already ends so.
    gblPageOptions.OutputPath = QDir(dirPath_).filePath(HtmlFileName(name));
    // This only sets the value in memory; step 3's "Skapa..." writes the settings.
    gblWebSettings.OutputFolder = dirPath_;
    // Step 3 gets step1_ rather than this window, because this one is deleted on leaving.
    auto *step3 = new frm3(step1_);
    step3->Form_Load();
    step3->show();
    // Step 3 is shown before this window hides, so one step window is always on screen.
    leave();
}

void frm2::cmdBack_Click()
{
    leave();
    step1_->show();
}

void frm2::cmdCancel_Click()
{
    EndProgram(0);
}

void frm2::leave()
{
    // leaving_ marks the window as left through Next or Back, so a closeEvent that still reaches
    // it does not end the program. deleteLater defers deletion until control returns to the event
    // loop.
    leaving_ = true;
    hide();
    deleteLater();
}

void frm2::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Only a close that is not part of leaving ends the program.
    if (!leaving_)
        EndProgram(0);
}

} // namespace pageron
