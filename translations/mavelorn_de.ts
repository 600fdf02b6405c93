<?xml version="1.0" encoding="utf-8"?>
<!-- SPDX-License-Identifier: MIT -->
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>mavelorn::AboutTab</name>
    <message>
        <source>Snap windows into layouts you design. Made by the %1 team.</source>
        <translation>Fenster in selbst gestaltete Layouts einrasten. Vom %1-Team.</translation>
    </message>
    <message>
        <source>It contacts the network only to look for new versions (%1).</source>
        <translation>Es verbindet sich nur mit dem Netz, um nach neuen Versionen zu sehen (%1).</translation>
    </message>
    <message>
        <source>It never contacts the network.</source>
        <translation>Es verbindet sich nie mit dem Netz.</translation>
    </message>
    <message>
        <source>%1 collects no analytics and sends no usage data. %2 Your layouts and settings stay on this computer.</source>
        <extracomment>%1 is the program&apos;s name, %2 the sentence on the network.</extracomment>
        <translation>%1 sammelt keine Analysedaten und sendet keine Nutzungsdaten. %2 Ihre Layouts und Einstellungen bleiben auf diesem Computer.</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>Email support</source>
        <translation>Support per E-Mail</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Datenschutz</translation>
    </message>
</context>
<context>
    <name>mavelorn::ActionID</name>
    <message>
        <source>Left half</source>
        <translation>Linke Hälfte</translation>
    </message>
    <message>
        <source>Right half</source>
        <translation>Rechte Hälfte</translation>
    </message>
    <message>
        <source>Top half</source>
        <translation>Obere Hälfte</translation>
    </message>
    <message>
        <source>Bottom half</source>
        <translation>Untere Hälfte</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Maximieren</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Zentrieren</translation>
    </message>
    <message>
        <source>Restore previous size</source>
        <translation>Vorherige Größe wiederherstellen</translation>
    </message>
    <message>
        <source>Move to next display</source>
        <translation>Auf nächsten Bildschirm verschieben</translation>
    </message>
    <message>
        <source>Move to previous display</source>
        <translation>Auf vorherigen Bildschirm verschieben</translation>
    </message>
    <message>
        <source>Arrange windows into zones</source>
        <translation>Fenster in Zonen anordnen</translation>
    </message>
    <message>
        <source>Move to the zone on the left</source>
        <translation>In die Zone links verschieben</translation>
    </message>
    <message>
        <source>Move to the zone on the right</source>
        <translation>In die Zone rechts verschieben</translation>
    </message>
    <message>
        <source>Move to the zone above</source>
        <translation>In die Zone darüber verschieben</translation>
    </message>
    <message>
        <source>Move to the zone below</source>
        <translation>In die Zone darunter verschieben</translation>
    </message>
    <message>
        <source>Snap to zone %1</source>
        <translation>In Zone %1 einrasten</translation>
    </message>
    <message>
        <source>Extend to zone %1</source>
        <translation>Bis Zone %1 erweitern</translation>
    </message>
    <message>
        <source>Next window in this zone</source>
        <translation>Nächstes Fenster in dieser Zone</translation>
    </message>
    <message>
        <source>Previous window in this zone</source>
        <translation>Vorheriges Fenster in dieser Zone</translation>
    </message>
</context>
<context>
    <name>mavelorn::AppDelegate</name>
    <message>
        <source>%1 moves windows through its extension of GNOME Shell.</source>
        <translation>%1 bewegt Fenster über seine Erweiterung für GNOME Shell.</translation>
    </message>
    <message>
        <source>%1 puts windows into zones through the desktop&apos;s window manager; most window managers work with it.</source>
        <translation>%1 legt Fenster über den Fenstermanager der Arbeitsumgebung in Zonen; die meisten Fenstermanager arbeiten damit.</translation>
    </message>
    <message>
        <source>Try it: press Ctrl+Alt+1 to 5 to snap the focused window into a zone, or hold Shift while dragging a window to see the zones.</source>
        <translation>Probieren Sie es aus: Drücken Sie Strg+Alt+1 bis 5, um das aktive Fenster in eine Zone einrasten zu lassen, oder halten Sie beim Ziehen eines Fensters die Umschalttaste, um die Zonen zu sehen.</translation>
    </message>
    <message>
        <source>Click the %1 icon in the top bar, then Settings, to design your own layout.</source>
        <translation>Klicken Sie auf das %1-Symbol in der oberen Leiste und dann auf Einstellungen, um Ihr eigenes Layout zu gestalten.</translation>
    </message>
    <message>
        <source>No tray shows the %1 icon yet: to design your own layout, start %1 again (or run &quot;mavelorn settings&quot;) to open its settings.</source>
        <translation>Noch zeigt kein Systembereich das %1-Symbol: Um Ihr eigenes Layout zu gestalten, starten Sie %1 erneut (oder führen Sie „mavelorn settings“ aus), um die Einstellungen zu öffnen.</translation>
    </message>
    <message>
        <source>Click the %1 icon in the panel&apos;s tray, then Settings, to design your own layout.</source>
        <translation>Klicken Sie auf das %1-Symbol im Systembereich der Leiste und dann auf Einstellungen, um Ihr eigenes Layout zu gestalten.</translation>
    </message>
    <message>
        <source>Settings cannot be saved</source>
        <translation>Einstellungen können nicht gespeichert werden</translation>
    </message>
    <message>
        <source>%1 cannot read its settings file, so it runs on fresh settings and saves nothing until it is started again; the file is left as it is.</source>
        <translation>%1 kann seine Einstellungsdatei nicht lesen. Es läuft daher mit neuen Einstellungen und speichert nichts, bis es neu gestartet wird; die Datei bleibt unverändert.</translation>
    </message>
    <message>
        <source>Settings could not be read</source>
        <translation>Einstellungen konnten nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1 cannot read its settings file, so it runs on fresh settings; the file is kept beside the new one, with &quot;.unreadable&quot; added to its name.</source>
        <translation>%1 kann seine Einstellungsdatei nicht lesen und läuft daher mit neuen Einstellungen; die Datei wird neben der neuen aufbewahrt, mit „.unreadable“ am Ende ihres Namens.</translation>
    </message>
    <message>
        <source>%1 could not save its settings; it tries again with every change.</source>
        <translation>%1 konnte seine Einstellungen nicht speichern; es versucht es bei jeder Änderung erneut.</translation>
    </message>
    <message>
        <source>An application&apos;s window cannot be made smaller than %1 × %2 pixels; the zone is %3 × %4.</source>
        <translation>Das Fenster einer Anwendung kann nicht kleiner als %1 × %2 Pixel werden; die Zone ist %3 × %4 groß.</translation>
    </message>
    <message>
        <source>An application&apos;s window cannot be made narrower than %1 pixels; the zone is %2 pixels wide.</source>
        <translation>Das Fenster einer Anwendung kann nicht schmaler als %1 Pixel werden; die Zone ist %2 Pixel breit.</translation>
    </message>
    <message>
        <source>An application&apos;s window cannot be made lower than %1 pixels; the zone is %2 pixels high.</source>
        <translation>Das Fenster einer Anwendung kann nicht niedriger als %1 Pixel werden; die Zone ist %2 Pixel hoch.</translation>
    </message>
    <message>
        <source>%1&apos;s window cannot be made smaller than %2 × %3 pixels; the zone is %4 × %5.</source>
        <extracomment>%1 is the application&apos;s name.</extracomment>
        <translation>Das Fenster von %1 kann nicht kleiner als %2 × %3 Pixel werden; die Zone ist %4 × %5 groß.</translation>
    </message>
    <message>
        <source>%1&apos;s window cannot be made narrower than %2 pixels; the zone is %3 pixels wide.</source>
        <translation>Das Fenster von %1 kann nicht schmaler als %2 Pixel werden; die Zone ist %3 Pixel breit.</translation>
    </message>
    <message>
        <source>%1&apos;s window cannot be made lower than %2 pixels; the zone is %3 pixels high.</source>
        <translation>Das Fenster von %1 kann nicht niedriger als %2 Pixel werden; die Zone ist %3 Pixel hoch.</translation>
    </message>
    <message>
        <source>It is placed against the zone&apos;s outer edge instead, over part of the neighbouring zone.</source>
        <translation>Es wird stattdessen an den äußeren Rand der Zone gelegt und reicht in die Nachbarzone hinein.</translation>
    </message>
    <message>
        <source>A window is larger than its zone</source>
        <translation>Ein Fenster ist größer als seine Zone</translation>
    </message>
    <message>
        <source>Welcome to %1</source>
        <translation>Willkommen bei %1</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Open settings</source>
        <translation>Einstellungen öffnen</translation>
    </message>
