// SPDX-License-Identifier: MIT
// Alerts laid out as the settings tabs are, and the application chooser, behind the Dialogs seam.
#include "backends/qt/qt_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QCollator>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "kit/controls_kit.h"

namespace mavelorn::qt {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// The entry's icon, or a blank one so that every name starts at the same place. An icon that
// cannot be drawn at that size (a missing file, a theme name without a usable image) would take
// no room at all and pull its row's name to the left: it counts as none.
QIcon iconOf(const posix::DesktopEntry& e, const QIcon& blank, QSize size) {
    QIcon icon;
    if (!e.icon.empty()) icon = e.icon.front() == '/' ? QIcon(q(e.icon)) : QIcon::fromTheme(q(e.icon));
    if (icon.isNull() || icon.pixmap(size).isNull()) return blank;
    return icon;
}

// A window class typed by the user: trimmed, without control characters, as WM_CLASS holds it.
std::optional<std::string> typedClass(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 256) return std::nullopt;
    for (QChar c : t)
        if (c.category() == QChar::Other_Control) return std::nullopt;
    return t.toStdString();
}

// Down in the search field goes on into the list, to its first shown row.
class IntoList : public QObject {
public:
    IntoList(QLineEdit* field, QListWidget* list) : QObject(field), list_(list) { field->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_Down) return false;
        QListWidgetItem* current = list_->currentItem();
        if (!current || current->isHidden() || !current->isSelected())
            for (int i = 0; i < list_->count(); ++i)
                if (!list_->item(i)->isHidden()) {
                    list_->setCurrentItem(list_->item(i));
                    break;
                }
        list_->setFocus(Qt::TabFocusReason);
        return true;
    }

private:
    QListWidget* list_;
};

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

// Waits for the dialog's answer while every other window, the tray icon's menu included, still
// takes input; the program quitting meanwhile ends the wait too.
void runAlongside(QDialog& dialog) {
    dialog.setWindowModality(Qt::NonModal);
    QEventLoop wait;
    QObject::connect(&dialog, &QDialog::finished, &wait, &QEventLoop::quit);
    dialog.show();
    QTimer::singleShot(0, &dialog, [&dialog] { bringToFront(&dialog); });
    wait.exec();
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
    // Laid out as the settings tabs are: the icon at the top left, then the message in bold, the
    // text, the field or the choices, and the buttons, all from the same left edge.
    QDialog box;
    box.setObjectName(QStringLiteral("alert"));
    box.setWindowTitle(QApplication::applicationDisplayName());
    auto* root = new QHBoxLayout(&box);
    root->setContentsMargins(16, 14, 16, 12);
    root->setSpacing(sectionSpacing(&box));
    if (const QIcon icon = QApplication::windowIcon(); !icon.isNull()) {
        auto* image = new QLabel(&box);
        image->setPixmap(icon.pixmap(48, 48));
        image->setAlignment(Qt::AlignTop);
        root->addWidget(image, 0, Qt::AlignTop);
    }
    auto* column = new QVBoxLayout;
    column->setSpacing(rowSpacing(&box));
    root->addLayout(column, 1);
    // Alert texts may carry outside input (release notes from the network): never markup.
    auto label = [&box](const std::string& text, bool bold) {
        auto* l = new QLabel(q(text), &box);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setFont(sizedFont(l, bold ? 14 : standardSize, bold));
        // Lines of a readable length: a short text on one line, a long one wrapped at about
        // sixty characters.
        const int chars = std::clamp(static_cast<int>(q(text).size()), 30, 60);
        l->setMinimumWidth(l->fontMetrics().averageCharWidth() * chars);
        return l;
    };
    column->addWidget(label(spec.title, true));
    if (!spec.text.empty()) column->addWidget(label(spec.text, false));

    QLineEdit* field = nullptr;
    if (spec.hasTextField) {
        field = new QLineEdit(q(spec.fieldText), &box);
        field->setObjectName(QStringLiteral("alertField"));
        field->setMinimumWidth(field->fontMetrics().averageCharWidth() * 36);
        column->addWidget(field);
        field->selectAll();
    }
    std::vector<QCheckBox*> choices;
    for (const AlertChoice& c : spec.choices) {
        auto* choice = new QCheckBox(q(c.text), &box);
        choice->setChecked(c.checked);
        column->addWidget(choice);
        choices.push_back(choice);
    }

    const std::vector<std::string> titles = spec.buttons.empty() ? std::vector<std::string>{"OK"} : spec.buttons;
    auto* row = new QDialogButtonBox(&box);
    std::vector<QPushButton*> buttons;
    // One role for all keeps them in the given order.
    for (const auto& t : titles) buttons.push_back(row->addButton(q(t), QDialogButtonBox::ActionRole));
    buttons.front()->setDefault(true);
    column->addSpacing(rowSpacing(&box) / 2);
    column->addWidget(row);
    // Any button ends the wait with its index; Escape and closing the window choose the last.
    int chosen = static_cast<int>(buttons.size()) - 1;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        QObject::connect(buttons[i], &QPushButton::clicked, &box, [&box, &chosen, i] {
            chosen = static_cast<int>(i);
            box.done(QDialog::Accepted);
        });
    box.layout()->setSizeConstraint(QLayout::SetMinimumSize);

    if (spec.modal)
        runModal(box, field);
    else
        runAlongside(box);

    AlertAnswer answer;
    answer.button = chosen;
    answer.fieldText = field ? field->text().toStdString() : spec.fieldText;
    for (QCheckBox* c : choices) answer.choices.push_back(c->isChecked());
    return answer;
}

