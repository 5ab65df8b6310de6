// A TextEdit field that the runtime removes while a drag from it runs: the
// drag runs its own event loop inside the editor's mouse handler, so the
// editor and its frame live until that loop has returned, then go. The drag
// needs a platform that runs the loop, so a virtual X server.
#include "../../common/isolatedhome.h"
#include "../fields/fieldapp.h"
#include "view/ftextedit.h"
#include "view/widget/wtextedit.h"
#include "view/widget/wtexteditwithsearch.h"

#include <QApplication>
#include <QDrag>
#include <QtTest>

class TestTextDrag : public QObject
{
    Q_OBJECT

private slots:
    void removedWhileDragRuns_data();
    void removedWhileDragRuns();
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

MOX_ISOLATED_TEST_MAIN(TestTextDrag, QApplication)

#include "tst_textdrag.moc"
