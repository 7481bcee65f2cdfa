/*
 * Gathers the statement texts of every store under the store's name, in two lists: all the
 * statements each store runs, and the part of them that each store runs inside a write
 * transaction. Both lists are built anew on each call from the stores' own Statements() and
 * WriteLockStatements(), so they carry exactly the texts the stores build at that moment. Nothing
 * here runs a statement; the caller prepares or inspects them.
 */
#include "shared/data/stores/AllStores.h"

#include "shared/data/stores/AuctionReads.h"
#include "shared/data/stores/AuctionStore.h"
#include "shared/data/stores/BidStore.h"
#include "shared/data/stores/CustomerActivityReads.h"
#include "shared/data/stores/CustomerCategoryStore.h"
#include "shared/data/stores/CustomerNameReads.h"
#include "shared/data/stores/CustomerRecordStore.h"
#include "shared/data/stores/CustomerRegisterReads.h"
#include "shared/data/stores/DictionaryStore.h"
#include "shared/data/stores/LanguageNameStore.h"
#include "shared/data/stores/ObjectStore.h"
#include "shared/data/stores/PaymentStore.h"
#include "shared/data/stores/PrintedListReads.h"
#include "shared/data/stores/ReceiptStore.h"
#include "shared/data/stores/RegistrationStore.h"
#include "shared/data/stores/ResultPageReads.h"
#include "shared/data/stores/RowCounts.h"

// The name in each entry is the text written here, not read from the store, so a renamed store
// needs its text changed as well. A store left out of this list has none of its statements
// checked.
QList<StoreStatements> AllStoreStatements()
{
    return {
        {QStringLiteral("ObjectStore"), ObjectStore::Statements()},
        {QStringLiteral("DictionaryStore"), DictionaryStore::Statements()},
        {QStringLiteral("CustomerActivityReads"), CustomerActivityReads::Statements()},
        {QStringLiteral("BidStore"), BidStore::Statements()},
        {QStringLiteral("CustomerNameReads"), CustomerNameReads::Statements()},
        {QStringLiteral("AuctionReads"), AuctionReads::Statements()},
        {QStringLiteral("AuctionStore"), AuctionStore::Statements()},
        {QStringLiteral("LanguageNameStore"), LanguageNameStore::Statements()},
        {QStringLiteral("RowCounts"), RowCounts::Statements()},
        {QStringLiteral("CustomerCategoryStore"), CustomerCategoryStore::Statements()},
        {QStringLiteral("CustomerRegisterReads"), CustomerRegisterReads::Statements()},
        {QStringLiteral("CustomerRecordStore"), CustomerRecordStore::Statements()},
        {QStringLiteral("PaymentStore"), PaymentStore::Statements()},
        {QStringLiteral("ReceiptStore"), ReceiptStore::Statements()},
        {QStringLiteral("RegistrationStore"), RegistrationStore::Statements()},
        {QStringLiteral("PrintedListReads"), PrintedListReads::Statements()},
        {QStringLiteral("ResultPageReads"), ResultPageReads::Statements()},
    };
}

// Only these six stores offer WriteLockStatements(). A store that gains such a function is not
// covered until it is added here by hand.
QList<StoreStatements> AllWriteLockStatements()
{
    // Each store appears once and its statements are kept in the order the store gives them.
    return {
        {QStringLiteral("PaymentStore"), PaymentStore::WriteLockStatements()},
        {QStringLiteral("RegistrationStore"), RegistrationStore::WriteLockStatements()},
        {QStringLiteral("ReceiptStore"), ReceiptStore::WriteLockStatements()},
        {QStringLiteral("CustomerRecordStore"), CustomerRecordStore::WriteLockStatements()},
        {QStringLiteral("ObjectStore"), ObjectStore::WriteLockStatements()},
        {QStringLiteral("BidStore"), BidStore::WriteLockStatements()},
    };
}
