#include "terminal/terminalconfig.h"

#include <QHash>

// The settings in the order they were set. The terminal program's defaults
// come with its settings model; until then every setting is a difference.
struct TerminalConfig::Tree
{
    TerminalConfigDifferences values;
    QHash<QString, QString> defaults;
};

TerminalConfig::TerminalConfig()
    : m_Tree(std::make_shared<Tree>())
{}

void TerminalConfig::loadWithDifferences(const TerminalConfigDifferences &differences)
{
    m_Tree->values.clear();
    for (const auto &[key, value] : differences)
        setValue(key, value);
}

TerminalConfigDifferences TerminalConfig::differencesFromDefaults() const
{
    TerminalConfigDifferences differences;
    for (const auto &pair : std::as_const(m_Tree->values)) {
        const auto found = m_Tree->defaults.constFind(pair.first);
        if (found == m_Tree->defaults.cend() || *found != pair.second)
            differences.append(pair);
    }
    return differences;
}

QString TerminalConfig::value(const QString &key) const
{
    for (const auto &[name, value] : std::as_const(m_Tree->values)) {
        if (name == key)
            return value;
    }
    return m_Tree->defaults.value(key);
}

void TerminalConfig::setValue(const QString &key, const QString &value)
{
    for (auto &pair : m_Tree->values) {
        if (pair.first == key) {
            pair.second = value;
            return;
        }
    }
    m_Tree->values.append({key, value});
}
