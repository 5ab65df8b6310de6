// Cell controllers on a real table view: the table edit fills the cell's
// item (text, mask, alignment, colours), holds a value until the row has an
// item and tells the model only of items that changed; check-box columns
// get check-box cells; a clean-up result of the image cache leaves the
// cell's picture alone; a TextEdit cell writes its item when the focus
// leaves it.
#include "../../common/isolatedhome.h"
#include "../fields/fieldapp.h"
#include "../fields/viewstrategy.h"
#include "../recordingnode.h"
#include "common/wttfsvgrenderer.h"
#include "view/core/auivocabulary.h"
#include "view/fields/fcheckbox.h"
#include "view/fields/ftableedit.h"
#include "view/fields/ftextedit.h"
#include "view/styles/pixmapfactory.h"
#include "view/tables/tableprivate.h"
#include "view/widget/wtablemodel.h"
#include "view/widget/wtextedit.h"
#include "view/widget/wtexteditwithsearch.h"

#include <QApplication>
#include <QBuffer>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableView>

namespace {

// The ids are a contract with the tests: 20 is the table, 21 its one column, 23 the value list.
// The decoration passed in has to use id 22, because cellController() looks it up there, and the
// values start at 24.
QByteArray table(const QByteArray &tableAttributes, const QByteArray &column,
                 const QByteArray &decoration, const QByteArray &values)
{
    return "{Table 20 {" + tableAttributes + "} {{TableColumn 21 {{colName \"x\"}" + column +
           "} {" + decoration + "{ValueList 23 {} {" + values + "}}}}}}";
}

// The text goes between the quotes unescaped, so pass plain words here. Text with a line break, as
// in alignment(), is given to the cell through updateAttribute() instead.
QByteArray value(int id, const QByteArray &text)
{
    return "{Value " + QByteArray::number(id) + " {{value \"" + text + "\"}} {}}";
}

// Builds the cell for one Value from the column's decoration, so the decoration's kind decides the
// controller's class. Returns null if node valueId is no FormElement or node 22 is no Decoration.
FWidget *cellController(FieldApp &app, ViewStrategy &strategy, int valueId)
{
    auto *element = dynamic_cast<FormElement *>(app.node(valueId).get());
    auto *decoration = dynamic_cast<Decoration *>(app.node(22).get());
    if (!element || !decoration)
        return nullptr;
    FWidget *controller =
        decoration->createCellController(Shared<FormElement>(element), &strategy, 0);
    // Ties the Value node to its cell. imageFontGlyphReachesTheCell() depends on this: it hands
    // the image to node 24 and expects it in the cell's item.
    element->setController(controller);
    return controller;
}

// PNG is lossless, so a test can compare a decoded pixel with the exact colour passed in.
QByteArray pngBytes(QColor color)
{
    QImage image(4, 4, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels; the fill gives all sixteen the same colour.
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A buffer has no file suffix to tell the format from, so it is named here.
    image.save(&buffer, "PNG");
    return bytes;
}

const QByteArray svgDocument = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" "
                               "height=\"4\"><rect width=\"4\" height=\"4\"/></svg>";

// Hands the image factory's results to a cell, as the cell's Value node does.
class CellImageReceiver : public RecordingNode
{
public:
    // The node gets an empty parent and id 90, clear of the ids 20 to 25 that the table trees use.
    CellImageReceiver(View *view, FTableEdit *cell)
        : RecordingNode(view, NodePointer(), 90, aui::tag::Image)
        , m_cell(cell)
    {}
    // Reports true whatever the cell did with the picture; the test judges the result by the
    // cell's item instead.
    bool setPixmap(const QPixmap &pixmap, const QString &name, bool apply, pixmapType type) override
    {
        m_cell->setPixmap(pixmap, name, apply, type);
        return true;
    }
    void setSVG(const QByteArray &data, const QString &name, bool apply, pixmapType type) override
    {
        m_cell->setSVG(data, name, apply, type);
    }

private:
    // Borrowed, not owned: the cell has to be alive whenever the factory delivers to this node.
    FTableEdit *m_cell;
};

} // namespace

// Each test builds its own tree, then a strategy from table node 20, then the cell, so no state
// passes between tests. For the table edits a batch is one or more updateAttribute() calls closed
// by afterUpdateDone(), and the item is checked after that closing call.
class TestTableCells : public QObject
{
    Q_OBJECT

private slots:
    void valueHeldUntilRowHasItem();
    void passwordCellShowsOnlyMask();
    void alignment_data();
    void alignment();
    void onlyChangedItemsNotify();
    void propertiesWithoutItem();
    void checkBoxColumnGetsCheckBoxCells();
    void cleanupDeliveryKeepsCellImage();
    void imageFontGlyphReachesTheCell_data();
    void imageFontGlyphReachesTheCell();
    void textEditCellWritesItemOnFocusOut();
    void destroyedTextEditFrameKeepsItsLastEventsFromTheCell();
};

// The table has two rows but a buffer of one, so row 0 has an item and row 1, the place of Value
// 25, has none. The cell must keep the value and report it as pending rather than drop it.
void TestTableCells::valueHeldUntilRowHasItem()
{
    FieldApp app(table("{size \"2\"}{bufferSize \"1\"}{offset \"0\"}", QByteArray(),
                       "{Edit 22 {} {}}", value(24, "a") + value(25, "b")));
    ViewStrategy strategy(app.node(20));
    auto *cell = qobject_cast<FTableEdit *>(cellController(app, strategy, 25));
    QVERIFY(cell);
    cell->updateAttribute(aui::attr::value, QStringLiteral("held"));
    cell->afterUpdateDone();
    QVERIFY(cell->valuePending());
    // Without an item the id reads -1; once row 1 exists the same property gives 25.
    QCOMPARE(cell->property("valueId").toInt(), -1);
    // The buffer grows: the next batch finds the item and shows the value.
    app.order("{un 20 {{bufferSize \"2\"}}}");
    strategy.model()->setRowCount(2);
    // No value is sent again before this second call, so the "held" found below can come only from
    // what the cell kept.
    cell->afterUpdateDone();
    QVERIFY(!cell->valuePending());
    QCOMPARE(cell->property("text").toString(), QStringLiteral("held"));
    QCOMPARE(cell->property("row").toInt(), 1);
    QCOMPARE(cell->property("valueId").toInt(), 25);
    QCOMPARE(strategy.model()->data(strategy.model()->index(1, 0), Qt::DisplayRole).toString(),
             QStringLiteral("held"));
}

// The mask is for display only: the text becomes mask characters while the item's lastValue keeps
// what was sent.
void TestTableCells::passwordCellShowsOnlyMask()
{
    FieldApp app(table("{size \"1\"}{bufferSize \"1\"}", QByteArray(),
                       "{Edit 22 {{isPassword \"1\"}} {}}", value(24, "abc")));
    ViewStrategy strategy(app.node(20));
    FWidget *cell = cellController(app, strategy, 24);
    cell->updateAttribute(aui::attr::value, QStringLiteral("secret"));
    cell->afterUpdateDone();
    // The mask character depends on the style, so it is asked from the view's own style instead of
    // being written here as a constant.
    const QChar mask(strategy.view->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter,
                                                       nullptr, strategy.view));
    // "secret" has six characters, so six mask characters are expected, and the width below is 6
    // as well.
    QCOMPARE(cell->property("text").toString(), QString(6, mask));
    WTableItem *item = strategy.model()->item(0, 0);
    QCOMPARE(item->lastValue, QStringLiteral("secret"));
    QCOMPARE(cell->property("ucWidth").toInt(), 6);
}

