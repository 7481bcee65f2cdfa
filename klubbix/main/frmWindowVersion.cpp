/*
 * Shows thirteen caption and read-only value rows about the running operating system in a
 * fixed-size tool dialog. The constructor makes only row 0 and a hidden button, all hidden. On the
 * first show, Form_Load centres the window, adds rows 1 to 12, places the value boxes right of the
 * widest caption and widens the window to match. It then fills the boxes through Command1_Click,
 * which also sets a note on the Windows test rows when the system is not Windows.
 */
#include "klubbix/main/frmWindowVersion.h"

#include "klubbix/main/SystemInfo.h"
#include "platform/ui/Twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>

#include <algorithm>

namespace klubbix {

namespace {

// Sizes in twips, turned into pixels by Px.
constexpr int kWidthTwips = 5790;
constexpr int kHeightTwips = 4425;
constexpr int kRows = 13;
// Rows 6 to 12 hold the Windows family tests.
constexpr int kFirstWindowsTest = 6;

} // namespace

frmWindowVersion::frmWindowVersion(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWindowVersion"));
    setWindowTitle(QStringLiteral("Window version"));
    // A fixed tool window: no minimise or maximise button, no task-bar entry.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(Px(kWidthTwips), Px(kHeightTwips));

    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("Label1_0"));
    label->setTextFormat(Qt::PlainText);
    label->hide();
    // Row 0 exists from construction; Form_Load appends rows 1 to 12, so a list index matches its
    // object-name suffix.
    Label1 << label;
    auto *text = new QLineEdit(this);
    text->setObjectName(QStringLiteral("Text1_0"));
    text->setReadOnly(true);
    text->hide();
    Text1 << text;

    Command1 = new QPushButton(QStringLiteral("GetVersionEx"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->hide();
    connect(Command1, &QPushButton::clicked, this, &frmWindowVersion::Command1_Click);
}

frmWindowVersion::~frmWindowVersion() = default;

void frmWindowVersion::ShowModal(QWidget *parent)
{
    // A new instance each call, destroyed on return, so each call lays out and fills the window
    // again.
    frmWindowVersion window(parent);
    window.exec();
}

void frmWindowVersion::showEvent(QShowEvent *event)
{
    // loaded_ limits Form_Load to the first show of an instance, and it runs before the base show.
    if (!loaded_)
        Form_Load();
    QDialog::showEvent(event);
}

void frmWindowVersion::Form_Load()
{
    loaded_ = true;
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect whole = screen->geometry();
        // Centred on the whole screen geometry: a 1920-pixel screen and a 400-pixel window give x
        // = 760.
        move(whole.x() + (whole.width() - width()) / 2, whole.y() + (whole.height() - height()) / 2);
    }

    const QStringList captions = VersionWindowCaptions();
    for (int i = 0; i < kRows; ++i) {
        if (i > 0) {
            auto *label = new QLabel(this);
            label->setObjectName(QStringLiteral("Label1_%1").arg(i));
            label->setTextFormat(Qt::PlainText);
            Label1 << label;
            auto *text = new QLineEdit(this);
            text->setObjectName(QStringLiteral("Text1_%1").arg(i));
            text->setReadOnly(true);
            Text1 << text;
        }
        // Row i's caption is at 230 + 300·i twips and its box at 200 + 300·i.
        Label1[i]->move(Px(120), Px(230 + 300 * i));
        Label1[i]->setText(captions.at(i));
        Label1[i]->adjustSize();
    }
    // The boxes stand in one column right of the widest caption, and the
    // window is wider by as much as the column moves.
    int boxesLeft = Px(1600);
    for (const QLabel *label : std::as_const(Label1))
        boxesLeft = std::max(boxesLeft, label->geometry().right() + 1 + Px(60));
    // If the column moved 40 pixels right, the window grows by those 40 pixels.
    setFixedSize(Px(kWidthTwips) + boxesLeft - Px(1600), height());
    for (int i = 0; i < kRows; ++i) {
        Text1[i]->setGeometry(boxesLeft, Px(200 + 300 * i), Px(3900), Px(285));
        Label1[i]->show();
        Text1[i]->show();
    }
    Command1_Click();
}

void frmWindowVersion::Command1_Click()
{
    const SystemVersion version = CurrentSystemVersion();
    const QStringList values = VersionWindowValues(version);
    // Only indices present in both lists are written.
    for (int i = 0; i < Text1.size() && i < values.size(); ++i) {
        Text1[i]->setText(values.at(i));
        Text1[i]->setCursorPosition(0);
    }
    // Away from Windows the family tests cannot be true; the boxes say why.
    const QString note = version.windows
                             ? QString()
                             : QStringLiteral("Windows only: this computer runs %1").arg(QSysInfo::prettyProductName());
    // On Windows the note is empty, so these tooltips are cleared.
    for (int i = kFirstWindowsTest; i < Text1.size(); ++i)
        Text1[i]->setToolTip(note);
}

} // namespace klubbix
