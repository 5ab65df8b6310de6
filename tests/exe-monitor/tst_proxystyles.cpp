// The proxy styles drawn onto images: a probe base style paints each frame
// in its own colour, so the image shows which frame the proxy asked for.
#include "../common/isolatedhome.h"
#include "../controller/sessionfixture.h"
#include "exe-monitor/moxvistastyle.h"
#include "exe-monitor/moxxpstyle.h"
#include "exe-monitor/proxystylesupport.h"
#include "view/core/view.h"
#include "view/fields/formelement.h"
#include "view/fields/ftextedit.h"
#include "view/widget/wtextedit.h"

#include <QApplication>
#include <QCommonStyle>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QtTest>

namespace {

const QColor readOnlyFrame(0x80, 0x80, 0x80);
const QColor editableFrame(0x00, 0xa0, 0x00);
const QColor genericFrame(0xc0, 0x00, 0x00);
const QColor focusBlue(0x16, 0x38, 0xcf);
const QColor background(Qt::white);

class ProbeStyle : public QCommonStyle
{
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element == PE_FrameLineEdit)
            painter->fillRect(option->rect,
                              (option->state & State_ReadOnly) ? readOnlyFrame : editableFrame);
        else if (element == PE_Frame)
            painter->fillRect(option->rect, genericFrame);
        else
            QCommonStyle::drawPrimitive(element, option, painter, widget);
    }
};

bool isDisplayArray(const QWidget *widget)
{
    return widget->objectName() == QLatin1String("displayArrayText");
}

QImage draw(QStyle *style, QStyle::PrimitiveElement element, QStyle::State state,
            const QWidget *widget, QStyleOptionFrame *optionOut = nullptr)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(background);
    QStyleOptionFrame option;
    option.rect = image.rect();
    option.state = state;
    option.lineWidth = 1;
    QPainter painter(&image);
    painter.setPen(QPen(Qt::magenta, 3));
    painter.setBrush(Qt::yellow);
    style->drawPrimitive(element, &option, &painter, widget);
    // What the style leaves behind in the painter and the option.
    if (painter.pen() != QPen(Qt::magenta, 3) || painter.brush() != QBrush(Qt::yellow))
        image.fill(Qt::black);
    if (optionOut)
        *optionOut = option;
    return image;
}

} // namespace

class TestProxyStyles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void frames_data();
    void frames();
    void vistaKeepsCallersOption();
    void focusedReadOnlyLineEditWidget();
    void displayArrayTextEditOfATree_data();
    void displayArrayTextEditOfATree();
    void startupStyleChoice();

private:
    QWidget m_DisplayArrayText;
    QWidget m_InputText;
};

void TestProxyStyles::initTestCase()
{
    m_DisplayArrayText.setObjectName(QStringLiteral("displayArrayText"));
    m_InputText.setObjectName(QStringLiteral("inputText"));
    ProxyStyleSupport::setDisplayArrayTest(isDisplayArray);
}

void TestProxyStyles::frames_data()
{
    QTest::addColumn<bool>("vista");
    QTest::addColumn<int>("element");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("displayArray");
    QTest::addColumn<QColor>("centre"); // focusBlue: the 1-pixel rectangle instead of a frame

    const int focused = int(QStyle::State_HasFocus | QStyle::State_Enabled);
    const int readOnly = int(QStyle::State_ReadOnly | QStyle::State_Enabled);
    const int frame = int(QStyle::PE_Frame);
    const int lineEdit = int(QStyle::PE_FrameLineEdit);
    for (const bool vista : {true, false}) {
        const QByteArray name = vista ? "vista " : "xp ";
        const QColor focus = vista ? editableFrame : focusBlue;
        QTest::newRow(name + "read-only focused")
            << vista << lineEdit << (readOnly | focused) << false << focus;
        QTest::newRow(name + "read-only unfocused")
            << vista << lineEdit << readOnly << false << readOnlyFrame;
        QTest::newRow(name + "editable focused")
            << vista << lineEdit << focused << false << editableFrame;
        QTest::newRow(name + "display array focused") << vista << frame << focused << true << focus;
        QTest::newRow(name + "input dialog focused")
            << vista << frame << focused << false << genericFrame;
        QTest::newRow(name + "display array disabled")
            << vista << frame << int(QStyle::State_HasFocus) << true << genericFrame;
        QTest::newRow(name + "display array unfocused")
            << vista << frame << int(QStyle::State_Enabled) << true << genericFrame;
    }
}

