#pragma once
// The current-auction state of the main program: the auction that is open in
// the object list window, with its date, VAT flag and fees as the `auktion`
// row holds them. Creating or opening an auction sets it; closing the object
// list window empties `gblCurrentAuction` only, and whether an auction is open
// is told by that name alone. Every query on the open auction's rows filters
// on `auktionsnamn` equal to `gblCurrentAuction`.

#include <QString>
#include <QtGlobal>

// The open auction's `namn`; empty when no auction is open (also at start).
extern QString gblCurrentAuction;
// The open auction's date as text (`datum`).
extern QString gblCurrentAuctionDate;
// 1: VAT-free auction (no VAT added to hammer prices, VAT only inside the
// fees); 0: VAT added.
extern qint16 gblVatFree;
// VAT percentage (`moms`), as text.
extern QString gblVatPercent;
// Hammer fee per object in kronor (`slagavgift`), as text.
extern QString gblHammerFee;
// Buyer's fee percentage (`kopareavgift`), as text.
extern QString gblBuyerFeePercent;
// The object selected in the object list; 0 when none is.
extern double gblCurrentObjectNumber;
