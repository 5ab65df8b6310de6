<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>QObject</name>
    <message>
        <source>-V, --version                 Display version information</source>
        <translation>-V, --version                 Versionsinformation anzeigen</translation>
    </message>
    <message>
        <source>-h, --help                    Display this help information</source>
        <translation>-h, --help                    Diese Hilfe anzeigen</translation>
    </message>
</context>
<context>
    <name>PLCommandInterpreter</name>
    <message>
        <source>ERROR: unknown command %1</source>
        <translation>ERROR: unbekannter Befehl %1</translation>
    </message>
</context>
</TS>
