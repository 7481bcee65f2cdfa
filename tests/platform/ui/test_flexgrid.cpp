#include "platform/ui/FlexGrid.h"
#include "tests/support/ShownNames.h"

#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QRandomGenerator>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Column 0 of every data row, top to bottom.
QStringList column(const FlexGrid &grid, int col = 0)
{
    QStringList texts;
    for (int r = 1; r < grid.rows(); ++r)
        texts << grid.textMatrix(r, col);
    return texts;
}

void fillColumn(FlexGrid &grid, const QStringList &texts)
{
    grid.setRows(int(texts.size()) + 1);
    for (int r = 0; r < texts.size(); ++r)
        grid.setTextMatrix(r + 1, 0, texts.at(r));
}

QPoint cellCenter(const FlexGrid &grid, int row, int col)
{
    return grid.visualRect(grid.model()->index(row - 1, col)).center();
}

// Horizontal extent of the dark (text) pixels inside a cell of a rendered grid.
QPair<int, int> inkExtent(FlexGrid &grid, int row, int col)
{
    const QImage image = grid.viewport()->grab().toImage();
    const QRect cell = grid.visualRect(grid.model()->index(row - 1, col)).adjusted(1, 1, -1, -1);
    int left = -1;
    int right = -1;
    for (int x = cell.left(); x <= cell.right(); ++x) {
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) < 100) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
        }
    }
    return {left - cell.left(), cell.right() - right};
}

// Records keys that reach the window behind the grid.
class KeyRecorder : public QWidget
{
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override { keys << event->key(); }
};

} // namespace

class FlexGridTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatString_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<FlexGrid::Alignment>>("alignments");

        const auto general = FlexGrid::flexAlignGeneral;
        QTest::newRow("blanks beside the bars stay")
            << "Objektnr | Säljare | Beskrivning" << QStringList{"Objektnr ", " Säljare ", " Beskrivning"}
            << QList<FlexGrid::Alignment>{general, general, general};
        QTest::newRow("alignment prefixes")
            << "<Namn|^Datum|>Pris|Objekt" << QStringList{"Namn", "Datum", "Pris", "Objekt"}
            << QList<FlexGrid::Alignment>{FlexGrid::flexAlignLeftCenter, FlexGrid::flexAlignCenterCenter,
                                          FlexGrid::flexAlignRightCenter, general};
        QTest::newRow("a blank first caption") << " |Beskrivning|" << QStringList{" ", "Beskrivning", ""}
                                               << QList<FlexGrid::Alignment>{general, general, general};
    }

    void formatString()
    {
        QFETCH(QString, format);
        QFETCH(QStringList, captions);
        QFETCH(QList<FlexGrid::Alignment>, alignments);

        FlexGrid grid;
        grid.setCols(10); // the format string sets the count, down as well as up
        grid.setColAlignment(1, FlexGrid::flexAlignRightTop);
        grid.setFormatString(format);
        QCOMPARE(grid.cols(), int(captions.size()));
        QCOMPARE(grid.fixedRows(), 1);
        for (int c = 0; c < captions.size(); ++c) {
            QCOMPARE(grid.textMatrix(0, c), captions.at(c));
            QCOMPARE(grid.colAlignment(c), alignments.at(c));
            // Sized to the caption, in whole pixels.
            QCOMPARE(grid.colWidthTwips(c), grid.columnWidth(c) * 15);
            QVERIFY(grid.columnWidth(c) >= grid.horizontalHeader()->fontMetrics().horizontalAdvance(captions.at(c)));
        }
    }

    void columnWidthsInTwips()
    {
        FlexGrid grid;
        // Blank headings: the widths are the twips exactly.
        grid.setFormatString(" | | ");
        QVERIFY(grid.setColWidthTwips(0, 800));
        QVERIFY(grid.setColWidthTwips(1, 300));
        QCOMPARE(grid.colWidthTwips(0), 800);
        QCOMPARE(grid.columnWidth(0), 53); // 800 / 15, rounded
        QCOMPARE(grid.columnWidth(1), 20);

        // Width 0 hides the column; its cells are still written and read.
        QVERIFY(grid.setColWidthTwips(2, 0));
        QVERIFY(grid.isColumnHidden(2));
        QVERIFY(grid.setTextMatrix(1, 2, "Vårauktion"));
        QCOMPARE(grid.textMatrix(1, 2), QString("Vårauktion"));
        QCOMPARE(grid.colWidthTwips(2), 0);
        QVERIFY(grid.setColWidthTwips(2, 1500));
        QVERIFY(!grid.isColumnHidden(2));
        QCOMPARE(grid.columnWidth(2), 100);

        QVERIFY(!grid.setColWidthTwips(3, 800));
        QVERIFY(!grid.setColWidthTwips(0, -1));
        QCOMPARE(grid.colWidthTwips(3), -1);

        // Emptying the grid keeps the layout.
        grid.clear();
        QCOMPARE(grid.columnWidth(0), 53);
        QCOMPARE(grid.columnWidth(2), 100);
    }

    // Widths were designed in twips for other fonts: a heading never shows
    // cut, its column widens instead, whenever the width, the heading or the
    // font changes; colWidthTwips keeps the width the window gave.
    void headingsShowWhole()
    {
        FlexGrid grid;
        grid.setFormatString("Objektnr | |Auktion");
        const QFontMetrics metrics = grid.horizontalHeader()->fontMetrics();
        QVERIFY(grid.setColWidthTwips(0, 300));
        QCOMPARE(grid.colWidthTwips(0), 300);
        const int narrow = grid.columnWidth(0);
        QVERIFY(narrow > metrics.horizontalAdvance("Objektnr "));
        QVERIFY(grid.setColWidthTwips(1, 300));
        QCOMPARE(grid.columnWidth(1), 20);
        // Wide enough already: the twips hold.
        QVERIFY(grid.setColWidthTwips(2, 3000));
        QCOMPARE(grid.columnWidth(2), 200);

        // A longer heading widens its column, a shorter one gives back.
        QVERIFY(grid.setTextMatrix(0, 0, "Objektnummer och underbeteckning"));
        QVERIFY(grid.columnWidth(0) > metrics.horizontalAdvance("Objektnummer och underbeteckning"));
        QVERIFY(grid.setTextMatrix(0, 0, "Objektnr "));
        QCOMPARE(grid.columnWidth(0), narrow);

        // A larger font of the headings widens the column again.
        QFont large = grid.horizontalHeader()->font();
        large.setPointSizeF(large.pointSizeF() * 2);
        grid.horizontalHeader()->setFont(large);
        QVERIFY(grid.columnWidth(0) > narrow);
        QCOMPARE(grid.colWidthTwips(0), 300);

        // Hidden stays hidden.
        QVERIFY(grid.setColWidthTwips(0, 0));
        QVERIFY(grid.isColumnHidden(0));
    }

    // The ring of Å and the dots of Ä and Ö are seen in every row, plain and
    // bold, at the sizes of the windows' fonts.
    void marksOfCapitalsSeenWhole_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("bold");
        for (const int points : {8, 9, 10, 12, 16})
            for (const bool bold : {false, true})
                QTest::addRow("%d pt%s", points, bold ? " bold" : "") << points << bold;
    }
    void marksOfCapitalsSeenWhole()
    {
        QFETCH(int, points);
        QFETCH(bool, bold);
        FlexGrid grid;
        QFont font = grid.font();
        font.setPointSize(points);
        grid.setFont(font);
        grid.setFormatString("Namn | Nr");
        grid.setColWidthTwips(0, 4000);
        fillColumn(grid, {"Axel", "Åkesson-Östergren", "Ödmark", "Ägare"});
        for (int row = 1; bold && row < grid.rows(); ++row) {
            grid.setRow(row);
            grid.setCol(0);
            grid.setCellFontBold(true);
        }
        // The current cell away from the names.
        grid.setRow(1);
        grid.setCol(1);
        grid.resize(400, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const QStringList cut = MarksCutIn(&grid);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    }

    // A list widens a column to its cells, up to a limit, never narrowing it.
    void columnFittedToItsCells()
    {
        FlexGrid grid;
        grid.setFormatString(" | ");
        grid.setColWidthTwips(0, 300);
        grid.setColWidthTwips(1, 3000);
        grid.setRows(3);
        grid.setTextMatrix(1, 0, "2024-05-01");
        grid.setTextMatrix(2, 0, "Vårauktion i Stora salen  2024-05-01");
        grid.setTextMatrix(1, 1, "x");
        const int whole = grid.fontMetrics().horizontalAdvance("Vårauktion i Stora salen  2024-05-01");
        QVERIFY(grid.fitColToCells(0, 1500));
        QCOMPARE(grid.columnWidth(0), 100);
        QVERIFY(grid.fitColToCells(0));
        QVERIFY(grid.columnWidth(0) > whole);
        QVERIFY(grid.fitColToCells(1));
        QCOMPARE(grid.columnWidth(1), 200);
        QVERIFY(!grid.fitColToCells(2));
        // Fitting again starts from the given width: less room narrows it.
        QVERIFY(grid.fitColToCells(0, 1500));
        QCOMPARE(grid.columnWidth(0), 100);

        // Each fitting sees the cells as they are then: a row written
        // whole, a picture, a row removed.
        const QString longer = "Vårauktion i Stora salen med tavlor, möbler och mattor";
        QVERIFY(grid.fontMetrics().horizontalAdvance(longer) > 200);
        grid.setRowTexts(2, {u"2024-05-01", longer});
        QVERIFY(grid.fitColToCells(1));
        const int withLongText = grid.columnWidth(1);
        QVERIFY(withLongText > grid.fontMetrics().horizontalAdvance(longer));
        QPixmap picture(40, 12);
        picture.fill(Qt::green);
        grid.setRow(2);
        grid.setCol(1);
        grid.setCellPicture(picture);
        QVERIFY(grid.fitColToCells(1));
        QVERIFY(grid.columnWidth(1) >= withLongText + 40);
        QVERIFY(grid.removeItem(2));
        QVERIFY(grid.fitColToCells(1));
        QCOMPARE(grid.columnWidth(1), 200);
    }

    void textMatrixAndRowCount()
    {
        FlexGrid grid;
        QCOMPARE(grid.rows(), 2); // FlexGrid's design default: header and one row
        QCOMPARE(grid.cols(), 2);
        grid.setFormatString("Objektnr|Pris");
        grid.setRows(4);
        QVERIFY(grid.setTextMatrix(3, 1, "1 200"));
        QCOMPARE(grid.textMatrix(3, 1), QString("1 200"));
        QCOMPARE(grid.textMatrix(2, 1), QString());
        QVERIFY(grid.setTextMatrix(0, 1, "Bud"));
        QCOMPARE(grid.textMatrix(0, 1), QString("Bud"));

        // Outside the grid: refused, read as empty (so a walk down the rows
        // ends at the bottom).
        QVERIFY(!grid.setTextMatrix(4, 0, "x"));
        QVERIFY(!grid.setTextMatrix(1, 2, "x"));
        QVERIFY(!grid.setTextMatrix(-1, 0, "x"));
        QCOMPARE(grid.textMatrix(4, 0), QString());

        // Cutting the grid back drops the rows with their styles.
        grid.setRow(3);
        grid.setCol(1);
        grid.setCellBackColor(Qt::red);
        grid.setRows(1);
        QCOMPARE(grid.rows(), 1);
        QCOMPARE(grid.textMatrix(0, 1), QString("Bud"));
        grid.setRows(4);
        QCOMPARE(grid.textMatrix(3, 1), QString());
        QVERIFY(grid.setRow(3));
        QVERIFY(grid.setCol(1));
        QCOMPARE(grid.cellBackColor(), QColor(Qt::white));

        grid.setRows(0);
        QCOMPARE(grid.rows(), 1); // the header row always stays
    }

    void cellStylesBelongToOneCell()
    {
        FlexGrid grid;
        grid.setFormatString("Objektnr|Säljare|Beskrivning|Köparenr|Pris|Betalt");
        grid.setRows(3);
        QPixmap bid(12, 12);
        bid.fill(Qt::green);

        grid.setRow(1);
        grid.setCol(5);
        QVERIFY(grid.setCellBackColor(QColor(255, 0, 0)));
        QVERIFY(grid.setCellForeColor(QColor(255, 255, 255)));
        QVERIFY(grid.setCellFontBold(true));
        grid.setCol(0);
        QVERIFY(grid.setCellPicture(bid));
        QVERIFY(grid.setText("12,5"));

        grid.setCol(5);
        QCOMPARE(grid.cellBackColor(), QColor(255, 0, 0));
        QCOMPARE(grid.cellForeColor(), QColor(255, 255, 255));
        QVERIFY(grid.cellFontBold());
        QVERIFY(grid.cellPicture().isNull());
        grid.setCol(0);
        QCOMPARE(grid.cellPicture().size(), QSize(12, 12));
        QCOMPARE(grid.text(), QString("12,5"));
        QCOMPARE(grid.textMatrix(1, 0), QString("12,5"));

        // Neighbours keep the defaults.
        grid.setRow(2);
        grid.setCol(5);
        QCOMPARE(grid.cellBackColor(), QColor(Qt::white));
        QCOMPARE(grid.cellForeColor(), QColor(Qt::black));
        QVERIFY(!grid.cellFontBold());

        // A buy-back repaints the unpaid cell: white, red text, not bold;
        // an invalid colour and a null picture return to the defaults.
        grid.setRow(1);
        grid.setCol(5);
        grid.setCellBackColor(Qt::white);
        grid.setCellForeColor(Qt::red);
        grid.setCellFontBold(false);
        QCOMPARE(grid.cellBackColor(), QColor(Qt::white));
        QCOMPARE(grid.cellForeColor(), QColor(Qt::red));
        QVERIFY(!grid.cellFontBold());
        grid.setCellForeColor(QColor());
        QCOMPARE(grid.cellForeColor(), QColor(Qt::black));
        grid.setCol(0);
        grid.setCellPicture(QPixmap());
        QVERIFY(grid.cellPicture().isNull());

        // The header row takes its colours from the fixed colours only.
        grid.setBackColorFixed(QColor(243, 243, 242));
        grid.setRow(0);
        QVERIFY(!grid.setCellBackColor(Qt::red));
        QCOMPARE(grid.cellBackColor(), QColor(243, 243, 242));

        // A row's styles cleared at once: colours, bold and pictures go,
        // texts and tool tips stay, other rows keep theirs.
        for (int row : {1, 2}) {
            grid.setRow(row);
            grid.setCol(5);
            grid.setCellBackColor(Qt::red);
            grid.setCellFontBold(true);
            grid.setCol(0);
            grid.setCellPicture(bid);
        }
        grid.setToolTipMatrix(1, 0, "hela texten");
        QVERIFY(grid.clearRowStyles(1));
        QVERIFY(!grid.clearRowStyles(0));
        QVERIFY(!grid.clearRowStyles(3));
        grid.setRow(1);
        QVERIFY(grid.cellPicture().isNull());
        QCOMPARE(grid.toolTipMatrix(1, 0), QString("hela texten"));
        QCOMPARE(grid.textMatrix(1, 0), QString("12,5"));
        grid.setCol(5);
        QCOMPARE(grid.cellBackColor(), QColor(Qt::white));
        QVERIFY(!grid.cellFontBold());
        grid.setRow(2);
        QCOMPARE(grid.cellBackColor(), QColor(Qt::red));
        QVERIFY(grid.cellFontBold());
        grid.setCol(0);
        QCOMPARE(grid.cellPicture().size(), QSize(12, 12));
    }

    // A row keeps its cells packed together and the grid keeps equal styles
    // once for all cells, yet every cell keeps its own text, tool tip and
    // style through every kind of change: a grid changed at random is
    // compared, cell by cell, with a plain table of the same changes.
    void cellsKeepTheirOwnContents()
    {
        struct Cell {
            QString text;
            QString tip;
            QColor back;
            QColor fore;
            bool bold = false;
            int picture = 0; // the side of the square picture; 0 for none
        };
        FlexGrid grid;
        grid.setFormatString("A|B|C");
        grid.setRows(1);
        QList<QList<Cell>> table; // the data rows
        int cols = 3;
        QRandomGenerator random(11);
        const QStringList texts{"", "1", "Nej", "Tavla, olja på duk", "åäö ÅÄÖ", "x\ty", QString(300, u'z')};
        const QList<QColor> colours{QColor(), QColor(Qt::red), QColor(Qt::white), QColor(0, 0, 200)};
        QPixmap small(8, 8);
        small.fill(Qt::green);
        QPixmap large(14, 14);
        large.fill(Qt::blue);
        auto pickText = [&] { return texts.at(int(random.bounded(int(texts.size())))); };
        auto someTexts = [&] {
            QStringList given;
            for (int n = int(random.bounded(cols + 2)); n > 0; --n)
                given << pickText();
            return given;
        };
        auto withTexts = [&](const QStringList &given) {
            QList<Cell> row(cols);
            for (int c = 0; c < cols && c < given.size(); ++c)
                row[c].text = given[c];
            return row;
        };

        for (int step = 0; step < 600; ++step) {
            const int rows = int(table.size());
            const int row = rows > 0 ? int(random.bounded(rows)) : -1; // in `table`; the grid's is one more
            const int col = int(random.bounded(cols));
            switch (random.bounded(12)) {
            case 0:
            case 1:
                if (row >= 0) {
                    const QString text = pickText();
                    QVERIFY(grid.setTextMatrix(row + 1, col, text));
                    table[row][col].text = text;
                }
                break;
            case 2:
                if (row >= 0) {
                    const QStringList given = someTexts();
                    QVERIFY(grid.setRowTexts(row + 1, QList<QStringView>(given.begin(), given.end())));
                    for (int c = 0; c < cols; ++c)
                        table[row][c].text = given.value(c);
                }
                break;
            case 3:
                if (row >= 0) {
                    const QString tip = pickText();
                    QVERIFY(grid.setToolTipMatrix(row + 1, col, tip));
                    table[row][col].tip = tip;
                }
                break;
            case 4:
            case 5:
                if (row >= 0) {
                    grid.setRow(row + 1);
                    grid.setCol(col);
                    Cell &cell = table[row][col];
                    switch (random.bounded(4)) {
                    case 0:
                        cell.back = colours.at(int(random.bounded(int(colours.size()))));
                        QVERIFY(grid.setCellBackColor(cell.back));
                        break;
                    case 1:
                        cell.fore = colours.at(int(random.bounded(int(colours.size()))));
                        QVERIFY(grid.setCellForeColor(cell.fore));
                        break;
                    case 2:
                        cell.bold = random.bounded(2) == 0;
                        QVERIFY(grid.setCellFontBold(cell.bold));
                        break;
                    default:
                        cell.picture = QList<int>{0, 8, 14}.at(int(random.bounded(3)));
                        QVERIFY(grid.setCellPicture(cell.picture == 0 ? QPixmap() : cell.picture == 8 ? small : large));
                        break;
                    }
                }
                break;
            case 6:
                if (row >= 0) {
                    QVERIFY(grid.clearRowStyles(row + 1));
                    for (Cell &cell : table[row])
                        cell = Cell{cell.text, cell.tip, {}, {}, false, 0};
                }
                break;
            case 7:
                // Fewer columns drop cells; they come back empty.
                cols = 1 + int(random.bounded(4));
                grid.setCols(cols);
                for (QList<Cell> &cells : table)
                    cells.resize(cols);
                break;
            case 8: {
                const int at = int(random.bounded(rows + 1));
                const QStringList given = someTexts();
                QVERIFY(grid.addItem(given, at + 1));
                table.insert(at, withTexts(given));
                break;
            }
            case 9:
                if (row >= 0) {
                    QVERIFY(grid.removeItem(row + 1));
                    table.removeAt(row);
                }
                break;
            case 10: {
                const int to = int(random.bounded(10));
                grid.setRows(to + 1);
                table.resize(to, QList<Cell>(cols));
                break;
            }
            default:
                if (step % 5 == 0) {
                    grid.clear();
                    for (QList<Cell> &cells : table)
                        cells = QList<Cell>(cols);
                }
                break;
            }

            QCOMPARE(grid.rows(), int(table.size()) + 1);
            QCOMPARE(grid.cols(), cols);
            for (int r = 0; r < table.size(); ++r) {
                for (int c = 0; c < cols; ++c) {
                    const Cell &cell = table[r][c];
                    QCOMPARE(grid.textMatrix(r + 1, c), cell.text);
                    QCOMPARE(grid.toolTipMatrix(r + 1, c), cell.tip);
                    grid.setRow(r + 1);
                    grid.setCol(c);
                    QCOMPARE(grid.cellBackColor(), cell.back.isValid() ? cell.back : QColor(Qt::white));
                    QCOMPARE(grid.cellForeColor(), cell.fore.isValid() ? cell.fore : QColor(Qt::black));
                    QCOMPARE(grid.cellFontBold(), cell.bold);
                    QCOMPARE(grid.cellPicture().width(), cell.picture);
                }
            }
        }
    }

    void alignmentAsDrawn()
    {
        FlexGrid grid;
        grid.setFormatString("Pris|^Datum");
        grid.setColWidthTwips(0, 3000);
        grid.setColWidthTwips(1, 3000);
        grid.setRows(3);
        grid.setTextMatrix(1, 0, "1 200"); // a number: right under general alignment
        grid.setTextMatrix(2, 0, "Nej");   // text: left
        grid.setTextMatrix(1, 1, "2024");  // centred column
        grid.setRow(0);                   // no selection colour over the cells
        grid.setFocusPolicy(Qt::NoFocus); // and no focus frame
        grid.resize(600, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        const auto number = inkExtent(grid, 1, 0);
        const auto text = inkExtent(grid, 2, 0);
        const auto centred = inkExtent(grid, 1, 1);
        QVERIFY2(number.second < number.first, "a number is drawn at the right");
        QVERIFY2(text.first < text.second, "text is drawn at the left");
        QVERIFY(qAbs(centred.first - centred.second) <= 3);

        // A set column alignment overrides the general rule.
        grid.setColAlignment(0, FlexGrid::flexAlignLeftCenter);
        const auto left = inkExtent(grid, 1, 0);
        QVERIFY(left.first < left.second);
    }

    void cursorAndSelection()
    {
        FlexGrid grid;
        grid.setFormatString("Objektnr|Beskrivning|Pris");
        grid.setRows(1);
        QCOMPARE(grid.row(), 0); // only the header: the header is current
        QVERIFY(!grid.setRow(1));

        // With its first data row the grid gets a current data row.
        grid.addItem("1\tStol\t100");
        QCOMPARE(grid.row(), 1);
        grid.setRows(6);
        QVERIFY(grid.setRow(5));
        QVERIFY(grid.setCol(2));
        QCoreApplication::processEvents(); // the view follows in the event loop
        QCOMPARE(grid.currentIndex(), grid.model()->index(4, 2));
        QVERIFY(!grid.setCol(3));
        QCOMPARE(grid.col(), 2);

        // Widening the selection (a whole row, as a list selects its first
        // row), then setting the row again collapses it.
        grid.setRow(1);
        grid.setCol(0);
        QVERIFY(grid.setColSel(2));
        QCoreApplication::processEvents();
        QCOMPARE(grid.selectionModel()->selectedIndexes().size(), 3);
        QVERIFY(!grid.setRowSel(0));
        grid.setRow(2);
        QCOMPARE(grid.rowSel(), 2);
        QCOMPARE(grid.colSel(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(grid.selectionModel()->selectedIndexes().size(), 1);

        // The cursor follows rows that go away.
        grid.setRow(5);
        grid.setRows(3);
        QCOMPARE(grid.row(), 2);
        grid.removeItem(2);
        grid.removeItem(1);
        QCOMPARE(grid.rows(), 1);
        QCOMPARE(grid.row(), 0);

        // By-row selection selects the whole row of the current cell.
        grid.setRows(3);
        grid.setSelectionMode(FlexGrid::flexSelectionByRow);
        grid.setRow(2);
        grid.setCol(1);
        QCoreApplication::processEvents();
        QCOMPARE(grid.selectionModel()->selectedIndexes().size(), 3);

        // While drawing is off the view catches up at the end.
        grid.setRedraw(false);
        QVERIFY(!grid.updatesEnabled());
        grid.setRows(100);
        grid.setRow(99);
        QCOMPARE(grid.row(), 99);
        QCoreApplication::processEvents();
        QCOMPARE(grid.currentIndex(), grid.model()->index(1, 1)); // not yet
        grid.setRedraw(true);
        QVERIFY(grid.updatesEnabled());
        QCoreApplication::processEvents();
        QCOMPARE(grid.currentIndex(), grid.model()->index(98, 1));
    }

    void mouseAndKeys()
    {
        KeyRecorder window;
        auto *layout = new QVBoxLayout(&window);
        auto *grid = new FlexGrid;
        layout->addWidget(grid);
        grid->setFormatString("Objektnr|Beskrivning|Pris");
        grid->setRows(1);
        grid->addItem("1\tStol\t100");
        grid->addItem("2\tBord\t250");
        grid->addItem("3\tLampa\t75");
        window.resize(500, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QSignalSpy clicks(grid, &FlexGrid::Click);
        QSignalSpy doubleClicks(grid, &FlexGrid::DblClick);
        QSignalSpy presses(grid, &FlexGrid::MouseDown);
        QSignalSpy keys(grid, &FlexGrid::KeyDown);

        // A click makes the cell current before Click arrives.
        int rowAtClick = -1;
        connect(grid, &FlexGrid::Click, grid, [&] { rowAtClick = grid->row(); });
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(*grid, 2, 1));
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(rowAtClick, 2);
        QCOMPARE(grid->col(), 1);
        QCOMPARE(grid->mouseRow(), 2);

        // A double click (press, release, double click, release, as widgets
        // get it): one Click, then DblClick.
        clicks.clear();
        const QPoint third = cellCenter(*grid, 3, 0);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, third);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, third);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, third);
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(doubleClicks.size(), 1);
        QCOMPARE(grid->row(), 3);

        // The right button pops menus up; it does not move the cursor.
        presses.clear();
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, cellCenter(*grid, 1, 2));
        QCOMPARE(presses.size(), 1);
        QCOMPARE(presses.at(0).at(0).value<Qt::MouseButton>(), Qt::RightButton);
        QCOMPARE(grid->row(), 3);
        QCOMPARE(grid->col(), 0);

        // A click on a header cell: Click with the header under the mouse,
        // that column current, the row left where it was.
        clicks.clear();
        QHeaderView *header = grid->horizontalHeader();
        const QPoint headerPoint(header->sectionViewportPosition(2) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, headerPoint);
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(grid->mouseRow(), 0);
        QCOMPARE(grid->mouseCol(), 2);
        QCOMPARE(grid->col(), 2);
        QCOMPARE(grid->row(), 3);

        // Enter (either key) reaches the grid's handler and goes no further;
        // arrows move the cursor; Escape goes on to the window.
        grid->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(grid, Qt::Key_Enter);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(keys.size(), 2);
        QCOMPARE(keys.at(0).at(0).toInt(), int(Qt::Key_Return));
        QTest::keyClick(grid, Qt::Key_Up);
        QCOMPARE(grid->row(), 2);
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(keys.last().at(0).toInt(), int(Qt::Key_Delete));
        QTest::keyClick(grid, Qt::Key_Escape);
        QCOMPARE(window.keys, QList<int>({Qt::Key_Delete, Qt::Key_Escape}));
    }

    void sortOrders_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("expected");

        const QStringList mixed{"10,1", "9", "abc", "", "10", "1 200", "Abc", "ärlig", "zebra"};
        // Generic: blanks, then numbers by value (decimal comma, grouped
        // thousands), then text in Swedish order without regard to case.
        QTest::newRow("generic ascending")
            << int(FlexGrid::flexSortGenericAscending) << mixed
            << QStringList{"", "9", "10", "10,1", "1 200", "abc", "Abc", "zebra", "ärlig"};
        QTest::newRow("generic descending")
            << int(FlexGrid::flexSortGenericDescending) << mixed
            << QStringList{"ärlig", "zebra", "abc", "Abc", "1 200", "10,1", "10", "9", ""};
        QTest::newRow("generic descending object numbers")
            << int(FlexGrid::flexSortGenericDescending) << QStringList{"12,1", "2", "13", "12,5", "1"}
            << QStringList{"13", "12,5", "12,1", "2", "1"};
        // Numeric: every cell by value, text counting as 0.
        QTest::newRow("numeric ascending")
            << int(FlexGrid::flexSortNumericAscending) << QStringList{"10,1", "9", "abc", "", "2", "-1"}
            << QStringList{"-1", "abc", "", "2", "9", "10,1"};
        QTest::newRow("numeric descending bids")
            << int(FlexGrid::flexSortNumericDescending) << QStringList{"500", "1 200", "999", "75"}
            << QStringList{"1 200", "999", "500", "75"};
        // String: characters, not values; å ä ö after z.
        QTest::newRow("string no case ascending")
            << int(FlexGrid::flexSortStringNoCaseAscending) << QStringList{"b", "A", "a", "Å", "ö", "10", "9"}
            << QStringList{"10", "9", "A", "a", "b", "Å", "ö"};
        QTest::newRow("string no case descending")
            << int(FlexGrid::flexSortStringNoCaseDescending) << QStringList{"Nej", "Ja", "Återköp", "ja"}
            << QStringList{"Återköp", "Nej", "Ja", "ja"};
        QTest::newRow("string ascending, case counts")
            << int(FlexGrid::flexSortStringAscending) << QStringList{"B", "b", "A", "a"}
            << QStringList{"a", "A", "b", "B"};
    }

    void sortOrders()
    {
        QFETCH(int, order);
        QFETCH(QStringList, input);
        QFETCH(QStringList, expected);

        FlexGrid grid;
        grid.setFormatString("Värde");
        fillColumn(grid, input);
        grid.setCol(0);
        QVERIFY(grid.sort(order));
        QCOMPARE(column(grid), expected);
    }

    void sortMovesWholeRows()
    {
        FlexGrid grid;
        grid.setFormatString("Objektnr|Beskrivning|Betalt");
        grid.setRows(1);
        grid.addItem("2\tBord\tNej");
        grid.addItem("12,5\tStol\tJa");
        grid.addItem("1\tLampa\tJa");
        grid.setRow(1);
        grid.setCol(2);
        grid.setCellBackColor(Qt::red); // the unpaid cell of object 2
        grid.setRowData(1, 42);

        grid.setRow(2);
        grid.setCol(0);
        QVERIFY(grid.sort(FlexGrid::flexSortNumericDescending));
        QCOMPARE(column(grid, 0), QStringList({"12,5", "2", "1"}));
        QCOMPARE(column(grid, 1), QStringList({"Stol", "Bord", "Lampa"}));
        QCOMPARE(grid.rowData(2), QVariant(42));
        QCOMPARE(grid.rowData(1), QVariant());
        QCOMPARE(grid.row(), 2); // the cursor keeps its row number
        grid.setCol(2);
        QCOMPARE(grid.cellBackColor(), QColor(Qt::red));

        // The description column under a string order; an unknown code sorts
        // nothing.
        grid.setCol(1);
        QVERIFY(grid.sort(FlexGrid::flexSortStringNoCaseAscending));
        QCOMPARE(column(grid, 1), QStringList({"Bord", "Lampa", "Stol"}));
        QVERIFY(!grid.sort(FlexGrid::flexSortNone));
        QVERIFY(!grid.sort(9));
        QCOMPARE(column(grid, 1), QStringList({"Bord", "Lampa", "Stol"}));
    }

    void addAndRemoveRows()
    {
        FlexGrid grid;
        grid.setFormatString("Objektnr|Beskrivning|Pris");
        grid.setRows(1);

        QVERIFY(grid.addItem("1\tStol"));              // fewer cells: the rest stay empty
        QVERIFY(grid.addItem("2\tBord\t250\textra"));  // more cells: the extra is dropped
        QVERIFY(grid.addItem("\t\t75"));               // empty cells keep their places
        QVERIFY(grid.addItem(QStringList{"4", "Tab\there", "10"}));
        QVERIFY(grid.addItem("0,5\tFörst", 1));        // before data row 1
        QCOMPARE(column(grid, 0), QStringList({"0,5", "1", "2", "", "4"}));
        QCOMPARE(column(grid, 1), QStringList({"Först", "Stol", "Bord", "", "Tab\there"}));
        QCOMPARE(column(grid, 2), QStringList({"", "", "250", "75", "10"}));
        QVERIFY(!grid.addItem("x", 0));
        QVERIFY(!grid.addItem("x", grid.rows() + 1));
        QVERIFY(grid.addItem("6", grid.rows()));       // rows() is the end
        QCOMPARE(grid.rows(), 7);

        QVERIFY(grid.removeItem(2));
        QCOMPARE(column(grid, 0), QStringList({"0,5", "2", "", "4", "6"}));
        QVERIFY(!grid.removeItem(0));
        QVERIFY(!grid.removeItem(grid.rows()));
        // The last data row can go too: only the header remains.
        while (grid.rows() > 1)
            QVERIFY(grid.removeItem(1));
        QCOMPARE(grid.textMatrix(0, 1), QString("Beskrivning"));
        QCOMPARE(grid.row(), 0);
    }

    void bidPanelFill()
    {
        // Bids inserted under the header, then sorted on the bid, highest
        // first: row 1 is current and holds the highest bid.
        FlexGrid grid;
        grid.clear();
        grid.setFormatString("Kundnr | Bud | Bevakning");
        grid.setRows(1);
        grid.addItem("17\t500", 1);
        grid.addItem("22\t1 200", 1);
        grid.addItem("5\t950", 1);
        grid.setCol(1);
        QVERIFY(grid.sort(FlexGrid::flexSortNumericDescending));
        QCOMPARE(column(grid, 0), QStringList({"22", "5", "17"}));
        QCOMPARE(grid.row(), 1);
        QCOMPARE(grid.textMatrix(grid.row(), 0), QString("22"));
    }

    void clearEmptiesCellsOnly()
    {
        FlexGrid grid;
        grid.setFormatString("Objektnr|Pris");
        grid.setRows(3);
        grid.setTextMatrix(1, 0, "1");
        grid.setTextMatrix(2, 1, "100");
        grid.setRow(2);
        grid.setCol(1);
        grid.setCellBackColor(Qt::red);
        grid.setRowData(2, "x");

        grid.clear();
        QCOMPARE(grid.rows(), 3);
        QCOMPARE(grid.cols(), 2);
        QCOMPARE(grid.textMatrix(0, 0), QString());
        QCOMPARE(grid.textMatrix(1, 0), QString());
        QCOMPARE(grid.textMatrix(2, 1), QString());
        QCOMPARE(grid.cellBackColor(), QColor(Qt::white));
        QCOMPARE(grid.rowData(2), QVariant());
        QCOMPARE(grid.horizontalHeaderItem(1)->text(), QString()); // no column numbers shown

        // Emptying a payment list: clear, then remove row 1 while three rows
        // or more remain, leaving the header and one empty row.
        grid.setRows(5);
        grid.clear();
        while (grid.rows() >= 3)
            grid.removeItem(1);
        QCOMPARE(grid.rows(), 2);
    }

    void findRowByText()
    {
        FlexGrid grid;
        grid.setFormatString("Objektnr|Köparenr");
        fillColumn(grid, {"12", "12,1", "7", "12,1"});
        QCOMPARE(grid.findRow("12,1"), 2);
        QCOMPARE(grid.findRow("12,1", 0, 3), 4);
        QCOMPARE(grid.findRow("12.1"), -1);
        QCOMPARE(grid.findRow("Objektnr"), -1); // the header is not a data row
        QCOMPARE(grid.findRow("", 1), 1);
        QCOMPARE(grid.findRow("7", 2), -1);
    }

    // A grid keeping a lookup of its number column answers findRow exactly as
    // a grid reading every row does, through every kind of change: cells
    // rewritten (also to and from empty), rows added at the end and in the
    // middle, removed, sorted, the grid grown, cut and cleared. Keys repeat,
    // so the first row at or after the start is what counts.
    void rowLookupAnswersAsTheScan()
    {
        FlexGrid kept;
        FlexGrid plain;
        for (FlexGrid *grid : {&kept, &plain}) {
            grid->setFormatString("Objektnr|Text");
            grid->setRows(1);
        }
        QRandomGenerator random(7);
        auto key = [&random] { return random.bounded(8) == 0 ? QString() : QString::number(random.bounded(40)); };
        for (int i = 0; i < 60; ++i) {
            const QString cells = key() + QStringLiteral("\tx");
            kept.addItem(cells);
            plain.addItem(cells);
        }
        QVERIFY(kept.keepRowLookup(0));
        QVERIFY(!kept.keepRowLookup(2));

        for (int step = 0; step < 400; ++step) {
            const int rows = plain.rows();
            const int op = int(random.bounded(20));
            if (op < 7 && rows > 1) {
                const int row = 1 + int(random.bounded(rows - 1));
                const QString text = key();
                kept.setTextMatrix(row, 0, text);
                plain.setTextMatrix(row, 0, text);
            } else if (op < 10 && rows > 1) {
                const int row = 1 + int(random.bounded(rows - 1));
                const QString text = key();
                kept.setRowTexts(row, {text, u"w"});
                plain.setRowTexts(row, {text, u"w"});
            } else if (op < 13) {
                const QString cells = key() + QStringLiteral("\ty");
                kept.addItem(cells);
                plain.addItem(cells);
            } else if (op < 15 && rows > 1) {
                const int at = 1 + int(random.bounded(rows - 1));
                const QString cells = key() + QStringLiteral("\tz");
                kept.addItem(cells, at);
                plain.addItem(cells, at);
            } else if (op < 17 && rows > 2) {
                const int row = 1 + int(random.bounded(rows - 1));
                kept.removeItem(row);
                plain.removeItem(row);
            } else if (op == 17) {
                for (FlexGrid *grid : {&kept, &plain}) {
                    grid->setCol(0);
                    grid->sort(FlexGrid::flexSortGenericDescending);
                }
            } else if (op == 18) {
                const int to = std::max(2, rows + int(random.bounded(11)) - 5);
                kept.setRows(to);
                plain.setRows(to);
            } else if (step % 100 == 99) {
                kept.clear();
                plain.clear();
            }
            QCOMPARE(kept.rows(), plain.rows());
            for (int probe = 0; probe < 40; ++probe) {
                const QString text = probe == 0 ? QString() : QString::number(probe - 1);
                const int from = int(random.bounded(plain.rows() + 1));
                QCOMPARE(kept.findRow(text, 0, from), plain.findRow(text, 0, from));
                QCOMPARE(kept.findRow(text), plain.findRow(text));
            }
        }
    }
};

QTEST_MAIN(FlexGridTest)
#include "test_flexgrid.moc"
