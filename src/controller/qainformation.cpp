// The "qa" call getinformation: one fact about the client per key, so that
// test programs can adapt their expectations to the machine and to the
// client's configuration. The transfer keys are answered by the back-end
// thread, the colour keys of the web client's rendering by its page.
#include "common/clientidentity.h"
#include "common/datafolders.h"
#include "common/filecachemanager.h"
#include "common/textutils.h"
#include "common/widgetutils.h"
#include "connection/connectionhost.h"
#include "controller/auiconnection.h"
#include "controller/controllerui.h"
#include "controller/frontcallhost.h"
#include "controller/qa.h"
#include "controller/qaeventplayer.h"
#include "controller/standard.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nuserinterface.h"
#include "view/styles/colornames.h"
#include "view/styles/pixmapfactory.h"
#include "view/web/fwebserver.h"
#include "view/widget/wwebcontainer.h"
#include "view/widget/wwebengineprofile.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QKeySequence>
#include <QLocale>
#include <QScreen>
#include <QSslSocket>
#include <QStyle>
#include <QWidget>

namespace {

// The product's release data.
const QString companyName = QStringLiteral("Kelmar");
const QString copyrightNotice =
    QStringLiteral("Copyright (c) 2002-2025 Kelmar. All rights reserved.");
const QString terminalDisplayName = QStringLiteral("trltty");

// Takes the place of a missing pointer in topLevelWidgetLines and for the key styleClass, so that
// a script can tell no object from an object with an empty name.
const QString nullObject = QStringLiteral("(object is NULL)");

// Yes/no answers go out as the digits 1 and 0. The key is24HourFormat is an exception and answers
// with the words true and false.
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Computes the decimal number of a Qt alignment from two upper-case words: one vertical flag, then
// the horizontal flag ORed in. RIGHT with TOP gives 2 | 32 = 34; LEFT with no vertical word gives
// 128 | 1 = 129. The comparison is case-sensitive, so "top" is not recognised.
QString alignmentValue(const QString &horizontal, const QString &vertical)
{
    // The centre value stays when the vertical word is empty or unknown, so the result has a
    // vertical flag in every case.
    int value = Qt::AlignVCenter;
    if (vertical == QLatin1String("TOP"))
        value = Qt::AlignTop;
    else if (vertical == QLatin1String("BOTTOM"))
        value = Qt::AlignBottom;
    // AUTO counts as left. A word that matches none of these adds no horizontal flag: an empty
    // word with TOP gives plain 32.
    if (horizontal == QLatin1String("RIGHT"))
        value |= Qt::AlignRight;
    else if (horizontal == QLatin1String("LEFT") || horizontal == QLatin1String("AUTO"))
        value |= Qt::AlignLeft;
    else if (horizontal == QLatin1String("CENTER"))
        value |= Qt::AlignHCenter;
    return QString::number(value);
}

// An override cursor is asked first, because Qt shows it in place of the cursors the widgets set.
// Without one, the widget under the mouse pointer decides.
QString cursorShapeName()
{
    // 0 is Qt::ArrowCursor, the answer when there is no override and the pointer is over none of
    // the application's widgets.
    int shape = 0;
    if (const QCursor *override = QApplication::overrideCursor())
        shape = override->shape();
    else if (QWidget *under = QApplication::widgetAt(QCursor::pos()))
        shape = under->cursor().shape();
    return qtEnumName("CursorShape", shape);
}

// Writes one line per top-level widget: name, class in brackets, then visible or hidden. Main
// windows also get the name of their application, as in "w1(WMainWindow)visible,app:demo".
QString topLevelWidgetLines()
{
    QStringList lines;
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *top : tops) {
        // The name makes a round trip through the local 8-bit encoding, so characters that
        // encoding lacks do not survive it. A null entry gets the placeholder, which passes the
        // prefix filter below because it starts with a bracket.
        const QString name =
            top ? QString::fromLocal8Bit(top->objectName().toLocal8Bit()) : nullObject;
        if (name.startsWith(QLatin1String("_static_")) ||
            name.startsWith(QLatin1String("System_Tray")))
            continue;
        // A null entry must leave the loop here, since the code below asks the widget for its
        // class and visibility.
        if (!top) {
            lines.append(name);
            continue;
        }
        // The three values are filled in by one arg call, so a "%2" inside a widget name stays
        // text and is not taken for a place marker.
        QString line =
            QStringLiteral("%1(%2)%3")
                .arg(name, QString::fromLatin1(top->metaObject()->className()),
                     top->isVisible() ? QStringLiteral("visible") : QStringLiteral("hidden"));
        // The class is tested by its name in the meta-object, which also matches classes derived
        // from it.
        if (top->inherits("WMainWindow")) {
            View *owner = View::ofWidget(top);
            const NodePointer ui = owner ? owner->userInterfaceNode() : NodePointer();
            // A main window without a View, or whose View has no user interface node yet, is still
            // listed, just without the app suffix.
            if (ui) {
                QString appName;
                ui->getAttribute(appName, aui::attr::name);
                line += QStringLiteral(",app:%1").arg(appName);
            }
        }
        lines.append(line);
    }
    // Lines are separated, not ended, by the newline: the last one has none, and an empty list
    // gives an empty string.
    return lines.join(QLatin1Char('\n'));
}