// The expected value is the whole flag combination as a number. For example, left with vertical
// centre is 1 + 128 = 129, and left with top is 1 + 32 = 33, so one flag too many or too few fails
// the row.
void TestTableCells::alignment_data()
{
    QTest::addColumn<QByteArray>("column");
    QTest::addColumn<QByteArray>("decoration");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");

    QTest::newRow("one line") << QByteArray() << QByteArray("{Edit 22 {} {}}") << "x"
                              << int(Qt::AlignLeft | Qt::AlignVCenter);
    QTest::newRow("multi-line: top") << QByteArray() << QByteArray("{Edit 22 {} {}}") << "x\ny"
                                     << int(Qt::AlignLeft | Qt::AlignTop);
    QTest::newRow("numAlign: right")
        << QByteArray("{numAlign \"1\"}") << QByteArray("{Edit 22 {} {}}") << "1"
        << int(Qt::AlignRight | Qt::AlignVCenter);
    // Same column attribute and text as the row before; just the decoration differs, which shows
    // that numAlign does not move a ComboBox to the right.
    QTest::newRow("numAlign on a ComboBox stays left")
        << QByteArray("{numAlign \"1\"}") << QByteArray("{ComboBox 22 {} {}}") << "1"
        << int(Qt::AlignLeft | Qt::AlignVCenter);
    // Qt::AlignCenter already includes the vertical centre flag, and AlignTop is added to it: 132
    // + 32 = 164. Both vertical flags are therefore expected together, unlike in the left-aligned
    // multi-line row.
    QTest::newRow("justify center, multi-line")
        << QByteArray() << QByteArray("{Edit 22 {{justify \"center\"}} {}}") << "a\nb"
        << int(Qt::AlignCenter | Qt::AlignTop);
}

