// The built-in pictures as a user meets them: every icon of the Monitor and
// its dialogs, the rich-text tool bar's, the application icon and the logo
// shown at 16 and 32 pixels beside their names on a light and a dark window
// background; none empty, none lost on either background, no two alike.
// The rich-text tool bar of a TextEdit the runtime stand-in sent shows
// thirteen different pictures, and the debug tree's glyphs are its tags' own.
#include "../../common/isolatedhome.h"
#include "../../view/standinsession.h"
#include "common/keywords.h"
#include "exe-monitor/sharedwidgets.h"
#include "view/core/view.h"
#include "view/fields/formelement.h"
#include "view/fields/ftextedit.h"
#include "view/widget/wtextedit.h"
#include "view/widget/wtexteditwithsearch.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

namespace {

const char *const tableNames =
    "cancel cancelall clear close connections console copy debug down edit error font hide "
    "information login new next next_right ok open options pause play previous previous_left "
    "printer quit record refresh shortcuts stop terminals undo up";
const char *const richTextNames =
    "textbold textitalic textunder textleft textcenter textright textjustify textlistbullet "
    "textlistnumbered textindentincrease textindentdecrease textfontsizeup textfontsizedown";

struct Picture
{
    QString name;
    QIcon icon;
};

QList<Picture> pictures()
{
    QList<Picture> all;
    for (const QString &name : QString::fromLatin1(tableNames).split(QLatin1Char(' ')))
        all.append({name, QIcon(QStringLiteral(":/MOX/%1.svg").arg(name))});
    for (const QString &name : QString::fromLatin1(richTextNames).split(QLatin1Char(' ')))
        all.append({QStringLiteral("richText/") + name,
                    QIcon(QStringLiteral(":/MOX/richText/%1.png").arg(name))});
    all.append({QStringLiteral("application icon"), appIcon()});
    all.append({QStringLiteral("logo"), QIcon(QStringLiteral(":/MOX/ostrand_logo.png"))});
    return all;
}

// The window backgrounds of a light and a dark desktop.
const QColor light(0xef, 0xef, 0xef);
const QColor dark(0x2d, 0x2d, 0x2d);

QImage onBackground(const QIcon &icon, int size, const QColor &background)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(background);
    const QPixmap pixmap = icon.pixmap(QSize(size, size), 1.0);
    QPainter painter(&image);
    painter.drawPixmap((size - pixmap.width()) / 2, (size - pixmap.height()) / 2, pixmap);
    return image;
}

int luma(QRgb c)
{
    return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000;
}

bool pixelsDiffer(QRgb a, QRgb b, int threshold)
{
    return qAbs(qRed(a) - qRed(b)) > threshold || qAbs(qGreen(a) - qGreen(b)) > threshold ||
           qAbs(qBlue(a) - qBlue(b)) > threshold;
}

// The share of pixels in which two pictures of one size differ clearly on
// either background.
double differingShare(const QIcon &a, const QIcon &b, int size)
{
    int differing = 0;
    const QImage al = onBackground(a, size, light), bl = onBackground(b, size, light);
    const QImage ad = onBackground(a, size, dark), bd = onBackground(b, size, dark);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (pixelsDiffer(al.pixel(x, y), bl.pixel(x, y), 48) ||
                pixelsDiffer(ad.pixel(x, y), bd.pixel(x, y), 48))
                ++differing;
        }
    }
    return double(differing) / (size * size);
}

// The share of pixels that stand out from the background in brightness.
double visibleShare(const QImage &image, const QColor &background)
{
    int visible = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAbs(luma(image.pixel(x, y)) - luma(background.rgb())) > 40)
                ++visible;
        }
    }
    return double(visible) / (image.width() * image.height());
}

bool sameImage(const QImage &a, const QImage &b, int tolerance)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (pixelsDiffer(a.pixel(x, y), b.pixel(x, y), tolerance))
                return false;
        }
    }
    return true;
}

