#pragma once
// The function map: a fixed drawing of the main program's windows and the
// ways between them, with a dot at each window. A window's "Karta" command
// opens the one map and fills that window's dot green; while the map stays
// open the dots filled stay green, so it shows the trail of windows visited.

#include <QColor>
#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class QAction;

namespace klubbix {

// Colour of a visited window's dot.
inline const QColor kMapDotGreen(0, 255, 0);

// A small round dot of the map.
class MapShape : public QWidget
{
    Q_OBJECT
public:
    explicit MapShape(QWidget *parent, const QString &name, const QColor &fill);
    QColor FillColor() const { return fill_; }
    void setFillColor(const QColor &fill);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor fill_;
};

class frmSiteMapp : public QDialog
{
    Q_OBJECT
public:
    // The open map; created (and loaded) when there is none. Closing the map
    // discards it, so the next one starts with every dot unfilled.
    static frmSiteMapp *Instance();
    // The open map, or null.
    static frmSiteMapp *Existing();

    void Form_Load();
    void cmdAvbryt_Click();
    void mnuStäng_Click();

    // The dots of the windows that have a "Karta" command, and of the others.
    MapShape *Shape11 = nullptr; // "Starta ny/gammal auktion": the main window
    MapShape *Shape27 = nullptr; // "Registrering av objekt": the object list
    MapShape *Shape41 = nullptr; // "Registrering av kundkategorier"
    MapShape *Shape24 = nullptr; // "Kund": the customer list
    MapShape *Shape22 = nullptr; // "Ändra i objekt ...": the object view
    MapShape *Shape21 = nullptr; // "Betalning av objekt ...": the payment desk
    MapShape *Shape20 = nullptr; // "Inställningar": the settings window
    MapShape *Shape19 = nullptr; // "Exportera/Importera"
    MapShape *Shape16 = nullptr; // "Anbud": the advance-bid window
    MapShape *Shape14 = nullptr; // "Utskrifter"
    MapShape *Shape18 = nullptr; // "Ta bort anbud": the bid-removal window
    MapShape *Shape23 = nullptr; // "Redigera Kund"

    QPushButton *cmdAvbryt = nullptr;
    QAction *mnuStäng = nullptr;

private:
    frmSiteMapp();
    static QPointer<frmSiteMapp> instance_;
};

} // namespace klubbix