void TestTableCells::alignment()
{
    QFETCH(QByteArray, column);
    QFETCH(QByteArray, decoration);
    QFETCH(QString, text);
    QFETCH(int, alignment);
    FieldApp app(table("{size \"1\"}{bufferSize \"1\"}", column, decoration, value(24, "")));
    ViewStrategy strategy(app.node(20));
    FWidget *cell = cellController(app, strategy, 24);
    cell->updateAttribute(aui::attr::value, text);
    // Sent to the cell in every data row, yet "one line" still expects left. The attribute on the
    // cell alone must not align it right; the column has to carry numAlign too.
    cell->updateAttribute(aui::attr::numAlign, QStringLiteral("1"));
    cell->afterUpdateDone();
    QCOMPARE(cell->property("alignment").toInt(), alignment);
}

// Both cells are filled once before the spy exists, so the signals of that first fill are not
// counted.
void TestTableCells::onlyChangedItemsNotify()
{
    FieldApp app(table("{size \"2\"}{bufferSize \"2\"}", QByteArray(), "{Edit 22 {} {}}",
                       value(24, "a") + value(25, "b")));
    ViewStrategy strategy(app.node(20));
    FWidget *first = cellController(app, strategy, 24);
    FWidget *second = cellController(app, strategy, 25);
    first->updateAttribute(aui::attr::value, QStringLiteral("a"));
    first->afterUpdateDone();
    second->updateAttribute(aui::attr::value, QStringLiteral("b"));
    second->afterUpdateDone();
    QSignalSpy changed(strategy.model(), &QAbstractItemModel::dataChanged);
    // The same values again: nothing to tell.
    first->updateAttribute(aui::attr::value, QStringLiteral("a"));
    first->afterUpdateDone();
    second->updateAttribute(aui::attr::value, QStringLiteral("b"));
    second->afterUpdateDone();
    QCOMPARE(changed.size(), 0);
    second->updateAttribute(aui::attr::value, QStringLiteral("c"));
    second->afterUpdateDone();
    QCOMPARE(changed.size(), 1);
    // The signal carries the top left and bottom right index. Both being row 1, column 0 means
    // that exactly the changed cell was announced, not the row above it or a wider range.
    QCOMPARE(changed.first().at(0).toModelIndex(), strategy.model()->index(1, 0));
    QCOMPARE(changed.first().at(1).toModelIndex(), strategy.model()->index(1, 0));
}