// The colour keys the web client's page answers in its rendering.
bool isPageColorKey(const QString &key)
{
    // These four keys also have a branch in informationText, which answers them from the Qt
    // palette when the target is not an Omnivue connection. A key added here needs such a branch
    // too, or other targets get an empty string.
    return key == QLatin1String("highlightTextColor") ||
           key == QLatin1String("highlightBackgroundColor") || key == QLatin1String("textColor") ||
           key == QLatin1String("textBackgroundColor");
}

} // namespace

// The optional second parameter of the query names a widget. If it is absent, or no such widget is
// found, the application's palette is used and the script is not told about the fallback.
QPalette QA::paletteForQuery()
{
    if (count() > 1) {
        if (QWidget *widget = findWidget(paramValue(1)))
            return widget->palette();
    }
    return QApplication::palette();
}

// Just the exact word "inactive" as third parameter selects the inactive group; any other word, or
// none, means active. The int is cast back to QPalette::ColorGroup in informationText.
int QA::colorGroupForQuery() const
{
    return count() > 2 && paramValue(2) == QLatin1String("inactive") ? QPalette::Inactive
                                                                     : QPalette::Active;
}

// Builds a call with the key and up to two more parameters and hands it to runJavaScript. For
// textColor and edit1 the script is wpkqa.colorValue("textColor","edit1"). No reply text is made
// here, so getInformation must return right after calling it.
void QA::wpkColorValue()
{
    // Each parameter goes in as a string of the script, never as its text:
    // a quote in a widget name must not end the string and run the rest.
    QString script =
        QStringLiteral("wpkqa.colorValue(\"%1\"").arg(escapeJavaScriptString(paramValue(0)));
    // Parameter 0 is already in the script, hence the start at 1. The limit of 3 drops surplus
    // parameters, and with the key alone the loop does not run.
    for (int i = 1; i < qMin(count(), 3); ++i)
        script += QStringLiteral(",\"%1\"").arg(escapeJavaScriptString(paramValue(i)));
    script += QLatin1Char(')');
    runJavaScript(script);
}

// Tells whether the application under test is still busy. Every check that cannot confirm rest
// answers true, so a script waits rather than going on too early; false needs all of them to pass.
// The order matters, since later checks dereference what earlier ones have tested.
bool QA::isRcPending()
{
    View *target = targetView();
    if (!target)
        return true;
    // A View without a controller has no events to wait for, so a null queue passes this check
    // while a non-empty event order does not.
    const ControllerUI *queue = target->controllerUI();
    if (queue && !queue->eventsOrder().isEmpty())
        return true;
    if (QAEventPlayer::instance()->isPlaying())
        return true;
    // While nothing can be sent to the application it cannot be at rest, so a missing or blocked
    // connection counts as pending.
    AUIConnection *targetConnection = target->connection();
    if (!targetConnection || !targetConnection->canSend())
        return true;
    const NodePointer &ui = target->userInterfaceNode();
    if (!ui)
        return true;
    // Any status other than "interactive" means pending. That includes the empty string, which
    // remains when the node has no such attribute.
    QString status;
    ui->getAttribute(status, aui::attr::runtimeStatus);
    if (status != QLatin1String("interactive"))
        return true;
    // The last check concerns this object's own state: a notification still queued, or a target
    // process id still set, keeps the answer at pending.
    return !m_notificationQueue.isEmpty() || !m_targetProcId.isEmpty();
}

