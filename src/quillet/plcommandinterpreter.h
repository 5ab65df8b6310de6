#pragma once

// The line-command language on standard input: open, list and select
// reports, step through pages, export the current page as SVG, JPG or PNG,
// and control the report listener. Every reply ends with the prompt "$\n".

#include <QByteArray>
#include <QIODevice>
#include <QObject>
#include <QString>

class PLCommandInterpreterIODevice;
class PLReport;

class PLCommandInterpreter : public QObject
{
    Q_OBJECT

public:
    // Lines longer than this are refused whole rather than split.
    static constexpr qsizetype MaxLineLength = 32768;
    // Takes the channel. allowRemote: whether "listen" may accept other
    // hosts (quillet started with -r).
    PLCommandInterpreter(PLCommandInterpreterIODevice *channel, bool allowRemote);
    ~PLCommandInterpreter() override;

    void execute(const QString &command);

signals:
    // Standard input has ended and every line it brought has run.
    void inputClosed();

private slots:
    void onManagerLoadedPage(PLReport *report, int index);
    void consoleTextReceived(const QByteArray &data);
    void onChannelClosed();

private:
    PLReport *currentReport();
    bool checkPage(PLReport *report);
    QImage pageImage(PLReport *report);
    void saveImage(const QString &fileName, const char *format);
    void sendImage(const char *format);
    void saveSvg(const QString &fileName);
    void sendSvg();
    void error(const QString &text);
    void reply(const QString &text);

    PLCommandInterpreterIODevice *m_channel;
    QString m_currentName;
    int m_page = 0;
    float m_resolution = 96.0f;
    bool m_autoSelection = false;
    bool m_allowRemote = false;
    QByteArray m_pending;
    bool m_discarding = false;
};

// A device for one image export: each write goes out as one frame, its
// length in decimal on a line of its own, then the bytes.
class BinaryWriter : public QIODevice
{
    Q_OBJECT

public:
    explicit BinaryWriter(PLCommandInterpreterIODevice *channel);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    PLCommandInterpreterIODevice *m_channel;
};