std::optional<ChosenApp> QtDialogs::chooseApplication(const std::string& confirmTitle) {
    std::vector<const posix::DesktopEntry*> apps;
    const auto desktops = posix::currentDesktops();
    for (const auto& e : catalog(/*reload=*/true))
        if (posix::offered(e, desktops)) apps.push_back(&e);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(apps.begin(), apps.end(),
                     [&](const auto* a, const auto* b) { return collator.compare(q(a->name), q(b->name)) < 0; });

    QDialog dialog;
    dialog.setWindowTitle(QCoreApplication::translate("mavelorn::QtDialogs", "Choose an application"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* filter = new QLineEdit(&dialog);
    filter->setObjectName(QStringLiteral("filter"));
    filter->setPlaceholderText(QCoreApplication::translate("mavelorn::QtDialogs", "Search applications"));
    filter->setClearButtonEnabled(true);
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("applications"));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setIconSize(QSize(24, 24));
    QPixmap transparent(list->iconSize());
    transparent.fill(Qt::transparent);
    const QIcon blank(transparent);
    for (std::size_t i = 0; i < apps.size(); ++i) {
        auto* item = new QListWidgetItem(iconOf(*apps[i], blank, list->iconSize()), q(apps[i]->name), list);
        item->setData(Qt::UserRole, static_cast<qulonglong>(i));
        item->setToolTip(q(apps[i]->appClass));
    }
    new IntoList(filter, list);
    // Programs without a desktop entry are named by their window class, which the user types.
    auto* classLabel = new QLabel(
        QCoreApplication::translate("mavelorn::QtDialogs", "Or the window class of a program that is not listed:"),
        &dialog);
    auto* classField = new QLineEdit(&dialog);
    classField->setObjectName(QStringLiteral("windowClass"));
    classField->setPlaceholderText(QCoreApplication::translate("mavelorn::QtDialogs", "for example XTerm"));
    classLabel->setBuddy(classField);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* confirm = buttons->addButton(q(confirmTitle), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    confirm->setDefault(true);
    confirm->setEnabled(false);
    layout->addWidget(filter);
    layout->addWidget(list);
    layout->addWidget(classLabel);
    layout->addWidget(classField);
    layout->addWidget(buttons);
    dialog.resize(420, 520);

    auto chosenRow = [list]() -> QListWidgetItem* {
        const auto selected = list->selectedItems();
        return !selected.isEmpty() && !selected.front()->isHidden() ? selected.front() : nullptr;
    };
    auto update = [=] { confirm->setEnabled(chosenRow() || typedClass(classField->text())); };
    QObject::connect(filter, &QLineEdit::textChanged, list, [list, update](const QString& text) {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setHidden(!list->item(i)->text().contains(text, Qt::CaseInsensitive));
        update();
    });
    // One choice at a time: a row chosen clears the typed class, and typing clears the row.
    QObject::connect(list, &QListWidget::itemSelectionChanged, confirm, [=] {
        if (chosenRow()) classField->clear();
        update();
    });
    QObject::connect(classField, &QLineEdit::textEdited, confirm, [=] {
        list->clearSelection();
        update();
    });
    QObject::connect(list, &QListWidget::itemActivated, &dialog, [list, &dialog](QListWidgetItem* item) {
        list->setCurrentItem(item);
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, confirm] {
        if (confirm->isEnabled()) dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    if (runModal(dialog, filter) != QDialog::Accepted) return std::nullopt;
    if (QListWidgetItem* row = chosenRow()) {
        const auto* app = apps[row->data(Qt::UserRole).toULongLong()];
        return ChosenApp{app->appClass, app->name};
    }
    if (auto typed = typedClass(classField->text())) return ChosenApp{*typed, *typed};
    return std::nullopt;
}

std::optional<std::string> QtDialogs::applicationName(const std::string& appClass) {
    const posix::DesktopEntry* hidden = nullptr;
    for (const auto& e : catalog()) {
        if (e.appClass != appClass) continue;
        if (!e.noDisplay) return e.name;
        if (!hidden) hidden = &e;
    }
    if (hidden) return hidden->name;
    return std::nullopt;
}

namespace {
QString layoutFilter() {
    return QCoreApplication::translate("mavelorn::QtDialogs", "Layouts (*.json)") + QStringLiteral(";;") +
           QCoreApplication::translate("mavelorn::QtDialogs", "All files (*)");
}
std::optional<std::string> chosen(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}
}  // namespace

std::optional<std::string> QtDialogs::chooseFileToSave(const std::string& title, const std::string& suggested) {
    activateApp();
    const QString start = QDir::home().filePath(QString::fromStdString(suggested));
    return chosen(QFileDialog::getSaveFileName(nullptr, QString::fromStdString(title), start, layoutFilter()));
}

std::optional<std::string> QtDialogs::chooseFileToOpen(const std::string& title) {
    activateApp();
    return chosen(
        QFileDialog::getOpenFileName(nullptr, QString::fromStdString(title), QDir::homePath(), layoutFilter()));
}

}  // namespace mavelorn::qt
