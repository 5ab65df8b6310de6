// A script run in a real page and its value, for tests that read what the
// page holds.
#pragma once

#include "../common/waituntil.h"

#include <QTest>
#include <QVariant>
#include <QWebEnginePage>

#include <memory>
#include <utility>

// Invalid when the page gives no value within the time.
inline QVariant runPageScript(QWebEnginePage *page, const QString &script, int timeout = 10000)
{
    auto result = std::make_shared<std::pair<bool, QVariant>>(false, QVariant());
    page->runJavaScript(script, [result](const QVariant &value) {
        result->first = true;
        result->second = value;
    });
    if (!waitUntil([result] { return result->first; }, timeout))
        return QVariant();
    return result->second;
}