</context>
<context>
    <name>mavelorn::AtomicFile</name>
    <message>
        <source>Is a named pipe, not a file</source>
        <translation>Ist eine benannte Pipe, keine Datei</translation>
    </message>
    <message>
        <source>Is a device, not a file</source>
        <translation>Ist ein Gerät, keine Datei</translation>
    </message>
    <message>
        <source>Is a socket, not a file</source>
        <translation>Ist ein Socket, keine Datei</translation>
    </message>
    <message>
        <source>Is not a regular file</source>
        <translation>Ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>Is a symbolic link to %1, which does not exist</source>
        <translation>Ist eine symbolische Verknüpfung auf %1, das es nicht gibt</translation>
    </message>
    <message>
        <source>Is a symbolic link to %1, which is not a file</source>
        <translation>Ist eine symbolische Verknüpfung auf %1, das keine Datei ist</translation>
    </message>
    <message>
        <source>Is a symbolic link to %1, a file of another user</source>
        <translation>Ist eine symbolische Verknüpfung auf %1, eine Datei eines anderen Benutzers</translation>
    </message>
</context>
<context>
    <name>mavelorn::CommandCenter</name>
    <message>
        <source>the layout of %1</source>
        <translation>dem Layout von %1</translation>
    </message>
    <message>
        <source>the current layout</source>
        <translation>dem aktuellen Layout</translation>
    </message>
    <message>
        <source>Mavelorn is paused; &apos;mavelorn resume&apos; turns it back on.</source>
        <translation>Mavelorn ist angehalten; „mavelorn resume“ schaltet es wieder ein.</translation>
    </message>
    <message>
        <source>No window manager is running, so no window can be moved.</source>
        <translation>Es läuft kein Fenstermanager, daher kann kein Fenster verschoben werden.</translation>
    </message>
    <message>
        <source>Zone %1 is switched off in %2.</source>
        <extracomment>%2 is &quot;the current layout&quot; or &quot;the layout of&quot; a monitor.</extracomment>
        <translation>Zone %1 ist in %2 ausgeschaltet.</translation>
    </message>
    <message>
        <source>There is no window %1 (a client window or its frame).</source>
        <translation>Es gibt kein Fenster %1 (ein Client-Fenster oder sein Rahmen).</translation>
    </message>
    <message>
        <source>No window has the focus.</source>
        <translation>Kein Fenster ist aktiv.</translation>
    </message>
    <message>
        <source>Window %1 belongs to an application whose windows are never moved.</source>
        <translation>Fenster %1 gehört zu einer Anwendung, deren Fenster nie verschoben werden.</translation>
    </message>
    <message>
        <source>The focused window belongs to an application whose windows are never moved.</source>
        <translation>Das aktive Fenster gehört zu einer Anwendung, deren Fenster nie verschoben werden.</translation>
    </message>
    <message>
        <source>Window %1 is minimised, full screen or not an application&apos;s window.</source>
        <translation>Fenster %1 ist minimiert, im Vollbild oder kein Anwendungsfenster.</translation>
    </message>
    <message>
        <source>The focused window is minimised, full screen or not an application&apos;s window.</source>
        <translation>Das aktive Fenster ist minimiert, im Vollbild oder kein Anwendungsfenster.</translation>
    </message>
    <message>
        <source>There is no layout named &apos;%1&apos;; &apos;mavelorn layouts&apos; lists them.</source>
        <translation>Es gibt kein Layout namens „%1“; „mavelorn layouts“ listet sie auf.</translation>
    </message>
    <message>
        <source>This copy of Mavelorn cannot do that.</source>
        <translation>Diese Instanz von Mavelorn kann das nicht.</translation>
    </message>
</context>
<context>
    <name>mavelorn::CommandClient</name>
    <message>
        <source>Mavelorn %1 is running.</source>
        <translation>Mavelorn %1 läuft.</translation>
    </message>
    <message>
        <source>Paused: %1</source>
        <translation>Angehalten: %1</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <source>Layout: %1</source>
        <translation>Layout: %1</translation>
    </message>
    <message>
        <source>Window manager: %1</source>
        <translation>Fenstermanager: %1</translation>
    </message>
    <message>
        <source>none found</source>
        <translation>keiner gefunden</translation>
    </message>
    <message>
        <source>Shortcuts another program holds: none</source>
        <translation>Tastenkürzel, die ein anderes Programm belegt: keine</translation>
    </message>
    <message>
        <source>Shortcuts another program holds:</source>
        <translation>Tastenkürzel, die ein anderes Programm belegt:</translation>
    </message>
    <message>
        <source>Mavelorn is not running.</source>
        <translation>Mavelorn läuft nicht.</translation>
    </message>
    <message>
        <source>the running copy of Mavelorn did not answer.</source>
        <translation>die laufende Instanz von Mavelorn hat nicht geantwortet.</translation>
    </message>
    <message>
        <source>the running copy of Mavelorn gave an answer this version cannot read.</source>
        <translation>die laufende Instanz von Mavelorn gab eine Antwort, die diese Version nicht lesen kann.</translation>
    </message>
</context>
<context>
    <name>mavelorn::CommandLine</name>
    <message>
        <source>Usage: mavelorn [OPTION]
       mavelorn COMMAND [ARGUMENT] [--window ID] [--json]
Snaps windows into the zones of a layout, by shortcuts, from the tray icon&apos;s menu and by
dragging. Started again while it runs, it opens the running copy&apos;s settings window.

