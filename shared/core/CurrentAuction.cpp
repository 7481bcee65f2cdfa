/*
 * Defines the open auction's globals; every one starts empty or zero.
 */
#include "shared/core/CurrentAuction.h"

QString gblCurrentAuction;
QString gblCurrentAuctionDate;
qint16 gblVatFree = 0;
QString gblVatPercent;
QString gblHammerFee;
QString gblBuyerFeePercent;
double gblCurrentObjectNumber = 0;