// A buffer of 0 leaves even row 0 without an item, so every property read here has to answer with
// its fallback instead of reaching into an item.
void TestTableCells::propertiesWithoutItem()
{
    FieldApp app(
        table("{size \"2\"}{bufferSize \"0\"}", QByteArray(), "{Edit 22 {} {}}", value(24, "a")));
    ViewStrategy strategy(app.node(20));
    FWidget *cell = cellController(app, strategy, 24);
    // QObject::property() gives an invalid variant for an unknown name, and that converts to 0. A
    // result of -1 therefore comes from the property itself.
    QCOMPARE(cell->property("paintCount").toInt(), -1);
    QCOMPARE(cell->property("valueId").toInt(), -1);
    QCOMPARE(cell->property("x").toInt(), 0);
    QCOMPARE(cell->property("lastPaintedWidth").toInt(), -1);
    QCOMPARE(cell->property("text").toString(), QString());
    QCOMPARE(cell->objectName().endsWith(QLatin1String("_TableItem")), true);
}

void TestTableCells::checkBoxColumnGetsCheckBoxCells()
{
    FieldApp app(table("{size \"1\"}{bufferSize \"1\"}", QByteArray(),
                       "{CheckBox 22 {{valueChecked \"Y\"}{valueUnchecked \"N\"}} {}}",
                       value(24, "Y")));
    ViewStrategy strategy(app.node(20));
    // The same createCellController() call that makes an FTableEdit for an Edit must make an
    // FCheckBox for a CheckBox decoration.
    auto *cell = qobject_cast<FCheckBox *>(cellController(app, strategy, 24));
    QVERIFY(cell);
    QVERIFY(cell->objectName().endsWith(QLatin1String("_CheckBoxItem")));
    cell->updateAttribute(aui::attr::value, QStringLiteral("Y"));
    // The numbers match Qt::CheckState: valueChecked "Y" gives 2, valueUnchecked "N" gives 0, and
    // a text that is neither, such as "?", gives 1, partially checked.
    QCOMPARE(cell->property("toggleState").toInt(), 2);
    cell->updateAttribute(aui::attr::value, QStringLiteral("N"));
    QCOMPARE(cell->property("toggleState").toInt(), 0);
    cell->updateAttribute(aui::attr::value, QStringLiteral("?"));
    QCOMPARE(cell->property("toggleState").toInt(), 1);
    // No afterUpdateDone() is called in this test: the model already answers with the new state
    // after updateAttribute() alone.
    QCOMPARE(strategy.model()->data(strategy.model()->index(0, 0), Qt::CheckStateRole).toInt(), 1);
}

// The transfer confirmed the cached copy the cell already shows: under test
// automation the factory still delivers it, and the cell keeps its picture
// while its description follows the delivery.
void TestTableCells::cleanupDeliveryKeepsCellImage()
{
    View::setQaFlag(true);
    // The flag is static and would outlast this test. QVERIFY and QCOMPARE return from the
    // function on failure, so the reset sits in a guard rather than on the last line.
    const auto restore = qScopeGuard([] { View::setQaFlag(false); });
    FieldApp app(
        table("{size \"1\"}{bufferSize \"1\"}", QByteArray(), "{Edit 22 {} {}}", value(24, "a")));
    ViewStrategy strategy(app.node(20));
    auto *cell = qobject_cast<FTableEdit *>(cellController(app, strategy, 24));
    QVERIFY(cell);
    app.view()->setQaChecks(true);
    PixMapFactory *factory = app.view()->pixMapFactory();
    const NodePointer receiver(new CellImageReceiver(app.view(), cell));
    factory->requestPixmap(receiver, QStringLiteral("pic.png"), false, false);
    QPixmap red(4, 4);
    red.fill(Qt::red);
    // Stands for the cached copy on display. It is red and the later deliveries are blue, so one
    // pixel tells which picture the item holds.
    cell->setPixmap(red, QStringLiteral("pic.png"), false, Node::PIXMAPTYPEFOUND);
    WTableItem *item = strategy.model()->item(0, 0);
    QVERIFY(item);
    QCOMPARE(item->pixmap.toImage().pixelColor(1, 1), QColor(Qt::red));

    receiver->flags().imageChanged = true;
    PixMapData request;
    request.node = receiver;
    request.path = QStringLiteral("pic.png");
    request.cacheInfo = PixMapData::CLEANUP;
    factory->updatePixmap_slot(request, pngBytes(Qt::blue));
    QCOMPARE(item->pixmap.toImage().pixelColor(1, 1), QColor(Qt::red));
    // Proves that the delivery did arrive: the description now says CLEANUP although the pixel
    // above is still red. Without this check a lost delivery would pass as a kept picture.
    QVERIFY2(item->pixMapData.contains(QLatin1String("\"cacheInfo\":\"CLEANUP\"")),
             qPrintable(item->pixMapData));
    // The same clean-up request with SVG data: the item must get neither a renderer nor the hasSvg
    // flag.
    factory->updateSVG_slot(request, svgDocument);
    QVERIFY(!item->svgRenderer);
    QVERIFY(!item->testFlag(WTableItem::hasSvg));
    QVERIFY(!factory->withholdsImages());

    // A result that is not a clean-up is shown.
    request.cacheInfo = PixMapData::NONE;
    // The counterpart to the first half: the cacheInfo of the request is the one field changed,
    // and now the blue picture replaces the red one and the SVG below gets its renderer.
    factory->updatePixmap_slot(request, pngBytes(Qt::blue));
    QCOMPARE(item->pixmap.toImage().pixelColor(1, 1), QColor(Qt::blue));
    QVERIFY(item->pixMapData.contains(QLatin1String("\"cacheInfo\":\"NONE\"")));
    factory->updateSVG_slot(request, svgDocument);
    QVERIFY(item->svgRenderer);
}

