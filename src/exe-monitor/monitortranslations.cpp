// The translation catalogue of the language in force and the browser
// engine's spell-check dictionaries.
#include "exe-monitor/monitor.h"

#include "common/datafolders.h"
#include "common/textutils.h"
#include "config/settingsmanager.h"
#include "view/widget/ovwebengineview.h"

#include <QCoreApplication>
#include <QDir>
#include <QWebEngineProfile>

namespace {

QVariant monitorKey(const QString &key, const QVariant &defaultValue)
{
    return SettingsManager::instance().value(QLatin1String("Monitor/") + key, defaultValue, nullptr,
                                             true);
}

} // namespace

void Monitor::loadTranslations()
{
    const QString fileName = QStringLiteral("moxall_%1").arg(language());
    const QString folder =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1String("/../etc"));
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + fileName);
    // A language without a catalogue goes back to the built-in texts.
    if (!m_Translator.isEmpty())
        QCoreApplication::removeTranslator(&m_Translator);
    if (m_Translator.load(path))
        QCoreApplication::installTranslator(&m_Translator);
}

void Monitor::scanSpellCheckDictionaries(const QString &path)
{
    const QDir folder(!path.isEmpty() ? path
                                      : QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                        QLatin1Char('/') +
                                                        DataNames::webEngineDictionariesFolder));
    if (!folder.exists())
        return;
    const QStringList files = folder.entryList({QStringLiteral("*.bdic")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const QString baseName = file.section(QLatin1Char('.'), 0, 0);
        const QString displayName = languageName(baseName);
        m_SpellLanguages.insert(displayName.isEmpty() ? baseName : displayName, baseName);
    }
}

void Monitor::setWebProfile(QWebEngineProfile *profile)
{
    m_WebProfile = profile;
}

void Monitor::applySpellCheckSettings()
{
    scanSpellCheckDictionaries();
    m_AllSpellLanguages = monitorKey(QStringLiteral("allSpellCheckLanguages"), false).toBool();
    const bool enabled = monitorKey(QStringLiteral("spellCheckEnabled"), true).toBool();
    QStringList languages;
    if (m_AllSpellLanguages)
        languages = m_SpellLanguages.values();
    else
        languages = monitorKey(QStringLiteral("spellCheckLanguages"), QStringList{language()})
                        .toStringList();
    if (m_WebProfile) {
        m_WebProfile->setSpellCheckEnabled(enabled);
        m_WebProfile->setSpellCheckLanguages(languages);
    }
}

void Monitor::setUseSystemLanguage(bool on)
{
    m_ModeFlags =
        on ? quint8(m_ModeFlags | useSystemLanguage) : quint8(m_ModeFlags & ~useSystemLanguage);
}

void Monitor::setUseDarkMode(bool on)
{
    m_ModeFlags = on ? quint8(m_ModeFlags | useDarkMode) : quint8(m_ModeFlags & ~useDarkMode);
    // The web clients that render applications follow at once.
    for (OVWebEngineView *window : OVWebEngineView::windows())
        window->setDarkModeForAll(on);
}
