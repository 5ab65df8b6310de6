<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Monitor</name>
    <message>
        <source>No port to listen on from %1 on.</source>
        <translation>Aucun port d&apos;écoute libre à partir de %1.</translation>
    </message>
    <message>
        <source>Direct</source>
        <translation>Direct</translation>
    </message>
    <message>
        <source>HTTP</source>
        <translation>HTTP</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Local</translation>
    </message>
    <message>
        <source>Hide/Show</source>
        <translation>Masquer/Afficher</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>All modal windows must be closed to quit MOX!</source>
        <translation>Toutes les fenêtres modales doivent être fermées pour quitter MOX !</translation>
    </message>
    <message>
        <source>exit</source>
        <translation>quitter</translation>
    </message>
    <message>
        <source>update</source>
        <translation>mettre à jour</translation>
    </message>
    <message>
        <source>There are still applications running.
Are you sure you want to %1 ?</source>
        <translation>Des applications sont encore en cours d&apos;exécution.
Voulez-vous vraiment %1 ?</translation>
    </message>
    <message>
        <source>Network listening mode change</source>
        <translation>Changement du mode d&apos;écoute réseau</translation>
    </message>
    <message>
        <source>Any network address will be listened.</source>
        <translation>Toutes les adresses réseau seront écoutées.</translation>
    </message>
    <message>
        <source>Only the local address will be listened.</source>
        <translation>Seule l&apos;adresse locale sera écoutée.</translation>
    </message>
    <message>
        <source>Allow the connection?</source>
        <translation>Autoriser la connexion ?</translation>
    </message>
</context>
<context>
    <name>QAbstractTableModel</name>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Window(s):</source>
        <translation>Fenêtre(s) :</translation>
    </message>
</context>
</TS>