// Whether the opaque pixels of picture appear in shot, at one place, nearly
// all of them with their own colours.
bool showsPicture(const QImage &shot, const QImage &picture)
{
    QList<QPoint> opaque;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) == 255)
                opaque << QPoint(x, y);
        }
    }
    if (opaque.size() < 8)
        return false;
    for (int top = 0; top + picture.height() <= shot.height(); ++top) {
        for (int left = 0; left + picture.width() <= shot.width(); ++left) {
            qsizetype matched = 0;
            for (const QPoint &p : opaque)
                matched +=
                    !pixelsDiffer(shot.pixel(left + p.x(), top + p.y()), picture.pixel(p), 8);
            if (matched >= opaque.size() * 95 / 100)
                return true;
        }
    }
    return false;
}

QImage screenImage(QWidget *widget)
{
    const QPoint origin = widget->mapTo(widget->window(), QPoint(0, 0));
    return widget->window()
        ->screen()
        ->grabWindow(widget->window()->winId(), origin.x(), origin.y(), widget->width(),
                     widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// One column of the gallery: each picture at 16 and 32 pixels, then its name.
QWidget *galleryPanel(const QList<Picture> &all, const QColor &background, QWidget *parent)
{
    auto *panel = new QWidget(parent);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, background.lightness() > 128 ? Qt::black : Qt::white);
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
    auto *grid = new QGridLayout(panel);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    const int columns = 2;
    const int rows = int(all.size() + columns - 1) / columns;
    for (int i = 0; i < all.size(); ++i) {
        const int row = i % rows, column = (i / rows) * 3;
        for (int size : {16, 32}) {
            auto *label = new QLabel(panel);
            label->setObjectName(QStringLiteral("%1@%2").arg(all[i].name).arg(size));
            label->setFixedSize(size, size);
            label->setPixmap(all[i].icon.pixmap(QSize(size, size), 1.0));
            grid->addWidget(label, row, column + (size == 16 ? 0 : 1), Qt::AlignCenter);
        }
        auto *name = new QLabel(all[i].name, panel);
        name->setObjectName(all[i].name + QStringLiteral("@name"));
        grid->addWidget(name, row, column + 2);
    }
    return panel;
}

QByteArray richTextTree()
{
    return "om 1 {{an 0 UserInterface 0 {{runtimeStatus \"interactive\"}{currentWindow \"1\"}"
           "{focus \"4\"}} {{StyleList 90 {} {{Style 91 {{name \"TextEdit\"}} {"
           "{StyleAttribute 92 {{name \"textFormat\"}{value \"html\"}} {}}"
           "{StyleAttribute 93 {{name \"showEditToolBox\"}{value \"1\"}} {}}}}}}"
           "{Window 1 {{name \"w\"}} {{Form 2 {{name \"f\"}} {{Grid 3 {} {"
           "{FormField 4 {{active \"1\"}{dialogType \"Input\"}{colName \"notes\"}} "
           "{{TextEdit 5 {{width \"40\"}{height \"6\"}} {}}}}}}}}}}}}\n";
}

} // namespace

class TestIconGallery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void galleryShowsEveryPicture();
    void noPictureEmptyOrLost_data();
    void noPictureEmptyOrLost();
    void noTwoAlike();
    void richTextToolBarFromStandIn();
    void debugTreeGlyphsDiffer();

private:
    StandInSession m_session;
};

void TestIconGallery::initTestCase()
{
    registerBuiltInResources();
    CFEAui::install();
}

void TestIconGallery::cleanup()
{
    if (m_session.host())
        QVERIFY(m_session.close());
}

