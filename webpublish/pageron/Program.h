#pragma once
// What the page generator holds for its whole run, and the pieces its windows
// share: the wizard's banner, the program icon and the version text.

#include "webpublish/pageron/HtmlPage.h"
#include "webpublish/pageron/WebSettings.h"

#include <QIcon>
#include <QString>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace pageron {

// Step 2 sets OutputPath, step 3 the rest; the page writer sets PageText.
extern PageOptions gblPageOptions;
// Read by every visit of step 2, written by step 3's "Skapa...".
extern WebSettings gblWebSettings;

// The size every step window shares, in pixels.
inline constexpr int kStepWidth = 560;
inline constexpr int kStepHeight = 430;

// The banner across the top of a step window: the step label and its text.
QWidget *MakeBanner(QWidget *window, const QString &stepLabel, const QString &text);

// The splash and the about box: a coloured picture with "Pageron" in bold
// and the label `version` below it; gives the layout for more.
QVBoxLayout *BuildTitlePicture(QWidget *window, QLabel *&version);

// The program's icon: a page with a globe.
QIcon ProgramIcon();

// "Version " and the program's major, minor and revision numbers.
QString VersionText();

// Centres a top-level window on the screen.
void CentreOnScreen(QWidget *window);

} // namespace pageron
