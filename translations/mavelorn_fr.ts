<?xml version="1.0" encoding="utf-8"?>
<!-- SPDX-License-Identifier: MIT -->
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>mavelorn::AboutTab</name>
    <message>
        <source>Snap windows into layouts you design. Made by the %1 team.</source>
        <translation>Place les fenêtres dans des dispositions que vous concevez. Réalisé par l’équipe %1.</translation>
    </message>
    <message>
        <source>It contacts the network only to look for new versions (%1).</source>
        <translation>Il ne se connecte au réseau que pour chercher de nouvelles versions (%1).</translation>
    </message>
    <message>
        <source>It never contacts the network.</source>
        <translation>Il ne se connecte jamais au réseau.</translation>
    </message>
    <message>
        <source>%1 collects no analytics and sends no usage data. %2 Your layouts and settings stay on this computer.</source>
        <extracomment>%1 is the program&apos;s name, %2 the sentence on the network.</extracomment>
        <translation>%1 ne collecte aucune statistique et n’envoie aucune donnée d’utilisation. %2 Vos dispositions et vos réglages restent sur cet ordinateur.</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Site web</translation>
    </message>
    <message>
        <source>Email support</source>
        <translation>Assistance par e-mail</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Rechercher des mises à jour</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Confidentialité</translation>
    </message>
</context>
<context>
    <name>mavelorn::ActionID</name>
    <message>
        <source>Left half</source>
        <translation>Moitié gauche</translation>
    </message>
    <message>
        <source>Right half</source>
        <translation>Moitié droite</translation>
    </message>
    <message>
        <source>Top half</source>
        <translation>Moitié supérieure</translation>
    </message>
    <message>
        <source>Bottom half</source>
        <translation>Moitié inférieure</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Maximiser</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Centrer</translation>
    </message>
    <message>
        <source>Restore previous size</source>
        <translation>Rétablir la taille précédente</translation>
    </message>
    <message>
        <source>Move to next display</source>
        <translation>Déplacer vers l’écran suivant</translation>
    </message>
    <message>
        <source>Move to previous display</source>
        <translation>Déplacer vers l’écran précédent</translation>
    </message>
    <message>
        <source>Arrange windows into zones</source>
        <translation>Ranger les fenêtres dans les zones</translation>
    </message>
    <message>
        <source>Move to the zone on the left</source>
        <translation>Déplacer vers la zone de gauche</translation>
    </message>
    <message>
        <source>Move to the zone on the right</source>
        <translation>Déplacer vers la zone de droite</translation>
    </message>
    <message>
        <source>Move to the zone above</source>
        <translation>Déplacer vers la zone du dessus</translation>
    </message>
    <message>
        <source>Move to the zone below</source>
        <translation>Déplacer vers la zone du dessous</translation>
    </message>
    <message>
        <source>Snap to zone %1</source>
        <translation>Placer dans la zone %1</translation>
    </message>
    <message>
        <source>Extend to zone %1</source>
        <translation>Étendre jusqu’à la zone %1</translation>
    </message>
    <message>
        <source>Next window in this zone</source>
        <translation>Fenêtre suivante de cette zone</translation>
    </message>
    <message>
        <source>Previous window in this zone</source>
        <translation>Fenêtre précédente de cette zone</translation>
    </message>
</context>
<context>
    <name>mavelorn::AppDelegate</name>
    <message>
        <source>%1 moves windows through its extension of GNOME Shell.</source>
        <translation>%1 déplace les fenêtres grâce à son extension de GNOME Shell.</translation>
    </message>
    <message>
        <source>%1 puts windows into zones through the desktop&apos;s window manager; most window managers work with it.</source>
        <translation>%1 place les fenêtres dans des zones par l’intermédiaire du gestionnaire de fenêtres du bureau&#xa0;; la plupart des gestionnaires de fenêtres le permettent.</translation>
    </message>
    <message>
        <source>Try it: press Ctrl+Alt+1 to 5 to snap the focused window into a zone, or hold Shift while dragging a window to see the zones.</source>
        <translation>Essayez&#xa0;: appuyez sur Ctrl+Alt+1 à 5 pour placer la fenêtre active dans une zone, ou maintenez Maj en faisant glisser une fenêtre pour voir les zones.</translation>
    </message>
    <message>
        <source>Click the %1 icon in the top bar, then Settings, to design your own layout.</source>
        <translation>Cliquez sur l’icône de %1 dans la barre supérieure, puis sur Réglages, pour concevoir votre propre disposition.</translation>
    </message>
    <message>
        <source>No tray shows the %1 icon yet: to design your own layout, start %1 again (or run &quot;mavelorn settings&quot;) to open its settings.</source>
        <translation>Aucune zone de notification n’affiche encore l’icône de %1&#xa0;: pour concevoir votre propre disposition, relancez %1 (ou exécutez «&#xa0;mavelorn settings&#xa0;») pour ouvrir ses réglages.</translation>
    </message>
    <message>
        <source>Click the %1 icon in the panel&apos;s tray, then Settings, to design your own layout.</source>
        <translation>Cliquez sur l’icône de %1 dans la zone de notification du tableau de bord, puis sur Réglages, pour concevoir votre propre disposition.</translation>
    </message>
    <message>
        <source>Settings cannot be saved</source>
        <translation>Les réglages ne peuvent pas être enregistrés</translation>
    </message>
    <message>
        <source>%1 cannot read its settings file, so it runs on fresh settings and saves nothing until it is started again; the file is left as it is.</source>
        <translation>%1 ne peut pas lire son fichier de réglages&#xa0;: il fonctionne donc avec des réglages neufs et n’enregistre rien jusqu’à son prochain démarrage&#xa0;; le fichier reste tel quel.</translation>
    </message>
    <message>
        <source>Settings could not be read</source>
        <translation>Les réglages n’ont pas pu être lus</translation>
    </message>
    <message>
        <source>%1 cannot read its settings file, so it runs on fresh settings; the file is kept beside the new one, with &quot;.unreadable&quot; added to its name.</source>
        <translation>%1 ne peut pas lire son fichier de réglages et fonctionne donc avec des réglages neufs&#xa0;; le fichier est conservé à côté du nouveau, avec «&#xa0;.unreadable&#xa0;» ajouté à son nom.</translation>
    </message>
    <message>
        <source>%1 could not save its settings; it tries again with every change.</source>
        <translation>%1 n’a pas pu enregistrer ses réglages&#xa0;; il réessaie à chaque modification.</translation>
    </message>
    <message>
        <source>An application&apos;s window cannot be made smaller than %1 × %2 pixels; the zone is %3 × %4.</source>
        <translation>La fenêtre d’une application ne peut pas être plus petite que %1 × %2 pixels&#xa0;; la zone mesure %3 × %4.</translation>
    </message>
    <message>
        <source>An application&apos;s window cannot be made narrower than %1 pixels; the zone is %2 pixels wide.</source>
        <translation>La fenêtre d’une application ne peut pas être plus étroite que %1 pixels&#xa0;; la zone mesure %2 pixels de large.</translation>
    </message>
    <message>
        <source>An application&apos;s window cannot be made lower than %1 pixels; the zone is %2 pixels high.</source>
        <translation>La fenêtre d’une application ne peut pas être moins haute que %1 pixels&#xa0;; la zone mesure %2 pixels de haut.</translation>
    </message>
    <message>
        <source>%1&apos;s window cannot be made smaller than %2 × %3 pixels; the zone is %4 × %5.</source>
        <extracomment>%1 is the application&apos;s name.</extracomment>
        <translation>La fenêtre de %1 ne peut pas être plus petite que %2 × %3 pixels&#xa0;; la zone mesure %4 × %5.</translation>
    </message>
    <message>
        <source>%1&apos;s window cannot be made narrower than %2 pixels; the zone is %3 pixels wide.</source>
        <translation>La fenêtre de %1 ne peut pas être plus étroite que %2 pixels&#xa0;; la zone mesure %3 pixels de large.</translation>
    </message>
    <message>
        <source>%1&apos;s window cannot be made lower than %2 pixels; the zone is %3 pixels high.</source>
        <translation>La fenêtre de %1 ne peut pas être moins haute que %2 pixels&#xa0;; la zone mesure %3 pixels de haut.</translation>
    </message>
    <message>
        <source>It is placed against the zone&apos;s outer edge instead, over part of the neighbouring zone.</source>
        <translation>Elle est placée contre le bord extérieur de la zone, en débordant sur la zone voisine.</translation>
    </message>
    <message>
        <source>A window is larger than its zone</source>
        <translation>Une fenêtre est plus grande que sa zone</translation>
    </message>
    <message>
        <source>Welcome to %1</source>
        <translation>Bienvenue dans %1</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuer</translation>
    </message>
    <message>
        <source>Open settings</source>
        <translation>Ouvrir les réglages</translation>
    </message>