Commands, carried out by the running copy (they never start one):
  action NAME      run an action by its name
  actions          list the actions with their titles and shortcuts
  snap N           put the window into zone N (1 to 9) of the current layout
  layout [NAME]    print the current layout&apos;s name, or make layout NAME current
  layouts          list the built-in and saved layouts
  pause            stop acting on shortcuts, menu items and drags
  resume           act on them again
  settings         open the settings window
  status           whether it is paused, the layout, the window manager and the
                   shortcuts another program holds
  windows          list the windows, front to back, with the ids --window takes
  quit             end the running copy

Options:
  --window ID      with action and snap: act on this window instead of the focused one:
                   an id as &apos;mavelorn windows&apos; lists it, or an X window id (the client
                   or its frame), decimal or hexadecimal after 0x
  --json           with status, layouts, actions and windows: print one JSON document
  -h, --help       show this help and exit
  -v, --version    show the version and exit

Exit status: 0 done; 1 Mavelorn is not running or did not answer; 2 bad usage, or an
unknown action, zone, layout or window; 3 the running copy could not do it now (paused,
no window manager, no window to act on).
</source>
        <translation>Aufruf: mavelorn [OPTION]
        mavelorn BEFEHL [ARGUMENT] [--window ID] [--json]
Lässt Fenster in die Zonen eines Layouts einrasten: per Tastenkürzel, über das Menü des
Symbols im Systembereich und durch Ziehen. Erneut gestartet, während es läuft, öffnet es
das Einstellungsfenster der laufenden Instanz.

Befehle, ausgeführt von der laufenden Instanz (sie starten nie eine):
  action NAME      eine Aktion über ihren Namen ausführen
  actions          die Aktionen mit ihren Titeln und Tastenkürzeln auflisten
  snap N           das Fenster in Zone N (1 bis 9) des aktuellen Layouts legen
  layout [NAME]    den Namen des aktuellen Layouts ausgeben oder Layout NAME zum
                   aktuellen machen
  layouts          die eingebauten und gespeicherten Layouts auflisten
  pause            nicht mehr auf Tastenkürzel, Menüeinträge und Ziehen reagieren
  resume           wieder darauf reagieren
  settings         das Einstellungsfenster öffnen
  status           ob es angehalten ist, das Layout, der Fenstermanager und die
                   Tastenkürzel, die ein anderes Programm belegt
  windows          die Fenster von vorn nach hinten auflisten, mit den IDs für --window
  quit             die laufende Instanz beenden

Optionen:
  --window ID      mit action und snap: auf dieses Fenster wirken statt auf das aktive:
                   eine ID, wie „mavelorn windows“ sie auflistet, oder eine X-Fenster-ID
                   (des Clients oder seines Rahmens), dezimal oder hexadezimal nach 0x
  --json           mit status, layouts, actions und windows: ein JSON-Dokument ausgeben
  -h, --help       diese Hilfe zeigen und beenden
  -v, --version    die Version zeigen und beenden

Rückgabewert: 0 erledigt; 1 Mavelorn läuft nicht oder hat nicht geantwortet; 2 falscher
Aufruf oder unbekannte Aktion, Zone, Layout oder Fenster; 3 die laufende Instanz konnte es
gerade nicht tun (angehalten, kein Fenstermanager, kein Fenster, auf das sie wirken kann).
</translation>
    </message>
    <message>
        <source>Options --window and --json go with a command.</source>
        <translation>Die Optionen --window und --json gehören zu einem Befehl.</translation>
    </message>
    <message>
        <source>Unknown command &apos;%1&apos;.</source>
        <translation>Unbekannter Befehl „%1“.</translation>
    </message>
    <message>
        <source>Usage: mavelorn %1</source>
        <translation>Aufruf: mavelorn %1</translation>
    </message>
    <message>
        <source>Option --window goes with &apos;action&apos; and &apos;snap&apos; only.</source>
        <translation>Die Option --window gehört nur zu „action“ und „snap“.</translation>
    </message>
    <message>
        <source>Option --json goes with &apos;status&apos;, &apos;layouts&apos;, &apos;actions&apos; and &apos;windows&apos; only.</source>
        <translation>Die Option --json gehört nur zu „status“, „layouts“, „actions“ und „windows“.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a window id (decimal, or hexadecimal after 0x).</source>
        <translation>„%1“ ist keine Fensterkennung (dezimal oder hexadezimal nach 0x).</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a zone number; zones are numbered 1 to 9.</source>
        <translation>„%1“ ist keine Zonennummer; die Zonen sind von 1 bis 9 nummeriert.</translation>
    </message>
    <message>
        <source>A layout&apos;s name is not empty.</source>
        <translation>Der Name eines Layouts ist nicht leer.</translation>
    </message>
</context>
<context>
    <name>mavelorn::DesktopOffers</name>
    <message>
        <source>Another program (often the window manager) already uses some shortcuts, so they do nothing in %1; free ones can take their place:</source>
        <translation>Ein anderes Programm (oft der Fenstermanager) belegt bereits einige Tastenkürzel, daher bewirken sie in %1 nichts; freie können ihren Platz einnehmen:</translation>
    </message>
    <message>
        <source>Use the free shortcuts</source>
        <translation>Die freien Tastenkürzel verwenden</translation>
    </message>
    <message>
        <source>%1 puts a window dragged with %3 held into its own tiles, so %2&apos;s zones would not get it.</source>
        <extracomment>%1 is the window manager, %2 the program, %3 the name of the key Shift.</extracomment>
        <translation>%1 legt ein Fenster, das mit gehaltener %3-Taste gezogen wird, in seine eigenen Kacheln, sodass die Zonen von %2 es nicht bekämen.</translation>
    </message>
    <message>
        <source>Show the zones while %1 is held during a drag</source>
        <translation>Die Zonen zeigen, während beim Ziehen %1 gehalten wird</translation>
    </message>
    <message>
        <source>Some shortcuts are taken by another program</source>
        <translation>Einige Tastenkürzel sind von einem anderen Programm belegt</translation>
    </message>
    <message>
        <source>You can change any shortcut later in Settings, Shortcuts.</source>
        <translation>Sie können jedes Tastenkürzel später unter Einstellungen, Tastenkürzel ändern.</translation>
    </message>
    <message>
        <source>Use free shortcuts</source>
        <translation>Freie Tastenkürzel verwenden</translation>
    </message>
    <message>
        <source>Keep mine</source>
        <translation>Meine behalten</translation>
    </message>
    <message>
        <source>Switch off %1&apos;s edge tiling?</source>
        <translation>Die Kantenkachelung von %1 ausschalten?</translation>
    </message>
    <message>
        <source>%1 tiles a window dragged against the top or a side of the screen by itself, so %2&apos;s edge snapping and its own would both act on the same drag. Switch off %1&apos;s edge tiling and leave the edges to %2?</source>
        <extracomment>%1 is the desktop, %2 the program.</extracomment>
        <translation>%1 kachelt ein Fenster, das an den oberen oder einen seitlichen Bildschirmrand gezogen wird, selbst, sodass das Einrasten an Kanten von %2 und die eigene Kachelung auf dasselbe Ziehen wirken würden. Die Kantenkachelung von %1 ausschalten und die Kanten %2 überlassen?</translation>
    </message>
    <message>
        <source>Switch it off</source>
        <translation>Ausschalten</translation>
    </message>
    <message>
        <source>Keep both</source>
        <translation>Beide behalten</translation>
    </message>
