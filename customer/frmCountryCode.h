#pragma once
// The country-code list: a small tool window over the customer window with
// the calling codes, read only; it closes with its close box.

#include <QDialog>

class QPlainTextEdit;

namespace customer {

class frmCountryCode : public QDialog
{
    Q_OBJECT

public:
    explicit frmCountryCode(QWidget *parent = nullptr);

    QPlainTextEdit *Text1 = nullptr;
};

} // namespace customer
