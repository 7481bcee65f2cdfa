// The Office panel: ten letter templates, and the letter made from the chosen
// one with the customer's address in place of the marker.

#include "customer/OfficeLetter.h"
#include "customer/frmRedigeraKund.h"

#include "platform/core/ProgramFolder.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/MessageBox.h"
#include "shared/data/modFilSparning.h"
#include "shared/core/modLang.h"
#include "shared/ui/ClickLabel.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QUrl>

namespace customer {

namespace {

// Twips of the panel's place in the window.
constexpr int kTwipsPerPixel = 15;
// The panel's position converted from twips to pixels by integer division: 3390 / 15 = 226 pixels
// from the left, and 2100 / 15 = 140 pixels from the top.
constexpr int kPanelLeft = 3390 / kTwipsPerPixel;
constexpr int kPanelTop = 2100 / kTwipsPerPixel;

// Callers pass 0 to 9, one index per radio button. The settings are read through pointers at each
// call, so a changed setting shows the next time the panel is filled. Surrounding blanks are
// dropped.
QString TemplatePath(int index)
{
    const QString *const paths[10] = {
        &gblSettings.OfficeTemplatePathA, &gblSettings.OfficeTemplatePathB, &gblSettings.OfficeTemplatePathC,
        &gblSettings.OfficeTemplatePathD, &gblSettings.OfficeTemplatePathE, &gblSettings.OfficeTemplatePathF,
        &gblSettings.OfficeTemplatePathG, &gblSettings.OfficeTemplatePathH, &gblSettings.OfficeTemplatePathI,
        &gblSettings.OfficeTemplatePathJ};
    return paths[index]->trimmed();
}

// Uses the same 0 to 9 indexing as TemplatePath, so name and path for one index belong to the same
// slot.
QString TemplateName(int index)
{
    const QString *const names[10] = {
        &gblSettings.OfficeTemplateNameA, &gblSettings.OfficeTemplateNameB, &gblSettings.OfficeTemplateNameC,
        &gblSettings.OfficeTemplateNameD, &gblSettings.OfficeTemplateNameE, &gblSettings.OfficeTemplateNameF,
        &gblSettings.OfficeTemplateNameG, &gblSettings.OfficeTemplateNameH, &gblSettings.OfficeTemplateNameI,
        &gblSettings.OfficeTemplateNameJ};
    return names[index]->trimmed();
}

// Makes a bold, underlined label with a hand cursor. It is parented to the panel, which then owns
// and deletes it.
ClickLabel *PanelLink(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new ClickLabel(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    QFont font = label->font();
    font.setBold(true);
    font.setUnderline(true);
    label->setFont(font);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

// Builds a hidden panel in the tooltip colours. Grid rows 0 to 9 hold a picture in column 0 and a
// radio button in column 1, and row 10 holds the two links across both columns. Captions are left
// empty until fillOfficePanel sets them.
void frmRedigeraKund::buildOfficePanel()
{
    PicOfficeFunctions = new QFrame(centralWidget());
    PicOfficeFunctions->setObjectName(QStringLiteral("PicOfficeFunctions"));
    PicOfficeFunctions->setFrameShape(QFrame::Box);
    PicOfficeFunctions->setAutoFillBackground(true);
    QPalette palette = PicOfficeFunctions->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::ToolTipText));
    PicOfficeFunctions->setPalette(palette);
    PicOfficeFunctions->setFocusPolicy(Qt::StrongFocus);
    auto *grid = new QGridLayout(PicOfficeFunctions);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setVerticalSpacing(2);
    // The object names count from one: Option1 to Option10, and Picture24 to Picture33.
    for (int i = 0; i < 10; ++i) {
        Option[i] = new QRadioButton(PicOfficeFunctions);
        Option[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        auto *picture = new QLabel(QStringLiteral("▦"), PicOfficeFunctions);
        picture->setObjectName(QStringLiteral("Picture%1").arg(24 + i));
        picture->setToolTip(QStringLiteral("Starta Excel..."));
        grid->addWidget(picture, i, 0);
        grid->addWidget(Option[i], i, 1);
    }
    ClickLabel *start = PanelLink(PicOfficeFunctions, "LabStartaOfficeFunction", QStringLiteral("Starta"));
    ClickLabel *close = PanelLink(PicOfficeFunctions, "LabCloseOffice", QStringLiteral("Stäng"));
    LabStartaOfficeFunction = start;
    LabCloseOffice = close;
    auto *links = new QHBoxLayout;
    links->addWidget(start);
    // Apart also when the captions leave the panel narrow.
    links->addSpacing(24);
    links->addStretch(1);
    links->addWidget(close);
    grid->addLayout(links, 10, 0, 1, 2);
    connect(start, &ClickLabel::clicked, this, &frmRedigeraKund::LabStartaOfficeFunction_Click);
    connect(close, &ClickLabel::clicked, this, &frmRedigeraKund::LabCloseOffice_Click);
    Option[0]->setChecked(true);
    PicOfficeFunctions->hide();
}

// Resets the choice to the first template and captions each button with its letter, A for index 0
// through J for index 9.
void frmRedigeraKund::fillOfficePanel()
{
    Option[0]->setChecked(true);
    for (int i = 0; i < 10; ++i) {
        const QString letter = QString(QChar(u'A' + i)) + QStringLiteral(". ");
        QString caption = letter + TemplateName(i);
        // A template without a name says so, in italics.
        const bool unnamed = caption.size() < 4;
        if (unnamed)
            caption = letter + Translate(QStringLiteral("< Ingen text assossierad med denna fil >"));
        QFont font = Option[i]->font();
        font.setItalic(unnamed);
        Option[i]->setFont(font);
        Option[i]->setText(caption);
        // The tooltip is the only place the panel shows the template's path.
        Option[i]->setToolTip(TemplatePath(i));
    }
    // The captions can change width, so the panel is resized to fit them.
    PicOfficeFunctions->adjustSize();
}

// Toggles the panel: a visible panel is hidden; otherwise it is sized, placed and raised above its
// siblings.
void frmRedigeraKund::Label38_Click()
{
    if (PicOfficeFunctions->isVisible()) {
        PicOfficeFunctions->hide();
        return;
    }
    PicOfficeFunctions->adjustSize();
    PicOfficeFunctions->move(kPanelLeft, kPanelTop);
    PicOfficeFunctions->raise();
    PicOfficeFunctions->show();
    // Lets pending events, the show included, run before focus is asked for on the now visible
    // panel.
    QApplication::processEvents();
    PicOfficeFunctions->setFocus();
}

void frmRedigeraKund::LabCloseOffice_Click() { PicOfficeFunctions->hide(); }

// Built from the window's boxes as they stand, so unsaved edits reach the letter. The address
// comes from the multi-line box, and the country from the combo's current text.
QStringList frmRedigeraKund::OfficeAddressBlock() const
{
    return AddressBlock(tboxAttension->text(), tboxFöretag->text(), tboxFörnamn->text(), tboxEfternamn->text(),
                        tboxAdress->toPlainText(), tboxPostnr->text(), tboxOrt->text(), tboxCountry->currentText());
}

// The buttons share the panel as parent, so at most one is checked. If none is checked, index 0
// (template A) is used.
void frmRedigeraKund::LabStartaOfficeFunction_Click()
{
    int chosen = 0;
    for (int i = 0; i < 10; ++i)
        if (Option[i]->isChecked())
            chosen = i;
    QString error;
    const std::optional<QString> letter =
        MakeOfficeLetter(TemplatePath(chosen), OfficeAddressBlock(), ProgramFolder(), &error);
    // When no letter comes back, the error text that MakeOfficeLetter filled in is shown;
    // otherwise the resulting file is opened.
    if (!letter) {
        MsgBox(error, QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }
    OpenFileOrSay(*letter, this);
}

} // namespace customer
