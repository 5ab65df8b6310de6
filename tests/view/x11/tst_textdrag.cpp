// A TextEdit or Edit field that the runtime removes while a drag from it
// runs: the drag runs its own event loop inside the editor's mouse handler,
// so the editor (and a text edit's frame) lives until that loop has
// returned, then goes. The drag needs a platform that runs the loop, so a
// virtual X server.
#include "../../common/isolatedhome.h"
#include "../fields/fieldapp.h"
#include "view/ftextedit.h"
#include "view/widget/wlineedit.h"
#include "view/widget/wtextedit.h"
#include "view/widget/wtexteditwithsearch.h"

#include <QApplication>
#include <QDrag>
#include <QMouseEvent>
#include <QtTest>

class TestTextDrag : public QObject
{
    Q_OBJECT

private slots:
    void removedWhileDragRuns_data();
    void removedWhileDragRuns();
    void lineEditRemovedWhileDragRuns_data();
    void lineEditRemovedWhileDragRuns();
};

void TestTextDrag::removedWhileDragRuns_data()
{
    QTest::addColumn<QByteArray>("removal");
    QTest::newRow("the field") << QByteArray("{rn 4}");
    QTest::newRow("its grid") << QByteArray("{rn 3}");
}

void TestTextDrag::removedWhileDragRuns()
{
    QFETCH(QByteArray, removal);
    FieldApp app("{FormField 4 {{colName \"c\"}{active \"1\"}{dialogType \"Input\"}"
                 "{value \"words to drag away\"}} {{TextEdit 5 {} {}}}}",
                 "{focus \"4\"}");
    auto *own = qobject_cast<FTextEdit *>(app.controller(4));
    QVERIFY(own);
    QPointer<WTextEdit> editor = own->editor();
    QPointer<WTextEditWithSearch> frame = own->frame();
    QVERIFY(editor && frame);
    QTRY_VERIFY(editor->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(editor->window()));
    editor->selectAll();
    QTextCursor inside(editor->document());
    inside.setPosition(3);
    const QPoint start = editor->cursorRect(inside).center();

    QWidget *viewport = editor->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, start);
    bool dragRan = false;
    bool keptDuringDrag = false;
    // Runs inside the drag's event loop.
    QTimer::singleShot(0, this, [&] {
        dragRan = editor && editor->hasDragActive();
        app.order(removal);
        keptDuringDrag = !app.node(4) && editor && frame && !frame->isVisible();
        QDrag::cancel();
    });
    const QPoint away = start + QPoint(QApplication::startDragDistance() * 4, 0);
    QMouseEvent move(QEvent::MouseMove, away, viewport->mapToGlobal(away), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);

    QVERIFY(dragRan);
    QVERIFY(keptDuringDrag);
    QTRY_VERIFY(!frame);
    QVERIFY(!editor);
}

void TestTextDrag::lineEditRemovedWhileDragRuns_data()
{
    removedWhileDragRuns_data();
}

// The same for a line edit: its drag loop runs inside its mouse handler.
void TestTextDrag::lineEditRemovedWhileDragRuns()
{
    QFETCH(QByteArray, removal);
    FieldApp app("{FormField 4 {{colName \"c\"}{active \"1\"}{dialogType \"Input\"}"
                 "{value \"words to drag away\"}} {{Edit 5 {{width \"30\"}} {}}}}",
                 "{focus \"4\"}");
    QPointer<WLineEdit> editor = app.edit(4);
    QVERIFY(editor);
    QTRY_VERIFY(editor->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(editor->window()));
    QApplication::setActiveWindow(editor->window());
    QTRY_VERIFY(editor->hasFocus());
    editor->selectAll();
    // A point inside the selected text: past its first letters.
    const QPoint start(editor->contentsRect().left() + 4 +
                           editor->fontMetrics().horizontalAdvance(QStringLiteral("wor")),
                       editor->height() / 2);
    QTest::mousePress(editor, Qt::LeftButton, Qt::NoModifier, start);
    bool dragRan = false;
    bool keptDuringDrag = false;
    // Runs inside the drag's event loop.
    QTimer::singleShot(0, this, [&] {
        dragRan = editor && editor->findChild<QDrag *>();
        app.order(removal);
        keptDuringDrag = !app.node(4) && editor && !editor->isVisible();
        QDrag::cancel();
    });
    const QPoint away = start + QPoint(0, QApplication::startDragDistance() * 4);
    QMouseEvent move(QEvent::MouseMove, away, editor->mapToGlobal(away), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor, &move);

    QVERIFY(dragRan);
    QVERIFY(keptDuringDrag);
    QTRY_VERIFY(!editor);
}

MOX_ISOLATED_TEST_MAIN(TestTextDrag, QApplication)

#include "tst_textdrag.moc"