</context>
<context>
    <name>mavelorn::GeneralTab</name>
    <message>
        <source>Nothing (always)</source>
        <translation>Nichts (immer)</translation>
    </message>
    <message>
        <source>Launch %1 at login</source>
        <translation>%1 bei der Anmeldung starten</translation>
    </message>
    <message>
        <source>Spacing</source>
        <translation>Abstände</translation>
    </message>
    <message>
        <source>Gap between windows</source>
        <translation>Abstand zwischen Fenstern</translation>
    </message>
    <message>
        <source>Margin around the screen</source>
        <translation>Rand um den Bildschirm</translation>
    </message>
    <message>
        <source>Workspaces</source>
        <translation>Arbeitsflächen</translation>
    </message>
    <message>
        <source>One layout per workspace</source>
        <translation>Ein Layout je Arbeitsfläche</translation>
    </message>
    <message>
        <source>Each workspace keeps its own layouts; the Layouts tab shows those of the workspace you are on.</source>
        <translation>Jede Arbeitsfläche behält ihre eigenen Layouts; der Reiter „Layouts“ zeigt die der aktuellen Arbeitsfläche.</translation>
    </message>
    <message>
        <source>Drag to snap</source>
        <translation>Einrasten durch Ziehen</translation>
    </message>
    <message>
        <source>Show zones while dragging a window</source>
        <translation>Zonen beim Ziehen eines Fensters zeigen</translation>
    </message>
    <message>
        <source>Zones appear while you hold:</source>
        <translation>Zonen erscheinen, solange Sie halten:</translation>
    </message>
    <message>
        <source>This window manager makes a window stick to edges while %1 is held during a move: start the drag, then hold %1, or choose %2.</source>
        <translation>Dieser Fenstermanager lässt ein Fenster an Kanten haften, während beim Verschieben %1 gehalten wird: Beginnen Sie das Ziehen und halten Sie dann %1, oder wählen Sie %2.</translation>
    </message>
    <message>
        <source>Also snap at screen edges and corners</source>
        <translation>Auch an Bildschirmkanten und -ecken einrasten</translation>
    </message>
    <message>
        <source>Edges give halves, corners give quarters, the top edge maximizes. If your desktop tiles windows at the screen edges too, turn one of the two off to avoid double snapping.</source>
        <translation>Kanten ergeben Hälften, Ecken Viertel, die obere Kante maximiert. Wenn auch Ihre Arbeitsumgebung Fenster an den Bildschirmkanten kachelt, schalten Sie eines von beiden aus, damit nicht doppelt eingerastet wird.</translation>
    </message>
    <message>
        <source>This desktop hides the keys held during a move: choose “%1”.</source>
        <translation>Diese Arbeitsumgebung verbirgt die beim Verschieben gehaltenen Tasten: Wählen Sie „%1“.</translation>
    </message>
    <message>
        <source>Window manager</source>
        <translation>Fenstermanager</translation>
    </message>
    <message>
        <source>Ignored apps</source>
        <translation>Ignorierte Anwendungen</translation>
    </message>
    <message>
        <source>Add app...</source>
        <translation>Anwendung hinzufügen …</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>%1 will not move or snap windows of these apps.</source>
        <translation>%1 verschiebt die Fenster dieser Anwendungen nicht und lässt sie nicht einrasten.</translation>
    </message>
    <message>
        <source>Remember app positions</source>
        <translation>Anwendungspositionen merken</translation>
    </message>
    <message>
        <source>Reopen apps in their last zone</source>
        <translation>Anwendungen in ihrer letzten Zone öffnen</translation>
    </message>
    <message>
        <source>Forget remembered apps</source>
        <translation>Gemerkte Anwendungen vergessen</translation>
    </message>
    <message>
        <source>When an app opens a window, it goes to the zone you last snapped that app to.</source>
        <translation>Öffnet eine Anwendung ein Fenster, kommt es in die Zone, in die Sie diese Anwendung zuletzt eingerastet haben.</translation>
    </message>
    <message>
        <source>Forget remembered apps (%1)</source>
        <translation>Gemerkte Anwendungen vergessen (%1)</translation>
    </message>
    <message>
        <source>Could not change starting at login</source>
        <translation>Der Start bei der Anmeldung konnte nicht geändert werden</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignorieren</translation>
    </message>
    <message>
        <source>Resize windows side by side together</source>
        <translation>Nebeneinanderliegende Fenster gemeinsam in der Größe ändern</translation>
    </message>
    <message>
        <source>Dragging the edge between windows snapped next to each other moves it for both. Hold the key the zones appear with to snap an edge onto a zone&apos;s.</source>
        <translation>Wer die Kante zwischen nebeneinander eingerasteten Fenstern zieht, verschiebt sie für beide. Mit der Taste, bei der die Zonen erscheinen, rastet eine Kante an der einer Zone ein.</translation>
    </message>
</context>
<context>
    <name>mavelorn::GnomeSetup</name>
    <message>
        <source>%1 starts working after the next login</source>
        <translation>%1 arbeitet nach der nächsten Anmeldung</translation>
    </message>
    <message>
        <source>%1 has put the extension of this build into %2.</source>
        <translation>%1 hat die Erweiterung dieses Builds in %2 abgelegt.</translation>
    </message>
    <message>
        <source>GNOME Shell has not loaded %1&apos;s GNOME Shell extension yet: on Wayland it looks for new extensions only when it starts, at login. Log out and log in again, and %1 starts working.</source>
        <translation>GNOME Shell hat die GNOME-Shell-Erweiterung von %1 noch nicht geladen: Unter Wayland sucht es nur beim Start, also bei der Anmeldung, nach neuen Erweiterungen. Melden Sie sich ab und wieder an, dann arbeitet %1.</translation>
    </message>
    <message>
        <source>%1&apos;s GNOME Shell extension is switched off</source>
        <translation>Die GNOME-Shell-Erweiterung von %1 ist ausgeschaltet</translation>
    </message>
    <message>
        <source>Without it %1 cannot place windows, hold its shortcuts or show its menu. Switch it on here, in the Extensions app, or with the command: gnome-extensions enable %2</source>
        <extracomment>%2 is the command&apos;s argument, the extension&apos;s id.</extracomment>
        <translation>Ohne sie kann %1 keine Fenster platzieren, keine Tastenkürzel belegen und sein Menü nicht zeigen. Schalten Sie sie hier ein, in der Anwendung „Erweiterungen“ oder mit dem Befehl: gnome-extensions enable %2</translation>
    </message>
    <message>
        <source>%1&apos;s GNOME Shell extension failed to start</source>
        <translation>Die GNOME-Shell-Erweiterung von %1 konnte nicht starten</translation>
    </message>
    <message>
        <source>GNOME Shell says: %1. Reinstall %2, then log out and log in again.</source>
        <extracomment>%1 is what GNOME Shell says, %2 the program.</extracomment>
        <translation>GNOME Shell meldet: %1. Installieren Sie %2 neu und melden Sie sich dann ab und wieder an.</translation>
    </message>
    <message>
        <source>no reason given</source>
        <translation>kein Grund angegeben</translation>
    </message>
    <message>
        <source>%1&apos;s GNOME Shell extension does not support this GNOME</source>
        <translation>Die GNOME-Shell-Erweiterung von %1 unterstützt dieses GNOME nicht</translation>
    </message>
    <message>
        <source>%1 does not load it. Install the %2 package made for this system, then log out and log in again.</source>
        <extracomment>%1 is &quot;GNOME Shell&quot; and its version, %2 the program.</extracomment>
        <translation>%1 lädt sie nicht. Installieren Sie das für dieses System gebaute Paket von %2 und melden Sie sich dann ab und wieder an.</translation>
    </message>
    <message>
        <source>GNOME Shell runs an extension of another %1</source>
        <translation>GNOME Shell führt eine Erweiterung eines anderen %1 aus</translation>
    </message>
    <message>
        <source>The extension GNOME Shell has loaded speaks version %1 of its interface; this %2 needs version %3. GNOME Shell loads the installed extension at login: log out and log in again.</source>
        <translation>Die von GNOME Shell geladene Erweiterung spricht Version %1 ihrer Schnittstelle; dieses %2 braucht Version %3. GNOME Shell lädt die installierte Erweiterung bei der Anmeldung: Melden Sie sich ab und wieder an.</translation>
    </message>
    <message>
        <source>Switch On</source>
        <translation>Einschalten</translation>
    </message>
