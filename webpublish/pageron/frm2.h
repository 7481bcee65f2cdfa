#pragma once
// Step 2 of the wizard: the folder (a drive list and a folder tree) and the
// file name of the page. Created anew on every visit.

#include <QWidget>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace pageron {

class frm1;

// The mounted volumes the drive list offers, as their root folders: the
// root first, then the others in name order; kernel folders are left out.
QStringList DriveRoots();
// The root folder of the volume holding `folder` (or its nearest existing
// parent).
QString DriveOf(const QString &folder);

class frm2 : public QWidget
{
    Q_OBJECT
public:
    explicit frm2(frm1 *step1);

    // Reads the saved folder anew and opens the folder list on it.
    void Form_Load();

    void Drive1_Change();
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdCancel_Click();

    // The folder opened in the folder list.
    QString Dir1Path() const { return dirPath_; }
    // Opens `folder` in the folder list; false (nothing changes) when it is
    // no existing absolute folder.
    bool SetDir1Path(const QString &folder);

    QComboBox *Drive1;
    QTreeView *Dir1;
    QLineEdit *Text1;
    QPushButton *cmdBack;
    QPushButton *cmdNext;
    QPushButton *cmdCancel;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Closes the window on the way to another step (the program goes on).
    void leave();
    void setDrive(const QString &root);
    void showDir1Path();

    frm1 *step1_;
    QFileSystemModel *model_;
    QString dirPath_;
    QString drive_;
    bool leaving_ = false;
};

} // namespace pageron
