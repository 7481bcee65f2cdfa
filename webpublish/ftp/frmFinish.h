#pragma once
// The finish page of the FTP publisher, shown when the upload is done.
// "Avsluta" or closing the page ends the program.

#include <QWidget>

class QLabel;
class QPushButton;

namespace klubbixftp {

class frmFinish : public QWidget
{
    Q_OBJECT
public:
    explicit frmFinish(QWidget *parent = nullptr);

    void Form_Load();

    QLabel *Label1 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *labLinkText = nullptr;
    QLabel *labLink = nullptr;
    QPushButton *cmdShowLog = nullptr;
    QPushButton *cmdStart = nullptr;
    QPushButton *cmdPrev = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
};

} // namespace klubbixftp