</context>
<context>
    <name>mavelorn::HotKeyRegistry</name>
    <message>
        <source>%1 (%2) is taken by another program; that shortcut does nothing</source>
        <extracomment>%1 is a shortcut, %2 the action it runs.</extracomment>
        <translation>%1 (%2) ist von einem anderen Programm belegt; dieses Tastenkürzel bewirkt nichts</translation>
    </message>
</context>
<context>
    <name>mavelorn::KeyNames</name>
    <message>
        <source>Return</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Leertaste</translation>
    </message>
    <message>
        <source>Backspace</source>
        <translation>Rücktaste</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Einfg</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Pos1</translation>
    </message>
    <message>
        <source>Page Up</source>
        <translation>Bild auf</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Entf</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Page Down</source>
        <translation>Bild ab</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Runter</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Druck</translation>
    </message>
    <message>
        <source>Scroll Lock</source>
        <translation>Rollen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Volume Up</source>
        <translation>Lauter</translation>
    </message>
    <message>
        <source>Volume Down</source>
        <translation>Leiser</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>Num Period</source>
        <translation>Num Punkt</translation>
    </message>
    <message>
        <source>Num Asterisk</source>
        <translation>Num Stern</translation>
    </message>
    <message>
        <source>Num Plus</source>
        <translation>Num Plus</translation>
    </message>
    <message>
        <source>Num Slash</source>
        <translation>Num Schrägstrich</translation>
    </message>
    <message>
        <source>Num Enter</source>
        <translation>Num Eingabe</translation>
    </message>
    <message>
        <source>Num Minus</source>
        <translation>Num Minus</translation>
    </message>
    <message>
        <source>Num Equal</source>
        <translation>Num Gleich</translation>
    </message>
    <message>
        <source>Num Comma</source>
        <translation>Num Komma</translation>
    </message>
    <message>
        <source>Comma</source>
        <translation>Komma</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Punkt</translation>
    </message>
    <message>
        <source>Semicolon</source>
        <translation>Semikolon</translation>
    </message>
    <message>
        <source>Colon</source>
        <translation>Doppelpunkt</translation>
    </message>
    <message>
        <source>Apostrophe</source>
        <translation>Apostroph</translation>
    </message>
    <message>
        <source>Quote</source>
        <translation>Anführungszeichen</translation>
    </message>
    <message>
        <source>Grave</source>
        <translation>Gravis</translation>
    </message>
    <message>
        <source>Acute</source>
        <translation>Akut</translation>
    </message>
    <message>
        <source>Caret</source>
        <translation>Zirkumflex</translation>
    </message>
    <message>
        <source>Left Bracket</source>
        <translation>Eckige Klammer auf</translation>
    </message>
    <message>
        <source>Right Bracket</source>
        <translation>Eckige Klammer zu</translation>
    </message>
    <message>
        <source>Left Brace</source>
        <translation>Geschweifte Klammer auf</translation>
    </message>
    <message>
        <source>Right Brace</source>
        <translation>Geschweifte Klammer zu</translation>
    </message>
    <message>
        <source>Left Parenthesis</source>
        <translation>Klammer auf</translation>
    </message>
    <message>
        <source>Right Parenthesis</source>
        <translation>Klammer zu</translation>
    </message>
    <message>
        <source>Less Than</source>
        <translation>Kleiner als</translation>
    </message>
    <message>
        <source>Greater Than</source>
        <translation>Größer als</translation>
    </message>
    <message>
        <source>Slash</source>
        <translation>Schrägstrich</translation>
    </message>
    <message>
        <source>Backslash</source>
        <translation>Backslash</translation>
    </message>
    <message>
        <source>Bar</source>
        <translation>Senkrechter Strich</translation>
    </message>
    <message>
        <source>Minus</source>
        <translation>Minus</translation>
    </message>
    <message>
        <source>Equal</source>
        <translation>Gleich</translation>
    </message>
    <message>
        <source>Plus</source>
        <translation>Plus</translation>
    </message>
    <message>
        <source>Number Sign</source>
        <translation>Raute</translation>
    </message>
    <message>
        <source>Asterisk</source>
        <translation>Stern</translation>
    </message>
    <message>
        <source>Underscore</source>
        <translation>Unterstrich</translation>
    </message>
    <message>
        <source>Tilde</source>
        <translation>Tilde</translation>
    </message>
    <message>
        <source>Exclamation Mark</source>
        <translation>Ausrufezeichen</translation>
    </message>
    <message>
        <source>Question Mark</source>
        <translation>Fragezeichen</translation>
    </message>
    <message>
        <source>Ampersand</source>
        <translation>Und-Zeichen</translation>
    </message>
    <message>
        <source>Dollar</source>
        <translation>Dollar</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Prozent</translation>
    </message>
    <message>
        <source>At</source>
        <translation>At</translation>
    </message>
    <message>
        <source>Key%1</source>
        <extracomment>A key the program has no name for, by its number.</extracomment>
        <translation>Taste%1</translation>
    </message>
    <message>
        <source>Ctrl</source>
        <translation>Strg</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Umschalt</translation>
    </message>
    <message>
        <source>Super</source>
        <translation>Super</translation>
    </message>
    <message>
        <source>None</source>
        <extracomment>No shortcut.</extracomment>
        <translation>Keins</translation>
    </message>
