// SPDX-License-Identifier: MIT
// Choosing the language, loading the translations from the program's resources and Qt's folder,
// and the lookup the parts without Qt ask.
#include "backends/qt/qt_translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <algorithm>

#include "base/l10n.h"

namespace mavelorn::qt {

namespace {

// Where the build puts the compiled translations, "mavelorn_de.qm" and so on.
const QString folder = QStringLiteral(":/i18n/");
const QString prefix = QStringLiteral("mavelorn_");

// The one set of translations the lookup of the parts without Qt asks; the Translations object
// installs itself and takes itself out again.
const Translations* installed = nullptr;

std::string found(const char* context, const char* source, const char* disambiguation, int n) {
    return installed ? installed->find(context, source, disambiguation, n) : std::string();
}

std::string set(const std::function<const char*(const char*)>& variable, const char* name) {
    const char* value = variable(name);
    return value ? value : "";
}

// "de_DE.UTF-8@euro" is "de_DE".
std::string bare(std::string locale) {
    locale = locale.substr(0, locale.find('@'));
    return locale.substr(0, locale.find('.'));
}

bool english(const std::string& language) {
    return language == "C" || language == "POSIX" || language == "en" || language.starts_with("en_");
}

}  // namespace

std::vector<std::string> wantedLanguages(const std::function<const char*(const char*)>& variable) {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (locale = set(variable, name); !locale.empty()) break;
    std::vector<std::string> out;
    // As gettext: the "C" locale asks for the sources' texts, whatever LANGUAGE says.
    // C.UTF-8 included.
    if (locale.empty() || bare(locale) == "C" || locale == "POSIX") return {"C"};
    const std::string list = set(variable, "LANGUAGE");
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = std::min(list.find(':', at), list.size());
        if (end > at) out.push_back(bare(list.substr(at, end - at)));
        at = end + 1;
    }
    out.push_back(bare(locale));
    return out;
}

Translations::Translations(const std::vector<std::string>& wanted) {
    const std::vector<std::string> have = available();
    for (const std::string& w : wanted) {
        if (english(w)) break;
        // "de_AT" by itself, then by its language.
        const std::string candidates[] = {w, w.substr(0, w.find('_'))};
        const auto known = std::find_first_of(std::begin(candidates), std::end(candidates), have.begin(), have.end());
        if (known == std::end(candidates)) continue;
        if (!own_.load(folder + prefix + QString::fromStdString(*known))) continue;
        language_ = *known;
        break;
    }
    if (language_.empty()) return;
    // The standard dialogs' buttons in the same language; absent where Qt's translations are not
    // installed, and then in English with the rest.
    (void)qt_.load(QStringLiteral("qtbase_") + QString::fromStdString(language_),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    installed = this;
    l10n::setLookup({found});
}

Translations::~Translations() {
    if (installed == this) {
        l10n::setLookup({});
        installed = nullptr;
    }
    if (added_ && QCoreApplication::instance()) {
        QCoreApplication::removeTranslator(&own_);
        QCoreApplication::removeTranslator(&qt_);
    }
}

void Translations::addToApplication() {
    if (added_ || language_.empty() || !QCoreApplication::instance()) return;
    added_ = true;
    if (!qt_.isEmpty()) QCoreApplication::installTranslator(&qt_);
    QCoreApplication::installTranslator(&own_);
}

std::vector<std::string> Translations::available() {
    std::vector<std::string> out;
    const QStringList files = QDir(folder).entryList({prefix + QStringLiteral("*.qm")}, QDir::Files, QDir::Name);
    for (const QString& f : files) out.push_back(f.mid(prefix.size(), f.size() - prefix.size() - 3).toStdString());
    return out;
}

std::string Translations::find(const char* context, const char* source, const char* disambiguation, int n) const {
    return own_.translate(context, source, disambiguation, n).toStdString();
}

}  // namespace mavelorn::qt
