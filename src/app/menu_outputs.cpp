// SPDX-License-Identifier: MIT
// The walk decides what each row is; an output only says how its menu shows that.
#include "app/menu_outputs.h"

#include <QAction>
#include <QMenu>

namespace mavelorn {

void fillMenu(MenuOutput& out, const std::vector<StatusMenu::Item>& items) {
    for (const StatusMenu::Item& item : items) {
        if (item.separator)
            out.separator();
        else if (!item.submenu.empty())
            fillMenu(out.submenu(item), item.submenu);
        else
            out.row(item);
    }
}

QtMenuOutput::QtMenuOutput(QMenu* menu, QObject* context, Choose choose)
    : menu_(menu), context_(context), choose_(std::move(choose)) {}

QtMenuOutput::~QtMenuOutput() = default;

void QtMenuOutput::separator() { menu_->addSeparator(); }

MenuOutput& QtMenuOutput::submenu(const StatusMenu::Item& item) {
    QMenu* sub = menu_->addMenu(QString::fromStdString(item.title));
    QAction* action = sub->menuAction();
    action->setData(item.tag);
    action->setEnabled(item.enabled);
    subs_.push_back(std::make_unique<QtMenuOutput>(sub, context_, choose_));
    return *subs_.back();
}

void QtMenuOutput::row(const StatusMenu::Item& item) {
    const QString title = QString::fromStdString(item.title);
    // After a tab the menu shows the text in its shortcut column. The key stays a global
    // shortcut only, so it does not also act while the menu is open.
    QAction* action =
        menu_->addAction(item.shortcut.empty() ? title : title + '\t' + QString::fromStdString(item.shortcut));
    action->setData(item.tag);
    action->setEnabled(item.enabled);
    if (item.checked) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    if (item.handler == StatusMenu::Handler::none) return;
    QObject::connect(action, &QAction::triggered, context_,
                     [choose = choose_, handler = item.handler, action] { choose(handler, action->data().toInt()); });
}

void TopBarOutput::separator() {
    gnome::MenuRow r;
    r.kind = gnome::MenuRow::separator;
    rows_.push_back(r);
}

MenuOutput& TopBarOutput::submenu(const StatusMenu::Item& item) {
    gnome::MenuRow r;
    r.kind = gnome::MenuRow::submenu;
    r.label = item.title;
    r.enabled = item.enabled;
    rows_.push_back(r);
    subs_.emplace_back(rows_.size() - 1, std::make_unique<TopBarOutput>());
    return *subs_.back().second;
}

void TopBarOutput::row(const StatusMenu::Item& item) {
    gnome::MenuRow r;
    r.label = item.title;
    r.shortcut = item.shortcut;
    r.enabled = item.enabled;
    r.checked = item.checked;
    r.id = StatusMenu::rowId(item);
    // The shell marks a layout as one of a set and the pause as a switch; a row without a
    // handler is a heading, which no choice reaches.
    if (item.handler == StatusMenu::Handler::applyLayout)
        r.kind = gnome::MenuRow::radio;
    else if (item.handler == StatusMenu::Handler::togglePause || item.checked)
        r.kind = gnome::MenuRow::check;
    if (r.id.empty()) {
        r.id = "none";
        r.enabled = false;
    }
    rows_.push_back(r);
}

std::vector<gnome::MenuRow> TopBarOutput::rows() const {
    std::vector<gnome::MenuRow> out = rows_;
    for (const auto& [index, sub] : subs_) out[index].rows = sub->rows();
    return out;
}

}  // namespace mavelorn