</context>
<context>
    <name>mavelorn::Kit</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>mavelorn::LayoutFile</name>
    <message>
        <source>Zone %1 has no &quot;%2&quot;.</source>
        <translation>Zone %1 hat kein „%2“.</translation>
    </message>
    <message>
        <source>Zone %1: &quot;%2&quot; must be a number.</source>
        <translation>Zone %1: „%2“ muss eine Zahl sein.</translation>
    </message>
    <message>
        <source>Zone %1: &quot;%2&quot; must be from %3 to %4.</source>
        <translation>Zone %1: „%2“ muss zwischen %3 und %4 liegen.</translation>
    </message>
    <message>
        <source>Zone %1 is not an object with &quot;enabled&quot;, &quot;x&quot;, &quot;y&quot;, &quot;w&quot; and &quot;h&quot;.</source>
        <translation>Zone %1 ist kein Objekt mit „enabled“, „x“, „y“, „w“ und „h“.</translation>
    </message>
    <message>
        <source>Zone %1: &quot;enabled&quot; must be true or false.</source>
        <translation>Zone %1: „enabled“ muss true oder false sein.</translation>
    </message>
    <message>
        <source>Zone %1 reaches past the right edge (x + w is more than 100).</source>
        <translation>Zone %1 reicht über den rechten Rand hinaus (x + w ist größer als 100).</translation>
    </message>
    <message>
        <source>Zone %1 reaches past the bottom edge (y + h is more than 100).</source>
        <translation>Zone %1 reicht über den unteren Rand hinaus (y + h ist größer als 100).</translation>
    </message>
    <message>
        <source>The file is larger than a layout can be (more than %1 KiB).</source>
        <translation>Die Datei ist größer, als ein Layout sein kann (mehr als %1 KiB).</translation>
    </message>
    <message>
        <source>The file is not JSON (at its end).</source>
        <translation>Die Datei ist kein JSON (an ihrem Ende).</translation>
    </message>
    <message>
        <source>The file is not JSON (at byte %1).</source>
        <translation>Die Datei ist kein JSON (bei Byte %1).</translation>
    </message>
    <message>
        <source>The file holds a number too large to read.</source>
        <translation>Die Datei enthält eine Zahl, die zu groß zum Lesen ist.</translation>
    </message>
    <message>
        <source>The file holds no layout: a JSON object with &quot;name&quot; and &quot;zones&quot;.</source>
        <translation>Die Datei enthält kein Layout: ein JSON-Objekt mit „name“ und „zones“.</translation>
    </message>
    <message>
        <source>The layout has no &quot;name&quot;.</source>
        <translation>Das Layout hat kein „name“.</translation>
    </message>
    <message>
        <source>&quot;name&quot; must be text.</source>
        <translation>„name“ muss Text sein.</translation>
    </message>
    <message>
        <source>&quot;name&quot; is empty.</source>
        <translation>„name“ ist leer.</translation>
    </message>
    <message>
        <source>The layout has no &quot;zones&quot;.</source>
        <translation>Das Layout hat kein „zones“.</translation>
    </message>
    <message>
        <source>&quot;zones&quot; must be a list of zones.</source>
        <translation>„zones“ muss eine Liste von Zonen sein.</translation>
    </message>
    <message>
        <source>&quot;zones&quot; holds no zone.</source>
        <translation>„zones“ enthält keine Zone.</translation>
    </message>
    <message>
        <source>&quot;zones&quot; holds %1 zones; a layout has at most 9.</source>
        <translation>„zones“ enthält %1 Zonen; ein Layout hat höchstens 9.</translation>
    </message>
</context>
<context>
    <name>mavelorn::LayoutName</name>
    <message>
        <source>The name is not valid UTF-8.</source>
        <translation>Der Name ist kein gültiges UTF-8.</translation>
    </message>
    <message>
        <source>The name holds a control character or a line break.</source>
        <translation>Der Name enthält ein Steuerzeichen oder einen Zeilenumbruch.</translation>
    </message>
    <message>
        <source>The name holds a mark or override of the writing direction.</source>
        <translation>Der Name enthält eine Markierung oder Umkehrung der Schreibrichtung.</translation>
    </message>
    <message>
        <source>The name holds a zero-width character.</source>
        <translation>Der Name enthält ein Zeichen ohne Breite.</translation>
    </message>
    <message>
        <source>The name is longer than %1 characters.</source>
        <translation>Der Name ist länger als %1 Zeichen.</translation>
    </message>