</context>
<context>
    <name>mavelorn::AtomicFile</name>
    <message>
        <source>Is a named pipe, not a file</source>
        <translation>Est un tube nommé, pas un fichier</translation>
    </message>
    <message>
        <source>Is a device, not a file</source>
        <translation>Est un périphérique, pas un fichier</translation>
    </message>
    <message>
        <source>Is a socket, not a file</source>
        <translation>Est un socket, pas un fichier</translation>
    </message>
    <message>
        <source>Is not a regular file</source>
        <translation>N’est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>Is a symbolic link to %1, which does not exist</source>
        <translation>Est un lien symbolique vers %1, qui n’existe pas</translation>
    </message>
    <message>
        <source>Is a symbolic link to %1, which is not a file</source>
        <translation>Est un lien symbolique vers %1, qui n’est pas un fichier</translation>
    </message>
    <message>
        <source>Is a symbolic link to %1, a file of another user</source>
        <translation>Est un lien symbolique vers %1, un fichier d’un autre utilisateur</translation>
    </message>
</context>
<context>
    <name>mavelorn::CommandCenter</name>
    <message>
        <source>the layout of %1</source>
        <translation>la disposition de %1</translation>
    </message>
    <message>
        <source>the current layout</source>
        <translation>la disposition actuelle</translation>
    </message>
    <message>
        <source>Mavelorn is paused; &apos;mavelorn resume&apos; turns it back on.</source>
        <translation>Mavelorn est en pause&#xa0;; «&#xa0;mavelorn resume&#xa0;» le réactive.</translation>
    </message>
    <message>
        <source>No window manager is running, so no window can be moved.</source>
        <translation>Aucun gestionnaire de fenêtres ne fonctionne&#xa0;: aucune fenêtre ne peut donc être déplacée.</translation>
    </message>
    <message>
        <source>Zone %1 is switched off in %2.</source>
        <extracomment>%2 is &quot;the current layout&quot; or &quot;the layout of&quot; a monitor.</extracomment>
        <translation>La zone %1 est désactivée dans %2.</translation>
    </message>
    <message>
        <source>There is no window %1 (a client window or its frame).</source>
        <translation>Il n’y a pas de fenêtre %1 (une fenêtre cliente ou son cadre).</translation>
    </message>
    <message>
        <source>No window has the focus.</source>
        <translation>Aucune fenêtre n’est active.</translation>
    </message>
    <message>
        <source>Window %1 belongs to an application whose windows are never moved.</source>
        <translation>La fenêtre %1 appartient à une application dont les fenêtres ne sont jamais déplacées.</translation>
    </message>
    <message>
        <source>The focused window belongs to an application whose windows are never moved.</source>
        <translation>La fenêtre active appartient à une application dont les fenêtres ne sont jamais déplacées.</translation>
    </message>
    <message>
        <source>Window %1 is minimised, full screen or not an application&apos;s window.</source>
        <translation>La fenêtre %1 est réduite, en plein écran ou n’est pas une fenêtre d’application.</translation>
    </message>
    <message>
        <source>The focused window is minimised, full screen or not an application&apos;s window.</source>
        <translation>La fenêtre active est réduite, en plein écran ou n’est pas une fenêtre d’application.</translation>
    </message>
    <message>
        <source>There is no layout named &apos;%1&apos;; &apos;mavelorn layouts&apos; lists them.</source>
        <translation>Il n’y a pas de disposition nommée «&#xa0;%1&#xa0;»&#xa0;; «&#xa0;mavelorn layouts&#xa0;» les liste.</translation>
    </message>
    <message>
        <source>This copy of Mavelorn cannot do that.</source>
        <translation>Cette instance de Mavelorn ne sait pas faire cela.</translation>
    </message>
</context>
<context>
    <name>mavelorn::CommandClient</name>
    <message>
        <source>Mavelorn %1 is running.</source>
        <translation>Mavelorn %1 est en cours d’exécution.</translation>
    </message>
    <message>
        <source>Paused: %1</source>
        <translation>En pause&#xa0;: %1</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>oui</translation>
    </message>
    <message>
        <source>no</source>
        <translation>non</translation>
    </message>
    <message>
        <source>Layout: %1</source>
        <translation>Disposition&#xa0;: %1</translation>
    </message>
    <message>
        <source>Window manager: %1</source>
        <translation>Gestionnaire de fenêtres&#xa0;: %1</translation>
    </message>
    <message>
        <source>none found</source>
        <translation>aucun trouvé</translation>
    </message>
    <message>
        <source>Shortcuts another program holds: none</source>
        <translation>Raccourcis pris par un autre programme&#xa0;: aucun</translation>
    </message>
    <message>
        <source>Shortcuts another program holds:</source>
        <translation>Raccourcis pris par un autre programme&#xa0;:</translation>
    </message>
    <message>
        <source>Mavelorn is not running.</source>
        <translation>Mavelorn n’est pas en cours d’exécution.</translation>
    </message>
    <message>
        <source>the running copy of Mavelorn did not answer.</source>
        <translation>l’instance de Mavelorn en cours d’exécution n’a pas répondu.</translation>
    </message>
    <message>
        <source>the running copy of Mavelorn gave an answer this version cannot read.</source>
        <translation>l’instance de Mavelorn en cours d’exécution a donné une réponse que cette version ne sait pas lire.</translation>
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
        <translation>Utilisation&#xa0;: mavelorn [OPTION]
              mavelorn COMMANDE [ARGUMENT] [--window ID] [--json]
