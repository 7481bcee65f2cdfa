#pragma once
// The page text for copying. Closing it gives its opener back its input.

#include <QPointer>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace pageron {

class frmHTMLkod : public QWidget
{
    Q_OBJECT
public:
    // `owner` is enabled again when this window closes.
    explicit frmHTMLkod(QWidget *owner);

    void Form_Load(const QString &pageText);

    QPlainTextEdit *Text1;
    QPushButton *cmdClose;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPointer<QWidget> owner_;
};

} // namespace pageron
