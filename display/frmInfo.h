#pragma once
// "Info": a sketch of how the extra monitors of the sale room are connected.

#include <QDialog>

class QPushButton;

namespace display {

class frmInfo : public QDialog
{
    Q_OBJECT
public:
    explicit frmInfo(QWidget *parent = nullptr);
    QPushButton *Command1; // "Stäng"
};

} // namespace display
