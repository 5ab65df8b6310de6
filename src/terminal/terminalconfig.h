// The outside terminal program's own settings for one direct shortcut, kept
// as the settings that differ from the program's defaults. Copies share one
// settings tree: a change made through one copy is seen by all of them.
#pragma once

#include "config/shortcutserializer.h"

#include <QString>

#include <memory>

class TerminalConfig
{
public:
    // An empty tree and an empty file name.
    TerminalConfig();

    // The program's defaults, overridden by the pairs in their order.
    void loadWithDifferences(const TerminalConfigDifferences &differences);
    // The settings that differ from the defaults, in the order they were set.
    TerminalConfigDifferences differencesFromDefaults() const;

    QString value(const QString &key) const;
    void setValue(const QString &key, const QString &value);
    QString fileName() const { return m_FileName; }

private:
    struct Tree;
    std::shared_ptr<Tree> m_Tree;
    QString m_FileName;
};
