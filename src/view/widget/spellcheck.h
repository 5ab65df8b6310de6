// Spell checking of text fields: Hunspell dictionaries named by an
// "affix|dic" text (local paths or http(s) URLs), loaded once per process and
// shared, each with the user's own word list, and the highlighter that
// underlines the words a dictionary rejects.
#pragma once

#include "common/logmessage.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <QSyntaxHighlighter>
#include <QUrl>

#include <memory>

class Hunspell;
class QNetworkAccessManager;
class QNetworkReply;
class QTextEdit;
class SpellDictionaryDownloader;
class WTextEdit;

// One loaded dictionary and the path of its custom word list.
class FHunspell
{
public:
    FHunspell(const QString &affixFilePath, const QString &dictFilePath);
    ~FHunspell();
    FHunspell(const FHunspell &) = delete;
    FHunspell &operator=(const FHunspell &) = delete;

    bool spell(const QString &word) const;
    QStringList suggest(const QString &word) const;
    // Accepted until the dictionary is released.
    void add(const QString &word);
    // Adds the word to the custom word list (UTF-8, one a line) and to the
    // engine; the engine takes it even when the list cannot be written.
    void addToCustomList(const QString &word);
    const QString &customWordListPath() const { return m_customPath; }

private:
    std::unique_ptr<Hunspell> m_engine;
    QString m_customPath;
};

// Tells the editors that every dictionary was released.
class SpellDictionaries : public QObject
{
    Q_OBJECT

public:
    static SpellDictionaries *instance();

signals:
    void released();

private:
    using QObject::QObject;
};

class SpellDictionaryLoader : public QObject
{
    Q_OBJECT

public:
    explicit SpellDictionaryLoader(const QString &specification);
    ~SpellDictionaryLoader() override;

    void start();
    void finish(FHunspell *dictionary);
    const QString &specification() const { return m_specification; }

signals:
    void hunspellReady(FHunspell *dictionary);

public slots:
    void on_m_SpellDictionaryDownloader_downloaded(const QString &affixFilePath,
                                                   const QString &dictFilePath);

private:
    QString m_specification;
    QString m_affixLocation;
    QString m_dictLocation;
    QUrl m_affixUrl;
    QUrl m_dictUrl;
    SpellDictionaryDownloader *m_downloader = nullptr;
    bool m_finished = false;
};

class SpellDictionaryDownloader : public QObject
{
    Q_OBJECT

public:
    SpellDictionaryDownloader(const QUrl &affixUrl, const QUrl &dictUrl);
    // The affix file is asked for first, then the dictionary file.
    void start(QNetworkAccessManager *network);

    // Where a downloaded file of url is kept: a folder of its own per URL in
    // the cache, under the URL's last path segment; empty when that segment
    // is no plain file name.
    static QString cacheFilePath(const QUrl &url);
    // Far above any dictionary's size.
    static constexpr qint64 maxFileBytes = 64 * 1024 * 1024;

signals:
    void downloaded(const QString &affixFilePath, const QString &dictFilePath);
    void writeLog(LogMessage::MessageType type, LogMessage::MessageLevel level,
                  const QString &text);

private slots:
    void on_getAffixFinished();
    void on_getDictFinished();

private:
    // The body of the reply written to its cache file; empty on failure.
    QString store(QNetworkReply *reply, const QUrl &url, const QString &failureText);
    void limitSize(QNetworkReply *reply);
    void maybeDone();

    QUrl m_affixUrl;
    QUrl m_dictUrl;
    QString m_affixFilePath;
    QString m_dictFilePath;
    bool m_affixDone = false;
    bool m_dictDone = false;
};

// Underlines the words the dictionary rejects, except while the editor is
// read-only.
class SpellSyntaxHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
    Q_PROPERTY(int spellErrors READ spellErrors)

public:
    SpellSyntaxHighlighter(QTextEdit *editor, const QString &name);
    ~SpellSyntaxHighlighter() override;

    void setDictionary(FHunspell *dictionary) { m_dictionary = dictionary; }
    FHunspell *dictionary() const { return m_dictionary; }
    // Rejected words counted as they were highlighted since the last full
    // re-highlight: a block highlighted again while typing counts again.
    int spellErrors() const { return m_errors; }

public slots:
    // Starts the count from 0 and highlights the whole document again.
    void rehighlight();

protected:
    void highlightBlock(const QString &text) override;

private:
    FHunspell *m_dictionary = nullptr;
    QPointer<QTextEdit> m_editor;
    int m_errors = 0;
};

// The words of spell checking: letters, digits, marks, underscores and
// apostrophes.
const QRegularExpression &spellWordExpression();
// The word of the text that holds the character at column, found with the
// same expression as the underlines; empty when that character is in none.
QString spellWordInText(const QString &text, qsizetype column, qsizetype *start);

// Gives the editor its dictionary now or once it is loaded.
void requestSpellDictionary(WTextEdit *editor, const QString &specification);
// A local path (the dictionaries folder first for a relative name) or a web
// address; empty when no readable file is found.
QUrl resolveDictionaryUrl(const QString &location);
// Releases every loaded dictionary; editors are told and drop theirs.
void deleteLoadedDictionaries();
// The dictionary loaded for a specification; null when none.
FHunspell *loadedDictionary(const QString &specification);
bool isDictionaryPending(const QString &specification);
