/*
 * Shows the program's title picture, the version text and a "Stäng" button in a frameless tool
 * window that is deleted when closed.
 */
#include "webpublish/pageron/frmAboutBox.h"

#include "shared/core/modLang.h"
#include "shared/ui/TranslateForm.h"
#include "webpublish/pageron/Program.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pageron {

frmAboutBox::frmAboutBox(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAboutBox"));
    setAttribute(Qt::WA_DeleteOnClose);
    QVBoxLayout *layout = BuildTitlePicture(this, lblVersion);
    cmdClose = new QPushButton(QStringLiteral("Stäng"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);

    layout->addWidget(cmdClose, 0, Qt::AlignRight);
    CentreOnScreen(this);
}

// The version text is set after TranslateForm has run.
void frmAboutBox::Form_Load()
{
    TranslateForm(this);
    lblVersion->setText(VersionText());
}

} // namespace pageron
