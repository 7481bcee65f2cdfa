#pragma once
// The picture window: shows the picture file of one object, found by the
// object's number in the folder "img" of the program folder (GIF files named
// by the object number in seven characters, "00012_1.gif" for 12,1), with the
// file's path and the picture's size in pixels in its status bar. A number
// without a picture (no file, no loadable picture, no file name) opens the
// window empty with the reason in the status bar.
//
// The object view sets imgNr to the text of its number box and shows the
// window modally with exec(); the window loads the picture when it is first
// shown.

#include <QDialog>
#include <QString>

class QLabel;
class QStatusBar;

namespace klubbix {

// The picture file of the object number `shownNumber` (as typed or shown,
// decimal comma): the program folder + "/img/" + its file name. The name is
// made from the number the text denotes, so nothing in the text but the
// number reaches the path. The empty text when the text is no number or the
// number has no file name (its shown form is longer than seven characters).
QString ObjectPicturePath(const QString &shownNumber);

class frmPicture : public QDialog
{
    Q_OBJECT
public:
    explicit frmPicture(QWidget *parent = nullptr);

    // The object's number as its number box shows it (decimal comma); set by
    // the opener before the window is shown.
    QString imgNr;

    // Loads the window the first time, then shows it modally.
    int exec() override;
    // Loads the picture of imgNr into Picture1 and fits the window to it; a
    // failure hides Picture1 and shows why in status panel 1.
    void Form_Load();
    // Writes the picture box's size into status panel 2.
    void Form_Resize();

    // Status bar panel 1 (path or error) and 2 (size).
    QLabel *StatusPanel(int panel) const;

    QLabel *Picture1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The status bar along the bottom edge, over the picture.
    void placeStatusBar();

    QLabel *panels_[2] = {};
    bool loaded_ = false;
};

} // namespace klubbix
