// SPDX-License-Identifier: MIT
// The translations: the language the locale asks for, every message finished, and the texts the
// user meets shown in German and French at run time.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/status_menu.h"
#include "backends/qt/qt_translations.h"
#include "model/presets.h"
#include "placement/layout_switch.h"
#include "shortcuts/key_names.h"
#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

using Variables = std::map<std::string, std::string>;

std::vector<std::string> wanted(const Variables& v) {
    return qt::wantedLanguages([&v](const char* name) -> const char* {
        const auto it = v.find(name);
        return it == v.end() ? nullptr : it->second.c_str();
    });
}

TEST(Translations, TheLanguageFollowsTheLocaleAsGettextReadsIt) {
    struct Case {
        Variables set;
        std::vector<std::string> wanted;
        std::string chosen;  // empty: English
    };
    const Case cases[] = {
        {{}, {"C"}, ""},
        {{{"LANG", "de_DE.UTF-8"}}, {"de_DE"}, "de"},
        {{{"LANG", "fr_FR.UTF-8@euro"}}, {"fr_FR"}, "fr"},
        {{{"LANG", "de_AT.UTF-8"}}, {"de_AT"}, "de"},
        {{{"LANG", "fr_CA.UTF-8"}}, {"fr_CA"}, "fr"},
        {{{"LANG", "en_GB.UTF-8"}}, {"en_GB"}, ""},
        {{{"LANG", "pt_BR.UTF-8"}}, {"pt_BR"}, ""},
        // LC_ALL before LC_MESSAGES before LANG.
        {{{"LC_ALL", "fr_FR.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}, {"LANG", "en_US.UTF-8"}}, {"fr_FR"}, "fr"},
        {{{"LC_MESSAGES", "de_DE.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, {"de_DE"}, "de"},
        // LANGUAGE is a list, the first language the program has wins; English ends the search.
        {{{"LANGUAGE", "pt:fr:de"}, {"LANG", "de_DE.UTF-8"}}, {"pt", "fr", "de", "de_DE"}, "fr"},
        {{{"LANGUAGE", "en:de"}, {"LANG", "de_DE.UTF-8"}}, {"en", "de", "de_DE"}, ""},
        // The C locale asks for the sources' texts whatever LANGUAGE says.
        {{{"LANGUAGE", "de"}, {"LANG", "C"}}, {"C"}, ""},
        {{{"LANGUAGE", "de"}, {"LC_ALL", "C.UTF-8"}}, {"C"}, ""},
    };
    for (const Case& c : cases) {
        const auto w = wanted(c.set);
        const std::string first = c.set.empty() ? "(none)" : c.set.begin()->second;
        EXPECT_EQ(w, c.wanted) << first;
        const qt::Translations t(w);
        EXPECT_EQ(t.language(), c.chosen) << first;
    }
}

// Every message of every language file: finished (neither unfinished nor left from texts the
// sources lost) and with the placeholders of its source, each of them.
TEST(Translations, EveryMessageIsFinishedAndKeepsItsPlaceholders) {
    const std::vector<std::string> languages = qt::Translations::available();
    EXPECT_EQ(languages, (std::vector<std::string>{"de", "fr"}));
    static const QRegularExpression placeholder(QStringLiteral("%(\\d|n)"));
    auto placeholders = [](const QString& text) {
        std::multiset<QString> out;
        for (auto m = placeholder.globalMatch(text); m.hasNext();) out.insert(m.next().captured());
        return std::set<QString>(out.begin(), out.end());
    };
    for (const std::string& language : languages) {
        QFile file(QString::fromUtf8(MAVELORN_TRANSLATIONS_DIR "/mavelorn_") + QString::fromStdString(language) +
                   QStringLiteral(".ts"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        QXmlStreamReader xml(&file);
        QString source;
        int messages = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                ++messages;
                const QString type = xml.attributes().value(QLatin1String("type")).toString();
                const QString text = xml.readElementText();
                EXPECT_TRUE(type.isEmpty()) << language << ": " << type.toStdString() << ": " << source.toStdString();
                EXPECT_FALSE(text.isEmpty()) << language << ": " << source.toStdString();
                EXPECT_EQ(placeholders(text), placeholders(source))
                    << language << ": " << source.toStdString() << " -> " << text.toStdString();
            }
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        EXPECT_GT(messages, 300) << language;
    }
}

std::vector<std::string> titles(const std::vector<StatusMenu::Item>& items) {
    std::vector<std::string> out;
    for (const auto& i : items)
        if (!i.separator) out.push_back(i.shortcut.empty() ? i.title : i.title + " | " + i.shortcut);
    return out;
}

class TranslatedTexts : public test::SimTest {
protected:
    TranslatedTexts() {
        addApp(10, "org.sample.editor");
        openFocusedWindow(10, {100, 100, 400, 300});
    }
    std::vector<std::string> menu() { return titles(StatusMenu::contents(LayoutSwitch::targetScreen(), {})); }
    static std::string tab(const char* name) {
        return QCoreApplication::translate("mavelorn::SettingsWindow", name).toStdString();
    }
    static bool has(const std::vector<std::string>& rows, const std::string& row) {
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    }
};

TEST_F(TranslatedTexts, TheTrayMenuTheTabsAndTheCommandLineSpeakTheUsersLanguage) {
    struct Case {
        const char* lang;
        std::vector<std::string> rows;  // in the tray menu
        std::string halves, shortcuts, usage, shortcut;
    };
    const Shortcut ctrlShiftPageDown{109, Modifier::ctrl | Modifier::shift};
    const Case cases[] = {
        {"de_DE.UTF-8",
         {"In Zone 1 einrasten | Strg+Alt+1", "Fenster verschieben", "Layouts", "Mavelorn anhalten", "Einstellungen …",
          "Mavelorn beenden"},
         "Hälften",
         "Tastenkürzel",
         "Aufruf: mavelorn",
         "Strg+Umschalt+Bild ab"},
        {"fr_FR.UTF-8",
         {"Placer dans la zone 1 | Ctrl+Alt+1", "Déplacer la fenêtre", "Dispositions", "Mettre Mavelorn en pause",
          "Réglages…", "Quitter Mavelorn"},
         "Moitiés",
         "Raccourcis",
         "Utilisation\u00a0: mavelorn",
         "Ctrl+Maj+Page suiv."},
        {"C",
         {"Snap to zone 1 | Ctrl+Alt+1", "Move window", "Layouts", "Pause Mavelorn", "Settings...", "Quit Mavelorn"},
         "Halves",
         "Shortcuts",
         "Usage: mavelorn",
         "Ctrl+Shift+Page Down"},
    };
    for (const Case& c : cases) {
        qt::Translations t(wanted({{"LANG", c.lang}}));
        t.addToApplication();
        const auto rows = menu();
        for (const std::string& row : c.rows) EXPECT_TRUE(has(rows, row)) << c.lang << ": no row " << row;
        EXPECT_EQ(Presets::shownName("Halves"), c.halves) << c.lang;
        EXPECT_EQ(tab("Shortcuts"), c.shortcuts) << c.lang;
        EXPECT_EQ(CommandLine::usage().substr(0, c.usage.size()), c.usage) << c.lang;
        EXPECT_EQ(KeyNames::describe(ctrlShiftPageDown), c.shortcut) << c.lang;
    }
    // Qt's own texts, the standard dialogs' buttons, where Qt's translations are installed.
    for (const auto& [language, cancel] : {std::pair{"de", "Abbrechen"}, std::pair{"fr", "Annuler"}}) {
        const QString file = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_") +
                             QString::fromUtf8(language) + QStringLiteral(".qm");
        if (!QFile::exists(file)) continue;
        qt::Translations t({language});
        t.addToApplication();
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), cancel) << language;
    }
    // Gone, the translations leave the sources' texts.
    EXPECT_TRUE(has(menu(), "Move window"));
    EXPECT_EQ(tab("Shortcuts"), "Shortcuts");
}

}  // namespace
}  // namespace mavelorn
