// The seven-column model of running applications: displayed values, tool
// tips, alignment, headers and the row bounds of insertion and removal.
#include "../common/isolatedhome.h"
#include "applicationrow.h"
#include "exe-monitor/connectionsmodel.h"

#include <QtTest>

// Builds small ConnectionsModel instances and checks what a view would read from them and which
// row changes they accept. One case fills a single row through addApplication, setWindows and
// setName, then reads every column back by role. The two bounds cases are table driven: a _data
// slot lists start row, count and expected outcome, and its partner runs each line on a fresh
// model. They reach into m_Rows directly, so renaming that list or its fields breaks them.
class TestConnectionsModel : public QObject
{
    Q_OBJECT

private slots:
    void displayedRow();
    void insertBounds_data();
    void insertBounds();
    void removeBounds_data();
    void removeBounds();
};

void TestConnectionsModel::displayedRow()
{
    ConnectionsModel model;
    ConnectionsModel::Row row;
    row.id = 12;
    row.name = QStringLiteral("Orders");
    row.type = QStringLiteral("direct");
    row.rendering = QStringLiteral("native");
    model.addApplication(row);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 7);
    // addApplication has stamped the row: the Row passed in had no date.
    QVERIFY(model.m_Rows.first().date.isValid());
    model.setWindows(12, {QStringLiteral("Orders"), QStringLiteral("Customers")});
    // The stamp is overwritten with a fixed time so that the date column can be compared as text.
    model.m_Rows.first().date = QDateTime(QDate(2025, 3, 5), QTime(14, 7, 9));
    // Renaming changes column 0 only; the tool tip below still shows the window list with
    // "Orders".
    model.setName(12, QStringLiteral("Orders 2"));

    const QVariantList shown{QStringLiteral("Orders 2"),
                             12,
                             QStringLiteral("direct"),
                             QStringLiteral("native"),
                             QString(),
                             QString(),
                             QStringLiteral("2025/03/05 14:07:09")};
    for (int column = 0; column < 7; ++column) {
        const QModelIndex index = model.index(0, column);
        QCOMPARE(model.data(index), shown.at(column));
        QCOMPARE(model.data(index, Qt::ToolTipRole).toString(),
                 QStringLiteral("Window(s):Orders-Customers"));
        const QVariant alignment = model.data(index, Qt::TextAlignmentRole);
        // 132 is 0x84, Qt::AlignCenter. Columns 1 to 5 are centred, while name and date leave the
        // alignment to the view.
        if (column >= 1 && column <= 5)
            QCOMPARE(alignment.toInt(), 132);
        else
            QVERIFY(!alignment.isValid());
        QVERIFY(!model.data(index, Qt::EditRole).isValid());
    }
    // The id stays a number, so a sort on it puts 9 before 12, which text would not.
    QCOMPARE(model.data(model.index(0, 1)).typeId(), QMetaType::Int);

    const QStringList headers{"Name",        "Id",        "Type", "Rendering",
                              "WPK Version", "WPK Theme", "Date"};
    for (int section = 0; section < 7; ++section)
        QCOMPARE(model.headerData(section, Qt::Horizontal).toString(), headers.at(section));
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());

    QVERIFY(model.containsConnection(12));
    QVERIFY(!model.containsConnection(13));
}

void TestConnectionsModel::insertBounds_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("done");
    // With two rows present, row 2 equals the row count and appends; row 3 would leave a gap and
    // is refused.
    QTest::newRow("append") << 2 << 1 << true;
    QTest::newRow("front, two") << 0 << 2 << true;
    QTest::newRow("past the end") << 3 << 1 << false;
    QTest::newRow("negative row") << -1 << 1 << false;
    QTest::newRow("no rows") << 0 << 0 << false;
}

void TestConnectionsModel::insertBounds()
{
    QFETCH(int, row);
    QFETCH(int, count);
    QFETCH(bool, done);
    ConnectionsModel model;
    model.addApplication(applicationRow(1));
    model.addApplication(applicationRow(2));
    QCOMPARE(model.insertRows(row, count), done);
    // A refused insertion leaves both rows alone; "front, two" gives 2 + 2 = 4.
    QCOMPARE(model.rowCount(), done ? 2 + count : 2);
    if (done) {
        // Inserted rows are blank, with id 0 and no date, unlike those from addApplication.
        QCOMPARE(model.m_Rows.at(row).id, 0);
        QVERIFY(!model.m_Rows.at(row).date.isValid());
    }
}

void TestConnectionsModel::removeBounds_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("left");
    QTest::newRow("middle") << 1 << 1 << QList<int>{1, 3};
    QTest::newRow("last two") << 1 << 2 << QList<int>{1};
    QTest::newRow("count 0") << 1 << 0 << QList<int>{1, 2, 3};
    // Row 2 exists but 2 + 2 passes the end at 3, so nothing is removed, not even the last row.
    QTest::newRow("beyond the end") << 2 << 2 << QList<int>{1, 2, 3};
    QTest::newRow("row count") << 3 << 1 << QList<int>{1, 2, 3};
    QTest::newRow("negative") << -1 << 1 << QList<int>{1, 2, 3};
}

void TestConnectionsModel::removeBounds()
{
    QFETCH(int, row);
    QFETCH(int, count);
    QFETCH(QList<int>, left);
    ConnectionsModel model;
    for (int id : {1, 2, 3})
        model.addApplication(applicationRow(id));
    // The expected result follows from the ids left: all three remaining means the call must have
    // returned false.
    QCOMPARE(model.removeRows(row, count), left.size() != 3);
    QList<int> ids;
    for (const ConnectionsModel::Row &r : std::as_const(model.m_Rows))
        ids.append(r.id);
    QCOMPARE(ids, left);
}

MOX_TEST_GUILESS_MAIN(TestConnectionsModel)

#include "tst_connectionsmodel.moc"
