#pragma once
// The pictures of the main program's windows, drawn once and kept: splash,
// menu and header icons, tool bar pictures, the auction list's row icon.

#include <QPixmap>
#include <QString>

namespace klubbix {

enum class Picture {
    Auctions,   // "Tidigare auktioner"
    NewAuction, // "Ny auktion"
    Search,     // "Sök objekt"
    SystemInfo, // "Systeminfo"
    News,       // "Nyheter"
    Modules,    // tool bar "Moduler"
    Users,      // tool bar "Kunder"
    Categories, // tool bar "Kategorier"
    Open,       // tool bar "Öppna"
    Delete,     // tool bar "Ta bort"
    Refresh,    // tool bar "Uppdatera"
    RowIcon,    // column 0 of the auction list
    Help,       // small help icon beside a field
    Printer,    // the printer of the function map
    Close,      // close buttons
};

QPixmap PicturePixmap(Picture picture, int size);

// The splash window's whole surface; the version label is placed on top.
QPixmap SplashPixmap(int width, int height);

} // namespace klubbix