void TestProxyStyles::frames()
{
    QFETCH(bool, vista);
    QFETCH(int, element);
    QFETCH(int, state);
    QFETCH(bool, displayArray);
    QFETCH(QColor, centre);

    std::unique_ptr<QStyle> style;
    if (vista)
        style = std::make_unique<MOXVistaStyle>(new ProbeStyle);
    else
        style = std::make_unique<MOXXPStyle>(new ProbeStyle);
    const QImage image = draw(style.get(), QStyle::PrimitiveElement(element), QStyle::State(state),
                              displayArray ? &m_DisplayArrayText : &m_InputText);
    if (centre == focusBlue) {
        QCOMPARE(image.pixelColor(0, 0), focusBlue);
        QCOMPARE(image.pixelColor(39, 19), focusBlue);
        QCOMPARE(image.pixelColor(20, 0), focusBlue);
        QCOMPARE(image.pixelColor(0, 10), focusBlue);
        // The rectangle is filled with the caller's brush, which stays.
        QCOMPARE(image.pixelColor(20, 10), QColor(Qt::yellow));
        QCOMPARE(image.pixelColor(1, 1), QColor(Qt::yellow));
    } else {
        QCOMPARE(image.pixelColor(20, 10), centre);
    }
}

void TestProxyStyles::vistaKeepsCallersOption()
{
    MOXVistaStyle style(new ProbeStyle);
    QStyleOptionFrame option;
    const QImage image = draw(&style, QStyle::PE_FrameLineEdit,
                              QStyle::State_ReadOnly | QStyle::State_HasFocus, nullptr, &option);
    QCOMPARE(image.pixelColor(20, 10), editableFrame);
    QVERIFY(option.state & QStyle::State_ReadOnly);
    QVERIFY(style.inherits("MOXVistaStyle"));
    QVERIFY(MOXXPStyle(new ProbeStyle).inherits("MOXXPStyle"));
}

void TestProxyStyles::focusedReadOnlyLineEditWidget()
{
    // The base style's line-edit panel asks for its frame through the proxy.
    MOXXPStyle style(new ProbeStyle);
    QLineEdit edit(QStringLiteral("text"));
    edit.setStyle(&style);
    edit.setReadOnly(true);
    edit.resize(80, 24);
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    QTRY_VERIFY(edit.hasFocus());
    const QImage focusedImage = edit.grab().toImage();
    QCOMPARE(focusedImage.pixelColor(0, 0), focusBlue);

    edit.clearFocus();
    QTRY_VERIFY(!edit.hasFocus());
    const QImage unfocusedImage = edit.grab().toImage();
    QCOMPARE(unfocusedImage.pixelColor(0, 0), readOnlyFrame);
}

void TestProxyStyles::displayArrayTextEditOfATree_data()
{
    QTest::addColumn<QByteArray>("dialogType");
    QTest::addColumn<bool>("displayArray");
    QTest::newRow("display array") << QByteArray("DisplayArray") << true;
    QTest::newRow("input") << QByteArray("Input") << false;
    QTest::newRow("input array") << QByteArray("InputArray") << false;
}

// The start-up's test of a display array's text edit, on the widgets a
// runtime's tree made.
void TestProxyStyles::displayArrayTextEditOfATree()
{
    QFETCH(QByteArray, dialogType);
    QFETCH(bool, displayArray);
    RecordingHost host;
    Session session;
    session.frontEnd->processHello(
        QStringLiteral("meta Connection{{interfaceVersion \"110\"}{encapsulation \"0\"}}\n"));
    session.frontEnd->incomingData(
        "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{currentWindow \"1\"}} "
        "{{Window 1 {{name \"w\"}} {{Form 2 {} {{Grid 3 {} {{FormField 4 {{active "
        "\"1\"}{dialogType \"" +
        dialogType + "\"}{value \"a\"}} {{TextEdit 5 {} {}}}}}}}}}}}}}\n");
    View *view = session.frontEnd->view();
    QVERIFY(view);
    auto *element = dynamic_cast<FormElement *>(view->nodeById(4).get());
    QVERIFY(element);
    // Built by the render pass that follows the order.
    QTRY_VERIFY(qobject_cast<FTextEdit *>(element->controller()));
    QTRY_VERIFY(qobject_cast<FTextEdit *>(element->controller())->editor());
    WTextEdit *edit = qobject_cast<FTextEdit *>(element->controller())->editor();
    QCOMPARE(ProxyStyleSupport::isDisplayArrayTextEdit(edit), displayArray);
    QVERIFY(!ProxyStyleSupport::isDisplayArrayTextEdit(&m_InputText));
    QVERIFY(!ProxyStyleSupport::isDisplayArrayTextEdit(nullptr));
}

void TestProxyStyles::startupStyleChoice()
{
    // Without the Windows styles no proxy is installed.
    const QString before = QApplication::style()->name();
    ProxyStyleSupport::installApplicationStyle();
    QVERIFY(!QApplication::style()->inherits("MOXVistaStyle"));
    QVERIFY(!QApplication::style()->inherits("MOXXPStyle"));
    QCOMPARE(QApplication::style()->name(), before);
    // The display-array test in force is the real one, whatever the style:
    // the test's stand-in answers no more.
    QStyleOptionFrame option;
    option.state = QStyle::State_HasFocus | QStyle::State_Enabled;
    QVERIFY(!ProxyStyleSupport::isDisplayArrayTextFrame(QStyle::PE_Frame, &option,
                                                        &m_DisplayArrayText));
}

MOX_TEST_MAIN(TestProxyStyles)
#include "tst_proxystyles.moc"