// Answers the four desktop keys. The final else takes whatever key is left, so a caller may pass
// no key beyond the three compared here and desktopIsVirtual. A return of false means the
// parameter count was wrong and the caller must send no text.
bool QA::desktopInformation(const QString &key, QString &text)
{
    if (wrongCount(count() != 1 && count() != 2))
        return false;
    // The primary screen is the default. An optional second parameter names a widget whose screen
    // is used instead; a name that finds no widget leaves the default in place.
    QScreen *screen = QGuiApplication::primaryScreen();
    if (count() == 2) {
        if (QWidget *widget = findWidget(paramValue(1)))
            screen = widget->screen();
    }
    // Without a screen the rectangle is the null QRect with left 0 and right -1. The formulas
    // below then give 0, and the geometry reads "0 0 0 0".
    const QRect area = screen ? screen->availableGeometry() : QRect();
    // QRect's right and bottom are the last pixel inside the area, so 1 is added: left 0 and right
    // 1919 make a width of 1920.
    if (key == QLatin1String("desktopAvailableWidth"))
        text = QString::number(area.right() - area.left() + 1);
    else if (key == QLatin1String("desktopAvailableHeight"))
        text = QString::number(area.bottom() - area.top() + 1);
    else if (key == QLatin1String("desktopAvailableGeometry"))
        text = QStringLiteral("%1 %2 %3 %4")
                   .arg(area.left())
                   .arg(area.top())
                   .arg(area.width())
                   .arg(area.height());
    else
        text = flag(hasMultipleScreens());
    return true;
}

// Sends a query down one of three paths: script in the web page, a question to the file transfer
// manager, or an answer worked out on the spot by informationText. The first two return at once,
// because falling through would send a second reply through returnString.
void QA::getInformation()
{
    // The key is parameter 0, so at least one parameter must exist before it is read. Further
    // counts are checked per key in informationText.
    if (wrongCount(count() < 1))
        return;
    const QString key = paramValue(0);
    View *target = targetView();
    AUIConnection *targetConnection = target ? target->connection() : nullptr;
    // Without a target View or connection this is false, and the query falls back to the answers
    // of the client itself.
    const bool omnivue = targetConnection && targetConnection->isOmnivue();

    // Must come before informationText, which would answer the same keys from the Qt palette
    // instead of the page.
    if (omnivue && isPageColorKey(key)) {
        wpkColorValue();
        return;
    }
    // For other targets the key goes on to informationText, which answers "0.0".
    if (omnivue && key == QLatin1String("browserVersion")) {
        runJavaScript(QStringLiteral("wpkqa.browserVersion()"));
        return;
    }
    // The manager is given a member function rather than asked for a value. Nothing is known yet
    // when this call returns, so no text is sent here. The two keys below work the same way.
    if (key == QLatin1String("numFileTransfers")) {
        askFileTransferManager(&QA::getFTCount);
        return;
    }
    if (key == QLatin1String("numImageTransfers")) {
        askFileTransferManager(&QA::getFTImageListCount);
        return;
    }
    if (key == QLatin1String("FTSnapshot")) {
        askFileTransferManager(&QA::getFTSnapshot);
        return;
    }
    // Starts empty and stays empty for a key informationText does not know, so a script that asks
    // for an unknown key gets an empty string and no error.
    QString text;
    if (informationText(key, text))
        returnString(text);
}