// An image-font image ("font:...") reaches an Edit's or Label's cell through
// its Value as the factory delivers it.
void TestTableCells::imageFontGlyphReachesTheCell_data()
{
    QTest::addColumn<QByteArray>("decoration");
    QTest::newRow("Edit") << QByteArray("{Edit 22 {} {}}");
    QTest::newRow("Label") << QByteArray("{Label 22 {} {}}");
}

void TestTableCells::imageFontGlyphReachesTheCell()
{
    QFETCH(QByteArray, decoration);
    FieldApp app(table("{size \"1\"}{bufferSize \"1\"}", QByteArray(), decoration, value(24, "a")));
    ViewStrategy strategy(app.node(20));
    FWidget *cell = cellController(app, strategy, 24);
    // Edit and Label share one cell class, so both data rows must pass this cast.
    QVERIFY(qobject_cast<FTableEdit *>(cell));
    cell->afterUpdateDone();
    WTableItem *item = strategy.model()->item(0, 0);
    QVERIFY(item);
    // The starting point: no renderer yet, so the one found below was brought by the call on the
    // Value node.
    QVERIFY(!item->svgRenderer);
    app.node(24)->setSVGByFile(QStringLiteral("Value:24: "),
                               QStringLiteral("FontAwesome:f017:#ff0000:Regular"), false,
                               Node::PIXMAPTYPETTF);
    // The cast gives null for a plain QSvgRenderer, so this tells a font glyph from an ordinary
    // SVG. The item marks the difference too, with imageFontSvg set beside hasSvg.
    QVERIFY(qobject_cast<WTTFSvgRenderer *>(item->svgRenderer));
    QVERIFY(item->testFlag(WTableItem::hasSvg));
    QVERIFY(item->testFlag(WTableItem::imageFontSvg));
    QCOMPARE(item->imageName, QStringLiteral("FontAwesome:f017:#ff0000:Regular"));
}

