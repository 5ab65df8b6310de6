#include "config/shortcut.h"

#include "config/configurationmanager.h"
#include "config/settingsmanager.h"
#include "connection/connectionhost.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

namespace {

// Ids are handed out on the GUI thread only.
int lastShortcutId = 0;

ShortcutSerializer *storeOf(bool inSettings)
{
    return inSettings ? &SettingsManager::instance() : nullptr;
}

} // namespace

Shortcut::Shortcut(int type)
    : m_Type(type)
    , m_Id(++lastShortcutId)
    , m_Serializer(storeOf(false))
{}

Shortcut::Shortcut(const QString &name, bool inSettings, const QString &location)
    : m_Type(Direct)
    , m_Id(++lastShortcutId)
    , m_Serializer(storeOf(inSettings))
    , m_InSettings(inSettings)
    , m_Name(name)
    , m_Location(location.isEmpty() ? name : location)
{
    const QString at = keyLocation();
    const ShortcutSerializer *store = serializer();
    m_Type = shortcutTypeFromText(store->value(at, QStringLiteral("type"), QString()).toString());
    m_IconFilePath = store->value(at, QStringLiteral("iconFilePath"), QString()).toString();
}

Shortcut::Shortcut(const Shortcut &other) = default;
Shortcut &Shortcut::operator=(const Shortcut &other) = default;
Shortcut::~Shortcut() = default;

void Shortcut::release()
{
    delete this;
}

ShortcutSerializer *Shortcut::serializer() const
{
    return m_Serializer ? m_Serializer : &ConfigurationManager::instance();
}

void Shortcut::setInSettings(bool inSettings)
{
    m_InSettings = inSettings;
    m_Serializer = storeOf(inSettings);
}

void Shortcut::setName(const QString &name)
{
    const QString oldName = m_Name;
    m_Name = name;
    if (m_InSettings || m_Location.isEmpty() || m_Location == name)
        return;
    // The file's part is what comes before the old name, so that names
    // holding "/" keep their file.
    const QString suffix = QLatin1Char('/') + oldName;
    if (!oldName.isEmpty() && m_Location.endsWith(suffix)) {
        m_Location = m_Location.left(m_Location.size() - oldName.size()) + name;
        return;
    }
    const qsizetype slash = m_Location.lastIndexOf(QLatin1Char('/'));
    m_Location = slash < 0 ? name : m_Location.left(slash + 1) + name;
}

QString Shortcut::keyLocation() const
{
    return m_InSettings || m_Location.isEmpty() ? m_Name : m_Location;
}

void Shortcut::save(ShortcutSerializer *serializer)
{
    ShortcutSerializer *store = storeFor(serializer);
    const QString at = keyLocation();
    store->setValue(at, QStringLiteral("name"), m_Name);
    store->setValue(at, QStringLiteral("type"), shortcutTypeText(m_Type));
    if (!m_IconFilePath.isEmpty())
        store->setValue(at, QStringLiteral("iconFilePath"), m_IconFilePath);
    saveProperties(serializer);
}

bool Shortcut::run()
{
    log(LogMessage::Lowest, QStringLiteral("start"));
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        QTimer::singleShot(2000, [] { QGuiApplication::restoreOverrideCursor(); });
    }
    return start();
}

void Shortcut::log(LogMessage::MessageLevel level, const QString &text) const
{
    ConnectionHost::instance()->writeLog(LogMessage(LogMessage::Shortcut, level, m_Name, text));
}

int shortcutTypeFromText(const QString &text)
{
    if (text.contains(QLatin1String("direct"), Qt::CaseInsensitive))
        return Shortcut::Direct;
    if (text.contains(QLatin1String("http"), Qt::CaseInsensitive))
        return Shortcut::Http;
    if (text.contains(QLatin1String("local"), Qt::CaseInsensitive))
        return Shortcut::Local;
    return Shortcut::Direct;
}

QString shortcutTypeText(int type)
{
    switch (type) {
    case Shortcut::Http:
        return QStringLiteral("http");
    case Shortcut::Local:
        return QStringLiteral("local");
    default:
        return QStringLiteral("direct");
    }
}

int showWarningBox(const QString &title, const QString &text, QWidget *parent,
                   QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                   QObject *receiver)
{
    return ConnectionHost::instance()->queueMessageBox(title, text, parent, QMessageBox::Warning,
                                                       buttons, defaultButton, receiver);
}