</context>
<context>
    <name>mavelorn::LayoutsTab</name>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>1%</source>
        <translation>1 %</translation>
    </message>
    <message>
        <source>2.5%</source>
        <translation>2,5 %</translation>
    </message>
    <message>
        <source>5%</source>
        <translation>5 %</translation>
    </message>
    <message>
        <source>10%</source>
        <translation>10 %</translation>
    </message>
    <message>
        <source>X</source>
        <comment>a zone&apos;s left edge</comment>
        <translation>X</translation>
    </message>
    <message>
        <source>Y</source>
        <comment>a zone&apos;s top edge</comment>
        <translation>Y</translation>
    </message>
    <message>
        <source>W</source>
        <comment>a zone&apos;s width</comment>
        <translation>B</translation>
    </message>
    <message>
        <source>H</source>
        <comment>a zone&apos;s height</comment>
        <translation>H</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Layout:</source>
        <translation>Layout:</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>Speichern unter …</translation>
    </message>
    <message>
        <source>Monitor:</source>
        <translation>Bildschirm:</translation>
    </message>
    <message>
        <source>Snap to grid:</source>
        <translation>Am Raster ausrichten:</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Exportieren …</translation>
    </message>
    <message>
        <source>Import...</source>
        <translation>Importieren …</translation>
    </message>
    <message>
        <source>Click a zone to select it. Drag it to move, drag its edges or corners to resize. Hold Shift to turn snapping off. Press Delete to remove the selected zone. The arrow keys move it, Shift with an arrow resizes it.</source>
        <translation>Klicken Sie auf eine Zone, um sie auszuwählen. Ziehen Sie sie, um sie zu verschieben, oder an Kanten und Ecken, um ihre Größe zu ändern. Halten Sie Umschalt, um das Ausrichten auszuschalten. Entf entfernt die ausgewählte Zone. Die Pfeiltasten verschieben sie, Umschalt mit einem Pfeil ändert ihre Größe.</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>Zone</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Aktiviert</translation>
    </message>
    <message>
        <source>Position and size (% of screen)</source>
        <translation>Position und Größe (% des Bildschirms)</translation>
    </message>
    <message>
        <source>Shortcut for this zone</source>
        <translation>Tastenkürzel für diese Zone</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Add zone</source>
        <translation>Zone hinzufügen</translation>
    </message>
    <message>
        <source>Zones are percentages of the usable screen area (the screen less the panels and docks that reserve space).</source>
        <translation>Zonen sind Prozentangaben der nutzbaren Bildschirmfläche (der Bildschirm ohne die Leisten und Docks, die Platz belegen).</translation>
    </message>
    <message>
        <source>Shortcut for this layout</source>
        <translation>Tastenkürzel für dieses Layout</translation>
    </message>
    <message>
        <source>Mine: %1</source>
        <translation>Eigenes: %1</translation>
    </message>
    <message>
        <source>%1 (primary)</source>
        <translation>%1 (primär)</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Eigenes</translation>
    </message>
    <message>
        <source>Export layout</source>
        <translation>Layout exportieren</translation>
    </message>
    <message>
        <source>The layout was not exported</source>
        <translation>Das Layout wurde nicht exportiert</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>cannot be written</source>
        <translation>kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Layout exported</source>
        <translation>Layout exportiert</translation>
    </message>
    <message>
        <source>“%1” was written to %2.</source>
        <translation>„%1“ wurde nach %2 geschrieben.</translation>
    </message>
    <message>
        <source>Import layout</source>
        <translation>Layout importieren</translation>
    </message>
    <message>
        <source>The layout was not imported</source>
        <translation>Das Layout wurde nicht importiert</translation>
    </message>
    <message>
        <source>not a regular file.</source>
        <translation>keine reguläre Datei.</translation>
    </message>
    <message>
        <source>no such file.</source>
        <translation>Datei nicht vorhanden.</translation>
    </message>
    <message>
        <source>%1.</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>“%1” is a saved layout now, and the layout of %2.</source>
        <translation>„%1“ ist jetzt ein gespeichertes Layout und das Layout von %2.</translation>
    </message>
    <message>
        <source>A layout named “%1” exists, so the imported one is called “%2”, and the layout of %3.</source>
        <translation>Ein Layout namens „%1“ gibt es schon, daher heißt das importierte „%2“; es ist jetzt das Layout von %3.</translation>
    </message>
    <message>
        <source>“%1” is a saved layout now, and the current one.</source>
        <translation>„%1“ ist jetzt ein gespeichertes Layout und das aktuelle.</translation>
    </message>
    <message>
        <source>A layout named “%1” exists, so the imported one is called “%2”, and the current one.</source>
        <translation>Ein Layout namens „%1“ gibt es schon, daher heißt das importierte „%2“; es ist jetzt das aktuelle.</translation>
    </message>
    <message>
        <source>Layout imported</source>
        <translation>Layout importiert</translation>
    </message>
    <message>
        <source>Name for this layout:</source>
        <translation>Name für dieses Layout:</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save layout</source>
        <translation>Layout speichern</translation>
    </message>
    <message>
        <source>A layout needs a name. %1</source>
        <translation>Ein Layout braucht einen Namen. %1</translation>
    </message>
    <message>
        <source>%1 Choose another name:</source>
        <translation>%1 Wählen Sie einen anderen Namen:</translation>
    </message>
    <message>
        <source>“%1” is the name of a built-in layout. Choose another name:</source>
        <translation>„%1“ ist der Name eines eingebauten Layouts. Wählen Sie einen anderen Namen:</translation>
    </message>
    <message>
        <source>A saved layout is called “%1”. Replace gives it the zones shown now; or choose another name:</source>
        <translation>Ein gespeichertes Layout heißt „%1“. „Ersetzen“ gibt ihm die jetzt gezeigten Zonen; oder wählen Sie einen anderen Namen:</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>All 9 zones are in use</source>
        <translation>Alle 9 Zonen sind belegt</translation>
    </message>
    <message>
        <source>Remove a zone first (select it and press Delete).</source>
        <translation>Entfernen Sie zuerst eine Zone (auswählen und Entf drücken).</translation>
    </message>
    <message>
        <source>%1 can be from %2 to %3, since %4 is %5.</source>
        <extracomment>%1 is a value&apos;s name, %2 and %3 its bounds, %4 the other value that sets the far bound, %5 that value.</extracomment>
        <translation>%1 kann von %2 bis %3 reichen, da %4 %5 ist.</translation>
    </message>
    <message>
        <source>%1 can be from %2 to %3.</source>
        <translation>%1 kann von %2 bis %3 reichen.</translation>
    </message>
</context>
<context>
    <name>mavelorn::LookTab</name>
    <message>
        <source>Zones while dragging</source>
        <translation>Zonen beim Ziehen</translation>
    </message>
    <message>
        <source>Zone colour</source>
        <translation>Zonenfarbe</translation>
    </message>
    <message>
        <source>Highlight colour</source>
        <translation>Hervorhebungsfarbe</translation>
    </message>
    <message>
        <source>Use the desktop&apos;s colours</source>
        <translation>Farben der Arbeitsumgebung verwenden</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>Show zone numbers</source>
        <translation>Zonennummern zeigen</translation>
    </message>
    <message>
        <source>Show zones on every monitor</source>
        <translation>Zonen auf jedem Bildschirm zeigen</translation>
    </message>
    <message>
        <source>Without a compositor the zones are drawn as outlines in the same colours.</source>
        <translation>Ohne Compositor werden die Zonen als Umrisse in denselben Farben gezeichnet.</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Shows the zones of this monitor for a moment</source>
        <translation>Zeigt kurz die Zonen dieses Bildschirms</translation>
    </message>
    <message>
        <source>Desktop colour</source>
        <translation>Farbe der Arbeitsumgebung</translation>
    </message>
</context>
<context>
    <name>mavelorn::MainMenu</name>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Close window</source>
        <translation>Fenster schließen</translation>
    </message>
    <message>
        <source>Quit %1</source>
        <translation>%1 beenden</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Alles auswählen</translation>
    </message>
</context>
<context>
    <name>mavelorn::Presets</name>
    <message>
        <source>3 top + 2 bottom</source>
        <translation>3 oben + 2 unten</translation>
    </message>
    <message>
        <source>Halves</source>
        <translation>Hälften</translation>
    </message>
    <message>
        <source>Thirds</source>
        <translation>Drittel</translation>
    </message>
    <message>
        <source>Quarters</source>
        <translation>Viertel</translation>
    </message>
    <message>
        <source>Two thirds + one third</source>
        <translation>Zwei Drittel + ein Drittel</translation>
    </message>
    <message>
        <source>One third + two thirds</source>
        <translation>Ein Drittel + zwei Drittel</translation>
    </message>
    <message>
        <source>Grid 3 x 2</source>
        <translation>Raster 3 × 2</translation>
    </message>
    <message>
        <source>Main + two stacked</source>
        <translation>Haupt + zwei gestapelt</translation>
    </message>
    <message>
        <source>Ultrawide 25 / 50 / 25</source>
        <translation>Ultrabreit 25 / 50 / 25</translation>
    </message>
    <message>
        <source>Custom (current)</source>
        <translation>Eigenes (aktuell)</translation>
    </message>