Place les fenêtres dans les zones d’une disposition, par raccourcis, depuis le menu de
l’icône de notification et par glissement. Relancé pendant qu’il fonctionne, il ouvre la
fenêtre de réglages de l’instance en cours.

Commandes, exécutées par l’instance en cours (elles n’en lancent jamais)&#xa0;:
  action NOM       exécuter une action par son nom
  actions          lister les actions avec leurs titres et leurs raccourcis
  snap N           placer la fenêtre dans la zone N (1 à 9) de la disposition actuelle
  layout [NOM]     afficher le nom de la disposition actuelle, ou rendre la
                   disposition NOM actuelle
  layouts          lister les dispositions intégrées et enregistrées
  pause            ne plus réagir aux raccourcis, aux entrées du menu et aux glissements
  resume           y réagir de nouveau
  settings         ouvrir la fenêtre de réglages
  status           s’il est en pause, la disposition, le gestionnaire de fenêtres et
                   les raccourcis pris par un autre programme
  windows          lister les fenêtres, de l’avant vers l’arrière, avec les ID que
                   prend --window
  quit             arrêter l’instance en cours

Options&#xa0;:
  --window ID      avec action et snap&#xa0;: agir sur cette fenêtre au lieu de la fenêtre
                   active&#xa0;: un ID tel que «&#xa0;mavelorn windows&#xa0;» le liste, ou un ID de
                   fenêtre X (du client ou de son cadre), en décimal ou en hexadécimal
                   après 0x
  --json           avec status, layouts, actions et windows&#xa0;: afficher un seul
                   document JSON
  -h, --help       afficher cette aide et quitter
  -v, --version    afficher la version et quitter

Code de sortie&#xa0;: 0 fait&#xa0;; 1 Mavelorn ne fonctionne pas ou n’a pas répondu&#xa0;; 2 mauvaise
utilisation, ou action, zone, disposition ou fenêtre inconnue&#xa0;; 3 l’instance en cours n’a
pas pu le faire maintenant (en pause, aucun gestionnaire de fenêtres, aucune fenêtre sur
laquelle agir).
</translation>
    </message>
    <message>
        <source>Options --window and --json go with a command.</source>
        <translation>Les options --window et --json accompagnent une commande.</translation>
    </message>
    <message>
        <source>Unknown command &apos;%1&apos;.</source>
        <translation>Commande inconnue «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>Usage: mavelorn %1</source>
        <translation>Utilisation&#xa0;: mavelorn %1</translation>
    </message>
    <message>
        <source>Option --window goes with &apos;action&apos; and &apos;snap&apos; only.</source>
        <translation>L’option --window n’accompagne que «&#xa0;action&#xa0;» et «&#xa0;snap&#xa0;».</translation>
    </message>
    <message>
        <source>Option --json goes with &apos;status&apos;, &apos;layouts&apos;, &apos;actions&apos; and &apos;windows&apos; only.</source>
        <translation>L’option --json n’accompagne que «&#xa0;status&#xa0;», «&#xa0;layouts&#xa0;», «&#xa0;actions&#xa0;» et «&#xa0;windows&#xa0;».</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a window id (decimal, or hexadecimal after 0x).</source>
        <translation>«&#xa0;%1&#xa0;» n’est pas un identifiant de fenêtre (décimal, ou hexadécimal après 0x).</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a zone number; zones are numbered 1 to 9.</source>
        <translation>«&#xa0;%1&#xa0;» n’est pas un numéro de zone&#xa0;; les zones sont numérotées de 1 à 9.</translation>
    </message>
    <message>
        <source>A layout&apos;s name is not empty.</source>
        <translation>Le nom d’une disposition n’est pas vide.</translation>
    </message>
</context>
<context>
    <name>mavelorn::DesktopOffers</name>
    <message>
        <source>Another program (often the window manager) already uses some shortcuts, so they do nothing in %1; free ones can take their place:</source>
        <translation>Un autre programme (souvent le gestionnaire de fenêtres) utilise déjà certains raccourcis, qui sont donc sans effet dans %1&#xa0;; des raccourcis libres peuvent les remplacer&#xa0;:</translation>
    </message>
    <message>
        <source>Use the free shortcuts</source>
        <translation>Utiliser les raccourcis libres</translation>
    </message>
    <message>
        <source>%1 puts a window dragged with %3 held into its own tiles, so %2&apos;s zones would not get it.</source>
        <extracomment>%1 is the window manager, %2 the program, %3 the name of the key Shift.</extracomment>
        <translation>%1 place une fenêtre glissée avec %3 enfoncée dans ses propres pavés, si bien que les zones de %2 ne la recevraient pas.</translation>
    </message>
    <message>
        <source>Show the zones while %1 is held during a drag</source>
        <translation>Afficher les zones quand %1 est enfoncée pendant un glissement</translation>
    </message>
    <message>
        <source>Some shortcuts are taken by another program</source>
        <translation>Certains raccourcis sont pris par un autre programme</translation>
    </message>
    <message>
        <source>You can change any shortcut later in Settings, Shortcuts.</source>
        <translation>Vous pourrez modifier chaque raccourci plus tard dans Réglages, Raccourcis.</translation>
    </message>
    <message>
        <source>Use free shortcuts</source>
        <translation>Utiliser des raccourcis libres</translation>
    </message>
    <message>
        <source>Keep mine</source>
        <translation>Garder les miens</translation>
    </message>
    <message>
        <source>Switch off %1&apos;s edge tiling?</source>
        <translation>Désactiver l’ancrage aux bords de %1&#xa0;?</translation>
    </message>
    <message>
        <source>%1 tiles a window dragged against the top or a side of the screen by itself, so %2&apos;s edge snapping and its own would both act on the same drag. Switch off %1&apos;s edge tiling and leave the edges to %2?</source>
        <extracomment>%1 is the desktop, %2 the program.</extracomment>
        <translation>%1 ancre de lui-même une fenêtre glissée contre le haut ou un côté de l’écran&#xa0;: l’ancrage aux bords de %2 et le sien agiraient donc sur le même glissement. Désactiver l’ancrage aux bords de %1 et laisser les bords à %2&#xa0;?</translation>
    </message>
    <message>
        <source>Switch it off</source>
        <translation>Le désactiver</translation>
    </message>
    <message>
        <source>Keep both</source>
        <translation>Garder les deux</translation>
    </message>
