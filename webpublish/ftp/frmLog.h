#pragma once
// The log window of the FTP publisher: one list, one item per line the FTP
// client class logs. Sizeable; its caption is the program's version.

#include <QWidget>

class QListWidget;

namespace klubbixftp {

class frmLog : public QWidget
{
    Q_OBJECT
public:
    explicit frmLog(QWidget *parent = nullptr);

    QListWidget *List1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};

} // namespace klubbixftp
