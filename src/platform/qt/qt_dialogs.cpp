// SPDX-License-Identifier: MIT
// QMessageBox alerts and the application chooser behind the Dialogs seam.
#include "platform/qt/qt_dialogs.h"

#include <QApplication>
#include <QCollator>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace mavelorn::qt {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// The entry's icon, or a blank one so that every name starts at the same place.
QIcon iconOf(const posix::DesktopEntry& e, const QIcon& blank) {
    QIcon icon;
    if (!e.icon.empty()) icon = e.icon.front() == '/' ? QIcon(q(e.icon)) : QIcon::fromTheme(q(e.icon));
    return icon.isNull() ? blank : icon;
}

void bringToFront(QWidget* w) {
    w->raise();
    w->activateWindow();
}

// Runs the dialog modally, raised and focused once its window is up.
int runModal(QDialog& dialog, QWidget* focus) {
    dialog.setWindowModality(Qt::ApplicationModal);
    QTimer::singleShot(0, &dialog, [&dialog, focus] {
        bringToFront(&dialog);
        if (focus) focus->setFocus();
    });
    return dialog.exec();
}

}  // namespace

QtDialogs::QtDialogs(std::vector<std::string> applicationFolders) : folders_(std::move(applicationFolders)) {}

const std::vector<posix::DesktopEntry>& QtDialogs::catalog(bool reload) {
    if (reload || !catalog_) catalog_ = posix::installedApplications(folders_, posix::messagesLocale());
    return *catalog_;
}

void QtDialogs::activateApp() {
    QWidget* front = QApplication::activeModalWidget();
    if (!front) front = QApplication::activeWindow();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->isMinimized() || w == front) continue;
        w->raise();
        if (!front) front = w;
    }
    if (front) bringToFront(front);
}

AlertAnswer QtDialogs::runAlert(const AlertSpec& spec) {
    QMessageBox box;
    box.setWindowTitle(QApplication::applicationDisplayName());
    if (const QIcon icon = QApplication::windowIcon(); !icon.isNull()) box.setIconPixmap(icon.pixmap(64, 64));
    // Alert texts may carry outside input (release notes from the network): never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(q(spec.title));
    box.setInformativeText(q(spec.text));
    // The box's text format covers its main text only; the informative label guesses otherwise.
    if (auto* informative = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);

    const std::vector<std::string> titles = spec.buttons.empty() ? std::vector<std::string>{"OK"} : spec.buttons;
    std::vector<QPushButton*> buttons;
    // One role for all keeps them in the given order.
    for (const auto& t : titles) buttons.push_back(box.addButton(q(t), QMessageBox::ActionRole));
    box.setDefaultButton(buttons.front());
    box.setEscapeButton(buttons.back());

    QLineEdit* field = nullptr;
    if (spec.hasTextField) {
        field = new QLineEdit(q(spec.fieldText), &box);
        field->setObjectName(QStringLiteral("alertField"));
        field->setMinimumWidth(260);
        // Below the texts, above the buttons.
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
            QWidget* buttonBox = box.findChild<QDialogButtonBox*>();
            int row = grid->rowCount();
            if (buttonBox) {
                int r = 0, c = 0, rs = 0, cs = 0;
                grid->getItemPosition(grid->indexOf(buttonBox), &r, &c, &rs, &cs);
                grid->removeWidget(buttonBox);
                row = r;
                grid->addWidget(buttonBox, row + 1, c, rs, cs);
            }
            grid->addWidget(field, row, 1);
        }
        field->selectAll();
    }
    runModal(box, field);

    AlertAnswer answer;
    const auto it = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    answer.button = static_cast<int>(it == buttons.end() ? buttons.size() - 1 : it - buttons.begin());
    answer.fieldText = field ? field->text().toStdString() : spec.fieldText;
    return answer;
}

std::optional<ChosenApp> QtDialogs::chooseApplication(const std::string& confirmTitle) {
    std::vector<const posix::DesktopEntry*> apps;
    for (const auto& e : catalog(/*reload=*/true))
        if (!e.noDisplay) apps.push_back(&e);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(apps.begin(), apps.end(),
                     [&](const auto* a, const auto* b) { return collator.compare(q(a->name), q(b->name)) < 0; });

    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Choose an application"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* filter = new QLineEdit(&dialog);
    filter->setObjectName(QStringLiteral("filter"));
    filter->setPlaceholderText(QStringLiteral("Search applications"));
    filter->setClearButtonEnabled(true);
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("applications"));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setIconSize(QSize(24, 24));
    QPixmap transparent(list->iconSize());
    transparent.fill(Qt::transparent);
    const QIcon blank(transparent);
    for (std::size_t i = 0; i < apps.size(); ++i) {
        auto* item = new QListWidgetItem(iconOf(*apps[i], blank), q(apps[i]->name), list);
        item->setData(Qt::UserRole, static_cast<qulonglong>(i));
        item->setToolTip(q(apps[i]->bundleID));
    }
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* confirm = buttons->addButton(q(confirmTitle), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    confirm->setDefault(true);
    confirm->setEnabled(false);
    layout->addWidget(filter);
    layout->addWidget(list);
    layout->addWidget(buttons);
    dialog.resize(420, 480);

    QObject::connect(filter, &QLineEdit::textChanged, list, [list](const QString& text) {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setHidden(!list->item(i)->text().contains(text, Qt::CaseInsensitive));
    });
    QObject::connect(list, &QListWidget::itemSelectionChanged, confirm, [list, confirm] {
        const auto selected = list->selectedItems();
        confirm->setEnabled(!selected.isEmpty() && !selected.front()->isHidden());
    });
    QObject::connect(list, &QListWidget::itemActivated, &dialog, [list, &dialog](QListWidgetItem* item) {
        list->setCurrentItem(item);
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    if (runModal(dialog, filter) != QDialog::Accepted) return std::nullopt;
    const auto selected = list->selectedItems();
    if (selected.isEmpty() || selected.front()->isHidden()) return std::nullopt;
    const auto* app = apps[selected.front()->data(Qt::UserRole).toULongLong()];
    return ChosenApp{app->bundleID, app->name};
}

std::optional<std::string> QtDialogs::applicationName(const std::string& bundleID) {
    const posix::DesktopEntry* hidden = nullptr;
    for (const auto& e : catalog()) {
        if (e.bundleID != bundleID) continue;
        if (!e.noDisplay) return e.name;
        if (!hidden) hidden = &e;
    }
    if (hidden) return hidden->name;
    return std::nullopt;
}

namespace {
const QString layoutFilter = QStringLiteral("Layouts (*.json);;All files (*)");
std::optional<std::string> chosen(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}
}  // namespace

std::optional<std::string> QtDialogs::chooseFileToSave(const std::string& title, const std::string& suggested) {
    activateApp();
    const QString start = QDir::home().filePath(QString::fromStdString(suggested));
    return chosen(QFileDialog::getSaveFileName(nullptr, QString::fromStdString(title), start, layoutFilter));
}

std::optional<std::string> QtDialogs::chooseFileToOpen(const std::string& title) {
    activateApp();
    return chosen(QFileDialog::getOpenFileName(nullptr, QString::fromStdString(title), QDir::homePath(), layoutFilter));
}

}  // namespace mavelorn::qt
