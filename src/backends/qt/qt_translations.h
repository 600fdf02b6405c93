// SPDX-License-Identifier: MIT
// The program's texts in the user's language: its own translations, built into it, and Qt's for
// the buttons of its standard dialogs.
#pragma once

#include <QTranslator>
#include <functional>
#include <string>
#include <vector>

namespace mavelorn::qt {

// The languages the user asks messages in, most wanted first, read as gettext reads them: the
// list of LANGUAGE, unless the messages' locale is "C", then the first of LC_ALL, LC_MESSAGES and
// LANG that is set. Each without its character set and modifier: "de_DE.UTF-8@euro" is "de_DE".
std::vector<std::string> wantedLanguages(const std::function<const char*(const char*)>& variable = ::getenv);

// Made before anything is said, the command line's messages included; no application is needed.
class Translations {
public:
    // Takes the first of the wanted languages the program has texts for ("de_AT" is served by
    // "de"); English, the texts of the sources, ends the search.
    explicit Translations(const std::vector<std::string>& wanted = wantedLanguages());
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // "de", "fr"; empty for English.
    const std::string& language() const { return language_; }
    // Lets Qt's own lookups (tr(), QCoreApplication::translate, the standard dialogs) find the
    // texts too, once the application object stands; it must go before these translations do.
    void addToApplication();
    // The languages the program has texts for, in the order of their names.
    static std::vector<std::string> available();

    // The translation of one text, empty where there is none.
    std::string find(const char* context, const char* source, const char* disambiguation, int n) const;

private:
    std::string language_;
    QTranslator own_;
    QTranslator qt_;  // Qt's texts for that language, where its translations are installed
    bool added_ = false;
};

}  // namespace mavelorn::qt
