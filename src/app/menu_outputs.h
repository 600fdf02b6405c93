// SPDX-License-Identifier: MIT
// The status menu's rows turned into a menu in one walk, with two outputs: the tray's Qt menu and
// the rows of GNOME Shell's top bar.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

#include "app/status_menu.h"
#include "backends/gnome/gnome_shell_ui.h"

class QMenu;

namespace mavelorn {

// Where the rows go.
class MenuOutput {
public:
    virtual ~MenuOutput() = default;
    virtual void separator() = 0;
    // The output of a submenu's rows.
    virtual MenuOutput& submenu(const StatusMenu::Item& item) = 0;
    virtual void row(const StatusMenu::Item& item) = 0;
};

// Every row of items, in their order, into out.
void fillMenu(MenuOutput& out, const std::vector<StatusMenu::Item>& items);

// Into a Qt menu; a chosen row calls choose with its handler and tag.
class QtMenuOutput : public MenuOutput {
public:
    using Choose = std::function<void(StatusMenu::Handler, int tag)>;
    QtMenuOutput(QMenu* menu, QObject* context, Choose choose);
    ~QtMenuOutput() override;
    void separator() override;
    MenuOutput& submenu(const StatusMenu::Item& item) override;
    void row(const StatusMenu::Item& item) override;

private:
    QMenu* menu_;
    QObject* context_;
    Choose choose_;
    std::vector<std::unique_ptr<QtMenuOutput>> subs_;
};

// Into the rows of the top bar's menu; a chosen row comes back with StatusMenu::rowId.
class TopBarOutput : public MenuOutput {
public:
    void separator() override;
    MenuOutput& submenu(const StatusMenu::Item& item) override;
    void row(const StatusMenu::Item& item) override;
    // The rows so far, submenus filled.
    std::vector<gnome::MenuRow> rows() const;

private:
    std::vector<gnome::MenuRow> rows_;
    std::vector<std::pair<std::size_t, std::unique_ptr<TopBarOutput>>> subs_;  // by the row they fill
};

}  // namespace mavelorn
