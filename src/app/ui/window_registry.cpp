#include "app/ui/window_registry.h"

#include "app/editor_registry.h"
#include "widgets/help_button.h"
#include "widgets/mnemonics.h"
#include "widgets/row_target.h"

namespace gx {

void WindowRegistry::Add(const QString &name, QWidget *window, LanguageAware *texts) {
    if (!m_windows.contains(name))
        m_order.push_back(name);
    m_windows[name] = Entry{window, texts};
    Give_Mnemonics(window);
}

QWidget *WindowRegistry::Window(const QString &name) const {
    const auto it = m_windows.find(name);
    return it == m_windows.end() ? nullptr : it->second.window;
}

QDialog *WindowRegistry::Dialog(const QString &name) const {
    return qobject_cast<QDialog *>(Window(name));
}

bool WindowRegistry::Open_At_Row(const QString &name, int table, int row) const {
    QDialog *dialog = Dialog(name);
    if (dialog == nullptr)
        return false;
    if (auto *editor = dynamic_cast<RowTarget *>(dialog))
        editor->Show_Row_At_Next_Show(table, row);
    dialog->exec();
    return true;
}

void WindowRegistry::Change_Language() const {
    for (std::string_view window : gx::Language_Order()) {
        const auto it = m_windows.find(QString::fromUtf8(window.data(), window.size()));
        if (it != m_windows.end() && it->second.texts != nullptr)
            it->second.texts->Set_Lang();
    }
    // The Help buttons take their new caption first, so that the keys of the shown windows
    // follow the new captions, the Help button's among them; a hidden window chooses its keys
    // when it shows.
    for (const auto &[name, entry] : m_windows) {
        Set_Help_Texts(entry.window);
        Refresh_Mnemonics(entry.window);
    }
}

} // namespace gx
