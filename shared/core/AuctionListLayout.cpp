/*
 * Lays out the printed auction list as text lines, page by page. AuctionListPages feeds each
 * object to a Pager, which opens a page on the first object and holds up to
 * kAuctionListObjectsPerPage objects as pointers into the caller's list. It writes their lines
 * only when the page closes, because the VAT column needs the whole page. A full page is closed
 * when the next object arrives, followed by two empty lines and its footer. finish closes the last
 * page, opening one if no object came, and adds its footer.
 */
#include "shared/core/AuctionListLayout.h"

#include "platform/core/Numbers.h"
#include "shared/core/Money.h"

#include <utility>

namespace {

// Column widths of an object line.
constexpr int kIndent = 5;
constexpr int kNumberWidth = 10;
constexpr int kDescriptionWithNumbers = 45;
constexpr int kDescriptionWithoutNumbers = 55;
constexpr int kAmountWidth = 8;

QString blanks(int count) { return QString(count, u' '); }

// A price as it counts in the sums: its whole part, 0 when it is no number.
qint64 countedPrice(QStringView price) { return IntOfNumberText(price).value_or(0); }

// A price as its column shows it: the whole kronor it counts with, so that
// the column adds up to its sum ("150,50" prints 150); a text that is no
// number as it stands.
QString shownPrice(const QString &price)
{
    const std::optional<qint64> whole = IntOfNumberText(price);
    return whole ? QString::number(*whole) : price;
}

// Four blanks then 86 dashes: the rule under the column heading and above each footer's sum.
QString dashLine() { return blanks(4) + QString(86, u'-'); }

class Pager
{
public:
    // Keeps a reference to options and pointers to the objects, so both must outlive the Pager and
    // stay unchanged until finish.
    explicit Pager(const AuctionListOptions &options) : options_(options) {}

    void add(const AuctionListObject &object)
    {
        // A new page opens only when a 51st object arrives, so exactly 50 objects give one page,
        // not an empty second one.
        if (pages_.isEmpty()) {
            startPage();
        } else if (onPage_.size() == kAuctionListObjectsPerPage) {
            closePage();
            line();
            line();
            footer();
            startPage();
        }
        onPage_.append(&object);
    }

    QList<AuctionListPage> finish()
    {
        // An empty list still gets one page with its header and a footer summing 0.
        if (pages_.isEmpty())
            startPage();
        closePage();
        footer();
        return pages_;
    }

private:
    void line(const QString &text = QString(), ListFont font = ListFont::Columns)
    {
        pages_.last().append({font, text});
    }

    void startPage()
    {
        pages_.append(AuctionListPage());
        onPage_.clear();
        pageSum_ = 0;
        // Pages are numbered from 1 in the order they are created.
        const int number = int(pages_.size());
        line(blanks(154) + QStringLiteral("AUKTIONSLISTA Nr: ") + QString::number(number), ListFont::Header);
        for (int i = 0; i < 9; ++i)
            line(QString(), ListFont::Header);
        line(blanks(9) + options_.auctionDate + blanks(10) + QStringLiteral("Auktionist:") + QString(43, u'.')
                 + blanks(10) + QStringLiteral("Skrivare") + QString(43, u'.'),
             ListFont::Header);
        line(blanks(9) + QString(105, u'_'), ListFont::Header);
        line();
        line(blanks(kIndent)
             + (options_.withNumbers
                    ? QStringLiteral("Objektnr  Beskrivning                                      Pris    Moms  Kundnr ")
                    : QStringLiteral("Beskrivning                                                Pris    Moms  Kundnr ")));
        line(dashLine());
    }

    // The page's object lines. Their VAT column is known only with the whole
    // page: it adds up to the VAT-inclusive sum the page prints.
    void closePage()
    {
        // Counts the prices first so the same whole values feed both the VAT column and the page
        // sum. "150,50" counts 150 and "abc" counts 0.
        QList<qint64> prices;
        for (const AuctionListObject *object : std::as_const(onPage_))
            prices.append(countedPrice(object->price));
        const QList<qint64> withVat =
            options_.vatFree ? QList<qint64>(prices.size(), 0) : PricesIncludingVat(prices, options_.vatPercent);
        for (qsizetype i = 0; i < onPage_.size(); ++i) {
            const AuctionListObject &object = *onPage_[i];
            QString text = blanks(kIndent);
            if (options_.withNumbers)
                text += FixedWidth(object.number, kNumberWidth, false);
            text += FixedWidth(object.description,
                               options_.withNumbers ? kDescriptionWithNumbers : kDescriptionWithoutNumbers, false);
            text += FixedWidth(shownPrice(object.price), kAmountWidth, true);
            text += FixedWidth(QString::number(withVat[i]), kAmountWidth, true);
            text += FixedWidth(object.buyer, kAmountWidth, true);
            line(text);
            // pageSum_ is reset by startPage, so each footer sums its own page only.
            pageSum_ += prices[i];
        }
        onPage_.clear();
    }

    void footer()
    {
        line(dashLine());
        QString sum = blanks(47) + QStringLiteral("Summa kronor:") + FixedWidth(QString::number(pageSum_), kAmountWidth, true);
        // The second sum column appears only with VAT, holding the page sum with VAT added.
        if (!options_.vatFree)
            sum += FixedWidth(QString::number(PriceIncludingVat(pageSum_, options_.vatPercent)), kAmountWidth, true);
        line(sum);
        line(blanks(47) + QString(29, u'-'));
    }

    const AuctionListOptions &options_;
    QList<AuctionListPage> pages_;
    QList<const AuctionListObject *> onPage_; // the objects of the page being laid out
    qint64 pageSum_ = 0;
};

} // namespace

QString FixedWidth(QStringView text, int width, bool alignRight)
{
    if (width <= 0)
        return QString();
    const qsizetype length = TrimPlainBlanks(text).size();
    if (length == width)
        return text.toString();
    if (length > width)
        return text.first(qMin<qsizetype>(width, text.size())).toString();
    if (alignRight)
        return (blanks(width) + text.toString()).right(width);
    return (text.toString() + blanks(width)).left(width);
}

QList<AuctionListPage> AuctionListPages(const QList<AuctionListObject> &objects, const AuctionListOptions &options)
{
    Pager pager(options);
    for (const AuctionListObject &object : objects)
        pager.add(object);
    return pager.finish();
}