</context>
<context>
    <name>mavelorn::GeneralTab</name>
    <message>
        <source>Nothing (always)</source>
        <translation>Rien (toujours)</translation>
    </message>
    <message>
        <source>Launch %1 at login</source>
        <translation>Lancer %1 à l’ouverture de session</translation>
    </message>
    <message>
        <source>Spacing</source>
        <translation>Espacement</translation>
    </message>
    <message>
        <source>Gap between windows</source>
        <translation>Écart entre les fenêtres</translation>
    </message>
    <message>
        <source>Margin around the screen</source>
        <translation>Marge autour de l’écran</translation>
    </message>
    <message>
        <source>Workspaces</source>
        <translation>Espaces de travail</translation>
    </message>
    <message>
        <source>One layout per workspace</source>
        <translation>Une disposition par espace de travail</translation>
    </message>
    <message>
        <source>Each workspace keeps its own layouts; the Layouts tab shows those of the workspace you are on.</source>
        <translation>Chaque espace de travail garde ses propres dispositions&#xa0;; l’onglet Dispositions montre celles de l’espace de travail où vous êtes.</translation>
    </message>
    <message>
        <source>Drag to snap</source>
        <translation>Glisser pour placer</translation>
    </message>
    <message>
        <source>Show zones while dragging a window</source>
        <translation>Afficher les zones pendant le glissement d’une fenêtre</translation>
    </message>
    <message>
        <source>Zones appear while you hold:</source>
        <translation>Les zones apparaissent tant que vous maintenez&#xa0;:</translation>
    </message>
    <message>
        <source>This window manager makes a window stick to edges while %1 is held during a move: start the drag, then hold %1, or choose %2.</source>
        <translation>Ce gestionnaire de fenêtres colle une fenêtre aux bords quand %1 est enfoncée pendant un déplacement&#xa0;: commencez le glissement, puis maintenez %1, ou choisissez %2.</translation>
    </message>
    <message>
        <source>Also snap at screen edges and corners</source>
        <translation>Placer aussi aux bords et aux coins de l’écran</translation>
    </message>
    <message>
        <source>Edges give halves, corners give quarters, the top edge maximizes. If your desktop tiles windows at the screen edges too, turn one of the two off to avoid double snapping.</source>
        <translation>Les bords donnent des moitiés, les coins des quarts, le bord supérieur maximise. Si votre bureau ancre lui aussi les fenêtres aux bords de l’écran, désactivez l’un des deux pour éviter un double placement.</translation>
    </message>
    <message>
        <source>This desktop hides the keys held during a move: choose “%1”.</source>
        <translation>Ce bureau masque les touches maintenues pendant un déplacement&#xa0;: choisissez «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>Window manager</source>
        <translation>Gestionnaire de fenêtres</translation>
    </message>
    <message>
        <source>Ignored apps</source>
        <translation>Applications ignorées</translation>
    </message>
    <message>
        <source>Add app...</source>
        <translation>Ajouter une application…</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>%1 will not move or snap windows of these apps.</source>
        <translation>%1 ne déplacera ni ne placera les fenêtres de ces applications.</translation>
    </message>
    <message>
        <source>Remember app positions</source>
        <translation>Mémoriser la position des applications</translation>
    </message>
    <message>
        <source>Reopen apps in their last zone</source>
        <translation>Rouvrir les applications dans leur dernière zone</translation>
    </message>
    <message>
        <source>Forget remembered apps</source>
        <translation>Oublier les applications mémorisées</translation>
    </message>
    <message>
        <source>When an app opens a window, it goes to the zone you last snapped that app to.</source>
        <translation>Quand une application ouvre une fenêtre, celle-ci va dans la zone où vous avez placé cette application en dernier.</translation>
    </message>
    <message>
        <source>Forget remembered apps (%1)</source>
        <translation>Oublier les applications mémorisées (%1)</translation>
    </message>
    <message>
        <source>Could not change starting at login</source>
        <translation>Impossible de modifier le lancement à l’ouverture de session</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignorer</translation>
    </message>
    <message>
        <source>Resize windows side by side together</source>
        <translation>Redimensionner ensemble les fenêtres côte à côte</translation>
    </message>
    <message>
        <source>Dragging the edge between windows snapped next to each other moves it for both. Hold the key the zones appear with to snap an edge onto a zone&apos;s.</source>
        <translation>Faire glisser le bord entre deux fenêtres placées côte à côte le déplace pour les deux. Maintenez la touche qui fait apparaître les zones pour aligner un bord sur celui d&apos;une zone.</translation>
    </message>
</context>
<context>
    <name>mavelorn::GnomeSetup</name>
    <message>
        <source>%1 starts working after the next login</source>
        <translation>%1 fonctionnera après la prochaine ouverture de session</translation>
    </message>
    <message>
        <source>%1 has put the extension of this build into %2.</source>
        <translation>%1 a placé l’extension de cette compilation dans %2.</translation>
    </message>
    <message>
        <source>GNOME Shell has not loaded %1&apos;s GNOME Shell extension yet: on Wayland it looks for new extensions only when it starts, at login. Log out and log in again, and %1 starts working.</source>
        <translation>GNOME Shell n’a pas encore chargé l’extension GNOME Shell de %1&#xa0;: sous Wayland, il ne cherche de nouvelles extensions qu’à son démarrage, à l’ouverture de session. Fermez la session et rouvrez-la, et %1 fonctionnera.</translation>
    </message>
    <message>
        <source>%1&apos;s GNOME Shell extension is switched off</source>
        <translation>L’extension GNOME Shell de %1 est désactivée</translation>
    </message>
    <message>
        <source>Without it %1 cannot place windows, hold its shortcuts or show its menu. Switch it on here, in the Extensions app, or with the command: gnome-extensions enable %2</source>
        <extracomment>%2 is the command&apos;s argument, the extension&apos;s id.</extracomment>
        <translation>Sans elle, %1 ne peut ni placer les fenêtres, ni tenir ses raccourcis, ni afficher son menu. Activez-la ici, dans l’application Extensions, ou avec la commande&#xa0;: gnome-extensions enable %2</translation>
    </message>
    <message>
        <source>%1&apos;s GNOME Shell extension failed to start</source>
        <translation>L’extension GNOME Shell de %1 n’a pas pu démarrer</translation>
    </message>
    <message>
        <source>GNOME Shell says: %1. Reinstall %2, then log out and log in again.</source>
        <extracomment>%1 is what GNOME Shell says, %2 the program.</extracomment>
        <translation>GNOME Shell indique&#xa0;: %1. Réinstallez %2, puis fermez la session et rouvrez-la.</translation>
    </message>
    <message>
        <source>no reason given</source>
        <translation>aucune raison donnée</translation>
    </message>
    <message>
        <source>%1&apos;s GNOME Shell extension does not support this GNOME</source>
        <translation>L’extension GNOME Shell de %1 ne prend pas en charge ce GNOME</translation>
    </message>
    <message>
        <source>%1 does not load it. Install the %2 package made for this system, then log out and log in again.</source>
        <extracomment>%1 is &quot;GNOME Shell&quot; and its version, %2 the program.</extracomment>
        <translation>%1 ne la charge pas. Installez le paquet %2 fait pour ce système, puis fermez la session et rouvrez-la.</translation>
    </message>
    <message>
        <source>GNOME Shell runs an extension of another %1</source>
        <translation>GNOME Shell exécute l’extension d’un autre %1</translation>
    </message>
    <message>
        <source>The extension GNOME Shell has loaded speaks version %1 of its interface; this %2 needs version %3. GNOME Shell loads the installed extension at login: log out and log in again.</source>
        <translation>L’extension chargée par GNOME Shell parle la version %1 de son interface&#xa0;; ce %2 a besoin de la version %3. GNOME Shell charge l’extension installée à l’ouverture de session&#xa0;: fermez la session et rouvrez-la.</translation>
    </message>
    <message>
        <source>Switch On</source>
        <translation>Activer</translation>
    </message>