// Compares the key with one branch per fact and fills text. It returns false when a branch finds
// the wrong number of parameters, and then no text may be sent. Branches that find no source for
// their value leave text as it came in, which is empty when getInformation calls.
bool QA::informationText(const QString &key, QString &text)
{
    const int n = count();
    const QString second = paramValue(1);
    View *target = targetView();
    AUIConnection *targetConnection = target ? target->connection() : nullptr;
    // Shared by the four palette keys, which differ just in the colour role. The result has the
    // form #rrggbb, so transparency is not reported.
    const auto paletteColor = [this](QPalette::ColorRole role) {
        return paletteForQuery().color(QPalette::ColorGroup(colorGroupForQuery()), role).name();
    };

    // QFont::substitute returns the family it was given when no substitution is registered, so the
    // answer is then "monospace" itself.
    if (key == QLatin1String("fixedFont")) {
        text = QFont::substitute(QStringLiteral("monospace"));
    } else if (key == QLatin1String("systemGeneralFont")) {
        text = QFontDatabase::systemFont(QFontDatabase::GeneralFont).toString();
    } else if (key == QLatin1String("systemFixedFont")) {
        text = QFontDatabase::systemFont(QFontDatabase::FixedFont).toString();
    } else if (key == QLatin1String("variableFont")) {
        // A default-constructed QFont carries the application's font. The key defaultFontFamily
        // gives the same value but refuses extra parameters.
        text = QFont().family();
    } else if (key == QLatin1String("foreGroundColorValue")) {
        if (wrongCount(n != 2))
            return false;
        text = darkerColorFromName(second).name();
    } else if (key == QLatin1String("backGroundColorValue")) {
        if (wrongCount(n != 2))
            return false;
        text = lighterColorFromName(second).name();
    } else if (key == QLatin1String("colorValue")) {
        if (wrongCount(n != 2))
            return false;
        text = colorFromName(second).name();
    } else if (key == QLatin1String("highlightTextColor")) {
        // Omnivue targets do not get here through getInformation, which sends this key and the
        // next three to the page.
        text = paletteColor(QPalette::HighlightedText);
    } else if (key == QLatin1String("highlightBackgroundColor")) {
        text = paletteColor(QPalette::Highlight);
    } else if (key == QLatin1String("textColor")) {
        text = paletteColor(QPalette::Text);
    } else if (key == QLatin1String("textBackgroundColor")) {
        text = paletteColor(QPalette::Base);
    } else if (key == QLatin1String("browserVersion")) {
        text = QStringLiteral("0.0");
    } else if (key == QLatin1String("localizedKey")) {
        // The key sequence is the second parameter: without it there is
        // nothing to translate.
        if (wrongCount(n != 2))
            return false;
        // NativeText gives the spelling that the platform and translation show to the user, so the
        // result can differ between machines for one and the same sequence.
        text = QKeySequence(second).toString(QKeySequence::NativeText);
    } else if (key == QLatin1String("osVersion")) {
        text = osVersionString();
    } else if (key == QLatin1String("portNumber")) {
        text = QString::number(ConnectionHost::instance()->listeningPort());
    } else if (key == QLatin1String("applicationFilePath")) {
        text = QCoreApplication::applicationFilePath();
    } else if (key == QLatin1String("applicationDirPath")) {
        text = QCoreApplication::applicationDirPath();
    } else if (key == QLatin1String("configurationFilePath")) {
        text = versionDataPath() + QLatin1Char('/') + DataNames::configurationFile;
    } else if (key == QLatin1String("tempPath")) {
        // Qt keeps paths with forward slashes; the conversion gives backslashes on Windows, as
        // native programs write them.
        text = QDir::toNativeSeparators(QDir::tempPath());
    } else if (key == QLatin1String("webviewCachePath")) {
        text = WWebEngineProfile::defaultProfile()->cachePath();
    } else if (key == QLatin1String("compression")) {
        // Compression and encapsulation are read from connection, not from targetConnection.
        // Without a connection both are reported as disabled.
        text = connection && connection->isCompressed() ? QStringLiteral("enabled")
                                                        : QStringLiteral("disabled");
    } else if (key == QLatin1String("encapsulation")) {
        text = connection && connection->isEncapsulated() ? QStringLiteral("enabled")
                                                          : QStringLiteral("disabled");
    } else if (key == QLatin1String("alignmentValue")) {
        if (wrongCount(n != 2 && n != 3))
            return false;
        // The vertical word is optional. When it is left out, alignmentValue keeps its vertical
        // centre.
        text = alignmentValue(second, paramValue(2));
    } else if (key == QLatin1String("orientationValue")) {
        if (wrongCount(n != 2))
            return false;
        // The numbers are those of Qt::Vertical (2) and Qt::Horizontal (1). Any word but VERTICAL
        // counts as horizontal.
        text = second == QLatin1String("VERTICAL") ? QStringLiteral("2") : QStringLiteral("1");
    } else if (key == QLatin1String("defaultFontFamily")) {
        if (wrongCount(n != 1))
            return false;
        text = QFont().family();
    } else if (key == QLatin1String("defaultFont")) {
        if (wrongCount(n != 1))
            return false;
        text = QFont().toString();
    } else if (key == QLatin1String("desktopAvailableWidth") ||
               key == QLatin1String("desktopAvailableHeight") ||
               key == QLatin1String("desktopAvailableGeometry") ||
               key == QLatin1String("desktopIsVirtual")) {
        return desktopInformation(key, text);
    } else if (key == QLatin1String("defaultFontSize")) {
        if (wrongCount(n != 1))
            return false;
        // The format 'g' drops trailing zeros: 9.0 points give "9" and 9.75 give "9.75". A font
        // whose size was set in pixels has no point size, and Qt reports -1.
        text = QString::number(QFont().pointSizeF(), 'g', 6);
    } else if (key == QLatin1String("qtVersionStr")) {
        // Scripts compare with the version the client is released against,
        // whatever Qt this build uses.
        text = QStringLiteral("6.7.2");
    } else if (key == QLatin1String("qtVersion")) {
        // The same release as in qtVersionStr, one byte per part: 6 * 65536 + 7 * 256 + 2 =
        // 395010, sent in decimal. The two constants have to be changed together.
        text = QString::number(0x060702);
    } else if (key == QLatin1String("qtSslActiveBackend")) {
        text = QSslSocket::activeBackend();
    } else if (key == QLatin1String("styleName")) {
        text = QApplication::style() ? QApplication::style()->objectName() : QString();
    } else if (key == QLatin1String("styleClass")) {
        text = QApplication::style()
                   ? QString::fromLatin1(QApplication::style()->metaObject()->className())
                   : nullObject;
    } else if (key == QLatin1String("filetransferVersion")) {
        // Without a target View the answer is version 1.
        text = QString::number(target ? target->fileTransferVersion() : 1);
    } else if (key == QLatin1String("controllerType")) {
        // Connection mode 2 gives VM. Every other mode, and a missing connection, gives AS.
        text = targetConnection && targetConnection->connectionMode() == 2 ? QStringLiteral("VM")
                                                                           : QStringLiteral("AS");
    } else if (key == QLatin1String("rcPending")) {
        text = flag(isRcPending());
    } else if (key == QLatin1String("release_compiled")) {
        text = QStringLiteral("1");
    } else if (key == QLatin1String("locale")) {
        text = FrontCallHost::instance()->language();
    } else if (key == QLatin1String("distributor")) {
        text = QStringLiteral("KMV");
    } else if (key == QLatin1String("activeWindow")) {
        QWidget *active = QApplication::activeWindow();
        // The word NULL means that no window of the application is active, while an empty string
        // means that the active window has no object name.
        text = active ? active->objectName() : QStringLiteral("NULL");
    } else if (key == QLatin1String("toplevelWidgets")) {
        text = topLevelWidgetLines();
    } else if (key == QLatin1String("Copyright_NVRA_COMPANY_RC")) {
        text = companyName;
    } else if (key == QLatin1String("Copyright_NVRA_VERSION")) {
        text = DataNames::version;
    } else if (key == QLatin1String("Copyright_NVRA_BUILD")) {
        text = DataNames::buildNumber;
    } else if (key == QLatin1String("Copyright_NVRA_COPYRIGHT_RC")) {
        text = copyrightNotice;
    } else if (key == QLatin1String("Copyright_NVRA_EXECUTABLE")) {
        text = QStringLiteral("MOX");
    } else if (key == QLatin1String("Copyright_NVRA_ORIGINAL_FNAME")) {
        text = QStringLiteral("mox.exe");
    } else if (key == QLatin1String("Copyright_NVRA_NAME")) {
        text = DataNames::productName;
    } else if (key == QLatin1String("Copyright_NVRA_TRLTTY_EXECUTABLE")) {
        text = QStringLiteral("TRLTTY");
    } else if (key == QLatin1String("Copyright_NVRA_TRLTTY_ORIGINAL_FNAME")) {
        text = QStringLiteral("trltty.exe");
    } else if (key == QLatin1String("Copyright_NVRA_TRLTTY_NAME")) {
        text = terminalDisplayName;
    } else if (key == QLatin1String("NVRA_GIT_VERSION")) {
        text = gitVersionString();
    } else if (key == QLatin1String("terminal")) {
        if (wrongCount(n != 2))
            return false;
        // "list" is the one subcommand. Another word leaves the text empty and is still answered
        // without an error.
        if (second == QLatin1String("list"))
            text = FrontCallHost::instance()->terminalShortcutNames().join(QLatin1Char('|'));
    } else if (key == QLatin1String("cursorshape")) {
        text = cursorShapeName();
    } else if (key == QLatin1String("useQtFontDialog")) {
        text = flag(qaUseQtFontDialog());
    } else if (key == QLatin1String("wheelScrollLines")) {
        text = QString::number(QApplication::wheelScrollLines());
    } else if (key == QLatin1String("dragNode")) {
        text = QString::number(View::dragSourceId());
    } else if (key == QLatin1String("is24HourFormat")) {
        const QLocale locale(FrontCallHost::instance()->language());
        // In Qt's time formats the AM/PM marker is written with an A, so its presence means a
        // 12-hour clock. A format like "h:mm:ss AP" gives false and "HH:mm:ss" gives true.
        text = locale.timeFormat(QLocale::LongFormat).toLower().contains(QLatin1Char('a'))
                   ? QStringLiteral("false")
                   : QStringLiteral("true");
    } else if (key == QLatin1String("dateFormat")) {
        // Uses the module's own View, not the target's. If the node is missing or is not an
        // NUserInterface, the dynamic_cast yields null and the text stays empty.
        View *own = m_ownView.data();
        const NodePointer ui = own ? own->userInterfaceNode() : NodePointer();
        if (auto *node = dynamic_cast<NUserInterface *>(ui.get()))
            text = node->dateFormat();
    } else if (key == QLatin1String("firstDayOfWeek")) {
        // Days are numbered as in Qt, from 1 for Monday to 7 for Sunday. The default QLocale is
        // asked here, unlike is24HourFormat, which builds its locale from the front call host's
        // language.
        text = QString::number(int(QLocale().firstDayOfWeek()));
    } else if (key == QLatin1String("omnivueClient") || key == QLatin1String("omnivue")) {
        text = flag(targetConnection && targetConnection->isOmnivue());
    } else if (key == QLatin1String("OVwindowName")) {
        // The reply names the top-level window that contains the web view, not the view itself.
        // Without a target or a web view it is empty.
        QWidget *web = target ? target->ovWebView() : nullptr;
        text = web ? web->window()->objectName() : QString();
    } else if (key == QLatin1String("qaMode")) {
        text = flag(ConnectionHost::instance()->isQAMode());
    } else if (key == QLatin1String("modalDialogCount")) {
        text = QString::number(Standard::modalDialogCount());
    } else if (key == QLatin1String("activePopupMenuCount")) {
        text = QString::number(View::openPopupDepth());
    } else if (key == QLatin1String("viewCount")) {
        text = QString::number(View::liveViewCount());
    } else if (key == QLatin1String("cacheFileNameFT")) {
        if (wrongCount(n != 2))
            return false;
        const QFileInfo cached = FileCacheManager::instance()->cachedFileInfo(second);
        // An empty path means the cache has no entry for the name. canonicalFilePath resolves
        // links and is itself empty when the file does not exist on disk.
        text = cached.filePath().isEmpty() ? QString() : cached.canonicalFilePath();
    } else if (key == QLatin1String("fileModificationTime")) {
        if (wrongCount(n != 2))
            return false;
        text = QString::number(QFileInfo(second).lastModified().toSecsSinceEpoch());
    } else if (key == QLatin1String("fileSize")) {
        if (wrongCount(n != 2))
            return false;
        // QFileInfo reports a size of 0 for a file that does not exist, so "0" does not tell a
        // missing file from an empty one.
        text = QString::number(QFileInfo(second).size());
    } else if (key == QLatin1String("MIMEforExtension")) {
        if (wrongCount(n != 2))
            return false;
        // The lookup takes a file name, so one is made up around the extension. Both "png" and
        // ".png" become "file.png".
        const QString file = second.startsWith(QLatin1Char('.')) ? QStringLiteral("file") + second
                                                                 : QStringLiteral("file.") + second;
        text = mimeTypeForFile(file);
    } else if (key == QLatin1String("PixMapData")) {
        PixMapFactory *images = target ? target->pixMapFactory() : nullptr;
        // The key alone asks for the list of pending images; with a second parameter the question
        // is about that image.
        if (images)
            text = n == 1 ? images->qaPendingImageList() : images->qaPendingImageInfo(second);
    } else if (key == QLatin1String("devicePixelRatio")) {
        QWidget *active = QApplication::activeWindow();
        // The active window's ratio depends on the screen it is on. Without an active window the
        // application's value is used, which in Qt is the highest ratio among the screens.
        const qreal ratio = active ? active->devicePixelRatioF() : qApp->devicePixelRatio();
        // Writes the fewest digits that still read back as the same number, such as "1.25" or "2".
        text = QString::number(ratio, 'g', QLocale::FloatingPointShortest);
    }
    // Also reached by keys that match no branch, so true does not mean that the key was known.
    return true;
}
