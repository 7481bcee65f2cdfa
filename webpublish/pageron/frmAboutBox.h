#pragma once
// The about box of the page generator: its name and version, and "Stäng".

#include <QWidget>

class QLabel;
class QPushButton;

namespace pageron {

class frmAboutBox : public QWidget
{
    Q_OBJECT
public:
    explicit frmAboutBox(QWidget *parent = nullptr);
    void Form_Load();

    QLabel *lblVersion;
    QPushButton *cmdClose;
};

} // namespace pageron