</context>
<context>
    <name>mavelorn::HotKeyRegistry</name>
    <message>
        <source>%1 (%2) is taken by another program; that shortcut does nothing</source>
        <extracomment>%1 is a shortcut, %2 the action it runs.</extracomment>
        <translation>%1 (%2) est pris par un autre programme&#xa0;; ce raccourci est sans effet</translation>
    </message>
</context>
<context>
    <name>mavelorn::KeyNames</name>
    <message>
        <source>Return</source>
        <translation>Entrée</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Espace</translation>
    </message>
    <message>
        <source>Backspace</source>
        <translation>Retour arrière</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Échap</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Inser</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>Page Up</source>
        <translation>Page préc.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Suppr</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Fin</translation>
    </message>
    <message>
        <source>Page Down</source>
        <translation>Page suiv.</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Droite</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Impr. écran</translation>
    </message>
    <message>
        <source>Scroll Lock</source>
        <translation>Arrêt défil</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Volume Up</source>
        <translation>Volume +</translation>
    </message>
    <message>
        <source>Volume Down</source>
        <translation>Volume −</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Muet</translation>
    </message>
    <message>
        <source>Num Period</source>
        <translation>Num Point</translation>
    </message>
    <message>
        <source>Num Asterisk</source>
        <translation>Num Astérisque</translation>
    </message>
    <message>
        <source>Num Plus</source>
        <translation>Num Plus</translation>
    </message>
    <message>
        <source>Num Slash</source>
        <translation>Num Barre oblique</translation>
    </message>
    <message>
        <source>Num Enter</source>
        <translation>Num Entrée</translation>
    </message>
    <message>
        <source>Num Minus</source>
        <translation>Num Moins</translation>
    </message>
    <message>
        <source>Num Equal</source>
        <translation>Num Égal</translation>
    </message>
    <message>
        <source>Num Comma</source>
        <translation>Num Virgule</translation>
    </message>
    <message>
        <source>Comma</source>
        <translation>Virgule</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Point</translation>
    </message>
    <message>
        <source>Semicolon</source>
        <translation>Point-virgule</translation>
    </message>
    <message>
        <source>Colon</source>
        <translation>Deux-points</translation>
    </message>
    <message>
        <source>Apostrophe</source>
        <translation>Apostrophe</translation>
    </message>
    <message>
        <source>Quote</source>
        <translation>Guillemet</translation>
    </message>
    <message>
        <source>Grave</source>
        <translation>Accent grave</translation>
    </message>
    <message>
        <source>Acute</source>
        <translation>Accent aigu</translation>
    </message>
    <message>
        <source>Caret</source>
        <translation>Accent circonflexe</translation>
    </message>
    <message>
        <source>Left Bracket</source>
        <translation>Crochet ouvrant</translation>
    </message>
    <message>
        <source>Right Bracket</source>
        <translation>Crochet fermant</translation>
    </message>
    <message>
        <source>Left Brace</source>
        <translation>Accolade ouvrante</translation>
    </message>
    <message>
        <source>Right Brace</source>
        <translation>Accolade fermante</translation>
    </message>
    <message>
        <source>Left Parenthesis</source>
        <translation>Parenthèse ouvrante</translation>
    </message>
    <message>
        <source>Right Parenthesis</source>
        <translation>Parenthèse fermante</translation>
    </message>
    <message>
        <source>Less Than</source>
        <translation>Inférieur à</translation>
    </message>
    <message>
        <source>Greater Than</source>
        <translation>Supérieur à</translation>
    </message>
    <message>
        <source>Slash</source>
        <translation>Barre oblique</translation>
    </message>
    <message>
        <source>Backslash</source>
        <translation>Barre oblique inverse</translation>
    </message>
    <message>
        <source>Bar</source>
        <translation>Barre verticale</translation>
    </message>
    <message>
        <source>Minus</source>
        <translation>Moins</translation>
    </message>
    <message>
        <source>Equal</source>
        <translation>Égal</translation>
    </message>
    <message>
        <source>Plus</source>
        <translation>Plus</translation>
    </message>
    <message>
        <source>Number Sign</source>
        <translation>Croisillon</translation>
    </message>
    <message>
        <source>Asterisk</source>
        <translation>Astérisque</translation>
    </message>
    <message>
        <source>Underscore</source>
        <translation>Tiret bas</translation>
    </message>
    <message>
        <source>Tilde</source>
        <translation>Tilde</translation>
    </message>
    <message>
        <source>Exclamation Mark</source>
        <translation>Point d’exclamation</translation>
    </message>
    <message>
        <source>Question Mark</source>
        <translation>Point d’interrogation</translation>
    </message>
    <message>
        <source>Ampersand</source>
        <translation>Esperluette</translation>
    </message>
    <message>
        <source>Dollar</source>
        <translation>Dollar</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Pourcent</translation>
    </message>
    <message>
        <source>At</source>
        <translation>Arobase</translation>
    </message>
    <message>
        <source>Key%1</source>
        <extracomment>A key the program has no name for, by its number.</extracomment>
        <translation>Touche%1</translation>
    </message>
    <message>
        <source>Ctrl</source>
        <translation>Ctrl</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Maj</translation>
    </message>
    <message>
        <source>Super</source>
        <translation>Super</translation>
    </message>
    <message>
        <source>None</source>
        <extracomment>No shortcut.</extracomment>
        <translation>Aucun</translation>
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
        <translation>La zone %1 n’a pas de «&#xa0;%2&#xa0;».</translation>
    </message>
    <message>
        <source>Zone %1: &quot;%2&quot; must be a number.</source>
        <translation>Zone %1&#xa0;: «&#xa0;%2&#xa0;» doit être un nombre.</translation>
    </message>
    <message>
        <source>Zone %1: &quot;%2&quot; must be from %3 to %4.</source>
        <translation>Zone %1&#xa0;: «&#xa0;%2&#xa0;» doit être compris entre %3 et %4.</translation>
    </message>
    <message>
        <source>Zone %1 is not an object with &quot;enabled&quot;, &quot;x&quot;, &quot;y&quot;, &quot;w&quot; and &quot;h&quot;.</source>
        <translation>La zone %1 n’est pas un objet avec «&#xa0;enabled&#xa0;», «&#xa0;x&#xa0;», «&#xa0;y&#xa0;», «&#xa0;w&#xa0;» et «&#xa0;h&#xa0;».</translation>
    </message>
    <message>
        <source>Zone %1: &quot;enabled&quot; must be true or false.</source>
        <translation>Zone %1&#xa0;: «&#xa0;enabled&#xa0;» doit valoir true ou false.</translation>
    </message>
    <message>
        <source>Zone %1 reaches past the right edge (x + w is more than 100).</source>
        <translation>La zone %1 dépasse le bord droit (x + w dépasse 100).</translation>
    </message>
    <message>
        <source>Zone %1 reaches past the bottom edge (y + h is more than 100).</source>
        <translation>La zone %1 dépasse le bord inférieur (y + h dépasse 100).</translation>
    </message>
    <message>
        <source>The file is larger than a layout can be (more than %1 KiB).</source>
        <translation>Le fichier est plus gros qu’une disposition ne peut l’être (plus de %1&#xa0;Kio).</translation>
    </message>
    <message>
        <source>The file is not JSON (at its end).</source>
        <translation>Le fichier n’est pas du JSON (à sa fin).</translation>
    </message>
    <message>
        <source>The file is not JSON (at byte %1).</source>
        <translation>Le fichier n’est pas du JSON (à l’octet %1).</translation>
    </message>
    <message>
        <source>The file holds a number too large to read.</source>
        <translation>Le fichier contient un nombre trop grand pour être lu.</translation>
    </message>
    <message>
        <source>The file holds no layout: a JSON object with &quot;name&quot; and &quot;zones&quot;.</source>
        <translation>Le fichier ne contient pas de disposition&#xa0;: un objet JSON avec «&#xa0;name&#xa0;» et «&#xa0;zones&#xa0;».</translation>
    </message>
    <message>
        <source>The layout has no &quot;name&quot;.</source>
        <translation>La disposition n’a pas de «&#xa0;name&#xa0;».</translation>
    </message>
    <message>
        <source>&quot;name&quot; must be text.</source>
        <translation>«&#xa0;name&#xa0;» doit être du texte.</translation>
    </message>
    <message>
        <source>&quot;name&quot; is empty.</source>
        <translation>«&#xa0;name&#xa0;» est vide.</translation>
    </message>
    <message>
        <source>The layout has no &quot;zones&quot;.</source>
        <translation>La disposition n’a pas de «&#xa0;zones&#xa0;».</translation>
    </message>
    <message>
        <source>&quot;zones&quot; must be a list of zones.</source>
        <translation>«&#xa0;zones&#xa0;» doit être une liste de zones.</translation>
    </message>
    <message>
        <source>&quot;zones&quot; holds no zone.</source>
        <translation>«&#xa0;zones&#xa0;» ne contient aucune zone.</translation>
    </message>
    <message>
        <source>&quot;zones&quot; holds %1 zones; a layout has at most 9.</source>
        <translation>«&#xa0;zones&#xa0;» contient %1 zones&#xa0;; une disposition en a au plus 9.</translation>
    </message>
</context>
<context>
    <name>mavelorn::LayoutName</name>
    <message>
        <source>The name is not valid UTF-8.</source>
        <translation>Le nom n’est pas de l’UTF-8 valide.</translation>
    </message>
    <message>
        <source>The name holds a control character or a line break.</source>
        <translation>Le nom contient un caractère de contrôle ou un saut de ligne.</translation>
    </message>
    <message>
        <source>The name holds a mark or override of the writing direction.</source>
        <translation>Le nom contient une marque ou un forçage du sens d’écriture.</translation>
    </message>
    <message>
        <source>The name holds a zero-width character.</source>
        <translation>Le nom contient un caractère de largeur nulle.</translation>
    </message>
    <message>
        <source>The name is longer than %1 characters.</source>
        <translation>Le nom dépasse %1 caractères.</translation>
    </message>
</context>
<context>
    <name>mavelorn::LayoutsTab</name>
    <message>
        <source>Off</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>1%</source>
        <translation>1&#xa0;%</translation>
    </message>
    <message>
        <source>2.5%</source>
        <translation>2,5&#xa0;%</translation>
    </message>
    <message>
        <source>5%</source>
        <translation>5&#xa0;%</translation>
    </message>
    <message>
        <source>10%</source>
        <translation>10&#xa0;%</translation>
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
        <translation>L</translation>
    </message>
    <message>
        <source>H</source>
        <comment>a zone&apos;s height</comment>
        <translation>H</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Layout:</source>
        <translation>Disposition&#xa0;:</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>Enregistrer sous…</translation>
    </message>
    <message>
        <source>Monitor:</source>
        <translation>Écran&#xa0;:</translation>
    </message>
    <message>
        <source>Snap to grid:</source>
        <translation>Aligner sur la grille&#xa0;:</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Exporter…</translation>
    </message>
    <message>
        <source>Import...</source>
        <translation>Importer…</translation>
    </message>
    <message>
        <source>Click a zone to select it. Drag it to move, drag its edges or corners to resize. Hold Shift to turn snapping off. Press Delete to remove the selected zone. The arrow keys move it, Shift with an arrow resizes it.</source>
        <translation>Cliquez sur une zone pour la sélectionner. Faites-la glisser pour la déplacer, ou tirez sur ses bords ou ses coins pour la redimensionner. Maintenez Maj pour désactiver l’alignement. Appuyez sur Suppr pour retirer la zone sélectionnée. Les flèches la déplacent, Maj avec une flèche la redimensionne.</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>Zone</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Activée</translation>
    </message>
    <message>
        <source>Position and size (% of screen)</source>
        <translation>Position et taille (% de l’écran)</translation>
    </message>
    <message>
        <source>Shortcut for this zone</source>
        <translation>Raccourci de cette zone</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Add zone</source>
        <translation>Ajouter une zone</translation>
    </message>
    <message>
        <source>Zones are percentages of the usable screen area (the screen less the panels and docks that reserve space).</source>
        <translation>Les zones sont des pourcentages de la surface utile de l’écran (l’écran moins les tableaux de bord et les docks qui se réservent de la place).</translation>
    </message>
    <message>
        <source>Shortcut for this layout</source>
        <translation>Raccourci de cette disposition</translation>
    </message>
    <message>
        <source>Mine: %1</source>
        <translation>Personnelle&#xa0;: %1</translation>
    </message>
    <message>
        <source>%1 (primary)</source>
        <translation>%1 (principal)</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personnalisée</translation>
    </message>
    <message>
        <source>Export layout</source>
        <translation>Exporter la disposition</translation>
    </message>
    <message>
        <source>The layout was not exported</source>
        <translation>La disposition n’a pas été exportée</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1&#xa0;: %2</translation>
    </message>
    <message>
        <source>cannot be written</source>
        <translation>impossible d’écrire</translation>
    </message>
    <message>
        <source>Layout exported</source>
        <translation>Disposition exportée</translation>
    </message>
    <message>
        <source>“%1” was written to %2.</source>
        <translation>«&#xa0;%1&#xa0;» a été écrite dans %2.</translation>
    </message>
    <message>
        <source>Import layout</source>
        <translation>Importer une disposition</translation>
    </message>
    <message>
        <source>The layout was not imported</source>
        <translation>La disposition n’a pas été importée</translation>
    </message>
    <message>
        <source>not a regular file.</source>
        <translation>ce n’est pas un fichier ordinaire.</translation>
    </message>
    <message>
        <source>no such file.</source>
        <translation>fichier introuvable.</translation>
    </message>
    <message>
        <source>%1.</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>“%1” is a saved layout now, and the layout of %2.</source>
        <translation>«&#xa0;%1&#xa0;» est maintenant une disposition enregistrée, et celle de %2.</translation>
    </message>
    <message>
        <source>A layout named “%1” exists, so the imported one is called “%2”, and the layout of %3.</source>
        <translation>Une disposition nommée «&#xa0;%1&#xa0;» existe déjà&#xa0;: celle importée s’appelle donc «&#xa0;%2&#xa0;», et c’est maintenant celle de %3.</translation>
    </message>
    <message>
        <source>“%1” is a saved layout now, and the current one.</source>
        <translation>«&#xa0;%1&#xa0;» est maintenant une disposition enregistrée, et la disposition actuelle.</translation>
    </message>
    <message>
        <source>A layout named “%1” exists, so the imported one is called “%2”, and the current one.</source>
        <translation>Une disposition nommée «&#xa0;%1&#xa0;» existe déjà&#xa0;: celle importée s’appelle donc «&#xa0;%2&#xa0;», et c’est maintenant la disposition actuelle.</translation>
    </message>
    <message>
        <source>Layout imported</source>
        <translation>Disposition importée</translation>
    </message>
    <message>
        <source>Name for this layout:</source>
        <translation>Nom de cette disposition&#xa0;:</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Save layout</source>
        <translation>Enregistrer la disposition</translation>
    </message>
    <message>
        <source>A layout needs a name. %1</source>
        <translation>Une disposition a besoin d’un nom. %1</translation>
    </message>
    <message>
        <source>%1 Choose another name:</source>
        <translation>%1 Choisissez un autre nom&#xa0;:</translation>
    </message>
    <message>
        <source>“%1” is the name of a built-in layout. Choose another name:</source>
        <translation>«&#xa0;%1&#xa0;» est le nom d’une disposition intégrée. Choisissez un autre nom&#xa0;:</translation>
    </message>
    <message>
        <source>A saved layout is called “%1”. Replace gives it the zones shown now; or choose another name:</source>
        <translation>Une disposition enregistrée s’appelle «&#xa0;%1&#xa0;». Remplacer lui donne les zones affichées maintenant&#xa0;; ou choisissez un autre nom&#xa0;:</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Remplacer</translation>
    </message>
    <message>
        <source>All 9 zones are in use</source>
        <translation>Les 9 zones sont toutes utilisées</translation>
    </message>
    <message>
        <source>Remove a zone first (select it and press Delete).</source>
        <translation>Retirez d’abord une zone (sélectionnez-la et appuyez sur Suppr).</translation>
    </message>
    <message>
        <source>%1 can be from %2 to %3, since %4 is %5.</source>
        <extracomment>%1 is a value&apos;s name, %2 and %3 its bounds, %4 the other value that sets the far bound, %5 that value.</extracomment>
        <translation>%1 peut aller de %2 à %3, puisque %4 vaut %5.</translation>
    </message>
    <message>
        <source>%1 can be from %2 to %3.</source>
        <translation>%1 peut aller de %2 à %3.</translation>
    </message>
</context>
<context>
    <name>mavelorn::LookTab</name>
    <message>
        <source>Zones while dragging</source>
        <translation>Zones pendant le glissement</translation>
    </message>
    <message>
        <source>Zone colour</source>
        <translation>Couleur des zones</translation>
    </message>
    <message>
        <source>Highlight colour</source>
        <translation>Couleur de surbrillance</translation>
    </message>
    <message>
        <source>Use the desktop&apos;s colours</source>
        <translation>Utiliser les couleurs du bureau</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>Show zone numbers</source>
        <translation>Afficher les numéros des zones</translation>
    </message>
    <message>
        <source>Show zones on every monitor</source>
        <translation>Afficher les zones sur chaque écran</translation>
    </message>
    <message>
        <source>Without a compositor the zones are drawn as outlines in the same colours.</source>
        <translation>Sans compositeur, les zones sont dessinées en contours des mêmes couleurs.</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Shows the zones of this monitor for a moment</source>
        <translation>Affiche un instant les zones de cet écran</translation>
    </message>
    <message>
        <source>Desktop colour</source>
        <translation>Couleur du bureau</translation>
    </message>
</context>
<context>
    <name>mavelorn::MainMenu</name>
    <message>
        <source>Edit</source>
        <translation>Édition</translation>
    </message>
    <message>
        <source>Close window</source>
        <translation>Fermer la fenêtre</translation>
    </message>
    <message>
        <source>Quit %1</source>
        <translation>Quitter %1</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Couper</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Coller</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Tout sélectionner</translation>
    </message>
</context>
<context>
    <name>mavelorn::Presets</name>
    <message>
        <source>3 top + 2 bottom</source>
        <translation>3 en haut + 2 en bas</translation>
    </message>
    <message>
        <source>Halves</source>
        <translation>Moitiés</translation>
    </message>
    <message>
        <source>Thirds</source>
        <translation>Tiers</translation>
    </message>
    <message>
        <source>Quarters</source>
        <translation>Quarts</translation>
    </message>
    <message>
        <source>Two thirds + one third</source>
        <translation>Deux tiers + un tiers</translation>
    </message>
    <message>
        <source>One third + two thirds</source>
        <translation>Un tiers + deux tiers</translation>
    </message>
    <message>
        <source>Grid 3 x 2</source>
        <translation>Grille 3 × 2</translation>
    </message>
    <message>
        <source>Main + two stacked</source>
        <translation>Principale + deux empilées</translation>
    </message>
    <message>
        <source>Ultrawide 25 / 50 / 25</source>
        <translation>Ultra-large 25 / 50 / 25</translation>
    </message>
    <message>
        <source>Custom (current)</source>
        <translation>Personnalisée (actuelle)</translation>
    </message>
</context>
<context>
    <name>mavelorn::QtDialogs</name>
    <message>
        <source>Choose an application</source>
        <translation>Choisir une application</translation>
    </message>
    <message>
        <source>Search applications</source>
        <translation>Rechercher des applications</translation>
    </message>
    <message>
        <source>Or the window class of a program that is not listed:</source>
        <translation>Ou la classe de fenêtre d’un programme qui n’est pas dans la liste&#xa0;:</translation>
    </message>
    <message>
        <source>for example XTerm</source>
        <translation>par exemple XTerm</translation>
    </message>
    <message>
        <source>Layouts (*.json)</source>
        <translation>Dispositions (*.json)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
</context>
<context>
    <name>mavelorn::RecorderButton</name>
    <message>
        <source>the layout %1</source>
        <translation>la disposition %1</translation>
    </message>
    <message>
        <source>In use: %1</source>
        <translation>Déjà utilisé&#xa0;: %1</translation>
    </message>
    <message>
        <source>Press keys...</source>
        <translation>Appuyez sur des touches…</translation>
    </message>
    <message>
        <source>Add Ctrl, Alt or Super</source>
        <translation>Ajoutez Ctrl, Alt ou Super</translation>
    </message>
    <message>
        <source>Taken by another program</source>
        <translation>Pris par un autre programme</translation>
    </message>
    <message>
        <source>This key can&apos;t be used</source>
        <translation>Cette touche n’est pas utilisable</translation>
    </message>
    <message>
        <source>Kept by the system</source>
        <translation>Réservé par le système</translation>
    </message>
</context>
<context>
    <name>mavelorn::SettingsWindow</name>
    <message>
        <source>%1 Settings</source>
        <translation>Réglages de %1</translation>
    </message>
    <message>
        <source>Layouts</source>
        <translation>Dispositions</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>Raccourcis</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Apparence</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
</context>
<context>
    <name>mavelorn::ShortcutsTab</name>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Raccourcis clavier</translation>
    </message>
    <message>
        <source>Click a shortcut, then press the new key combination: a key with Ctrl, Alt or Super, and Shift too if you like. Zone shortcuts only work for zones that are enabled in the Layouts tab.</source>
        <translation>Cliquez sur un raccourci, puis appuyez sur la nouvelle combinaison&#xa0;: une touche avec Ctrl, Alt ou Super, et Maj aussi si vous voulez. Les raccourcis de zone ne fonctionnent que pour les zones activées dans l’onglet Dispositions.</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Taken by another program</source>
        <translation>Pris par un autre programme</translation>
    </message>
    <message>
        <source>Reset all shortcuts to defaults</source>
        <translation>Rétablir tous les raccourcis par défaut</translation>
    </message>
</context>
<context>
    <name>mavelorn::StartAtLogin</name>
    <message>
        <source>Starting at login is not available on this system.</source>
        <translation>Le lancement à l’ouverture de session n’est pas disponible sur ce système.</translation>
    </message>
</context>
<context>
    <name>mavelorn::StatusMenu</name>
    <message>
        <source>Move window</source>
        <translation>Déplacer la fenêtre</translation>
    </message>
    <message>
        <source>Extend window</source>
        <translation>Étendre la fenêtre</translation>
    </message>
    <message>
        <source>Layouts (%1)</source>
        <extracomment>%1 is the monitor the layouts are chosen for.</extracomment>
        <translation>Dispositions (%1)</translation>
    </message>
    <message>
        <source>Layouts</source>
        <translation>Dispositions</translation>
    </message>
    <message>
        <source>%1 is waiting for a window manager</source>
        <translation>%1 attend un gestionnaire de fenêtres</translation>
    </message>
    <message>
        <source>Pause %1</source>
        <translation>Mettre %1 en pause</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>Réglages…</translation>
    </message>
    <message>
        <source>Check for updates...</source>
        <translation>Rechercher des mises à jour…</translation>
    </message>
    <message>
        <source>Quit %1</source>
        <translation>Quitter %1</translation>
    </message>
    <message>
        <source>%1 (1 window)</source>
        <extracomment>%1 is the zone&apos;s row, such as &quot;Snap to zone 1&quot;</extracomment>
        <translation>%1 (1 fenêtre)</translation>
    </message>
    <message>
        <source>%1 (%2 windows)</source>
        <extracomment>%1 is the zone&apos;s row, such as &quot;Snap to zone 1&quot;; %2 how many windows the zone holds (two or more)</extracomment>
        <translation>%1 (%2 fenêtres)</translation>
    </message>
</context>
<context>
    <name>mavelorn::Store</name>
    <message>
        <source>the settings hold a value that cannot be written</source>
        <translation>les réglages contiennent une valeur impossible à écrire</translation>
    </message>
    <message>
        <source>the monitors&apos; layouts hold a value that cannot be written</source>
        <translation>les dispositions des écrans contiennent une valeur impossible à écrire</translation>
    </message>
</context>
<context>
    <name>mavelorn::Updater</name>
    <message>
        <source>Download</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Plus tard</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Could not check for updates</source>
        <translation>Impossible de rechercher des mises à jour</translation>
    </message>
    <message>
        <source>Please check your internet connection and try again.</source>
        <translation>Vérifiez votre connexion à Internet et réessayez.</translation>
    </message>
    <message>
        <source>The update information is not available right now (code %1). Please try again later.</source>
        <translation>Les informations de mise à jour ne sont pas disponibles pour le moment (code %1). Réessayez plus tard.</translation>
    </message>
    <message>
        <source>%1 %2 is available</source>
        <extracomment>%1 is the program&apos;s name, %2 the new version.</extracomment>
        <translation>%1 %2 est disponible</translation>
    </message>
    <message>
        <source>You have version %1.</source>
        <translation>Vous avez la version %1.</translation>
    </message>
    <message>
        <source>You are up to date</source>
        <translation>Vous êtes à jour</translation>
    </message>
    <message>
        <source>%1 %2 is the latest version.</source>
        <extracomment>%1 is the program&apos;s name, %2 its version.</extracomment>
        <translation>%1 %2 est la dernière version.</translation>
    </message>
</context>
<context>
    <name>mavelorn::WindowManager</name>
    <message>
        <source>No window manager is running. %1 will start moving windows as soon as a window manager runs.</source>
        <extracomment>%1 is the program&apos;s name.</extracomment>
        <translation>Aucun gestionnaire de fenêtres ne fonctionne. %1 commencera à déplacer les fenêtres dès qu’un gestionnaire de fenêtres fonctionnera.</translation>
    </message>
    <message>
        <source>%1 is running. %2 can move and resize windows.</source>
        <extracomment>%1 is the window manager&apos;s name, %2 the program&apos;s.</extracomment>
        <translation>%1 fonctionne. %2 peut déplacer et redimensionner les fenêtres.</translation>
    </message>
    <message>
        <source>A window manager is running. %1 can move and resize windows.</source>
        <translation>Un gestionnaire de fenêtres fonctionne. %1 peut déplacer et redimensionner les fenêtres.</translation>
    </message>
    <message>
        <source>In this Wayland session %1 can place only X11 (XWayland) windows.</source>
        <translation>Dans cette session Wayland, %1 ne peut placer que les fenêtres X11 (XWayland).</translation>
    </message>
</context>
<context>
    <name>mavelorn::XdgAutostart</name>
    <message>
        <source>Could not create the folder %1: %2.</source>
        <translation>Impossible de créer le dossier %1&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Could not write the autostart entry %1: %2.</source>
        <translation>Impossible d’écrire l’entrée de démarrage automatique %1&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Could not remove the autostart entry %1: %2.</source>
        <translation>Impossible de supprimer l’entrée de démarrage automatique %1&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Mavelorn cannot start at login from where it is now (%1).</source>
        <translation>Mavelorn ne peut pas se lancer à l’ouverture de session depuis son emplacement actuel (%1).</translation>
    </message>
</context>
</TS>
