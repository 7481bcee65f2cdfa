/*
 * Builds a fixed-size "Info" dialog with a wrapped explanatory text beside a drawn sketch and a
 * close button, laid out in a row over the button. Texts are translated before the size is fixed,
 * so the fixed size fits the translated texts.
 */
#include "display/frmInfo.h"

#include "display/DisplayPictures.h"

#include "shared/core/modLang.h"
#include "shared/ui/TranslateForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace display {

frmInfo::frmInfo(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral("Info"));
    // Deleted when closed, so each opening builds a new dialog.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *text = new QLabel(QStringLiteral("Klubbix-Dispaly är tänkt att används för de auktionister som förfogar "
                                           "över extra monitorer i sina auktionslokaler. Systemet kopplas "
                                           "exempelvis enligt  nedanstående skiss."),
                            this);
    text->setObjectName(QStringLiteral("Label1"));
    text->setWordWrap(true);
    text->setAutoFillBackground(true);
    text->setMargin(8);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = text->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    text->setPalette(palette);
    // A fixed width of 180 px makes the long text wrap into a column beside the sketch.
    text->setFixedWidth(180);

    auto *sketch = new QLabel(this);
    sketch->setObjectName(QStringLiteral("Picture1"));
    sketch->setPixmap(SketchPicture(360, 220));

    Command1 = new QPushButton(QStringLiteral("Stäng"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Closing also deletes the dialog because of WA_DeleteOnClose.
    connect(Command1, &QPushButton::clicked, this, &QDialog::close);

    auto *row = new QHBoxLayout;
    row->addWidget(text);
    row->addWidget(sketch);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(Command1, 0, Qt::AlignRight);

    TranslateForm(this);
    // sizeHint is taken after translation, so longer translated words still fit.
    setFixedSize(sizeHint());
}

} // namespace display
