#pragma once
// After a bid is stored or removed, the object's row in the object list is
// rewritten from the database instead of reloading the list: buyer, price,
// paid state, the row's colours and the bid icon (shown while the object has
// advance bids) follow the object as it now stands.

#include <QPixmap>
#include <QString>

class FlexGrid;

// Rewrites the row of object `number` of gblCurrentAuction in the object list
// grid (found by its number as shown, "12,1"), in the list's own row format;
// the description cell keeps its text, so a list shown in another dictionary
// language stays in it. A grid without that row is left as it is (true). False
// on a database failure, whose description then goes into *error.
bool RewriteObjectListRow(FlexGrid &grid, double number, const QPixmap &bidIcon, QString *error = nullptr);