</context>
<context>
    <name>mavelorn::QtDialogs</name>
    <message>
        <source>Choose an application</source>
        <translation>Anwendung auswählen</translation>
    </message>
    <message>
        <source>Search applications</source>
        <translation>Anwendungen suchen</translation>
    </message>
    <message>
        <source>Or the window class of a program that is not listed:</source>
        <translation>Oder die Fensterklasse eines Programms, das nicht aufgeführt ist:</translation>
    </message>
    <message>
        <source>for example XTerm</source>
        <translation>zum Beispiel XTerm</translation>
    </message>
    <message>
        <source>Layouts (*.json)</source>
        <translation>Layouts (*.json)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>mavelorn::RecorderButton</name>
    <message>
        <source>the layout %1</source>
        <translation>das Layout %1</translation>
    </message>
    <message>
        <source>In use: %1</source>
        <translation>Belegt: %1</translation>
    </message>
    <message>
        <source>Press keys...</source>
        <translation>Tasten drücken …</translation>
    </message>
    <message>
        <source>Add Ctrl, Alt or Super</source>
        <translation>Strg, Alt oder Super hinzunehmen</translation>
    </message>
    <message>
        <source>Taken by another program</source>
        <translation>Von einem anderen Programm belegt</translation>
    </message>
    <message>
        <source>This key can&apos;t be used</source>
        <translation>Diese Taste ist nicht verwendbar</translation>
    </message>
    <message>
        <source>Kept by the system</source>
        <translation>Vom System reserviert</translation>
    </message>
</context>
<context>
    <name>mavelorn::SettingsWindow</name>
    <message>
        <source>%1 Settings</source>
        <translation>%1-Einstellungen</translation>
    </message>
    <message>
        <source>Layouts</source>
        <translation>Layouts</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Darstellung</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
</context>
<context>
    <name>mavelorn::ShortcutsTab</name>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Click a shortcut, then press the new key combination: a key with Ctrl, Alt or Super, and Shift too if you like. Zone shortcuts only work for zones that are enabled in the Layouts tab.</source>
        <translation>Klicken Sie auf ein Tastenkürzel und drücken Sie dann die neue Tastenkombination: eine Taste mit Strg, Alt oder Super, nach Belieben auch mit Umschalt. Zonen-Tastenkürzel wirken nur für Zonen, die im Reiter „Layouts“ aktiviert sind.</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Taken by another program</source>
        <translation>Von einem anderen Programm belegt</translation>
    </message>
    <message>
        <source>Reset all shortcuts to defaults</source>
        <translation>Alle Tastenkürzel zurücksetzen</translation>
    </message>
</context>
<context>
    <name>mavelorn::StartAtLogin</name>
    <message>
        <source>Starting at login is not available on this system.</source>
        <translation>Der Start bei der Anmeldung ist auf diesem System nicht verfügbar.</translation>
    </message>
</context>
<context>
    <name>mavelorn::StatusMenu</name>
    <message>
        <source>Move window</source>
        <translation>Fenster verschieben</translation>
    </message>
    <message>
        <source>Extend window</source>
        <translation>Fenster erweitern</translation>
    </message>
    <message>
        <source>Layouts (%1)</source>
        <extracomment>%1 is the monitor the layouts are chosen for.</extracomment>
        <translation>Layouts (%1)</translation>
    </message>
    <message>
        <source>Layouts</source>
        <translation>Layouts</translation>
    </message>
    <message>
        <source>%1 is waiting for a window manager</source>
        <translation>%1 wartet auf einen Fenstermanager</translation>
    </message>
    <message>
        <source>Pause %1</source>
        <translation>%1 anhalten</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>Einstellungen …</translation>
    </message>
    <message>
        <source>Check for updates...</source>
        <translation>Nach Updates suchen …</translation>
    </message>
    <message>
        <source>Quit %1</source>
        <translation>%1 beenden</translation>
    </message>
    <message>
        <source>%1 (1 window)</source>
        <extracomment>%1 is the zone&apos;s row, such as &quot;Snap to zone 1&quot;</extracomment>
        <translation>%1 (1 Fenster)</translation>
    </message>
    <message>
        <source>%1 (%2 windows)</source>
        <extracomment>%1 is the zone&apos;s row, such as &quot;Snap to zone 1&quot;; %2 how many windows the zone holds (two or more)</extracomment>
        <translation>%1 (%2 Fenster)</translation>
    </message>
</context>
<context>
    <name>mavelorn::Store</name>
    <message>
        <source>the settings hold a value that cannot be written</source>
        <translation>die Einstellungen enthalten einen Wert, der nicht geschrieben werden kann</translation>
    </message>
    <message>
        <source>the monitors&apos; layouts hold a value that cannot be written</source>
        <translation>die Layouts der Bildschirme enthalten einen Wert, der nicht geschrieben werden kann</translation>
    </message>
</context>
<context>
    <name>mavelorn::Updater</name>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Could not check for updates</source>
        <translation>Suche nach Updates fehlgeschlagen</translation>
    </message>
    <message>
        <source>Please check your internet connection and try again.</source>
        <translation>Bitte prüfen Sie Ihre Internetverbindung und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The update information is not available right now (code %1). Please try again later.</source>
        <translation>Die Update-Informationen sind gerade nicht verfügbar (Code %1). Bitte versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>%1 %2 is available</source>
        <extracomment>%1 is the program&apos;s name, %2 the new version.</extracomment>
        <translation>%1 %2 ist verfügbar</translation>
    </message>
    <message>
        <source>You have version %1.</source>
        <translation>Sie haben Version %1.</translation>
    </message>
    <message>
        <source>You are up to date</source>
        <translation>Sie sind auf dem neuesten Stand</translation>
    </message>
    <message>
        <source>%1 %2 is the latest version.</source>
        <extracomment>%1 is the program&apos;s name, %2 its version.</extracomment>
        <translation>%1 %2 ist die neueste Version.</translation>
    </message>
</context>
<context>
    <name>mavelorn::WindowManager</name>
    <message>
        <source>No window manager is running. %1 will start moving windows as soon as a window manager runs.</source>
        <extracomment>%1 is the program&apos;s name.</extracomment>
        <translation>Es läuft kein Fenstermanager. %1 beginnt, Fenster zu verschieben, sobald ein Fenstermanager läuft.</translation>
    </message>
    <message>
        <source>%1 is running. %2 can move and resize windows.</source>
        <extracomment>%1 is the window manager&apos;s name, %2 the program&apos;s.</extracomment>
        <translation>%1 läuft. %2 kann Fenster verschieben und ihre Größe ändern.</translation>
    </message>
    <message>
        <source>A window manager is running. %1 can move and resize windows.</source>
        <translation>Ein Fenstermanager läuft. %1 kann Fenster verschieben und ihre Größe ändern.</translation>
    </message>
    <message>
        <source>In this Wayland session %1 can place only X11 (XWayland) windows.</source>
        <translation>In dieser Wayland-Sitzung kann %1 nur X11-Fenster (XWayland) platzieren.</translation>
    </message>
</context>
<context>
    <name>mavelorn::XdgAutostart</name>
    <message>
        <source>Could not create the folder %1: %2.</source>
        <translation>Der Ordner %1 konnte nicht angelegt werden: %2.</translation>
    </message>
    <message>
        <source>Could not write the autostart entry %1: %2.</source>
        <translation>Der Autostart-Eintrag %1 konnte nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>Could not remove the autostart entry %1: %2.</source>
        <translation>Der Autostart-Eintrag %1 konnte nicht entfernt werden: %2.</translation>
    </message>
    <message>
        <source>Mavelorn cannot start at login from where it is now (%1).</source>
        <translation>Mavelorn kann von seinem jetzigen Ort aus (%1) nicht bei der Anmeldung starten.</translation>
    </message>
</context>
</TS>