// Each picture reaches the screen as drawn, at both sizes, on its row beside
// its name. MOX_ICON_GALLERY_SHOT names a file for the window's picture.
void TestIconGallery::galleryShowsEveryPicture()
{
    const QList<Picture> all = pictures();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Icon gallery"));
    auto *row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(galleryPanel(all, light, &window));
    row->addWidget(galleryPanel(all, dark, &window));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString shot = qEnvironmentVariable("MOX_ICON_GALLERY_SHOT");
    QImage whole;
    QTRY_VERIFY((whole = screenImage(&window)).pixel(5, 5) == light.rgb());
    if (!shot.isEmpty())
        QVERIFY(whole.save(shot));
    const QList<QWidget *> panels = {window.layout()->itemAt(0)->widget(),
                                     window.layout()->itemAt(1)->widget()};
    for (QWidget *panel : panels) {
        const QColor background = panel->palette().color(QPalette::Window);
        for (const Picture &picture : all) {
            auto *name = panel->findChild<QLabel *>(picture.name + QStringLiteral("@name"));
            QVERIFY(name);
            QCOMPARE(name->text(), picture.name);
            int left = 0;
            for (int size : {16, 32}) {
                auto *label =
                    panel->findChild<QLabel *>(QStringLiteral("%1@%2").arg(picture.name).arg(size));
                QVERIFY(label);
                QVERIFY2(label->geometry().left() >= left, qPrintable(picture.name));
                left = label->geometry().right();
                const QRect shown = label->geometry();
                QVERIFY2(shown.top() < name->geometry().bottom() &&
                             shown.bottom() > name->geometry().top(),
                         qPrintable(picture.name));
                QVERIFY2(
                    sameImage(screenImage(label), onBackground(picture.icon, size, background), 2),
                    qPrintable(QStringLiteral("%1 at %2").arg(picture.name).arg(size)));
            }
            QVERIFY2(name->geometry().left() > left, qPrintable(picture.name));
        }
    }
}

void TestIconGallery::noPictureEmptyOrLost_data()
{
    QTest::addColumn<QIcon>("icon");
    for (const Picture &picture : pictures())
        QTest::newRow(qPrintable(picture.name)) << picture.icon;
}

// A picture covers a fair part of its square at 16 and 32 pixels, and
// enough of it stands out on a light and on a dark background.
void TestIconGallery::noPictureEmptyOrLost()
{
    QFETCH(QIcon, icon);
    for (int size : {16, 32}) {
        const QPixmap pixmap = icon.pixmap(QSize(size, size), 1.0);
        QVERIFY(!pixmap.isNull());
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        int covered = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                covered += qAlpha(image.pixel(x, y)) > 64;
        }
        QVERIFY2(covered >= size * size / 10, qPrintable(QString::number(covered)));
        for (const QColor &background : {light, dark}) {
            const double share = visibleShare(onBackground(icon, size, background), background);
            QVERIFY2(
                share >= 0.08,
                qPrintable(
                    QStringLiteral("%1 px on %2: %3").arg(size).arg(background.name()).arg(share)));
        }
    }
}

// No two names share a look: their 16-pixel pictures differ in at least 8
// percent of the pixels. No pair is let off: every name of the table has a
// use of its own (previous and next step the wizard and the console's
// search; previous_left and next_right stand beside "Previous" and "Next"
// in a text's search bar), so each is drawn apart.
void TestIconGallery::noTwoAlike()
{
    const QList<Picture> all = pictures();
    QStringList alike;
    for (qsizetype i = 0; i < all.size(); ++i) {
        for (qsizetype j = i + 1; j < all.size(); ++j) {
            const double share = differingShare(all[i].icon, all[j].icon, 16);
            if (share < 0.08)
                alike << QStringLiteral("%1 ~ %2 (%3 %)")
                             .arg(all[i].name, all[j].name)
                             .arg(share * 100, 0, 'f', 1);
        }
    }
    QVERIFY2(alike.isEmpty(), qPrintable(alike.join(QStringLiteral(", "))));
}