// The cell's item takes the editor's text when the focus moves on, and the
// model hears of it once; after the window was deactivated, the focus
// leaving with the window writes nothing.
void TestTableCells::textEditCellWritesItemOnFocusOut()
{
    FieldApp app(table("{size \"1\"}{bufferSize \"1\"}", QByteArray(), "{TextEdit 22 {} {}}",
                       value(24, "old")));
    ViewStrategy strategy(app.node(20));
    auto *element = dynamic_cast<FormElement *>(app.node(24).get());
    auto *decoration = dynamic_cast<Decoration *>(app.node(22).get());
    QVERIFY(element && decoration && element->isArrayCell());
    // Declared after the app and the strategy, so it is destroyed before them: the widgets under
    // it go while the table's model still exists.
    QWidget host;
    // Unlike cellController(), this makes a field with a real editor widget under the host. The
    // call takes no strategy, so setTableStrategy() has to link the cell to the model before the
    // focus moves.
    auto *cell = qobject_cast<FTextEdit *>(
        decoration->createFieldController(Shared<FormElement>(element), &host));
    QVERIFY(cell);
    cell->setTableStrategy(&strategy);
    element->setController(cell);
    // A second widget in the same window that can take the focus, so the editor loses it without
    // the window being left.
    auto *other = new QLineEdit(&host);
    other->move(0, 200);
    host.resize(300, 260);
    host.show();
    QApplication::setActiveWindow(&host);
    // A widget has the keyboard focus only in the active window, so the focus checks below would
    // fail without this wait.
    QVERIFY(QTest::qWaitForWindowActive(&host));
    WTextEdit *editor = cell->editor();
    WTableItem *item = strategy.model()->item(0, 0);
    QVERIFY(item);

    editor->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(editor->hasFocus());
    editor->setPlainText(QStringLiteral("first line\nsecond"));
    // Created after the text is set, so the one signal expected below belongs to the focus
    // leaving.
    QSignalSpy changed(strategy.model(), &QAbstractItemModel::dataChanged);
    other->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!editor->hasFocus());
    QCOMPARE(item->text, QStringLiteral("first line\nsecond"));
    QCOMPARE(strategy.model()->data(strategy.model()->index(0, 0), Qt::DisplayRole).toString(),
             QStringLiteral("first line\nsecond"));
    QCOMPARE(changed.size(), 1);

    editor->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(editor->hasFocus());
    QEvent deactivate(QEvent::WindowDeactivate);
    // Sent straight to the editor while the host stays active. The focus can then still move to
    // the other widget, and the item must keep its earlier text.
    QApplication::sendEvent(editor, &deactivate);
    editor->setPlainText(QStringLiteral("typed after leaving"));
    other->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!editor->hasFocus());
    QCOMPARE(item->text, QStringLiteral("first line\nsecond"));
}

// The editor dies after its frame: the focus it loses then must not reach
// the cell through a frame that is half gone.
void TestTableCells::destroyedTextEditFrameKeepsItsLastEventsFromTheCell()
{
    FieldApp app(table("{size \"1\"}{bufferSize \"1\"}", QByteArray(), "{TextEdit 22 {} {}}",
                       value(24, "old")));
    ViewStrategy strategy(app.node(20));
    auto *element = dynamic_cast<FormElement *>(app.node(24).get());
    auto *decoration = dynamic_cast<Decoration *>(app.node(22).get());
    QVERIFY(element && decoration);
    QWidget host;
    auto *cell = qobject_cast<FTextEdit *>(
        decoration->createFieldController(Shared<FormElement>(element), &host));
    QVERIFY(cell);
    cell->setTableStrategy(&strategy);
    element->setController(cell);
    host.resize(300, 260);
    host.show();
    QApplication::setActiveWindow(&host);
    QVERIFY(QTest::qWaitForWindowActive(&host));
    WTextEdit *editor = cell->editor();
    editor->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(editor->hasFocus());
    // Makes the editor differ from the item, so that a write caused by the lost focus would show
    // up in the comparison at the end.
    editor->setPlainText(QStringLiteral("typed"));
    WTableItem *item = strategy.model()->item(0, 0);
    QVERIFY(item);
    const QString before = item->text;
    QSignalSpy changed(strategy.model(), &QAbstractItemModel::dataChanged);

    // The editor pointer must not be used after this. The item belongs to the model, not to the
    // frame, so it can still be read.
    delete cell->frame();
    QCOMPARE(changed.size(), 0);
    QCOMPARE(item->text, before);
}

// The test class with Q_OBJECT is defined in this source file, so moc's output is included after
// it; without that the class's meta-object would be undefined at link time.
MOX_TEST_MAIN(TestTableCells)
#include "tst_tablecells.moc"