// The tool bar of a rich-text field, as the runtime's tree makes it: its
// thirteen buttons lie side by side, each shows its picture on the screen,
// and no two look alike there.
void TestIconGallery::richTextToolBarFromStandIn()
{
    QVERIFY(m_session.listen());
    RuntimePeer peer(m_session.options(QStringLiteral("icons-1")));
    View *view = StandInSession::start(peer, richTextTree(), 5);
    QVERIFY(view);
    auto *field = dynamic_cast<FormElement *>(view->nodeById(4).get());
    QVERIFY(field);
    auto *controller = qobject_cast<FTextEdit *>(field->controller());
    QVERIFY(controller);
    WTextEditWithSearch *frame = controller->frame();
    QVERIFY(frame && frame->toolBox());
    QTRY_VERIFY(frame->toolBox()->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(frame->window()));
    QApplication::setActiveWindow(frame->window());
    controller->editor()->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(controller->editor()->hasFocus());

    QList<QToolButton *> buttons = frame->toolButtons();
    std::sort(buttons.begin(), buttons.end(), [](QToolButton *a, QToolButton *b) {
        return a->geometry().left() < b->geometry().left();
    });
    const QStringList order = QStringLiteral("Bold Italic Underline Left Center Right Justify "
                                             "BulletList DecimalList DecreaseIndent "
                                             "IncreaseIndent IncreaseFontSize DecreaseFontSize")
                                  .split(QLatin1Char(' '));
    QCOMPARE(buttons.size(), order.size());
    QList<QImage> shown;
    int left = -1;
    for (QToolButton *button : buttons) {
        QCOMPARE(button->objectName(),
                 frame->toolBox()->objectName() + QLatin1Char('_') + order.at(shown.size()));
        QTRY_VERIFY(button->isEnabled());
        const QRect place = button->geometry();
        QVERIFY2(place.left() > left, qPrintable(button->objectName()));
        QVERIFY(frame->toolBox()->rect().contains(place));
        QVERIFY(place.width() >= button->iconSize().width() &&
                place.height() >= button->iconSize().height());
        left = place.right();
        // The picture's opaque pixels show unchanged somewhere on the
        // button, whatever its face beneath.
        const QImage picture = button->icon()
                                   .pixmap(button->iconSize(), 1.0)
                                   .toImage()
                                   .convertToFormat(QImage::Format_ARGB32);
        QImage withIcon;
        QTRY_VERIFY2(showsPicture(withIcon = screenImage(button), picture),
                     qPrintable(button->objectName()));
        shown << withIcon;
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            int differing = 0;
            const QImage &a = shown[i], &b = shown[j];
            if (a.size() == b.size()) {
                for (int y = 0; y < a.height(); ++y) {
                    for (int x = 0; x < a.width(); ++x)
                        differing += pixelsDiffer(a.pixel(x, y), b.pixel(x, y), 48);
                }
            }
            const QSize iconSize = buttons[i]->iconSize();
            QVERIFY2(a.size() != b.size() ||
                         differing >= iconSize.width() * iconSize.height() * 8 / 100,
                     qPrintable(buttons[i]->objectName() + QStringLiteral(" ~ ") +
                                buttons[j]->objectName()));
        }
    }
    QVERIFY(StandInSession::stop(peer));
}

// The debug tree's per-tag pictures may be glyphs, but no two tags share one.
void TestIconGallery::debugTreeGlyphsDiffer()
{
    const QDir folder(QStringLiteral(":/MOX/debugTree"));
    const QStringList files = folder.entryList({QStringLiteral("*.svg")}, QDir::Files);
    QCOMPARE(files.size(), 43);
    const QRegularExpression glyph(QStringLiteral("<text[^>]*>([^<]*)</text>"));
    QHash<QString, QString> tagOfGlyph;
    for (const QString &file : files) {
        QFile svg(folder.filePath(file));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(svg.readAll());
        const QRegularExpressionMatch match = glyph.match(text);
        QVERIFY2(match.hasMatch(), qPrintable(file));
        const QString tag = file.chopped(4);
        const QString taken = tagOfGlyph.value(match.captured(1));
        QVERIFY2(taken.isEmpty(), qPrintable(tag + QStringLiteral(" and ") + taken +
                                             QStringLiteral(" share ") + match.captured(1)));
        tagOfGlyph.insert(match.captured(1), tag);
    }
}

MOX_TEST_MAIN(TestIconGallery)
#include "tst_icongallery.moc"
